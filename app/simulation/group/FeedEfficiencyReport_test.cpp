#include <gtest/gtest.h>

#include "app/shell/ProgramState.h"
#include "app/simulation/group/FeedEfficiencyReport.h"

namespace {

using ruvx::SimulationRecord;

const std::string kStamp = "Dec/17/2026 04:30";
const std::string kTitle = "                 -*-*- ADJUSTED FEED EFFICIENCY REPORT -*-*-              " + kStamp;
const std::string kEquals(91, '=');
const std::string kHyphens(91, '-');
const std::string kHead1 = "                             Shrunk Body Basis                 Carcass Basis";
const std::string kHead2 = "                     -------------------------------  -------------------------------      ";
const std::string kHead3 = "Maturity Days  DMI   InWeight  OutWeight  Gain   FC   InWeight  OutWeight  Gain   FC   Cost";
const std::string kHeadKg = "Degree       (kg/d)   (kg)       (kg)   (kg/d)  F/G    (kg)       (kg)   (kg/d)        $/d";

rt::DoubleArray Settings() {
  rt::DoubleArray s(0, 18);
  s(15) = 0.4536;
  return s;
}

// A group gaining 10 kg a day from 300 kg (50 % of 600 kg), carcass 60 % of shrunk weight.
SimulationRecord SteadyGroup(int32_t lowChoiceDay) {
  SimulationRecord r;
  r.SimulationDays = 40;
  r.SizeDailySeries();
  r.CurrentAFSBW = 600;
  r.EndPointDay(2) = lowChoiceDay;
  for (int d = 0; d <= 40; ++d) {
    r.DailySBW(d) = 300 + 10 * d;
    r.DailyCW(d) = 0.6 * r.DailySBW(d);
    r.DailyDMI(d) = 8;
    r.DailyDietCost(d) = 0.2;
  }
  return r;
}

TEST(FeedEfficiencyReport, RowsBetweenMaturityDegreesExactly) {
  const auto lines = ruvx::FeedEfficiencyReportLines(SteadyGroup(30), true, Settings(), kStamp);
  // 50 % is met on day 0, so that band opens on day 1 at the day-1 weight. A band from day a to
  // day b counts the intake of days a + 1 to b, the days its gain is made on. The cost is that of
  // the intake: 8 kg at 0.20 $/kg a day.
  const std::vector<std::string> expected = {
      kTitle, "", kEquals, kHead1, kHead2, kHead3, kHeadKg, kHyphens,
      " 50-60%    5   8.00   310.00    360.00   10.00  0.80   186.00    216.00    6.00  1.33  1.60",
      " 60-70%    6   8.00   360.00    420.00   10.00  0.80   216.00    252.00    6.00  1.33  1.60",
      " 70-80%    6   8.00   420.00    480.00   10.00  0.80   252.00    288.00    6.00  1.33  1.60",
      " 80-90%    6   8.00   480.00    540.00   10.00  0.80   288.00    324.00    6.00  1.33  1.60",
      "90-100%    6   8.00   540.00    600.00   10.00  0.80   324.00    360.00    6.00  1.33  1.60",
      kHyphens,
      "Predicted kg at 50, 60, 70, 80, 90, 100% are: 300.0, 360.0, 420.0,  480.0,  540.0,  600.0",
      "", "\f"};
  EXPECT_EQ(lines, expected);
  for (size_t i : {2u, 4u, 5u, 7u, 8u, 13u}) EXPECT_EQ(lines[i].size(), 91u) << i;
  EXPECT_EQ(lines[3].size(), 76u);
  EXPECT_EQ(lines[6].size(), 90u);
}

TEST(FeedEfficiencyReport, BandsNotReachedByTheLastEndPointAreLeftOut) {
  // Up to day 26 the group reaches 90 % (day 24) but not 100 %: no 90-100 % row.
  auto lines = ruvx::FeedEfficiencyReportLines(SteadyGroup(26), true, Settings(), kStamp);
  ASSERT_EQ(lines.size(), 16u);
  EXPECT_EQ(lines[11].substr(0, 7), " 80-90%");
  EXPECT_EQ(lines[12], kHyphens);

  // No end point reached: only day 0 is looked at and no row is printed.
  lines = ruvx::FeedEfficiencyReportLines(SteadyGroup(0), true, Settings(), kStamp);
  ASSERT_EQ(lines.size(), 12u);
  EXPECT_EQ(lines[7], kHyphens);
  EXPECT_EQ(lines[8], kHyphens);
}

TEST(FeedEfficiencyReport, EnglishUnitsConvertWeightsAndIntakeOnly) {
  const auto lines = ruvx::FeedEfficiencyReportLines(SteadyGroup(30), false, Settings(), kStamp);
  EXPECT_EQ(lines[6], "Degree       (lb/d)   (lb)       (lb)   (lb/d)  F/G    (lb)       (lb)   (lb/d)        $/d");
  // 8 kg/d = 17.64 lb/d; 310 kg = 683.42 lb; FC and the cost a day as in metric.
  EXPECT_EQ(lines[8],
            " 50-60%    5  17.64   683.42    793.65   22.05  0.80   410.05    476.19   13.23  1.33  1.60");
  EXPECT_EQ(lines[14].substr(0, 45), "Predicted lb at 50, 60, 70, 80, 90, 100% are:");
}

TEST(FeedEfficiencyReport, ZeroGainAndTooManyDaysShowNotAvailable) {
  SimulationRecord r;
  r.SimulationDays = 1200;
  r.SizeDailySeries();
  r.CurrentAFSBW = 600;
  r.EndPointDay(5) = 1200;
  for (int d = 0; d <= 1200; ++d) {
    r.DailySBW(d) = d < 1100 ? 540 : 600;  // 90 % from the start, 100 % on day 1100
    r.DailyCW(d) = 300;                    // no carcass gain
    r.DailyDMI(d) = 1;
  }
  const auto lines = ruvx::FeedEfficiencyReportLines(r, true, Settings(), kStamp);
  ASSERT_EQ(lines.size(), 13u);
  const std::string& row = lines[8];
  EXPECT_EQ(row.substr(0, 12), "90-100%  n/a");
  EXPECT_EQ(row.substr(row.size() - 11, 5), "  n/a");  // carcass FC of a zero gain
}

}  // namespace
