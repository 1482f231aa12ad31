/*
 * Checks the sample moments and the contingency-table measures of MathFunc against hand-worked
 * figures, including what each call has already written when it fails. The fixture records
 * messages instead of showing them, so tests can require one or rule it out. Data and counts start
 * at index 1. Outputs carry impossible or recognisable presets where a test must prove that
 * nothing was stored.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/MessageSink.h"

namespace {

using calvora::LongArray;
using calvora::MathFunc;
using rt::DoubleArray;
using rt::ErrorOf;

class MomentsContingency : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this fixture, so TearDown has to put the previous one back before the
    // fixture is destroyed.
    previous_ = rt::SetMessageHandler(
        [this](const std::string& text, rt::MessageIcon) { shown_.push_back(text); });
  }
  void TearDown() override { rt::SetMessageHandler(previous_); }

  // A table of counts at rows 1.., columns 1.. (row 0 and column 0 unused).
  static LongArray Table(const std::vector<std::vector<int32_t>>& rows) {
    // The first row sets the column bound, so the table needs at least one row and no later row
    // may be longer.
    LongArray t(0, static_cast<long>(rows.size()), 0, static_cast<long>(rows[0].size()));
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t j = 0; j < rows[i].size(); ++j) t(i + 1, j + 1) = rows[i][j];
    return t;
  }

  MathFunc m;
  std::vector<std::string> shown_;

 private:
  rt::MessageHandler previous_;
};

struct Moments {
  double ave = -7, med = -7, adev = -7, sdev = -7, var = -7, skew = -7, kurt = -7, min = -7,
         max = -7;
};

// The 1e300 at index 0 would swamp the sums if it were read. The fourth powers of the deviations
// sum to 34, so kurt is 34 / (5 * 2.5^2) = 1.088, with no 3 subtracted.
TEST_F(MomentsContingency, MomentsOfOneToFive) {
  DoubleArray data = DoubleArray::of({1e300, 1, 2, 3, 4, 5}, 0);
  Moments r;
  m.STAT_Moments(data, 5, r.ave, r.med, r.adev, r.sdev, r.var, r.skew, r.kurt, &r.min, &r.max);
  EXPECT_EQ(r.ave, 3);
  EXPECT_EQ(r.med, 3);
  EXPECT_DOUBLE_EQ(r.adev, 1.2);
  EXPECT_EQ(r.var, 2.5);
  EXPECT_EQ(r.sdev, std::sqrt(2.5));
  EXPECT_EQ(r.skew, 0);
  EXPECT_DOUBLE_EQ(r.kurt, 1.088);
  EXPECT_EQ(r.min, 1);
  EXPECT_EQ(r.max, 5);
  EXPECT_TRUE(shown_.empty());
}

// n = 4 limits the sums to 2, 1, 9, 4, but the median gets the whole array; over those four alone
// it would be 3.
TEST_F(MomentsContingency, MomentsOfASkewedSampleAndTheWholeArrayMedian) {
  DoubleArray data = DoubleArray::of({0, 2, 1, 9, 4, 100, -50, 7}, 0);
  Moments r;
  m.STAT_Moments(data, 4, r.ave, r.med, r.adev, r.sdev, r.var, r.skew, r.kurt);
  // Deviations from the mean 4: -2, -3, 5, 0.
  EXPECT_EQ(r.ave, 4);
  EXPECT_EQ(r.adev, 2.5);
  EXPECT_DOUBLE_EQ(r.var, 38.0 / 3);
  const double sdev = std::sqrt(38.0 / 3);
  EXPECT_DOUBLE_EQ(r.skew, (-8 - 27 + 125) / (4 * std::pow(sdev, 3)));
  EXPECT_DOUBLE_EQ(r.kurt, (16 + 81 + 625) / (4 * std::pow(sdev, 4)));
  // The median runs over all seven values 2, 1, 9, 4, 100, -50, 7.
  EXPECT_EQ(r.med, 4);
}

// With Var 0 the member sets skew and kurt to 0 instead of dividing by it. A count of 5 reads past
// the last element and fails in the first sum.
TEST_F(MomentsContingency, ConstantSampleAndTooFewValues) {
  DoubleArray constant = DoubleArray::of({0, 2, 2, 2, 2}, 0);
  Moments r;
  m.STAT_Moments(constant, 4, r.ave, r.med, r.adev, r.sdev, r.var, r.skew, r.kurt, &r.min, &r.max);
  for (double v : {r.var, r.sdev, r.skew, r.kurt, r.adev}) EXPECT_EQ(v, 0);
  EXPECT_EQ(r.min, 2);
  EXPECT_EQ(r.max, 2);

  Moments untouched;
  m.STAT_Moments(constant, 1, untouched.ave, untouched.med, untouched.adev, untouched.sdev,
                 untouched.var, untouched.skew, untouched.kurt, &untouched.min, &untouched.max);
  EXPECT_EQ(shown_, std::vector<std::string>{"MOMENT sub: n must be at least 2"});
  EXPECT_EQ(untouched.ave, -7);
  EXPECT_EQ(untouched.max, -7);
  EXPECT_EQ(ErrorOf([&] {
              m.STAT_Moments(constant, 5, r.ave, r.med, r.adev, r.sdev, r.var, r.skew, r.kurt);
            }),
            9);
}

TEST_F(MomentsContingency, ChiSquareOfATwoByTwoTable) {
  LongArray t = Table({{10, 20}, {30, 40}});
  double chisq = -1, df = -1, prob = -1, v = -1, ccc = -1;
  m.STAT_Contingency1(t, 2, 2, 0, chisq, df, prob, v, ccc);
  // Expected counts 12, 18, 28, 42.
  const double expected = 4.0 / 12 + 4.0 / 18 + 4.0 / 28 + 4.0 / 42;
  EXPECT_EQ(df, 1);
  EXPECT_NEAR(chisq, expected, 1e-12);
  EXPECT_NEAR(chisq, 0.7937, 1e-4);
  // One degree of freedom: the upper tail is erfc(sqrt(chisq / 2)).
  EXPECT_NEAR(prob, std::erfc(std::sqrt(chisq / 2)), 1e-6);
  // The smaller of rows - 1 and columns - 1 is 1, so the divisor is 1 * 100.
  EXPECT_DOUBLE_EQ(v, std::sqrt(chisq / 100));
  EXPECT_DOUBLE_EQ(ccc, std::sqrt(chisq / (chisq + 100)));
}

TEST_F(MomentsContingency, EmptyRowsSingleRowsAndEqualProportions) {
  double chisq = -1, df = -1, prob = -1, v = -1, ccc = -1;
  // The empty middle row counts in neither df nor chi-square.
  m.STAT_Contingency1(Table({{10, 20}, {0, 0}, {30, 40}}), 3, 2, 0, chisq, df, prob, v, ccc);
  // The empty row is taken off the row count: 2 * 2 - 2 - 2 + 1 = 1.
  EXPECT_EQ(df, 1);
  EXPECT_NEAR(chisq, 0.7937, 1e-4);

  // One row makes the smaller side 0, so V is not assigned and keeps this value; df 0 gives the
  // missing value as probability.
  v = -5;
  m.STAT_Contingency1(Table({{3, 5, 8}}), 1, 3, 0, chisq, df, prob, v, ccc);
  EXPECT_EQ(df, 0);
  EXPECT_EQ(prob, 1E-99);
  EXPECT_EQ(v, -5);
  EXPECT_EQ(chisq, 0);

  // A positive Prop replaces the expected counts from the totals: each cell expects 0.25 * 100 =
  // 25.
  m.STAT_Contingency1(Table({{25, 25}, {25, 25}}), 2, 2, 0.25, chisq, df, prob, v, ccc);
  EXPECT_EQ(chisq, 0);
  EXPECT_EQ(prob, 1);
  EXPECT_EQ(ccc, 0);
  // Against equal cells: (10 - 25)^2/25 + (20 - 25)^2/25 + ... with the common count 25.
  m.STAT_Contingency1(Table({{10, 20}, {30, 40}}), 2, 2, 0.25, chisq, df, prob, v, ccc);
  EXPECT_NEAR(chisq, (225.0 + 25 + 25 + 225) / 25, 1e-12);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(MomentsContingency, ContingencyFailures) {
  LongArray zeros = Table({{0, 0}, {0, 0}});
  double chisq = -1, df = -1, prob = -1, v = -1, ccc = -1;
  // With both counts reduced to 0, df is still 1. The first expected count is then 0 / 0, which
  // fails before the probability is written.
  EXPECT_EQ(ErrorOf([&] { m.STAT_Contingency1(zeros, 2, 2, 0, chisq, df, prob, v, ccc); }), 6);
  EXPECT_EQ(df, 1);
  EXPECT_EQ(chisq, 0);
  EXPECT_EQ(prob, -1);
  prob = -1;
  // Prop avoids that division, since 0.25 * 0 is a valid expected count. The call gets as far as
  // the probability and fails at the last quotient, chisq / (chisq + total).
  EXPECT_EQ(ErrorOf([&] { m.STAT_Contingency1(zeros, 2, 2, 0.25, chisq, df, prob, v, ccc); }), 6);
  EXPECT_EQ(prob, 1);
  EXPECT_EQ(v, -1);
  EXPECT_EQ(ccc, -1);

  // More than 100 rows overflows the totals before anything is written.
  LongArray tall(0, 101, 0, 1);
  tall.fill(1);
  df = -1;
  EXPECT_EQ(ErrorOf([&] { m.STAT_Contingency1(tall, 101, 1, 0, chisq, df, prob, v, ccc); }), 9);
  EXPECT_EQ(df, -1);
  // The table has two columns, so reading a third fails with the same number.
  EXPECT_EQ(ErrorOf([&] { m.STAT_Contingency1(zeros, 2, 3, 0, chisq, df, prob, v, ccc); }), 9);
}

}  // namespace
