#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <filesystem>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "app/shell/TestKillLoop.h"

namespace {

using namespace ruvx;

class SettingsFile : public ::testing::Test {
 protected:
  std::string Write(const QByteArray& content) {
    QFile f(dir_.filePath("Settings.DAT"));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
    return f.fileName().toStdString();
  }
  static SettingsFileRead Read(const std::string& path, rt::DoubleArray& s) {
    std::vector<int> badLines;
    const SettingsFileRead read = ReadSettingsFile(path, s, badLines);
    EXPECT_TRUE(badLines.empty()) << badLines.front();
    return read;
  }
  QByteArray Read(const std::string& path) {
    QFile f(QString::fromStdString(path));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  QTemporaryDir dir_;
};

TEST_F(SettingsFile, NineteenLinesWithBlanksFillEveryIndex) {
  QByteArray content;
  for (int k = 0; k < 19; ++k) content += "  " + QByteArray::number(k + 0.5) + "  \r\n";
  rt::DoubleArray s = NewModelSettings();
  ASSERT_EQ(Read(Write(content), s), SettingsFileRead::Read);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(s(k), k + 0.5) << k;
}

TEST_F(SettingsFile, AShortFileLeavesTheRest) {
  rt::DoubleArray s = NewModelSettings();
  s(12) = 7;
  ASSERT_EQ(Read(Write(" .4536 \r\n1\n2\r 3\r\n 4\r\n 5\r\n 6\r\n 7\r\n 8\r\n 9"), s), SettingsFileRead::Read);
  EXPECT_EQ(s(0), 0.4536);
  EXPECT_EQ(s(1), 1);
  EXPECT_EQ(s(2), 2);
  EXPECT_EQ(s(9), 9);  // the last line needs no line end
  EXPECT_EQ(s(10), 0);
  EXPECT_EQ(s(12), 7);  // no line: the value stays
}

TEST_F(SettingsFile, ALineThatIsNotAFiniteNumberReadsAsZeroAndIsNamedTheOthersKeepTheirValues) {
  const struct {
    QByteArray line;
    const char* what;
  } cases[] = {{"abc", "letters"}, {"1e999", "overflow"}, {"nan", "nan"}, {"inf", "inf"}, {QByteArray("1\0", 2), "NUL"},
               {"", "empty line"}, {"  ", "blanks"}, {"1.5.2", "two points"}, {"0x10", "hexadecimal"}};
  for (const auto& c : cases) {
    rt::DoubleArray s = NewModelSettings();
    s(3) = 5;
    s(4) = 6;
    s(7) = 8;
    std::vector<int> badLines;
    const QByteArray content = " 1\r\n 2\r\n 3\r\n" + c.line + "\r\n 5\r\n" + c.line + "\r\n 7 \r\n";
    EXPECT_EQ(ReadSettingsFile(Write(content), s, badLines), SettingsFileRead::Read) << c.what;
    EXPECT_EQ(badLines, (std::vector<int>{4, 6})) << c.what;
    EXPECT_EQ(s(0), 1) << c.what;
    EXPECT_EQ(s(3), 0) << c.what;
    EXPECT_EQ(s(4), 5) << c.what;
    EXPECT_EQ(s(5), 0) << c.what;
    EXPECT_EQ(s(6), 7) << c.what;
    EXPECT_EQ(s(7), 8) << c.what;  // no line: the value stays
  }
  // A bad line past the nineteenth is never read.
  QByteArray content;
  for (int k = 0; k < 19; ++k) content += "1\r\n";
  rt::DoubleArray s = NewModelSettings();
  EXPECT_EQ(Read(Write(content + "abc\r\n"), s), SettingsFileRead::Read);
}

// A file written where the decimal sign is a comma (" ,4536 ") reads there as it was written:
// the test runs itself anew under such a locale.
TEST_F(SettingsFile, TheSystemsOwnDecimalSignIsRead) {
  constexpr char kChild[] = "RUVX_COMMA_LOCALE_CHILD";
  if (qEnvironmentVariableIsSet(kChild)) {
    ASSERT_EQ(QLocale::system().decimalPoint(), ",");
    rt::DoubleArray s = NewModelSettings();
    std::vector<int> badLines;
    ParseSettingsText(" ,4536 \r\n 1,12 \r\n-,5 \r\n 2.54 \r\n 478 \r\n", s, badLines);
    EXPECT_TRUE(badLines.empty());
    EXPECT_EQ(s(0), 0.4536);
    EXPECT_EQ(s(1), 1.12);
    EXPECT_EQ(s(2), -0.5);
    EXPECT_EQ(s(3), 2.54);  // what this program writes reads the same everywhere
    EXPECT_EQ(s(4), 478);
    return;
  }
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kChild, "1");
  environment.insert("LC_ALL", "de_DE.UTF-8");
  child.setProcessEnvironment(environment);
  child.setProcessChannelMode(QProcess::MergedChannels);
  child.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()),
              {QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
  ASSERT_TRUE(child.waitForFinished(60000));
  const QByteArray said = child.readAll();
  EXPECT_EQ(child.exitCode(), 0) << said.toStdString();
  EXPECT_TRUE(said.contains("[  PASSED  ] 1 test")) << said.toStdString();
}

TEST_F(SettingsFile, LinesAfterTheNineteenthAreNotRead) {
  QByteArray content;
  for (int k = 0; k < 25; ++k) content += QByteArray::number(k) + "\r\n";
  rt::DoubleArray s = NewModelSettings();
  ASSERT_EQ(Read(Write(content), s), SettingsFileRead::Read);
  EXPECT_EQ(s.ubound(), 18);
  EXPECT_EQ(s(18), 18);
}

TEST_F(SettingsFile, AMissingFileChangesNothing) {
  rt::DoubleArray s = NewModelSettings();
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
  for (int k = 0; k < 19; ++k) s(k) = k * 0.25 - 1;
  const std::string path = dir_.filePath("Settings.DAT").toStdString();
  Write("old contents\r\n");
  std::string err;
  ASSERT_TRUE(WriteSettingsFile(path, s, err)) << err;
  const QByteArray text = Read(path);
  EXPECT_EQ(text.count("\r\n"), 19);
  EXPECT_TRUE(text.startsWith("-1 \r\n-.75 \r\n-.5 \r\n-.25 \r\n 0 \r\n .25 \r\n"));
  rt::DoubleArray back = NewModelSettings();
  ASSERT_EQ(Read(path, back), SettingsFileRead::Read);
  for (int k = 0; k < 19; ++k) EXPECT_EQ(back(k), s(k)) << k;
}

TEST_F(SettingsFile, AFileThatCannotBeWrittenIsReportedAndKept) {
  const std::string path = dir_.filePath("missing-folder/Settings.DAT").toStdString();
  std::string err;
  EXPECT_FALSE(WriteSettingsFile(path, NewModelSettings(), err));
  EXPECT_FALSE(err.empty());
}

TEST_F(SettingsFile, ASaveKilledAtAnyMomentLeavesTheOldFileOrTheNewOne) {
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
  ASSERT_TRUE(WriteSettingsFile(path, b, err));
  test::RunKillLoop(path, 30, 20000, [&](int run) {
    rt::DoubleArray now = NewModelSettings();
    ASSERT_EQ(Read(path, now), SettingsFileRead::Read) << "run " << run;
    EXPECT_TRUE(SettingsFileText(now) == SettingsFileText(a) || SettingsFileText(now) == SettingsFileText(b))
        << "run " << run;
    EXPECT_LE(test::LeftoversBeside(path), 1) << "run " << run << ": only the file of the save just killed";
  });
  ASSERT_TRUE(WriteSettingsFile(path, a, err));
  EXPECT_EQ(test::LeftoversBeside(path), 0);
}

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
  for (int k = 0; k < 19; ++k) EXPECT_GT(s(k), 0) << k;
  EXPECT_EQ(SettingsFileText(s), Read(std::string(RUVX_SOURCE_DIR) + "/data/Settings.DAT").toStdString());
}

}  // namespace
