// Dressing calibration and the summary values of the daily mode.
#include <gtest/gtest.h>

#include "growth/TivaronRun.h"
#include "growth/TivaronTestArgs.h"

namespace growth::tivaron_model {
namespace {

using growth::testing::TivaronArgs;

// A run of 120 days whose dressing percent rises by 0.01 a day from 59.5 on day 0, so that
// CWP(100) is 60.5.
TivaronRun DressedRun(double DressingDay, double DressingPct) {
  TivaronRun run;
  run.Days = 120;
  run.DressingDay = DressingDay;
  run.DressingPct = DressingPct;
  // Days must be set first, because BindSeries sizes the records from it and zeroes them. The
  // series point into the thread's storage, so the returned copy stays valid only until the next
  // BindSeries on this thread.
  BindSeries(run);
  for (int d = 0; d <= 120; ++d) {
    run.SBW[d] = 300 + d;
    run.CWP[d] = 59.5 + 0.01 * d;
    run.CW[d] = 0;
  }
  return run;
}

TEST(TivaronOutputs, DressingCalibration) {
  struct Case {
    double day, pct;
    long k;  // the day that meets the known percent; -1: no calibration
  };
  // CLng rounds halves to the even day, so 100.5 meets day 100 and 101.5 meets day 102. 0.4 passes
  // the test for a day above 0 and rounds to day 0, while 120.3 is compared unrounded with Days
  // and is refused.
  const Case cases[] = {
      {100, 62, 100}, {0.4, 62, 0},   {120.3, 62, -1}, {120, 62, 120},
      {100.5, 62, 100}, {101.5, 62, 102}, {0, 62, -1},   {100, 0, -1},
  };
  for (const Case& c : cases) {
    TivaronRun run = DressedRun(c.day, c.pct);
    CalibrateDressing(run);
    // For day 100 the shift is 62 - 60.5 = 1.5.
    const double shift = c.k < 0 ? 0 : 62 - (59.5 + 0.01 * c.k);
    if (c.k >= 0) {
      EXPECT_EQ(run.CWP[c.k], 62) << c.day;
    }
    for (int d = 0; d <= 120; ++d) {
      const double CWP = 59.5 + 0.01 * d + shift;
      EXPECT_NEAR(run.CWP[d], CWP, 1e-12) << c.day << " day " << d;
      // Without calibration the early return leaves CW at the 0 that DressedRun stored.
      EXPECT_DOUBLE_EQ(run.CW[d], c.k < 0 ? 0 : run.SBW[d] * run.CWP[d] / 100);
    }
  }
  TivaronRun worked = DressedRun(100, 62);
  CalibrateDressing(worked);
  EXPECT_NEAR(worked.CWP[0] - 59.5, 1.5, 1e-12);
}

TEST(TivaronOutputs, DressingCalibrationInARun) {
  TivaronArgs a(20);
  a.InVar(InVarIndex::DressingDay) = 10;
  a.InVar(InVarIndex::DressingPct) = 65;
  TivaronArgs plain(20);
  a.run();
  plain.run();
  // The shift comes from a twin run without calibration, since the calibrated one no longer shows
  // its original percent.
  const double shift = 65 - plain.out(OutRow::CWP, 10);
  EXPECT_DOUBLE_EQ(a.out(OutRow::CWP, 10), 65);
  for (long d = 0; d <= 20; ++d) {
    EXPECT_DOUBLE_EQ(a.out(OutRow::CWP, d), plain.out(OutRow::CWP, d) + shift) << d;
    EXPECT_DOUBLE_EQ(a.out(OutRow::CW, d), a.out(OutRow::SBW, d) * a.out(OutRow::CWP, d) / 100);
  }
}

TEST(TivaronOutputs, OneDayMeansAreThatDaysValues) {
  TivaronArgs a(1);
  a.DataInArray(InRow::DietCost, 0) = 9;  // day 0 enters no sum
  // Counting day 0 would give 9.25 instead of 0.25.
  a.DataInArray(InRow::DietCost, 1) = 0.25;
  a.run();
  EXPECT_EQ(a.OutVar(OutVarIndex::MeanDietCost), 0.25);
  EXPECT_EQ(a.OutVar(OutVarIndex::MeanDMI), a.out(OutRow::DMI, 1));
  EXPECT_EQ(a.OutVar(OutVarIndex::TotalDMI), a.out(OutRow::DMI, 1));
  EXPECT_EQ(a.OutVar(OutVarIndex::MeanFFM), a.out(OutRow::FFM, 1));
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::TotalFeedCost), 0.25 * a.out(OutRow::DMI, 1));
  EXPECT_EQ(a.out(OutRow::FeedCostDay, 1), a.OutVar(OutVarIndex::TotalFeedCost));
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::ADG), a.out(OutRow::SBW, 1) - 400);
  EXPECT_EQ(a.OutVar(0), 0);  // element 0 is the caller's
}

TEST(TivaronOutputs, MeanDietCostIsNotWeightedByIntake) {
  TivaronArgs a(2);
  a.DataInArray(InRow::DietCost, 1) = 0.1;
  a.DataInArray(InRow::DietCost, 2) = 0.3;
  a.run();
  const double DMI1 = a.out(OutRow::DMI, 1), DMI2 = a.out(OutRow::DMI, 2);
  // With equal intakes a weighted mean would also be 0.2 and the test would prove nothing. Intakes
  // of 8 and 10 would give 3.8 / 18, about 0.211.
  ASSERT_NE(DMI1, DMI2);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::MeanDietCost), 0.2);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::TotalFeedCost), 0.1 * DMI1 + 0.3 * DMI2);
}

// An end weight of 370 would give (370 - 400) / 30 = -1, which the summary raises to 0. The
// average still uses the real end weight, and only the first and last days enter it.
TEST(TivaronOutputs, FallingWeightReportsNoGain) {
  TivaronArgs a(30);
  a.setWeighings({{0, 400}, {15, 380}, {30, 370}});
  a.run();
  EXPECT_LT(a.out(OutRow::SBW, 30), 400);
  EXPECT_EQ(a.OutVar(OutVarIndex::ADG), 0);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::AverageSBW), (400 + a.out(OutRow::SBW, 30)) / 2);
}

}  // namespace
}  // namespace growth::tivaron_model
