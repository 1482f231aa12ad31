// The monthly environment file: round trips, the units flag, and files that end early.
#include "app/growing/EnvironmentFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>

#include "app/shell/TestKillLoop.h"
#include "platform/runtime/Error.h"

namespace ruvx {
namespace {

std::string Fixture(const char* name) { return std::string(RUVX_SOURCE_DIR) + "/app/growing/testdata/" + name; }

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(EnvironmentFile, MetricJanuaryOneToEightWritesTheDocumentedLayoutAndReadsBack) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("a.Dat").toStdString();
  EnvironmentCells cells{};
  for (int v = 0; v < 8; ++v) cells[0][static_cast<size_t>(v)] = std::to_string(v + 1);
  WriteEnvironmentFile(path, true, cells);
  EXPECT_EQ(FileText(path), FileText(Fixture("Metric.Dat")));

  EnvironmentCells back{};
  back[5][5] = "stale";
  bool metric = false;
  std::string err;
  ASSERT_TRUE(ReadEnvironmentFile(path, metric, err, back));
  EXPECT_TRUE(metric);
  EXPECT_EQ(back, cells);
}

TEST(EnvironmentFile, EnglishFlagAndTextsComeBackUnchanged) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("e.Dat").toStdString();
  EnvironmentCells cells{};
  cells[2][0] = "50";
  cells[11][7] = "3";
  cells[6][4] = " 12.5 ";  // kept as typed, blanks and all
  WriteEnvironmentFile(path, false, cells);
  EXPECT_EQ(FileText(path).substr(0, 9), "#FALSE#\r\n");
  EnvironmentCells back{};
  bool metric = true;
  std::string err;
  ASSERT_TRUE(ReadEnvironmentFile(path, metric, err, back));
  EXPECT_FALSE(metric);
  EXPECT_EQ(back, cells);
}

TEST(EnvironmentFile, ItemsLaidOutOnOtherLinesReadTheSame) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("l.Dat").toStdString();
  std::ofstream out(path, std::ios::binary);
  out << "#TRUE#,\"1\"\n\"2\",\"3\"";
  for (int k = 4; k <= 96; ++k) out << (k % 5 == 0 ? "\n" : ",") << '"' << k << '"';
  out << "\n";
  out.close();
  EnvironmentCells cells{};
  bool metric = false;
  std::string err;
  ASSERT_TRUE(ReadEnvironmentFile(path, metric, err, cells)) << err;
  EXPECT_EQ(cells[0][0], "1");
  EXPECT_EQ(cells[0][7], "8");
  EXPECT_EQ(cells[11][7], "96");
}

TEST(EnvironmentFile, NinetyFiveValuesFailPastTheEndAfterFillingAllButTheLastCell) {
  EnvironmentCells cells{};
  cells[11][7] = "kept";
  bool metric = true;
  std::string err;
  EXPECT_FALSE(ReadEnvironmentFile(Fixture("Short.Dat"), metric, err, cells));
  EXPECT_EQ(err, "Input past end of file");
  EXPECT_FALSE(metric);  // the flag was read before the failure
  EXPECT_EQ(cells[0][0], "50");
  EXPECT_EQ(cells[11][6], "0.5");
  EXPECT_EQ(cells[11][7], "kept");
}

TEST(EnvironmentFile, MissingOrUnnamedFileReadsNothingAndSucceeds) {
  for (const std::string& path : {std::string(), Fixture("NoSuch.Dat"), Fixture("")}) {
    EnvironmentCells cells{};
    cells[0][0] = "x";
    bool metric = false;
    std::string err;
    EXPECT_TRUE(ReadEnvironmentFile(path, metric, err, cells)) << path;
    EXPECT_FALSE(metric);
    EXPECT_EQ(cells[0][0], "x");
    EXPECT_TRUE(err.empty());
  }
}

TEST(EnvironmentFile, ABadFlagFailsWithTypeMismatch) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("b.Dat").toStdString();
  std::ofstream(path) << "\"yes\"\n";
  EnvironmentCells cells{};
  bool metric = false;
  std::string err;
  EXPECT_FALSE(ReadEnvironmentFile(path, metric, err, cells));
  EXPECT_EQ(err, "Type mismatch");
}

TEST(EnvironmentFile, AFileThatCannotBeCreatedRaises) {
  QTemporaryDir dir;
  EXPECT_THROW(WriteEnvironmentFile(dir.filePath("no/such/folder/x.Dat").toStdString(), true, {}), rt::Error);
}

// Twelve months of texts long enough that a save takes a while.
EnvironmentCells LongCells(char fill) {
  EnvironmentCells cells{};
  for (auto& month : cells)
    for (auto& cell : month) cell = std::string(40, fill);
  return cells;
}

TEST(EnvironmentFile, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  const EnvironmentCells a = LongCells('a'), b = LongCells('b');
  if (test::InKillLoopChild())
    test::SaveForever([&](long n) { WriteEnvironmentFile(test::KillLoopFile(), n % 2 == 0, n % 2 ? b : a); });
  QTemporaryDir dir;
  const std::string path = dir.filePath("Feedlot.Dat").toStdString();
  WriteEnvironmentFile(path, false, b);
  const std::string textB = FileText(path);
  WriteEnvironmentFile(path, true, a);
  const std::string textA = FileText(path);
  test::RunKillLoop(path, 30, 20000, [&](int run) {
    const std::string now = FileText(path);
    EXPECT_TRUE(now == textA || now == textB) << "run " << run << ": " << now.size() << " bytes";
    EXPECT_LE(test::LeftoversBeside(path), 1) << "run " << run << ": only the file of the save just killed";
  });
  WriteEnvironmentFile(path, true, a);
  EXPECT_EQ(test::LeftoversBeside(path), 0);
}

}  // namespace
}  // namespace ruvx
