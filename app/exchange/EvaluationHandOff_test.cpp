/*
 * Runs a model evaluation from a database to the data file and the program start, with both ends
 * replaced by test doubles. A test fills a temporary database with periods, lets
 * RunModelEvaluation turn them into pairs of predicted and observed values, and then compares the
 * exact bytes of the data file, the prompts shown and the recorded start. The stored program path,
 * the installed starter and FullToShrunkFactor outlive a single call, so the tests set them before
 * a run and several put them back at the end. Connections used for filling are closed before the
 * evaluation opens the database by its path.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <sstream>

#include "app/exchange/EvaluationHandOff.h"
#include "app/exchange/frmEvaluate.h"
#include "app/growing/TestDatabase.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using namespace ruvx;

// The last program start asked for; a later start overwrites the program and arguments, while
// `count` goes on adding up.
struct Started {
  QString program;
  QStringList arguments;
  int count = 0;
};

// Every program start goes to `started` for the life of the scope.
class ScriptedStarter {
 public:
  // The installed function holds `this`, so the object has to stay where it was built until its
  // destructor runs. With `starts` false the start is still recorded but reported as failed.
  explicit ScriptedStarter(bool starts = true) {
    previous_ = SetProgramStarter([this, starts](const QString& program, const QStringList& arguments) {
      started.program = program;
      started.arguments = arguments;
      ++started.count;
      return starts;
    });
  }
  // Putting the earlier starter back lets scopes follow one another or nest, and leaves no
  // function behind that points at a dead object.
  ~ScriptedStarter() { SetProgramStarter(previous_); }
  Started started;

 private:
  ProgramStarter previous_;
};

// Binary mode keeps the CR LF pairs that the tests compare. A file that cannot be opened reads as
// an empty text, so a missing file shows up as a failed comparison and not as an exception.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Periods as (pDMI, oDMI, pADG, oADG); -1 leaves the field empty.
void AddPeriods(db::Database& database, const std::vector<std::array<double, 4>>& periods) {
  // Total intake is 500 in each record, and DOF and Metric are not named in the INSERT. Any
  // negative number, not just -1, becomes an empty Variant; a 0 is stored as a real zero.
  for (const auto& p : periods) {
    db::Params params;
    const char* names[4] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) params.set(names[i], p[i] < 0 ? rt::Variant() : rt::Variant(p[i]));
    database.execute("INSERT INTO Period (pDMI, oDMI, pADG, oADG, pTotalDMI) VALUES (:a, :b, :c, :d, 500)", params);
  }
}

TEST(EvaluationHandOff, FileNamesAndCommandLines) {
  // The number is padded to four digits but not cut to them: 7 gives 0007, while 12345 keeps its
  // five digits.
  EXPECT_EQ(EvaluationFileName("/d", 7), "/d/RUVX0007.DAT");
  EXPECT_EQ(EvaluationFileName("/d", 12345), "/d/RUVX12345.DAT");
  EvaluationChoice choice;
  // A choice left at its defaults is for Quandor with /S and /O. The folder gets a closing slash
  // here, although it is passed as "/d" without one.
  EXPECT_EQ(EvaluationCommandLine("/opt/q/q", choice, "/d/RUVX0000.DAT", "/d"),
            "/opt/q/q /F'/d/RUVX0000.DAT' /L'/d/' /S /O");
  // In the argument list Quandor's single quotes stay part of the arguments, as its command line
  // has them.
  EXPECT_EQ(EvaluationArguments(choice, "/d/RUVX0000.DAT", "/d"),
            (QStringList{"/F'/d/RUVX0000.DAT'", "/L'/d/'", "/S", "/O"}));
  choice.program = EvaluationProgram::Yarvel;
  choice.switches = {true, true, true, false, false};
  EXPECT_EQ(EvaluationCommandLine("/opt/y", choice, "/d/R.DAT", "/d"), "/opt/y /F\"/d/R.DAT\" /L\"/d/\" /G /R /P");
  // For Yarvel the double quotes belong to the command line alone. The argument list passes the
  // bare path, since a program started with separate arguments would receive the quotes as part of
  // the file name.
  EXPECT_EQ(EvaluationArguments(choice, "/d/R.DAT", "/d"), (QStringList{"/F/d/R.DAT", "/L/d/", "/G", "/R", "/P"}));
  choice.switches = {};
  EXPECT_EQ(EvaluationCommandLine("/opt/y", choice, "/d/R.DAT", "/d"), "/opt/y /F\"/d/R.DAT\" /L\"/d/\"");

  TestHome home;
  QDir().mkpath(home.dataFolder());
  const std::string folder = DataFolder();
  // Files 0 and 2 leave a gap at 1. Asked with true, the number is the first one free, so 1 and
  // not 3; asked with false it is 0 even though that file exists. The folder is made first because
  // an ofstream creates no folders.
  for (int n : {0, 2}) std::ofstream(EvaluationFileName(folder, n)) << "x";
  EXPECT_EQ(EvaluationFileNumber(folder, true), 1);
  EXPECT_EQ(EvaluationFileNumber(folder, false), 0);
}

TEST(EvaluationHandOff, DataFileAndStartedProgramForQuandor) {
  ui::QtTestApp();
  TestHome home;
  QDir().mkpath(home.dataFolder());
  TestDatabase fixture;
  {
    db::Database database = fixture.open();
    // The third record has no observed ADG, the fifth a zero observed ADG: no pairs.
    AddPeriods(database, {{8, 7.5, 1.2, 1.5}, {9, 9.5, 1.5, 1.25}, {7, 7, 1.0, -1}, {8.5, 8, 1.25, 1.0}, {8, 8, 1, 0},
                          {10, 11, 2, 2.5}});
  }
  // An empty file is enough, because the scripted starter records the path and runs nothing.
  // Storing the path beforehand keeps the run from asking where the program is.
  const std::string program = home.file("Quandor.exe").toStdString();
  std::ofstream(program) << "";
  SetEvaluationProgramPath(program);
  ScriptedStarter starter;
  ui::PromptScript prompts;
  EvaluationChoice choice;
  choice.quantity = EvaluationQuantity::ADG;
  choice.fullToShrunkFactor = 0.96;
  RunModelEvaluation(fixture.path(), choice);
  // Six records give four pairs: the one with an empty observed ADG and the one with a zero are
  // dropped. The message counts pairs.
  EXPECT_EQ(prompts.messages(), (std::vector<QString>{"Model Evaluation software will evaluate  4 data points\r\n\r\n"
                                                      "Every value handed over is in kg/d, the units of the window."}));
  const std::string file = EvaluationFileName(DataFolder(), 0);
  // The second line counts the records, 6, although four pairs follow. The observed full-weight
  // ADG is multiplied by 0.96 and the predicted one is left alone: 1.5 becomes 1.44, 1.25 becomes
  // 1.2, 1.0 becomes 0.96 and 2.5 becomes 2.4.
  EXPECT_EQ(ReadAll(file),
            "1,0,35\r\n6\r\n"
            "1.2,\"\",1.44,\"\",\"\",\"\",\"\"\r\n"
            "1.5,\"\",1.2,\"\",\"\",\"\",\"\"\r\n"
            "1.25,\"\",0.96,\"\",\"\",\"\",\"\"\r\n"
            "2,\"\",2.4,\"\",\"\",\"\",\"\"\r\n");
  EXPECT_EQ(starter.started.program.toStdString(), program);
  EXPECT_EQ(starter.started.arguments, EvaluationArguments(choice, file, DataFolder()));

  // Yarvel, FC with predicted ADG on both sides; the observed ADG already shrunk does not matter.
  choice.program = EvaluationProgram::Yarvel;
  // With this quantity both intakes are divided by the predicted ADG: 8 / 1.2 = 6.666... and 7.5 /
  // 1.2 = 6.25. Dividing the observed intake by the observed ADG would give another second number.
  choice.quantity = EvaluationQuantity::FC;
  RunModelEvaluation(fixture.path(), choice);
  // The first run's file was kept, so this run takes the next free number, 1.
  const std::string second = EvaluationFileName(DataFolder(), 1);
  // rfind with start 0 matches at the very beginning or not at all, so this compares the head of
  // the file. Yarvel's header has a different layout from Quandor's.
  EXPECT_EQ(ReadAll(second).rfind("2,0,0\r\nN= 6\r\nData:\r\n6.66666666666667,\"\",6.25,\"", 0), 0u);
  EXPECT_EQ(starter.started.count, 2);
  EXPECT_EQ(starter.started.arguments[0].toStdString(), "/F" + second);
}

// Records of both units: every pair in the window's unit, which the header says; a total intake
// is paired with the observed daily intake over the period's days.
TEST(EvaluationHandOff, PairsOfOneKindInTheWindowsUnit) {
  ui::QtTestApp();
  TestHome home;
  QDir().mkpath(home.dataFolder());
  TestDatabase fixture;
  {
    db::Database database = fixture.open();
    // pDMI, oDMI, pTotalDMI, DOF, pADG, oADG, Metric: two metric periods and two in pounds.
    const double periods[4][7] = {{8, 7.5, 480, 60, 1.2, 1.5, 1},
                                  {9, 9.5, 630, 70, 1.5, 1.25, 1},
                                  {20, 22, 1200, 60, 3, 3.5, 0},
                                  {18, 17.6, 900, 50, 2.5, 2.2, 0}};
    for (const auto& p : periods)
      database.execute("INSERT INTO Period (pDMI, oDMI, pTotalDMI, DOF, pADG, oADG, Metric) VALUES (?, ?, ?, ?, ?, ?, ?)",
                       {p[0], p[1], p[2], p[3], p[4], p[5], p[6]});
  }
  // No such file exists, yet the runs below show no question about the program: a stored path is
  // used as it stands.
  SetEvaluationProgramPath("/somewhere/quandor");
  ScriptedStarter starter;
  // Kilograms in a pound. A pound record in a metric window is multiplied by it, and a metric
  // record in a pound window is divided by it.
  const double lb = 0.4536;
  // The expected pairs are worked out by hand. Observed totals are daily intake times days, so the
  // first record gives 7.5 * 60 = 450 and the third 22 * 60 = 1320 lb. FC is a ratio of two values
  // in one unit, so its numbers need no factor: 9 / 1.5 = 6 for a metric record, 18 / 2.5 = 7.2
  // for one in pounds.
  const struct {
    EvaluationQuantity quantity;
    bool metricWindow;
    const char* unit;
    std::vector<std::pair<double, double>> pairs;
  } cases[] = {
      {EvaluationQuantity::TotalDMI, true, "kg",
       {{480, 450}, {630, 665}, {1200 * lb, 22 * 60 * lb}, {900 * lb, 17.6 * 50 * lb}}},
      {EvaluationQuantity::TotalDMI, false, "lb",
       {{480 / lb, 450 / lb}, {630 / lb, 665 / lb}, {1200, 1320}, {900, 880}}},
      {EvaluationQuantity::DailyDMI, true, "kg/d", {{8, 7.5}, {9, 9.5}, {20 * lb, 22 * lb}, {18 * lb, 17.6 * lb}}},
      {EvaluationQuantity::ADG, false, "lb/d", {{1.2 / lb, 1.5 / lb}, {1.5 / lb, 1.25 / lb}, {3, 3.5}, {2.5, 2.2}}},
      {EvaluationQuantity::FC, false, "lb/lb", {{8 / 1.2, 7.5 / 1.2}, {6, 9.5 / 1.5}, {20.0 / 3, 22.0 / 3}, {7.2, 17.6 / 2.5}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unit);
    EvaluationChoice choice;
    choice.quantity = c.quantity;
    choice.metricWindow = c.metricWindow;
    choice.kilogramsPerPound = lb;
    // Marks the observed ADG as shrunk already, so the ADG case expects 1.5 / 0.4536 with no
    // further factor.
    choice.observedADGIsShrunk = true;
    // Without kept files each run writes number 0 again, which is why the loop can read the same
    // name for every case.
    choice.saveFiles = false;
    ui::PromptScript prompts;
    RunModelEvaluation(fixture.path(), choice);
    EXPECT_EQ(prompts.messages(),
              (std::vector<QString>{QString("Model Evaluation software will evaluate  4 data points\r\n\r\nEvery value "
                                            "handed over is in ") +
                                    c.unit + ", the units of the window."}));
    std::istringstream file(ReadAll(EvaluationFileName(DataFolder(), 0)));
    std::string line;
    std::getline(file, line);
    // getline takes away the LF but leaves the CR, so the CR is part of the expected line.
    EXPECT_EQ(line, "1,0,35\r");
    std::getline(file, line);
    EXPECT_EQ(line, "4\r");
    for (const auto& [predicted, observed] : c.pairs) {
      ASSERT_TRUE(std::getline(file, line));
      double p = 0, o = 0;
      // The pattern spells out the empty quoted field between the two numbers, so a shifted column
      // makes sscanf return fewer than 2. ASSERT stops before zeros are compared.
      ASSERT_EQ(std::sscanf(line.c_str(), "%lf,\"\",%lf,", &p, &o), 2) << line;
      EXPECT_NEAR(p, predicted, 1e-9) << line;
      EXPECT_NEAR(o, observed, 1e-9) << line;
    }
    // Nothing may follow the fourth pair, so an extra pair fails here.
    EXPECT_FALSE(std::getline(file, line));
  }
  // Clears the stored path; the look-up test that follows expects no program to be known when it
  // starts.
  SetEvaluationProgramPath("");
}

TEST(EvaluationHandOff, TooFewRecordsOrPairsAndProgramLookUp) {
  ui::QtTestApp();
  TestHome home;
  QDir().mkpath(home.dataFolder());
  TestDatabase fixture;
  // AddPeriods takes a non-const reference, which a temporary cannot bind to, but the object
  // behind a unique_ptr can. The connection closes at the end of this statement, before the
  // evaluation opens the same file.
  AddPeriods(*std::make_unique<db::Database>(fixture.open()), {{8, 7, 1, 1}, {8, 7, 1, 1}, {8, 7, 1, 1}});
  ScriptedStarter starter;
  {
    // No program known and none chosen: nothing else happens, nothing is stored.
    ui::PromptScript prompts;
    // An empty answer stands for a file dialog closed without a choice.
    prompts.choose("");
    RunModelEvaluation(fixture.path(), {});
    EXPECT_EQ(prompts.messages(), (std::vector<QString>{"Could not find the program Model Evaluation. Please, select "
                                                        "the folder in which it is installed"}));
    // Both the message and the file dialog count as questions. ASSERT guards the index 1 used
    // next.
    ASSERT_EQ(prompts.asked().size(), 2u);
    EXPECT_EQ(prompts.asked()[1].file.title, "Model Evaluation Program");
    EXPECT_EQ(prompts.asked()[1].file.filterIndex, 2);
    EXPECT_EQ(EvaluationProgramPath(), "");
  }
  {
    ui::PromptScript prompts;
    prompts.choose("/somewhere/quandor");
    RunModelEvaluation(fixture.path(), {});
    // The chosen path is stored before the records are counted, so it stays known even though
    // three records are too few and no data file is written.
    EXPECT_EQ(EvaluationProgramPath(), "/somewhere/quandor");
    EXPECT_EQ(prompts.messages().back(), "Not enough data points to perform model evaluation");
    EXPECT_FALSE(std::filesystem::exists(EvaluationFileName(DataFolder(), 0)));
  }
  {
    // Ten records, three pairs: the file is written, nothing is started.
    db::Database database = fixture.open();
    // Makes ten records. The update then empties the observed intake of records 1 to 7, so records
    // 8 to 10 are the three that still give a pair.
    AddPeriods(database, {{8, -1, 1, 1}, {0, 7, 1, 1}, {8, 7, 1, 1}, {8, 7, 1, 1}, {8, 7, 1, 1}, {8, 7, 1, 1}, {8, 7, 1, 1}});
    database.execute("UPDATE Period SET oDMI = NULL WHERE PeriodRecord <= 7");
    ui::PromptScript prompts;
    RunModelEvaluation(fixture.path(), {});
    EXPECT_EQ(prompts.messages(), (std::vector<QString>{"Not enough data points to perform model evaluation"}));
    const std::string text = ReadAll(EvaluationFileName(DataFolder(), 0));
    EXPECT_EQ(text.rfind("1,0,35\r\n10\r\n", 0), 0u);
    // Two header lines and three pairs. The shortage of pairs is found after the file is written,
    // unlike the shortage of records in the block above.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 5);
    EXPECT_EQ(starter.started.count, 0);
  }
}

// The user is told the program will evaluate the points only when the data file was written and
// the program started.
TEST(EvaluationHandOff, UnwrittenFileOrUnstartedProgramIsReported) {
  ui::QtTestApp();
  TestHome home;
  QDir().mkpath(home.dataFolder());
  TestDatabase fixture;
  AddPeriods(*std::make_unique<db::Database>(fixture.open()), {{8, 7, 1, 1}, {8, 7, 1, 1}, {8, 7, 1, 1}, {8, 7, 1, 1}});
  SetEvaluationProgramPath("/no/such/quandor");
  EvaluationChoice choice;
  choice.saveFiles = false;
  {
    // The start is refused but the data file has been written by then, so number 0 exists when
    // this block ends.
    ScriptedStarter starter(false);
    ui::PromptScript prompts;
    RunModelEvaluation(fixture.path(), choice);
    EXPECT_EQ(prompts.messages(), (std::vector<QString>{"The evaluation program '/no/such/quandor' could not be started."}));
    EXPECT_EQ(prompts.asked()[0].message.icon, ui::Icon::Critical);
  }
  {
    // A folder where the data file should go: the file cannot be written.
    std::filesystem::remove(EvaluationFileName(DataFolder(), 0));
    std::filesystem::create_directory(EvaluationFileName(DataFolder(), 0));
    ScriptedStarter starter;
    ui::PromptScript prompts;
    RunModelEvaluation(fixture.path(), choice);
    EXPECT_EQ(prompts.messages(), (std::vector<QString>{QString::fromStdString(
                                      "The evaluation data file '" + EvaluationFileName(DataFolder(), 0) +
                                      "' could not be written: nothing was handed to the evaluation program.\n\n" +
                                      rt::NotAFile(EvaluationFileName(DataFolder(), 0)))}));
    // This starter would have reported success, so a count of 0 shows that it was not asked at
    // all.
    EXPECT_EQ(starter.started.count, 0);
  }
  SetEvaluationProgramPath("");
}

TEST(EvaluationWindow, OptionsAndOpening) {
  ui::QtTestApp();
  TestHome home;
  TestDatabase fixture;
  // A database that is not there gives no window, so a caller has to check the pointer before
  // using it.
  EXPECT_EQ(frmEvaluate::Open(home.file("missing.mdb").toStdString(), 0.96), nullptr);
  frmEvaluate* window = frmEvaluate::Open(fixture.path(), 0.96);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->Label3->text().toStdString(), fixture.path());
  // Opening the window also sets the global factor, which the last line of this test puts back to
  // 0.
  EXPECT_EQ(FullToShrunkFactor, 0.96);
  EXPECT_FALSE(window->Check1[6]->isEnabled());
  window->Option1[3]->click();
  EXPECT_TRUE(window->Check1[6]->isEnabled());
  window->Option1[2]->click();
  EXPECT_FALSE(window->Check1[6]->isEnabled());
  // The box is disabled yet still ticked, so its checked state must not be read as a sign that it
  // can be used.
  EXPECT_TRUE(window->Check1[6]->isChecked());
  EXPECT_EQ(window->Choice().quantity, EvaluationQuantity::ADG);
  SetEvaluationProgramPath("/stored");
  window->Option2[1]->click();
  // Choosing the other program drops the stored path, which belonged to the first one; with an
  // empty path the next run asks for the program again.
  EXPECT_EQ(EvaluationProgramPath(), "");
  EXPECT_EQ(window->Choice().program, EvaluationProgram::Yarvel);
  window->Command2->click();
  // The window goes away when pending events are handled, so `window` must not be used after this
  // call.
  QCoreApplication::processEvents();
  EXPECT_FALSE(frmEvaluate::IsLoaded());
  FullToShrunkFactor = 0;
}

}  // namespace
