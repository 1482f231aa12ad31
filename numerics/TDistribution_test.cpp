/*
 * Checks the Student t and studentized range members of MathFunc against known figures, closed
 * forms and one another. The members write to their arguments: STAT_TINV changes P, STAT_PROBST
 * changes t, and the fault argument is overwritten, so many expectations read what the call just
 * before them left, and the order of calls within a test matters. Range probabilities for two
 * samples are checked through the t distribution, and quantiles by putting them back into the
 * distribution function. Failures appear either as a fault code with result 0 or as a run-time
 * error number caught by ErrorOf.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace {

using calvora::MathFunc;
using rt::ErrorOf;

TEST(TQuantile, ExamplesAndTheWrittenBackProbability) {
  MathFunc m;
  double P = 0.975;
  EXPECT_NEAR(m.STAT_TINV(P, 10), 2.228131, 1e-6);
  EXPECT_EQ(P, 0.975);
  P = 0.975;
  // This pins the value of the four-term expansion, not the exact quantile, which is about 12.706:
  // with one degree of freedom the expansion is still far off.
  EXPECT_NEAR(m.STAT_TINV(P, 1), 11.30, 0.005);
  P = 0.025;
  EXPECT_NEAR(m.STAT_TINV(P, 10), -2.228131, 1e-6);
  P = 0.05;
  // Two tails halve P to 0.025, whose quantile is negative; the last flag turns the sign.
  EXPECT_NEAR(m.STAT_TINV(P, 10, true, true), 2.228131, 1e-6);
  EXPECT_EQ(P, 0.025);
  // P has to be set again, since the call before left 0.025 in it.
  P = 0.05;
  EXPECT_NEAR(m.STAT_TINV(P, 10, true), -2.228131, 1e-6);
  P = 95;
  double fromPercent = m.STAT_TINV(P, 10);
  // A P above 1 counts as a percentage and is written back as 0.95, so the next call finds a
  // fraction and leaves it alone.
  EXPECT_EQ(P, 0.95);
  double fromFraction = m.STAT_TINV(P, 10);
  EXPECT_EQ(fromPercent, fromFraction);
  EXPECT_NEAR(fromFraction, 1.812461, 1e-4);
}

TEST(TQuantile, ApproachesTheExactQuantileAsDegreesOfFreedomGrow) {
  MathFunc m;
  // Exact t quantiles; the expansion's error falls like a power of 1/df.
  struct Case {
    double p, df, exact, tolerance;
  } cases[] = {
      {0.975, 30, 2.042272456301238, 1e-5},
      {0.995, 20, 2.845339709785564, 1e-4},
      {0.975, 120, 1.979930405050215, 1e-7},
      {0.9, 1e6, 1.2815515655446004, 1e-6},  // the normal quantile
  };
  for (const Case& c : cases) {
    double P = c.p;
    EXPECT_NEAR(m.STAT_TINV(P, c.df), c.exact, c.tolerance) << c.p << " " << c.df;
  }
}

TEST(TQuantile, FailuresKeepTheChangedProbability) {
  MathFunc m;
  double P = 0.975;
  EXPECT_EQ(ErrorOf([&] { m.STAT_TINV(P, 0); }), 11);
  P = 100;
  EXPECT_EQ(ErrorOf([&] { m.STAT_TINV(P, 10); }), 5);
  // 100 was already divided to 1 when the normal quantile failed, and the change stays.
  EXPECT_EQ(P, 1);
  P = 0;
  EXPECT_EQ(ErrorOf([&] { m.STAT_TINV(P, 10); }), 5);
}

constexpr double kPi = 3.14159265358979323846;

TEST(TDistribution, ExamplesAndTheWrittenBackArgument) {
  MathFunc m;
  double t = 0, fault = -1;
  EXPECT_EQ(m.STAT_PROBST(t, 5), 0.5);
  EXPECT_EQ(m.STAT_PROBST(t, 5, &fault, true), 0);
  EXPECT_EQ(fault, 0);
  t = 2.228;
  EXPECT_NEAR(m.STAT_PROBST(t, 10), 0.974994114, 1e-9);
  EXPECT_NEAR(m.STAT_PROBST(t, 10, nullptr, true), 0.949988228, 1e-9);
  t = -2.228;
  EXPECT_NEAR(m.STAT_PROBST(t, 10), 0.974994114, 1e-9);
  // The sign of t is dropped and the absolute value written back, which is why -2.228 gave the
  // probability of 2.228.
  EXPECT_EQ(t, 2.228);
  t = 12.706;
  EXPECT_NEAR(m.STAT_PROBST(t, 1), 0.97499960, 1e-8);
  t = 1;
  EXPECT_EQ(m.STAT_PROBST(t, 0.5, &fault), 0);
  EXPECT_EQ(fault, 1);
  // Cleared so that the 1 expected below must come from the second call.
  fault = 0;
  EXPECT_EQ(m.STAT_PROBST(t, 0.5, &fault, true), 0);
  EXPECT_EQ(fault, 1);
}

TEST(TDistribution, AgreesWithClosedForms) {
  MathFunc m;
  for (double x : {0.1, 0.7, 1.5, 3.0, 10.0, 250.0}) {
    double t = x;
    // One degree of freedom is Cauchy; two, three and four have closed forms.
    EXPECT_NEAR(m.STAT_PROBST(t, 1), 0.5 + std::atan(x) / kPi, 1e-10) << x;
    // Even degrees of freedom allow 1e-14. Odd ones multiply by 1/pi written to ten decimals,
    // hence the 1e-10 for one and three.
    EXPECT_NEAR(m.STAT_PROBST(t, 2), 0.5 + x / (2 * std::sqrt(2 + x * x)), 1e-14) << x;
    double a = x / std::sqrt(3.0);
    EXPECT_NEAR(m.STAT_PROBST(t, 3), 0.5 + (a / (1 + a * a) + std::atan(a)) / kPi, 1e-10) << x;
    double b = 4 / (4 + x * x);
    EXPECT_NEAR(m.STAT_PROBST(t, 4), 0.5 + 0.5 * (x / 2) * std::sqrt(b) * (1 + b / 2), 1e-14)
        << x;
    // Many degrees of freedom approach the normal distribution.
    EXPECT_NEAR(m.STAT_PROBST(t, 1e5), 1 - 0.5 * std::erfc(x / std::sqrt(2.0)), 1e-5) << x;
  }
}

TEST(StudentizedRange, DistributionFunction) {
  MathFunc m;
  double fault = -1;
  EXPECT_NEAR(m.STAT_PRTRNG(3.877, 10, 3, fault), 0.94988, 1e-5);
  EXPECT_EQ(fault, 0);
  EXPECT_NEAR(m.STAT_PRTRNG(3.314, 200, 3, fault), 0.94995, 1e-5);
  EXPECT_EQ(m.STAT_PRTRNG(0, 10, 3, fault), 0);
  EXPECT_EQ(fault, 0);
  EXPECT_EQ(m.STAT_PRTRNG(3, 0.5, 3, fault), 0);
  EXPECT_EQ(fault, 1);
  EXPECT_EQ(m.STAT_PRTRNG(3, 10, 1.5, fault), 0);
  EXPECT_EQ(fault, 1);
  // The range of two samples is sqrt(2) |T|: a two-tailed t probability, or a normal one
  // beyond 120 degrees of freedom. The quadrature is good to three or four decimals.
  for (double q : {0.5, 1.5, 2.77, 4.0}) {
    // 120 is the largest value that still goes through the chi quadrature; 500 below skips it and
    // can be held to a tighter tolerance.
    for (double v : {5.0, 20.0, 120.0}) {
      double t = q / std::sqrt(2.0);
      EXPECT_NEAR(m.STAT_PRTRNG(q, v, 2, fault), m.STAT_PROBST(t, v, nullptr, true), 3e-4)
          << q << " " << v;
    }
    EXPECT_NEAR(m.STAT_PRTRNG(q, 500, 2, fault), std::erf(q / 2), 3e-5) << q;
  }
}

TEST(StudentizedRange, QuantileAndItsStartingValue) {
  MathFunc m;
  double fault = -1;
  EXPECT_NEAR(m.STAT_QTRNG0(0.95, 10, 3, fault), 3.8793, 1e-4);
  EXPECT_EQ(fault, 0);
  EXPECT_NEAR(m.STAT_QTRNG0(0.95, 200, 3, fault), 3.3411, 1e-4);
  EXPECT_NEAR(m.STAT_QTRNG0(0.90, 5, 2, fault), 2.7571, 1e-4);
  // P = 1 asks for the normal quantile at 0.5 + 1/2 = 1, which sets the fault.
  EXPECT_EQ(m.STAT_QTRNG0(1, 10, 3, fault), 0);
  EXPECT_EQ(fault, 1);

  // Equal to the starting value above, because its probability is already within 0.001 of P; the
  // 0.90 case below goes on to the secant steps and moves from 2.7571 to 2.8504.
  EXPECT_NEAR(m.STAT_QTRNG(0.95, 10, 3, fault), 3.8793, 1e-4);
  EXPECT_EQ(fault, 0);
  EXPECT_NEAR(m.STAT_QTRNG(0.90, 5, 2, fault), 2.8504, 1e-4);
  EXPECT_EQ(fault, 0);
  EXPECT_EQ(m.STAT_QTRNG(0.995, 10, 3, fault), 0);
  EXPECT_EQ(fault, 2);
  // Both P and the degrees of freedom are out of range; P is tested last, so its code 2 replaces
  // the 1.
  EXPECT_EQ(m.STAT_QTRNG(0.85, 0.5, 3, fault), 0);
  EXPECT_EQ(fault, 2);
  EXPECT_EQ(m.STAT_QTRNG(0.95, 0.5, 3, fault), 0);
  EXPECT_EQ(fault, 1);
  // The quantile lands where the distribution function gives P back.
  for (double p : {0.90, 0.95, 0.99}) {
    double q = m.STAT_QTRNG(p, 12, 5, fault);
    EXPECT_NEAR(m.STAT_PRTRNG(q, 12, 5, fault), p, 0.005) << p;
  }
}

TEST(StudentizedRange, StartingValueFailures) {
  MathFunc m;
  double fault = 0;
  EXPECT_EQ(ErrorOf([&] { m.STAT_QTRNG0(0.95, 10, 1, fault); }), 5);
  EXPECT_EQ(ErrorOf([&] { m.STAT_QTRNG0(0.95, 0, 3, fault); }), 11);
  // P = 0 makes the normal quantile 0, so the division is 0/0 and gives error 6, where a nonzero
  // value over 0 gave 11.
  EXPECT_EQ(ErrorOf([&] { m.STAT_QTRNG0(0, 0, 3, fault); }), 6);
}

}  // namespace
