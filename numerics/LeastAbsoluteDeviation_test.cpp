// Least-absolute-deviation line: exact and outlying data, agreement with the best line found by
// brute force, the selection's order statistics and partition, the trial function's median and
// zero rule, and the capacity and degenerate failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

using rt::ErrorOf;

// Values at 1..n, with a decoy at 0 that must never be read.
DoubleArray From1(std::vector<double> v) {
  v.insert(v.begin(), 1e9);
  return DoubleArray::of(v, 0);
}

struct Line {
  double a = -7, b = -7, abdev = -7, chisq = -7;
};

TEST(LeastAbsoluteDeviation, PointsOnALineGiveThatLine) {
  MathFunc m;
  Line l;
  auto x = From1({1, 2, 3, 4, 5}), y = From1({3, 5, 7, 9, 11});
  m.Reg_MedFit(x, y, 5, l.a, l.b, l.abdev, l.chisq);
  EXPECT_DOUBLE_EQ(l.a, 1);
  EXPECT_DOUBLE_EQ(l.b, 2);
  EXPECT_NEAR(l.abdev, 0, 1e-12);
  EXPECT_NEAR(l.chisq, 0, 1e-20);
}

TEST(LeastAbsoluteDeviation, AnOutlierHardlyMovesTheLine) {
  MathFunc m;
  Line l;
  auto x = From1({1, 2, 3, 4, 5}), y = From1({3, 5, 7, 9, 31});
  m.Reg_MedFit(x, y, 5, l.a, l.b, l.abdev, l.chisq);
  // Least squares would give slope 6; the bisection stops within 0.01 * 1.789 of the best.
  EXPECT_NEAR(l.b, 2, 0.0179);
  EXPECT_NEAR(l.a, 1, 0.06);
  EXPECT_NEAR(l.abdev, 4, 0.01);
  EXPECT_NEAR(l.chisq, 400, 2);
  // The caller's data are only read.
  EXPECT_EQ(y(5), 31);
  EXPECT_EQ(x(0), 1e9);
}

// The best line of least absolute deviations passes through two of the points.
double BestAbsoluteDeviation(const std::vector<double>& x, const std::vector<double>& y) {
  double best = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < x.size(); ++i) {
    for (size_t j = i + 1; j < x.size(); ++j) {
      if (x[i] == x[j]) continue;
      double b = (y[j] - y[i]) / (x[j] - x[i]), a = y[i] - b * x[i], sum = 0;
      for (size_t k = 0; k < x.size(); ++k) sum += std::fabs(y[k] - a - b * x[k]);
      best = std::min(best, sum);
    }
  }
  return best;
}

TEST(LeastAbsoluteDeviation, ComesCloseToTheBestLineOnScatteredData) {
  MathFunc m;
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> u(0, 10);
  std::cauchy_distribution<double> wild(0, 1);
  for (int n : {4, 7, 12, 25, 40}) {
    std::vector<double> x(n), y(n);
    for (int i = 0; i < n; ++i) {
      x[i] = u(gen);
      y[i] = 3 - 0.5 * x[i] + wild(gen);
    }
    Line l;
    auto X = From1(x), Y = From1(y);
    m.Reg_MedFit(X, Y, n, l.a, l.b, l.abdev, l.chisq);
    double best = BestAbsoluteDeviation(x, y);
    EXPECT_GE(l.abdev * n, best - 1e-9) << n;
    EXPECT_LE(l.abdev * n, best * 1.02 + 1e-9) << n;
    double chisq = 0;
    for (int i = 0; i < n; ++i) chisq += std::pow(y[i] - (l.b * x[i] + l.a), 2);
    EXPECT_NEAR(l.chisq, chisq, 1e-9 * (1 + chisq)) << n;
  }
}

TEST(LeastAbsoluteDeviation, CapacityIsAThousandPoints) {
  MathFunc m;
  std::vector<double> x(1001), y(1001);
  for (int i = 0; i < 1001; ++i) {
    x[i] = i % 37;
    y[i] = 2 * x[i] + (i % 5);
  }
  auto X = From1(x), Y = From1(y);
  Line l;
  EXPECT_EQ(ErrorOf([&] { m.Reg_MedFit(X, Y, 1000, l.a, l.b, l.abdev, l.chisq); }), 0);
  EXPECT_NEAR(l.b, 2, 0.05);
  Line untouched;
  EXPECT_EQ(ErrorOf([&] {
              m.Reg_MedFit(X, Y, 1001, untouched.a, untouched.b, untouched.abdev, untouched.chisq);
            }),
            rt::kSubscriptOutOfRange);
  EXPECT_EQ(untouched.chisq, -7);
}

TEST(LeastAbsoluteDeviation, NoSpreadInXFailsBeforeWriting) {
  MathFunc m;
  struct Case {
    const char* name;
    std::vector<double> x, y;
    int n;
  };
  const Case cases[] = {
      {"one point", {2}, {5}, 1},
      {"equal x", {3, 3, 3}, {1, 2, 3}, 3},
  };
  for (const Case& c : cases) {
    auto X = From1(c.x), Y = From1(c.y);
    Line l;
    EXPECT_NE(ErrorOf([&] { m.Reg_MedFit(X, Y, c.n, l.a, l.b, l.abdev, l.chisq); }), 0) << c.name;
    EXPECT_EQ(l.a, -7) << c.name;
    EXPECT_EQ(l.chisq, -7) << c.name;
  }
}

TEST(LeastAbsoluteDeviation, TrialFunctionTakesTheMedianAndIgnoresTinyResiduals) {
  MathFunc m;
  DoubleArray arr(0, 4);
  double aa = -1, abdevt = -1;
  // Even count: the intercept is the mean of the two middle residuals.
  auto x = From1({1, 2, 3, 4}), y = From1({1, 2, 3, 10});
  EXPECT_EQ(m.STAT_rofunc(0, x, y, arr, aa, abdevt, 4), -1 - 2 + 3 + 4);
  EXPECT_EQ(aa, 2.5);
  EXPECT_EQ(abdevt, 1.5 + 0.5 + 0.5 + 7.5);

  // A residual within 1E-7 of |y| pulls neither way.
  auto x3 = From1({1, 2, 3}), big = From1({1e8, 2e8 + 5, 3e8});
  EXPECT_EQ(m.STAT_rofunc(1e8, x3, big, arr, aa, abdevt, 3), 0);
  EXPECT_EQ(abdevt, 5);

  // Where y is 0 the residual itself is compared with 1E-7.
  auto zeros = From1({0, 0, 0});
  EXPECT_EQ(m.STAT_rofunc(-1e-8, x3, zeros, arr, aa, abdevt, 3), 0);
  EXPECT_EQ(m.STAT_rofunc(-1e-6, x3, zeros, arr, aa, abdevt, 3), -1 + 3);

  DoubleArray tooShort(0, 2);
  EXPECT_EQ(ErrorOf([&] { m.STAT_rofunc(0, x3, zeros, tooShort, aa, abdevt, 3); }),
            rt::kSubscriptOutOfRange);
}

TEST(LeastAbsoluteDeviation, SelectionFindsTheKthSmallestAndPartitions) {
  MathFunc m;
  auto arr = From1({5, 1, 4, 2, 3});
  EXPECT_EQ(m.Sort_selectf(3, 5, arr), 3);
  EXPECT_EQ(arr(3), 3);
  EXPECT_EQ(std::max(arr(1), arr(2)), 2);
  EXPECT_EQ(std::min(arr(4), arr(5)), 4);
  EXPECT_EQ(arr(0), 1e9);

  auto one = From1({7});
  EXPECT_EQ(m.Sort_selectf(1, 1, one), 7);
  auto two = From1({9, 4});
  EXPECT_EQ(m.Sort_selectf(2, 2, two), 9);
  EXPECT_EQ(two(1), 4);

  std::mt19937 gen(5);
  std::uniform_int_distribution<int> u(0, 9);  // many ties
  for (int n = 1; n <= 30; ++n) {
    std::vector<double> v(n);
    for (double& e : v) e = u(gen);
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    for (int k = 1; k <= n; ++k) {
      auto a = From1(v);
      ASSERT_EQ(m.Sort_selectf(k, n, a), sorted[k - 1]) << n << " " << k;
      for (int i = 1; i < k; ++i) EXPECT_LE(a(i), a(k));
      for (int i = k + 1; i <= n; ++i) EXPECT_GE(a(i), a(k));
    }
  }
  auto shortArr = From1({1, 2});
  EXPECT_EQ(ErrorOf([&] { m.Sort_selectf(2, 4, shortArr); }), rt::kSubscriptOutOfRange);
}

}  // namespace
}  // namespace calvora
