// The events a command lets through in its middle, and the closes it puts off to its end.
#include "app/shell/OneCommand.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "app/shell/frmStatus.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

int gLettingThrough = 0;  // LetEventsThrough calls on the stack

// The windows whose close is asked again after the command, and whether one is waiting.
std::vector<QPointer<QWidget>>& ClosedAfter() {
  static std::vector<QPointer<QWidget>> windows;
  return windows;
}
QPointer<QWidget> gCloseWaiting;

bool IsUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::Close:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
      return true;
    default:
      return false;
  }
}

// The top-level widget an event goes to: the window system hands the user's input to a window
// first, which passes it on to the widget under the pointer or with the focus.
QWidget* TopLevelOf(QObject* target) {
  if (auto* widget = qobject_cast<QWidget*>(target)) return widget->window();
  if (auto* window = qobject_cast<QWindow*>(target)) {
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->windowHandle() == window) return top;
  }
  return nullptr;
}

bool IsTheWindowItself(QObject* target, QWidget* top) {
  return target == top || (top && target == top->windowHandle());
}

void CloseWhenDone() {
  if (InsideCommand()) {
    // Looked at again a little later: a question may wait for its answer meanwhile.
    QTimer::singleShot(50, qApp, &CloseWhenDone);
    return;
  }
  QPointer<QWidget> window = gCloseWaiting;
  gCloseWaiting = nullptr;
  if (window) window->close();
}

void AskCloseWhenDone(QWidget* window) {
  if (gCloseWaiting) return;
  gCloseWaiting = window;
  QTimer::singleShot(0, qApp, &CloseWhenDone);
}

// Installed for one pass over the events: the status window takes the user's input, and so do
// a question and a popup that open during the pass (a question the command itself asks); the
// window that was modal before it (the one whose command this may be) does not.
class CommandInputOnly : public QObject {
 public:
  CommandInputOnly() : modalBefore_(QApplication::activeModalWidget()) {}

  bool eventFilter(QObject* target, QEvent* event) override {
    if (!IsUserInput(event->type())) return false;
    QWidget* top = TopLevelOf(target);
    if (TakesInput(top)) return false;
    if (event->type() == QEvent::Close) {
      // Only the closes of windows themselves: a window's parts are closed by the program. A
      // window that closes by itself (the splash on its timer) goes as it would; a close of the
      // main window waits for the command's end, as it would end the program under it.
      if (!IsTheWindowItself(target, top) || ui::IsPassingWindow(*top)) return false;
      const auto& later = ClosedAfter();
      if (std::find(later.begin(), later.end(), top) != later.end()) AskCloseWhenDone(top);
      // Ignored, not only filtered: a close taken as accepted would still hide the window.
      event->ignore();
    }
    return true;
  }

 private:
  bool TakesInput(const QWidget* top) const {
    if (!top) return false;
    if (frmStatus::IsLoaded() && top == &frmStatus::Shared()) return true;
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != modalBefore_ && top == modal) return true;
    const QWidget* popup = QApplication::activePopupWidget();
    return popup && top == popup;
  }

  QPointer<QWidget> modalBefore_;
};

}  // namespace

void LetEventsThrough(QEventLoop::ProcessEventsFlags flags) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  struct Pass {
    explicit Pass(QCoreApplication& app) : app_(app) {
      ++gLettingThrough;
      app_.installEventFilter(&filter_);
    }
    ~Pass() {
      app_.removeEventFilter(&filter_);
      --gLettingThrough;
    }
    QCoreApplication& app_;
    CommandInputOnly filter_;
  } pass(*app);
  QCoreApplication::processEvents(flags);
}

bool InsideCommand() {
  if (gLettingThrough > 0) return true;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
  return QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
         QThread::currentThread()->loopLevel() > 1;
}

void CloseAfterCommand(QWidget& window) {
  auto& windows = ClosedAfter();
  windows.erase(std::remove_if(windows.begin(), windows.end(), [](const QPointer<QWidget>& w) { return w.isNull(); }),
                windows.end());
  windows.emplace_back(&window);
}

}  // namespace ruvx
