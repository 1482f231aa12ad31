#include <gtest/gtest.h>

#include <vector>

#include "app/shell/InterpolationStep.h"

namespace {

using ruvx::InterpolateValue;

// A convergence history as the caller keeps it.
struct History {
  rt::DoubleArray X = rt::DoubleArray::of({0}, 0);
  rt::DoubleArray Y = rt::DoubleArray::of({0}, 0);
  History() = default;
  History(std::vector<double> intakes, std::vector<double> gains)
      : X(rt::DoubleArray::of(intakes, 0)), Y(rt::DoubleArray::of(gains, 0)) {}
};

TEST(InterpolateValue, FirstStepIsProportional) {
  struct Case {
    double x, y, target, expected;
  };
  const Case cases[] = {
      {100, 1.2, 1.5, 125},  // gain short of the target: more intake
      {100, 1.5, 1.2, 80},   // gain above it: less
      {100, 1.5, 1.5, 100},
  };
  for (const Case& c : cases) {
    History h;
    double xOut = -1;
    EXPECT_TRUE(InterpolateValue(c.x, c.y, c.target, xOut, h.X, h.Y, 1));
    EXPECT_DOUBLE_EQ(xOut, c.expected) << c.x << ", " << c.y << " -> " << c.target;
    // The pair took the placeholder's place.
    EXPECT_EQ(h.X.ubound(), 0);
    EXPECT_EQ(h.X(0), c.x);
    EXPECT_EQ(h.Y(0), c.y);
  }
}

TEST(InterpolateValue, SecondStepThroughTwoPointsReadsTheLineInversely) {
  // (1.2 -> 100) and (1.4 -> 125): the gain 1.5 lies on that line at 137.5 for every method
  // that interpolates the two points, and for the secant.
  for (int32_t method : {1, 2, 3, 5}) {
    History h({100}, {1.2});
    double x = 125;  // one variable as trial and next intake, as the database simulation passes it
    EXPECT_TRUE(InterpolateValue(x, 1.4, 1.5, x, h.X, h.Y, method));
    EXPECT_NEAR(x, 137.5, 1e-9) << "method " << method;
    ASSERT_EQ(h.X.ubound(), 1);
    EXPECT_EQ(h.X(1), 125);
    EXPECT_EQ(h.Y(1), 1.4);
  }
}

TEST(InterpolateValue, MethodsOverLongerHistories) {
  // Gains 1.0, 1.2, 1.4 at intakes 80, 100, 130: Lagrange's parabola at 1.3 gives 113.75.
  struct Case {
    int32_t method;
    double target, expected;
  };
  const Case cases[] = {
      {1, 1.3, 113.75},
      {2, 1.3, 113.75},
      {3, 1.3, 113.75},
      {4, 1.2, 100},  // the spline passes through its knots
      {5, 1.3, 115},  // secant through (1.2, 100) and (1.4, 130) only
  };
  for (const Case& c : cases) {
    History h({80, 100}, {1.0, 1.2});
    double xOut = -1;
    EXPECT_TRUE(InterpolateValue(130, 1.4, c.target, xOut, h.X, h.Y, c.method));
    EXPECT_NEAR(xOut, c.expected, 1e-9) << "method " << c.method;
  }
}

TEST(InterpolateValue, UnknownMethodLeavesTheResult) {
  History h({100}, {1.2});
  double xOut = 42;
  EXPECT_TRUE(InterpolateValue(125, 1.4, 1.5, xOut, h.X, h.Y, 9));
  EXPECT_EQ(xOut, 42);
  EXPECT_EQ(h.X.ubound(), 1);  // the pair joined all the same
}

TEST(InterpolateValue, ZeroPairAddsNothing) {
  // One point in the history: the proportional step divides by the gain 0.
  History one({100}, {1.2});
  double xOut = 42;
  EXPECT_FALSE(InterpolateValue(0, 0, 1.5, xOut, one.X, one.Y, 1));
  EXPECT_EQ(xOut, 42);
  EXPECT_EQ(one.X.ubound(), 0);

  // Two points and the secant: the remembered point is (0, 0), and 0 - 0 divides by zero.
  History two({100, 125}, {1.2, 1.4});
  EXPECT_FALSE(InterpolateValue(0, 0, 1.5, xOut, two.X, two.Y, 5));
  EXPECT_EQ(xOut, 42);
  EXPECT_EQ(two.X.ubound(), 1);

  // An interpolating method works on the history as it stands.
  EXPECT_TRUE(InterpolateValue(0, 0, 1.5, xOut, two.X, two.Y, 1));
  EXPECT_NEAR(xOut, 137.5, 1e-9);
}

TEST(InterpolateValue, FailuresOfTheStepAndOfTheLibrary) {
  // No gain on the first step: the division fails, the result is false and xOut stays.
  History first;
  double xOut = 42;
  EXPECT_FALSE(InterpolateValue(100, 0, 1.5, xOut, first.X, first.Y, 1));
  EXPECT_EQ(xOut, 42);
  EXPECT_EQ(first.X(0), 100);  // the pair is kept

  // Two equal gains: the library's failure marker -1E-99 is a failed step, not an intake.
  const struct {
    int32_t method;
    double marker;
  } markers[] = {{1, -1E-99}, {2, -1E-99}, {3, -1E-99}, {4, -1E-99}};
  for (const auto& m : markers) {
    History h({100}, {1.2});
    xOut = 42;
    EXPECT_FALSE(InterpolateValue(125, 1.2, 1.5, xOut, h.X, h.Y, m.method)) << "method " << m.method;
    EXPECT_EQ(xOut, m.marker) << "method " << m.method;
    EXPECT_EQ(h.X.ubound(), 1) << "the pair is kept";
  }

  // A history the caller never sized.
  rt::DoubleArray X, Y;
  xOut = 42;
  EXPECT_FALSE(InterpolateValue(100, 1.2, 1.5, xOut, X, Y, 1));
  EXPECT_EQ(xOut, 42);
}

}  // namespace
