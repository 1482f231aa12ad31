// The group run's reports against its daily grid: day d's intake makes the gain from day d - 1
// to d, so every row of days a to b starts at the grid's weight on day a - 1, takes the intake
// of days a to b and makes its gain and conversions from those. Each row of the growth report
// and each band of the feed-efficiency report is recomputed here from the daily series over the
// days it names, for groups of one, three and five periods, of 30 and 400 days, metric and
// English; the growth report's total row agrees with the summary report on the same days.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "app/growing/PeriodDiet.h"
#include "app/results/GrowthReport.h"
#include "app/results/SummaryReport.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/group/FeedEfficiencyReport.h"
#include "app/simulation/group/GroupSimulation.h"
#include "platform/ui/PromptScript.h"

namespace {

using namespace ruvx;

const double kSettings[19] = {1.12, 1, 1.12, 1, .96, 1, 1.04, 1, 1.08, 1, 478, .75, .2, .96, .891, .4536, 2.54, 1.609344, .05};
constexpr double kKgPerLb = 0.4536;

struct Document {
  const char* name;
  bool metric;
  double initialKg, finalKg;     // full body weights, entered in the document's units
  std::vector<int32_t> days;     // per period, as entered
  std::vector<double> meKg;      // Mcal per kg of dry matter
  std::vector<double> costKg;    // $ per kg of dry matter
  int32_t backgroundDay;         // the background-lot end point, inside a period
};

GroupRunInputs InputsOf(const Document& doc) {
  GroupRunInputs in;
  const double unit = doc.metric ? 1 : kKgPerLb;
  auto weight = [&](double kg) { return std::to_string(kg / unit); };
  in.Cells = {{0, "Apr/06/2026"}, {1, weight(doc.initialKg)}, {2, weight(doc.finalKg)}, {3, "0"}, {4, "9999"},
              {5, std::to_string(doc.days.size())}, {22, "2.1"}, {25, "7"}, {26, "7"}, {27, "0.4"},
              {29, "1.5"}, {30, "3.3"}, {33, "45"}, {36, "3.4"}, {37, "2.6"}, {38, std::to_string(doc.backgroundDay)},
              {39, "3"}, {48, "10"}, {50, "63"}};
  in.Check5[0] = 1;
  in.UseImplants = true;
  in.Check6[3] = in.Check6[4] = in.Check6[5] = 1;
  in.Check7[0] = in.Check7[1] = in.Check7[3] = 1;  // Select, low Choice, background lot
  in.Option7 = 0;
  in.Option8 = 1;  // dressing of low Choice
  in.MetricUnits = doc.metric;
  in.BeefCattle = true;
  for (long i = 0; i <= 18; ++i) in.ModelSettings(i) = kSettings[i];
  return in;
}

GroupPeriods PeriodsOf(const Document& doc) {
  const long n = static_cast<long>(doc.days.size());
  const double unit = doc.metric ? 1 : kKgPerLb;  // per kg to per lb: times kg per lb
  GroupPeriods p;
  p.Days = rt::Array<int32_t>(0, n);
  p.Animals = rt::Array<int32_t>(0, n);
  for (auto* a : {&p.BCS, &p.Activity, &p.HideCode, &p.RDMI, &p.ME, &p.DietCost, &p.NEm, &p.NEg}) a->redim(0, n);
  for (long i = 1; i <= n; ++i) {
    const size_t k = static_cast<size_t>(i - 1);
    p.Days(i) = doc.days[k];
    p.Animals(i) = 80;
    p.BCS(i) = 5;
    p.Activity(i) = 1;
    p.HideCode(i) = 1;
    p.RDMI(i) = 100;
    const DietNetEnergies e = NetEnergiesFromME(doc.meKg[k], 1);
    p.ME(i) = doc.meKg[k] * unit;
    p.NEm(i) = e.NEm * unit;
    p.NEg(i) = e.NEg * unit;
    p.DietCost(i) = doc.costKg[k] * unit;
  }
  return p;
}

// A fixed-width field of a report line, from its first to its last character (counted from 1).
double FieldAt(const std::string& line, size_t first, size_t last) {
  EXPECT_GE(line.size(), last) << line;
  const std::string text = line.substr(first - 1, last - first + 1);
  EXPECT_EQ(text.find("n/a"), std::string::npos) << line;
  return std::stod(text);
}

// The figures of the days `first` to `last` of the grid, in the report's units.
struct DayFigures {
  double days, dmi, inSBW, outSBW, gain, fc, inCW, outCW, carcassGain, carcassFC, cost;
};

DayFigures FromGrid(const SimulationRecord& ctx, int32_t first, int32_t last, bool metric) {
  const double unit = metric ? 1 : kKgPerLb;
  double dmi = 0, cost = 0;
  for (int32_t d = first; d <= last; ++d) {
    dmi += ctx.DailyDMI(d);
    cost += ctx.DailyDMI(d) * ctx.DailyDietCost(d);
  }
  const double n = last - first + 1;
  const double gain = (ctx.DailySBW(last) - ctx.DailySBW(first - 1)) / n;
  const double carcassGain = (ctx.DailyCW(last) - ctx.DailyCW(first - 1)) / n;
  return {n,
          dmi / n / unit,
          ctx.DailySBW(first - 1) / unit,
          ctx.DailySBW(last) / unit,
          gain / unit,
          dmi / n / gain,
          ctx.DailyCW(first - 1) / unit,
          ctx.DailyCW(last) / unit,
          carcassGain / unit,
          dmi / n / carcassGain,
          cost / n};
}

// A printed figure is the computed one rounded to its two decimals.
void ExpectPrinted(double printed, double figure, const std::string& what) {
  EXPECT_NEAR(printed, figure, 0.0051) << what;
}

// Fields of a growth-report row after its mean intake, and of a feed-efficiency band: the
// character positions their fields end at.
constexpr size_t kGrowthEnds[] = {3, 9, 17, 26, 36, 43, 49, 59, 69, 76, 82, 88};
constexpr size_t kBandEnds[] = {7, 12, 19, 28, 38, 46, 52, 61, 71, 79, 85, 91};
constexpr size_t kGrowthWidths[] = {3, 3, 5, 7, 7, 6, 5, 6, 6, 5, 5, 4};
constexpr size_t kBandWidths[] = {7, 3, 5, 7, 7, 6, 5, 6, 6, 6, 5, 4};

std::vector<double> Fields(const std::string& line, const size_t (&ends)[12], const size_t (&widths)[12], size_t from) {
  std::vector<double> fields;
  for (size_t i = from; i < 12; ++i) fields.push_back(FieldAt(line, ends[i] - widths[i] + 1, ends[i]));
  return fields;
}

void ExpectRow(const std::vector<double>& printed, const DayFigures& f, const std::string& what) {
  const double expected[] = {f.dmi, f.inSBW, f.outSBW, f.gain, f.fc, f.inCW, f.outCW, f.carcassGain, f.carcassFC, f.cost};
  const char* const names[] = {"DMI", "in SBW", "out SBW", "gain", "FC", "in CW", "out CW", "carcass gain",
                               "carcass FC", "cost"};
  ASSERT_EQ(printed.size(), 11u) << what;
  ExpectPrinted(printed[0], f.days, what + ", days");
  for (size_t i = 0; i < 10; ++i) ExpectPrinted(printed[i + 1], expected[i], what + ", " + names[i]);
}

void PrintTo(const Document& doc, std::ostream* os) { *os << doc.name; }

class ReportDays : public ::testing::TestWithParam<Document> {};

TEST_P(ReportDays, EveryRowCoversTheDaysItNames) {
  const Document& doc = GetParam();
  ui::PromptScript script;  // a too-short question takes its default, Yes

  GroupRunWindow window;
  window.ReadPeriods = [&](GroupPeriods& p) { p = PeriodsOf(doc); };
  window.FindEnvironmentFile = [](std::string&) { return false; };
  window.GetEnvironmentInfo = [](double, DayEnvironment& env, bool, std::string&) { return env = {}, true; };
  window.SetResultGridLabels = [] {};
  window.SetBusyPointer = [](bool) {};
  window.SetResultGridRows = [](int32_t) {};
  window.ShowModelWarnings = [](const std::string&) {};
  window.SetResults = window.ClearReport = window.GrowthReport = window.FeedEfficiencyReport =
      window.SummaryReport = window.ShowReportTab = [] {};
  const GroupRunInputs in = InputsOf(doc);
  GroupSimulation run(in, window, SimulationContext);
  ASSERT_TRUE(run.Run()) << (script.messages().empty() ? "" : script.messages().back().toStdString());
  SimulationRecord& ctx = SimulationContext;

  // The diet of each day as the run fed it, before the growth report numbers the days.
  std::vector<int> dietOf(static_cast<size_t>(ctx.SimulationDays) + 1);
  for (int32_t d = 0; d <= ctx.SimulationDays; ++d) dietOf[static_cast<size_t>(d)] = ctx.DailyPeriod(d);

  ResultInputs inputs;
  inputs.PeriodsText = in.Cell(5);
  inputs.PeriodDays = run.Periods.Days;
  inputs.ModelSettings = in.ModelSettings;
  inputs.Metric = doc.metric;
  for (size_t k = 0; k < 5; ++k) inputs.Check7[k] = in.Check7[k];
  inputs.FirstDateText = in.Cell(0);
  inputs.FirstSimulationDate = run.FirstSimulationDate;

  // Growth report: one table per end point, a row per period and the total row.
  std::vector<std::string> lines;
  GrowthReportBeef(ctx, inputs, [&](const std::string& line) { lines.push_back(line); });
  const int shownSlots[] = {1, 2, 4};
  size_t at = 1;
  int tables = 0;
  for (int k : shownSlots) {
    const int32_t E = ctx.EndPointDay(k);
    SCOPED_TRACE("end point " + std::to_string(k) + " on day " + std::to_string(E));
    ASSERT_GT(E, 0);
    at += 7;  // name line and head
    int32_t next = 1;  // the first day the next row must start on
    for (; at < lines.size() && lines[at][0] != '-'; ++at) {
      const std::string& row = lines[at];
      const int period = static_cast<int>(FieldAt(row, 1, 3));
      const int32_t days = static_cast<int32_t>(FieldAt(row, 7, 9));
      const int32_t first = next, last = next + days - 1;
      // The row's days are the days the run fed the period's diet, and no other.
      for (int32_t d = first; d <= last; ++d) ASSERT_EQ(dietOf[static_cast<size_t>(d)], period) << "day " << d;
      if (last < E) EXPECT_NE(dietOf[static_cast<size_t>(last) + 1], period) << "period " << period << " ends early";
      if (last < E && period > 0) EXPECT_EQ(days, doc.days[static_cast<size_t>(period - 1)]);  // whole periods
      ExpectRow(Fields(row, kGrowthEnds, kGrowthWidths, 1), FromGrid(ctx, first, last, doc.metric),
                "period " + std::to_string(period));
      next = last + 1;
    }
    EXPECT_EQ(next, E + 1) << "the rows cover days 1 to the end-point day";
    const std::string& total = lines.at(at + 1);
    ASSERT_EQ(total.substr(0, 6), "Total ");
    std::vector<double> printed = {FieldAt(total, 7, 9), FieldAt(total, 11, 17)};
    for (double x : Fields(total, kGrowthEnds, kGrowthWidths, 3)) printed.push_back(x);
    ExpectRow(printed, FromGrid(ctx, 1, E, doc.metric), "total");
    at += 3;  // hyphens, total, empty line
    ++tables;
  }
  EXPECT_EQ(tables, 3);

  // The total rows agree with the summary report's columns of the same end points.
  const ResultInputs summaryInputs = inputs;
  const SummaryColumns columns = ComputeSummaryColumns(ctx, summaryInputs);
  for (int k : shownSlots) {
    const SummaryColumn& c = columns.Column[static_cast<size_t>(k)];
    const DayFigures total = FromGrid(ctx, 1, ctx.EndPointDay(k), true);
    EXPECT_NEAR(c.ADG, total.gain, 1e-9) << k;
    EXPECT_NEAR(c.FeedConversion, total.fc, 1e-9) << k;
    EXPECT_NEAR(c.CarcassFeedConversion, total.carcassFC, 1e-9) << k;
    EXPECT_NEAR(c.TotalDMI / c.Day, total.dmi, 1e-9) << k;
    EXPECT_NEAR(c.CostItem[2] / c.Day, total.cost, 1e-9) << k;
  }

  // Feed-efficiency bands: each band's days run from the day after its in-weight's day to the
  // day of its out-weight.
  const auto band = FeedEfficiencyReportLines(ctx, doc.metric, in.ModelSettings, "Apr/06/2026 08:00");
  const double unit = doc.metric ? 1 : kKgPerLb;
  int32_t lastDay = 0;
  for (int k = 1; k <= 5; ++k) lastDay = std::max(lastDay, ctx.EndPointDay(k));
  int bands = 0;
  double previousOut = -1;
  for (size_t i = 8; i < band.size() && band[i][0] != '-'; ++i) {
    const std::string& row = band[i];
    SCOPED_TRACE(row);
    const std::vector<double> printed = Fields(row, kBandEnds, kBandWidths, 1);
    const int32_t days = static_cast<int32_t>(printed[0]);
    int32_t start = 0;
    const double in = printed[2], out = printed[3];
    while (start <= lastDay && std::fabs(ctx.DailySBW(start) / unit - in) > 0.0051) ++start;
    ASSERT_LE(start + days, lastDay);
    if (previousOut >= 0) EXPECT_DOUBLE_EQ(in, previousOut);  // the bands follow one another
    previousOut = out;
    ExpectRow(printed, FromGrid(ctx, start + 1, start + days, doc.metric), "band");
    ++bands;
  }
  EXPECT_GE(bands, 1);
  SimulationContext = SimulationRecord();
}

INSTANTIATE_TEST_SUITE_P(
    Groups, ReportDays,
    ::testing::Values(
        Document{"OnePeriod30DaysMetric", true, 330, 560, {30}, {2.9}, {0.16}, 20},
        Document{"OnePeriod400DaysEnglish", false, 250, 560, {400}, {2.9}, {0.16}, 250},
        Document{"ThreePeriods30DaysEnglish", false, 330, 560, {10, 10, 10}, {2.7, 2.9, 3.1}, {0.14, 0.16, 0.18}, 15},
        Document{"ThreePeriods400DaysMetric", true, 250, 560, {120, 150, 130}, {2.7, 2.9, 3.1}, {0.14, 0.16, 0.18}, 200},
        Document{"FivePeriods30DaysMetric",
                 true,
                 330,
                 560,
                 {6, 6, 6, 6, 6},
                 {2.6, 2.7, 2.8, 2.9, 3.0},
                 {0.13, 0.14, 0.15, 0.16, 0.17},
                 14},
        // The diets change on days 61, 141, 221 and 311.
        Document{"FivePeriods400DaysEnglish",
                 false,
                 250,
                 560,
                 {60, 80, 80, 90, 90},
                 {2.6, 2.7, 2.8, 2.9, 3.0},
                 {0.13, 0.14, 0.15, 0.16, 0.17},
                 230}),
    [](const ::testing::TestParamInfo<Document>& info) { return std::string(info.param.name); });

}  // namespace
