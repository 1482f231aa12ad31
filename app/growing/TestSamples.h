// For tests: the shipped samples, copied into a folder of the test's own. Tests open the copy,
// never the shipped files: loading the sample document refreshes the results from the sample
// feedlot it names, which writes to that database.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ruvx {

class TestSamples {
 public:
  TestSamples() {
    for (const char* name : {"Sample.RVX", "Sample.Dat", "Sample.Lst", "SampleFeedlot.mdb"})
      EXPECT_TRUE(QFile::copy(QString(RUVX_SOURCE_DIR "/data/samples/") + name, dir_.filePath(name))) << name;
  }
  QString filePath(const QString& name) const { return dir_.filePath(name); }
  QString document() const { return filePath("Sample.RVX"); }

 private:
  QTemporaryDir dir_;
};

}  // namespace ruvx
