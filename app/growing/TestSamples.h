// For tests: the shipped sample document and the files it names, copied into a folder of the
// test's own, as a user's folder. Loading the document refreshes its results from the sample
// feedlot, which writes to that database; the shipped files stay as they are.
#pragma once

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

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

}  // namespace ruvx
