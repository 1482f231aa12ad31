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
  EXPECT_NEAR(m.STAT_TINV(P, 1), 11.30, 0.005);
  P = 0.025;
  EXPECT_NEAR(m.STAT_TINV(P, 10), -2.228131, 1e-6);
  P = 0.05;
  EXPECT_NEAR(m.STAT_TINV(P, 10, true, true), 2.228131, 1e-6);
  EXPECT_EQ(P, 0.025);
  P = 0.05;
  EXPECT_NEAR(m.STAT_TINV(P, 10, true), -2.228131, 1e-6);
  P = 95;
  double fromPercent = m.STAT_TINV(P, 10);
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
  EXPECT_EQ(P, 1);
  P = 0;
  EXPECT_EQ(ErrorOf([&] { m.STAT_TINV(P, 10); }), 5);
}

}  // namespace
