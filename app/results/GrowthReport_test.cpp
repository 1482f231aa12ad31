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

// Periods entered as 60, 90 and 50 days: the run feeds period 1 on days 1 to 60, period 2 on
// days 61 to 150, period 3 on days 151 to 200 and repeats it on day 201. A row of days a to b
// starts at the weights of day a - 1.
INSTANTIATE_TEST_SUITE_P(
    Days, GrowthReportEndPoint,
    ::testing::Values(
        // Inside period 2: period 1 whole, period 2 up to day 120.
        EndPointCase{120,
                     {"  1    60    8.00   300.00    360.00   1.00  8.00    180.00    210.00   0.50 16.00  2.00",
                      "  2    60    8.00   360.00    420.00   1.00  8.00    210.00    240.00   0.50 16.00  2.00"},
                     "Total 120    8.00   300.00    420.00   1.00  8.00    180.00    240.00   0.50 16.00  2.00"},
        // On the last day of period 1: one row, its end weights those of day 60.
        EndPointCase{60,
                     {"  1    60    8.00   300.00    360.00   1.00  8.00    180.00    210.00   0.50 16.00  2.00"},
                     "Total  60    8.00   300.00    360.00   1.00  8.00    180.00    210.00   0.50 16.00  2.00"},
        // On the first day of period 2: period 1 whole, then that one day, its intake and its
        // gain from day 60, as the daily grid shows them.
        EndPointCase{61,
                     {"  1    60    8.00   300.00    360.00   1.00  8.00    180.00    210.00   0.50 16.00  2.00",
                      "  2     1    8.00   360.00    361.00   1.00  8.00    210.00    210.50   0.50 16.00  2.00"},
                     "Total  61    8.00   300.00    361.00   1.00  8.00    180.00    210.50   0.50 16.00  2.00"},
        // On day 1, the first fed day: its gain from day 0.
        EndPointCase{1,
                     {"  1     1    8.00   300.00    301.00   1.00  8.00    180.00    180.50   0.50 16.00  2.00"},
                     "Total   1    8.00   300.00    301.00   1.00  8.00    180.00    180.50   0.50 16.00  2.00"},
        // On the last day of the last period: every period with the days entered for it.
        EndPointCase{200,
                     {"  1    60    8.00   300.00    360.00   1.00  8.00    180.00    210.00   0.50 16.00  2.00",
                      "  2    90    8.00   360.00    450.00   1.00  8.00    210.00    255.00   0.50 16.00  2.00",
                      "  3    50    8.00   450.00    500.00   1.00  8.00    255.00    280.00   0.50 16.00  2.00"},
                     "Total 200    8.00   300.00    500.00   1.00  8.00    180.00    280.00   0.50 16.00  2.00"},
        // On the day past the periods, which repeats the last period's diet: it is that period's.
        EndPointCase{201,
                     {"  1    60    8.00   300.00    360.00   1.00  8.00    180.00    210.00   0.50 16.00  2.00",
                      "  2    90    8.00   360.00    450.00   1.00  8.00    210.00    255.00   0.50 16.00  2.00",
                      "  3    51    8.00   450.00    501.00   1.00  8.00    255.00    280.50   0.50 16.00  2.00"},
                     "Total 201    8.00   300.00    501.00   1.00  8.00    180.00    280.50   0.50 16.00  2.00"}),
    [](const ::testing::TestParamInfo<EndPointCase>& info) { return "Day" + std::to_string(info.param.endDay); });

// The intake of a row is that of its own days: an intake that grows by the day shows whether a
// row took in a day of its neighbour or the bought state of day 0.
TEST(GrowthReport, EachRowTakesTheIntakeAndCostOfItsOwnDays) {
  SimulationRecord record = SteadyRecord(205);
  for (int d = 0; d <= 205; ++d) {
    record.DailyDMI(d) = d == 0 ? 50 : 5 + 0.02 * d;
    record.DailyDietCost(d) = d <= 60 ? 0.2 : 0.4;  // period 2's diet from day 61
  }
  record.EndPointDay(1) = 120;
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;
  const auto lines = ReportLines(record, inputs);
  ASSERT_EQ(lines.size(), 14u);
  // Days 1 to 60: 5.61 kg/d at 0.20 $/kg; days 61 to 120: 6.81 kg/d at 0.40 $/kg.
  EXPECT_EQ(lines[8], "  1    60    5.61   300.00    360.00   1.00  5.61    180.00    210.00   0.50 11.22  1.12");
  EXPECT_EQ(lines[9], "  2    60    6.81   360.00    420.00   1.00  6.81    210.00    240.00   0.50 13.62  2.72");
  EXPECT_EQ(lines[11], "Total 120    6.21   300.00    420.00   1.00  6.21    180.00    240.00   0.50 12.42  1.92");
}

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
  EXPECT_EQ(lines[8], "  1    60   17.64   661.38    793.65   2.20  8.00    396.83    462.96   1.10 16.00  2.00");
  EXPECT_EQ(lines[9], "  2    60   17.64   793.65    925.93   2.20  8.00    462.96    529.10   1.10 16.00  2.00");
  EXPECT_EQ(lines[11], "Total 120   17.64   661.38    925.93   2.20  8.00    396.83    529.10   1.10 16.00  2.00");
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
  ASSERT_EQ(lines.size(), 1u + 12u + 12u + 1u);
  EXPECT_EQ(lines[1], "Select");
  EXPECT_EQ(lines[13], "Sale SBW");
  EXPECT_EQ(lines[13 + 10], "Total  61    8.00   300.00    361.00   1.00  8.00    180.00    210.50   0.50 16.00  2.00");
  EXPECT_EQ(record.DailyPeriod(1), 1);
  EXPECT_EQ(record.DailyPeriod(60), 1);
  EXPECT_EQ(record.DailyPeriod(61), 2);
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
       60,
       true,
       {"  1    60    8.00   300.00    300.00   0.00   n/a    180.00    210.00   0.50 16.00  2.00",
        "Total  60    8.00   300.00    300.00   0.00   n/a    180.00    210.00   0.50 16.00  2.00"}}};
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

// A period of no days feeds no one: the run goes on with the next period, and so do the rows.
TEST(GrowthReport, APeriodWithoutDaysHasNoRowAndTheNextFollows) {
  SimulationRecord record = SteadyRecord(205);
  record.EndPointDay(1) = 110;
  ResultInputs inputs = BasicInputs();
  inputs.PeriodDays(2) = 0;
  inputs.Check7[0] = 1;
  const auto lines = ReportLines(record, inputs);
  ASSERT_EQ(lines.size(), 14u);
  EXPECT_EQ(lines[8], "  1    60    8.00   300.00    360.00   1.00  8.00    180.00    210.00   0.50 16.00  2.00");
  EXPECT_EQ(lines[9], "  3    50    8.00   360.00    410.00   1.00  8.00    210.00    235.00   0.50 16.00  2.00");
  EXPECT_EQ(lines[11], "Total 110    8.00   300.00    410.00   1.00  8.00    180.00    235.00   0.50 16.00  2.00");
  EXPECT_EQ(record.DailyPeriod(61), 3);
}

}  // namespace
