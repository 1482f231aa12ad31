// For tests: a growing/finishing window in a main window of its own, with a program home, a data
// folder and a settings folder of the test's own, the settings holding the default figures.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <filesystem>

#include "app/growing/TestSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {

class GrowWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    ASSERT_TRUE(settings_.ready());
    ui::PromptScript quiet;
    window_ = new frmGrow(main_);
    std::filesystem::create_directories(DataFolder());
  }
  void TearDown() override { frmGrow::ShowImplantStrategies = nullptr; }

  TestHome home_;
  TestSettingsFolder settings_;
  // The application comes before the main window it holds.
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  frmRUVX main_;
  frmGrow* window_ = nullptr;
};

// What the file holds, for the tests that check it byte for byte (empty when it cannot be read).
inline QByteArray Contents(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace ruvx
