// Cubic splines: hand-worked values for natural and clamped ends, exact reproduction of a cubic,
// the end-slope threshold, extrapolation, and the trapped and untrapped failures.
#include <gtest/gtest.h>

#include <functional>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

// Passed as an end slope, this asks for a natural end, with second derivative 0. Slopes above
// 9.9E29 are read that way, so 1E+99 is well clear of the limit.
constexpr double kNatural = 1E+99;

class CubicSpline : public ::testing::Test {
 protected:
  MathFunc math;
  // (0, 0), (1, 1), (2, 0): natural ends give second derivatives 0, -3, 0; clamped ends with
  // slope 0 give 6, -6, 6.
  const DoubleArray hatX = DoubleArray::of({0, 1, 2}, 0);
  const DoubleArray hatY = DoubleArray::of({0, 1, 0}, 0);

  // Calls the base-zero member with both end slopes given and unwraps the Variant. A trapped
  // failure comes through as the plain number -1E-99, so tests that check for one call math
  // directly.
  double base0(const DoubleArray& X, const DoubleArray& Y, int32_t n, double x, double dY1,
               double dYn, std::string* msg = nullptr) {
    return math.Interpolate_CubicSplineBase0(X, Y, n, x, dY1, dYn, msg).toDouble();
  }
};

TEST_F(CubicSpline, HandWorkedValues) {
  struct Case {
    const char* name;
    double x, dY1, dYn, value;
  };
  // On the first interval, with A = 1 - x, B = x and second derivatives M, the value is A*y0 +
  // B*y1 + ((A^3 - A)*M0 + (B^3 - B)*M1) / 6. Natural at 0.5: 0.5 + (-0.375 * -3) / 6 = 0.6875.
  // Clamped at 0.25: 0.25 + (-0.328125 * 6 + 0.234375 * 6) / 6 = 0.15625.
  const Case cases[] = {
      {"natural, mid first interval", 0.5, kNatural, kNatural, 0.6875},
      {"natural, quarter", 0.25, kNatural, kNatural, 0.3671875},
      {"clamped 0, mid first interval", 0.5, 0, 0, 0.5},
      {"clamped 0, quarter", 0.25, 0, 0, 0.15625},
      {"natural, second interval", 1.5, kNatural, kNatural, 0.6875},
      {"on a knot", 1, 0, 0, 1},
      {"on the last knot", 2, kNatural, kNatural, 0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(base0(hatX, hatY, 3, c.x, c.dY1, c.dYn), c.value, 1e-15) << c.name;
  }
}

TEST_F(CubicSpline, AbsentEndSlopesAreClampedAtZeroNotNatural) {
  // Leaving the slopes out gives the clamped 0.15625, not the natural 0.3671875; a caller who
  // wants natural ends has to ask for them.
  const double absent = math.Interpolate_CubicSplineBase0(hatX, hatY, 3, 0.25).toDouble();
  EXPECT_EQ(absent, base0(hatX, hatY, 3, 0.25, 0, 0));
  EXPECT_NE(absent, base0(hatX, hatY, 3, 0.25, kNatural, kNatural));
}

// A clamped spline through samples of a cubic, with the cubic's own end slopes, is that cubic;
// outside the knots it extrapolates the end intervals' cubics, which are the same polynomial.
TEST_F(CubicSpline, ClampedSplineReproducesACubic) {
  // This is t^3 - 2t^2 + 3t - 1 in nested form. The derivative below must match it, since it
  // supplies the end slopes df(-1) = 10 and df(4) = 35.
  auto f = [](double t) { return ((t - 2) * t + 3) * t - 1; };
  auto df = [](double t) { return (3 * t - 4) * t + 3; };
  // The spacing is uneven, so a formula that holds only for equal steps would fail here.
  const DoubleArray X = DoubleArray::of({-1, -0.25, 0.5, 2, 2.5, 4}, 0);
  DoubleArray Y(0, 5);
  for (long i = 0; i <= 5; ++i) Y(i) = f(X(i));
  for (double x : {-2.0, -1.0, -0.6, 0.0, 1.3, 2.0, 3.9, 4.0, 5.0}) {
    EXPECT_NEAR(base0(X, Y, 6, x, df(-1), df(4)), f(x), 1e-11) << x;
  }
}

TEST_F(CubicSpline, EndSlopeThresholdIsStrict) {
  const DoubleArray X = DoubleArray::of({0, 1, 3}, 0);
  const DoubleArray Y = DoubleArray::of({1, 2, 0}, 0);
  const double natural = base0(X, Y, 3, 0.5, kNatural, 0);
  EXPECT_EQ(base0(X, Y, 3, 0.5, 1E+30, 0), natural);
  const double atThreshold = base0(X, Y, 3, 0.5, 9.9E29, 0);
  EXPECT_NE(atThreshold, natural);
  // For these points the value at 0.5 works out to 1.4375 + slope / 6, so 9.9E29 taken as a slope
  // gives about 1.65E29.
  EXPECT_GT(atThreshold, 1E28) << "a clamped end rising with a huge slope";
}

TEST_F(CubicSpline, TwoKnotsWithNaturalEndsGiveTheStraightLine) {
  const DoubleArray X = DoubleArray::of({1, 3}, 0);
  const DoubleArray Y = DoubleArray::of({2, 6}, 0);
  for (double x : {0.0, 1.0, 2.5, 3.0, 4.0}) {
    EXPECT_DOUBLE_EQ(base0(X, Y, 2, x, kNatural, kNatural), 2 * x) << x;
  }
}

TEST_F(CubicSpline, EntriesBeyondNAreIgnored) {
  // The extra X entries break the ascending order and could upset the choice of interval if they
  // were read. The knot count comes from n, not from the upper bound.
  const DoubleArray X = DoubleArray::of({0, 1, 2, 100, -50}, 0);
  const DoubleArray Y = DoubleArray::of({0, 1, 0, 7, 8}, 0);
  EXPECT_EQ(base0(X, Y, 3, 0.25, 0, 0), base0(hatX, hatY, 3, 0.25, 0, 0));
}

// A trapped failure returns -1E-99, while a zero-width interval gives 1E-99, so the sign tells the
// two apart.
TEST_F(CubicSpline, TrappedFailuresSetMsgAndReturnMinusMissingValue) {
  // The point 0.5 lies in the interval of width 1, yet the call fails, because the second
  // derivatives depend on all the knots.
  const DoubleArray coincident = DoubleArray::of({0, 1, 1}, 0);
  struct Case {
    const char* name;
    DoubleArray X;
    int32_t n;
    double dY1;
    std::string msg;
  };
  const Case cases[] = {
      {"n = 1 reads u(-1)", hatX, 1, kNatural,
       "InterpolateCubicSpline function encountered an error. Code: 9. Description: Subscript "
       "out of range."},
      {"n beyond the arrays", hatX, 4, kNatural,
       "InterpolateCubicSpline function encountered an error. Code: 9. Description: Subscript "
       "out of range."},
      {"coincident knots", coincident, 3, kNatural,
       "InterpolateCubicSpline function encountered an error. Code: 11. Description: Division "
       "by zero."},
  };
  for (const Case& c : cases) {
    std::string msg;
    Variant result = math.Interpolate_CubicSplineBase0(c.X, hatY, c.n, 0.5, c.dY1, kNatural, &msg);
    EXPECT_EQ(result, Variant(-1E-99)) << c.name;
    EXPECT_EQ(msg, c.msg) << c.name;
  }
}

TEST_F(CubicSpline, MsgIsWrittenOnlyOnFailure) {
  std::string msg = "left by the caller";
  base0(hatX, hatY, 3, 0.5, 0, 0, &msg);
  EXPECT_EQ(msg, "left by the caller");
  base0(hatX, hatY, 1, 0.5, 0, 0, &msg);
  const std::string failure = msg;
  EXPECT_NE(failure, "left by the caller");
  // Success does not clear msg. A caller that reuses the string must clear it first, or look at
  // the result, to tell whether the latest call failed.
  EXPECT_EQ(base0(hatX, hatY, 3, 0.5, 0, 0, &msg), 0.5);
  EXPECT_EQ(msg, failure) << "a later success keeps the earlier text";
}

// With n = 0 or less the error leaves the member as an exception, so callers need a handler for
// this case as well as a check of the result.
TEST_F(CubicSpline, NoKnotsFailsBeforeTheTrap) {
  for (int32_t n : {0, -3}) {
    std::string msg = "untouched";
    try {
      math.Interpolate_CubicSplineBase0(hatX, hatY, n, 0.5, 0, 0, &msg);
      ADD_FAILURE() << "n = " << n << " returned";
    } catch (const rt::Error& error) {
      EXPECT_EQ(error.number(), 9);
    }
    EXPECT_EQ(msg, "untouched");
  }
}

TEST_F(CubicSpline, ZeroWidthIntervalGivesMissingValue) {
  const DoubleArray X = DoubleArray::of({1, 1}, 0);
  const DoubleArray Y = DoubleArray::of({2, 3}, 0);
  EXPECT_EQ(base0(X, Y, 2, 1, kNatural, kNatural), 1E-99);
}

TEST_F(CubicSpline, BaseOneIsTheSameSplineShiftedByOne) {
  const DoubleArray X1 = DoubleArray::of({-40, 0, 1, 2}, 0);  // index 0 is never read
  const DoubleArray Y1 = DoubleArray::of({77, 0, 1, 0}, 0);
  for (double x : {-0.5, 0.25, 1.0, 1.7, 2.0, 3.0}) {
    for (double slope : {0.0, 0.3, kNatural}) {
      // Compared exactly, not within a tolerance: both members must round alike, so a change to
      // the arithmetic of one has to be made in the other.
      EXPECT_EQ(math.Interpolate_CubicSplineBase1(X1, Y1, 3, x, slope, -slope).toDouble(),
                base0(hatX, hatY, 3, x, slope, -slope))
          << x << " " << slope;
    }
  }
  EXPECT_EQ(math.Interpolate_CubicSplineBase1(X1, Y1, 3, 0.25).toDouble(), 0.15625);
}

TEST_F(CubicSpline, BaseOneEdgeCases) {
  const DoubleArray X1 = DoubleArray::of({0, 5}, 0);
  const DoubleArray Y1 = DoubleArray::of({0, 8}, 0);
  std::string msg;
  // The base-zero member fails with error 9 for n = 1, but this one does not.
  EXPECT_EQ(math.Interpolate_CubicSplineBase1(X1, Y1, 1, 3, kNatural, kNatural, &msg),
            Variant(1E-99))
      << "one knot with natural ends: a zero-width interval";
  EXPECT_EQ(msg, "");
  EXPECT_EQ(math.Interpolate_CubicSplineBase1(X1, Y1, 2, 3, kNatural, kNatural, &msg),
            Variant(-1E-99));
  EXPECT_EQ(msg,
            "InterpolateCubicSpline function encountered an error. Code: 9. Description: "
            "Subscript out of range.");
  try {
    math.Interpolate_CubicSplineBase1(X1, Y1, -1, 3);
    ADD_FAILURE() << "n = -1 returned";
  } catch (const rt::Error& error) {
    EXPECT_EQ(error.number(), 9);
  }
}

TEST_F(CubicSpline, MatrixMemberEvaluatesEveryPoint) {
  const DoubleArray points = DoubleArray::of({0.25, 0.5, 1.5, 2, -1}, 0);
  // One entry more than there are points. The results are 0.3671875, 0.6875, 0.6875, 0 and -1, so
  // -7 marks an entry that was not written.
  DoubleArray values(0, 6);
  values.fill(-7);
  std::string msg = "kept";
  math.Interpolate_CubicSplineBase0Matrix(hatX, hatY, 3, points, values, kNatural, kNatural,
                                          &msg);
  for (long i = 0; i <= 4; ++i) {
    EXPECT_EQ(values(i), base0(hatX, hatY, 3, points(i), kNatural, kNatural)) << i;
  }
  EXPECT_EQ(values(5), -7) << "beyond the points";
  EXPECT_EQ(msg, "kept");
  math.Interpolate_CubicSplineBase0Matrix(hatX, hatY, 3, points, values);
  EXPECT_EQ(values(0), 0.15625) << "absent end slopes are clamped at 0";
}

TEST_F(CubicSpline, MatrixMemberStopsAtAZeroWidthInterval) {
  const DoubleArray X = DoubleArray::of({1, 1}, 0);
  const DoubleArray Y = DoubleArray::of({2, 3}, 0);
  const DoubleArray points = DoubleArray::of({1, 2, 3}, 0);
  DoubleArray values = DoubleArray::of({-7, -7, -7}, 0);
  std::string msg;
  // The first point meets the zero width: 1E-99 is stored for it and the call returns without a
  // message. The caller has to look for that value to know that the later entries are stale.
  math.Interpolate_CubicSplineBase0Matrix(X, Y, 2, points, values, kNatural, kNatural, &msg);
  EXPECT_EQ(values.elements(), (std::vector<double>{1E-99, -7, -7}));
  EXPECT_EQ(msg, "");
}

TEST_F(CubicSpline, MatrixMemberFailures) {
  const std::string subscript =
      "InterpolateCubicSpline function encountered an error. Code: 9. Description: Subscript "
      "out of range.";
  {
    // Points are read from index 0 whatever the array's lower bound, so an array starting at 1
    // fails before anything is stored.
    const DoubleArray fromOne = DoubleArray::of({0.5, 1.5}, 1);
    DoubleArray values = DoubleArray::of({-7, -7, -7}, 0);
    std::string msg;
    math.Interpolate_CubicSplineBase0Matrix(hatX, hatY, 3, fromOne, values, 0, 0, &msg);
    EXPECT_EQ(msg, subscript) << "points from 1: x(0) is missing";
    EXPECT_EQ(values.elements(), (std::vector<double>{-7, -7, -7}));
  }
  {
    const DoubleArray points = DoubleArray::of({0.25, 0.5, 1.5}, 0);
    // Results are stored one by one, so the first two are in place when the store to index 2
    // fails.
    DoubleArray values = DoubleArray::of({-7, -7}, 0);
    std::string msg;
    math.Interpolate_CubicSplineBase0Matrix(hatX, hatY, 3, points, values, 0, 0, &msg);
    EXPECT_EQ(msg, subscript) << "y lacks index 2";
    EXPECT_EQ(values.elements(), (std::vector<double>{0.15625, 0.5})) << "stored values stay";
  }
  {
    const DoubleArray points = DoubleArray::of({0.5}, 0);
    DoubleArray values = DoubleArray::of({-7}, 0);
    EXPECT_THROW(math.Interpolate_CubicSplineBase0Matrix(hatX, hatY, 0, points, values),
                 rt::Error);
  }
}

}  // namespace
}  // namespace calvora
