// The splash window: the program's picture, name, version and disclaimer, above every other
// window, shown at start-up. It counts down ten seconds on its progress bar from a 500 ms timer
// and closes itself at the end, at any key and at a click on its picture or its disclaimer.
#pragma once

#include <QDialog>
#include <QTime>
#include <functional>

class QLabel;
class QProgressBar;
class QTimer;

namespace ruvx {

class frmSplash : public QDialog {
  Q_OBJECT
 public:
  // The one splash window, made (hidden) on first reference; closing it discards it.
  static frmSplash& Shared();
  static bool SharedExists();
  // Closes the splash window if it is open.
  static void Unload();

  // "Version 1.2.3", or "BETA Version 0.9.3" below major version 1.
  static QString VersionCaption(int major, int minor, int revision);
  // The seconds field ("ss") of the time from `start` to `now`, read as a number; a span past
  // midnight counts on from the day before.
  static int ElapsedSecondsField(const QTime& start, const QTime& now);

  QLabel* imgLogo = nullptr;
  QLabel* lblCompanyProduct = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblDisclaimer = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QTimer* Timer1 = nullptr;

  QTime StartTime;
  int CountdownSeconds = 10;
  // The time of day the countdown reads; tests drive it.
  std::function<QTime()> clock = [] { return QTime::currentTime(); };

  // One tick of the countdown.
  void Timer1_Timer();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  explicit frmSplash(QWidget* parent = nullptr);
};

}  // namespace ruvx
