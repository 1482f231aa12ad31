/*
 * Checks the end-point functions on small hand-filled records, without running the growth model.
 * RecordOfDays supplies sized series, and each test fills in the days and targets its function
 * reads. The weights are chosen to sit exactly on, just above or below a threshold, so that
 * swapping a strict comparison for an inclusive one changes the expected day.
 */
#include <gtest/gtest.h>

#include "app/shell/ProgramState.h"
#include "app/simulation/group/EndPoints.h"

namespace {

using ruvx::SimulationRecord;

// `last` is the final index, not a count: 40 gives days 0 to 40.
SimulationRecord RecordOfDays(int32_t last) {
  SimulationRecord r;
  r.SimulationDays = last;
  r.SizeDailySeries();
  r.DailyHideAdj.redim(0, last);
  return r;
}

TEST(YieldGradeConfidence, NarrowsTheTargetsByTheChosenInterval) {
  EXPECT_NEAR(ruvx::YieldGradeSpread(4), 1.003177, 1e-6);
  SimulationRecord r;
  r.DesiredYG = 4;
  r.MinDesiredYG = 3.2;
  r.MaxDesiredYG = 3.9;
  // At yield grade 4 the body fat is about 36.19 and the margin 4.85586 * 1.003177 * 1.283742677,
  // about 6.25, which leaves 29.94.
  const double ebf = ruvx::ApplyYieldGradeConfidence(r, ruvx::ConfidenceMultiplier(0));
  EXPECT_NEAR(ebf, 29.94, 0.005);
  EXPECT_NEAR(r.MinDesiredYG, 2.406, 0.0005);
  EXPECT_NEAR(r.MaxDesiredYG, 3.105, 0.0005);
  EXPECT_EQ(r.DesiredYG, 4);
  // The returned body fat depends on DesiredYG alone, so zeroing the other two targets does not
  // affect it.
  r.MinDesiredYG = r.MaxDesiredYG = 0;
  EXPECT_NEAR(ruvx::ApplyYieldGradeConfidence(r, ruvx::ConfidenceMultiplier(2)), 26.62, 0.005);
  EXPECT_EQ(ruvx::ConfidenceMultiplier(-1), 0);
}

TEST(FindEndPoints, FirstDayFromDayOneThatMeetsEachTest) {
  SimulationRecord r = RecordOfDays(40);
  r.CurrentAFSBW = 500;
  r.DesiredSaleSBW = 480;
  r.DesiredYG = 3;
  // Same expression as in FindEndPoints, so days 10 to 19 equal the threshold exactly and must not
  // count.
  const double select = (1 - 0.0786) * 500;
  for (int d = 0; d <= 40; ++d) {
    // Steps: 400, the Select threshold from day 10, 470 from day 20, the sale weight 480 from day
    // 25 and the final weight 500 from day 30.
    r.DailySBW(d) = d < 10 ? 400 : d < 20 ? select : d < 25 ? 470 : d < 30 ? 480 : 500;
    r.DailyYG(d) = d < 33 ? (d == 31 ? 3 : 2) : 3.5;
    // Body fat equals the day number, so a threshold of 17 is met on day 17 exactly.
    r.DailyEBF(d) = d;
  }
  r.DailySBW(12) = select + 1e-9;  // strictly above the Select weight
  // A preset value shows that the search leaves slot 4 alone.
  r.EndPointDay(4) = 7;
  ruvx::FindEndPoints(r, 0, 0, true, true);
  EXPECT_EQ(r.EndPointDay(1), 12);
  EXPECT_EQ(r.EndPointDay(6), -18);
  EXPECT_EQ(r.EndPointDay(8), 42);
  EXPECT_EQ(r.EndPointDay(2), 30);  // equal to the adjusted final weight counts
  // Here 0 is a computed result, 30 - 30, and not a missing day.
  EXPECT_EQ(r.EndPointDay(7), 0);
  EXPECT_EQ(r.EndPointDay(9), 60);
  EXPECT_EQ(r.EndPointDay(3), 33);  // a YG equal to the desired one does not count
  EXPECT_EQ(r.EndPointDay(5), 30);  // equal to the sale weight does not count
  EXPECT_EQ(r.EndPointDay(4), 7);

  // Under the confidence interval the body fat decides, equality included; greyed decides nothing.
  for (int k = 1; k <= 9; ++k) r.EndPointDay(k) = 0;
  ruvx::FindEndPoints(r, 1, 17, false, true);
  EXPECT_EQ(r.EndPointDay(3), 17);
  EXPECT_EQ(r.EndPointDay(6), 0);
  EXPECT_EQ(r.EndPointDay(7), 0);
  // Cleared again, since a day left from the previous search would stop the new one from being
  // recorded.
  for (int k = 1; k <= 9; ++k) r.EndPointDay(k) = 0;
  ruvx::FindEndPoints(r, 2, 17, false, false);
  EXPECT_EQ(r.EndPointDay(3), 0);
}

TEST(FindEndPoints, AGroupAboveSelectFromTheStartIsSelectOnDayOne) {
  SimulationRecord r = RecordOfDays(5);
  r.CurrentAFSBW = 500;
  r.DesiredSaleSBW = 1e9;
  r.DesiredYG = 99;
  // 470 exceeds 460.7 from day 0 on; that hit stores 0, which still reads as not reached, so day 1
  // is stored next.
  for (int d = 0; d <= 5; ++d) r.DailySBW(d) = 470;
  ruvx::FindEndPoints(r, 0, 0, true, false);
  EXPECT_EQ(r.EndPointDay(1), 1);
  EXPECT_EQ(r.EndPointDay(6), -29);
  EXPECT_EQ(r.EndPointDay(2), 0);
}

TEST(MissingEndPoints, ForcedToTheLastCoveredDayWithANotice) {
  SimulationRecord r = RecordOfDays(101);
  r.EndPointDay(1) = 50;
  r.EndPointDay(4) = 0;
  // Covers the three states: 1 asks, 0 does not, and neither does 2. Select is asked for but
  // already met on day 50.
  const int asked[5] = {1, 1, 0, 1, 2};
  EXPECT_TRUE(ruvx::EndPointsMissing(r, asked));
  const std::string notice = ruvx::ForceMissingEndPoints(r, asked, true, true);
  // The notice names the day the end points are set to, the last day the periods cover.
  EXPECT_EQ(notice,
            "The following growth period(s) was(were) not enought to meet the requirement and was(were) set to  100 "
            "days\r\n\r\nUSDA low Choice grade\r\nUser-input Background lot");
  EXPECT_EQ(r.EndPointDay(1), 50);
  EXPECT_EQ(r.EndPointDay(2), 100);
  EXPECT_EQ(r.EndPointDay(3), 0);
  EXPECT_EQ(r.EndPointDay(4), 100);
  EXPECT_EQ(r.EndPointDay(5), 0);  // a greyed box does not ask
  EXPECT_FALSE(ruvx::EndPointsMissing(r, asked));
  // The forced low Choice day takes its sensitivity days along; Select was met and keeps its own.
  EXPECT_EQ(r.EndPointDay(7), 70);
  EXPECT_EQ(r.EndPointDay(9), 130);
  // Day 50 was set by hand without its sensitivity days, so zeros here prove that forcing skipped
  // Select.
  EXPECT_EQ(r.EndPointDay(6), 0);
  EXPECT_EQ(r.EndPointDay(8), 0);
}

TEST(DressingCalibration, MovesTheCurveThroughTheHistoricalValue) {
  SimulationRecord r = RecordOfDays(10);
  for (int d = 0; d <= 10; ++d) {
    r.DailySBW(d) = 300 + d;
    r.DailyCWP(d) = 58 + 0.1 * d;
    // A placeholder that shows the carcass weight is recomputed from percentage and body weight,
    // not shifted.
    r.DailyCW(d) = 1;
  }
  const SimulationRecord before = r;
  // Each pair breaks one precondition: no percentage, day 0, and a day past the last one, 10.
  for (auto [pct, day] : {std::pair{0.0, 5}, std::pair{63.0, 0}, std::pair{63.0, 11}}) {
    ruvx::CalibrateDressing(r, pct, day);
    for (int d = 0; d <= 10; ++d) {
      EXPECT_EQ(r.DailyCWP(d), before.DailyCWP(d));
      EXPECT_EQ(r.DailyCW(d), before.DailyCW(d));
    }
  }
  // The last day itself is accepted. Its 59 % becomes 63, so each day rises by 4 points.
  ruvx::CalibrateDressing(r, 63, 10);
  EXPECT_DOUBLE_EQ(r.DailyCWP(10), 63);
  EXPECT_DOUBLE_EQ(r.DailyCWP(0), 62);
  EXPECT_DOUBLE_EQ(r.DailyCW(0), 62 * 300 / 100.0);
  EXPECT_DOUBLE_EQ(r.DailyCW(4), r.DailyCWP(4) * 304 / 100);
}

TEST(CopyModelOutputs, EveryCopiedRowToItsSeriesAndTheWorkingRowsLeftOut) {
  SimulationRecord r = RecordOfDays(2);
  rt::DoubleArray out(0, 34, 0, 2);
  // Row times 100 plus day makes each cell unique, so a value such as 2402 reveals its source: row
  // 24, day 2.
  for (long row = 1; row <= 34; ++row)
    for (long d = 0; d <= 2; ++d) out(row, d) = row * 100 + d;
  ruvx::CopyModelOutputs(out, r);
  EXPECT_EQ(r.DailySBW(2), 102);
  EXPECT_EQ(r.DailyTI(1), 1301);
  EXPECT_EQ(r.DailyRE(0), 1600);
  EXPECT_EQ(r.DailyFFM(2), 2202);
  EXPECT_EQ(r.DailyEFG(2), 2402);
  EXPECT_EQ(r.DailyYG(1), 3201);
  EXPECT_EQ(r.DailyHideAdj(2), 3402);
  // No model row is copied into this series, so it keeps its initial zero.
  EXPECT_EQ(r.DailyNEmAdj(2), 0);
}

}  // namespace
