// For tests: the shipped sample document and the files it names, copied into a folder of the
// test's own, as a user's folder. Loading the document refreshes its results from the sample
// feedlot, which writes to that database; the shipped files stay as they are.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {

class TestSamples {
 public:
  // `folderTemplate`: where the copies go, as QTemporaryDir takes it; empty, the temporary folder.
  explicit TestSamples(const QString& folderTemplate = {}) : dir_(folderTemplate) {
    for (const char* name : {"Sample.RVX", "Sample.Dat", "Sample.Lst", "SampleFeedlot.mdb"}) {
      const bool copied = QFile::copy(QString(RUVX_SOURCE_DIR "/data/samples/") + name, dir_.filePath(name));
      EXPECT_TRUE(copied) << name;
      ready_ = ready_ && copied;
    }
  }
  // False when a file could not be copied (the failure is reported already).
  bool ready() const { return ready_; }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  QString document() const { return filePath("Sample.RVX"); }

 private:
  QTemporaryDir dir_;
  bool ready_ = true;
};

// A main window of its own over a copy of the samples, with the settings delivered beside them.
class SampleWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    SetSettingsFolder(RUVX_SOURCE_DIR "/data");
    ASSERT_TRUE(samples_.ready());
  }
  void TearDown() override {
    SetSettingsFolder("");
    PendingFilePath.clear();
  }

  TestHome home_;
  TestSamples samples_;
  // The application comes before the main window it holds.
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  frmRUVX main_;
};

}  // namespace ruvx
