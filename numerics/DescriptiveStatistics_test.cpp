// Means, variances, covariance and distances: the documented cases, the clamping written back
// to the caller, the missing-value rule and the failures that reach the caller.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

// Runs the call and returns the number of the rt::Error it raises, or 0 when it returns normally.
// An exception of another type passes through and fails the test.
int ErrorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const rt::Error& error) {
    return error.number();
  }
  return 0;
}

class DescriptiveStatistics : public ::testing::Test {
 protected:
  MathFunc math;
};

TEST_F(DescriptiveStatistics, MeanClampsTheRangeAndWritesItBack) {
  struct Case {
    const char* name;
    DoubleArray data;
    int32_t initial, final;
    double mean;
    int32_t initialAfter, finalAfter;
  };
  // A start below 1 becomes 1, and a final value below 1 or above the upper bound becomes the
  // upper bound, so -4 and -1 over five elements give 1 and 5.
  const Case cases[] = {
      {"from 0: element 0 ignored", DoubleArray::of({100, 1, 2, 3, 4, 5}, 0), 0, 0, 3, 1, 5},
      {"final above the bound", DoubleArray::of({1, 2, 3, 4, 5}, 1), 1, 9, 3, 1, 5},
      {"final within the bounds", DoubleArray::of({1, 2, 3, 4, 5}, 1), 1, 3, 2, 1, 3},
      {"negative bounds", DoubleArray::of({1, 2, 3, 4, 5}, 1), -4, -1, 3, 1, 5},
      {"inner range", DoubleArray::of({1, 2, 3, 4, 5}, 1), 2, 4, 3, 2, 4},
  };
  for (const Case& c : cases) {
    int32_t initial = c.initial;
    int32_t final = c.final;
    EXPECT_DOUBLE_EQ(math.STAT_Mean(c.data, &initial, &final), c.mean) << c.name;
    EXPECT_EQ(initial, c.initialAfter) << c.name;
    EXPECT_EQ(final, c.finalAfter) << c.name;
  }
}

// The return for an upper bound of 0 comes before the clamping, so the 7s are not averaged and the
// caller's -5 and 42 stay.
TEST_F(DescriptiveStatistics, MeanOfAnArrayEndingAtZeroIsZeroWithNothingWritten) {
  for (long lower : {0L, -3L}) {
    DoubleArray data(lower, 0);
    data.fill(7);
    int32_t initial = -5;
    int32_t final = 42;
    EXPECT_EQ(math.STAT_Mean(data, &initial, &final), 0) << lower;
    EXPECT_EQ(initial, -5);
    EXPECT_EQ(final, 42);
  }
}

// Missing elements are found by exact comparison with 1E-99, so its near neighbours are counted.
// They are too small to change the sum of 6, so the divisor decides: 6 / 4 = 1.5 with the element
// left out, 6 / 5 = 1.2 with it kept.
TEST_F(DescriptiveStatistics, MeanLeavesOutOnlyExactMissingValues) {
  const DoubleArray data = DoubleArray::of({2, 1E-99, -1E-99, 4, 1.0000000001E-99}, 1);
  int32_t initial = 0, final = 0;
  const double kept = 2 + -1E-99 + 4 + 1.0000000001E-99;
  EXPECT_DOUBLE_EQ(math.STAT_Mean(data, &initial, &final, true), kept / 4);
  EXPECT_DOUBLE_EQ(math.STAT_Mean(data, &initial, &final, false), (kept + 1E-99) / 5);
}

TEST_F(DescriptiveStatistics, MeanWithoutOptionalArgumentsReadsOneToTheUpperBound) {
  const DoubleArray data = DoubleArray::of({50, 1, 2, 6}, 0);
  int32_t zero1 = 0, zero2 = 0;
  EXPECT_DOUBLE_EQ(math.STAT_Mean(data), 3);
  EXPECT_EQ(math.STAT_Mean(data), math.STAT_Mean(data, &zero1, &zero2, false));
}

TEST_F(DescriptiveStatistics, MeanFailures) {
  const DoubleArray data = DoubleArray::of({1, 2, 3}, 1);
  const DoubleArray allMissing = DoubleArray::of({1E-99, 1E-99}, 1);
  const DoubleArray fromTwo = DoubleArray::of({1, 2, 3}, 2);
  struct Case {
    const char* name;
    std::function<void()> call;
    int error;
  };
  // Error 6 covers two events here: a sum too large for a double, and 0 / 0 when no element is
  // taken. The array without elements gives 9 because asking for its upper bound already fails.
  const Case cases[] = {
      {"no elements", [&] { math.STAT_Mean(DoubleArray()); }, 9},
      {"start above the end",
       [&] {
         int32_t i = 3, f = 2;
         math.STAT_Mean(data, &i, &f);
       },
       6},
      {"every element missing", [&] { math.STAT_Mean(allMissing, nullptr, nullptr, true); }, 6},
      {"index 1 below the lower bound", [&] { math.STAT_Mean(fromTwo); }, 9},
      {"sum overflows",
       [&] {
         math.STAT_Mean(DoubleArray::of({std::numeric_limits<double>::max(), 1E308}, 1));
       },
       6},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorNumberOf(c.call), c.error) << c.name;
}

TEST_F(DescriptiveStatistics, VarianceSampleAndPopulation) {
  const DoubleArray data = DoubleArray::of({1, 2, 3, 4}, 1);
  // The squared deviations from the mean 2.5 add up to 5, divided by 3 for the sample and by 4 for
  // the population.
  EXPECT_DOUBLE_EQ(math.STAT_Var(data, nullptr, nullptr, false), 5.0 / 3);
  EXPECT_DOUBLE_EQ(math.STAT_Var(data, nullptr, nullptr, true), 1.25);
  // The clamped range skips index 0 and the missing-value rule skips index 2, which leaves the
  // same four values as above.
  const DoubleArray withMissing = DoubleArray::of({-8, 1, 1E-99, 2, 3, 4}, 0);
  int32_t initial = -1, final = 77;
  EXPECT_DOUBLE_EQ(math.STAT_Var(withMissing, &initial, &final, false, true), 5.0 / 3);
  EXPECT_EQ(initial, 1);
  EXPECT_EQ(final, 5);
  EXPECT_EQ(math.STAT_Var(DoubleArray::of({5, 6}, -1)), 0) << "upper bound 0";
}

TEST_F(DescriptiveStatistics, VarianceOfOneElement) {
  const DoubleArray one = DoubleArray::of({4}, 1);
  EXPECT_EQ(math.STAT_Var(one, nullptr, nullptr, true), 0);
  EXPECT_EQ(ErrorNumberOf([&] { math.STAT_Var(one); }), 6) << "0 / 0 with n - 1";
  int32_t i = 2, f = 1;
  // The start 2 is above the upper bound 1, so the mean pass already divides 0 by 0 and the
  // variance pass is not reached.
  EXPECT_EQ(ErrorNumberOf([&] { math.STAT_Var(one, &i, &f, true); }), 6) << "no element";
}

TEST_F(DescriptiveStatistics, AveVar) {
  struct Case {
    const char* name;
    DoubleArray data;
    int32_t n;
    double ave, var;
  };
  // n is taken as given, not clamped to the array. For n of 1 or less the outputs are zeroed and
  // the data is not read, so the single element 7 gives a mean of 0.
  const Case cases[] = {
      {"1 to 4", DoubleArray::of({1, 2, 3, 4}, 1), 4, 2.5, 5.0 / 3},
      {"index 0 not read", DoubleArray::of({1000, 1, 2, 3, 4}, 0), 4, 2.5, 5.0 / 3},
      {"first n only", DoubleArray::of({2, 4, 1000}, 1), 2, 3, 2},
      {"n = 1 gives zeros", DoubleArray::of({7, 9}, 1), 1, 0, 0},
      {"n = 0 gives zeros", DoubleArray::of({7, 9}, 1), 0, 0, 0},
  };
  for (const Case& c : cases) {
    double ave = -1, var = -1;
    EXPECT_TRUE(math.STAT_AveVar(c.data, c.n, ave, var).isEmpty()) << c.name;
    EXPECT_DOUBLE_EQ(ave, c.ave) << c.name;
    EXPECT_DOUBLE_EQ(var, c.var) << c.name;
  }
  double ave = -1, var = -1;
  // The sum is built up in ave itself, so after the failed read of index 3 it holds 1 + 2 = 3, not
  // a mean.
  EXPECT_EQ(ErrorNumberOf([&] { math.STAT_AveVar(DoubleArray::of({1, 2}, 1), 3, ave, var); }),
            9);
  EXPECT_EQ(var, 0) << "cleared before the failure";
}

TEST_F(DescriptiveStatistics, MeanVarCoVar) {
  const DoubleArray x = DoubleArray::of({1, 2, 3, 4}, 1);
  const DoubleArray y = DoubleArray::of({2, 4, 5, 9, 123}, 1);  // longer than x: fine
  int32_t n = 99;
  double meanX, meanY, varX, varY, meanXY, varXY;
  double coVarXY = 1000;  // not carried into the sum
  // The deviations are -1.5, -0.5, 0.5, 1.5 and -3, -1, 0, 4; their products add up to 11, so the
  // covariance is 11 / 4. meanXY and varXY describe the differences x - y, which are -1, -2, -2
  // and -5, not the products.
  math.STAT_MeanVarCoVar(x, y, n, meanX, meanY, varX, varY, meanXY, varXY, coVarXY);
  EXPECT_EQ(n, 4);
  EXPECT_DOUBLE_EQ(meanX, 2.5);
  EXPECT_DOUBLE_EQ(meanY, 5);
  EXPECT_DOUBLE_EQ(varX, 5.0 / 3);
  EXPECT_DOUBLE_EQ(varY, 26.0 / 3);
  EXPECT_DOUBLE_EQ(coVarXY, 2.75) << "divided by n";
  EXPECT_DOUBLE_EQ(meanXY, -2.5);
  EXPECT_DOUBLE_EQ(varXY, 3);
}

TEST_F(DescriptiveStatistics, MeanVarCoVarAtUpperBoundZeroAndBelow) {
  int32_t n = 5;
  double out[7] = {1, 2, 3, 4, 5, 6, 7};
  auto call = [&](const DoubleArray& x) {
    math.STAT_MeanVarCoVar(x, x, n, out[0], out[1], out[2], out[3], out[4], out[5], out[6]);
  };
  // An upper bound of 0 is not an error: n becomes 0 and all seven results are set to 0.
  call(DoubleArray::of({3}, 0));
  EXPECT_EQ(n, 0);
  for (double v : out) EXPECT_EQ(v, 0);
  n = 5;
  EXPECT_EQ(ErrorNumberOf([&] { call(DoubleArray::of({3, 4}, -2)); }), 9);
  EXPECT_EQ(n, -1) << "n is written before the work array fails";
}

TEST_F(DescriptiveStatistics, Distances) {
  const DoubleArray x = DoubleArray::of({99, 1, 2, 3}, 0);
  const DoubleArray y = DoubleArray::of({-99, 2, 4, 1}, 0);
  const DoubleArray m = DoubleArray::of({1, 2, 3}, 1);
  DoubleArray minkowski(0, 3);
  double euclidean, canberra, czekanowski, kullbackLeibler;
  // The gaps are -1, -2 and 2: their squares add up to 9, absolute values to 5 and absolute cubes
  // to 17. The smaller elements of the pairs add up to 4 and all elements to 13. The logarithm
  // terms are 2 ln 2, 4 ln 2 and -ln 3.
  math.STAT_Distance(x, y, euclidean, m, minkowski, canberra, czekanowski, kullbackLeibler);
  EXPECT_DOUBLE_EQ(euclidean, 3);
  EXPECT_DOUBLE_EQ(minkowski(1), 5) << "city block";
  EXPECT_DOUBLE_EQ(minkowski(2), euclidean);
  EXPECT_DOUBLE_EQ(minkowski(3), std::cbrt(17.0));
  EXPECT_EQ(minkowski(0), 0) << "index 0 untouched";
  EXPECT_DOUBLE_EQ(canberra, 1.0 / 3 + 2.0 / 6 + 2.0 / 4);
  EXPECT_DOUBLE_EQ(czekanowski, 1 - 8.0 / 13);
  EXPECT_DOUBLE_EQ(kullbackLeibler, 6 * std::log(2.0) - std::log(3.0));
}

TEST_F(DescriptiveStatistics, KullbackLeiblerLeavesOutZerosAndOppositeSigns) {
  // The first pair is left out for x = 0, and the next two because y / x is 0 and -2. No pair adds
  // up to 0, which would fail in the Canberra term.
  const DoubleArray x = DoubleArray::of({0, 1, -1, 2}, 1);
  const DoubleArray y = DoubleArray::of({1, 0, 2, 2}, 1);
  const DoubleArray m = DoubleArray::of({1}, 1);
  DoubleArray minkowski(1, 1);
  double e, c, cz, kl = 42;
  math.STAT_Distance(x, y, e, m, minkowski, c, cz, kl);
  EXPECT_EQ(kl, 0) << "only the pair (2, 2) counts, and ln 1 is 0";
}

TEST_F(DescriptiveStatistics, DistanceFailuresKeepWhatWasWritten) {
  const DoubleArray m = DoubleArray::of({1, 0, 2}, 1);
  DoubleArray minkowski = DoubleArray::of({-1, -1, -1}, 1);
  double e = -1, c = -1, cz = -1, kl = -1;
  const DoubleArray x = DoubleArray::of({1, 2}, 1);
  const DoubleArray y = DoubleArray::of({3, 3}, 1);
  // The sums finish before any output is stored. Then e gets sqrt(4 + 1), order 1 gets 2 + 1 = 3,
  // and 1 / 0 for order 0 raises the error, so the later results are not reached.
  EXPECT_EQ(ErrorNumberOf([&] { math.STAT_Distance(x, y, e, m, minkowski, c, cz, kl); }), 11)
      << "order 0";
  EXPECT_DOUBLE_EQ(e, std::sqrt(5.0));
  EXPECT_DOUBLE_EQ(minkowski(1), 3);
  EXPECT_EQ(minkowski(2), -1);
  EXPECT_EQ(c, -1);

  struct Case {
    const char* name;
    DoubleArray x, y, m;
    int error;
  };
  const Case cases[] = {
      {"b + a = 0", DoubleArray::of({1, 2}, 1), DoubleArray::of({3, -2}, 1),
       DoubleArray::of({1}, 1), 11},
      {"a and b both 0", DoubleArray::of({0}, 1), DoubleArray::of({0}, 1),
       DoubleArray::of({1}, 1), 6},
      {"y shorter than x", DoubleArray::of({1, 2}, 1), DoubleArray::of({1}, 1),
       DoubleArray::of({1}, 1), 9},
      {"no orders", DoubleArray::of({1}, 1), DoubleArray::of({1}, 1), DoubleArray(), 9},
      {"no x", DoubleArray(), DoubleArray::of({1}, 1), DoubleArray::of({1}, 1), 9},
      {"MinkowskiD shorter than m", DoubleArray::of({1}, 1), DoubleArray::of({2}, 1),
       DoubleArray::of({1, 2, 3, 4}, 1), 9},
  };
  for (const Case& k : cases) {
    double e2 = -1, c2 = -1, cz2 = -1, kl2 = -1;
    DoubleArray mk(1, 3);
    EXPECT_EQ(ErrorNumberOf([&] { math.STAT_Distance(k.x, k.y, e2, k.m, mk, c2, cz2, kl2); }),
              k.error)
        << k.name;
    // Errors 11 and 6 arise in the summing loop here, before any output. Error 9 is left out,
    // because with MinkowskiD too short the Euclidean distance is already stored when index 4
    // fails.
    if (k.error == 11 || k.error == 6) {
      EXPECT_EQ(e2, -1) << k.name << ": nothing written";
    }
  }
}

}  // namespace
}  // namespace calvora
