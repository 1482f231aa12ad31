/*
 * Checks STAT_ShapiroWilk and STAT_Poly of MathFunc against fixed results. Sample turns plain
 * values into an array counted from 1, and Evaluate makes one call with INIT false and returns its
 * outputs as a Result. Tests that need a second call pass INIT and the coefficients of the first
 * Result back to MathFunc themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

// The bounds run from 0 to the size and the values fill 1 to n; element 0 is no part of the
// sample.
DoubleArray Sample(const std::vector<double>& values) {
  DoubleArray a(0, static_cast<long>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i) + 1) = values[i];
  return a;
}

// ProbSW and iFault start at -1, which no test expects, so a call that leaves them unset shows up
// in the checks.
struct Result {
  bool INIT = false;
  DoubleArray a;
  double SW = 0, ProbSW = -1;
  int32_t iFault = -1;
};

Result Evaluate(MathFunc& m, const DoubleArray& data, int32_t n, int32_t n1, int32_t n2,
            double sw = 0) {
  Result r;
  r.a.redim(1, std::max(n2, 1));
  r.SW = sw;
  m.STAT_ShapiroWilk(r.INIT, data, n, n1, n2, r.a, r.SW, r.ProbSW, r.iFault);
  return r;
}

const std::vector<double> kWeights = {148, 154, 158, 160, 161, 162, 166, 170, 182, 195, 236};

TEST(ShapiroWilk, ElevenWeightsAreFarFromNormal) {
  MathFunc m;
  auto data = Sample(kWeights);
  Result r = Evaluate(m, data, 11, 11, 5);
  EXPECT_EQ(r.iFault, 0);
  EXPECT_TRUE(r.INIT);
  EXPECT_NEAR(r.SW, 0.78881, 5e-6);
  EXPECT_NEAR(r.ProbSW, 0.006704, 5e-7);
  // The coefficients of the lower half are positive and decrease.
  for (long i = 1; i < 5; ++i) EXPECT_GT(r.a(i), r.a(i + 1)) << i;
  EXPECT_GT(r.a(5), 0);
}

TEST(ShapiroWilk, OrderSignAndShiftOfTheSampleDoNotChangeW) {
  MathFunc m;
  std::vector<double> shuffled = {236, 160, 148, 195, 162, 154, 170, 161, 182, 158, 166};
  auto data = Sample(shuffled);
  const DoubleArray before = data;
  Result r = Evaluate(m, data, 11, 11, 5);
  EXPECT_NEAR(r.SW, 0.78881, 5e-6);
  EXPECT_EQ(data.elements(), before.elements());

  // Subtracting 400 makes every value negative, 236 becoming -164. W must stay the same up to
  // rounding, hence the tolerances.
  std::vector<double> negative;
  for (double v : shuffled) negative.push_back(v - 400);
  Result shifted = Evaluate(m, Sample(negative), 11, 11, 5);
  EXPECT_NEAR(shifted.SW, r.SW, 1e-12);
  EXPECT_NEAR(shifted.ProbSW, r.ProbSW, 1e-10);
}

TEST(ShapiroWilk, ThreeValuesHaveAnExactLevel) {
  MathFunc m;
  Result r = Evaluate(m, Sample({4, 1, 2}), 3, 3, 1);
  EXPECT_EQ(r.iFault, 0);
  // By hand: (0.70711 * (4 - 1))^2 = 4.5, divided by the sum of squared deviations from the mean,
  // 4.6667, gives 0.96429.
  EXPECT_NEAR(r.SW, 0.96429, 5e-6);
  EXPECT_NEAR(r.ProbSW, 0.6369, 5e-5);
  EXPECT_EQ(r.a(1), 0.70711);

  r = Evaluate(m, Sample({1, 2, 3}), 3, 3, 1);
  EXPECT_NEAR(r.SW, 1, 1e-9);
  EXPECT_NEAR(r.ProbSW, 0.999999, 2e-6);
}

TEST(ShapiroWilk, CensoredSampleOfTwentyFive) {
  MathFunc m;
  std::vector<double> values;
  for (int i = 25; i >= 1; --i) values.push_back(i);
  // n is 25 but n1 is 20, so five values count as censored.
  Result r = Evaluate(m, Sample(values), 25, 20, 12);
  EXPECT_EQ(r.iFault, 0);
  EXPECT_NEAR(r.SW, 0.94824, 5e-6);
  EXPECT_NEAR(r.ProbSW, 0.3675, 5e-5);
}

TEST(ShapiroWilk, FaultCodes) {
  MathFunc m;
  std::vector<double> seven = {3, 1, 4, 1.5, 9, 2.6, 5};
  EXPECT_EQ(Evaluate(m, Sample(seven), 7, 7, 3).iFault, 0);
  // Seven values need three coefficients; room for two is refused before any are computed, so INIT
  // stays false.
  Result r = Evaluate(m, Sample(seven), 7, 7, 2);
  EXPECT_EQ(r.iFault, 3);
  EXPECT_EQ(r.ProbSW, 1);
  EXPECT_EQ(r.SW, 1);
  EXPECT_FALSE(r.INIT);

  r = Evaluate(m, Sample({2, 1}), 2, 2, 1);
  EXPECT_EQ(r.iFault, 1);
  EXPECT_EQ(r.ProbSW, 1);
  EXPECT_EQ(r.SW, 1);

  r = Evaluate(m, Sample(seven), 7, 2, 3);
  EXPECT_EQ(r.iFault, 1) << "fewer than three observed";
  EXPECT_TRUE(r.INIT) << "the coefficients are computed before the test";

  std::vector<double> many;
  for (int i = 1; i <= 25; ++i) many.push_back(std::sqrt(i));
  // Censoring one of 19 values gives code 4, and so does claiming 8 observed values out of 7.
  EXPECT_EQ(Evaluate(m, Sample(many), 19, 18, 9).iFault, 4);
  EXPECT_EQ(Evaluate(m, Sample(seven), 7, 8, 3).iFault, 4);
  // Here 21 of 25 values, a share of 0.84, are censored.
  r = Evaluate(m, Sample(many), 25, 4, 12);
  EXPECT_EQ(r.iFault, 5);
  EXPECT_TRUE(r.INIT);
  EXPECT_EQ(Evaluate(m, Sample({5, 5, 5, 5, 5}), 5, 5, 2).iFault, 6);
}

TEST(ShapiroWilk, ANegativeSwAsksOnlyForTheLevel) {
  MathFunc m;
  Result fromData = Evaluate(m, Sample(kWeights), 11, 11, 5);
  // Equal values alone would give fault 6, so iFault 0 shows that W came from the negated SW and
  // not from the data.
  Result level = Evaluate(m, Sample({1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), 11, 11, 5, -fromData.SW);
  EXPECT_EQ(level.iFault, 0);
  EXPECT_NEAR(level.SW, fromData.SW, 1e-15);
  EXPECT_NEAR(level.ProbSW, fromData.ProbSW, 1e-12);

  level = Evaluate(m, Sample(kWeights), 11, 11, 5, -0.9);
  EXPECT_DOUBLE_EQ(level.SW, 0.9);
}

TEST(ShapiroWilk, ASecondCallReusesTheCallersCoefficients) {
  MathFunc m;
  auto data = Sample(kWeights);
  Result r = Evaluate(m, data, 11, 11, 5);
  const double w = r.SW;
  // INIT is now true, so r.a is an input. SW is positive again, so W is worked out from the data.
  m.STAT_ShapiroWilk(r.INIT, data, 11, 11, 5, r.a, r.SW, r.ProbSW, r.iFault);
  EXPECT_EQ(r.SW, w);
  for (long i = 1; i <= 5; ++i) r.a(i) = 6 - i;  // other weights, used as they stand
  m.STAT_ShapiroWilk(r.INIT, data, 11, 11, 5, r.a, r.SW, r.ProbSW, r.iFault);
  EXPECT_NE(r.SW, w);
}

TEST(ShapiroWilk, AShortCoefficientArrayFails) {
  MathFunc m;
  Result r;
  // Five coefficients are asked for but the bounds end at 2, which raises subscript error 9.
  DoubleArray shortA(1, 2);
  EXPECT_EQ(rt::ErrorOf([&] {
              m.STAT_ShapiroWilk(r.INIT, Sample(kWeights), 11, 11, 5, shortA, r.SW, r.ProbSW,
                                 r.iFault);
            }),
            9);
}

TEST(ShapiroWilk, AnOddSampleMayGiveTheMiddleScoreAPlace) {
  MathFunc m;
  // The sixth place belongs to the middle value of eleven; its coefficient is 0, so W matches the
  // five-coefficient result.
  Result r = Evaluate(m, Sample(kWeights), 11, 11, 6);
  EXPECT_EQ(r.iFault, 0);
  EXPECT_EQ(r.a(6), 0);
  EXPECT_NEAR(r.SW, 0.78881, 5e-6);
}

TEST(Poly, HornerFromTheHighestCoefficient) {
  MathFunc m;
  auto c = DoubleArray::of({0, 1, 2, 3});
  // The leading 0 is not part of the polynomial: 1 + 2*2 + 3*4 = 17. With one coefficient the
  // result is 1 whatever the argument.
  EXPECT_EQ(m.STAT_Poly(c, 3, 2), 17);
  EXPECT_EQ(m.STAT_Poly(c, 1, 2), 1);
}

}  // namespace
}  // namespace calvora
