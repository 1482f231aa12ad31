/*
 * Checks the six regression lines on samples small enough to work by hand, and the rule that a
 * failing statement is skipped without an error reaching the caller. Fit hands one set of result
 * arrays to Reg_Slopes, and element j of each array belongs to line j. Since the results live in
 * the caller's arrays, the tests also cover arrays that are reused, prefilled or too short.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

// The bounds 1 to 6 matter: a result whose element is absent is dropped silently, not reported.
struct Lines {
  DoubleArray intercept{1, 6}, slope{1, 6}, sigintercept{1, 6}, sigslope{1, 6};
};

Variant Fit(MathFunc& m, const DoubleArray& x, const DoubleArray& y, int32_t n, Lines& r) {
  return m.Reg_Slopes(x, y, n, r.intercept, r.slope, r.sigintercept, r.sigslope);
}

TEST(RegSlopes, FiveScatteredPointsGiveThePublishedFigures) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3, 4, 5});
  auto y = DoubleArray::of({0, 1, 3, 2, 5, 4});
  Lines r;
  EXPECT_TRUE(Fit(m, x, y, 5, r).isEmpty());
  struct Row {
    double slope, intercept, sigslope, sigintercept;
  } expected[] = {
      {0.8, 0.6, 0.203961, 0.611882},     {1.25, -0.75, 0.318689, 0.926182},
      {1, 0, 0.218153, 0.595122},         {1, 0, 0.279508, 0.750417},
      {1, 0, 0.223607, 0.608276},         {1.025, -0.075, 0.230848, 0.629129},
  };
  for (int j = 1; j <= 6; ++j) {
    const Row& e = expected[j - 1];
    EXPECT_NEAR(r.slope(j), e.slope, 5e-7) << "line " << j;
    EXPECT_NEAR(r.intercept(j), e.intercept, 5e-7) << "line " << j;
    EXPECT_NEAR(r.sigslope(j), e.sigslope, 5e-7) << "line " << j;
    EXPECT_NEAR(r.sigintercept(j), e.sigintercept, 5e-7) << "line " << j;
  }

  // Starting from filled arrays matters because the intercept sums build up in the caller's
  // sigintercept; without their reset to 0 the old values would be added in.
  Lines again = r;
  Fit(m, x, y, 5, again);
  for (int j = 1; j <= 6; ++j) {
    EXPECT_EQ(again.slope(j), r.slope(j)) << "a second call gives the same values";
    EXPECT_EQ(again.sigintercept(j), r.sigintercept(j));
  }
}

TEST(RegSlopes, PointsOnALineGiveThatLineSixTimesWithoutScatter) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3});
  auto y = DoubleArray::of({0, 3, 5, 7});
  Lines r;
  Fit(m, x, y, 3, r);
  for (int j = 1; j <= 6; ++j) {
    EXPECT_NEAR(r.slope(j), 2, 1e-12) << j;
    EXPECT_NEAR(r.intercept(j), 1, 1e-12) << j;
    EXPECT_NEAR(r.sigslope(j), 0, 1e-12) << j;
    EXPECT_NEAR(r.sigintercept(j), 0, 1e-12) << j;
  }
}

TEST(RegSlopes, NegativeCorrelationTurnsEverySlopeNegative) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3, 4, 5});
  auto y = DoubleArray::of({0, 4, 5, 2, 3, 1});
  Lines r;
  Fit(m, x, y, 5, r);
  for (int j = 1; j <= 6; ++j) EXPECT_LT(r.slope(j), 0) << j;
  // The reduced major axis is the signed geometric mean of the first two slopes.
  EXPECT_NEAR(r.slope(5), -std::sqrt(r.slope(1) * r.slope(2)), 1e-12);
}

// Each case ends with Sxy equal to 0, which returns before any result is written, even before
// sigintercept is cleared. For n = 0 the loops never run, so Sxy keeps its initial 0.
TEST(RegSlopes, NoCorrelationOrNoPointsLeavesTheResultsAlone) {
  struct Case {
    const char* name;
    DoubleArray x, y;
    int32_t n;
  } cases[] = {
      {"symmetric parabola", DoubleArray::of({0, -1, 0, 1}), DoubleArray::of({0, 1, 0, 1}), 3},
      {"vertical line", DoubleArray::of({0, 2, 2, 2}), DoubleArray::of({0, 1, 2, 3}), 3},
      {"horizontal line", DoubleArray::of({0, 1, 2, 3}), DoubleArray::of({0, 4, 4, 4}), 3},
      {"n = 0 (0/0 means are passed over)", DoubleArray::of({0, 1}), DoubleArray::of({0, 1}), 0},
  };
  for (auto& c : cases) {
    MathFunc m;
    Lines r;
    for (int j = 1; j <= 6; ++j) r.slope(j) = r.intercept(j) = r.sigslope(j) = r.sigintercept(j) = 7;
    EXPECT_NO_THROW(Fit(m, c.x, c.y, c.n, r)) << c.name;
    for (int j = 1; j <= 6; ++j) {
      EXPECT_EQ(r.slope(j), 7) << c.name;
      EXPECT_EQ(r.sigintercept(j), 7) << c.name;
    }
  }
}

TEST(RegSlopes, FailingStatementsArePassedOver) {
  MathFunc m;
  // Point 5 is missing from YArray: it adds nothing to Sy and its deviation stays 0, while the
  // means still divide by 5. No error reaches the caller.
  auto x = DoubleArray::of({0, 1, 2, 3, 4, 5});
  auto y = DoubleArray::of({0, 1, 3, 2, 5});
  Lines r;
  EXPECT_NO_THROW(Fit(m, x, y, 5, r));
  double ybar = 11.0 / 5, Sxy = 0, Sxx = 0;
  for (int i = 1; i <= 4; ++i) {
    Sxx += (i - 3.0) * (i - 3.0);
    Sxy += (i - 3.0) * (y(i) - ybar);
  }
  Sxx += 4;  // point 5 still has its x deviation
  // Sxy is 2.4 - 0.8 + 0 + 2.8 = 4.4 and Sxx is 6 + 4 = 10, so the slope is 0.44.
  EXPECT_NEAR(r.slope(1), Sxy / Sxx, 1e-12);
  EXPECT_NEAR(r.intercept(1), ybar - r.slope(1) * 3, 1e-12);

  // Result arrays holding only part of 1..6 receive the rest; statements that read a missing
  // slope are passed over too.
  Lines part;
  // Slopes 3 to 6 have nowhere to go, and neither do intercepts 1 and 2. Intercepts 3 to 6 have
  // room but need the absent slopes, so they keep the 0 left by redim.
  part.slope.redim(1, 2);
  part.intercept.redim(3, 6);
  auto y5 = DoubleArray::of({0, 1, 3, 2, 5, 4});
  EXPECT_NO_THROW(Fit(m, x, y5, 5, part));
  EXPECT_NEAR(part.slope(1), 0.8, 1e-12);
  EXPECT_NEAR(part.slope(2), 1.25, 1e-12);
  for (int j = 3; j <= 6; ++j) EXPECT_EQ(part.intercept(j), 0) << "slope " << j << " is missing";
  // These two need only slopes 1 and 2 and the sums, so the gaps elsewhere do not affect them.
  EXPECT_NEAR(part.sigslope(1), 0.203961, 5e-7);
  EXPECT_NEAR(part.sigslope(2), 0.318689, 5e-7);
}

}  // namespace
}  // namespace calvora
