/*
 * Checks the normal distribution members of MathFunc against the C library's erfc, known values
 * and the exact edges of their branches. Small tails are compared as ratios, because an absolute
 * tolerance would accept 0 for them; sums and large probabilities are compared absolutely. The
 * later tests cover the quantile, whose Newton steps start at STAT_STVALN and run on STAT_CUMNOR,
 * and the polynomial and machine constant helpers beneath them.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace {

using calvora::MathFunc;
using rt::DoubleArray;
using rt::ErrorOf;

// Uses erfc rather than 1 minus the lower probability, which would round to 0 a little beyond x =
// 8. By symmetry UpperTail(-x) is the lower probability at x.
double UpperTail(double x) { return 0.5 * std::erfc(x / std::sqrt(2.0)); }

TEST(NormalDistribution, AtZeroEveryMemberGivesAHalf) {
  MathFunc m;
  EXPECT_EQ(m.STAT_NormProb1(0, true), 0.5);
  EXPECT_EQ(m.STAT_NormProb1(0, false), 0.5);
  double P = 0, Q = 0, pdf = 0;
  m.STAT_NormProb2(0, P, Q, pdf);
  // At 0 just the constant terms of the quotient remain: 220.2068679123761 / 440.4137358247522 =
  // 0.5.
  EXPECT_DOUBLE_EQ(P, 0.5);
  EXPECT_DOUBLE_EQ(Q, 0.5);
  EXPECT_EQ(pdf, 1 / 2.506628274631001);
  EXPECT_NEAR(pdf, 0.398942280401433, 1e-15);
  m.STAT_NormProb3(0, P, Q, pdf);
  EXPECT_DOUBLE_EQ(P, 0.5);
  EXPECT_DOUBLE_EQ(Q, 0.5);
  // This member's density constant has twelve digits, so it departs from the true 0.398942280401
  // in the eleventh decimal.
  EXPECT_EQ(pdf, 0.398942280385);
  m.STAT_CUMNOR(0, P, Q);
  EXPECT_EQ(P, 0.5);
  EXPECT_EQ(Q, 0.5);
}

TEST(NormalDistribution, NormProb1TailsAndCutOffs) {
  MathFunc m;
  EXPECT_NEAR(m.STAT_NormProb1(1.96, true), 0.024997895149, 1e-12);
  EXPECT_NEAR(m.STAT_NormProb1(-1.96, false), 0.024997895149, 1e-12);
  EXPECT_NEAR(m.STAT_NormProb1(-1.96, true), 0.975002104851, 1e-12);
  // Beyond 7 the large side is returned as 1 outright, while the small side is still computed up
  // to 18.66, as the next checks at 7.5 show.
  EXPECT_EQ(m.STAT_NormProb1(7.5, false), 1);
  EXPECT_EQ(m.STAT_NormProb1(-7.5, true), 1);
  EXPECT_NEAR(m.STAT_NormProb1(7.5, true), 3.1908917E-14, 1e-21);
  EXPECT_NEAR(m.STAT_NormProb1(-7.5, false), 3.1908917E-14, 1e-21);
  EXPECT_EQ(m.STAT_NormProb1(19, true), 0);
  EXPECT_EQ(m.STAT_NormProb1(-19, false), 0);
  // The cut-off itself still belongs to the computed range.
  EXPECT_NEAR(m.STAT_NormProb1(18.66, true) / 5.2366E-78, 1, 1e-4);
  // AS 66 against the exact tail over both branches: about eight decimals.
  for (double x = -8; x <= 8; x += 0.37) {
    EXPECT_NEAR(m.STAT_NormProb1(x, true), UpperTail(x), 2e-8) << x;
    EXPECT_NEAR(m.STAT_NormProb1(x, false), UpperTail(-x), 2e-8) << x;
  }
  for (double x = 0.1; x <= 18.6; x += 0.37) {
    EXPECT_NEAR(m.STAT_NormProb1(x, true) / UpperTail(x), 1, 2e-7) << x;
  }
}

TEST(NormalDistribution, NormProb2IsDoublePrecisionUpTo37) {
  MathFunc m;
  double P = 0, Q = 0, pdf = 0;
  for (double z = -36.5; z <= 36.5; z += 0.73) {
    m.STAT_NormProb2(z, P, Q, pdf);
    double lower = UpperTail(-z), upper = UpperTail(z);
    // Double precision in absolute terms; the far tail to about nine digits.
    EXPECT_NEAR(P, lower, 2e-16) << z;
    EXPECT_NEAR(Q, upper, 2e-16) << z;
    // Picks the small tail for the sign of z, the one computed directly and not as 1 minus the
    // other.
    EXPECT_NEAR((z < 0 ? P / lower : Q / upper), 1, 1e-8) << z;
    EXPECT_NEAR(pdf / (std::exp(-z * z / 2) / std::sqrt(2 * M_PI)), 1, 1e-13) << z;
  }
  m.STAT_NormProb2(10, P, Q, pdf);
  EXPECT_NEAR(Q / 7.61985E-24, 1, 1e-5);
  // The cut-off test is a > 37, so 37 itself is still computed and 37.0001 gives the limits.
  m.STAT_NormProb2(-37, P, Q, pdf);
  EXPECT_NEAR(P / 5.7256E-300, 1, 1e-4);
  m.STAT_NormProb2(-37.0001, P, Q, pdf);
  EXPECT_EQ(P, 0);
  EXPECT_EQ(Q, 1);
  EXPECT_EQ(pdf, 0);
  m.STAT_NormProb2(37.0001, P, Q, pdf);
  EXPECT_EQ(P, 1);
  EXPECT_EQ(Q, 0);
  // Either side of the switch to the continued fraction agrees with the exact tail.
  for (double z : {7.0709999, 7.071}) {
    // 7.0709999 takes the rational quotient and 7.071 the continued fraction, since the switch
    // tests a < 7.071.
    m.STAT_NormProb2(z, P, Q, pdf);
    EXPECT_NEAR(Q / UpperTail(z), 1, 1e-8) << z;
  }
}

TEST(NormalDistribution, NormProb3AndItsCutOff) {
  MathFunc m;
  double P = 0, Q = 0, pdf = 0;
  for (double z = -12; z <= 12; z += 0.61) {
    m.STAT_NormProb3(z, P, Q, pdf);
    EXPECT_NEAR(P, UpperTail(-z), 1e-11) << z;
    EXPECT_NEAR(Q, UpperTail(z), 1e-11) << z;
  }
  m.STAT_NormProb3(12.7, P, Q, pdf);
  EXPECT_NEAR(Q / 2.9565E-37, 1, 1e-4);
  m.STAT_NormProb3(12.71, P, Q, pdf);
  EXPECT_EQ(P, 1);
  EXPECT_EQ(Q, 0);
  EXPECT_EQ(pdf, 0);
  m.STAT_NormProb3(-12.71, P, Q, pdf);
  EXPECT_EQ(P, 0);
  EXPECT_EQ(Q, 1);
  EXPECT_EQ(pdf, 0);
}

TEST(NormalDistribution, CumnorAgreesWithTheExactFunctionOnAllThreeBranches) {
  MathFunc m;
  double r = 0, c = 0;
  m.STAT_CUMNOR(1.96, r, c);
  EXPECT_NEAR(r, 0.97500210485178, 1e-14);
  EXPECT_NEAR(c, 0.02499789514822, 1e-14);
  for (double x = -37.5; x <= 37.5; x += 0.4137) {
    m.STAT_CUMNOR(x, r, c);
    // Relative accuracy near that of the argument itself, whose rounding grows with x^2.
    double tolerance = 2e-15 * (1 + x * x);
    // The result is the small tail for negative x and the complement for positive x.
    if (x < 0) {
      EXPECT_NEAR(r / UpperTail(-x), 1, tolerance) << x;
    } else {
      EXPECT_NEAR(c / UpperTail(x), 1, tolerance) << x;
    }
    EXPECT_NEAR(r + c, 1, 1e-15) << x;
  }
  // These sit on and just past both branch limits, 0.66291 and 5.656854248, which belong to the
  // inner branch.
  for (double x : {0.66291, 0.662911, 5.656854248, 5.6568543, -5.6568543}) {
    m.STAT_CUMNOR(x, r, c);
    EXPECT_NEAR(c / UpperTail(x), 1, 1e-13) << x;
  }
  m.STAT_CUMNOR(-40, r, c);
  EXPECT_EQ(r, 0);
  EXPECT_EQ(c, 1);
  // Squaring 1e200 overflows, and the checked arithmetic raises error 6 instead of going on with
  // infinity.
  EXPECT_EQ(ErrorOf([&] { m.STAT_CUMNOR(1e200, r, c); }), 6);
}

TEST(NormalDistribution, QuantileByNewtonSteps) {
  MathFunc m;
  EXPECT_NEAR(m.STAT_DINVNR(0.975, 0.025).toDouble(), 1.95996398454005, 1e-13);
  EXPECT_NEAR(m.STAT_DINVNR(0.025, 0.975).toDouble(), -1.95996398454005, 1e-13);
  // P and Q need not add up to 1: the smaller is inverted, and the sign flips just when P > Q.
  EXPECT_NEAR(m.STAT_DINVNR(0.3, 0.3).toDouble(), -0.524400512708, 1e-12);
  EXPECT_NEAR(m.STAT_DINVNR(0.5, 0.5).toDouble(), 0, 1e-15);
  for (double p : {1e-300, 1e-10, 0.001, 0.2, 0.49, 0.51, 0.9, 0.999999}) {
    double x = m.STAT_DINVNR(p, 1 - p).toDouble();
    double lower = UpperTail(-x);
    EXPECT_NEAR(lower / p, 1, 1e-12) << p;
  }
  // The start is off by about 1.4E-8 here, and at 0.5 it is not quite 0; the Newton steps remove
  // that error.
  EXPECT_NEAR(m.STAT_STVALN(0.025), -1.95996399863, 1e-11);
  EXPECT_NEAR(m.STAT_STVALN(0.5), -1.49E-8, 0.01E-8);
  EXPECT_GT(m.STAT_STVALN(0.975), 0);
  // 0 and 1 both lead to the logarithm of 0, and -0.1 and 1.5 to that of a negative number.
  for (double bad : {0.0, 1.0, -0.1, 1.5}) EXPECT_EQ(ErrorOf([&] { m.STAT_STVALN(bad); }), 5) << bad;
  EXPECT_EQ(ErrorOf([&] { m.STAT_DINVNR(0, 1); }), 5);
  EXPECT_EQ(ErrorOf([&] { m.STAT_DINVNR(1.2, 1.5); }), 5);
}

TEST(NormalDistribution, PolynomialAndMachineConstants) {
  MathFunc m;
  // Coefficients count from index 1, so 99 is used just when n is 0.
  DoubleArray a = DoubleArray::of({99, 1, -2, 3}, 0);
  EXPECT_EQ(m.STAT_DEVLPL(a, 3, 2), 1 - 4 + 12);
  // A single coefficient is returned without multiplying by x, so a huge x cannot overflow.
  EXPECT_EQ(m.STAT_DEVLPL(a, 1, 1e300), 1);
  EXPECT_EQ(m.STAT_DEVLPL(a, 0, 5), 99);
  EXPECT_EQ(ErrorOf([&] { m.STAT_DEVLPL(a, 4, 1); }), 9);
  EXPECT_EQ(ErrorOf([&] { m.STAT_DEVLPL(DoubleArray(0, 2, 0, 2), 1, 1); }), 9);

  // With base 2 and 53 digits this is 2^(1 - 53) = 2^-52; the smallest number below is 2^(-1021 +
  // 2) * 2^-3 = 2^-1022.
  EXPECT_EQ(m.STAT_SPMPAR(1), DBL_EPSILON);
  EXPECT_EQ(m.STAT_SPMPAR(0), m.STAT_SPMPAR(1));
  EXPECT_EQ(m.STAT_SPMPAR(-3), m.STAT_SPMPAR(1));
  EXPECT_EQ(m.STAT_SPMPAR(2), DBL_MIN);
  EXPECT_EQ(m.STAT_SPMPAR(3), DBL_MAX);
  EXPECT_EQ(m.STAT_SPMPAR(4), 1E-99);
  EXPECT_EQ(m.STAT_SPMPAR(100), 1E-99);
  EXPECT_EQ(m.STAT_IPMPAR(0), 0);
  EXPECT_EQ(m.STAT_IPMPAR(3), 2147483647);
  EXPECT_EQ(m.STAT_IPMPAR(9), -1021);
  // The table has indices 0 to 10, so 11 is the first one past its end.
  EXPECT_EQ(ErrorOf([&] { m.STAT_IPMPAR(11); }), 9);
  EXPECT_EQ(ErrorOf([&] { m.STAT_IPMPAR(-1); }), 9);
}

}  // namespace
