/*
 * Runs the whole group simulation against a scripted prompt service and a fake window that records
 * what it is asked. Most cases start from the same two-period pen of steers and change one or two
 * inputs, then check the messages, the order of window calls and the values left in the record.
 * The first test also calls the growth model directly with inputs built by hand and compares the
 * results day by day. SimulationContext is shared by the tests, so values from an earlier test
 * remain until a run overwrites them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/growing/PeriodDiet.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/group/EndPoints.h"
#include "app/simulation/group/GroupSimulation.h"
#include "growth/Tivaron.h"
#include "growth/TivaronModel.h"
#include "platform/runtime/DateTime.h"
#include "platform/ui/PromptScript.h"

namespace {

using ruvx::GroupRunInputs;
using ruvx::GroupRunWindow;
using ruvx::GroupSimulation;
using ruvx::SimulationContext;

// Entries 2 to 9 form pairs, the factor with a feature and the factor without it; the second of
// each pair is 1 and so changes nothing. The expected values below also rest on entry 13, the
// shrink factor 0.96, and entry 15, the 0.4536 kg of a pound.
const double kSettings[19] = {1.12, 1, 1.12, 1, .96, 1, 1.04, 1, 1.08, 1, 478, .75, .2, .96, .891, .4536, 2.54, 1.609344, .05};

// A pen of steers on two diets: 100 days of a growing diet, then 80 days of a finishing diet.
GroupRunInputs SteerInputs() {
  // Units are metric by default and neither weight is ticked as shrunk, so the run multiplies both
  // by 0.96. Box 5 must agree with the two periods of SteerPeriods, and box 38 holds 60
  // background-lot days, which a test with a shorter run has to empty.
  GroupRunInputs in;
  in.Cells = {{0, "Jan/28/2026"}, {1, "300"},  {2, "560"},  {3, "250"},  {4, "420"},  {5, "2"},
              {22, "2.2"},        {23, "12"},  {24, "8"},   {25, "7.5"}, {26, "6"},   {27, "0.35"},
              {28, "15"},         {29, "1.5"}, {30, "3.3"}, {31, "20"},  {32, "25"},  {33, "60"},
              {34, "18"},         {35, "10"},  {36, "3.4"}, {37, "2.9"}, {38, "60"},  {39, "3"},
              {48, "8"},          {49, "62"},  {50, "63"},  {55, "3.5"}, {56, "2"},   {57, "2.5"},
              {58, "500"},        {59, "60"},  {60, "3.1"}};
  in.Check5[0] = 1;  // implants
  // This flag, not the box above, selects the implant multiplier 1.04.
  in.UseImplants = true;
  in.Check6[1] = 1;  // confidence interval for the yield grade
  in.Check6[3] = in.Check6[4] = in.Check6[5] = 1;
  // With end points asked for, a run too short to reach them stops at a Yes/No question; tests
  // that do not want it use NothingAsked.
  in.Check7[0] = in.Check7[1] = in.Check7[2] = 1;
  in.Check14[0] = in.Check14[1] = 1;
  // A source is chosen but no use of it is ticked, so the environment counts as not in use.
  // Together with Check28 this brings one notice, which is why many scripts begin with an OK.
  in.Check13 = 1;
  in.Check28 = 1;
  in.Option7 = 0;
  in.Option8 = 0;  // dressing of Select
  in.BeefCattle = true;
  for (long i = 0; i <= 18; ++i) in.ModelSettings(i) = kSettings[i];
  return in;
}

ruvx::GroupPeriods SteerPeriods() {
  ruvx::GroupPeriods p;
  // Entry 0 of each array is a filler, as periods count from 1.
  p.Days = rt::Array<int32_t>::of({0, 100, 80}, 0);
  p.Animals = rt::Array<int32_t>::of({0, 120, 118}, 0);
  p.BCS = rt::DoubleArray::of({0, 5, 5.5}, 0);
  p.Activity = rt::DoubleArray::of({0, 1, 1}, 0);
  p.HideCode = rt::DoubleArray::of({0, 1, 1}, 0);
  p.RDMI = rt::DoubleArray::of({0, 100, 95}, 0);
  p.ME = rt::DoubleArray::of({0, 2.7, 3.1}, 0);
  p.DietCost = rt::DoubleArray::of({0, 0.18, 0.21}, 0);
  p.NEm = rt::DoubleArray(0, 2);
  p.NEg = rt::DoubleArray(0, 2);
  for (long i = 1; i <= 2; ++i) {
    // The net energies are derived from the ME of the same period, so the diet stays consistent if
    // an ME is changed.
    const auto e = ruvx::NetEnergiesFromME(p.ME(i), 1);
    p.NEm(i) = e.NEm;
    p.NEg(i) = e.NEg;
  }
  return p;
}

// The window's side, recording what the run asked of it.
struct FakeWindow {
  // The lambdas below capture `this`, so a FakeWindow must stay where it was constructed; a copy's
  // functions would still write to the first object. Pointer changes, environment requests and
  // model warnings go to their own members and do not appear in `calls`.
  std::vector<std::string> calls;
  std::vector<double> environmentDates;
  ruvx::GroupPeriods periods = SteerPeriods();
  bool hourglass = false;
  int failSetResults = 0;  // errors SetResults raises before it succeeds
  std::string warnings;
  GroupRunWindow w;
  FakeWindow() {
    // The comma operator records the call and then hands over the periods; the next function
    // records and then answers false, so by default no environment file is found.
    w.ReadPeriods = [this](ruvx::GroupPeriods& p) { calls.push_back("ReadPeriods"), p = periods; };
    w.FindEnvironmentFile = [this](std::string&) { return calls.push_back("FindEnvironmentFile"), false; };
    w.GetEnvironmentInfo = [this](double date, ruvx::DayEnvironment& env, bool zero, std::string&) {
      environmentDates.push_back(date);
      if (zero) env = {};
      // Succeeds only when zero values are asked for. A test that puts the environment in use must
      // replace this function, or the run ends at day 0.
      return zero;
    };
    w.SetResultGridLabels = [this] { calls.push_back("SetResultGridLabels"); };
    w.SetBusyPointer = [this](bool on) { hourglass = on; };
    w.SetResultGridRows = [this](int32_t rows) { calls.push_back("Rows " + std::to_string(rows)); };
    w.ShowModelWarnings = [this](const std::string& text) { warnings += text; };
    w.SetResults = [this] {
      calls.push_back("SetResults");
      if (failSetResults > 0) {
        // Counted down before the raise, so a value of 2 makes two calls fail and the third
        // succeed.
        --failSetResults;
        rt::Raise(11, "GridSource", "Division by zero");
      }
      // Reached only when the call succeeds; this is where a completed run gets its default
      // pointer back.
      hourglass = false;
    };
    w.ClearReport = [this] { calls.push_back("ClearReport"); };
    w.GrowthReport = [this] { calls.push_back("GrowthReport"); };
    w.FeedEfficiencyReport = [this] { calls.push_back("FeedEfficiencyReport"); };
    w.SummaryReport = [this] { calls.push_back("SummaryReport"); };
    w.ShowReportTab = [this] { calls.push_back("ShowReportTab"); };
  }
};

TEST(GroupRun, SteersOverTwoPeriodsMatchTheModelDayByDay) {
  ui::PromptScript script;
  script.answer(ui::Answer::OK);
  FakeWindow fake;
  const GroupRunInputs in = SteerInputs();
  GroupSimulation run(in, fake.w, SimulationContext);
  ASSERT_TRUE(run.Run());
  auto& ctx = SimulationContext;

  ASSERT_GE(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], ruvx::kEnvironmentNotUsedNotice);
  EXPECT_EQ(script.asked()[0].message.icon, ui::Icon::Information);

  // Day 0 belongs to period 1, which the run lengthens by a day; the model's last day, one past
  // the periods, repeats the last fed day.
  EXPECT_EQ(ctx.SimulationDays, 181);
  // The run changes its own copy: 100 days become 101, and with the 80 of period 2 they make the
  // 181 days expected above.
  EXPECT_EQ(run.Periods.Days(1), 101);
  EXPECT_EQ(run.FirstSimulationDate, rt::DateTime::FromParts(2026, 1, 28).serial());
  EXPECT_EQ(ctx.DailyPeriod(0), 1);
  EXPECT_EQ(ctx.DailyPeriod(100), 1);
  EXPECT_EQ(ctx.DailyPeriod(101), 2);
  EXPECT_EQ(ctx.DailyPeriod(180), 2);
  EXPECT_EQ(ctx.DailyPeriod(181), 2);
  EXPECT_EQ(ctx.DailyAnimals(101), 118);
  EXPECT_EQ(ctx.DailyME(100), 2.7);
  EXPECT_EQ(ctx.DailyME(101), 3.1);
  EXPECT_EQ(ctx.DailyRelativeDMI(150), 95);
  EXPECT_EQ(ctx.DailyME(181), 3.1);
  EXPECT_EQ(ctx.DailyAnimals(181), 118);
  EXPECT_EQ(ctx.DailyDietCost(181), 0.21);
  // The environment is asked for every covered day; days 0 and 1 share the first date.
  ASSERT_EQ(fake.environmentDates.size(), 181u);
  EXPECT_EQ(fake.environmentDates[0], fake.environmentDates[1]);
  // Day 5 is four days after the first date because day 0 takes no date of its own.
  EXPECT_EQ(fake.environmentDates[5], run.FirstSimulationDate + 4);

  EXPECT_DOUBLE_EQ(ctx.InitialSBW, 300 * 0.96);
  EXPECT_DOUBLE_EQ(ctx.CurrentAFSBW, 560 * 0.96);
  EXPECT_EQ(ctx.ImplantDMIMultiplier, 1.04);
  EXPECT_EQ(ctx.IonophoreDMIMultiplier, 1);
  EXPECT_EQ(ctx.EndPointPrice(1), 3.3);
  EXPECT_EQ(ctx.EndPointPrice(8), 3.3);
  EXPECT_EQ(ctx.EndPointPrice(9), 3.4);
  EXPECT_EQ(ctx.EndPointDay(4), 60);
  EXPECT_EQ(ctx.DeathLossDays, 60);
  // The interest rates are stored in single precision, hence the float comparison.
  EXPECT_FLOAT_EQ(ctx.CattleInterestRate, 7.5f);

  // The model's own figures for the same group, with its inputs filled up to `lastFedDay`.
  using namespace growth;
  rt::DoubleArray inVar(0, 15), outVar(0, 7), bw;
  rt::Array<bool> flags(0, 11);
  // The remaining switches stay unset, which matches the run: no bias box is ticked, the
  // mean-weight model is off and the environment is not in use.
  flags(Setting::Beef) = true;
  inVar(InVarIndex::Days) = 181;
  inVar(InVarIndex::Age) = 8;
  inVar(InVarIndex::ImplantDMIFactor) = 1.04;
  inVar(InVarIndex::HolsteinDMIFactor) = 1;
  inVar(InVarIndex::IonophoreDMIFactor) = 1;
  inVar(InVarIndex::SRW) = 478;
  inVar(InVarIndex::AFSBW) = 560 * 0.96;
  inVar(InVarIndex::IonophoreNEmFactor) = 1;
  inVar(InVarIndex::FatEfficiency) = .75;
  inVar(InVarIndex::ProteinEfficiency) = .2;
  const auto periods = SteerPeriods();
  // Builds fresh matrices on each call, so the two runs below cannot influence each other. The
  // weather rows are left unfilled because the fake window answers zeros for them.
  auto model = [&](long lastFedDay, std::string& msg) {
    rt::DoubleArray dataIn(0, 16, 0, 181), out(0, 34, 0, 181);
    for (long d = 0; d <= lastFedDay; ++d) {
      // Period 1 reaches to day 100 because it holds day 0 as well as its 100 days; day 101 is the
      // first of period 2.
      const long p = d <= 100 ? 1 : 2;
      dataIn(InRow::BCS, d) = periods.BCS(p);
      dataIn(InRow::ME, d) = periods.ME(p);
      dataIn(InRow::NEm, d) = periods.NEm(p);
      dataIn(InRow::NEg, d) = periods.NEg(p);
      dataIn(InRow::RDMI, d) = periods.RDMI(p);
      dataIn(InRow::HideCode, d) = periods.HideCode(p);
      dataIn(InRow::Activity, d) = periods.Activity(p);
      dataIn(InRow::DietCost, d) = periods.DietCost(p);
    }
    out(OutRow::SBW, 0) = 300 * 0.96;
    ruvx::GrowthModel().TivaronModel(inVar, dataIn, flags, outVar, out, bw, msg);
    return out;
  };
  std::string msg, emptyLastDayMsg;
  // Filling day 181 too gives it the diet of period 2, which is what the run gets by repeating day
  // 180.
  const rt::DoubleArray out = model(181, msg);
  // A last day left empty has no energy: the model warns about it, and only that day differs.
  const rt::DoubleArray emptyLastDay = model(180, emptyLastDayMsg);
  EXPECT_EQ(emptyLastDayMsg, ". Could not converge kG. Tyr another kG adjustment method");
  EXPECT_EQ(msg, "");
  EXPECT_EQ(fake.warnings, "");
  for (long row = 1; row <= OutRow::kLast; ++row)
    for (long d = 0; d <= 180; ++d) ASSERT_EQ(out(row, d), emptyLastDay(row, d)) << row << " " << d;
  // The weight of day 181 is the same with or without a diet on that day. The feed cost, checked
  // next, does depend on it: 0.21 times that day's intake.
  EXPECT_EQ(out(OutRow::SBW, 181), emptyLastDay(OutRow::SBW, 181));
  EXPECT_EQ(out(OutRow::FeedCostDay, 181), 0.21 * out(OutRow::DMI, 181));
  // Exact equality is meant: the run and the direct call give the model the same inputs, so even
  // the last digit has to agree.
  for (long d = 0; d <= 181; ++d) {
    ASSERT_EQ(ctx.DailySBW(d), out(OutRow::SBW, d)) << d;
    ASSERT_EQ(ctx.DailyDMI(d), out(OutRow::DMI, d)) << d;
    ASSERT_EQ(ctx.DailyEBF(d), out(OutRow::EBF, d)) << d;
    ASSERT_EQ(ctx.DailyYG(d), out(OutRow::YG, d)) << d;
    ASSERT_EQ(ctx.DailyRE(d), out(OutRow::RE, d)) << d;
    ASSERT_EQ(ctx.DailyHideAdj(d), out(OutRow::HideAdj, d)) << d;
  }
  EXPECT_GT(ctx.DailySBW(181), ctx.DailySBW(0) + 200);  // the steers grow

  // End points: the first day from day 1 on that passes each test.
  auto first = [&](auto test) {
    for (int32_t d = 1; d <= 181; ++d)
      if (test(d)) return d;
    // 0 stands for a test never passed, as it does in EndPointDay.
    return 0;
  };
  const double afsbw = 560 * 0.96;
  // The yield grade 3 is first turned into body fat, 3.60412 / 0.12721 or about 28.33 %, and the
  // confidence allowance for Option7 = 0 is then taken off. The search therefore stops at a lower
  // fat content than the grade alone would ask for.
  const double desiredEBF = (3 + 0.60412) / 0.12721 - 4.85586 * ruvx::YieldGradeSpread(3) * 1.283742677;
  // The comparisons differ on purpose: Select and the sale weight must be exceeded, the other two
  // need only be met. With a final shrunk weight of 537.6 kg the Select limit is about 495.3 kg,
  // and the sale weight of 500 kg is used without shrinking.
  const int32_t select = first([&](int32_t d) { return out(OutRow::SBW, d) > 0.9214 * afsbw; });
  const int32_t choice = first([&](int32_t d) { return out(OutRow::SBW, d) >= afsbw; });
  const int32_t yg = first([&](int32_t d) { return out(OutRow::EBF, d) >= desiredEBF; });
  const int32_t sale = first([&](int32_t d) { return out(OutRow::SBW, d) > 500; });
  ASSERT_GT(select, 0);
  ASSERT_GT(yg, 0);
  ASSERT_GT(sale, 0);
  EXPECT_EQ(ctx.EndPointDay(1), select);
  EXPECT_EQ(ctx.EndPointDay(2), choice > 0 ? choice : 180);  // forced on the default Yes when missing
  EXPECT_EQ(ctx.EndPointDay(3), yg);
  EXPECT_EQ(ctx.EndPointDay(5), sale);
  EXPECT_EQ(ctx.EndPointDay(6), select - 30);
  EXPECT_EQ(ctx.EndPointDay(8), select + 30);
  // Checked only when the model itself reached the end point; a forced one follows other rules.
  if (choice > 0) {
    EXPECT_EQ(ctx.EndPointDay(9), choice + 30);
  }
  // The minimum grade makes a round trip: 2 is turned into fat, lowered by its allowance and
  // turned back into a yield grade. The tolerance covers the rounding of that path.
  EXPECT_NEAR(ctx.MinDesiredYG,
              ((2 + 0.60412) / 0.12721 - 4.85586 * ruvx::YieldGradeSpread(2) * 1.283742677) * 0.12721 - 0.60412, 1e-12);

  // Dressing calibrated to 62 % on the Select day; the carcass weights follow.
  const double shift = 62 - out(OutRow::CWP, select);
  EXPECT_DOUBLE_EQ(ctx.DailyCWP(select), 62);
  EXPECT_DOUBLE_EQ(ctx.DailyCWP(0), out(OutRow::CWP, 0) + shift);
  EXPECT_DOUBLE_EQ(ctx.DailyCW(0), ctx.DailyCWP(0) * 300 * 0.96 / 100);

  // Fixes the order as well as the set of calls: the grid is sized before results are set, and the
  // report is cleared before the three reports are written. The 183 rows are 181 days plus 2.
  const std::vector<std::string> expectedCalls = {"ReadPeriods", "SetResultGridLabels", "Rows 183", "SetResults",
                                                  "ClearReport", "GrowthReport", "FeedEfficiencyReport",
                                                  "SummaryReport", "ShowReportTab"};
  EXPECT_EQ(fake.calls, expectedCalls);
  EXPECT_FALSE(fake.hourglass);
}

TEST(GroupRun, RefusesWithoutWeightsOrPeriodsAndChangesNothing) {
  // Zero, a negative number, an empty box and a text that is no number must each be refused in the
  // same way.
  for (auto [field, text] : {std::pair{1, "0"}, std::pair{2, "-5"}, std::pair{5, ""}, std::pair{5, "abc"}}) {
    ui::PromptScript script;
    FakeWindow fake;
    GroupRunInputs in = SteerInputs();
    in.Cells[field] = text;
    // A marker in the shared record: if it still reads 7 afterwards, the run stopped before it
    // began to count days.
    SimulationContext.SimulationDays = 7;
    EXPECT_FALSE(GroupSimulation(in, fake.w, SimulationContext).Run());
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0],
              "The model requires:\r\n   (1) Initial weight,\r\n   (2) Final weight,\r\n   (3) at least one growth period");
    EXPECT_EQ(script.asked()[0].message.icon, ui::Icon::Critical);
    EXPECT_TRUE(fake.calls.empty());
    EXPECT_EQ(SimulationContext.SimulationDays, 7);
  }
}

TEST(GroupRun, EnvironmentOptionsThatCannotRunEndIt) {
  {
    ui::PromptScript script;
    FakeWindow fake;
    GroupRunInputs in = SteerInputs();
    // Ticking one use of the environment, with the source already chosen, puts it in use. The run
    // then looks for the file, and the fake window does not find it.
    in.Check9 = 1;
    in.Cells[21] = "/nowhere/Env.Dat";
    EXPECT_FALSE(GroupSimulation(in, fake.w, SimulationContext).Run());
    EXPECT_EQ(script.messages(), std::vector<QString>{"Environment information is not correct. The monthly environment "
                                                      "file '/nowhere/Env.Dat' was not found."});
    EXPECT_EQ(fake.calls, (std::vector<std::string>{"ReadPeriods", "FindEnvironmentFile"}));
  }
  {
    ui::PromptScript script;
    FakeWindow fake;
    GroupRunInputs in = SteerInputs();
    in.Check10 = 1;
    in.Check12 = 1;
    // In use, but without the monthly source, which is the only one the run accepts.
    in.Check13 = 0;
    EXPECT_FALSE(GroupSimulation(in, fake.w, SimulationContext).Run());
    EXPECT_EQ(script.messages(), std::vector<QString>{"The Environment option you selected is under construction. "
                                                      "Please select 'Use monthly average across year for "
                                                      "environment information'"});
  }
}

// The environment model not in use (no source of weather) applies no weather whatever the
// adjustment boxes say: ticked, they gave the 0 degree day's intake factor 1.04 and cold stress
// on maintenance. Every daily output is that of the boxes unticked, and the notice says so.
TEST(GroupRun, AnEnvironmentNotInUseAppliesNoWeather) {
  auto& ctx = SimulationContext;
  // Weights, intake, energy and heat outputs, chosen because weather applied by mistake would show
  // in them.
  const rt::DoubleArray* outputs[] = {&ctx.DailySBW, &ctx.DailyEqSBW, &ctx.DailyDMI,   &ctx.DailyDMIAF, &ctx.DailyDMIAFN,
                                      &ctx.DailyLCT, &ctx.DailyMEcs,  &ctx.DailyNEmcs, &ctx.DailyFFM,   &ctx.DailyRE,
                                      &ctx.DailyEFG, &ctx.DailySWG,   &ctx.DailyCW,    &ctx.DailyHE,    &ctx.DailyCETI};
  std::vector<std::vector<double>> runs;
  for (int boxes : {0, 1}) {
    SCOPED_TRACE(boxes ? "adjustments ticked" : "adjustments unticked");
    ui::PromptScript script;
    script.answer(ui::Answer::OK);
    FakeWindow fake;
    GroupRunInputs in = SteerInputs();
    in.Check13 = 0;
    in.Check9 = in.Check10 = in.Check25 = boxes;
    GroupSimulation run(in, fake.w, SimulationContext);
    // Needs the notice to be answered in both passes: Check28 is ticked and the environment counts
    // as not in use whether the boxes are ticked or not.
    ASSERT_TRUE(run.Run());
    ASSERT_GE(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], ruvx::kEnvironmentNotUsedNotice);
    std::vector<double> all;
    for (const rt::DoubleArray* series : outputs)
      for (double x : series->elements()) all.push_back(x);
    runs.push_back(all);
    // A factor of 1 leaves the intake as it is, so this checks the absence of weather directly and
    // not only that both runs agree.
    EXPECT_DOUBLE_EQ(ctx.DailyDMIAF(1), 1);
  }
  EXPECT_EQ(runs[0], runs[1]);
}

TEST(GroupRun, DayCountChecks) {
  {
    // Background-lot days beyond the run: title row only, default pointer.
    ui::PromptScript script;
    FakeWindow fake;
    GroupRunInputs in = SteerInputs();
    // One more than the 181 days of the run, day 0 included; 181 itself would still be accepted.
    in.Cells[38] = "182";
    EXPECT_FALSE(GroupSimulation(in, fake.w, SimulationContext).Run());
    EXPECT_EQ(script.messages().back(), "The number of days for 'Backgrouding lot' in the Economics tab exceeds the "
                                        "number of days of the periods");
    EXPECT_EQ(fake.calls.back(), "SetResultGridLabels");
    // The pointer had been set to busy just before the check, so this shows that EndRun put it
    // back.
    EXPECT_FALSE(fake.hourglass);
  }
  {
    ui::PromptScript script;
    FakeWindow fake;
    // Counts to (3 + 1) - 10 = -6 days, below the one day needed. Box 38 is emptied so that the
    // background-lot check cannot be the cause.
    fake.periods.Days = rt::Array<int32_t>::of({0, 3, -10}, 0);
    GroupRunInputs in = SteerInputs();
    in.Cells[38] = "";
    EXPECT_FALSE(GroupSimulation(in, fake.w, SimulationContext).Run());
    EXPECT_EQ(script.messages().back(), "There is no growth period");
  }
}

// The steers with no end point asked for, so that no period-length question comes between.
GroupRunInputs NothingAsked() {
  GroupRunInputs in = SteerInputs();
  for (int& box : in.Check7) box = 0;
  return in;
}

// The summary report's economics need a head count: a period without animals (a new window's
// empty grid, a cell left out) is refused in words naming the period and its box, before
// anything changes. Without the summary report's economics the run needs none.
TEST(GroupRun, RefusesAPeriodWithoutAnimalsWhenTheEconomicsAreAsked) {
  const QString box = " (column \"Animals\" of the period grid).\r\nThe economics of the summary report need at "
                      "least one animal in every period.";
  // Day and head count arrays carry the filler entry 0, so {0, 100, 80} means periods of 100 and
  // 80 days.
  struct Case {
    const char* what;
    std::vector<int32_t> days, animals;
    int summary;
    bool endPoints;
    QString refusal;  // empty: the run goes on
  };
  const Case cases[] = {
      {"period 1 empty", {0, 100, 80}, {0, 0, 118}, 1, true,
       "The number of animals of growth period 1 is empty or 0" + box},
      {"period 2 empty", {0, 100, 80}, {0, 120, 0}, 1, true,
       "The number of animals of growth period 2 is empty or 0" + box},
      {"period 2 below 0", {0, 100, 80}, {0, 120, -3}, 2, true,
       "The number of animals of growth period 2 is -3" + box},
      {"period 1 of no days holds the head bought", {0, 0, 80}, {0, 0, 118}, 1, true,
       "The number of animals of growth period 1 is empty or 0" + box},
      {"a later period of no days feeds no one", {0, 100, 0}, {0, 120, 0}, 1, true, ""},
      {"no summary report", {0, 100, 80}, {0, 0, 0}, 0, true, ""},
      {"no end point to compute", {0, 100, 80}, {0, 0, 0}, 1, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::PromptScript script;
    script.answer(ui::Answer::No);  // a question whether to go on with periods too short ends the run
    FakeWindow fake;
    fake.periods.Days = rt::Array<int32_t>::of(c.days, 0);
    fake.periods.Animals = rt::Array<int32_t>::of(c.animals, 0);
    GroupRunInputs in = c.endPoints ? SteerInputs() : NothingAsked();
    // Without the environment notice the refusal is the only message, so the whole message list
    // can be compared.
    in.Check28 = 0;
    in.Check6[5] = c.summary;
    SimulationContext.SimulationDays = 7;
    const bool ran = GroupSimulation(in, fake.w, SimulationContext).Run();
    const std::vector<QString> asked = script.messages();
    if (c.refusal.isEmpty()) {
      for (const QString& m : asked) EXPECT_FALSE(m.startsWith("The number of animals")) << m.toStdString();
      // More than the single ReadPeriods call shows that the run got past the head count check,
      // whatever ended it later.
      EXPECT_NE(fake.calls.size(), 1u);
      continue;
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(asked, std::vector<QString>{c.refusal});
    EXPECT_EQ(script.asked()[0].message.icon, ui::Icon::Critical);
    // The refusal comes straight after the periods are read, before the grid is labelled or the
    // record is touched; the marker 7 below confirms the second.
    EXPECT_EQ(fake.calls, std::vector<std::string>{"ReadPeriods"});
    EXPECT_EQ(SimulationContext.SimulationDays, 7);
  }
}

TEST(GroupRun, ErrorsAskAbortRetryOrIgnore) {
  const QString headline =
      "There was an error in the calculation\r\n   Code:  11\r\n   Description: Division by zero\r\n   Source: GridSource";
  {
    // Retry makes the failed call again from its start.
    ui::PromptScript script;
    // The first answer is for the environment notice. Two failures need two Retry answers, and the
    // third call succeeds, which gives the count of 3 below.
    script.answer(ui::Answer::OK).answer(ui::Answer::Retry).answer(ui::Answer::Retry);
    FakeWindow fake;
    fake.failSetResults = 2;
    EXPECT_TRUE(GroupSimulation(NothingAsked(), fake.w, SimulationContext).Run());
    const auto messages = script.messages();
    ASSERT_GE(messages.size(), 3u);
    // Both failures show the same question, so the headline is also in the message before the
    // last.
    EXPECT_EQ(messages[messages.size() - 2], headline);
    EXPECT_EQ(script.asked()[messages.size() - 1].message.buttons, ui::Buttons::AbortRetryIgnore);
    EXPECT_EQ(script.asked()[messages.size() - 1].message.icon, ui::Icon::None);
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "SetResults"), 3);
    EXPECT_EQ(fake.calls.back(), "ShowReportTab");
  }
  {
    // Ignore goes on with the next step; the hourglass stays, as the grid never restored it.
    ui::PromptScript script;
    script.answer(ui::Answer::OK).answer(ui::Answer::Ignore);
    FakeWindow fake;
    fake.failSetResults = 1;
    EXPECT_TRUE(GroupSimulation(NothingAsked(), fake.w, SimulationContext).Run());
    EXPECT_EQ(script.messages().back(), headline);
    // A single call: Ignore does not repeat the failed step, and the reports after it are still
    // made.
    EXPECT_EQ(std::count(fake.calls.begin(), fake.calls.end(), "SetResults"), 1);
    EXPECT_EQ(fake.calls.back(), "ShowReportTab");
    EXPECT_TRUE(fake.hourglass);
  }
  {
    // Abort ends the run at once with the default pointer.
    ui::PromptScript script;
    script.answer(ui::Answer::OK).answer(ui::Answer::Abort);
    FakeWindow fake;
    fake.failSetResults = 1;
    EXPECT_FALSE(GroupSimulation(NothingAsked(), fake.w, SimulationContext).Run());
    // Nothing follows SetResults, not even ClearReport, because the abort leaves Run at once.
    EXPECT_EQ(fake.calls.back(), "SetResults");
    EXPECT_FALSE(fake.hourglass);
  }
  {
    // A metric price that is no number once "0" stands before it; the run's own module is the source.
    ui::PromptScript script;
    script.answer(ui::Answer::OK).answer(ui::Answer::Ignore);
    FakeWindow fake;
    GroupRunInputs in = NothingAsked();
    // Becomes "0-3.3" with the zero in front, which cannot be read as a number and raises 13.
    in.Cells[30] = "-3.3";
    // Set beforehand so that a price left alone can be told from one that was set to 0.
    SimulationContext.EndPointPrice(1) = 1.5;
    EXPECT_TRUE(GroupSimulation(in, fake.w, SimulationContext).Run());
    EXPECT_TRUE(script.messages()[1].startsWith("There was an error in the calculation\r\n   Code:  13\r\n"));
    EXPECT_TRUE(script.messages()[1].endsWith("\r\n   Source: RUVX"));
    EXPECT_EQ(SimulationContext.EndPointPrice(1), 1.5);  // left as it was
    // Price 6 is copied from price 1 after the loop, so it takes over the old value too.
    EXPECT_EQ(SimulationContext.EndPointPrice(6), 1.5);
  }
}

TEST(GroupRun, TooShortPeriodsAskBeforeGoingOn) {
  ui::PromptScript script;
  // OK answers the environment notice and No the question about the short periods.
  script.answer(ui::Answer::OK).answer(ui::Answer::No);
  FakeWindow fake;
  fake.periods.Days = rt::Array<int32_t>::of({0, 10, 5}, 0);
  GroupRunInputs in = SteerInputs();
  // The usual 60 background-lot days would exceed this run and end it before the question is
  // reached.
  in.Cells[38] = "";
  EXPECT_FALSE(GroupSimulation(in, fake.w, SimulationContext).Run());
  EXPECT_EQ(script.messages().back(), QString::fromStdString(ruvx::PeriodsTooShortQuestion()));
  EXPECT_EQ(script.asked().back().message.buttons, ui::Buttons::YesNo);
  // (10 + 1) + 5 = 16 days and 2 more rows. As the last call, it also shows that the question
  // comes before any result is set.
  EXPECT_EQ(fake.calls.back(), "Rows 18");
  EXPECT_FALSE(fake.hourglass);
}

TEST(GroupRun, EnglishInputsAreMadeMetricAndAnEmptyPeriodLeavesNoDay) {
  ui::PromptScript script;
  FakeWindow fake;
  fake.periods.Days = rt::Array<int32_t>::of({0, 5, 0, 4}, 0);
  for (auto* a : {&fake.periods.BCS, &fake.periods.Activity, &fake.periods.HideCode, &fake.periods.RDMI,
                  &fake.periods.NEm, &fake.periods.NEg}) {
    // The steers' arrays end at period 2, so they are lengthened to hold a third period with the
    // values of the first.
    a->redimPreserve(0, 3);
    (*a)(3) = (*a)(1);
  }
  fake.periods.Animals.redimPreserve(0, 3);
  fake.periods.Animals(3) = 100;
  fake.periods.ME = rt::DoubleArray::of({0, 1.3, 0, 1.3}, 0);
  fake.periods.DietCost = rt::DoubleArray::of({0, 0.10, 0, 0.10}, 0);
  GroupRunInputs in = NothingAsked();
  in.MetricUnits = false;
  in.Cells[1] = "1000";
  in.Cells[5] = "3";
  in.Cells[30] = "1.10";
  in.Cells[38] = "";
  EXPECT_TRUE(GroupSimulation(in, fake.w, SimulationContext).Run());
  EXPECT_EQ(script.messages().size(), 1u);
  const auto& ctx = SimulationContext;
  // 1000 lb are 453.6 kg, and shrinking leaves 435.456 kg.
  EXPECT_DOUBLE_EQ(ctx.InitialSBW, 1000 * 0.4536 * 0.96);
  EXPECT_DOUBLE_EQ(ctx.EndPointPrice(1), 1.10 / 0.4536);
  // 6 days for period 1 with day 0, none for period 2 and 4 for period 3. Days 0 to 5 and 6 to 9
  // are fed, and day 10 repeats day 9.
  EXPECT_EQ(ctx.SimulationDays, 10);
  EXPECT_EQ(ctx.DailyPeriod(5), 1);
  EXPECT_EQ(ctx.DailyPeriod(6), 3);
  EXPECT_EQ(ctx.DailyPeriod(9), 3);
  EXPECT_EQ(ctx.DailyPeriod(10), 3);
  EXPECT_DOUBLE_EQ(ctx.DailyME(0), 1.3 / 0.4536);
  // Divided by 0.4536 without rounding, about 0.2205 $/kg, so the cost typed per pound is kept in
  // full.
  EXPECT_DOUBLE_EQ(ctx.DailyDietCost(9), 0.10 / 0.4536);
}

TEST(GroupRun, TheDayAfterTheLastPeriodRepeatsTheLastFedDay) {
  // Periods of 3 and 2 days with the monthly environment on, first date 30 January: days 0 to 3
  // carry period 1, days 4 and 5 period 2, and day 6, which the model simulates too, repeats day
  // 5 (its January environment included) without asking for an environment of its own.
  ui::PromptScript script;
  FakeWindow fake;
  fake.periods.Days = rt::Array<int32_t>::of({0, 3, 2}, 0);
  // Replaces the default that finds no file, so the run goes on with the environment in use.
  fake.w.FindEnvironmentFile = [](std::string&) { return true; };
  fake.w.GetEnvironmentInfo = [&](double date, ruvx::DayEnvironment& env, bool, std::string&) {
    fake.environmentDates.push_back(date);
    const bool january = rt::DateTime(date).month() == 1;
    // The values stand in the member order of DayEnvironment; the last one, 2, is the hair coat
    // code checked at the end for day 6.
    env = {january ? -5.0 : 2.0, -3, 70, 9, 12, 1, 1.2, 2};
    return true;
  };
  GroupRunInputs in = NothingAsked();
  in.Cells[0] = "Jan/30/2026";
  in.Cells[38] = "";
  // With the environment really in use there is no notice, so the script needs no answer and the
  // message list must stay empty.
  in.Check9 = in.Check10 = 1;
  EXPECT_TRUE(GroupSimulation(in, fake.w, SimulationContext).Run());
  EXPECT_TRUE(script.messages().empty());
  EXPECT_EQ(fake.warnings, "");
  const auto& ctx = SimulationContext;
  ASSERT_EQ(ctx.SimulationDays, 6);
  // Six requests for seven days: day 6 copies the weather of day 5.
  EXPECT_EQ(fake.environmentDates.size(), 6u);
  const int16_t periods[] = {1, 1, 1, 1, 2, 2, 2};
  const double tc[] = {-5, -5, -5, 2, 2, 2, 2};  // days 0 and 1 are 30 January, day 3 is 1 February
  for (long d = 0; d <= 6; ++d) {
    EXPECT_EQ(ctx.DailyPeriod(d), periods[d]) << d;
    EXPECT_EQ(ctx.DailyTc(d), tc[d]) << d;
    EXPECT_EQ(ctx.DailyNEg(d), fake.periods.NEg(periods[d])) << d;
    EXPECT_GT(ctx.DailySBW(d), 0) << d;
  }
  EXPECT_EQ(ctx.DailyAnimals(6), 118);
  EXPECT_EQ(ctx.DailyHairCoatCode(6), 2);
}

TEST(DateFromText, TheDateBoxForms) {
  const double jan28 = rt::DateTime::FromParts(2026, 1, 28).serial();
  EXPECT_EQ(ruvx::DateFromText("Jan/28/2026"), jan28);
  EXPECT_EQ(ruvx::DateFromText("01/28/2026"), jan28);
  EXPECT_EQ(ruvx::DateFromText("2026-01-28"), jan28);
  // A day that does not exist is refused, not moved into March, and 13/01/2026 is not reread with
  // the day first. The empty text matters because an unfilled date box arrives that way.
  for (const char* bad : {"", "Feb/30/2026", "tomorrow", "13/01/2026"})
    EXPECT_THROW(ruvx::DateFromText(bad), rt::Error) << bad;
}

}  // namespace
