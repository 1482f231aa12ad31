// The "Task status" window that long operations show while they run: the current step, a
// progress bar and an icon, at the lower right of the screen above other windows. Everything
// runs on the window thread, so each change repaints its control at once.
//
// A database statement that runs long (a database someone handed over may hold one that never
// ends) shows "Cancel" here while it runs; the window alone takes the user's input meanwhile.
#pragma once

#include <QWidget>
#include <chrono>

#include "platform/db/Database.h"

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
  QPushButton* cmdCancel = nullptr;  // "Cancel", while a database statement runs long
  bool CancelRequested = false;      // "Cancel" was pressed for the statement in hand

  // Shows "Cancel" beside a shortened progress bar, or hides it and gives the bar its room.
  void ShowCancel(bool shown);

 private:
  frmStatus();
};

// While one lives, a database statement that has run `cancelAfterSeconds` shows the status
// window with "Cancel", and lets the window's events through every few hundredths of a second
// while it runs, so that "Cancel" can be pressed; pressing it cancels the statement. The
// program keeps one for its whole run.
class LongStatementWatch : public db::StatementWatch {
 public:
  LongStatementWatch();
  ~LongStatementWatch() override;
  LongStatementWatch(const LongStatementWatch&) = delete;
  LongStatementWatch& operator=(const LongStatementWatch&) = delete;

  bool Cancel(double secondsRunning) override;
  void StepEnded() override;

  double cancelAfterSeconds = 3;

 private:
  db::StatementWatch* previous_ = nullptr;
  bool shown_ = false;    // "Cancel" shows for the step in hand
  bool working_ = false;  // inside the events it lets through
  bool loadedHere_ = false;  // the status window was loaded for the step in hand
  std::chrono::steady_clock::time_point lastEvents_{};
};

}  // namespace ruvx
