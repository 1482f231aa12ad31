// The "Task status" window that long operations show while they run: the current step, a
// progress bar and an icon, at the lower right of the screen above other windows. Everything
// runs on the window thread, so each change repaints its control at once.
#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace ruvx {

class frmStatus : public QWidget {
  Q_OBJECT
 public:
  // The shared instance; the first reference loads it: placed, on top, shown and painted.
  static frmStatus& Shared();
  static bool IsLoaded();
  // Closes the shared instance; the next reference starts from the design state.
  static void Unload();

  // Shows the progress bar and the icon.
  void ShowIndicators();
  // Shows the step's text.
  void ShowStep(const QString& text);
  // The fraction of the work done, 0 to 1.
  void SetProgress(double fraction);
  double Progress() const;
  // Shows the window again after "Hide".
  void ShowWindow();

  QLineEdit* TextInfo = nullptr;
  QProgressBar* ProgressBar = nullptr;
  QLabel* PictureInfo = nullptr;
  QPushButton* Command1 = nullptr;  // "Hide"

 private:
  frmStatus();
};

}  // namespace ruvx
