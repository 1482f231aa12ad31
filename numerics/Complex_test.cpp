/*
 * Checks the complex and scalar functions of MathFunc, including the tiny residues their polar
 * arithmetic leaves and the error numbers they raise. Most tests are tables of calls with expected
 * figures, given separate tolerances for the real and imaginary parts where the residue matters.
 * ErrorOf turns a raised rt::Error into its number, with 0 for a call that succeeds. The root
 * tests pass one array through several calls, so its bounds and contents depend on the order of
 * those calls.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numerics/MathFunc.h"
#include "platform/runtime/Error.h"

namespace {

using calvora::Complex;
using calvora::ComplexArray;
using calvora::MathFunc;

// Full-precision pi, on purpose not half of the library's shorter turn constant, so the expected
// angles do not share its rounding.
const double kPi = std::acos(-1.0);

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(ComplexNumbers, PolarArithmeticCarriesItsRounding) {
  MathFunc m;
  struct Case {
    const char* name;
    Complex result;
    // The small parts are expected results. For 2 * 3 a zero part counts as 1e-30, so the angles
    // add to 1e-30/2 + 1e-30/3, and times 6 that is 5e-30. For -2 * 3 half the turn constant falls
    // about 3.2e-15 short of pi, and times 6 that is 2e-14.
    Complex expected;
    // Kept apart because the residue can be many orders smaller than the other part; 0 demands an
    // exact match.
    double tolRe, tolIm;
  } cases[] = {
      {"2 * 3", m.Complex_Multiply({2, 0}, {3, 0}), {6, 5e-30}, 1e-14, 1e-32},
      {"-2 * 3", m.Complex_Multiply({-2, 0}, {3, 0}), {-6, 2e-14}, 1e-14, 1e-15},
      {"i * i", m.Complex_Multiply({0, 1}, {0, 1}), {-1, 1.2e-16}, 1e-15, 0.1e-16},
      {"1 / i", m.Complex_Divide({1, 0}, {0, 1}), {-6e-15, -1}, 1e-15, 1e-15},
      {"(1 + i)^-1", m.Complex_Power({1, 1}, -1), {0.5, -0.5}, 3.5e-15, 3.5e-15},
      {"(1 + i)^2", m.Complex_Power({1, 1}, 2), {0, 2}, 1e-14, 1e-14},
      {"(3 + 4i) / (1 - 2i)", m.Complex_Divide({3, 4}, {1, -2}), {-1, 2}, 1e-14, 1e-14},
      {"(1 + 2i)(3 - i)", m.Complex_Multiply({1, 2}, {3, -1}), {5, 5}, 1e-14, 1e-14},
      {"sum", m.Complex_Add({1.5, -2}, {0.25, 3}), {1.75, 1}, 0, 0},
      {"difference", m.Complex_Subtract({1.5, -2}, {0.25, 3}), {1.25, -5}, 0, 0},
      {"exp(ln 2)", m.Complex_Exp({std::log(2.0), 0}), {2, 0}, 1e-15, 0},
      {"exp(i pi)", m.Complex_Exp({0, kPi}), {-1, 0}, 1e-15, 1e-15},
      {"log(-1)", m.Complex_Log({-1, 0}), {0, -1e-30}, 0, 1e-44},
      {"log(-1 + i)", m.Complex_Log({-1, 1}), {std::log(std::sqrt(2.0)), -kPi / 4}, 1e-15, 1e-15},
      {"log(i)", m.Complex_Log({0, 1}), {0, kPi / 2}, 0, 1e-15},
      {"log(0)", m.Complex_Log({0, 0}), {0, kPi / 4}, 0, 1e-15},
      {"log(e)", m.Complex_Log({std::exp(1.0), 0}), {1, 0}, 1e-15, 1e-30},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(c.result.Re, c.expected.Re, c.tolRe) << c.name;
    EXPECT_NEAR(c.result.Im, c.expected.Im, c.tolIm) << c.name;
  }
  // The angle sum of two negative reals is exactly one turn, which folds to 0.
  const Complex six = m.Complex_Multiply({-2, 0}, {-3, 0});
  // These are exact, unlike 2 * 3, because an angle equal to kFullTurn is folded too: the test
  // there is >=, and with > a residue would remain.
  EXPECT_EQ(six.Re, 6);
  EXPECT_EQ(six.Im, 0);
  EXPECT_EQ(m.Complex_Abs({3, -4}), 5);
}

TEST(ComplexNumbers, RootsComeInOrderOfAngle) {
  MathFunc m;
  ComplexArray root(5, 9);  // other bounds and contents are dropped
  root(5) = {7, 7};
  EXPECT_TRUE(m.Complex_Root({-8, 0}, 3, root).isEmpty());
  ASSERT_EQ(root.lbound(), 0);
  ASSERT_EQ(root.ubound(), 3);
  // Roots are numbered from 1, so element 0 only exists because of the lower bound and keeps its
  // zero value.
  EXPECT_EQ(root(0).Re, 0);
  EXPECT_EQ(root(0).Im, 0);
  const double s3 = std::sqrt(3.0);
  // The angles are a third of a half turn, then a third of a turn more each time: 60, 180 and 300
  // degrees at modulus 2. The 6e-15 comes from the shortened turn constant.
  const Complex expected[] = {{1, s3}, {-2, 6e-15}, {1, -s3}};
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(root(i).Re, expected[i - 1].Re, 1e-14) << i;
    EXPECT_NEAR(root(i).Im, expected[i - 1].Im, 1e-14) << i;
  }
  // The fourth roots of 16i: modulus 2, angles pi/8 + k pi/2.
  m.Complex_Root({0, 16}, 4, root);
  for (int i = 1; i <= 4; ++i) {
    const double angle = kPi / 8 + (i - 1) * kPi / 2;
    EXPECT_NEAR(root(i).Re, 2 * std::cos(angle), 1e-13) << i;
    EXPECT_NEAR(root(i).Im, 2 * std::sin(angle), 1e-13) << i;
  }
}

TEST(ComplexNumbers, FaultsReachTheCaller) {
  MathFunc m;
  ComplexArray root(1, 2);
  root(1) = {9, 9};
  struct Case {
    const char* name;
    std::function<void()> call;
    // A modulus of 0 divided by 0 gives 6, while any other modulus divided by 0 gives 11, so the
    // two divisions differ.
    int expected;
  } cases[] = {
      {"divide by 0", [&] { m.Complex_Divide({1, 2}, {0, 0}); }, 11},
      {"0 / 0", [&] { m.Complex_Divide({0, 0}, {0, 0}); }, 6},
      {"exp past the range", [&] { m.Complex_Exp({1000, 0}); }, 6},
      {"0 to a negative power", [&] { m.Complex_Power({0, 0}, -1); }, 5},
      {"|0| to a negative power", [&] { m.FUNC_Power(0, -2); }, 5},
      {"negative root count", [&] { m.Complex_Root({1, 0}, -1, root); }, 9},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.expected) << c.name;
  EXPECT_EQ(root.lbound(), 1);  // not resized by the failed call
  EXPECT_EQ(root(1).Re, 9);
  // A zeroth root fails after the resize.
  EXPECT_EQ(ErrorOf([&] { m.Complex_Root({1, 0}, 0, root); }), 11);
  // Root(0 To 0) is a valid array, so n = 0 passes the check for negative counts, and the failure
  // comes only at 1 / n, after redim.
  EXPECT_EQ(root.lbound(), 0);
  EXPECT_EQ(root.ubound(), 0);
}

TEST(ScalarFunctions, SquaresAbsolutesAndPowers) {
  MathFunc m;
  EXPECT_EQ(m.FUNC_Sq(-3), 9);
  EXPECT_EQ(m.FUNC_Abs(-2.5), 2.5);
  EXPECT_EQ(m.FUNC_Power(-2, 3), 8);  // the base is |a|
  EXPECT_EQ(m.FUNC_Power(4, 0.5), 2);
  // The square would be 1e400, past the largest double of about 1.8e308.
  EXPECT_EQ(ErrorOf([&] { m.FUNC_Sq(1e200); }), 6);
}

TEST(ScalarFunctions, ArcSine) {
  MathFunc m;
  EXPECT_NEAR(m.Math_Asin(0.5), kPi / 6, 1e-15);
  // The tolerance is wider than above because 1 - x * x loses digits near 1: at 0.9999999 it is
  // only about 2e-7.
  for (double x : {-0.999, -0.3, 0.0, 0.2, 0.9, 0.9999999})
    EXPECT_NEAR(m.Math_Asin(x), std::asin(x), 1e-12) << x;
  // The ends of the range have their angles; beyond them the member gives 0 and never fails.
  EXPECT_EQ(m.Math_Asin(1), kPi / 2);
  EXPECT_EQ(m.Math_Asin(-1), -kPi / 2);
  for (double x : {2.0, -1.5, 1e300}) EXPECT_EQ(m.Math_Asin(x), 0) << x;
}

TEST(ScalarFunctions, RoundToAWholeNumber) {
  MathFunc m;
  struct Case {
    double x;
    bool up;
    // x is first cut down to one decimal, and if that is whole, x comes back unchanged: 2.05 cuts
    // to 2.0 and stays 2.05, and -1.97 cuts down to -2.0 and stays too. Otherwise -2.37 cuts to
    // -2.4, whose floor -3 is the result, or -2 when rounding up.
    double expected;
  } cases[] = {
      {2.37, false, 2},  {2.37, true, 3},   {-2.37, false, -3}, {-2.37, true, -2},
      {2.05, true, 2.05}, {-1.97, false, -1.97}, {0.95, true, 1}, {3, true, 3},
      {0.05, false, 0.05}, {7.5, false, 7},  {7.5, true, 8},
  };
  for (const auto& c : cases)
    EXPECT_EQ(m.Math_Round(c.x, c.up), c.expected) << c.x << (c.up ? " up" : " down");
  EXPECT_EQ(m.Math_Round(2.37), m.Math_Round(2.37, false));
}

}  // namespace
