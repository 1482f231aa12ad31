// For test programs: the one QApplication that widget tests need, made on first use and
// headless unless the caller chose a platform. It is the program's own (ui::Application), whose
// last handler tells an error that reaches the event loop, so that tests see what a user sees. Without a session's runtime folder
// (XDG_RUNTIME_DIR) Qt would make one in the temporary folder and leave it there: the test
// program gets one of its own, removed when it ends.
#pragma once

#include <QApplication>
#include <QString>
#include <QTemporaryDir>
#include <ostream>

#include "platform/ui/CommandErrors.h"

namespace ui {

inline QApplication& QtTestApp() {
  static int argc = 1;
  static char name[] = "ruvx-tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static const bool runtimeFolder = [] {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return false;
    static QTemporaryDir folder;  // removed at the program's end
    if (folder.isValid()) qputenv("XDG_RUNTIME_DIR", folder.path().toUtf8());
    return true;
  }();
  (void)runtimeFolder;
  static QApplication* app = new Application(argc, argv);  // lives until the process ends
  return *app;
}

}  // namespace ui

// Test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
