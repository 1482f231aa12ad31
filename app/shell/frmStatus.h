// The "Task status" window that long operations show while they run: the current step, a
// progress bar and an icon, at the lower right of the screen above other windows. Everything
// runs on the window thread, so each change repaints its control at once.
//
// A database statement that runs long (a database someone handed over may hold one that never
// ends) shows "Cancel" here while it runs, and so does a long operation made of many short
// statements (the database run, the allocation, the AFSBW computation, the reading of a result
// view); the window alone takes the user's input meanwhile. While "Cancel" is offered, "Hide"
// is not, and the window cannot be closed: hidden anyway, it shows again.
#pragma once

#include <QString>
#include <QWidget>

#include "app/shell/OperationLimits.h"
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
  QPushButton* Command1 = nullptr;  // "Hide", while "Cancel" is not offered
  QPushButton* cmdCancel = nullptr;  // "Cancel", while a statement or an operation runs long
  bool CancelRequested = false;      // "Cancel" was pressed for what offers it

  // Shows "Cancel" beside a shortened progress bar, with "Hide" hidden meanwhile, or hides it and
  // gives the bar its room and "Hide" back.
  void ShowCancel(bool shown);
  bool CancelOffered() const;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmStatus();
  bool unloading_ = false;
};

// While one lives, a database statement that has run `cancelAfterSeconds` shows the status
// window with "Cancel", and lets the window's events through every few hundredths of a second
// while it runs, so that "Cancel" can be pressed; pressing it cancels the statement. Inside an
// operation that offers "Cancel" already, every statement does so from its start. The program
// keeps one for its whole run.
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
};

// A long operation of many short statements, none of which the statement watch hears of for
// long: while one lives, the operation asks Cancelled() between its steps (pens, animals, rows,
// stored queries). Once the operation has run `offerAfterSeconds`, that shows the status window
// with "Cancel" (with `step` as its text, when no progress of the operation's own shows there)
// and lets the window's events through every few hundredths of a second, the status window
// alone taking the user's input. An operation inside another (the allocation at the end of the
// run) is part of it: one press cancels both. "Cancel" goes when the outermost one ends, and so
// does a status window loaded for it.
class CancellableOperation {
 public:
  explicit CancellableOperation(const QString& step = {});
  ~CancellableOperation();
  CancellableOperation(const CancellableOperation&) = delete;
  CancellableOperation& operator=(const CancellableOperation&) = delete;

  // True once the user pressed "Cancel" for this operation or the one it is part of.
  bool Cancelled();
  // Cancelled(), for the routines without widgets that the operation calls.
  CancelCheck Check();

  static double offerAfterSeconds;
};

}  // namespace ruvx
