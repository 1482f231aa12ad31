// The monthly environment file: round trips, the units flag, and files that end early.
#include "app/growing/EnvironmentFile.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/growing/SequentialItems.h"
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

TEST(EnvironmentFile, MetricJanuaryOneToEightWritesTheDocumentedLayout) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("a.Dat").toStdString();
  EnvironmentCells cells{};
  for (int v = 0; v < 8; ++v) cells[0][static_cast<size_t>(v)] = std::to_string(v + 1);
  WriteEnvironmentFile(path, true, cells);
  EXPECT_EQ(FileText(path), FileText(Fixture("Metric.Dat")));

  // A hair-coat code of 8 is none (the codes are 1 to 4): the file is refused and nothing of it
  // is used. With code 3 it reads back as written.
  EnvironmentCells back{};
  back[5][5] = "stale";
  bool metric = false;
  std::string err;
  EXPECT_FALSE(ReadEnvironmentFile(path, metric, err, back));
  EXPECT_EQ(err, "The monthly environment file '" + path +
                     "' cannot be used: item 9 (Jan, Hair Coat code) on line 2: \"8\" lies outside 1 to 4. Nothing of it was used.");
  EXPECT_EQ(back[5][5], "stale");
  EXPECT_FALSE(metric);
  cells[0][7] = "3";
  WriteEnvironmentFile(path, true, cells);
  ASSERT_TRUE(ReadEnvironmentFile(path, metric, err, back)) << err;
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

// Twelve month lines of the sample's values, in the layout and units a case asks for.
std::string Months(const std::string& flag, const std::string& quote, const std::string& end,
                   const std::string& gap = "") {
  std::string text = flag + end;
  for (int m = 1; m <= 12; ++m) {
    const std::string values[8] = {std::to_string(m), "-2", "72", "9.5", "18", "3", "1.8", "2"};
    for (int v = 0; v < 8; ++v) text += (v ? "," + gap : "") + quote + values[v] + quote;
    text += end;
  }
  return text;
}

// The sample's 97 items laid out otherwise: `perLine` items a line (0: the written layout, the
// flag alone and then a month a line), with `end` between lines.
std::string Laid(int perLine, const std::string& end) {
  std::vector<std::string> items = {"#TRUE#"};
  for (int m = 1; m <= 12; ++m)
    for (const std::string& value : {std::to_string(m), std::string("-2"), std::string("72"), std::string("9.5"),
                                     std::string("18"), std::string("3"), std::string("1.8"), std::string("2")})
      items.push_back("\"" + value + "\"");
  std::string text;
  for (size_t k = 0; k < items.size(); ++k) {
    const bool lineStarts = perLine == 0 ? (k <= 1 || (k - 1) % 8 == 0) : k % static_cast<size_t>(perLine) == 0;
    if (k > 0) text += lineStarts ? end : ",";
    text += items[k];
  }
  return text + end;
}

// A file is 97 items, the units flag and twelve months of eight values, each empty or a number
// in its range, read item by item however they stand on lines. Any other file is refused in
// words naming the item and its line, and nothing of it is used: the cells and the flag stay as
// they were.
TEST(EnvironmentFile, AFileIsReadItemByItemAndAFaultNamesTheItem) {
  QTemporaryDir dir;
  const std::string good = Months("#TRUE#", "\"", "\r\n");
  std::string extra = good, missing = good, lastMissing = good, shortFile, range = good, text = good,
              english = good;
  extra.replace(extra.find("\r\n", 8), 0, ",\"5\"");                 // January: a ninth value
  missing.replace(missing.find(",\"2\"\r\n", 8), 4, "");               // January: the hair-coat code left out
  lastMissing.replace(lastMissing.rfind(",\"2\"\r\n"), 4, "");         // December: the hair-coat code left out
  for (size_t at = 0, lines = 0; lines < 11; ++lines) at = good.find("\r\n", at) + 2, shortFile = good.substr(0, at);
  range.replace(range.find("\"72\""), 4, "\"172\"");                   // January: 172 % humidity
  text.replace(text.find("\"9.5\""), 5, "\"a\"\"b,c\"");                // January: a text with a quote and a comma
  english.replace(0, 6, "#FALSE#");
  english.replace(english.find("\"18\""), 4, "\"150\"");               // 150 mph of wind
  const std::string twelve = "; it should hold 97 items, the units flag and twelve months of eight values";
  struct Case {
    const char* what;
    std::string text;
    std::string fault;  // "" when the file reads
  };
  const Case cases[] = {
      {"quoted, CR LF", good, ""},
      {"quoted, LF", Months("#TRUE#", "\"", "\n"), ""},
      {"unquoted, spaced, no final line end", Months("#FALSE# ", "", "\n", "  ").substr(0, Months("#FALSE# ", "", "\n", "  ").size() - 1), ""},
      {"empty lines after December", good + "\r\n\r\n", ""},
      {"one item a line", Laid(1, "\r\n"), ""},
      {"one item a line, old Mac line ends", Laid(1, "\r"), ""},
      {"all 97 on one line", Laid(97, "\r\n"), ""},
      {"two lines", Laid(49, "\n"), ""},
      {"empty lines between the months", Laid(0, "\r\n\r\n  \r\n"), ""},
      {"a byte-order mark before the flag", "\xEF\xBB\xBF" + good, ""},
      // A value too many or too few shifts the later ones: the first that cannot stand where it
      // lands is named, and a file that still ends early says which item it lacks.
      {"a value too many", extra, "item 12 (Feb, RH, %) on line 3: \"-2\" lies outside 0 to 100"},
      {"a value missing", missing, "item 11 (Feb, Tp, oC) on line 3: \"72\" lies outside -60 to 60"},
      {"the last value missing", lastMissing, "the file ends before item 97 (Dec, Hair Coat code)" + twelve},
      {"ten months", shortFile, "the file ends before item 82 (Nov, Tc, oC)" + twelve},
      {"out of range", range, "item 4 (Jan, RH, %) on line 2: \"172\" lies outside 0 to 100"},
      {"a text cell", text, "item 5 (Jan, HRS, h) on line 2: \"a\"b,c\" is not a number"},
      {"out of its English range", english, "item 6 (Jan, Wind, mph) on line 2: \"150\" lies outside 0 to 125"},
      {"a thirteenth month", good + "\"1\"\r\n",
       "item 98 on line 14 is one more than the 97 items of the file, the units flag and twelve months of eight values"},
      {"a flag that is none", "\"yes\"\r\n", "item 1 (the units flag) on line 1: \"yes\" is no units flag (#TRUE# for "
                                              "metric values, #FALSE# for English ones)"},
      {"text after a closing quote", Months("#TRUE#", "\"", "\r\n").replace(9, 1, "\"\"\"x"),
       "item 2 (Jan, Tc, oC) on line 2 is a quoted value without its closing quote or with text after it"},
      {"empty", "", "the file is empty"},
      {"only a byte-order mark", "\xEF\xBB\xBF\r\n", "the file is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = dir.filePath("Feedlot.Dat").toStdString();
    std::ofstream(path, std::ios::binary) << c.text;
    EnvironmentCells cells{};
    cells[10][0] = "kept";
    bool metric = false;
    std::string err;
    const bool read = ReadEnvironmentFile(path, metric, err, cells);
    if (c.fault.empty()) {
      EXPECT_TRUE(read) << err;
      EXPECT_EQ(cells[0][0], "1");
      EXPECT_EQ(cells[10][0], "11");
      EXPECT_EQ(cells[11][7], "2");
      continue;
    }
    EXPECT_FALSE(read);
    EXPECT_EQ(err, "The monthly environment file '" + path + "' cannot be used: " + c.fault + ". Nothing of it was used.");
    EXPECT_EQ(cells[10][0], "kept");
    EXPECT_FALSE(metric);
  }
}

// A cell's text is written so that it reads back as one item, quotes and commas included (an
// environment file refuses such a text when it is opened, naming it whole).
TEST(EnvironmentFile, ATextWithQuotesAndCommasReadsBackAsItWas) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("q.Dat").toStdString();
  EnvironmentCells cells{};
  cells[0][0] = "a\"b,c";
  cells[0][1] = "\"";
  cells[0][2] = "70";
  WriteEnvironmentFile(path, true, cells);
  EXPECT_EQ(FileText(path).substr(0, 26), "#TRUE#\r\n\"a\"\"b,c\",\"\"\"\",\"70\"");
  SequentialReader in(path);
  SequentialReader::Item item;
  ASSERT_TRUE(in.ReadItem(item));
  EXPECT_EQ(item.text, "#TRUE#");
  const std::string expected[] = {"a\"b,c", "\"", "70"};
  for (const std::string& text : expected) {
    ASSERT_TRUE(in.ReadItem(item));
    EXPECT_EQ(item.text, text);
    EXPECT_FALSE(item.garbled);
    EXPECT_EQ(item.line, 2);
  }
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
