#include "app/results/GrowthReport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/results/ResultFixture.h"
#include "platform/runtime/Error.h"

namespace {

using namespace ruvx;
using ruvx::fixture::BasicInputs;
using ruvx::fixture::SteadyRecord;

const std::string kTitle = "                               -*-*- GROWTH REPORT -*-*-              Mar/05/2024 14:07";
const std::vector<std::string> kMetricHead = {
    std::string(88, '='),
    "                          Shrunk Body Basis                 Carcass Basis",
    "                  -------------------------------  -------------------------------  Feed",
    "Per  Days   DMI   InWeight  OutWeight  Gain   FC   InWeight  OutWeight  Gain   FC   Cost",
    "           (kg/d)   (kg)       (kg)   (kg/d) F/G     (kg)       (kg)   (kg/d)        $/d",
    std::string(88, '-'),
};

std::vector<std::string> ReportLines(SimulationRecord& record, const ResultInputs& inputs) {
  std::vector<std::string> lines;
  GrowthReportBeef(record, inputs, [&](const std::string& line) { lines.push_back(line); });
  return lines;
}

std::vector<std::string> Table(const std::string& name, const std::vector<std::string>& head,
                               const std::vector<std::string>& rows, const std::string& total) {
  std::vector<std::string> t = {name};
  t.insert(t.end(), head.begin(), head.end());
  t.insert(t.end(), rows.begin(), rows.end());
  t.push_back(std::string(88, '-'));
  t.push_back(total);
  t.push_back("");
  return t;
}

struct EndPointCase {
  int endDay;
  std::vector<std::string> rows;
  std::string total;
};

// Periods entered as 60, 90 and 50 days; the Select end point on the given day.
class GrowthReportEndPoint : public ::testing::TestWithParam<EndPointCase> {};

TEST_P(GrowthReportEndPoint, ShowsThePeriodsUpToTheEndPointDay) {
  const EndPointCase& c = GetParam();
  SimulationRecord record = SteadyRecord(205);
  record.EndPointDay(1) = c.endDay;
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;

  std::vector<std::string> expected = {kTitle};
  const auto table = Table("Select", kMetricHead, c.rows, c.total);
  expected.insert(expected.end(), table.begin(), table.end());
  expected.push_back("\f");
  EXPECT_EQ(ReportLines(record, inputs), expected);
  for (const auto& row : c.rows) EXPECT_EQ(row.size(), 88u);
}

INSTANTIATE_TEST_SUITE_P(
    Days, GrowthReportEndPoint,
    ::testing::Values(
        // Inside period 2: period 1 has 61 days, period 2 the 59 up to day 120.
        EndPointCase{120,
                     {"  1    61    8.00   301.00    362.00   1.00  8.00    180.50    211.00   0.50 16.00  2.00",
                      "  2    59    8.00   362.00    420.00   0.98  8.14    211.00    240.00   0.49 16.28  2.00"},
                     "Total 120    8.00   301.00    420.00   0.99  8.07    180.50    240.00   0.50 16.13  2.00"},
        // On the last day of period 1: one row, its end weights those of day 61.
        EndPointCase{61,
                     {"  1    61    8.00   301.00    361.00   0.98  8.13    180.50    210.50   0.49 16.27  2.00"},
                     "Total  61    8.00   301.00    361.00   0.98  8.13    180.50    210.50   0.49 16.27  2.00"},
        // On the first day of period 2: period 1 whole, then a row of that one day, with its
        // intake and its gain from day 61, as the daily grid shows them.
        EndPointCase{62,
                     {"  1    61    8.00   301.00    362.00   1.00  8.00    180.50    211.00   0.50 16.00  2.00",
                      "  2     1    8.00   361.00    362.00   1.00  8.00    210.50    211.00   0.50 16.00  2.00"},
                     "Total  62    8.00   301.00    362.00   0.98  8.13    180.50    211.00   0.49 16.26  2.00"},
        // On day 1, the first fed day: its gain from day 0.
        EndPointCase{1,
                     {"  1     1    8.00   300.00    301.00   1.00  8.00    180.00    180.50   0.50 16.00  2.00"},
                     "Total   1    8.00   300.00    301.00   1.00  8.00    180.00    180.50   0.50 16.00  2.00"},
        // On the last day of the last period: every period with its full count.
        EndPointCase{201,
                     {"  1    61    8.00   301.00    362.00   1.00  8.00    180.50    211.00   0.50 16.00  2.00",
                      "  2    90    8.00   362.00    452.00   1.00  8.00    211.00    256.00   0.50 16.00  2.00",
                      "  3    50    8.00   452.00    501.00   0.98  8.16    256.00    280.50   0.49 16.33  2.00"},
                     "Total 201    8.00   301.00    501.00   1.00  8.04    180.50    280.50   0.50 16.08  2.00"}),
    [](const ::testing::TestParamInfo<EndPointCase>& info) { return "Day" + std::to_string(info.param.endDay); });

TEST(GrowthReport, EnglishUnitsConvertIntakeWeightsAndGainsOnly) {
  SimulationRecord record = SteadyRecord(205);
  record.EndPointDay(2) = 120;
  ResultInputs inputs = BasicInputs();
  inputs.Metric = false;
  inputs.Check7[1] = 1;
  const auto lines = ReportLines(record, inputs);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[1], "Low Choice");
  EXPECT_EQ(lines[6], "           (lb/d)   (lb)       (lb)   (lb/d) F/G     (lb)       (lb)   (lb/d)        $/d");
  EXPECT_EQ(lines[8], "  1    61   17.64   663.58    798.06   2.20  8.00    397.93    465.17   1.10 16.00  2.00");
  EXPECT_EQ(lines[9], "  2    59   17.64   798.06    925.93   2.17  8.14    465.17    529.10   1.08 16.28  2.00");
  EXPECT_EQ(lines[11], "Total 120   17.64   663.58    925.93   2.19  8.07    397.93    529.10   1.09 16.13  2.00");
}

TEST(GrowthReport, NoEndPointTickedGivesTitleAndFormFeed) {
  SimulationRecord record = SteadyRecord(10);
  ResultInputs inputs = BasicInputs();
  inputs.Check7 = {2, 0, 2, 0, 0};  // greyed boxes do not count
  EXPECT_EQ(ReportLines(record, inputs), (std::vector<std::string>{kTitle, "\f"}));
}

TEST(GrowthReport, TwoEndPointsGiveTwoTablesInEndPointOrderAndSetDailyPeriod) {
  SimulationRecord record = SteadyRecord(205);
  record.EndPointDay(1) = 120;
  record.EndPointDay(5) = 61;
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;
  inputs.Check7[4] = 1;
  const auto lines = ReportLines(record, inputs);
  ASSERT_EQ(lines.size(), 1u + 12u + 11u + 1u);
  EXPECT_EQ(lines[1], "Select");
  EXPECT_EQ(lines[13], "Sale SBW");
  EXPECT_EQ(lines[13 + 9], "Total  61    8.00   301.00    361.00   0.98  8.13    180.50    210.50   0.49 16.27  2.00");
  EXPECT_EQ(record.DailyPeriod(1), 1);
  EXPECT_EQ(record.DailyPeriod(61), 1);
  EXPECT_EQ(record.DailyPeriod(62), 2);
  EXPECT_EQ(record.DailyPeriod(120), 2);
  EXPECT_EQ(record.DailyPeriod(121), 0);  // beyond every reported end point: untouched
}

TEST(GrowthReport, FigureTooWideForItsFieldPrintsNa) {
  SimulationRecord record = SteadyRecord(205);
  for (int d = 0; d <= 205; ++d) record.DailyDietCost(d) = 12.5;  // 4-character field
  record.EndPointDay(1) = 61;
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;
  const auto lines = ReportLines(record, inputs);
  EXPECT_EQ(lines[8].substr(84), " n/a");
  EXPECT_EQ(lines[8].size(), 88u);
}

// No figure divides by zero: a ratio without a divisor prints "n/a" and the table is whole.
TEST(GrowthReport, ZeroDivisorsPrintNotAvailable) {
  struct Case {
    const char* what;
    int endDay;
    bool noGain;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"end point day 0: nothing fed",
       0,
       false,
       // A day count of 0 prints as blanks, as every 0 in a field without decimals does.
       {"Total         n/a   300.00    300.00    n/a   n/a    180.00    180.00    n/a   n/a   n/a"}},
      {"no gain",
       61,
       true,
       {"  1    61    8.00   300.00    300.00   0.00   n/a    180.50    210.50   0.49 16.27  2.00",
        "Total  61    8.00   300.00    300.00   0.00   n/a    180.50    210.50   0.49 16.27  2.00"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SimulationRecord record = SteadyRecord(205);
    if (c.noGain)
      for (int d = 0; d <= 205; ++d) record.DailySBW(d) = 300;
    record.EndPointDay(1) = c.endDay;
    ResultInputs inputs = BasicInputs();
    inputs.Check7[0] = 1;
    const auto lines = ReportLines(record, inputs);
    ASSERT_EQ(lines.size(), 8u + c.rows.size() + 3u);
    for (size_t i = 0; i + 1 < c.rows.size(); ++i) EXPECT_EQ(lines[8 + i], c.rows[i]);
    EXPECT_EQ(lines[7 + c.rows.size()], std::string(88, '-'));
    EXPECT_EQ(lines[8 + c.rows.size()], c.rows.back());
    EXPECT_EQ(lines[8 + c.rows.size()].size(), 88u);
  }
}

TEST(GrowthReport, PeriodWithoutDaysEndsTheListAndLaterDaysCountInTheTotalsOnly) {
  SimulationRecord record = SteadyRecord(205);
  for (int d = 62; d <= 205; ++d) record.DailyPeriod(d) = 3;  // as the run numbered them
  record.EndPointDay(1) = 120;
  ResultInputs inputs = BasicInputs();
  inputs.PeriodDays(2) = 0;
  inputs.Check7[0] = 1;
  const auto lines = ReportLines(record, inputs);
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[8], "  1    61    8.00   301.00    420.00   1.95  4.10    180.50    240.00   0.98  8.20  2.00");
  EXPECT_EQ(lines[10], "Total 120    8.00   301.00    420.00   0.99  8.07    180.50    240.00   0.50 16.13  2.00");
}

}  // namespace
