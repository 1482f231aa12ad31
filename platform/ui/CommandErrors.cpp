#include "platform/ui/CommandErrors.h"

#include <new>
#include <set>

#include "platform/runtime/Error.h"
#include "platform/ui/NumberForms.h"
#include "platform/ui/Prompt.h"

namespace ui {

namespace {

// The words told while their box is open: a handler that fails again each time its window is
// painted under the box would otherwise open box upon box.
std::set<QString>& ShownNow() {
  static std::set<QString> shown;
  return shown;
}

// A close whose handler failed before it decided leaves the window open: the windows stay.
void KeepWindowOpen(QEvent& event) {
  if (event.type() == QEvent::Close) event.ignore();
}

}  // namespace

QString CommandErrorText(const std::exception& error) {
  int number = rt::kInternalError;
  QString description;
  if (const auto* raised = dynamic_cast<const rt::Error*>(&error)) {
    number = raised->number();
    description = QString::fromStdString(raised->description());
  } else if (dynamic_cast<const std::bad_alloc*>(&error)) {
    number = rt::kOutOfMemory;
    description = QString::fromStdString(rt::StandardDescription(number));
  } else {
    description = QString::fromStdString(rt::StandardDescription(number)) + ": " + QString::fromLocal8Bit(error.what());
  }
  return QString("Run-time error '%1':\n\n%2").arg(number).arg(description);
}

void ReportCommandError(const std::exception& error) {
  const QString text = CommandErrorText(error);
  if (!ShownNow().insert(text).second) return;
  struct Forget {
    QString text;
    ~Forget() { ShownNow().erase(text); }
  } forget{text};
  try {
    MsgBox(text, Buttons::OK, Icon::Critical);
  } catch (...) {
    // Telling it failed (no memory left for the box): the program goes on all the same.
  }
}

bool RunCommand(const std::function<void()>& command) {
  try {
    command();
    return true;
  } catch (const std::exception& error) {
    ReportCommandError(error);
  } catch (...) {
    ReportCommandError(rt::Error(rt::kInternalError));
  }
  return false;
}

// The toolkit has just set the C library to the user's locale: numbers go back to the C
// locale's forms (NumberForms.h).
Application::Application(int& argc, char** argv) : QApplication(argc, argv) { UseCNumbers(); }

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::exception& error) {
    KeepWindowOpen(*event);
    ReportCommandError(error);
  } catch (...) {
    KeepWindowOpen(*event);
    ReportCommandError(rt::Error(rt::kInternalError));
  }
  return true;
}

}  // namespace ui
