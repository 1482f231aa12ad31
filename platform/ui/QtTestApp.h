// For test programs: the one QApplication that widget tests need, made on first use and
// headless unless the caller chose a platform.
#pragma once

#include <QApplication>
#include <QString>
#include <ostream>

namespace ui {

inline QApplication& QtTestApp() {
  static int argc = 1;
  static char name[] = "ruvx-tests";
  static char* argv[] = {name, nullptr};
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* app = new QApplication(argc, argv);  // lives until the process ends
  return *app;
}

}  // namespace ui

// Test failures show texts as texts.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
