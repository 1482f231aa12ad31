// The projection period by period: one run per weighing period, each from the animal's start
// with the period's diets, and its Projection record.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/simulation/database/TestFeedlot.h"
#include "app/simulation/group/EndPoints.h"
#include "growth/TivaronModel.h"

namespace ruvx {
namespace {

using namespace growth;

// N-1 alone, projected period by period: weighings on days 60, 120 and 180.
DatabaseRunHarness& PeriodByPeriod(DatabaseRunHarness& h, const char* text3 = "") {
  h.KeepOnly(1);
  h.in.Check8 = 0;
  h.in.Text3 = text3;
  return h;
}

TEST(PeriodProjection, OneRunPerPeriodFromTheStart) {
  const struct {
    const char* text3;
    std::vector<double> days;
  } cases[] = {{"", {90, 190, 190}}, {"500", {500, 500, 500}}, {"100.5", {100, 190, 190}}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    ASSERT_TRUE(PeriodByPeriod(h, c.text3).Run());
    ASSERT_EQ(h.model.Calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      EXPECT_EQ(h.model.Calls[i].InVar(InVarIndex::Days), c.days[i]) << c.text3 << " period " << i;
      EXPECT_EQ(h.model.Calls[i].InitialSBW, 288);
    }
  }
  // An animal without weighings gets the whole feeding in the same run.
  DatabaseRunHarness h;
  h.execute("DELETE FROM Animal WHERE AnimalRecord NOT IN (1, 4)");
  h.in.Check8 = 0;
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(h.model.Calls.size(), 4u);
  // "Simulate complete period only?" greyed counts as ticked here: the whole feeding.
  DatabaseRunHarness g;
  g.KeepOnly(1);
  g.in.Check8 = 2;
  ASSERT_TRUE(g.Run());
  EXPECT_EQ(g.model.Calls.size(), 1u);
}

TEST(PeriodProjection, RelativeIntakeOfTheDietsUnlessForced) {
  for (int force : {0, 1}) {
    DatabaseRunHarness h;
    PeriodByPeriod(h).in.Check23 = force;
    h.in.Text4 = "50";  // not read in this mode
    ASSERT_TRUE(h.Run());
    const auto& rdmi = h.model.Calls.at(1).RDMI;
    EXPECT_EQ(rdmi[0], force ? 100 : 90);
    EXPECT_EQ(rdmi[29], force ? 100 : 90);
    EXPECT_EQ(rdmi[30], force ? 100 : 95);
    EXPECT_EQ(rdmi[90], force ? 100 : 100);
    EXPECT_EQ(rdmi[190], force ? 100 : 100);
  }
  // A diet without a relative intake of its own is fed at 100 %.
  DatabaseRunHarness h;
  PeriodByPeriod(h).execute("UPDATE Diet SET RDMI = NULL WHERE DietRecord = 1");
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(h.model.Calls.at(0).RDMI[0], 100);
}

TEST(PeriodProjection, FixedIntakeFromTheObservedIntake) {
  for (int fixed : {0, 1}) {
    DatabaseRunHarness h;
    h.execute("DELETE FROM Animal WHERE AnimalRecord NOT IN (1, 5)");
    h.execute("UPDATE Period SET oDMI = 20 WHERE PeriodRecord = 4");  // pounds
    h.in.Check8 = 0;
    h.in.Check24 = fixed;
    ASSERT_TRUE(h.Run());
    ASSERT_EQ(h.model.Calls.size(), 4u);
    const double expected[] = {0, 0, fixed ? 9.5 : 0, fixed ? 20 * 0.4536 : 0};
    for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(h.model.Calls[i].InVar(InVarIndex::FixedDMI), expected[i]) << i;
  }
}

TEST(PeriodProjection, RecordsOnThePeriodDatesWithGrowthDays) {
  DatabaseRunHarness h;
  PeriodByPeriod(h).in.Check22 = 1;
  ASSERT_TRUE(h.Run());
  std::vector<double> dof, end;
  for (auto rs = h.open().openRecordSet("SELECT DOF, EndBW, StartBW FROM Projection ORDER BY ProjectionRecord");
       !rs.eof(); rs.moveNext()) {
    dof.push_back(rs.field(0).toDouble());
    end.push_back(rs.field(1).toDouble());
    EXPECT_EQ(rs.field(2).toDouble(), 288);
  }
  EXPECT_EQ(dof, (std::vector<double>{60, 120, 180}));
  // Days 1 to 29 at 90 % and 30 to 60 at 95 % of 1.2 kg.
  ASSERT_EQ(end.size(), 3u);
  EXPECT_NEAR(end[0], 288 + 29 * 1.08 + 31 * 1.14, 1e-9);
  // Without growth days the end point must fall within the run: the short runs reach none.
  DatabaseRunHarness g;
  ASSERT_TRUE(PeriodByPeriod(g).Run());
  EXPECT_EQ(g.count("SELECT Count(*) FROM Projection"), 0);
  EXPECT_EQ(g.model.Calls.size(), 3u);
}

TEST(PeriodProjection, IdentityOfTheRecordFromThePeriodRows) {
  DatabaseRunHarness h;
  h.KeepOnly(5);
  h.in.Check8 = 0;
  h.in.Check22 = 1;
  ASSERT_TRUE(h.Run());
  auto rs = h.open().openRecordSet("SELECT Metric, Sex, OwnerRecord, StartBW, DOF FROM Projection");
  ASSERT_FALSE(rs.eof());
  EXPECT_EQ(rs.field(0).toDouble(), 0);
  EXPECT_EQ(rs.field(1).toText(), "S");
  EXPECT_EQ(rs.field(2).toDouble(), 1);
  EXPECT_NEAR(rs.field(3).toDouble(), 700 * 0.96, 1e-9);
  EXPECT_EQ(rs.field(4).toDouble(), 60);
}

TEST(PeriodProjection, EconomicsTablePerPeriodOverItsGrowthDays) {
  DatabaseRunHarness h;
  PeriodByPeriod(h).execute("UPDATE Animal SET Flag1 = 1");
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.economicsTables.size(), 3u);
  EXPECT_EQ(h.economicsTables[0].days, 60);
  EXPECT_EQ(h.economicsTables[1].days, 120);
  EXPECT_EQ(h.economicsTables[2].days, 180);
}

TEST(PeriodProjection, ConfidenceShiftStartsFromTheAnimalsLimitsInEveryPeriod) {
  DatabaseRunHarness h;
  PeriodByPeriod(h).in.Check6[1] = 1;
  h.in.Option7 = 2;
  ASSERT_TRUE(h.Run());
  SimulationRecord once;
  once.DesiredYG = 4;
  once.MinDesiredYG = 3.2;
  once.MaxDesiredYG = 3.9;
  ApplyYieldGradeConfidence(once, 1.966113814);
  EXPECT_DOUBLE_EQ(SimulationContext.MinDesiredYG, once.MinDesiredYG);
  EXPECT_DOUBLE_EQ(SimulationContext.MaxDesiredYG, once.MaxDesiredYG);
}

// A diet value that cannot be read, answered Ignore, loses only itself, over the whole feeding
// and period by period: an empty Days leaves its diet out of the run's length, an empty Me
// leaves the ME of that diet's days at 0 and the diets after it as they are.
TEST(PeriodProjection, IgnoredDietValuesLoseOnlyThemselves) {
  using Runs = std::vector<std::pair<int, double>>;
  const Runs all = {{0, 2.8}, {30, 3.0}, {90, 3.1}}, noSecondME = {{0, 2.8}, {30, 0}, {90, 3.1}};
  const char* kOnlyFirst = "DELETE FROM Diet WHERE DietRecord <> 1";
  const struct {
    const char* name;
    std::vector<const char*> statements;
    int check8;
    const char* text3;
    size_t prompts;
    std::vector<double> days;
    Runs lastRuns;
    long records;
  } cases[] = {
      {"Days, whole feeding", {"UPDATE Diet SET Days = NULL WHERE DietRecord = 2"}, 1, "500", 1, {500}, all, 1},
      // Without the second diet's 60 days: 30, then 130 days of diets.
      {"Days, period by period", {"UPDATE Diet SET Days = NULL WHERE DietRecord = 2"}, 0, "", 3, {61, 130, 181}, all, 0},
      {"Days of the only diet, whole feeding", {kOnlyFirst, "UPDATE Diet SET Days = NULL"}, 1, "500", 1, {500},
       {{0, 2.8}}, 1},
      {"Days of the only diet, period by period", {kOnlyFirst, "UPDATE Diet SET Days = NULL"}, 0, "", 3,
       {61, 121, 181}, {{0, 2.8}}, 0},
      {"Me, whole feeding", {"UPDATE Diet SET Me = NULL WHERE DietRecord = 2"}, 1, "500", 1, {500}, noSecondME, 1},
      {"Me, period by period", {"UPDATE Diet SET Me = NULL WHERE DietRecord = 2"}, 0, "", 3, {90, 190, 190},
       noSecondME, 0},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    for (const char* statement : c.statements) h.execute(statement);
    h.in.Check8 = c.check8;
    h.in.Text3 = c.text3;
    for (int i = 0; i < 5; ++i) h.prompts.answer(ui::Answer::Ignore);
    ASSERT_TRUE(h.Run()) << c.name;
    // A run without a record says so last.
    const size_t told = c.records == 0 ? 1 : 0;
    ASSERT_EQ(h.prompts.messages().size(), c.prompts + told) << c.name;
    for (size_t i = 0; i < c.prompts; ++i) EXPECT_TRUE(h.prompts.messages()[i].contains("Invalid use of Null")) << c.name;
    if (told) EXPECT_TRUE(h.prompts.messages().back().endsWith("The calculation wrote no records.")) << c.name;
    ASSERT_EQ(h.model.Calls.size(), c.days.size()) << c.name;
    for (size_t i = 0; i < c.days.size(); ++i)
      EXPECT_EQ(h.model.Calls[i].InVar(InVarIndex::Days), c.days[i]) << c.name << " run " << i;
    EXPECT_EQ(DietRuns(h.model.Calls.back().ME), c.lastRuns) << c.name;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), c.records) << c.name;
  }
}

TEST(PeriodProjection, TwoWeighingsOnOneDateKeepTheirOwnIntake) {
  DatabaseRunHarness h;
  PeriodByPeriod(h).in.Check24 = 1;
  h.execute("UPDATE Period SET oDMI = 8 WHERE PeriodRecord = 2");
  h.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, oDMI, Metric) VALUES (1, 45412, 420, 1, 20, 0)");
  ASSERT_TRUE(h.Run());
  // Each run ends before low Choice: nothing is written, and the run says so, and nothing else.
  ASSERT_EQ(h.prompts.messages().size(), 1u);
  EXPECT_EQ(h.prompts.messages()[0], "1 animal reached the end point \"low Choice\" on no day of its feeding and has no "
                                     "record: N-1.\r\n\r\nThe calculation wrote no records.");
  std::multiset<double> fixed;
  for (const auto& call : h.model.Calls) fixed.insert(call.InVar(InVarIndex::FixedDMI));
  EXPECT_EQ(fixed, (std::multiset<double>{0, 8, 20 * 0.4536, 9.5}));
}

// A pen without diets has nothing to feed: it is named once in words, in the notice that ends
// the run and in the log, whatever the mode, and nothing is run or written for its animals.
TEST(PeriodProjection, APenWithoutDietsIsNamedOnce) {
  for (int option1 : {0, 1}) {
    DatabaseRunHarness h;
    PeriodByPeriod(h).execute("DELETE FROM Diet WHERE PenRecord = 1");
    h.in.Option1 = option1;
    ASSERT_TRUE(h.Run()) << option1;
    EXPECT_EQ(h.prompts.messages(),
              std::vector<QString>{"The calculation wrote no records.\r\n\r\nSome records were not calculated as "
                                   "the options ask:\r\n\r\nPen 10 holds 1 animal but no diet: its animal was not "
                                   "calculated."})
        << option1;
    EXPECT_TRUE(h.model.Calls.empty()) << option1;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 0) << option1;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE DOF IS NOT NULL"), 0) << option1;
    EXPECT_EQ(h.runLog, "Pen:  10\r\n. Not calculated: it holds 1 animal but no diet\r\nThe calculation wrote no "
                        "records.\r\n")
        << option1;
  }
}

// A period before the pen's first diet has no diet of its own: it is asked about once. Abort
// ends the run; Ignore passes the period over with a line in the log, and the others run.
TEST(PeriodProjection, APeriodBeforeThePensDietsIsAskedAbout) {
  const QString noRow = "There was an error in the calculation\r\n   Code:  3021\r\n   Description: No current "
                        "record.\r\n   Source: Database";
  {
    DatabaseRunHarness h;
    PeriodByPeriod(h).execute("UPDATE Diet SET iDate = iDate + 100 WHERE PenRecord = 1");
    h.prompts.answer(ui::Answer::Abort);
    EXPECT_FALSE(h.Run());
    EXPECT_EQ(h.prompts.messages(), std::vector<QString>{noRow});
    EXPECT_TRUE(h.model.Calls.empty());
  }
  DatabaseRunHarness h;
  PeriodByPeriod(h).execute("UPDATE Diet SET iDate = iDate + 100 WHERE PenRecord = 1");
  h.prompts.answer(ui::Answer::Ignore);
  ASSERT_TRUE(h.Run());
  // The two periods run reach no low Choice within the diets the pen has left.
  EXPECT_EQ(h.prompts.messages(),
            (std::vector<QString>{noRow, "1 animal reached the end point \"low Choice\" on no day of its feeding and has "
                                         "no record: N-1.\r\n\r\nThe calculation wrote no records."}));
  EXPECT_EQ(h.model.Calls.size(), 2u);
  EXPECT_EQ(h.runLog.find("Animal:  1\r\n. Period of Mar/01/2024 not calculated: there is no diet\r\n"), 0u);
}

// An arrival weight recorded as the first weighing. Recorded on the growth days it has no day
// to record: passed over with a line in the log, and the other periods run as without it.
// Recorded on its end point it is a projection from the start on the diet in force then.
TEST(PeriodProjection, AWeighingOnTheStartDate) {
  for (int growthDays : {1, 0}) {
    SCOPED_TRACE(growthDays ? "on the growth days" : "on the end point");
    DatabaseRunHarness plain, h;
    for (DatabaseRunHarness* r : {&plain, &h}) {
      PeriodByPeriod(*r, "500").in.Check22 = growthDays;
    }
    h.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (1, 45292, 300, 0, 1)");
    ASSERT_TRUE(plain.Run());
    ASSERT_TRUE(h.Run());
    EXPECT_TRUE(h.prompts.messages().empty());  // the later script answers both runs
    const size_t first = growthDays ? 0 : 1;
    ASSERT_EQ(h.model.Calls.size(), plain.model.Calls.size() + first);
    for (size_t i = 0; i < plain.model.Calls.size(); ++i)
      EXPECT_EQ(h.model.Calls[i + first].ME, plain.model.Calls[i].ME) << i;
    if (growthDays) {
      EXPECT_EQ(h.runLog, "Animal:  1\r\n. Period of Jan/01/2024 skipped: it is dated on the animal's start\r\n");
      EXPECT_EQ(h.count("SELECT Count(*) FROM Projection"), 3);
    } else {
      EXPECT_EQ(h.runLog, "");
      EXPECT_EQ(DietRuns(h.model.Calls[0].ME), (std::vector<std::pair<int, double>>{{0, 2.8}}));
    }
  }
}

}  // namespace
}  // namespace ruvx
