// The shipped sample feedlot with the program's own growth model: figures in the ranges a
// feedlot sees, and Calculate pressed through the growing/finishing window.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <cmath>
#include <filesystem>
#include <memory>

#include "app/allocation/FeedAllocation.h"
#include "app/allocation/ResultViews.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/TestHome.h"
#include "app/shell/TableRecords.h"
#include "app/shell/frmDatabase.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "app/simulation/database/TestSample.h"

namespace ruvx {
namespace {

TEST(SampleFeedlot, ShippedFileHoldsTheSampleRows) {
  db::Database sample = db::Database::Open(kSample, db::Database::Mode::ReadOnly);
  const std::pair<const char*, double> counts[] = {{"Owner", 2}, {"Pen", 3}, {"Animal", 32}, {"Diet", 9},
                                                   {"Feed", 27}, {"Period", 96}, {"Projection", 0}};
  for (const auto& [table, count] : counts)
    EXPECT_EQ(sample.openRecordSet(std::string("SELECT Count(*) FROM ") + table).field(0).toDouble(), count) << table;
  EXPECT_EQ(sample.openRecordSet("SELECT Count(*) FROM Animal WHERE Metric = 0").field(0).toDouble(), 10);
  EXPECT_EQ(sample.openRecordSet("SELECT Count(DISTINCT Sex) FROM Animal").field(0).toDouble(), 3);
  EXPECT_TRUE(sample.queryExists("SelectPenAnimalPeriodDiet"));
}

TEST(SampleFeedlot, WholeFeedingWithTheGrowthModelGivesFeedlotFigures) {
  QTemporaryDir folder;
  ui::QtTestApp();
  ui::PromptScript prompts;
  DatabaseRunInputs in = DesignInputs(CopyOfSample(folder));
  in.AdjustedFinalWeight.method = AFSBWMethod::CarcassTraits;
  DatabaseRunWindow window;
  DatabaseSimulation run(in, window, SimulationContext);
  ASSERT_TRUE(run.Run());
  EXPECT_TRUE(prompts.messages().empty());
  EXPECT_EQ(run.ModelRuns, 32);
  db::Database d = db::Database::Open(in.Cell(40));
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Projection").field(0).toDouble(), 32);
  for (auto rs = d.openRecordSet("SELECT p.pADG, p.pDMI, p.DOF, p.StartBW, p.EndBW, p.Metric, a.AnimalID, "
                                 "p.TotalCost, p.grosssale FROM Projection p JOIN Animal a ON a.AnimalRecord = "
                                 "p.AnimalRecord");
       !rs.eof(); rs.moveNext()) {
    const double kg = rs.field(5).toDouble() != 0 ? 1 : 0.4536;
    const std::string id = rs.field(6).toText();
    EXPECT_GT(rs.field(0).toDouble() * kg, 0.8) << id;
    EXPECT_LT(rs.field(0).toDouble() * kg, 2.2) << id;
    EXPECT_GT(rs.field(1).toDouble() * kg, 5) << id;
    EXPECT_LT(rs.field(1).toDouble() * kg, 14) << id;
    EXPECT_GT(rs.field(2).toDouble(), 60) << id;
    EXPECT_LT(rs.field(2).toDouble(), 400) << id;
    EXPECT_GT(rs.field(4).toDouble() * kg, 420) << id;
    EXPECT_LT(rs.field(4).toDouble() * kg, 650) << id;
    EXPECT_GT(rs.field(7).toDouble(), 0) << id;
    EXPECT_GT(rs.field(8).toDouble(), 0) << id;
  }
  // The last animal's carcass on its low Choice day: about 60 % of its shrunk weight.
  const int32_t day = SimulationContext.EndPointDay(2);
  ASSERT_GT(day, 0);
  EXPECT_GT(SimulationContext.DailyCW(day), 250);
  EXPECT_LT(SimulationContext.DailyCW(day), 420);
  EXPECT_NEAR(SimulationContext.DailyCWP(day), 63, 1e-9);
}

// Many feedlots record the arrival weight as the first weighing. Such a weighing is passed over
// with a line in the log and the run asks nothing. In feed requirement it stays the first point
// of the growth curve, but the fit takes the last three, the sample's own weighings: every other
// period is written as without it.
TEST(SampleFeedlot, ArrivalWeighingsArePassedOver) {
  const struct {
    const char* name;
    int option1, check8, check22;
    const char* results;
  } modes[] = {
      {"period by period on the growth days", 0, 0, 1, "SELECT * FROM Projection ORDER BY ProjectionRecord"},
      {"feed requirement", 1, 1, 0, "SELECT * FROM Period WHERE PeriodRecord <= 96 ORDER BY PeriodRecord"},
  };
  for (const auto& mode : modes) {
    SCOPED_TRACE(mode.name);
    SampleRun plain, arrival;
    arrival.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) "
                    "SELECT AnimalRecord, iDate, iBW, 0, Metric FROM Animal");
    for (SampleRun* r : {&plain, &arrival}) {
      r->in.Option1 = mode.option1;
      r->in.Check8 = mode.check8;
      r->in.Check22 = mode.check22;
      ASSERT_TRUE(r->run());
    }
    EXPECT_TRUE(arrival.prompts.messages().empty());  // the later script answers both runs
    const auto written = plain.rows(mode.results);
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(arrival.rows(mode.results), written);
    EXPECT_EQ(arrival.rows("SELECT * FROM Period WHERE PeriodRecord > 96 AND (DOF IS NOT NULL OR pADG IS NOT NULL)"),
              decltype(written){});
    // The log of the run without them, and one line for each of the 32 animals.
    std::string rest = arrival.log;
    for (int animal = 1; animal <= 32; ++animal) {
      const std::string line = "Animal: " + rt::Str(animal) +
                               "\r\n. Period of Mar/01/2024 skipped: it is dated on the animal's start\r\n";
      const size_t at = rest.find(line);
      ASSERT_NE(at, std::string::npos) << animal;
      rest.erase(at, line.size());
    }
    EXPECT_EQ(rest, plain.log);
  }
}

// Animal 4's last weighing moved to 7 days before its start: its own period is passed over, and
// the growth curve of the two others is fitted through all three weighings.
TEST(SampleFeedlot, AWeighingBeforeTheStartStaysInTheGrowthCurve) {
  SampleRun r;
  r.execute("DELETE FROM Animal WHERE AnimalRecord <> 4");
  r.execute("UPDATE Period SET PerDate = 45345, PerBW = 280 WHERE PeriodRecord = 12");
  r.in.Option1 = 1;
  ASSERT_TRUE(r.run());
  EXPECT_TRUE(r.prompts.messages().empty());
  EXPECT_EQ(r.log, "Animal:  4\r\n. Period of Feb/23/2024 skipped: it is dated before the animal's start\r\n");
  for (const char* period : {"10", "11"})
    EXPECT_NEAR(r.rows(std::string("SELECT k FROM Period WHERE PeriodRecord = ") + period).at(0).at(0).toDouble(),
                0.0126808916, 5e-11)
        << period;
  EXPECT_EQ(r.rows("SELECT DOF, pADG, k FROM Period WHERE PeriodRecord = 12"),
            (std::vector<std::vector<rt::Variant>>{{rt::Variant(), rt::Variant(), rt::Variant()}}));
}

// A user's own text of SelectPenAnimalPeriod that returns only the weighing's key, date, weights
// and units and the animal's owner, sex and units: the run finds the rest in each weighing's
// own record and writes what the template's text gives.
TEST(SampleFeedlot, AUsersOwnPeriodQueryWithItsListedColumnsGivesTheSameFigures) {
  SampleRun template_, own;
  own.open().storeQuery(
      "SelectPenAnimalPeriod",
      "PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Period.PeriodRecord, Period.PerDate, Period.PerBW, "
      "Period.IspBWShrunk, Period.Metric, Animal.OwnerRecord, Animal.Sex, Animal.Metric FROM Animal INNER JOIN "
      "Period ON Animal.AnimalRecord = Period.AnimalRecord WHERE Animal.PenID = [PenRecordID] AND "
      "Animal.AnimalRecord = [AnimalRecordID] ORDER BY Period.PerDate");
  for (SampleRun* r : {&template_, &own}) {
    r->in.Option1 = 1;
    r->in.Option2 = 1;  // by converging the gain
    ASSERT_TRUE(r->run());
  }
  EXPECT_TRUE(own.prompts.messages().empty());  // the later script answers both runs
  const auto written = template_.rows("SELECT * FROM Period ORDER BY PeriodRecord");
  EXPECT_EQ(template_.rows("SELECT Count(*) FROM Period WHERE pADG > 0").at(0).at(0).toDouble(), 96);
  EXPECT_EQ(own.rows("SELECT * FROM Period ORDER BY PeriodRecord"), written);
}

// A user's own queries with a date of a two-digit year ("#1/1/99#", 1 January 1999) select what
// the template's do: every animal's periods, every pen.
TEST(SampleFeedlot, UsersQueriesWithATwoDigitYearRunAsTheTemplatesDo) {
  const struct {
    const char* name;
    const char* query;
    const char* text;
    int option1;
    const char* results;
  } cases[] = {
      {"periods since 1999", "SelectPenAnimalPeriod",
       "PARAMETERS PenRecordID Long, AnimalRecordID Long; SELECT Animal.AnimalRecord, Animal.AnimalID, Animal.PenID, "
       "Animal.OwnerRecord, Animal.Sex, Animal.iDate, Animal.Metric, Period.* FROM Animal INNER JOIN Period ON "
       "Animal.AnimalRecord = Period.AnimalRecord WHERE Animal.PenID = [PenRecordID] AND Animal.AnimalRecord = "
       "[AnimalRecordID] AND Period.PerDate > #1/1/99# ORDER BY Period.PerDate",
       1, "SELECT * FROM Period ORDER BY PeriodRecord"},
      {"pens of animals started since 1999", "SelectPen",
       "SELECT * FROM Pen WHERE PenID IN (SELECT PenID FROM Animal WHERE iDate > #1/1/99#) ORDER BY PenID", 0,
       "SELECT * FROM Projection ORDER BY ProjectionRecord"},
  };
  for (const auto& c : cases) {
    SampleRun template_, own;
    own.open().storeQuery(c.query, c.text);
    for (SampleRun* r : {&template_, &own}) {
      r->in.Option1 = c.option1;
      ASSERT_TRUE(r->run()) << c.name;
    }
    EXPECT_TRUE(own.prompts.messages().empty()) << c.name;  // the later script answers both runs
    const auto written = template_.rows(c.results);
    EXPECT_EQ(written.size(), c.option1 == 1 ? 96u : 32u) << c.name;
    EXPECT_EQ(own.rows(c.results), written) << c.name;
  }
}

// An animal moved into a pen without diets: the pen is named once in words, and the animal's
// periods keep what they held; no other animal's figures change.
TEST(SampleFeedlot, AnAnimalWithoutDietsGetsNoFiguresOfAnotherRun) {
  SampleRun plain, moved;
  moved.execute("INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (4, 301, 'North', 1)");
  moved.execute("UPDATE Animal SET PenID = 301 WHERE AnimalRecord = 5");
  for (SampleRun* r : {&plain, &moved}) {
    r->in.Option1 = 1;
    ASSERT_TRUE(r->run());
  }
  // The later script answers both runs; the run without the move asks nothing.
  EXPECT_EQ(moved.prompts.messages(),
            std::vector<QString>{"Some records were not calculated as the options ask:\r\n\r\nPen 301 holds 1 animal "
                                 "but no diet: its animal was not calculated."});
  const char* others = "SELECT * FROM Period WHERE AnimalRecord <> 5 ORDER BY PeriodRecord";
  EXPECT_EQ(moved.rows(others), plain.rows(others));
  // Animal 5's periods as the sample ships them: no result field written.
  SampleRun shipped;
  const char* fifth = "SELECT * FROM Period WHERE AnimalRecord = 5 ORDER BY PeriodRecord";
  EXPECT_EQ(moved.rows(fifth), shipped.rows(fifth));
  EXPECT_NE(moved.log.find("Pen:  301\r\n. Not calculated: it holds 1 animal but no diet\r\n"), std::string::npos);
}

// A lb animal moved into a kg pen: the pen's intakes are added in kg, each period's share is its
// share of those, and its allocated intake is written in its own unit. The pens in one unit
// keep their figures.
TEST(SampleFeedlot, APenOfKgAndLbAnimalsSharesItsFeedInOneUnit) {
  SampleRun plain, mixed;
  mixed.execute("UPDATE Animal SET PenID = 101 WHERE AnimalRecord = 23");
  AllocationOptions options;
  options.feedInterestRate = 9;
  for (SampleRun* r : {&plain, &mixed}) {
    r->in.Option1 = 1;
    ASSERT_TRUE(r->run());
    AllocateFeed(r->path(), options, {[](const std::string&) {}, {}, {}});
  }
  const double lb = 0.4536;
  // The feed of the days the animals stayed: the last diet runs 40 of its 110 days past their last
  // weighing.
  const char* stayed = "SELECT Sum(FeedFed * IIf(DietRecord = 3, 70.0 / 110, 1)) FROM Diet WHERE PenRecord = 1";
  const double fed = mixed.rows(stayed).at(0).at(0).toDouble();
  const auto periods = mixed.rows(
      "SELECT Period.PeriodRecord, Period.Metric, pTotalDMI, pPercentDMI, cTotalDMI, Animal.AnimalRecord FROM Period "
      "INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord WHERE Animal.PenID = 101 ORDER BY PeriodRecord");
  ASSERT_EQ(periods.size(), 39u);
  // Each animal shares by its last period of three, which covers its stay.
  auto sharing = [](const std::vector<rt::Variant>& p) { return static_cast<long>(p[0].toDouble()) % 3 == 0; };
  double predictedKg = 0;
  for (const auto& p : periods)
    if (sharing(p)) predictedKg += p[2].toDouble() * (p[1].toDouble() != 0 ? 1 : lb);
  double shares = 0, allocatedKg = 0, sharesOf23 = 0;
  for (const auto& p : periods) {
    if (!sharing(p)) {
      EXPECT_EQ(p[3].toDouble(), 0) << p[0].toDouble();
      EXPECT_TRUE(p[4].isEmpty()) << p[0].toDouble();
      continue;
    }
    const double kg = p[1].toDouble() != 0 ? 1 : lb;
    const double share = p[2].toDouble() * kg / predictedKg;
    EXPECT_NEAR(p[3].toDouble(), share, 5e-6) << p[0].toDouble();
    EXPECT_NEAR(p[4].toDouble(), share * fed / kg, 0.005 + 1e-9) << p[0].toDouble();
    shares += p[3].toDouble();
    allocatedKg += p[4].toDouble() * kg;
    if (p[5].toDouble() == 23) sharesOf23 += p[3].toDouble();
  }
  EXPECT_NEAR(shares, 1, 13 * 5e-6);
  EXPECT_NEAR(allocatedKg, fed, 13 * 0.005);
  // One animal of 13, of about the pen's size.
  EXPECT_GT(sharesOf23, 0.05);
  EXPECT_LT(sharesOf23, 0.12);
  // Pen 102 holds only kg animals, as before.
  const char* pen102 = "SELECT Period.* FROM Period INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord "
                       "WHERE Animal.PenID = 102 ORDER BY PeriodRecord";
  EXPECT_EQ(mixed.rows(pen102), plain.rows(pen102));
}

// Layouts of the sample's weighings: a kg arrival weight among a lb steer's weighings, a record
// of a gain alone on, before or between them, a lb steer in a kg pen, a lb steer's first
// weighing in kg. Through feed requirement, by mean body weight and by converging ADG, with and
// without the cubic spline through the weighings, every period's intake, allocated feed and
// costs are above 0; each weighing counts in its own unit, so steer 20105's intakes stay within
// 0.1 % of the sample's, and the pens the layout leaves alone keep the sample's figures.
TEST(SampleFeedlot, FeedRequirementOfWeighingsInEitherUnitIsPositive) {
  const char* const kPens = "SELECT Period.* FROM Period INNER JOIN Animal ON Animal.AnimalRecord = "
                            "Period.AnimalRecord WHERE Animal.PenID IN (101, 102) ORDER BY PeriodRecord";
  const char* const kAll = "SELECT * FROM Period WHERE PeriodRecord <= 96 ORDER BY PeriodRecord";
  const struct {
    const char* name;
    const char* change;
    const char* unchanged;  // the rows that keep the sample's figures
  } layouts[] = {
      {"a kg arrival weight on the start",
       "INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (27, 45352, 337.0, 0, 1)", kPens},
      {"a gain alone on the start",
       "INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, oADG, Metric) VALUES (27, 45352, NULL, 0, 2.9, 0)",
       kAll},
      {"a gain alone before the start",
       "INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, oADG, Metric) VALUES (27, 45345, NULL, 0, 2.9, 0)",
       kAll},
      {"a gain alone between the weighings",
       "INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, oADG, Metric) VALUES (27, 45400, NULL, 0, 2.9, 0)",
       kPens},
      {"a lb steer in a kg pen", "UPDATE Animal SET PenID = 101 WHERE AnimalRecord = 23",
       "SELECT Period.* FROM Period INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord WHERE "
       "Animal.PenID = 102 ORDER BY PeriodRecord"},
      {"a lb steer's first weighing in kg", "UPDATE Period SET PerBW = 370.77, Metric = 1 WHERE PeriodRecord = 79",
       kPens},
  };
  const char* const kIntakes = "SELECT pDMI * IIf(Metric, 1, 0.4536) FROM Period WHERE AnimalRecord = 27 AND "
                               "PerBW > 0 AND pDMI IS NOT NULL ORDER BY PerDate";
  AllocationOptions allocation;
  allocation.feedInterestRate = 9;
  for (const auto [option2, check19] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
    SampleRun sample;
    std::vector<SampleRun*> runs = {&sample};
    std::vector<std::unique_ptr<SampleRun>> changed;
    for (const auto& layout : layouts) {
      changed.push_back(std::make_unique<SampleRun>());
      changed.back()->execute(layout.change);
      runs.push_back(changed.back().get());
    }
    for (SampleRun* r : runs) {
      r->in.Option1 = 1;
      r->in.Option2 = option2;
      r->in.Check19 = check19;
      ASSERT_TRUE(r->run());
      AllocateFeed(r->path(), allocation, {[](const std::string&) {}, {}, {}, {}});
    }
    // The script made last answers every run. With the spline through the weighings, the curve
    // of the weights sets the gain of every period, whatever the intake: each is computed by mean
    // body weight on its observed gain, and the user is told once a run.
    std::vector<QString> told;
    if (option2 == 1 && check19 == 1)
      told.assign(runs.size(),
                  "Some records were not calculated as the options ask:\r\n\r\nWith \"Interpolate BW data using cubic "
                  "spline method?\" ticked, the weighings fix the gain of each period they drive, whatever the animal "
                  "eats: the intake of such a period is computed by mean body weight on its observed gain, and the "
                  "run's log names the periods.");
    EXPECT_EQ(runs.back()->prompts.messages(), told) << option2 << check19;
    const auto intakes = sample.rows(kIntakes);
    ASSERT_EQ(intakes.size(), 3u);
    for (size_t i = 0; i < runs.size(); ++i) {
      const std::string name = i == 0 ? "the sample" : layouts[i - 1].name;
      SCOPED_TRACE(name + (option2 ? ", by converging ADG" : ", by mean body weight") +
                   (check19 ? ", cubic spline" : ""));
      const SampleRun& r = *runs[i];
      EXPECT_GE(r.rows("SELECT Count(*) FROM Period WHERE pTotalDMI IS NOT NULL").at(0).at(0).toDouble(), 96);
      EXPECT_EQ(r.rows("SELECT Count(*) FROM Period WHERE pTotalDMI IS NOT NULL AND NOT (pDMI > 0 AND pTotalDMI > 0 "
                       "AND cTotalDMI > 0 AND pFeedCost > 0 AND cFeedCost > 0 AND TotalCost > 0)")
                    .at(0)
                    .at(0)
                    .toDouble(),
                0);
      if (i == 0) continue;
      EXPECT_EQ(r.rows(layouts[i - 1].unchanged), sample.rows(layouts[i - 1].unchanged));
      const auto own = r.rows(kIntakes);
      ASSERT_EQ(own.size(), intakes.size());
      for (size_t k = 0; k < own.size(); ++k)
        EXPECT_NEAR(own[k][0].toDouble(), intakes[k][0].toDouble(), 1e-3 * intakes[k][0].toDouble()) << k;
    }
  }
}

class SampleThroughTheWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    SetSettingsFolder(settings_.path().toStdString());
    std::filesystem::copy_file(RUVX_SOURCE_DIR "/data/Settings.DAT", settings_.filePath("Settings.DAT").toStdString());
    ui::PromptScript quiet;
    window_ = new frmGrow(main_);
    std::filesystem::create_directories(DataFolder());
  }
  void TearDown() override { SetSettingsFolder(""); }

  TestHome home_;
  QTemporaryDir settings_, folder_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  frmRUVX main_;
  frmGrow* window_ = nullptr;
};

TEST_F(SampleThroughTheWindow, CalculateProjectsEveryAnimalAndRefreshesTheResults) {
  const std::string path = CopyOfSample(folder_);
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path));
    window_->OpenDatabaseFile();
  }
  ASSERT_TRUE(window_->Command5->isEnabled());
  window_->Option1[0]->setChecked(true);  // gain projection
  window_->NeedsCalculation = true;
  for (int round = 0; round < 2; ++round) {
    ui::PromptScript script;
    window_->Command5->click();
    // The window's design uses no environment and says so.
    EXPECT_EQ(script.messages(), std::vector<QString>{kEnvironmentNotUsedNotice});
    // Earlier projections are deleted first (the window's design): one record per animal.
    EXPECT_EQ(db::Database::Open(path).openRecordSet("SELECT Count(*) FROM Projection").field(0).toDouble(), 32);
    EXPECT_FALSE(window_->NeedsCalculation);
    EXPECT_EQ(window_->Adodc1->RecordSource, "ResultProjection_Individual");
    EXPECT_EQ(window_->Adodc1->RecordCount(), 32);
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
}

TEST_F(SampleThroughTheWindow, FeedRequirementWritesEveryWeighedPeriodInOneRun) {
  const std::string path = CopyOfSample(folder_);
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path));
    window_->OpenDatabaseFile();
  }
  ASSERT_TRUE(window_->Option1[1]->isChecked());  // the window's design
  window_->Option2[1]->setChecked(true);           // by converging the gain
  {
    ui::PromptScript script;
    window_->Command5->click();
    // The sample's last diets run 40 days past the animals' last weighing, where their periods
    // end: the run's notice names that feed, which went to no animal.
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_EQ(script.messages()[0], kEnvironmentNotUsedNotice);
    EXPECT_TRUE(script.messages()[1].startsWith(
        "Some of the feed fed went to no animal:\r\n\r\nPen 101: the 4444.80 kg fed from Jul/19/2024 to Aug/27/2024 "
        "($1000.80) went to no animal: no animal's calculated stay covers those days.\r\n"));
  }
  db::Database d = db::Database::Open(path);
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Period WHERE PerBW > 0 AND (pDMI IS NULL OR pADG IS NULL OR "
                            "DOF IS NULL)")
                .field(0)
                .toDouble(),
            0);
  for (auto rs = d.openRecordSet("SELECT pDMI, pADG, DOF, Metric, PerBW, PeriodRecord FROM Period"); !rs.eof();
       rs.moveNext()) {
    const double kg = rs.field(3).toDouble() != 0 ? 1 : 0.4536;
    const std::string id = rs.field(5).toText();
    EXPECT_GT(rs.field(0).toDouble() * kg, 4) << id;
    EXPECT_LT(rs.field(0).toDouble() * kg, 14) << id;
    EXPECT_GT(rs.field(1).toDouble() * kg, 0.8) << id;
    EXPECT_LT(rs.field(1).toDouble() * kg, 2.2) << id;
    EXPECT_TRUE(rs.field(2).toDouble() == 21 || rs.field(2).toDouble() == 70 || rs.field(2).toDouble() == 140) << id;
  }
  EXPECT_FALSE(window_->NeedsCalculation);
  EXPECT_EQ(window_->Adodc1->RecordSource, "ResultPerformance_Individual");
  EXPECT_EQ(window_->Adodc1->RecordCount(), 32);

  // Every weighed period converged on its own observed gain, within the window's tolerance, and
  // its gross sale is priced on its own carcass: the predicted carcass of its date (the sample's
  // weighings have none of their own), about 60 % of its end weight.
  const double tolerance = window_->Text1->text().toDouble();
  const double full = window_->ModelSettings(13), lb = window_->ModelSettings(15);
  long periods = 0;
  for (auto rs = d.openRecordSet(
           "SELECT Period.PeriodRecord, Period.Metric, Period.PerBW, Period.IspBWShrunk, Period.DOF, Period.pADG, "
           "Animal.iBW, Animal.IsiBWShrunk, Animal.Metric, Period.EndBW, Period.grosssale + Period.CarcassDisc + "
           "Period.YGDisc, Animal.SalePrice FROM Period JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord "
           "WHERE Period.PerBW > 0");
       !rs.eof(); rs.moveNext(), ++periods) {
    const std::string id = rs.field(0).toText();
    const double periodKg = rs.field(1).toDouble() != 0 ? 1 : lb, animalKg = rs.field(8).toDouble() != 0 ? 1 : lb;
    const double end = rs.field(2).toDouble() * periodKg * (rs.field(3).toDouble() != 0 ? 1 : full);
    const double start = rs.field(6).toDouble() * animalKg * (rs.field(7).toDouble() != 0 ? 1 : full);
    const double observed = (end - start) / rs.field(4).toDouble();
    EXPECT_LE(std::fabs(rs.field(5).toDouble() * periodKg - observed), tolerance) << id;
    const double dressing =
        rs.field(10).toDouble() / (rs.field(9).toDouble() * periodKg) / (rs.field(11).toDouble() / animalKg);
    EXPECT_GT(dressing, 0.55) << id;
    EXPECT_LT(dressing, 0.68) << id;
  }
  EXPECT_EQ(periods, 96);
}

// An animal added through the table window with a weighing, without an adjusted final weight nor
// a start: the run passes it over with its notice, its weighing holds no results, and the
// allocation, which cannot tell on which days it was in the pen, leaves the pen's feed unshared
// and says so.
TEST_F(SampleThroughTheWindow, AnAnimalAddedThroughTheTableWindowIsPassedOver) {
  const std::string path = CopyOfSample(folder_);
  {
    ui::PromptScript script;
    script.choose(QString::fromStdString(path));
    window_->OpenDatabaseFile();
  }
  // The animal and a weighing of it, as a user types them.
  auto add = [&path](const char* table, const std::vector<std::pair<const char*, const char*>>& typed) {
    frmDatabase viewer;
    viewer.SetConnection(path);
    viewer.SetRecordSource(table);
    viewer.Refresh();
    TableRecords& records = *viewer.Records();
    viewer.cmdAdd->click();
    const int row = records.NewRecordRow();
    for (const auto& [field, text] : typed)
      for (int col = 0; col < records.columnCount(); ++col)
        if (records.headerData(col, Qt::Horizontal, Qt::DisplayRole).toString() == field)
          records.setData(records.index(row, col), text, Qt::EditRole);
    viewer.cmdUpdate->click();
  };
  add("Animal", {{"AnimalID", "10113"}, {"PenID", "101"}, {"Sex", "S"}, {"iBW", "300"}});
  add("Period", {{"AnimalRecord", "33"}, {"PerDate", "45373"}, {"PerBW", "330"}});
  ASSERT_TRUE(window_->Option1[1]->isChecked());  // feed requirement
  ui::PromptScript script;
  window_->Command5->click();
  const std::vector<QString> asked = script.messages();
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(std::vector<QString>(asked.begin(), asked.begin() + 2),
            (std::vector<QString>{kEnvironmentNotUsedNotice,
                                  "A null cAFSBW was found. All animals having null cAFSBW will be ignored.\r\n\r\n"
                                  "You may change the method of calculating AFSBW in the Simulation Setting/Options."}));
  EXPECT_TRUE(asked[2].startsWith(
      "Some of the feed fed went to no animal:\r\n\r\nPen 101: its 18660.12 kg of feed fed ($4040.34) went to no "
      "animal: animals the calculation passed over were in the pen (10113), and the dates of its rations and animals "
      "do not show on which days.\r\n"));
  const char* shared = "SELECT Count(*) FROM Period WHERE cTotalDMI > 0 AND AnimalRecord <= 12";
  EXPECT_EQ(db::Database::Open(path).openRecordSet(shared).field(0).toDouble(), 0);
  EXPECT_FALSE(window_->NeedsCalculation);
  EXPECT_EQ(window_->Adodc1->RecordCount(), 32);
}

}  // namespace
}  // namespace ruvx
