// Small utilities: the documented values, the caller's variables they change, and the fixed
// failure values of MinMatrix and MaxMatrix.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

// Gives 0 when the call raises nothing; an exception of another type passes through and fails the
// test.
int ErrorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const rt::Error& error) {
    return error.number();
  }
  return 0;
}

class Utilities : public ::testing::Test {
 protected:
  MathFunc math;
};

TEST_F(Utilities, MaxMatrixSortsTheCallersArrayAndReturnsItsLargestElement) {
  // The upper bound is 9, below 500, so the bubble sort runs; it must order index 0 as well.
  DoubleArray data = DoubleArray::of({4, -2, 9, 0, 7, 7, 3, -8, 1, 5}, 0);
  EXPECT_EQ(math.MaxMatrix(data), 9);
  EXPECT_EQ(data.elements(), (std::vector<double>{-8, -2, 0, 1, 3, 4, 5, 7, 7, 9}));
  EXPECT_EQ(data.lbound(), 0);
}

TEST_F(Utilities, MaxMatrixOfALargeArrayUsesTheShellSort) {
  std::vector<double> reversed;
  for (int i = 600; i >= 1; --i) reversed.push_back(i);
  // The upper bound 600 reaches the limit of 500 that selects the Shell sort, and the input is in
  // fully reversed order.
  DoubleArray data = DoubleArray::of(reversed, 1);
  EXPECT_EQ(math.MaxMatrix(data), 600);
  for (long i = 1; i <= 600; ++i) ASSERT_EQ(data(i), i);
}

TEST_F(Utilities, MinAndMaxMatrixFailureValues) {
  DoubleArray empty;
  EXPECT_EQ(math.MaxMatrix(empty), 1E-99);
  EXPECT_EQ(math.MinMatrix(empty), 1E+99);
  // Its one element lies at index 0. MinMatrix reads the fixed index 1 and fails, while MaxMatrix
  // reads the upper bound, 0, and finds it.
  DoubleArray single = DoubleArray::of({5}, 0);
  EXPECT_EQ(math.MinMatrix(single), 1E+99) << "index 1 is missing";
  EXPECT_EQ(math.MaxMatrix(single), 5);
}

TEST_F(Utilities, MinMatrixReturnsTheElementAtIndexOne) {
  DoubleArray fromOne = DoubleArray::of({3, 1, 2}, 1);
  EXPECT_EQ(math.MinMatrix(fromOne), 1);
  DoubleArray fromZero = DoubleArray::of({3, 1, 2}, 0);
  EXPECT_EQ(math.MinMatrix(fromZero), 2) << "the second smallest when the array starts at 0";
  EXPECT_EQ(fromZero.elements(), (std::vector<double>{1, 2, 3}));
}

TEST_F(Utilities, MinMaxSignSwap) {
  EXPECT_EQ(math.Min(1, 2), 1);
  EXPECT_EQ(math.Min(2, -1), -1);
  EXPECT_EQ(math.Max(1, 2), 2);
  EXPECT_EQ(math.Max(2, -1), 2);
  // Equal values give Value2, which shows with zeros of opposite sign.
  EXPECT_TRUE(std::signbit(math.Min(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(math.Max(-0.0, 0.0)));
  // A second argument of 0 counts as positive, so the result is +3.
  EXPECT_EQ(math.Sign(-3, 0), 3);
  EXPECT_EQ(math.Sign(3, -0.5), -3);
  EXPECT_EQ(math.Sign(-3, 2), 3);
  double a = 1.5, b = -7;
  math.Swap(a, b);
  EXPECT_EQ(a, -7);
  EXPECT_EQ(b, 1.5);
}

TEST_F(Utilities, LogY) {
  EXPECT_NEAR(math.LogY(100, 10), 2, 1e-15);
  EXPECT_NEAR(math.LogY(0.125, 2), -3, 1e-15);
  struct Case {
    const char* name;
    double x, y;
    int error;
  };
  // The logarithm of a number not above 0 gives 5. Base 1 has logarithm 0, so the quotient gives
  // 11, or 6 when it is 0 / 0.
  const Case cases[] = {
      {"x not above 0", -1, 10, 5},     {"y not above 0", 10, 0, 5},
      {"both bad: the base first", 0, -1, 5}, {"base 1", 10, 1, 11},
      {"1 to the base 1", 1, 1, 6},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ErrorNumberOf([&] { math.LogY(c.x, c.y); }), c.error) << c.name;
  }
}

TEST_F(Utilities, RectToPolar) {
  const double tiny = std::pow(0.1, 30);
  struct Case {
    const char* name;
    double x, y;
    double u, V, xAfter, yAfter;
  };
  // At the origin both coordinates become the same tiny number, so y / x = 1 and V is an eighth of
  // a turn, while u is still 0. On the negative y axis the quotient -2E30 gives minus a quarter
  // turn, and the full turn added makes it 4.712.
  const Case cases[] = {
      {"origin", 0, 0, 0, std::atan(1.0), tiny, tiny},
      {"negative x axis", -1, 0, 1, 3.14159265358979, -1, tiny},
      {"negative y axis", 0, -2, 2, 4.71238898038469, tiny, -2},
      {"positive x axis: not exactly 0", 1, 0, 1, tiny, 1, tiny},
      {"third quadrant", -3, -4, 5, 3.14159265358979 + std::atan(4.0 / 3), -3, -4},
      {"fourth quadrant", 3, -4, 5, 6.28318530717958 - std::atan(4.0 / 3), 3, -4},
  };
  for (const Case& c : cases) {
    // Copies are passed because the call writes the replaced zeros back into its arguments.
    double x = c.x, y = c.y, u = -1, V = -1;
    EXPECT_TRUE(math.RectToPolar(x, y, u, V).isEmpty()) << c.name;
    EXPECT_DOUBLE_EQ(u, c.u) << c.name;
    EXPECT_NEAR(V, c.V, 1e-14) << c.name;
    EXPECT_EQ(x, c.xAfter) << c.name;
    EXPECT_EQ(y, c.yAfter) << c.name;
  }
  double x = 1, y = 0, u, V;
  math.RectToPolar(x, y, u, V);
  // The tolerance in the loop is too wide to tell 1E-30 from 0, so the sign is checked here.
  EXPECT_GT(V, 0);
  double big = 1E200, zero = 0;
  // Squaring 1E200 overflows while the modulus is computed, before any zero is replaced.
  EXPECT_EQ(ErrorNumberOf([&] { math.RectToPolar(big, zero, u, V); }), 6);
}

TEST_F(Utilities, PolarToRect) {
  double x = -1, y = -1;
  EXPECT_TRUE(math.PolarToRect(x, y, 2, 0).isEmpty());
  EXPECT_EQ(x, 2);
  EXPECT_EQ(y, 0);
  // This is the angle RectToPolar gives for the point (0, -2), so the two conversions undo each
  // other up to rounding.
  math.PolarToRect(x, y, 2, 4.71238898038469);
  EXPECT_NEAR(x, 0, 1e-14);
  EXPECT_NEAR(y, -2, 1e-14);
}

TEST_F(Utilities, PolyValue) {
  const DoubleArray a = DoubleArray::of({1, 2, 3}, 1);
  // The constant term is a(1) and n counts the terms: 1 + 2 * 2 + 3 * 4 = 17, and with two terms 1
  // + 4 = 5.
  EXPECT_EQ(math.Poly_value(3, a, 2), 17);
  EXPECT_EQ(math.Poly_value(2, a, 2), 5);
  EXPECT_EQ(math.Poly_value(0, a, 2), 0);
  EXPECT_EQ(math.Poly_value(-4, DoubleArray(), 2), 0) << "nothing is read";
  // Evaluation starts at the highest term, so the missing a(4) is the first element read.
  EXPECT_EQ(ErrorNumberOf([&] { math.Poly_value(4, a, 2); }), 9);
  // The second multiplication by x reaches about 3E400 and overflows.
  EXPECT_EQ(ErrorNumberOf([&] { math.Poly_value(3, a, 1E200); }), 6);
}

}  // namespace
}  // namespace calvora
