// For tests: the user's clicks as the window system hands them over (to the window first, which
// passes them on to the widget under the pointer), the user who presses "Cancel" in the status
// window as soon as it shows while a database statement or a long operation runs, "Cancel"
// offered at once, and one who cancels without the window, once a statement has kept the engine
// busy for long.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <functional>

#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"

namespace ruvx::test {

// A press and release of the left button in the middle of `widget`, through its window.
inline void ClickAsTheUser(QWidget& widget) {
  QWindow* window = widget.window()->windowHandle();
  if (!window) return;
  const QPointF global = widget.mapToGlobal(QPointF(widget.width() / 2.0, widget.height() / 2.0));
  const QPointF local = window->mapFromGlobal(global);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, local, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    // Far apart, so that no two clicks make a double click.
    static ulong time = 0;
    event.setTimestamp(time += 10000);
    QCoreApplication::sendEvent(window, &event);
  }
}

// While it lives, "Cancel" is pressed once each time it shows; `meanwhile` runs first, each
// time, for what else the user does then. A click that does not reach "Cancel" is counted, and
// the statement is cancelled for the user, so that the fault fails the test instead of hanging it.
// A user who `hidesFirst` puts the window out of sight the first time "Cancel" shows, as "Hide"
// beside it would, and presses "Cancel" once it shows again; one who `minimisesFirst` minimises
// it with the window manager's button instead, and presses "Cancel" once it is shown normal.
class StatusWindowUser {
 public:
  StatusWindowUser() {
    QObject::connect(&timer_, &QTimer::timeout, [this] { Look(); });
    timer_.start(10);
  }
  int presses = 0;
  int clicksLost = 0;
  bool hidesFirst = false;
  bool minimisesFirst = false;
  int hides = 0;  // times the window was put out of sight, either way
  int hideBesideCancel = 0;  // times "Hide" stood beside "Cancel"
  int stayedHidden = 0;      // times the window hidden with "Cancel" did not show again
  std::function<void()> meanwhile;
  // When set, "Cancel" is pressed only while it says so (the window shows a pen in hand, say).
  std::function<bool(const frmStatus&)> pressesWhen;

 private:
  void Look() {
    if (!frmStatus::IsLoaded()) return;
    frmStatus& status = frmStatus::Shared();
    if (hides > 0 && (!status.isVisible() || status.isMinimized()) && status.CancelOffered() &&
        !status.CancelRequested) {
      if (++looksHidden_ < 300) return;
      ++stayedHidden;
      status.CancelRequested = true;
    }
    looksHidden_ = 0;
    if (!status.cmdCancel->isVisible()) return;
    if (status.CancelRequested) return;
    if (status.Command1->isVisible()) ++hideBesideCancel;
    if (pressesWhen && !pressesWhen(status)) return;
    if ((hidesFirst || minimisesFirst) && hides == 0) {
      ++hides;
      if (hidesFirst) status.hide();
      else status.showMinimized();
      return;
    }
    if (meanwhile) meanwhile();
    ++presses;
    ClickAsTheUser(*status.cmdCancel);
    if (status.CancelRequested) return;
    ++clicksLost;
    status.CancelRequested = true;
  }

  QTimer timer_;
  int looksHidden_ = 0;
};

// While one lives, a long operation offers "Cancel" once it has run `seconds`, so that a test
// need not wait the second the program waits.
class CancelOfferedAfter {
 public:
  explicit CancelOfferedAfter(double seconds) : kept_(CancellableOperation::offerAfterSeconds) {
    CancellableOperation::offerAfterSeconds = seconds;
  }
  ~CancelOfferedAfter() { CancellableOperation::offerAfterSeconds = kept_; }
  CancelOfferedAfter(const CancelOfferedAfter&) = delete;
  CancelOfferedAfter& operator=(const CancelOfferedAfter&) = delete;

 private:
  double kept_;
};

// In place of the program's watch: once one step of a statement has kept the engine busy for a
// few million operations (no statement of the sample feedlot comes near), it is cancelled.
class ScriptedCancel : public db::StatementWatch {
 public:
  ScriptedCancel() { previous_ = db::SetStatementWatch(this); }
  ~ScriptedCancel() override { db::SetStatementWatch(previous_); }
  ScriptedCancel(const ScriptedCancel&) = delete;
  ScriptedCancel& operator=(const ScriptedCancel&) = delete;
  bool Cancel(double) override {
    if (++heard_ < kPatience) return false;
    ++cancels;
    return true;
  }
  void StepEnded() override { heard_ = 0; }
  int cancels = 0;

 private:
  static constexpr int kPatience = 300;
  int heard_ = 0;
  db::StatementWatch* previous_ = nullptr;
};

}  // namespace ruvx::test
