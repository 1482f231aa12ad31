// For tests: a settings folder of the test's own, the program's settings folder while it lives,
// holding a Settings.DAT with the default figures (those the program ships).
#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"

namespace ruvx {

inline constexpr char kDefaultSettingsText[] =
    " 1.12 \r\n 1 \r\n 1.12 \r\n 1 \r\n .96 \r\n 1 \r\n 1.04 \r\n 1 \r\n 1.08 \r\n 1 \r\n 478 \r\n .75 \r\n"
    " .2 \r\n .96 \r\n .891 \r\n .4536 \r\n 2.54 \r\n 1.609344 \r\n .05 \r\n";

class TestSettingsFolder {
 public:
  TestSettingsFolder() {
    SetSettingsFolder(dir_.path().toStdString());
    ready_ = write(kDefaultSettingsText);
  }
  ~TestSettingsFolder() { SetSettingsFolder(""); }
  TestSettingsFolder(const TestSettingsFolder&) = delete;
  TestSettingsFolder& operator=(const TestSettingsFolder&) = delete;

  // False when the default file could not be written (the failure is reported already).
  bool ready() const { return ready_; }
  QString settingsFile() const { return dir_.filePath("Settings.DAT"); }
  // Settings.DAT with other contents.
  bool write(const QByteArray& content) {
    QFile f(settingsFile());
    const bool written = f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
    EXPECT_TRUE(written) << settingsFile().toStdString();
    return written;
  }

 private:
  QTemporaryDir dir_;
  bool ready_ = false;
};

}  // namespace ruvx
