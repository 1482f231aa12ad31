// No run-time error ends the program. An error that reaches the top of a command (a click, a
// menu item, a key, a timer, a socket: every handler the event loop calls) is told in the
// platform's words for an error nothing handled, "Run-time error '<number>':" and its
// description, with the critical icon; the windows stay and the program goes on with the next
// event. The program's application object is the last handler of every event (Application);
// a command may also take its error at its own top (RunCommand).
#pragma once

#include <QApplication>
#include <QString>
#include <exception>
#include <functional>

namespace ui {

// The words of an error that reached a command's top: "Run-time error '11':\n\nDivision by
// zero". An exception of a library that is no run-time error of the program is error 51
// ("Internal error: " and its own words); running out of memory is error 7.
QString CommandErrorText(const std::exception& error);

// Tells the error that reached a command's top in a message box with the critical icon (the
// prompt service: above every window, scripted in tests).
void ReportCommandError(const std::exception& error);

// Runs `command` as the top of a command: an error that reaches its end is told
// (ReportCommandError) and goes no further. False when one was told.
bool RunCommand(const std::function<void()>& command);

// The program's application: numbers keep the C locale's forms whatever the desk's locale
// (NumberForms.h); every event passes its last handler, which tells an error that
// reached it (ReportCommandError) in place of letting it end the program, and takes the event as
// handled. A handler that raises while its own error is told does not stack a second box of the
// same words on the first.
class Application : public QApplication {
 public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace ui
