// Means, variances, covariance and distances: the documented cases, the clamping written back
// to the caller, the missing-value rule and the failures that reach the caller.
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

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

}  // namespace
}  // namespace calvora
