/*
 * Checks the reading and writing of the settings file down to single values, refusal words and
 * bytes. The reading tests build a text, often the nineteen delivered values with one part
 * changed, put it in a temporary folder, read it into a fresh array and compare that array and the
 * refused lines with what is expected. Writing is checked by reading the saved file back and by
 * comparing its bytes. Two tests also involve a child process: one repeats itself under a locale
 * with a decimal comma, the other has saves killed midway. The last one ties the delivered data
 * file to the values and ranges in the code.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <clocale>
#include <vector>

#include "app/TestChild.h"
#include "app/growing/ModelSettings.h"
#include "app/shell/TestKillLoop.h"
#include "platform/runtime/TestLocales.h"

namespace {

using namespace ruvx;

// Every test gets its own temporary folder, so a file written by one is never seen by another. The
// folder and its contents go when the fixture is destroyed.
class SettingsFile : public ::testing::Test {
 protected:
  // The file is closed, and so flushed, when `f` goes out of scope on return; the caller can read
  // the returned path at once.
  std::string Write(const QByteArray& content) {
    QFile f(dir_.filePath("Settings.DAT"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName().toStdString();
  }
  // For texts that should be read without a complaint: a refused line fails the test here. The
  // words after EXPECT_TRUE are evaluated only on failure, so front() is not called on an empty
  // list.
  static SettingsFileRead Read(const std::string& path, rt::DoubleArray& s) {
    std::vector<RefusedSettingLine> refused;
    const SettingsFileRead read = ReadSettingsFile(path, s, refused);
    EXPECT_TRUE(refused.empty()) << refused.front().line << ": " << refused.front().words;
    return read;
  }
  // The delivered values, one a line, with `around` on both sides of each.
  static QByteArray DeliveredText(const QByteArray& around = " ") {
    // Fifteen significant digits bring a short decimal such as 0.4536 back as the same double,
    // which lets the tests compare with EXPECT_EQ.
    QByteArray content;
    for (int k = 0; k < kModelSettingsCount; ++k)
      content += around + QByteArray::number(DeliveredSetting(k), 'g', 15) + around + "\r\n";
    return content;
  }
  static std::vector<int> LinesOf(const std::vector<RefusedSettingLine>& refused) {
    std::vector<int> lines;
    for (const RefusedSettingLine& r : refused) lines.push_back(r.line);
    return lines;
  }
  // The raw bytes, told from the other Read by its single argument. Opened without the Text flag,
  // so CR LF stays as stored; a file that cannot be opened gives an empty array.
  QByteArray Read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(SettingsFile, NineteenLinesWithBlanksFillEveryIndex) {
  rt::DoubleArray s = NewModelSettings();
  ASSERT_EQ(Read(Write(DeliveredText("  ")), s), SettingsFileRead::Read);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(s(k), DeliveredSetting(k)) << k;
  // An editor's byte-order mark before the first line leaves that line its value.
  ASSERT_EQ(Read(Write("\xEF\xBB\xBF 1.1" + DeliveredText().mid(DeliveredText().indexOf('\r'))), s),
            SettingsFileRead::Read);
  // The text kept everything from the first CR on, so only the first value was replaced: 1.1
  // instead of the delivered 1.12.
  EXPECT_EQ(s(0), 1.1);
  EXPECT_EQ(s(18), DeliveredSetting(18));
}

// The lines a short file lacks leave their settings the delivered values, and each is named: a
// setting of 0 would skew or stop every simulation.
TEST_F(SettingsFile, AShortFileGivesTheRestTheDeliveredValuesAndNamesThem) {
  rt::DoubleArray s = NewModelSettings();
  std::vector<RefusedSettingLine> refused;
  ASSERT_EQ(ReadSettingsFile(Write(" 1.1 \r\n.9\n1.2\r 1.3\r\n .95\r\n 1\r\n 1.05\r\n 1\r\n 1.1\r\n 1.01"), s, refused),
            SettingsFileRead::Read);
  EXPECT_EQ(s(0), 1.1);
  EXPECT_EQ(s(1), 0.9);
  EXPECT_EQ(s(2), 1.2);
  EXPECT_EQ(s(9), 1.01);  // the last line needs no line end
  EXPECT_EQ(s(10), 478);
  EXPECT_EQ(s(15), 0.4536);
  EXPECT_EQ(LinesOf(refused), (std::vector<int>{11, 12, 13, 14, 15, 16, 17, 18, 19}));
  EXPECT_EQ(refused.front().words, "the file has no such line");
}

// A line that is no finite number, or one outside its setting's range, is refused and named;
// its setting takes the delivered value, never a 0, and every other line keeps its value.
TEST_F(SettingsFile, ARefusedLineTakesTheDeliveredValueAndIsNamedTheOthersKeepTheirValues) {
  // The case with a zero byte gives its length, since the literal alone would stop at that byte,
  // and expects only the end of the words, since a C string could not hold the quoted text.
  const struct {
    QByteArray line;
    const char* words;
  } cases[] = {{"abc", "\"abc\" is not a number"},
               {"1e999", "\"1e999\" is not a number"},
               {"nan", "\"nan\" is not a number"},
               {"inf", "\"inf\" is not a number"},
               {QByteArray("1\0", 2), "is not a number"},
               {"", "\"\" is not a number"},
               {"  ", "\"\" is not a number"},
               {"1.5.2", "\"1.5.2\" is not a number"},
               {"0x10", "\"0x10\" is not a number"},
               {" 0 ", "\"0\" is outside the range its meaning allows: above 0 and at most 2"},
               {"-1", "\"-1\" is outside the range its meaning allows: above 0 and at most 2"},
               {"1e300", "\"1e300\" is outside the range its meaning allows: above 0 and at most 2"},
               {"2.5", "\"2.5\" is outside the range its meaning allows: above 0 and at most 2"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.toStdString());
    QList<QByteArray> lines = DeliveredText().split('\n');
    lines[3] = c.line + "\r";
    lines[5] = c.line + "\r";
    lines[6] = " 1.5 \r";
    rt::DoubleArray s = NewModelSettings();
    std::vector<RefusedSettingLine> refused;
    EXPECT_EQ(ReadSettingsFile(Write(lines.join('\n')), s, refused), SettingsFileRead::Read);
    EXPECT_EQ(LinesOf(refused), (std::vector<int>{4, 6}));
    for (const RefusedSettingLine& r : refused) EXPECT_NE(r.words.find(c.words), std::string::npos) << r.words;
    EXPECT_EQ(s(3), 1);
    EXPECT_EQ(s(5), 1);
    EXPECT_EQ(s(6), 1.5);
    EXPECT_EQ(s(0), 1.12);
  }
  // A bad line past the nineteenth is never read.
  rt::DoubleArray s = NewModelSettings();
  EXPECT_EQ(Read(Write(DeliveredText() + "abc\r\n"), s), SettingsFileRead::Read);
}

// Each setting's range, at its edges: what its meaning allows and no more.
TEST_F(SettingsFile, EachSettingKeepsToTheRangeItsMeaningAllows) {
  const struct {
    int index;
    const char* allowed;
    const char* refused;
  } edges[] = {
      {0, "2", "2.0001"},        {0, "0.0001", "0"},       {9, "0.5", "-0.5"},    {10, "1000", "1000.5"},
      {10, "100", "0"},          {11, "1", "1.01"},        {12, "0.01", "0"},     {13, "1", "1.2"},
      {14, "0.5", "0"},          {15, "0.45359237", "1"},  {15, "0.46", "0.4"},   {16, "2.54", "1"},
      {17, "1.609344", "1.7"},   {18, "0.05", "0"},        {18, "1", "1.5"},
  };
  for (const auto& e : edges) {
    SCOPED_TRACE(std::to_string(e.index) + ": " + e.allowed + " / " + e.refused);
    // The marker -7 lies outside all the ranges tried. An accepted text must overwrite it, and a
    // refused one must leave it alone, so a caller's number survives a refusal.
    double value = -7;
    EXPECT_EQ(SettingRefusal(e.index, e.allowed, value), "");
    EXPECT_EQ(value, std::stod(e.allowed));
    value = -7;
    EXPECT_NE(SettingRefusal(e.index, e.refused, value), "");
    EXPECT_EQ(value, -7);
  }
  double value = 0;
  // An included lower bound is worded "from ... to ...", an excluded one "above ... and at most
  // ...".
  EXPECT_EQ(SettingRefusal(15, "0", value),
            "\"0\" is outside the range its meaning allows: from 0.45 to 0.46");
  EXPECT_EQ(SettingRefusal(10, "2000", value),
            "\"2000\" is outside the range its meaning allows: above 0 and at most 1000");
  EXPECT_EQ(SettingName(15), "Unit: pounds (lb) to kilograms (kg)");
  EXPECT_EQ(SettingName(3), "When using IONOPHORE & calculating ADG, Diet NEm multiplier (OFF Value)");
}

// The file reads the same on every desk: where the decimal sign is a comma, a line written with a
// point is its number, and one written with a comma (" ,4536 ") is no number there either, named
// and replaced by the delivered value as anywhere else. The test runs itself anew under such a
// locale (made for it where the system lacks it).
TEST_F(SettingsFile, ReadsTheSameWhateverTheDecimalSignOfTheDesk) {
  constexpr char kChild[] = "RUVX_COMMA_LOCALE_CHILD";
  // The variable marks the second run of this same test, which does the checks under the comma
  // locale and then returns; without that return each child would start another.
  const bool inChild = qEnvironmentVariableIsSet(kChild);
  if (inChild) {
    // The desk's locale, as the window toolkit sets it at start.
    std::setlocale(LC_ALL, "");
    ASSERT_EQ(*std::localeconv()->decimal_point, ',');
    ASSERT_EQ(QLocale::system().decimalPoint(), ",");
  }
  rt::DoubleArray s = NewModelSettings();
  std::vector<RefusedSettingLine> refused;
  ParseSettingsText(" ,4536 \r\n 1,12 \r\n.5 \r\n 1.04 \r\n", s, refused);
  EXPECT_EQ(s(0), DeliveredSetting(0));
  EXPECT_EQ(s(1), DeliveredSetting(1));
  EXPECT_EQ(s(2), 0.5);
  EXPECT_EQ(s(3), 1.04);
  // Stops the test before the two entries below are indexed in a shorter list.
  ASSERT_GE(refused.size(), 2u);
  EXPECT_EQ(refused[0].line, 1);
  EXPECT_EQ(refused[0].words, "\",4536\" is not a number");
  EXPECT_EQ(refused[1].line, 2);
  EXPECT_EQ(refused[1].words, "\"1,12\" is not a number");
  if (refused.size() > 2) EXPECT_EQ(refused[2].line, 5);  // then the lines it lacks, none of those it has
  if (inChild) return;
  const rt::test::TestLocales locales({"de_DE.UTF-8"});
  ASSERT_EQ(locales.failure(), "");
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kChild, "1");
  if (!locales.path().empty()) environment.insert("LOCPATH", QString::fromStdString(locales.path()));
  environment.insert("LC_ALL", "de_DE.UTF-8");
  test::TestChild started(environment);
  QProcess& child = started.process;
  child.setProcessChannelMode(QProcess::MergedChannels);
  // The filter limits the child to this one test. Its output is searched for one passed test as
  // well, because a filter that matches nothing also exits with 0.
  started.startTests({QString("--gtest_filter=%1.%2").arg(info->test_suite_name(), info->name())});
  ASSERT_TRUE(child.waitForFinished(test::kHangGuardMs));
  const QByteArray said = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
  EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
}

TEST_F(SettingsFile, LinesAfterTheNineteenthAreNotRead) {
  QByteArray content = DeliveredText();
  for (int k = 19; k < 25; ++k) content += QByteArray::number(k) + "\r\n";
  rt::DoubleArray s = NewModelSettings();
  ASSERT_EQ(Read(Write(content), s), SettingsFileRead::Read);
  // The six extra lines must neither enlarge the array nor overwrite its last value.
  EXPECT_EQ(s.ubound(), 18);
  EXPECT_EQ(s(18), 0.05);
}

TEST_F(SettingsFile, AMissingFileChangesNothing) {
  rt::DoubleArray s = NewModelSettings();
  // 2 is neither the 0 of a new array nor the delivered 1, so a reset to either would show.
  s(3) = 2;
  EXPECT_EQ(Read(dir_.filePath("Settings.DAT").toStdString(), s), SettingsFileRead::Missing);
  EXPECT_EQ(s(3), 2);
}

TEST_F(SettingsFile, ValuesAreWrittenInTheGeneralFormWithoutALeadingZero) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0.4536, " .4536 "}, {-0.5, "-.5 "}, {1, " 1 "}, {478, " 478 "}, {0, " 0 "},
               {1.609344, " 1.609344 "}, {-12.25, "-12.25 "}, {1.0 / 3, " .333333333333333 "}};
  for (const auto& c : cases) EXPECT_EQ(SettingsValueText(c.value), c.text) << c.value;
}

TEST_F(SettingsFile, SavingWritesExactlyNineteenLinesThatReadBack) {
  rt::DoubleArray s = NewModelSettings();
  for (int k = 0; k < 19; ++k) s(k) = DeliveredSetting(k);
  // The steps run from 0.25 to 1.375, inside the multipliers' range and exact in binary, so they
  // are accepted on reading and compare equal.
  for (int k = 0; k < 10; ++k) s(k) = k * 0.125 + 0.25;
  const std::string path = dir_.filePath("Settings.DAT").toStdString();
  // Leaves an older file at the path, so the save has to replace it, not add to it.
  Write("old contents\r\n");
  std::string err;
  ASSERT_TRUE(WriteSettingsFile(path, s, err)) << err;
  const QByteArray text = Read(path);
  EXPECT_EQ(text.count("\r\n"), 19);
  EXPECT_TRUE(text.startsWith(" .25 \r\n .375 \r\n .5 \r\n .625 \r\n .75 \r\n .875 \r\n 1 \r\n"));
  rt::DoubleArray back = NewModelSettings();
  ASSERT_EQ(Read(path, back), SettingsFileRead::Read);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(back(k), s(k)) << k;
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsReportedAndKept) {
  const std::string path = dir_.filePath("missing-folder/Settings.DAT").toStdString();
  std::string err;
  // The folder does not exist, so nothing can be created in it.
  EXPECT_FALSE(WriteSettingsFile(path, NewModelSettings(), err));
  EXPECT_FALSE(err.empty());
}

TEST_F(SettingsFile, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
  // The two sets differ in every line, so a cut or mixed file matches neither text. Many of these
  // values lie outside their ranges, which does not matter here: the files are compared as text
  // and not parsed.
  rt::DoubleArray a = NewModelSettings(), b = NewModelSettings();
  for (int k = 0; k < 19; ++k) {
    a(k) = 1.0 / (k + 3);
    b(k) = 1000 + k;
  }
  if (test::InKillLoopChild())
    test::SaveForever([&](long n) {
      std::string err;
      WriteSettingsFile(test::KillLoopFile(), n % 2 ? b : a, err);
    });
  const std::string path = dir_.filePath("Settings.DAT").toStdString();
  std::string err;
  // Puts a whole file in place first, so a run killed before its first save ends still finds one
  // of the two texts.
  ASSERT_TRUE(WriteSettingsFile(path, b, err));
  test::RunKillLoop(path, 30, 20000, [&](int run) {
    const std::string now = Read(path).toStdString();
    EXPECT_TRUE(now == SettingsFileText(a) || now == SettingsFileText(b)) << "run " << run;
    EXPECT_LE(test::LeftoversBeside(path), 1) << "run " << run << ": only the file of the save just killed";
  });
  // A save that runs to its end must leave nothing beside the file, not even the remains of a
  // killed one.
  ASSERT_TRUE(WriteSettingsFile(path, a, err));
  EXPECT_EQ(test::LeftoversBeside(path), 0);
}

// Checks both ends of each block: pairs run from index 0 in row 1 to index 9 in row 5, column 2;
// single values from index 10 in row 6 to index 18 in row 14.
TEST_F(SettingsFile, GridCellsOfTheIndices) {
  EXPECT_EQ(SettingsCellOf(0).row, 1);
  EXPECT_EQ(SettingsCellOf(0).col, 1);
  EXPECT_EQ(SettingsCellOf(9).row, 5);
  EXPECT_EQ(SettingsCellOf(9).col, 2);
  EXPECT_EQ(SettingsCellOf(10).row, 6);
  EXPECT_EQ(SettingsCellOf(18).row, 14);
  EXPECT_EQ(SettingsCellOf(18).col, 1);
}

TEST_F(SettingsFile, TheDeliveredFileHoldsEveryConstant) {
  rt::DoubleArray s = NewModelSettings();
  ASSERT_EQ(Read(std::string(RUVX_SOURCE_DIR) + "/data/Settings.DAT", s), SettingsFileRead::Read);
  EXPECT_EQ(s(15), 0.4536);
  EXPECT_EQ(s(16), 2.54);
  EXPECT_EQ(s(17), 1.609344);
  // The program falls back to the file's values, and each keeps to its range.
  for (int k = 0; k < 19; ++k) {
    EXPECT_EQ(s(k), DeliveredSetting(k)) << k;
    EXPECT_TRUE(RangeOf(k).holds(s(k))) << k;
  }
  // The delivered file is in the writer's own form, so saving unchanged settings gives back the
  // same bytes.
  EXPECT_EQ(SettingsFileText(s), Read(std::string(RUVX_SOURCE_DIR) + "/data/Settings.DAT").toStdString());
}

}  // namespace
