// The hourglass pointer for the length of a long operation; the normal pointer comes back when
// the operation leaves, by any way out. BusyPointer is the same as a state a long run turns on
// and off as it goes.
#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace ui {

class WaitCursor {
 public:
  WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
  ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;
};

// One hourglass however often it is asked for: set on the first request, taken back on the first
// request to end it.
class BusyPointer {
 public:
  void set(bool on) {
    if (on && !on_) QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    if (!on && on_) QGuiApplication::restoreOverrideCursor();
    on_ = on;
  }
  bool on() const { return on_; }

 private:
  bool on_ = false;
};

}  // namespace ui
