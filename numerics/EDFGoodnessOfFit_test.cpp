/*
 * Checks goodness-of-fit statistics for a normal, an exponential or an already transformed sample
 * against worked figures. The EDFGOF tests pass a one-based sample through Evaluate, which gathers
 * the outputs of STAT_EDFGOF in a Fit. Those outputs start at a sentinel, so a test can also prove
 * that a figure was left unwritten. The later tests call STATS and PValue directly, with
 * hand-built arrays.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

constexpr double kUnset = -777;

// Values go to elements 1..n; element 0 exists but is not filled here.
DoubleArray Sample(const std::vector<double>& values) {
  DoubleArray a(0, static_cast<long>(values.size()));
  for (std::size_t i = 0; i < values.size(); ++i) a(static_cast<long>(i) + 1) = values[i];
  return a;
}

struct Fit {
  DoubleArray z;
  double xbar = kUnset, S2 = kUnset, D = kUnset, V = kUnset, W2 = kUnset, W2P = kUnset,
         U2 = kUnset, U2P = kUnset, a2 = kUnset, A2P = kUnset;
  int16_t iFault = -1;
  explicit Fit(long n) : z(0, n) { z.fill(kUnset); }
};

// n is passed apart from w, so a test can claim fewer or more points than the sample holds.
Fit Evaluate(MathFunc& m, const DoubleArray& w, int32_t n, int16_t iTest, bool adjusted) {
  Fit f(n);
  m.STAT_EDFGOF(w, f.z, n, f.xbar, f.S2, f.D, f.V, f.W2, f.W2P, f.U2, f.U2P, f.a2, f.A2P,
                f.iFault, iTest, adjusted);
  return f;
}

const std::vector<double> kWeights = {148, 154, 158, 160, 161, 162, 166, 170, 182, 195, 236};

TEST(EDFGOF, NormalCaseWithStephensModifications) {
  MathFunc m;
  Fit f = Evaluate(m, Sample(kWeights), 11, 2, true);
  EXPECT_EQ(f.iFault, 0);
  EXPECT_DOUBLE_EQ(f.xbar, 172);
  // The squared deviations sum to 6226, and 6226 / 10 = 622.6: the divisor is n - 1.
  EXPECT_NEAR(f.S2, 622.6, 1e-10);
  EXPECT_NEAR(f.D, 0.92356, 5e-6);
  EXPECT_NEAR(f.V, 1.54413, 5e-6);
  EXPECT_NEAR(f.W2, 0.171368, 5e-7);
  EXPECT_NEAR(f.U2, 0.149949, 5e-7);
  EXPECT_NEAR(f.a2, 1.02893, 5e-6);
  EXPECT_NEAR(f.W2P, 0.01252, 5e-6);
  EXPECT_NEAR(f.U2P, 0.01591, 5e-6);
  EXPECT_NEAR(f.A2P, 0.01045, 5e-6);
  for (long i = 1; i < 11; ++i) EXPECT_LT(f.z(i), f.z(i + 1)) << "fitted values ascend";
  EXPECT_NEAR(f.z(1), m.STAT_NormProb1((148 - 172) / std::sqrt(622.6), false), 1e-15);
}

TEST(EDFGOF, NormalCaseWithoutModificationsTakesTheLevelsFromThePlainStatistics) {
  MathFunc m;
  std::vector<double> shuffled(kWeights.rbegin(), kWeights.rend());
  auto w = Sample(shuffled);
  Fit f = Evaluate(m, w, 11, 2, false);
  EXPECT_EQ(f.iFault, 0);
  EXPECT_NEAR(f.D, 0.259215, 5e-7);
  // V is the sum of the largest deviations above and below, whereas D is the larger of the two.
  EXPECT_NEAR(f.V, 0.259215 + 0.168063, 2e-6);
  EXPECT_NEAR(f.a2, 0.946772, 5e-7);
  // The level is higher than the 0.01045 of the modified case because the plain 0.946772 is
  // smaller than 1.02893.
  EXPECT_NEAR(f.A2P, 0.01666, 5e-6);
  EXPECT_EQ(w(1), 236) << "the caller's sample is not sorted";
}

TEST(EDFGOF, FullySpecifiedCaseLeavesTheFitAndTheLevelsAlone) {
  MathFunc m;
  // With iTest 1 the values serve as probabilities themselves. Sorted, they sit midway in steps of
  // 1/5: D = 0.2 - 0.1 = 0.1, V = 0.1 + 0.1, and W2 keeps just its constant term 1 / (12 * 5).
  auto w = Sample({0.9, 0.7, 0.5, 0.3, 0.1});
  Fit f = Evaluate(m, w, 5, 1, false);
  EXPECT_EQ(f.iFault, 0);
  EXPECT_NEAR(f.D, 0.1, 1e-15);
  EXPECT_NEAR(f.V, 0.2, 1e-15);
  EXPECT_NEAR(f.W2, 1.0 / 60, 1e-15);
  EXPECT_NEAR(f.U2, 1.0 / 60, 1e-15);
  EXPECT_NEAR(f.a2, 0.130083, 5e-7);
  for (double v : {f.xbar, f.S2, f.W2P, f.U2P, f.A2P}) EXPECT_EQ(v, kUnset);
  EXPECT_EQ(f.z(1), kUnset);
  EXPECT_EQ(w(1), 0.9);

  Fit adjusted = Evaluate(m, w, 5, 1, true);
  const double r = std::sqrt(5.0);
  EXPECT_NEAR(adjusted.D, 0.1 * (r + 0.12 + 0.11 / r), 1e-15);
  // (1/60 - 0.4/5 + 0.6/25) * (1 + 1/5) = -0.0472.
  EXPECT_NEAR(adjusted.W2, -0.0472, 1e-12) << "a negative modified W2 is returned as it is";
  EXPECT_EQ(adjusted.a2, f.a2) << "A2 has no modification in this case";
  EXPECT_EQ(adjusted.W2P, kUnset);
}

TEST(EDFGOF, ExponentialCase) {
  MathFunc m;
  auto w = Sample({0.2, 1.5, 0.7, 3.1, 0.05, 0.9, 2.2});
  Fit f = Evaluate(m, w, 7, 3, false);
  EXPECT_EQ(f.iFault, 0);
  const double mean = (0.2 + 1.5 + 0.7 + 3.1 + 0.05 + 0.9 + 2.2) / 7;
  EXPECT_NEAR(f.xbar, mean, 1e-15);
  EXPECT_EQ(f.S2, kUnset);
  // The smallest value, 0.05, comes first in z although it is fifth in the sample.
  EXPECT_NEAR(f.z(1), 1 - std::exp(-0.05 / mean), 1e-15);
  EXPECT_GT(f.A2P, 0.05) << "an exponential-looking sample is not rejected";
  EXPECT_LE(f.A2P, 1);

  Fit adjusted = Evaluate(m, w, 7, 3, true);
  EXPECT_NEAR(adjusted.a2, f.a2 * (1 + 0.3 / 7), 1e-14);
  EXPECT_NEAR(adjusted.D, (f.D - 0.2 / 7) * (std::sqrt(7.0) + 0.26 + 0.5 / std::sqrt(7.0)),
              1e-14);
}

TEST(EDFGOF, FaultCodes) {
  MathFunc m;
  auto w = Sample({0.3, 0.6, 0.9});
  // The two codes just outside the accepted range 1 to 3.
  for (int16_t t : {0, 4}) {
    Fit f = Evaluate(m, w, 3, t, false);
    EXPECT_EQ(f.iFault, 1) << t;
    EXPECT_EQ(f.D, kUnset);
  }
  // The minimum size depends on the case: two points suffice for iTest 1 but not for iTest 2.
  EXPECT_EQ(Evaluate(m, w, 1, 1, false).iFault, 2);
  EXPECT_EQ(Evaluate(m, w, 2, 2, false).iFault, 2);
  EXPECT_EQ(Evaluate(m, w, 2, 1, false).iFault, 0);

  // Both ends of the unit interval are refused, since A2 takes logarithms of z and 1 - z.
  Fit f = Evaluate(m, Sample({0.3, 1, 0.5}), 3, 1, false);
  EXPECT_EQ(f.iFault, 4);
  EXPECT_EQ(f.D, kUnset);
  EXPECT_EQ(Evaluate(m, Sample({0.3, 0, 0.5}), 3, 1, false).iFault, 4);

  // Equal values give zero variance, so nothing can be standardised; the mean and variance are
  // still written before the fault.
  f = Evaluate(m, Sample({4, 4, 4}), 3, 2, false);
  EXPECT_EQ(f.iFault, 5);
  EXPECT_EQ(f.S2, 0);
  EXPECT_EQ(f.xbar, 4);

  f = Evaluate(m, Sample({-1, -2, 0.5}), 3, 3, false);
  EXPECT_EQ(f.iFault, 6);
  EXPECT_NEAR(f.xbar, -2.5 / 3, 1e-15);
  // The mean is positive here, but the value 0 transforms to 1 - exp(0) = 0, hence code 4 and not
  // 6.
  EXPECT_EQ(Evaluate(m, Sample({0, 2, 3}), 3, 3, false).iFault, 4);

  // A count beyond the array raises a run-time error instead of setting iFault.
  EXPECT_EQ(rt::ErrorOf([&] { Evaluate(m, w, 4, 1, false); }), 9);
}

TEST(STATS, ThreeEvenlySpacedValues) {
  MathFunc m;
  // Element 0 is a placeholder. D is 0.25 from both sides: 0.25 - 0 at the first point and 1 -
  // 0.75 at the last.
  auto z = DoubleArray::of({0, 0.25, 0.5, 0.75});
  double D = kUnset, V = kUnset, W2 = kUnset, U2 = kUnset, a2 = kUnset;
  int16_t iFault = -1;
  m.STATS(z, 3, D, V, W2, U2, a2, iFault);
  EXPECT_EQ(iFault, 0);
  EXPECT_EQ(D, 0.25);
  EXPECT_EQ(V, 0.5);
  EXPECT_NEAR(W2, 0.041667, 5e-7);
  EXPECT_NEAR(U2, 0.041667, 5e-7);
  EXPECT_NEAR(a2, 0.269431, 5e-7);
}

TEST(STATS, TinyValuesAreRaisedSoThatA2StaysFinite) {
  MathFunc m;
  auto z = DoubleArray::of({0, 1e-300, 0.5, 0.75});
  double D, V, W2, U2, a2;
  int16_t iFault = -1;
  m.STATS(z, 3, D, V, W2, U2, a2, iFault);
  EXPECT_EQ(iFault, 0);
  // The raised value is written back into the caller's array.
  EXPECT_EQ(z(1), 1e-37);
  EXPECT_TRUE(std::isfinite(a2));
}

TEST(PValue, RowsOfTheNormalA2Table) {
  MathFunc m;
  // Three cut points separate four coefficient rows. For t = 0.5, row 3 gives exp(0.9177 - 4.279 *
  // 0.5 - 1.38 * 0.25) = 0.20871; rows 1 and 2 give 1 minus the exponential.
  auto cut = DoubleArray::of({0, 0.2, 0.34, 0.6});
  DoubleArray coef(1, 4, 1, 3);
  const double rows[4][3] = {{-13.436, 101.14, -223.73}, {-8.318, 42.796, -59.938},
                             {0.9177, -4.279, -1.38}, {1.2937, -5.709, 0.0186}};
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 3; ++j) coef(k + 1, j + 1) = rows[k][j];
  struct Case {
    double t, p;
  } cases[] = {{0.1, 0.99615}, {0.5, 0.20871}, {1.0, 0.01232}};
  for (const auto& c : cases) EXPECT_NEAR(m.PValue(c.t, cut, coef), c.p, 5e-6) << c.t;
  // A cut point takes the higher row.
  EXPECT_DOUBLE_EQ(m.PValue(0.6, cut, coef),
                   std::exp(1.2937 + 0.6 * (-5.709 + 0.6 * 0.0186)));
  EXPECT_DOUBLE_EQ(m.PValue(0.2, cut, coef),
                   1 - std::exp(-8.318 + 0.2 * (42.796 + 0.2 * -59.938)));
}

}  // namespace
}  // namespace calvora
