/*
 * Runs the model-evaluation, median and correlation members of MathFunc on samples small enough to
 * work by hand. Samples read from index 1 carry a filler at index 0. Outputs are mostly preset, so
 * a statement that was passed over shows as a preset left in place, while an infinite or undefined
 * result shows as stored. Faults that reach the caller are read as numbers through rt::ErrorOf,
 * where 0 stands for none.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

constexpr double kUnset = -777;

// The outputs of STAT_ModelMeasures, all preset to a value no measure takes.
struct Measures {
  double r2 = kUnset, mb = kUnset, MAE = kUnset, pMAE = kUnset, MSEP = kUnset,
         VarMSEP = kUnset, MEF = kUnset, MxE = kUnset, CD = kUnset;
  // Bounds 1 to 5 match the components the member writes; a write outside them would be passed
  // over in silence.
  DoubleArray comp{1, 5};
  Measures() { comp.fill(kUnset); }
};

// Divides by the upper bound, which equals the count of points because the filler at index 0 is
// left out.
double MeanOf(const DoubleArray& a) {
  double s = 0;
  for (long i = 1; i <= a.ubound(); ++i) s += a(i);
  return s / a.ubound();
}

// With size 0 the member takes the count from the upper bound of x. The means cover the whole
// arrays whatever size says.
void Measure(MathFunc& m, const DoubleArray& x, const DoubleArray& y, Measures& r,
             int32_t size = 0) {
  m.STAT_ModelMeasures(x, y, size, MeanOf(x), MeanOf(y), r.r2, r.mb, r.MAE, r.pMAE, r.MSEP,
                       r.VarMSEP, r.comp, r.MEF, r.MxE, r.CD);
}

// The errors y - x are -0.5, 0.5, -0.5 and 1, so their squares sum to 1.75 and MSEP is 1.75 / 4.
// Syy is 8.75 and Sxo 5.25, hence MEF = 1 - 1.75 / 8.75 and CD = 8.75 / 5.25.
TEST(ModelMeasures, FourPointsGiveEveryMeasureAndBothPartitionsAddUpToMsep) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1.5, 1.5, 3.5, 4});
  auto y = DoubleArray::of({0, 1, 2, 3, 5});
  Measures r;
  EXPECT_TRUE(m.STAT_ModelMeasures(x, y, 0, 2.625, 2.75, r.r2, r.mb, r.MAE, r.pMAE, r.MSEP,
                                   r.VarMSEP, r.comp, r.MEF, r.MxE, r.CD)
                  .isEmpty());
  EXPECT_DOUBLE_EQ(r.mb, 0.125);
  EXPECT_DOUBLE_EQ(r.MAE, 0.625);
  EXPECT_NEAR(r.pMAE, 27.916666666666668, 1e-12);
  EXPECT_DOUBLE_EQ(r.MSEP, 0.4375);
  EXPECT_DOUBLE_EQ(r.VarMSEP, 0.140625);
  EXPECT_NEAR(r.MEF, 0.8, 1e-15);
  EXPECT_NEAR(r.CD, 5.0 / 3, 1e-15);
  EXPECT_DOUBLE_EQ(r.MxE, 1);
  EXPECT_NEAR(r.r2, 0.8265060240963854, 1e-14);
  const double expected[] = {0.015625, 0.11574675544703358, 0.3061282445529666,
                             0.04235692771084333, 0.3795180722891569};
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(r.comp(k), expected[k - 1], 1e-14) << k;
  // Both partitions share the squared difference of the means and split the rest, sx^2 + sy^2 - 2
  // r sx sy, in two ways. They add up because the deviations use divisor n and the means passed in
  // are those of the data.
  EXPECT_NEAR(r.comp(1) + r.comp(2) + r.comp(3), r.MSEP, 1e-14);
  EXPECT_NEAR(r.comp(1) + r.comp(4) + r.comp(5), r.MSEP, 1e-14);
}

TEST(ModelMeasures, PerfectPredictionsScoreZeroErrorAndUnitEfficiency) {
  MathFunc m;
  auto y = DoubleArray::of({0, 2, 4, 7, 8});
  Measures r;
  Measure(m, y, y, r);
  for (double v : {r.mb, r.MAE, r.pMAE, r.MSEP, r.VarMSEP, r.MxE}) EXPECT_EQ(v, 0);
  EXPECT_DOUBLE_EQ(r.MEF, 1);
  EXPECT_DOUBLE_EQ(r.CD, 1);
  EXPECT_DOUBLE_EQ(r.r2, 1);
  for (int k = 1; k <= 5; ++k) EXPECT_NEAR(r.comp(k), 0, 1e-14) << k;
}

TEST(ModelMeasures, AConstantOffsetIsAllMeanBiasAndASecondCallRepeatsTheFigures) {
  MathFunc m;
  auto y = DoubleArray::of({0, 1, 4, 2, 9});
  auto x = DoubleArray::of({0, 3, 6, 4, 11});
  Measures r;
  Measure(m, x, y, r);
  EXPECT_DOUBLE_EQ(r.mb, -2);
  EXPECT_DOUBLE_EQ(r.MAE, 2);
  EXPECT_DOUBLE_EQ(r.MSEP, 4);
  EXPECT_DOUBLE_EQ(r.MxE, 2);
  EXPECT_DOUBLE_EQ(r.r2, 1);
  EXPECT_DOUBLE_EQ(r.comp(1), 4);
  for (int k = 2; k <= 5; ++k) EXPECT_NEAR(r.comp(k), 0, 1e-12) << k;

  // The second call starts from filled outputs, so a measure that added to its incoming value
  // would differ.
  Measures again = r;
  Measure(m, x, y, again);
  EXPECT_EQ(again.mb, r.mb);
  EXPECT_EQ(again.MSEP, r.MSEP);
  EXPECT_EQ(again.VarMSEP, r.VarMSEP);
  EXPECT_EQ(again.MEF, r.MEF);
  EXPECT_EQ(again.CD, r.CD);
}

TEST(ModelMeasures, MirroredPredictionsHaveCorrelationMinusOne) {
  MathFunc m;
  auto y = DoubleArray::of({0, 1, 2, 6});
  auto x = DoubleArray::of({0, 5, 4, 0});  // 2 * mean(y) - y
  Measures r;
  Measure(m, x, y, r);
  const double s = std::sqrt(14.0 / 3);  // both population deviations
  EXPECT_NEAR(r.r2, 1, 1e-14);
  // With r = -1 and equal deviations s, component 3 is 2 * (1 + 1) * s * s and component 4 is (s +
  // s)^2.
  EXPECT_NEAR(r.comp(3), 4 * s * s, 1e-12);
  EXPECT_NEAR(r.comp(4), 4 * s * s, 1e-12);
  EXPECT_NEAR(r.comp(1) + r.comp(2) + r.comp(3), r.MSEP, 1e-12);
  EXPECT_NEAR(r.comp(1) + r.comp(4) + r.comp(5), r.MSEP, 1e-12);
}

TEST(ModelMeasures, ObservationsNotAbove0AddNothingToThePercentageButCountInItsDivisor) {
  MathFunc m;
  auto y = DoubleArray::of({0, 0, -2, 4, 5});
  auto x = DoubleArray::of({0, 1, -1, 5, 5});
  Measures r;
  Measure(m, x, y, r);
  // y = 4 against 5 adds 1/4 and the exact y = 5 adds 0; dividing by all four points gives 6.25.
  EXPECT_DOUBLE_EQ(r.pMAE, 100 * (1.0 / 4) / 4);
}

TEST(ModelMeasures, TwoPointsOrFewerWriteNothing) {
  MathFunc m;
  auto y = DoubleArray::of({0, 1, 2, 3});
  Measures r;
  // The explicit size wins over the three points in the arrays, and the return comes before MxE is
  // zeroed.
  Measure(m, y, y, r, 2);
  for (double v : {r.r2, r.mb, r.MAE, r.pMAE, r.MSEP, r.VarMSEP, r.MEF, r.MxE, r.CD})
    EXPECT_EQ(v, kUnset);
  EXPECT_EQ(r.comp(1), kUnset);
}

// Syy is 0 and the squared errors sum to 8, so MEF is 1 - 8 / 0. With sy = 0 the member takes r =
// 0.5 from the caller's 0.25, but r is then multiplied by sy, which reduces component 4 to sx^2.
TEST(ModelMeasures, ConstantObservationsGiveInfiniteOrUndefinedEfficiencyAndKeepR2) {
  MathFunc m;
  auto y = DoubleArray::of({0, 3, 3, 3});
  auto x = DoubleArray::of({0, 1, 3, 5});
  Measures r;
  r.r2 = 0.25;
  Measure(m, x, y, r);
  EXPECT_EQ(r.MEF, -std::numeric_limits<double>::infinity());
  EXPECT_EQ(r.r2, 0.25);
  EXPECT_EQ(r.comp(3), 0);
  EXPECT_EQ(r.comp(5), 0);
  EXPECT_NEAR(r.comp(4), 8.0 / 3, 1e-14);  // sx^2

  Measures same;
  Measure(m, y, y, same);
  EXPECT_TRUE(std::isnan(same.MEF)) << "MSEP = 0 as well";
  EXPECT_TRUE(std::isnan(same.CD)) << "Syy = Sxo = 0";
}

// Here sx is 0, so r becomes sqrt(0.36) = 0.6. Component 4 is (0 - 0.6 * sy)^2 and component 5 is
// (1 - 0.36) * sy^2.
TEST(ModelMeasures, FlatPredictionsAtTheObservedMeanGiveAnInfiniteCdAndUseTheCallersR2) {
  MathFunc m;
  auto y = DoubleArray::of({0, 1, 2, 6});
  auto x = DoubleArray::of({0, 3, 3, 3});
  Measures r;
  r.r2 = 0.36;
  Measure(m, x, y, r);
  EXPECT_EQ(r.CD, std::numeric_limits<double>::infinity());
  EXPECT_EQ(r.r2, 0.36);
  const double sy2 = 14.0 / 3;
  EXPECT_EQ(r.comp(3), 0);
  EXPECT_NEAR(r.comp(4), 0.36 * sy2, 1e-12);
  EXPECT_NEAR(r.comp(5), 0.64 * sy2, 1e-12);
}

TEST(ModelMeasures, MissingElementsSkipTheirStatementsOnly) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2});  // the third point is missing
  auto y = DoubleArray::of({0, 1, 2, 3});
  Measures r;
  DoubleArray shortComp(1, 2);
  shortComp.fill(kUnset);
  // Statements that read x(3) fail and are passed over, but Syy still takes y(3) because it reads
  // no prediction. Components 3 to 5 have no element in shortComp and are skipped the same way.
  EXPECT_EQ(rt::ErrorOf([&] {
              m.STAT_ModelMeasures(x, y, 3, 1.5, 2, r.r2, r.mb, r.MAE, r.pMAE, r.MSEP,
                                   r.VarMSEP, shortComp, r.MEF, r.MxE, r.CD);
            }),
            0);
  EXPECT_EQ(r.MAE, 0) << "divided by 3 although only two points were read";
  EXPECT_DOUBLE_EQ(r.mb, 0);
  EXPECT_DOUBLE_EQ(shortComp(1), 0.25);
  EXPECT_NE(shortComp(2), kUnset);
}

TEST(ResistantR2, PerfectPredictionsGiveOne) {
  MathFunc m;
  auto y = DoubleArray::of({0, 1, 4, 2, 8, 5});
  double r = kUnset, adj = kUnset;
  m.STAT_ResistantR2(5, y, 4, y, r, adj);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(adj, 1);
}

TEST(ResistantR2, MediansOfTheErrorsAndDeviationsWithTheNMinus3Adjustment) {
  MathFunc m;
  auto y = DoubleArray::of({0, 1, 2, 3, 4, 5});
  auto p = DoubleArray::of({0, 2, 2, 3, 3, 7});
  double r = kUnset, adj = kUnset;
  m.STAT_ResistantR2(5, y, 3, p, r, adj);
  // |errors| 1 0 0 1 2: median 1; |deviations| 2 1 0 1 2: median 1
  EXPECT_EQ(r, 0);
  EXPECT_EQ(adj, 1 - 4.0 / 2);
}

// In the first two calls both medians are 0, and 0 / 0 stops the statement before the square. With
// n = 3 the divisor n - 3 is 0, and the plain division is stored as it is: -inf, or undefined when
// 1 - R2 is 0 too.
TEST(ResistantR2, DegenerateSamples) {
  MathFunc m;
  auto y = DoubleArray::of({0, 3, 3, 3, 4, 9});
  auto p = DoubleArray::of({0, 2, 3, 4, 4, 9});
  double r = 0.5, adj = kUnset;
  m.STAT_ResistantR2(5, y, 3, p, r, adj);
  EXPECT_EQ(r, 0.5) << "median deviation 0";
  EXPECT_EQ(adj, 1 - 0.5 * 4 / 2);

  r = 0.5;
  m.STAT_ResistantR2(2, y, 3, p, r, adj);
  EXPECT_EQ(r, 0.5) << "fewer than 3 points have no medians";
  EXPECT_EQ(adj, 1 - 0.5 * 1 / -1.0);

  auto y3 = DoubleArray::of({0, 1, 2, 6});
  auto p3 = DoubleArray::of({0, 1, 2.5, 5});
  m.STAT_ResistantR2(3, y3, 3, p3, r, adj);
  EXPECT_EQ(r, 1 - 0.0625);  // medians 0.5 and 2
  EXPECT_EQ(adj, -std::numeric_limits<double>::infinity());
  m.STAT_ResistantR2(3, y3, 3, y3, r, adj);
  EXPECT_EQ(r, 1);
  EXPECT_TRUE(std::isnan(adj));
}

// The leading 99 lies outside the base-1 samples and would show if read: 3, 1, 2 has median 2, but
// 2.5 with 99.
TEST(Median, OddEvenBase0AndShortArrays) {
  MathFunc m;
  struct Case {
    DoubleArray values;
    bool base0;
    double median;
  } cases[] = {
      {DoubleArray::of({99, 3, 1, 2}), false, 2},
      {DoubleArray::of({99, 4, 1, 3, 2}), false, 2.5},
      {DoubleArray::of({5, -1, 7, 9, -3, 2}), true, 3.5},
      {DoubleArray::of({99, 6, 1, 5, 2, 4, 3}), false, 3.5},
      {DoubleArray::of({99, 4, 1}), false, 0},
      {DoubleArray::of({4, 1}), true, 0},
  };
  for (auto& c : cases) {
    const DoubleArray before = c.values;
    EXPECT_EQ(m.STAT_Median(c.values, c.base0), c.median) << c.values.size() << c.base0;
    EXPECT_EQ(c.values.elements(), before.elements()) << "the caller's array is not sorted";
  }
  auto shifted = DoubleArray::of({5 - 10, -1 - 10, 7 - 10, 9 - 10, -3 - 10, 2 - 10});
  EXPECT_EQ(m.STAT_Median(shifted, true), 3.5 - 10);
  // An array without bounds fails at ubound, before the check for fewer than three values could
  // return 0.
  EXPECT_EQ(rt::ErrorOf([&] { m.STAT_Median(DoubleArray{}); }), 9);
}

TEST(Corr, IdenticalMirroredAndPopulationDeviations) {
  MathFunc m;
  auto x = DoubleArray::of({0, 2, 4, 4, 4, 5, 5, 7, 9});
  DoubleArray neg(0, 8);
  for (long i = 1; i <= 8; ++i) neg(i) = -x(i);
  double mx, my, sx, sy, r, cov;
  m.STAT_Corr(8, x, x, mx, my, sx, sy, r, cov);
  EXPECT_DOUBLE_EQ(mx, 5);
  // The squared deviations sum to 32; divisor 8 gives 2, where 7 would give about 2.14.
  EXPECT_DOUBLE_EQ(sx, 2);  // the population deviation of this classic sample
  EXPECT_EQ(sx, sy);
  EXPECT_NEAR(r, 1, 1e-15);
  EXPECT_DOUBLE_EQ(cov, 4);
  m.STAT_Corr(8, x, neg, mx, my, sx, sy, r, cov);
  EXPECT_DOUBLE_EQ(my, -5);
  EXPECT_NEAR(r, -1, 1e-15);
}

TEST(Corr, AConstantSeriesStoresTheUndefinedCorrelationAndFails) {
  MathFunc m;
  auto x = DoubleArray::of({0, 3, 3, 3});
  auto y = DoubleArray::of({0, 1, 2, 6});
  double mx = 0, my = 0, sx = -1, sy = -1, r = 0, cov = -1;
  EXPECT_EQ(rt::ErrorOf([&] { m.STAT_Corr(3, x, y, mx, my, sx, sy, r, cov); }), 6);
  EXPECT_EQ(mx, 3);
  EXPECT_EQ(sx, 0);
  EXPECT_NEAR(sy, std::sqrt(14.0 / 3), 1e-14);
  EXPECT_EQ(cov, 0);
  EXPECT_TRUE(std::isnan(r));

  sx = -1;
  // With n = 0 the loop does not run and Sxx / 0 fails before SDX is stored.
  EXPECT_EQ(rt::ErrorOf([&] { m.STAT_Corr(0, x, y, mx, my, sx, sy, r, cov); }), 6);
  EXPECT_EQ(mx, 3) << "the first point is taken before the count is looked at";
  EXPECT_EQ(my, 1);
  EXPECT_EQ(sx, -1);
}

}  // namespace
}  // namespace calvora
