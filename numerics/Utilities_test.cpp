// Small utilities: the documented values, the caller's variables they change, and the fixed
// failure values of MinMatrix and MaxMatrix.
#include <gtest/gtest.h>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

class Utilities : public ::testing::Test {
 protected:
  MathFunc math;
};

TEST_F(Utilities, MaxMatrixSortsTheCallersArrayAndReturnsItsLargestElement) {
  DoubleArray data = DoubleArray::of({4, -2, 9, 0, 7, 7, 3, -8, 1, 5}, 0);
  EXPECT_EQ(math.MaxMatrix(data), 9);
  EXPECT_EQ(data.elements(), (std::vector<double>{-8, -2, 0, 1, 3, 4, 5, 7, 7, 9}));
  EXPECT_EQ(data.lbound(), 0);
}

TEST_F(Utilities, MaxMatrixOfALargeArrayUsesTheShellSort) {
  std::vector<double> reversed;
  for (int i = 600; i >= 1; --i) reversed.push_back(i);
  DoubleArray data = DoubleArray::of(reversed, 1);
  EXPECT_EQ(math.MaxMatrix(data), 600);
  for (long i = 1; i <= 600; ++i) ASSERT_EQ(data(i), i);
}

TEST_F(Utilities, MinAndMaxMatrixFailureValues) {
  DoubleArray empty;
  EXPECT_EQ(math.MaxMatrix(empty), 1E-99);
  EXPECT_EQ(math.MinMatrix(empty), 1E+99);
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

}  // namespace
}  // namespace calvora
