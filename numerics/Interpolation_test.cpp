/*
 * Runs the six polynomial interpolation members of MathFunc on points whose answers are known
 * beforehand, and checks which errors come back as text and which are thrown. A table gives the
 * members one call signature, so the accuracy tests can put the same points through each form and
 * index base. Points lays those values out for the base in use and surrounds them with decoys.
 * Failures are checked in two ways: trapped ones by the returned -1E-99 and the exact message, the
 * others by the error number that ErrorOf catches.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "numerics/MathFunc.h"
#include "platform/runtime/Error.h"

namespace {

using calvora::MathFunc;
using rt::DoubleArray;

// Runs f and turns its outcome into a number: 0 when it returns normally, otherwise the number of
// the rt::Error it threw. An exception of another type passes through and fails the test.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// The six members behind one signature: Equidistant is ignored by the Lagrange and barycentric
// forms. `base` is the index of the first point.
struct Member {
  const char* name;
  int base;
  std::function<double(MathFunc&, const DoubleArray&, const DoubleArray&, int32_t, double, bool,
                       std::string&)>
      call;
};

// The Newton entries alone pass eq on. The lambdas hold no state, so the table can be shared by
// the tests, each of which brings its own MathFunc.
const Member kMembers[] = {
    {"LagrangeBase0", 0,
     [](MathFunc& m, auto& X, auto& Y, int32_t n, double x, bool, std::string& msg) {
       return m.Interpolate_LagrangeBase0(X, Y, n, x, msg);
     }},
    {"LagrangeBase1", 1,
     [](MathFunc& m, auto& X, auto& Y, int32_t n, double x, bool, std::string& msg) {
       return m.Interpolate_LagrangeBase1(X, Y, n, x, msg);
     }},
    {"BarycentricBase0", 0,
     [](MathFunc& m, auto& X, auto& Y, int32_t n, double x, bool, std::string& msg) {
       return m.Interpolate_BarycentricBase0(X, Y, n, x, msg);
     }},
    {"BarycentricBase1", 1,
     [](MathFunc& m, auto& X, auto& Y, int32_t n, double x, bool, std::string& msg) {
       return m.Interpolate_BarycentricBase1(X, Y, n, x, msg);
     }},
    {"NewtonBase0", 0,
     [](MathFunc& m, auto& X, auto& Y, int32_t n, double x, bool eq, std::string& msg) {
       return m.Interpolate_NewtonBase0(X, Y, n, x, eq, msg);
     }},
    {"NewtonBase1", 1,
     [](MathFunc& m, auto& X, auto& Y, int32_t n, double x, bool eq, std::string& msg) {
       return m.Interpolate_NewtonBase1(X, Y, n, x, eq, msg);
     }},
};

// Points placed from index `base` on; a Base1 array gets a decoy at index 0 that must not be
// read, and every array one decoy past the end.
DoubleArray Points(std::vector<double> values, int base) {
  // Points({2, 6}, 1) gives 1e6, 2, 6, -7e5 at indexes 0 to 3, so a Base1 member called with n = 2
  // should use indexes 1 and 2 only.
  if (base == 1) values.insert(values.begin(), 1e6);
  // The decoy lies within the bounds, so a loop running one node too far gives a visibly wrong
  // value instead of error 9.
  values.push_back(-7e5);
  return DoubleArray::of(values, 0);
}

// Of degree 3, so four distinct nodes determine it fully and an interpolation through them must
// agree with it everywhere, not just at the nodes.
double Cubic(double x) { return x * x * x - 2 * x + 1; }

TEST(PolynomialInterpolation, EveryFormReproducesACubicThroughUnorderedNodes) {
  MathFunc m;
  std::vector<double> xs = {3, -1, 0.5, 2}, ys;
  for (double x : xs) ys.push_back(Cubic(x));
  for (const auto& member : kMembers) {
    auto X = Points(xs, member.base), Y = Points(ys, member.base);
    // None of these is a node, so the barycentric form has to do its full quotient and cannot
    // return a stored Y. The values -2 and 4 lie outside the nodes' range of -1 to 3 and test
    // extrapolation.
    for (double x : {-2.0, 0.0, 1.25, 2.5, 4.0}) {
      std::string msg = "untouched";
      EXPECT_NEAR(member.call(m, X, Y, 4, x, false, msg), Cubic(x), 1e-12)
          << member.name << " at " << x;
      EXPECT_EQ(msg, "untouched") << member.name;
    }
  }
}

TEST(PolynomialInterpolation, AtANodeTheBarycentricFormIsExact) {
  MathFunc m;
  std::string msg;
  // Values chosen so that the products of the other forms round.
  auto X = DoubleArray::of({0.1, 0.7, 1.3, 2.9});
  auto Y = DoubleArray::of({0.3, 1.0 / 3.0, 2.0 / 7.0, 0.9});
  for (long j = 0; j < 4; ++j) {
    // Exact equality holds because X(j) is passed back unchanged, matches the node and returns
    // Y(j) itself. The other two forms multiply and divide on the way, hence their tolerance.
    EXPECT_EQ(m.Interpolate_BarycentricBase0(X, Y, 4, X(j), msg), Y(j)) << j;
    EXPECT_NEAR(m.Interpolate_LagrangeBase0(X, Y, 4, X(j), msg), Y(j), 1e-14) << j;
    EXPECT_NEAR(m.Interpolate_NewtonBase0(X, Y, 4, X(j), false, msg), Y(j), 1e-14) << j;
  }
}

TEST(PolynomialInterpolation, OnePointGivesItsValueAndTwoPointsTheLine) {
  MathFunc m;
  for (const auto& member : kMembers) {
    // The Newton members read two X values whatever n is.
    auto X = Points({2, 6}, member.base), Y = Points({5, 13}, member.base);
    std::string msg;
    EXPECT_NEAR(member.call(m, X, Y, 1, 10, false, msg), 5, 1e-15) << member.name;
    for (bool eq : {false, true}) {
      // The line through (2, 5) and (6, 13) is 2x + 1, giving 21 at 10 and -1 at -1. In the
      // equidistant form h = 4, the divided difference is (5 - 13) / -4 = 2, and the result is (10
      // - 2) * 2 + 5 = 21.
      EXPECT_NEAR(member.call(m, X, Y, 2, 10, eq, msg), 21, 1e-13) << member.name;
      EXPECT_NEAR(member.call(m, X, Y, 2, -1, eq, msg), -1, 1e-13) << member.name;
    }
    EXPECT_EQ(msg, "") << member.name;
  }
}

TEST(PolynomialInterpolation, EquallySpacedNewtonReadsOnlyTheFirstTwoNodes) {
  MathFunc m;
  std::string msg;
  for (int base : {0, 1}) {
    auto X = Points({1, 1.5, 2, 2.5, 3}, base);
    auto Y = Points({Cubic(1), Cubic(1.5), Cubic(2), Cubic(2.5), Cubic(3)}, base);
    auto garbled = X;
    // The first two nodes stay intact because the start and the step h = 0.5 are taken from them.
    for (long i = base + 2; i < base + 5; ++i) garbled(i) = 100.0 * i;  // never read
    auto newton = [&](const DoubleArray& x, bool eq) {
      return base == 0 ? m.Interpolate_NewtonBase0(x, Y, 5, 1.8, eq, msg)
                       : m.Interpolate_NewtonBase1(x, Y, 5, 1.8, eq, msg);
    };
    EXPECT_NEAR(newton(X, true), newton(X, false), 1e-13) << base;
    // Equality is exact since both calls do the same arithmetic on the same numbers; a single read
    // of a garbled node would change the result.
    EXPECT_EQ(newton(garbled, true), newton(X, true)) << base;
    EXPECT_NEAR(newton(X, true), Cubic(1.8), 1e-13) << base;
  }
  EXPECT_EQ(msg, "");
}

TEST(PolynomialInterpolation, TrappedErrorsSetTheFamilyTextAndGiveMinusMissing) {
  MathFunc m;
  struct Case {
    const char* name;
    std::function<double(std::string&)> call;
    std::string expected;
  };
  // The Base1 cases use n = 3, which takes nodes 2, 2, 4 at indexes 1 to 3 and still includes the
  // equal pair.
  auto twin = DoubleArray::of({1, 2, 2, 4});  // equal nodes at 1 and 2
  auto Y = DoubleArray::of({1, 2, 3, 4});
  // Equal values make the first difference 0, so with h = 0 the division is 0/0, reported as error
  // 6. A nonzero number over 0 gives error 11.
  auto flatY = DoubleArray::of({1, 1, 1, 1});
  auto sameX = DoubleArray::of({3, 3, 5, 6});  // h = 0
  auto short3 = DoubleArray::of({1, 2, 3});
  const std::string lagrange = "InterpolateLagrange function encountered an error. Code: ";
  const std::string bary = "InterpolateBarycentric function encountered an error. Code: ";
  const std::string newton = "InterpolateNewton function encountered an error. Code: ";
  const std::string div0 = "11. Description: Division by zero.";
  const std::string over = "6. Description: Overflow.";
  const std::string sub = "9. Description: Subscript out of range.";
  // In the cases with n past the arrays the failing read happens inside the trap: the Newton work
  // array is sized from n, not from the points, and the first two nodes exist.
  Case cases[] = {
      {"Lagrange equal nodes", [&](auto& s) { return m.Interpolate_LagrangeBase0(twin, Y, 4, 0.5, s); },
       lagrange + div0},
      {"Lagrange1 equal nodes", [&](auto& s) { return m.Interpolate_LagrangeBase1(twin, Y, 3, 0.5, s); },
       lagrange + div0},
      {"Lagrange n past the arrays", [&](auto& s) { return m.Interpolate_LagrangeBase0(short3, Y, 4, 0.5, s); },
       lagrange + sub},
      {"Barycentric equal nodes", [&](auto& s) { return m.Interpolate_BarycentricBase0(twin, Y, 4, 0.5, s); },
       bary + div0},
      {"Barycentric1 equal nodes", [&](auto& s) { return m.Interpolate_BarycentricBase1(twin, Y, 3, 0.5, s); },
       bary + div0},
      {"Barycentric1 no points: 0/0", [&](auto& s) { return m.Interpolate_BarycentricBase1(Y, Y, 0, 0.5, s); },
       bary + over},
      {"Newton equal nodes", [&](auto& s) { return m.Interpolate_NewtonBase0(twin, Y, 4, 0.5, false, s); },
       newton + div0},
      {"Newton1 equal nodes", [&](auto& s) { return m.Interpolate_NewtonBase1(twin, Y, 3, 0.5, false, s); },
       newton + div0},
      {"Newton equidistant h = 0", [&](auto& s) { return m.Interpolate_NewtonBase0(sameX, Y, 4, 0.5, true, s); },
       newton + div0},
      {"Newton equidistant h = 0, equal values", [&](auto& s) { return m.Interpolate_NewtonBase0(sameX, flatY, 4, 0.5, true, s); },
       newton + over},
      {"Newton1 n past the arrays", [&](auto& s) { return m.Interpolate_NewtonBase1(Y, Y, 4, 0.5, false, s); },
       newton + sub},
  };
  for (const auto& c : cases) {
    std::string msg = "before";
    EXPECT_EQ(c.call(msg), -1e-99) << c.name;
    EXPECT_EQ(msg, c.expected) << c.name;
  }
}

TEST(PolynomialInterpolation, FailuresBeforeTheTrapReachTheCaller) {
  // The Base1 cases below need n = -1, because their work array runs over 0..n and n = 0 still
  // leaves one element. The cases with n = 1 fail instead on the second node, which is read for h
  // even though one point needs no step.
  MathFunc m;
  auto X = DoubleArray::of({1, 2, 3}), Y = DoubleArray::of({4, 5, 6});
  auto one = DoubleArray::of({1}), two = DoubleArray::of({1, 2});
  std::string msg = "before";
  struct Case {
    const char* name;
    std::function<void()> call;
  } cases[] = {
      {"Barycentric0 n = 0", [&] { m.Interpolate_BarycentricBase0(X, Y, 0, 1, msg); }},
      {"Barycentric1 n = -1", [&] { m.Interpolate_BarycentricBase1(X, Y, -1, 1, msg); }},
      {"Newton0 n = 0", [&] { m.Interpolate_NewtonBase0(X, Y, 0, 1, false, msg); }},
      {"Newton1 n = -1", [&] { m.Interpolate_NewtonBase1(X, Y, -1, 1, false, msg); }},
      {"Newton0 without X(1)", [&] { m.Interpolate_NewtonBase0(one, Y, 1, 1, false, msg); }},
      {"Newton1 without X(2)", [&] { m.Interpolate_NewtonBase1(two, Y, 1, 1, false, msg); }},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), 9) << c.name;
  // The message is written only inside the trap, so an error thrown ahead of it leaves the
  // caller's text alone.
  EXPECT_EQ(msg, "before");
  // Lagrange traps from its start and has nothing to do without points.
  EXPECT_EQ(m.Interpolate_LagrangeBase0(X, Y, 0, 1, msg), 0);
  EXPECT_EQ(m.Interpolate_LagrangeBase1(X, Y, -3, 1, msg), 0);
  EXPECT_EQ(msg, "before");
}

TEST(PolynomialInterpolation, ASuccessAfterAFailureKeepsTheEarlierText) {
  MathFunc m;
  auto twin = DoubleArray::of({1, 1}), good = DoubleArray::of({1, 3}), Y = DoubleArray::of({2, 4});
  std::string msg;
  EXPECT_EQ(m.Interpolate_LagrangeBase0(twin, Y, 2, 2, msg), -1e-99);
  const std::string failed = msg;
  // The line through (1, 2) and (3, 4) gives 3 at 2. Success does not clear the message, so a
  // caller must judge a call by its return value, not by whether the text is empty.
  EXPECT_NEAR(m.Interpolate_LagrangeBase0(good, Y, 2, 2, msg), 3, 1e-15);
  EXPECT_EQ(msg, failed);
}

}  // namespace
