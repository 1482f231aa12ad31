/*
 * Pins down the natural cubic spline members of MathFunc: the Chapra and Canale pair, the Shammas
 * method and GetDerivatives. Their curves are held against hand-worked values, finite differences,
 * straight lines and Interpolate_CubicSplineBase1 on the shared knots kX, kY. The helpers At and
 * Shammas run each call on a fresh MathFunc with outputs preset to marker values, so a test can
 * also tell which outputs a call left alone. Failures take three forms: a quiet kFailed for a
 * point outside the knots, kFailed with a message for a trapped error, and an rt::Error that
 * leaves the call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

// Compared with EXPECT_EQ, so the members must return exactly this number both for a trapped
// failure and for an x outside the knots. The message tells the two apart.
constexpr double kFailed = -1E-99;

// Returns the number of the rt::Error thrown by f, or 0 if f returns normally. Exceptions of other
// types pass through and fail the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// Both Chapra and Canale members, which must agree to the last digit.
using ChapraCanaleMember = double (MathFunc::*)(const DoubleArray&, const DoubleArray&, int32_t,
                                               double, double*, double*, std::string*);
// Pairs a member pointer with a name for the failure output, so one loop can put both members
// through the same checks.
struct Member {
  const char* name;
  ChapraCanaleMember call;
} const kChapraCanale[] = {
    {"ChapraAndCanale", &MathFunc::Interpolate_CubicSpline_ChapraAndCanale},
    {"ChapraAndCanale2", &MathFunc::Interpolate_CubicSpline_ChapraAndCanale2},
};

struct Point {
  double value, dY, d2Y;
  std::string msg;
};

// The derivatives start at 7 and the message at "before", so a test sees whether the call wrote
// them. The failure test relies on these exact markers.
Point At(const Member& member, const DoubleArray& X, const DoubleArray& Y, int32_t n, double x) {
  MathFunc m;
  Point p{0, 7, 7, "before"};
  p.value = (m.*member.call)(X, Y, n, x, &p.dY, &p.d2Y, &p.msg);
  return p;
}

// Five unequally spaced knots at 1..5.
const DoubleArray kX = DoubleArray::of({0, 0.5, 1.25, 2, 3.5, 4});
// Element 0 is a filler: the knots run from (kX(1), kY(1)) = (0.5, 1) to (kX(5), kY(5)) = (4,
// 1.5), and n is 5, not the array length.
const DoubleArray kY = DoubleArray::of({0, 1, -0.5, 2, 0.25, 1.5});

TEST(ChapraCanaleSpline, WorkedThreeKnotSpline) {
  // Knots (0,0), (1,1), (2,0): the middle second derivative is -3.
  auto X = DoubleArray::of({9, 0, 1, 2});
  // The 9 at index 0 is no knot. It differs from the data so that an index shifted by one would
  // not go unnoticed.
  auto Y = DoubleArray::of({9, 0, 1, 0});
  struct Case {
    double x, value, dY, d2Y;
  } cases[] = {
      {0.5, 0.6875, 1.125, -1.5}, {1.5, 0.6875, -1.125, -1.5}, {1, 1, 0, -3},
      {0, 0, 1.5, 0},             {2, 0, -1.5, 0},
  };
  // At x = 0.5 the chord gives 0.5 and the curvature adds 3/6 * (0.5 - 0.125) = 0.1875, hence
  // 0.6875. The slope at the left end is the chord's 1 plus 3/6, hence 1.5.
  for (const auto& member : kChapraCanale)
    for (const auto& c : cases) {
      Point p = At(member, X, Y, 3, c.x);
      EXPECT_DOUBLE_EQ(p.value, c.value) << member.name << " x=" << c.x;
      EXPECT_DOUBLE_EQ(p.dY, c.dY) << member.name << " x=" << c.x;
      EXPECT_DOUBLE_EQ(p.d2Y, c.d2Y) << member.name << " x=" << c.x;
      EXPECT_EQ(p.msg, "before") << "Msg is never cleared";
    }
}

TEST(ChapraCanaleSpline, KnotsAreMetAndEndsAreNatural) {
  for (const auto& member : kChapraCanale) {
    for (int k = 1; k <= 5; ++k) EXPECT_NEAR(At(member, kX, kY, 5, kX(k)).value, kY(k), 1e-12) << k;
    // Natural ends mean a zero second derivative at the first and the last knot.
    EXPECT_NEAR(At(member, kX, kY, 5, kX(1)).d2Y, 0, 1e-12) << member.name;
    EXPECT_NEAR(At(member, kX, kY, 5, kX(5)).d2Y, 0, 1e-12) << member.name;
  }
}

TEST(ChapraCanaleSpline, DerivativesAreThoseOfTheCurve) {
  // Half the width of the central differences. The points near the knots 1.25 and 3.5 stay 2e-6
  // away, twice this step, so x - h and x + h fall in the same cubic piece and the third
  // derivative's jump at the knot does not enter.
  const double h = 1e-6;
  for (const auto& member : kChapraCanale) {
    for (double x : {0.6, 1.0, 1.25 - 2e-6, 1.25 + 2e-6, 2.7, 3.5 + 2e-6, 3.9}) {
      Point p = At(member, kX, kY, 5, x);
      Point below = At(member, kX, kY, 5, x - h), above = At(member, kX, kY, 5, x + h);
      EXPECT_NEAR(p.dY, (above.value - below.value) / (2 * h), 1e-5) << member.name << " " << x;
      // Differences the returned slopes rather than the values: a second difference of values
      // would divide rounding errors by h squared, 1e-12.
      EXPECT_NEAR(p.d2Y, (above.dY - below.dY) / (2 * h), 1e-4) << member.name << " " << x;
    }
    // The slope and curvature are continuous across an interior knot.
    Point left = At(member, kX, kY, 5, 2), right = At(member, kX, kY, 5, 2 + 1e-9);
    // The two points are 1e-9 apart, so a continuous slope or curvature moves far less than 1e-7
    // between them, while a mismatch of the two pieces would show.
    EXPECT_NEAR(left.dY, right.dY, 1e-7);
    EXPECT_NEAR(left.d2Y, right.d2Y, 1e-7);
  }
}

TEST(ChapraCanaleSpline, BothMembersAgreeAndALineStaysALine) {
  for (double x : {0.5, 0.8, 1.25, 3.0, 4.0}) {
    Point a = At(kChapraCanale[0], kX, kY, 5, x), b = At(kChapraCanale[1], kX, kY, 5, x);
    // Exact equality, not a tolerance: reordering the arithmetic in just one of the two members
    // can break this.
    EXPECT_EQ(a.value, b.value) << x;
    EXPECT_EQ(a.dY, b.dY) << x;
    EXPECT_EQ(a.d2Y, b.d2Y) << x;
  }
  // Knots (1,3), (2,5), (4,9) lie on 2x + 1, so x = 3.3 gives 7.6 with slope 2 and no curvature.
  auto X = DoubleArray::of({0, 1, 2, 4});
  auto Y = DoubleArray::of({0, 3, 5, 9});
  for (const auto& member : kChapraCanale) {
    Point p = At(member, X, Y, 3, 3.3);
    EXPECT_NEAR(p.value, 7.6, 1e-12);
    EXPECT_NEAR(p.dY, 2, 1e-12);
    EXPECT_NEAR(p.d2Y, 0, 1e-12);
  }
}

TEST(ChapraCanaleSpline, SameCurveAsTheOneBasedSplineWithNaturalEnds) {
  MathFunc m;
  for (double x : {0.5, 0.9, 1.25, 1.7, 2.0, 3.1, 3.5, 3.99, 4.0}) {
    // Passing 1E+99 for both end slopes selects natural ends in this method, which makes its curve
    // comparable.
    double base1 = m.Interpolate_CubicSplineBase1(kX, kY, 5, x, 1E+99, 1E+99).toDouble();
    for (const auto& member : kChapraCanale)
      EXPECT_NEAR(At(member, kX, kY, 5, x).value, base1, 1e-12) << member.name << " x=" << x;
  }
}

TEST(ChapraCanaleSpline, FailuresAndPointsOutsideTheKnots) {
  const std::string divisionByZero =
      "InterpolateCubicSpline function encountered an error. Code: 11. Description: Division by "
      "zero.";
  const std::string subscript =
      "InterpolateCubicSpline function encountered an error. Code: 9. Description: Subscript out "
      "of range.";
  // Arrays that end at knot n: nothing beyond it may be read.
  auto X = DoubleArray::of({0, 1, 2, 3}), Y = DoubleArray::of({0, 1, 4, 9});
  struct Case {
    const char* name;
    DoubleArray x, y;
    int32_t n;
    double at;
    // An empty string stands for "some trapped error": then just the common start of the message
    // is checked, not its code.
    std::string msg;      // Msg afterwards
    bool derivatives;     // dY and d2Y written
  } cases[] = {
      {"below the first knot", X, Y, 3, 0.999, "before", false},
      {"above the last knot", X, Y, 3, 3.001, "before", false},
      {"two equal knots", DoubleArray::of({0, 1, 2, 2, 3}), DoubleArray::of({0, 1, 2, 3, 4}), 4, 1.5,
       divisionByZero, false},
      {"YArray too short", X, DoubleArray::of({0, 1, 4}), 3, 1.5, subscript, false},
      {"two knots", X, Y, 2, 1.5, "", false},
  };
  for (const auto& member : kChapraCanale)
    for (const auto& c : cases) {
      Point p = At(member, c.x, c.y, c.n, c.at);
      EXPECT_EQ(p.value, kFailed) << member.name << ": " << c.name;
      if (c.msg.empty())
        EXPECT_TRUE(p.msg.starts_with("InterpolateCubicSpline function encountered an error. Code: "))
            << member.name << ": " << c.name << ": " << p.msg;
      else
        EXPECT_EQ(p.msg, c.msg) << member.name << ": " << c.name;
      // The markers from At survive, so a failed call leaves both derivatives unwritten.
      EXPECT_EQ(p.dY, 7) << member.name << ": " << c.name;
      EXPECT_EQ(p.d2Y, 7) << member.name << ": " << c.name;
    }

  // No knots at all: the work arrays cannot be sized and the call itself fails.
  for (const auto& member : kChapraCanale) {
    MathFunc m;
    std::string msg = "before";
    // Unlike the cases above, error 9 reaches the caller here and no message is written.
    EXPECT_EQ(ErrorOf([&] { (m.*member.call)(X, Y, 0, 1, nullptr, nullptr, &msg); }), 9);
    EXPECT_EQ(msg, "before");
    // Optional outputs left out.
    EXPECT_NEAR((m.*member.call)(X, Y, 3, 2.5, nullptr, nullptr, nullptr), 6.3125, 1e-12);
  }
}

// The tolerance is both input and output, since the method may replace the one it is given.
struct ShammasResult {
  double value;
  std::string msg;
  double tolerance;
};

// With the default of 0 the method puts in its own tolerance, and the result carries back the one
// used.
ShammasResult Shammas(const DoubleArray& X, const DoubleArray& Y, int32_t n, double x,
                      double tolerance = 0) {
  MathFunc m;
  ShammasResult r{0, "before", tolerance};
  r.value = m.Interpolate_CubicSpline_Shammas(X, Y, n, x, &r.tolerance, &r.msg);
  return r;
}

TEST(ShammasSpline, SameCurveAsTheOtherNaturalSplines) {
  MathFunc m;
  for (double x : {0.5, 0.9, 1.25, 1.7, 2.0, 3.1, 3.5, 3.99, 4.0}) {
    double base1 = m.Interpolate_CubicSplineBase1(kX, kY, 5, x, 1E+99, 1E+99).toDouble();
    ShammasResult r = Shammas(kX, kY, 5, x);
    EXPECT_NEAR(r.value, base1, 1e-12) << "x=" << x;
    EXPECT_EQ(r.msg, "before") << "Msg is not cleared on success";
  }
  // Three knots (0,0), (1,1), (2,0): one interior second derivative, -3.
  auto X = DoubleArray::of({9, 0, 1, 2}), Y = DoubleArray::of({9, 0, 1, 0});
  struct Case {
    double x, value;
  } cases[] = {{0, 0}, {0.5, 0.6875}, {1, 1}, {1.5, 0.6875}, {2, 0}};
  for (const auto& c : cases) EXPECT_NEAR(Shammas(X, Y, 3, c.x).value, c.value, 1e-15) << c.x;
  // Knots on a line give the line.
  auto LX = DoubleArray::of({0, 1, 2, 4, 7}), LY = DoubleArray::of({0, 3, 5, 9, 15});
  for (double x : {1.0, 1.5, 3.3, 6.9, 7.0}) EXPECT_NEAR(Shammas(LX, LY, 4, x).value, 2 * x + 1, 1e-12) << x;
}

TEST(ShammasSpline, AbsentOrZeroToleranceBecomesOneInAHundredBillion) {
  MathFunc m;
  double tolerance = 0;
  // The zero is overwritten in the caller's variable, while a nonzero tolerance such as 0.5 below
  // comes back unchanged.
  m.Interpolate_CubicSpline_Shammas(kX, kY, 5, 1.0, &tolerance);
  EXPECT_EQ(tolerance, 1E-11);
  double kept = 0.5;
  m.Interpolate_CubicSpline_Shammas(kX, kY, 5, 1.0, &kept);
  EXPECT_EQ(kept, 0.5);
  // By now tolerance holds the 1E-11 stored by the first call, so both sides solve with the same
  // limit and must match exactly.
  EXPECT_EQ(m.Interpolate_CubicSpline_Shammas(kX, kY, 5, 1.7),
            m.Interpolate_CubicSpline_Shammas(kX, kY, 5, 1.7, &tolerance))
      << "leaving the tolerance out is the same as passing 1E-11";
}

// "Derivative error" reports that the second derivatives could not be solved for. With two knots
// there is no interior knot to solve at; the unsorted knots 0, 1.1, 0.1, 1.2 have the spacings
// 1.1, -1 and 1.1.
TEST(ShammasSpline, FailuresAndPointsOutsideTheKnots) {
  const std::string prefix = "InterpolateCubicSpline function encountered an error. Code: ";
  struct Case {
    const char* name;
    DoubleArray x, y;
    int32_t n;
    double at;
    std::string msg;
  } cases[] = {
      {"just below the first knot", kX, kY, 5, 0.4999, "before"},
      {"just above the last knot", kX, kY, 5, 4.0001, "before"},
      {"two knots", kX, kY, 2, 0.7, "Derivative error"},
      {"unsorted knots: a pivot falls below the tolerance", DoubleArray::of({0, 0, 1.1, 0.1, 1.2}),
       DoubleArray::of({0, 1, 2, 3, 4}), 4, 0.05, "Derivative error"},
      {"two equal knots", DoubleArray::of({0, 1, 2, 2, 3}), DoubleArray::of({0, 1, 2, 3, 4}), 4, 1.5,
       prefix + "11. Description: Division by zero."},
  };
  for (const auto& c : cases) {
    ShammasResult r = Shammas(c.x, c.y, c.n, c.at);
    EXPECT_EQ(r.value, kFailed) << c.name;
    EXPECT_EQ(r.msg, c.msg) << c.name;
  }
  // Work arrays and the copy of the knots come before the trap: the call itself fails.
  MathFunc m;
  std::string msg = "before";
  // Ends at index 2 although five knots are announced, so copying the knots runs past its end.
  auto shortY = DoubleArray::of({0, 1, 2});
  EXPECT_EQ(ErrorOf([&] { m.Interpolate_CubicSpline_Shammas(kX, shortY, 5, 1.0, nullptr, &msg); }), 9);
  EXPECT_EQ(ErrorOf([&] { m.Interpolate_CubicSpline_Shammas(kX, kY, -1, 1.0, nullptr, &msg); }), 9);
  EXPECT_EQ(msg, "before");
}

// Deriv has a mixed layout: for n = 5, elements 0 to 2 hold second derivatives at knots 1 to 3,
// and elements 3 and 4 hold the chord slopes of the last two intervals. Code reading the tail must
// not take it for curvature.
TEST(GetDerivatives, InteriorSecondDerivativesThenTheLastTwoSlopes) {
  MathFunc m;
  // kX, kY as 0-based knots.
  DoubleArray X(0, 4), Y(0, 4), Deriv(0, 10), h(0, 10);
  for (int k = 0; k < 5; ++k) {
    X(k) = kX(k + 1);
    Y(k) = kY(k + 1);
  }
  // A marker that shows which elements the call writes.
  Deriv.fill(7);
  ASSERT_TRUE(m.GetDerivatives(X, Y, Deriv, h, 5, 1E-11));
  EXPECT_EQ(h(0), 0);
  for (int k = 1; k < 5; ++k) EXPECT_EQ(h(k), X(k) - X(k - 1)) << k;
  // The second derivative at interior knot k is the curvature of the spline there.
  for (int k = 1; k <= 3; ++k) {
    double d2Y = 0;
    // The spline member counts knots from 1, so zero-based knot k is kX(k + 1) here.
    m.Interpolate_CubicSpline_ChapraAndCanale(kX, kY, 5, kX(k + 1), nullptr, &d2Y);
    EXPECT_NEAR(Deriv(k - 1), d2Y, 1e-12) << "knot " << k;
  }
  EXPECT_EQ(Deriv(3), (Y(3) - Y(2)) / h(3));
  EXPECT_EQ(Deriv(4), (Y(4) - Y(3)) / h(4));
  EXPECT_EQ(Deriv(5), 7) << "nothing beyond n-1 is written";
}

}  // namespace
}  // namespace calvora
