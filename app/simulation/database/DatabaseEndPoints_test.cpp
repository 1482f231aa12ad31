// The end-point search of the database run and the maturity-degree stretch, on daily series
// made for each case.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseEndPoints.h"
#include "app/simulation/database/MaturityDegree.h"

namespace ruvx {
namespace {

rt::DoubleArray Series(const std::vector<double>& values) { return rt::DoubleArray::of(values); }

// A weight that rises by `gain` a day from `start` over days 0 to `last`.
std::vector<double> Line(double start, double gain, int last) {
  std::vector<double> v;
  for (int d = 0; d <= last; ++d) v.push_back(start + gain * d);
  return v;
}

SimulationRecord Search(std::vector<double> sbw, std::vector<double> yg, double afsbw, double saleSBW) {
  SimulationRecord ctx;
  const int32_t last = static_cast<int32_t>(sbw.size()) - 1;
  ctx.DailySBW = Series(sbw);
  ctx.DailyYG = Series(yg);
  ctx.DailyEBF = Series(std::vector<double>(sbw.size(), 0));
  ctx.CurrentAFSBW = afsbw;
  ctx.DesiredSaleSBW = saleSBW;
  ctx.DesiredYG = 3;
  for (long k = 0; k <= 9; ++k) ctx.EndPointDay(k) = 0;
  FindDatabaseEndPoints(ctx, last, false, 0);
  return ctx;
}

// A yield grade of 3 from `day` on (never when -1), 1 before.
std::vector<double> YieldGradeFrom(int day, int last) {
  std::vector<double> yg(static_cast<size_t>(last) + 1, 1);
  if (day >= 0)
    for (int d = day; d <= last; ++d) yg[static_cast<size_t>(d)] = 3;
  return yg;
}

TEST(DatabaseEndPoints, OneEndPointADayAndTheSaleWeightOnlyAfterTheYieldGrade) {
  const struct {
    const char* name;
    double afsbw, saleSBW;
    int yieldGradeDay;
    int expected[4];  // Select, low Choice, yield grade, sale weight
  } cases[] = {
      // Select from 460.7 kg (day 61), low Choice from 500 kg (day 100), the sale weight passed
      // on day 50 and the yield grade on day 150: the sale weight follows on day 151.
      {"yield grade late", 500, 450, 150, {61, 100, 150, 151}},
      {"yield grade never", 500, 450, -1, {61, 100, 0, 0}},
      {"weights never", 2000, 450, 20, {0, 0, 20, 50}},
  };
  for (const auto& c : cases) {
    const SimulationRecord ctx = Search(Line(400, 1, 200), YieldGradeFrom(c.yieldGradeDay, 200), c.afsbw, c.saleSBW);
    const long k[] = {1, 2, 3, 5};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ctx.EndPointDay(k[i]), c.expected[i]) << c.name << " end point " << k[i];
  }
}

TEST(DatabaseEndPoints, TwoEndPointsFirstHoldingOnOneDay) {
  // 400 kg to day 119, 600 kg from day 120: Select and low Choice both first hold on day 120.
  std::vector<double> sbw(201, 400);
  for (size_t d = 120; d <= 200; ++d) sbw[d] = 600;
  const SimulationRecord ctx = Search(sbw, YieldGradeFrom(-1, 200), 500, 9999);
  EXPECT_EQ(ctx.EndPointDay(1), 120);
  EXPECT_EQ(ctx.EndPointDay(2), 121);
}

TEST(DatabaseEndPoints, AWeightExactlyAtTheSelectLimitReachesIt) {
  std::vector<double> sbw(11, 400);
  for (size_t d = 5; d <= 10; ++d) sbw[d] = (1 - 0.0786) * 500;
  EXPECT_EQ(Search(sbw, YieldGradeFrom(-1, 10), 500, 9999).EndPointDay(1), 5);
  // Met on day 0, which reads as "not reached": taken again the next day.
  EXPECT_EQ(Search(std::vector<double>(3, 480), YieldGradeFrom(-1, 2), 500, 9999).EndPointDay(1), 1);
}

TEST(DatabaseEndPoints, ConfidenceIntervalFindsTheYieldGradeByBodyFat) {
  SimulationRecord ctx;
  ctx.DailySBW = Series(std::vector<double>(11, 100));
  ctx.DailyYG = Series(std::vector<double>(11, 9));
  ctx.DailyEBF = Series(Line(20, 1, 10));
  ctx.CurrentAFSBW = 1000;
  ctx.DesiredYG = 3;
  FindDatabaseEndPoints(ctx, 10, true, 25.5);
  EXPECT_EQ(ctx.EndPointDay(3), 6);
}

struct Stretch {
  rt::DoubleArray sbw, cw, dmi, ffm;
  double totalDMI = 0, totalFFM = 0, meanFFM = 0, meanDMI = 0, kleiber = 0;
  rt::DoubleArray gain{0, 2}, efficiency{0, 2}, weights{0, 2, 0, 2};
  float tolerance = 1.0f;

  void Run(int32_t days, double finalSBW, double begin, double end, bool outside, bool outputToInput) {
    FeefEfficiencySameMaturityDegree(days, finalSBW, sbw, cw, dmi, ffm, begin, end, totalDMI, totalFFM, meanFFM,
                                     meanDMI, gain, efficiency, kleiber, weights, outside, outputToInput, tolerance);
  }
};

// Shrunk weight 200 + 4 d, carcass 0.6 of it, intake 8 + 0.01 d, maintenance 3.
Stretch Growing(int last) {
  Stretch s;
  std::vector<double> sbw = Line(200, 4, last), cw, dmi, ffm;
  for (int d = 0; d <= last; ++d) {
    cw.push_back(0.6 * sbw[static_cast<size_t>(d)]);
    dmi.push_back(8 + 0.01 * d);
    ffm.push_back(3);
  }
  s.sbw = Series(sbw);
  s.cw = Series(cw);
  s.dmi = Series(dmi);
  s.ffm = Series(ffm);
  return s;
}

TEST(MaturityDegree, ToleranceRule) {
  const struct {
    float given, used;
  } cases[] = {{0, 0.01f}, {-1, 0.01f}, {100, 0.01f}, {250, 0.01f}, {2.5f, 0.025f}};
  for (const auto& c : cases) {
    Stretch s = Growing(100);
    s.tolerance = c.given;
    s.Run(100, 400, 0.7, 0.9, false, false);
    EXPECT_FLOAT_EQ(s.tolerance, c.used) << c.given;
  }
}

TEST(MaturityDegree, BeginDay10EndDay40) {
  // Targets 240 (day 10) and 360 (day 40) of a final weight of 400.
  Stretch s = Growing(100);
  s.Run(100, 400, 0.6, 0.9, false, false);
  EXPECT_DOUBLE_EQ(s.weights(1, 0), 240);
  EXPECT_DOUBLE_EQ(s.weights(0, 0), 360);
  // Day d's intake makes the gain from day d - 1 to d: the 30 days 11 to 40 make the gain from
  // day 10 to day 40.
  double sum = 0;
  for (int d = 11; d <= 40; ++d) sum += 8 + 0.01 * d;
  EXPECT_DOUBLE_EQ(s.totalDMI, sum);
  EXPECT_DOUBLE_EQ(s.meanDMI, sum / 30);
  EXPECT_DOUBLE_EQ(s.totalFFM, 90);
  EXPECT_DOUBLE_EQ(s.meanFFM, 3);
  EXPECT_DOUBLE_EQ(s.gain(0), 4);
  EXPECT_DOUBLE_EQ(s.gain(1), 2.4);
  EXPECT_DOUBLE_EQ(s.efficiency(0), sum / 30 / 4);
  EXPECT_DOUBLE_EQ(s.efficiency(1), sum / 30 / 2.4);
  EXPECT_DOUBLE_EQ(s.kleiber, 4000 / std::pow(300, 0.75));
  // Output to input: grams of gain per kg of intake.
  Stretch t = Growing(100);
  t.Run(100, 400, 0.6, 0.9, false, true);
  EXPECT_DOUBLE_EQ(t.efficiency(0), 4000 / (sum / 30));
  // A constant intake is its own mean.
  Stretch u = Growing(100);
  for (long d = 0; d <= 100; ++d) u.dmi(d) = 10;
  u.Run(100, 400, 0.6, 0.9, false, false);
  EXPECT_DOUBLE_EQ(u.meanDMI, 10);
}

TEST(MaturityDegree, AWeightAtTheToleranceLimitDoesNotMatch) {
  // 1 % of the target 300 is 3: the weight 297 on day 24.25 is never met, 296 and 304 are the
  // neighbours; 304 on day 26 is 4 off. With weights every 3 kg, 297 is exactly at the limit.
  Stretch s = Growing(100);
  for (long d = 0; d <= 100; ++d) s.sbw(d) = 294 + 3 * d;
  s.Run(100, 300, 0.99, 1.0, false, false);
  // Target 297: 294 (day 0) is 3 off, not within; day 1 hits it exactly.
  EXPECT_DOUBLE_EQ(s.weights(1, 0), 297);
}

TEST(MaturityDegree, BeginDegreeReachedOnDayZeroIsFoundOnDayZero) {
  // The begin target 200 is the weight of day 0; the end target 360 is reached on day 40.
  Stretch s = Growing(100);
  s.Run(100, 400, 0.5, 0.9, false, false);
  EXPECT_DOUBLE_EQ(s.weights(1, 0), 200);
  EXPECT_DOUBLE_EQ(s.gain(0), 4);  // (360 - 200) / 40
  double sum = 0;
  for (int d = 1; d <= 40; ++d) sum += 8 + 0.01 * d;
  EXPECT_DOUBLE_EQ(s.totalDMI, sum);
  EXPECT_DOUBLE_EQ(s.meanDMI, sum / 40);
}

TEST(MaturityDegree, EndDegreeNeverReached) {
  Stretch s = Growing(30);  // up to 320 kg; the end target is 360
  s.Run(30, 400, 0.6, 0.9, false, false);
  EXPECT_EQ(s.gain(0), 0);
  EXPECT_EQ(s.meanDMI, 0);
  EXPECT_EQ(s.kleiber, 0);
  EXPECT_DOUBLE_EQ(s.weights(0, 0), 360);  // the target stays
  // Computed anyway: from the begin day (10) to the last day.
  Stretch t = Growing(30);
  t.Run(30, 400, 0.6, 0.9, true, false);
  EXPECT_DOUBLE_EQ(t.weights(0, 0), 320);
  EXPECT_DOUBLE_EQ(t.gain(0), 4);
  EXPECT_DOUBLE_EQ(t.meanFFM, 3);
}

TEST(MaturityDegree, BothDegreesOnTheSameDay) {
  Stretch s = Growing(100);
  // Targets 241 and 242: both within 1 % of the 240 kg of day 10, neither of 236 on day 9.
  s.Run(100, 400, 0.6025, 0.605, false, false);
  EXPECT_EQ(s.totalDMI, 0);  // no day lies after the begin day up to the end day
  EXPECT_EQ(s.totalFFM, 0);
  EXPECT_EQ(s.meanDMI, 0);
  EXPECT_EQ(s.gain(0), 0);
  EXPECT_EQ(s.efficiency(0), 0);
  EXPECT_EQ(s.kleiber, 0);
}

TEST(MaturityDegree, EfficienciesOfNoIntakeOrNoGain) {
  Stretch s = Growing(100);
  for (long d = 0; d <= 100; ++d) s.dmi(d) = 0;
  s.Run(100, 400, 0.6, 0.9, false, true);
  EXPECT_EQ(s.efficiency(0), 0);
  EXPECT_EQ(s.efficiency(1), 0);
  // Without output to input, a carcass that does not gain leaves its efficiency 0 alone.
  Stretch t = Growing(100);
  for (long d = 0; d <= 100; ++d) t.cw(d) = 100;
  t.Run(100, 400, 0.6, 0.9, false, false);
  EXPECT_GT(t.efficiency(0), 0);
  EXPECT_EQ(t.efficiency(1), 0);
}

}  // namespace
}  // namespace ruvx
