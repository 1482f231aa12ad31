// The feed requirement: each weighing period of an animal run from the start to the period's
// date, the intake moved until the predicted gain meets the observed one, and the results
// written back into the period's record. The stand-in model gains 1.25 kg a day at 100 %
// relative intake, so its gain is linear in the intake and the runs of a search can be counted.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/simulation/database/TestFeedlot.h"
#include "platform/db/TestEngineScript.h"
#include "growth/TivaronModel.h"

namespace ruvx {
namespace {

using namespace growth;
using ui::Answer;

const std::string kSwitched =
    "Animal:  1\r\n. Could not converge DMI to a given ADG: switched to cubic spline automatically\r\n";
const std::string kFailed =
    "Animal:  1\r\n. Could not converge DMI to a given ADG: convergence failed; Period of Mar/01/2024 is computed by "
    "mean body weight (observed ADG 1.5000 kg/d)\r\n";
// The notice of a search that gave up after a run of gain `adg` against N-1's observed 1.5 kg/d.
QString Told(const char* adg) {
  return QString("Some records were not calculated as the options ask:\r\n\r\nAnimal N-1, Period of Mar/01/2024: "
                 "the search for the intake did not reach the observed gain of 1.5000 kg/d (its last run gained %1 "
                 "kg/d); its figures are computed by mean body weight.")
      .arg(adg);
}

// N-1 alone in feed-requirement mode with one weighing: 378 kg shrunk on day 60, an observed
// gain of 1.5 kg/d from 288 kg; its diets at 100 %.
DatabaseRunHarness& OnePeriod(DatabaseRunHarness& h) {
  h.KeepOnly(1);
  h.execute("DELETE FROM Period WHERE PeriodRecord <> 1");
  h.execute("UPDATE Period SET PerBW = 378");
  h.execute("UPDATE Diet SET RDMI = 100");
  h.in.Option1 = 1;
  h.in.Option2 = 1;
  h.model.GainAtFullIntake = 1.25;
  return h;
}

TEST(FeedRequirement, RunsOfTheSearch) {
  const struct {
    const char* name;
    const char *text1, *text2;
    int option3;
    double gain;  // the stand-in's gain at 100 %
    long runs;
    std::string log;
    const char* lastGain;  // of a search that gave up, which is told; none when it converged
    double rdmi;  // the relative intake of the run written
  } cases[] = {
      // The first run, at the diets' intake, is within the tolerance.
      {"tolerance wider than the gap", "1", "100", 0, 1.25, 1, "", nullptr, 100},
      {"gap equal to the tolerance", "0.25", "100", 0, 1.25, 1, "", nullptr, 100},
      // One proportional step meets the line exactly: 120 %, also within a tolerance of 0.
      {"one step", "0.01", "100", 0, 1.25, 2, "", nullptr, 120},
      {"tolerance 0", "0", "100", 0, 1.25, 2, "", nullptr, 120},
      // No gain at all: the proportional step divides by 0, once with Lagrange and once with the
      // cubic spline that replaces it. The period is then run by mean body weight at the diets'
      // own intake, on the observed gain.
      {"no gain", "0.01", "100", 0, 0, 3, kSwitched + kFailed, "0.0000", 100},
      {"no gain, cubic spline chosen", "0.01", "100", 3, 0, 2, kFailed, "0.0000", 100},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    OnePeriod(h);
    h.in.Text1 = c.text1;
    h.in.Text2 = c.text2;
    h.in.Option3 = c.option3;
    h.model.GainAtFullIntake = c.gain;
    h.model.MeanBodyWeightMode = true;
    std::vector<int> shown;
    h.window.ShowSearchPicture = [&shown](int image) { shown.push_back(image); };
    ASSERT_TRUE(h.Run()) << c.name;
    EXPECT_EQ(h.modelRuns, c.runs) << c.name;
    EXPECT_EQ(h.runLog, c.log) << c.name;
    EXPECT_EQ(h.prompts.messages(), c.lastGain ? std::vector<QString>{Told(c.lastGain)} : std::vector<QString>{})
        << c.name;
    // The picture of a running search, then the window's own again after the period.
    EXPECT_EQ(shown, (std::vector<int>{2, 1})) << c.name;
    // The period's gain is the observed one, or within the tolerance of it, and its figures hold
    // together.
    const auto row = [&h](const char* field) {
      return h.value(std::string("SELECT ") + field + " FROM Period WHERE PeriodRecord = 1").toDouble();
    };
    EXPECT_NEAR(row("pADG"), 1.5, std::max(0.0, std::stod(c.text1)) + 1e-12) << c.name;
    EXPECT_NEAR(row("EndBW"), row("StartBW") + row("pADG") * row("DOF"), 1e-9) << c.name;
    EXPECT_EQ(SimulationContext.DailyRelativeDMI(60), c.rdmi) << c.name;
    if (c.lastGain) {
      // By mean body weight: maintenance of 1 % of the weight and 4 kg a kg of gain, every day
      // but day 0, which the mode leaves out of its means (the 60 days from 289.5 to 378 kg).
      EXPECT_TRUE(h.model.Calls.back().Settings(Setting::MeanBWModel)) << c.name;
      EXPECT_NEAR(row("pFFM"), 0.01 * (288 + 1.5 + 378) / 2, 1e-9) << c.name;
      EXPECT_NEAR(row("pDMI") - row("pFFM"), 6, 1e-9) << c.name;
    }
  }
  // The runs at the intakes the steps chose.
  DatabaseRunHarness h;
  OnePeriod(h).in.Text1 = "0.01";
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.model.Calls.size(), 2u);
  EXPECT_EQ(h.model.Calls[0].RDMI, std::vector<double>(61, 100));
  EXPECT_EQ(h.model.Calls[1].RDMI, std::vector<double>(61, 120));
  EXPECT_NEAR(h.value("SELECT pADG FROM Period WHERE PeriodRecord = 1").toDouble(), 1.5, 1e-12);
}

TEST(FeedRequirement, TheBoundOfASearch) {
  // A model whose gain drifts a little from run to run never meets the observed gain exactly, so
  // a search within a tolerance of 0 runs each method into the limit L: a period costs 2 L + 3
  // runs of the search and the run by mean body weight (L + 3 when the cubic spline is the chosen
  // method, which has no other to fall back on), and no more. Up to the largest limit, each step
  // interpolates through the latest runs alone, so that a step of the longest search costs no
  // more than one of the first.
  for (const int option3 : {0, 1, 2, 3, 4}) {
    for (const char* limit : {"0", "3", "100", "1000"}) {
      SCOPED_TRACE(std::string("method ") + std::to_string(option3) + ", limit " + limit);
      DatabaseRunHarness h;
      OnePeriod(h);
      h.in.Text1 = "0";
      h.in.Text2 = limit;
      h.in.Option3 = option3;
      h.model.BeforeRun = [&h](long call) { h.model.GainAtFullIntake = 1.25 + 1e-4 * call; };
      h.model.MeanBodyWeightMode = true;
      ASSERT_TRUE(h.Run());
      const long runs = option3 == 3 ? std::stol(limit) + 3 : 2 * std::stol(limit) + 4;
      // The barycentric form may fail a step before the limit, and fall back the sooner.
      if (option3 == 1)
        EXPECT_LE(h.modelRuns, runs);
      else
        EXPECT_EQ(h.modelRuns, runs);
      EXPECT_EQ(h.runLog, option3 == 3 ? kFailed : kSwitched + kFailed);
      EXPECT_NEAR(h.value("SELECT pADG FROM Period WHERE PeriodRecord = 1").toDouble(), 1.5, 1e-12);
    }
  }
}

// A tolerance or a limit the search cannot use, and the values without which the projection
// cannot run, are refused in words before anything is computed or written: not a number, outside
// what the box takes, or empty. A tolerance of 0 and the limits 0 and 1000 are what they say.
TEST(FeedRequirement, BoxesTheRunCannotDoWithoutAreRefusedBeforeAnythingIsWritten) {
  const std::string start = "The calculation cannot start: ";
  const struct {
    int option1;
    const char* box;
    const char* text;
    std::string refused;  // empty: the run goes ahead
  } cases[] = {
      {1, "Text1", "", start + "\"Error, kg/d\" is empty, and the calculation needs its value."},
      {1, "Text1", "abc", start + "\"Error, kg/d\" holds \"abc\", which is not a number."},
      {1, "Text1", "1,05", start + "\"Error, kg/d\" holds \"1,05\", which is not a number."},
      {1, "Text1", "-0.01", start + "\"Error, kg/d\" holds \"-0.01\"; it takes a number of at least 0."},
      {1, "Text1", "0", ""},
      {1, "Text2", "", start + "\"Max iterations\" is empty, and the calculation needs its value."},
      {1, "Text2", "-1", start + "\"Max iterations\" holds \"-1\"; it takes a whole number from 0 to 1000."},
      {1, "Text2", "2.5", start + "\"Max iterations\" holds \"2.5\"; it takes a whole number from 0 to 1000."},
      {1, "Text2", "3000", start + "\"Max iterations\" holds \"3000\"; it takes a whole number from 0 to 1000."},
      {1, "Text2", "1000", ""},
      {0, "Text4", "", start + "\"Relative DMI, %\" is empty, and the calculation needs its value."},
      {0, "Text4", "0", start + "\"Relative DMI, %\" holds \"0\"; it takes a number above 0."},
      {0, "6", "", start + "the value of the end point \"YG\" is empty, and the calculation needs its value."},
      {0, "7", "", start + "the value of the end point \"Bkgnd d\" is empty, and the calculation needs its value."},
      {0, "7", "-5", start + "the value of the end point \"Bkgnd d\" holds \"-5\"; it takes a number above 0."},
      {0, "8", "", start + "the value of the end point \"Live BW\" is empty, and the calculation needs its value."},
      {0, "8", "abc", start + "the value of the end point \"Live BW\" holds \"abc\", which is not a number."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.box) + " \"" + c.text + "\"");
    DatabaseRunHarness h;
    OnePeriod(h);
    h.in.Option1 = c.option1;
    if (std::string(c.box) == "Text1") h.in.Text1 = c.text;
    else if (std::string(c.box) == "Text2") h.in.Text2 = c.text;
    else if (std::string(c.box) == "Text4") h.in.Text4 = c.text;
    else {
      h.in.Option11 = std::stoi(c.box) - 4;
      h.in.Cells[std::stoi(c.box)] = c.text;
    }
    h.execute("UPDATE Period SET pDMI = 7");
    EXPECT_EQ(h.Run(), c.refused.empty());
    if (c.refused.empty()) continue;
    EXPECT_EQ(h.prompts.messages(), std::vector<QString>{QString::fromStdString(c.refused)});
    EXPECT_EQ(h.prompts.last().message.icon, ui::Icon::Critical);
    EXPECT_EQ(h.modelRuns, 0);
    // Nothing computed or written: not even the adjusted final weights.
    EXPECT_EQ(h.count("SELECT Count(*) FROM Animal WHERE cAFSBW IS NOT NULL"), 0);
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE pDMI <> 7"), 0);
  }
}

// An observed loss, or no gain, is what no intake of the search gives: the period is computed by
// mean body weight without a search, told in the log and in the notice at the end. Its end weight
// is its start weight and its gain over its days, and its intake covers at least maintenance.
TEST(FeedRequirement, ALossIsComputedByMeanBodyWeight) {
  const struct {
    const char* perBW;
    double gain;
    const char* words;
  } cases[] = {{"276", -0.2, "-0.2000 kg/d is a loss"}, {"288", 0, "0.0000 kg/d is none"}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    OnePeriod(h).execute(std::string("UPDATE Period SET PerBW = ") + c.perBW);
    h.model.MeanBodyWeightMode = true;
    h.in.Text1 = "0.01";
    ASSERT_TRUE(h.Run()) << c.perBW;
    ASSERT_EQ(h.model.Calls.size(), 2u) << c.perBW;
    EXPECT_FALSE(h.model.Calls[0].Settings(Setting::MeanBWModel)) << c.perBW;
    EXPECT_TRUE(h.model.Calls[1].Settings(Setting::MeanBWModel)) << c.perBW;
    EXPECT_EQ(h.model.Calls[1].RDMI, std::vector<double>(61, 100)) << c.perBW;
    const std::string why = std::string("the observed gain of ") + c.words + ", which no intake of the search can give";
    EXPECT_EQ(h.runLog, "Animal:  1\r\n. Period of Mar/01/2024: " + why + "; computed by mean body weight\r\n")
        << c.perBW;
    EXPECT_EQ(h.prompts.messages(),
              std::vector<QString>{QString::fromStdString(
                  "Some records were not calculated as the options ask:\r\n\r\nAnimal N-1, Period of Mar/01/2024: " +
                  why + "; its figures are computed by mean body weight.")})
        << c.perBW;
    const auto row = [&h](const char* field) {
      return h.value(std::string("SELECT ") + field + " FROM Period WHERE PeriodRecord = 1").toDouble();
    };
    EXPECT_NEAR(row("pADG"), c.gain, 1e-12) << c.perBW;
    EXPECT_NEAR(row("EndBW"), std::stod(c.perBW), 1e-9) << c.perBW;
    EXPECT_NEAR(row("EndBW"), row("StartBW") + row("pADG") * row("DOF"), 1e-9) << c.perBW;
    EXPECT_GE(row("pDMI"), row("pFFM")) << c.perBW;
  }
}

TEST(FeedRequirement, NoSearch) {
  const struct {
    const char* name;
    int option2;
    const char *text1, *text2, *perBW;
  } cases[] = {{"by mean body weight", 0, "0.01", "100", "378"}, {"no observed gain", 1, "0.01", "100", "NULL"}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    OnePeriod(h);
    h.execute(std::string("UPDATE Period SET PerBW = ") + c.perBW);
    h.execute("UPDATE Diet SET RDMI = 80");
    h.in.Option2 = c.option2;
    h.in.Text1 = c.text1;
    h.in.Text2 = c.text2;
    ASSERT_TRUE(h.Run()) << c.name;
    EXPECT_EQ(h.modelRuns, 1) << c.name;
    const auto& call = h.model.Calls.at(0);
    EXPECT_EQ(call.Settings(Setting::MeanBWModel), c.option2 == 0) << c.name;
    EXPECT_EQ(call.RDMI, std::vector<double>(61, 80)) << c.name;  // the diets' own intake
  }
}

// Each run of a search logs its own warnings once: a warning of the first run is not logged
// again with every later run, which over a long search would grow the log by all of them.
TEST(FeedRequirement, EachRunOfASearchLogsItsOwnWarnings) {
  DatabaseRunHarness h;
  OnePeriod(h).in.Text1 = "0.01";
  h.model.BeforeRun = [&h](long call) { h.model.Warning = call == 1 ? ". A warning" : ""; };
  ASSERT_TRUE(h.Run());
  EXPECT_EQ(h.runLog, "Animal:  1\r\n. A warning\r\n");
  // Every run warning: one entry a run.
  DatabaseRunHarness every;
  OnePeriod(every).in.Text1 = "0.01";
  every.model.Warning = ". A warning";
  ASSERT_TRUE(every.Run());
  EXPECT_EQ(every.modelRuns, 2);
  EXPECT_EQ(every.runLog, "Animal:  1\r\n. A warning\r\nAnimal:  1\r\n. A warning\r\n");
}

TEST(FeedRequirement, InputsOfEachPeriod) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.in.Option1 = 1;
  h.in.Check19 = 1;
  h.in.Text4 = "50";  // not read in this mode
  h.execute("UPDATE Animal SET Other = 0.5");
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.model.Calls.size(), 3u);
  const double days[] = {60, 120, 180};
  // Shrunk weighings of 372, 444 and 500 kg from 288 kg.
  const double gains[] = {84.0 / 60, 156.0 / 120, 212.0 / 180};
  for (size_t i = 0; i < 3; ++i) {
    const auto& call = h.model.Calls[i];
    EXPECT_EQ(call.InVar(InVarIndex::Days), days[i]) << i;
    EXPECT_DOUBLE_EQ(call.InVar(InVarIndex::ObservedADG), gains[i]) << i;
    EXPECT_EQ(call.InitialSBW, 288) << i;
    EXPECT_TRUE(call.Settings(Setting::MeanBWModel)) << i;
    EXPECT_TRUE(call.Settings(Setting::ObservedBW)) << i;
    // Every period gets all the animal's weighings.
    ASSERT_EQ(call.BWMatrix.ubound(2), 3) << i;
    EXPECT_EQ(call.BWMatrix(1, 3), 180) << i;
    EXPECT_EQ(call.BWMatrix(2, 3), 500) << i;
    // The diets' own relative intakes: 90 % to day 29, 95 % from day 30.
    EXPECT_EQ(call.RDMI[0], 90) << i;
    EXPECT_EQ(call.RDMI[30], 95) << i;
  }
  // Without "Interpolate BW data using cubic spline method?" the weighings do not drive the run.
  DatabaseRunHarness g;
  g.KeepOnly(1);
  g.in.Option1 = 1;
  ASSERT_TRUE(g.Run());
  EXPECT_FALSE(g.model.Calls.at(0).Settings(Setting::ObservedBW));
}

TEST(FeedRequirement, ObservedGainOfAPeriod) {
  const struct {
    const char* name;
    const char* update;  // SET clause of period 1
    double gain;
  } cases[] = {
      {"weight wins over a recorded gain", "PerBW = 372, oADG = 3", 84.0 / 60},
      {"full weight", "PerBW = 400, IspBWShrunk = 0", (400 * 0.96 - 288) / 60},
      {"carcass weight", "PerBW = NULL, HCW = 250", ((1.36 * 250 + 30.26) / 0.891 - 288) / 60},
      {"English recorded gain", "PerBW = NULL, oADG = 2.2, Metric = 0", 2.2 * 0.96 * 0.4536},
      {"English carcass weight", "PerBW = NULL, HCW = 550, Metric = 0",
       ((1.36 * 550 * 0.4536 + 30.26) / 0.891 - 288) / 60},
      {"recorded gain alone", "PerBW = 0, oADG = 1.1", 1.1 * 0.96},
      {"nothing observed", "PerBW = NULL", 0},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    // The animal's carcass at slaughter is no weighing's: each period has only its own.
    h.execute("UPDATE Animal SET HCW = 342.2");
    h.execute("DELETE FROM Period WHERE PeriodRecord <> 1");
    h.execute(std::string("UPDATE Period SET ") + c.update);
    h.in.Option1 = 1;
    ASSERT_TRUE(h.Run()) << c.name;
    EXPECT_NEAR(h.model.Calls.at(0).InVar(InVarIndex::ObservedADG), c.gain, 1e-12) << c.name;
  }
}

// Periods on or before the start cannot be run: they are passed over with a line in the log and
// asked about nowhere. They stay points of the growth curve, which holds all the animal's
// weighings; here the fit takes the fixture's three later weighings, the last three points, so
// the other periods' records are those of the animal without the early ones.
TEST(FeedRequirement, PeriodsThatCannotBeRunArePassedOverWithALogLine) {
  const char* kResults = "SELECT * FROM Period WHERE PeriodRecord <= 3 ORDER BY PeriodRecord";
  const auto rows = [](const DatabaseRunHarness& r, const char* sql) {
    std::vector<std::vector<rt::Variant>> all;
    for (auto rs = r.open().openRecordSet(sql); !rs.eof(); rs.moveNext()) {
      all.emplace_back();
      for (int i = 0; i < rs.fieldCount(); ++i) all.back().push_back(rs.field(i));
    }
    return all;
  };
  // With a diet begun before the start, and with the first diet starting on the start date.
  for (bool earlierDiet : {true, false}) {
    SCOPED_TRACE(earlierDiet ? "a diet before the start" : "the first diet on the start");
    DatabaseRunHarness plain, h;
    for (DatabaseRunHarness* r : {&plain, &h}) {
      r->KeepOnly(1);
      if (earlierDiet)
        r->execute("INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, Me, Ionophore, Metric) "
                   "VALUES (1, 45270, 40, 5, 100, 2.8, 0, 1)");
      r->in.Option1 = 1;
      r->in.Check19 = 1;
    }
    // A full weighing on the start date and one before it.
    h.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (1, 45292, 300, 0, 1)");
    h.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (1, 45282, 280, 1, 1)");
    ASSERT_TRUE(plain.Run());
    ASSERT_TRUE(h.Run());
    EXPECT_TRUE(h.prompts.messages().empty());  // the later script answers both runs
    EXPECT_EQ(h.runLog,
              "Animal:  1\r\n. Period of Dec/22/2023 skipped: it is dated before the animal's start\r\n"
              "Animal:  1\r\n. Period of Jan/01/2024 skipped: it is dated on the animal's start\r\n");
    ASSERT_EQ(h.model.Calls.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
      // The initial point and all five weighings in date order, in days from the start, each in
      // its own shrink: the full 300 kg on the start date are 288 kg shrunk.
      const rt::DoubleArray& m = h.model.Calls[i].BWMatrix;
      ASSERT_EQ(m.ubound(2), 5) << i;
      const double points[][2] = {{1, 288}, {-10, 280}, {0, 288}, {60, 372}, {120, 444}, {180, 500}};
      for (long j = 0; j <= 5; ++j) {
        EXPECT_EQ(m(1, j), points[j][0]) << i << " " << j;
        EXPECT_DOUBLE_EQ(m(2, j), points[j][1]) << i << " " << j;
      }
    }
    EXPECT_EQ(rows(h, kResults), rows(plain, kResults));
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE PeriodRecord > 3 AND (DOF IS NOT NULL OR pADG IS NOT NULL "
                      "OR pDMI IS NOT NULL OR k IS NOT NULL)"),
              0);
  }
  // A gain alone, on the start date or between two weighings, is no point of the growth curve
  // (it has no weight): it is left out with a line in the log, once, and the other periods'
  // records are those of the animal without it. The one between is run on its own gain.
  for (const char* date : {"45292", "45382"}) {
    SCOPED_TRACE(date);
    DatabaseRunHarness plain, h;
    for (DatabaseRunHarness* r : {&plain, &h}) {
      r->KeepOnly(1);
      r->in.Option1 = 1;
      r->in.Option2 = 0;
      r->in.Check19 = 1;
    }
    h.execute(std::string("INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, oADG, IspBWShrunk, Metric) "
                          "VALUES (9, 1, ") +
              date + ", 2.9, 0, 0)");
    ASSERT_TRUE(plain.Run());
    ASSERT_TRUE(h.Run());
    EXPECT_TRUE(h.prompts.messages().empty());
    const std::string skipped = "Animal:  1\r\n. Period of Jan/01/2024 skipped: it is dated on the animal's start\r\n";
    const std::string leftOut = std::string("Animal:  1\r\n. Period of ") +
                                (date == std::string("45292") ? "Jan/01/2024" : "Mar/31/2024") +
                                " left out of the growth curve: it holds no body weight\r\n";
    EXPECT_EQ(h.runLog.substr(0, h.runLog.size() - plain.runLog.size()),
              date == std::string("45292") ? skipped + leftOut : leftOut);
    for (size_t i = 0; i < plain.model.Calls.size(); ++i)
      EXPECT_EQ(h.model.Calls.at(i).BWMatrix.elements(), plain.model.Calls[i].BWMatrix.elements()) << i;
    EXPECT_EQ(rows(h, kResults), rows(plain, kResults));
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE PeriodRecord = 9 AND pDMI > 0"), date == std::string("45292") ? 0 : 1);
  }
}

// The growth curve of every period is fitted to all the animal's weighings, an early one (on or
// before the start) among them; the early period's own record is left as it was.
TEST(FeedRequirement, TheGrowthCurveHoldsEveryWeighing) {
  // The fit of the last three points: N-1 from 288 kg on day 1, shrunk weighings of 372, 444 and
  // 500 kg on days 60, 120 and 180, and the early weighing first.
  const struct {
    const char* early;  // the early weighing's date and shrunk weight, or none
    int later;          // the fixture's weighings kept
    double k;
  } cases[] = {
      {nullptr, 1, 1E-99},
      {nullptr, 2, 0.0031440009270211357},
      {nullptr, 3, 0.0041885738046817675},
      // Day -10 at 280 kg: with one later weighing it comes before the initial point.
      {"45282, 280", 1, -1E+99},
      {"45282, 280", 2, -0.0009693053311793209},
      {"45282, 280", 3, 0.0041885738046817675},
      // Day 0 at 290 kg.
      {"45292, 290", 1, -1E+99},
      {"45292, 290", 2, 0.002167552137469963},
      {"45292, 290", 3, 0.0041885738046817675},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.early ? c.early : "no early weighing") + ", " + std::to_string(c.later);
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.execute("DELETE FROM Period WHERE PeriodRecord > " + std::to_string(c.later));
    if (c.early)
      h.execute(std::string("INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) "
                            "VALUES (9, 1, ") +
                c.early + ", 1, 1)");
    h.in.Option1 = 1;
    ASSERT_TRUE(h.Run()) << name;
    EXPECT_TRUE(h.prompts.messages().empty()) << name;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE k IS NOT NULL"), c.later) << name;
    for (int period = 1; period <= c.later; ++period)
      EXPECT_DOUBLE_EQ(h.value("SELECT k FROM Period WHERE PeriodRecord = ?", {period}).toDouble(), c.k)
          << name << ", period " << period;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE PeriodRecord = 9 AND (DOF IS NOT NULL OR pADG IS NOT "
                      "NULL OR pDMI IS NOT NULL)"),
              0)
        << name;
  }
}

// A run that predicts no intake above 0 gives no feed requirement: the period is asked about
// naming the animal; after Ignore its record keeps what it held and the log says why, after
// Abort the run ends with the periods stored before it.
TEST(FeedRequirement, APeriodWithoutAPositiveIntakeIsAskedAbout) {
  const QString kAsked =
      "There was an error in the calculation\r\n   Code:  5\r\n   Description: Animal N-1, Period of Apr/30/2024: "
      "the predicted intake of %1 kg/d is not positive; check the animal's weighings and their units\r\n   Source: RUVX";
  const struct {
    const char* name;
    double share;  // the stand-in's intake per kg in the second period's run
    std::vector<Answer> answers;
    const char* intake;
    bool completed;
    long written;  // periods with an intake
  } cases[] = {
      {"no intake, ignored", 0, {Answer::Ignore}, "0.00", true, 2},
      {"a negative intake, retried and ignored", -0.02, {Answer::Retry, Answer::Ignore}, "-6.79", true, 2},
      {"no intake, aborted", 0, {Answer::Abort}, "0.00", false, 1},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.in.Option1 = 1;
    h.model.BeforeRun = [&h, &c](long call) { h.model.IntakeShare = call == 2 ? c.share : 0.02; };
    for (Answer a : c.answers) h.prompts.answer(a);
    EXPECT_EQ(h.Run(), c.completed) << c.name;
    EXPECT_EQ(h.prompts.messages(), std::vector<QString>(c.answers.size(), kAsked.arg(c.intake))) << c.name;
    EXPECT_TRUE(h.value("SELECT pDMI FROM Period WHERE PeriodRecord = 2").isEmpty()) << c.name;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE pDMI > 0"), c.written) << c.name;
    if (c.completed)
      EXPECT_EQ(h.runLog, "Animal:  1\r\n. Period of Apr/30/2024 not calculated: its predicted intake is not positive\r\n")
          << c.name;
  }
}

// Two weighings on one date: each period's target and results are its own.
TEST(FeedRequirement, TwoWeighingsOnOneDateKeepTheirOwnGain) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.execute("INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) "
            "VALUES (9, 1, 45412, 420, 1, 1)");
  h.in.Option1 = 1;
  h.in.Option2 = 1;
  ASSERT_TRUE(h.Run());
  EXPECT_TRUE(h.prompts.messages().empty());
  // 444 and 420 kg shrunk on day 120, from 288 kg: each search within the tolerance of its own.
  EXPECT_NEAR(h.value("SELECT pADG FROM Period WHERE PeriodRecord = 2").toDouble(), 156.0 / 120, 0.01);
  EXPECT_NEAR(h.value("SELECT pADG FROM Period WHERE PeriodRecord = 9").toDouble(), 132.0 / 120, 0.01);
  EXPECT_NEAR(h.value("SELECT EndBW FROM Period WHERE PeriodRecord = 9").toDouble(), 420, 0.01 * 120);
}

// Points of the spline through the weighings that share a day stand as one, at their mean, and
// the notice at the end of the run names the animal and the day; the growth constant stays
// fitted to the weighings as recorded. Weighings that leave one point make no curve: they do not
// drive the runs, and the user is told.
TEST(FeedRequirement, WeighingsOfOneDayStandAsOnePointOfTheSpline) {
  {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.execute("INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) "
              "VALUES (9, 1, 45412, 420, 1, 1)");
    h.in.Option1 = 1;
    h.in.Check19 = 1;
    ASSERT_TRUE(h.Run());
    ASSERT_EQ(h.model.Calls.size(), 4u);
    for (const auto& call : h.model.Calls) {
      EXPECT_TRUE(call.Settings(Setting::ObservedBW));
      const rt::DoubleArray& m = call.BWMatrix;
      ASSERT_EQ(m.ubound(2), 3);
      const double points[][2] = {{1, 288}, {60, 372}, {120, 432}, {180, 500}};
      for (long j = 0; j <= 3; ++j) {
        EXPECT_EQ(m(1, j), points[j][0]) << j;
        EXPECT_DOUBLE_EQ(m(2, j), points[j][1]) << j;
      }
    }
    EXPECT_EQ(h.prompts.messages(),
              std::vector<QString>{"Some records were not calculated as the options ask:\r\n\r\nAnimal N-1: the "
                                   "weighings of Apr/30/2024 (444.0 kg and 420.0 kg shrunk) stand as one point of the "
                                   "growth curve, at their mean 432.0 kg."});
    // Fitted to 444, 420 and 500 kg on days 120, 120 and 180: two on one day.
    EXPECT_EQ(h.value("SELECT k FROM Period WHERE PeriodRecord = 1").toDouble(), -1E+99);
  }
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.execute("DELETE FROM Period");
  h.execute("INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES "
            "(1, 1, 45293, 290, 1, 1), (2, 1, 45293, 292, 1, 1)");
  h.in.Option1 = 1;
  h.in.Check19 = 1;
  ASSERT_TRUE(h.Run());
  ASSERT_EQ(h.model.Calls.size(), 2u);
  for (const auto& call : h.model.Calls) EXPECT_FALSE(call.Settings(Setting::ObservedBW));
  EXPECT_EQ(h.prompts.messages(),
            std::vector<QString>{"Some records were not calculated as the options ask:\r\n\r\nAnimal N-1: the "
                                 "start's weight and the weighing of Jan/02/2024 (288.0 kg, 290.0 kg and 292.0 kg "
                                 "shrunk) stand as one point of the growth curve, at their mean 290.0 kg.\r\nAnimal "
                                 "N-1: its weighings leave one point of the growth curve, which then does not drive "
                                 "its runs."});
}

// The gross sale of each period: on the period's own carcass weight when it has one, else on the
// carcass the run predicts for the period's date; never on the animal's carcass at slaughter.
TEST(FeedRequirement, GrossSaleOnEachPeriodsOwnCarcass) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.execute("UPDATE Animal SET HCW = 342.2");
  h.execute("UPDATE Period SET HCW = 300 WHERE PeriodRecord = 2");
  h.in.Option1 = 1;
  ASSERT_TRUE(h.Run());
  long periods = 0;
  for (auto rs = h.open().openRecordSet(
           "SELECT PeriodRecord, DOF, EndBW, grosssale + CarcassDisc + YGDisc FROM Period WHERE AnimalRecord = 1");
       !rs.eof(); rs.moveNext(), ++periods) {
    const double day = rs.field(1).toDouble();
    // The stand-in's dressing: 60 % plus 0.01 a day, at 2.0 $/kg.
    const double carcass =
        rs.field(0).toDouble() == 2 ? 300 : rs.field(2).toDouble() * (60 + 0.01 * day) / 100;
    EXPECT_NEAR(rs.field(3).toDouble(), carcass * 2.0, 1e-9) << rs.field(0).toDouble();
  }
  EXPECT_EQ(periods, 3);
}

TEST(FeedRequirement, DesiredDaysOnFeed) {
  const struct {
    const char* text;
    int32_t day;  // the backgrounding day of the last period (180 days)
    size_t prompts;
  } cases[] = {{"100", 100, 0}, {"200", 180, 0}, {"99.5", 100, 0}, {"", 0, 0}, {"abc", 0, 1}};
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    h.KeepOnly(1);
    h.in.Option1 = 1;
    h.in.Cells[38] = c.text;
    h.prompts.answer(Answer::Ignore);
    ASSERT_TRUE(h.Run()) << c.text;
    EXPECT_EQ(SimulationContext.EndPointDay(4), c.day) << c.text;
    // A box that is no number is asked about once in a run, not once a period.
    EXPECT_EQ(h.prompts.messages().size(), c.prompts) << c.text;
    if (c.prompts) {
      EXPECT_TRUE(h.prompts.messages()[0].contains("Type mismatch"));
    }
  }
}

TEST(FeedRequirement, WriteBackOfAMetricPeriod) {
  DatabaseRunHarness h;
  OnePeriod(h).in.Text1 = "0.01";
  h.execute("UPDATE Period SET [SRu StartBW] = 5, b = 5, pFeedCost = 5");
  ASSERT_TRUE(h.Run());
  auto rs = h.open().openRecordSet("SELECT * FROM Period WHERE PeriodRecord = 1");
  auto f = [&rs](const char* name) { return rs.field(name); };
  // The last run, at 120 %: 1.5 kg/d from 288 kg, intake 2 % of the weight times 1.2.
  double total = 0;
  for (int d = 0; d <= 60; ++d) total += 0.02 * (288 + 1.5 * d) * 1.2;
  EXPECT_EQ(f("DOF").toDouble(), 60);
  EXPECT_NEAR(f("pADG").toDouble(), 1.5, 1e-12);
  EXPECT_NEAR(f("StartBW").toDouble(), 288, 1e-12);
  EXPECT_NEAR(f("EndBW").toDouble(), 378, 1e-12);
  EXPECT_NEAR(f("pTotalDMI").toDouble(), total, 1e-9);
  EXPECT_NEAR(f("pDMI").toDouble(), total / 61, 1e-9);
  EXPECT_NEAR(f("pFeedEff").toDouble(), total / 61 / 1.5, 1e-9);
  EXPECT_NEAR(f("pKR").toDouble(), 1500 / std::pow((288 + 378) / 2.0, 0.75), 1e-9);
  EXPECT_EQ(f("k").toDouble(), 1E-99);  // one weighing: no curve
  EXPECT_EQ(f("SRu KR").toDouble(), 0);
  // Not asked for: the maturity fields keep what they held.
  EXPECT_EQ(f("SRu StartBW").toDouble(), 5);
  EXPECT_EQ(f("b").toDouble(), 5);
  // The converging search's feed cost is the economics' cumulative cost on the last day.
  EXPECT_NE(f("pFeedCost").toDouble(), 5);
  EXPECT_NEAR(f("FeedCostperGain").toDouble(), f("pFeedCost").toDouble() / 90, 1e-9);
  EXPECT_NEAR(f("SaleBrkEven").toDouble(), f("TotalCost").toDouble() * 100 / 378, 1e-9);
  EXPECT_NEAR(f("PurchaseBrkEven").toDouble(),
              (f("grosssale").toDouble() - (f("TotalCost").toDouble() - f("PurchaseCost").toDouble())) * 100 / 288,
              1e-9);
  // The observed fields are never written.
  EXPECT_EQ(f("PerBW").toDouble(), 378);
  EXPECT_TRUE(f("oADG").isEmpty());
}

TEST(FeedRequirement, WriteBackOfAnEnglishPeriod) {
  for (const char* metric : {"0", "NULL"}) {
    DatabaseRunHarness h;
    h.KeepOnly(5);
    h.execute(std::string("UPDATE Period SET Metric = ") + metric);
    h.in.Option1 = 1;
    h.in.Option2 = 0;
    // An empty unit flag: the record is written as an English one. A single weighing makes no
    // growth curve, which would ask about the flag.
    ASSERT_TRUE(h.Run());
    EXPECT_TRUE(h.prompts.messages().empty());
    auto rs = h.open().openRecordSet("SELECT * FROM Period WHERE PeriodRecord = 4");
    auto f = [&rs](const char* name) { return rs.field(name).toDouble(); };
    const double start = 700 * 0.4536 * 0.96, lb = 0.4536;
    const auto& call = h.model.Calls.at(0);
    const double adg = 1.2;  // the stand-in at the diet's 100 %
    EXPECT_NEAR(f("StartBW"), start / lb, 1e-9) << metric;
    EXPECT_NEAR(f("EndBW"), (start + 60 * adg) / lb, 1e-9) << metric;
    EXPECT_NEAR(f("pADG"), adg / lb, 1e-9) << metric;
    // Ratios and break-evens stay metric; the cost per gain is per pound.
    EXPECT_NEAR(f("pKR"), 1000 * adg / std::pow((2 * start + 60 * adg) / 2, 0.75), 1e-9) << metric;
    EXPECT_NEAR(f("SaleBrkEven"), f("TotalCost") * 100 / (start + 60 * adg), 1e-9) << metric;
    EXPECT_NEAR(f("FeedCostperGain"), f("pFeedCost") / (60 * adg / lb), 1e-9) << metric;
    // By mean body weight the feed cost is the model's own total.
    EXPECT_GT(f("pFeedCost"), 0) << metric;
    EXPECT_DOUBLE_EQ(call.InVar(InVarIndex::ObservedADG), (820 * 0.96 * lb - start) / 60) << metric;
  }
}

TEST(FeedRequirement, FieldsKeptWhenTheirConditionFails) {
  DatabaseRunHarness h;
  OnePeriod(h).in.Option2 = 0;
  h.model.GainAtFullIntake = 0;  // no gain
  h.execute("UPDATE Period SET pFeedEff = 7, FeedCostperGain = 8, TotalCostperGain = 9");
  ASSERT_TRUE(h.Run());
  auto rs = h.open().openRecordSet("SELECT pFeedEff, FeedCostperGain, TotalCostperGain, pKR, BrkEven FROM Period");
  EXPECT_EQ(rs.field(0).toDouble(), 7);
  EXPECT_EQ(rs.field(1).toDouble(), 8);
  EXPECT_EQ(rs.field(2).toDouble(), 9);
  EXPECT_EQ(rs.field(3).toDouble(), 0);
  EXPECT_FALSE(rs.field(4).isEmpty());
}

TEST(FeedRequirement, ASecondRunOverwritesWhatItWrites) {
  DatabaseRunHarness h;
  OnePeriod(h).in.Option2 = 0;
  ASSERT_TRUE(h.Run());
  const double first = h.value("SELECT pADG FROM Period").toDouble();
  h.model.GainAtFullIntake = 1.0;
  ASSERT_TRUE(h.Run());
  EXPECT_NEAR(first, 1.25, 1e-12);
  EXPECT_NEAR(h.value("SELECT pADG FROM Period").toDouble(), 1.0, 1e-12);
  EXPECT_NEAR(h.value("SELECT EndBW FROM Period").toDouble(), 348, 1e-12);
}

TEST(FeedRequirement, APeriodWhoseWriteChangesNoRecordHasNoCurrentRecord) {
  DatabaseRunHarness h;
  h.KeepOnly(1);
  h.in.Option1 = 1;
  // The run's write of the second period changes no record, as when another user deleted it
  // after the run read it: here a rule of the file's own passes the written record over.
  ASSERT_EQ(db::RunWithTheEngine(h.feedlot.path(),
                                 "ALTER TABLE Period ADD COLUMN PassSecondOver INTEGER AS (iif(PeriodRecord = 2 AND DOF "
                                 "IS NOT NULL, NULL, 1)) NOT NULL ON CONFLICT IGNORE;"),
            "");
  for (int i = 0; i < 20; ++i) h.prompts.answer(Answer::Ignore);
  ASSERT_TRUE(h.Run());
  // Every step of the second period that needs its record asks; Ignore goes on with the third.
  ASSERT_FALSE(h.prompts.messages().empty());
  for (const QString& m : h.prompts.messages())
    EXPECT_EQ(m, "There was an error in the calculation\r\n   Code:  3021\r\n   Description: No current "
                 "record.\r\n   Source: Database");
  EXPECT_EQ(h.value("SELECT DOF FROM Period WHERE PeriodRecord = 3").toDouble(), 180);
  EXPECT_TRUE(h.value("SELECT DOF FROM Period WHERE PeriodRecord = 2").isEmpty());
}

}  // namespace
}  // namespace ruvx
