// Robust scale estimators: the documented figures, agreement with the definitions computed by
// brute force over all pairs, the correction factors, order independence, and the building
// blocks (sort, selection, weighted high median) with their failures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

using rt::ErrorOf;

// Index 0, which the members leave unused, gets 1e9, so a loop that wrongly started there would
// pull in a huge value and upset the result.
DoubleArray From1(std::vector<double> v) {
  v.insert(v.begin(), 1e9);
  return DoubleArray::of(v, 0);
}

// Qn by its definition: the k-th smallest pairwise distance, h = n\2 + 1, k = h(h - 1)\2.
double QnDistance(const std::vector<double>& x) {
  // Needs at least two values: with one, h is 1 and k is 0, and d[k - 1] would index outside the
  // vector.
  std::vector<double> d;
  for (size_t i = 0; i < x.size(); ++i)
    for (size_t j = i + 1; j < x.size(); ++j) d.push_back(std::fabs(x[i] - x[j]));
  // For ten values h is 6 and k is 15, out of 45 distances. In the sample 1..10 the distance 1
  // occurs nine times and 2 eight times, so the 15th smallest is 2.
  const size_t h = x.size() / 2 + 1, k = h * (h - 1) / 2;
  std::sort(d.begin(), d.end());
  return d[k - 1];
}

// Sn by its definition: low median over i of the high median over j of |x(i) - x(j)|.
double SnMedian(const std::vector<double>& x) {
  const size_t n = x.size();
  std::vector<double> rows;
  for (size_t i = 0; i < n; ++i) {
    std::vector<double> d;
    for (size_t j = 0; j < n; ++j) d.push_back(std::fabs(x[i] - x[j]));
    std::sort(d.begin(), d.end());
    // The row includes the value's distance 0 to itself, so it has n entries and d[n / 2] has rank
    // n / 2 + 1, the sixth of ten.
    rows.push_back(d[n / 2]);
  }
  std::sort(rows.begin(), rows.end());
  // Rank (n + 1) / 2, the fifth of ten. For 1..10 the sorted row medians are 3 six times, 4 twice
  // and 5 twice, which gives 3.
  return rows[(n + 1) / 2 - 1];
}

TEST(RobustScale, OneToTenInAnyOrder) {
  MathFunc m;
  auto x = From1({7, 3, 10, 1, 9, 2, 5, 8, 4, 6});
  EXPECT_NEAR(m.Robust_Qn(x, 10), 10 / 13.8 * 2.2219 * 2, 1e-12);
  EXPECT_NEAR(m.Robust_Qn(x, 10), 3.2201, 5e-5);
  EXPECT_NEAR(m.Robust_Sn(x, 10), 3.5778, 1e-12);
  EXPECT_EQ(x(1), 7);  // the caller's sample is left as it was
  EXPECT_EQ(x(3), 10);
}

TEST(RobustScale, SmallAndConstantSamples) {
  MathFunc m;
  auto two = From1({4, 1.5});
  EXPECT_NEAR(m.Robust_Qn(two, 2), 0.399 * 2.2219 * 2.5, 1e-12);
  EXPECT_NEAR(m.Robust_Sn(two, 2), 0.743 * 1.1926 * 2.5, 1e-12);
  auto one = From1({4});
  EXPECT_EQ(m.Robust_Qn(one, 1), 0);
  EXPECT_EQ(m.Robust_Sn(one, 1), 0);
  DoubleArray none(0, 0);
  // Qn still reaches its return for an empty sample, where the correction factor is 0; Sn fails
  // because it uses index 1 whatever the count.
  EXPECT_EQ(m.Robust_Qn(none, 0), 0);
  EXPECT_EQ(ErrorOf([&] { m.Robust_Sn(none, 0); }), rt::kSubscriptOutOfRange);
  auto same = From1({3, 3, 3, 3, 3, 3, 3});
  // The first trial distance is 0. No distance lies below it and the wanted rank falls among the
  // ties, so Qn has its answer after one pass.
  EXPECT_EQ(m.Robust_Qn(same, 7), 0);
  EXPECT_EQ(m.Robust_Sn(same, 7), 0);
}

TEST(RobustScale, AgreeWithTheDefinitionsWithTheirCorrections) {
  // dn of Qn and cn of Sn by n; n = 9 of Qn takes the odd formula already.
  auto dn = [](int n) {
    const double table[] = {0, 0, 0.399, 0.994, 0.512, 0.844, 0.611, 0.857, 0.669};
    if (n <= 8) return table[n];
    return n % 2 ? n / (n + 1.4) : n / (n + 3.8);
  };
  auto cn = [](int n) {
    const double table[] = {1, 1, 0.743, 1.851, 0.954, 1.351, 0.993, 1.198, 1.005, 1.131};
    if (n <= 9) return table[n];
    return n % 2 ? n / (n - 0.9) : 1.0;
  };
  EXPECT_NEAR(dn(9), 0.86538, 5e-6);
  EXPECT_NEAR(cn(11), 11 / 10.1, 0);

  MathFunc m;
  std::mt19937 gen(3);
  std::normal_distribution<double> normal(10, 2);
  std::uniform_int_distribution<int> small(0, 6);
  for (int n = 2; n <= 61; ++n) {
    for (bool ties : {false, true}) {
      std::vector<double> v(n);
      for (double& e : v) e = ties ? small(gen) : normal(gen);
      if (!ties && n % 7 == 0) v[0] = 1e6;  // a wild value changes nothing much
      auto x = From1(v);
      EXPECT_DOUBLE_EQ(m.Robust_Qn(x, n), dn(n) * 2.2219 * QnDistance(v)) << n << ties;
      // Robust_Sn multiplies the same three factors in another order, so the results may differ in
      // the last bits; the comparison allows a few units in the last place.
      EXPECT_DOUBLE_EQ(m.Robust_Sn(x, n), cn(n) * 1.1926 * SnMedian(v)) << n << ties;
    }
  }
}

TEST(RobustScale, EstimatesTheNormalStandardDeviation) {
  MathFunc m;
  std::mt19937 gen(17);
  std::normal_distribution<double> normal(0, 3);
  const int n = 4001;
  std::vector<double> v(n);
  for (double& e : v) e = normal(gen);
  auto x = From1(v);
  EXPECT_NEAR(m.Robust_Qn(x, n), 3, 0.15);
  EXPECT_NEAR(m.Robust_Sn(x, n), 3, 0.15);
}

TEST(RobustScale, QnCountsInSixteenBits) {
  MathFunc m;
  std::vector<double> v(32768);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<double>(i % 1000);
  auto x = From1(v);
  // The count is checked only after the sort. At 32767, the last count accepted, n * n is
  // 1073676289, which still fits the 32-bit counters of Qn.
  EXPECT_EQ(ErrorOf([&] { m.Robust_Qn(x, 32768); }), rt::kOverflow);
  EXPECT_EQ(ErrorOf([&] { m.Robust_Qn(x, 32767); }), 0);
}

TEST(RobustScale, SortCopiesAndOrders) {
  MathFunc m;
  std::mt19937 gen(8);
  std::uniform_int_distribution<int> u(-5, 5);
  for (int n = 1; n <= 40; ++n) {
    std::vector<double> v(n);
    for (double& e : v) e = u(gen);
    auto a = From1(v);
    DoubleArray b(1, n);
    m.Robust_sort(a, n, b);
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(b.elements(), sorted) << n;
    EXPECT_EQ(a(1), v[0]);
  }
  auto a = From1({3, 1, 2});
  DoubleArray tooShort(1, 2);
  EXPECT_EQ(ErrorOf([&] { m.Robust_sort(a, 3, tooShort); }), rt::kSubscriptOutOfRange);
}

TEST(RobustScale, PullSelectsWithoutTouchingTheSample) {
  MathFunc m;
  auto a = From1({5, 1, 4, 2, 3});
  EXPECT_EQ(m.Robust_Pull(a, 5, 1), 1);
  EXPECT_EQ(m.Robust_Pull(a, 5, 5), 5);
  EXPECT_EQ(m.Robust_Pull(a, 5, 3), 3);
  EXPECT_EQ(a(1), 5);
  EXPECT_EQ(a(5), 3);
  // The rank is not checked up front; the error comes from reading c(6) in a working copy that
  // runs 0..5.
  EXPECT_EQ(ErrorOf([&] { m.Robust_Pull(a, 5, 6); }), rt::kSubscriptOutOfRange);

  std::mt19937 gen(21);
  std::uniform_int_distribution<int> u(0, 4);
  for (int n = 1; n <= 25; ++n) {
    std::vector<double> v(n);
    for (double& e : v) e = u(gen);
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    auto x = From1(v);
    for (int k = 1; k <= n; ++k) ASSERT_EQ(m.Robust_Pull(x, n, k), sorted[k - 1]) << n << k;
  }
}

TEST(RobustScale, WeightedHighMedian) {
  MathFunc m;
  struct Case {
    std::vector<double> values;
    std::vector<int32_t> weights;
    double expected;
  };
  // In the first case the total weight is 5. The trial value 2 has weight 2 at or below it, and
  // twice that does not pass 5, so only 3 stays and is returned. In the last case the trial is 7
  // with weight 6 of 8 below it, so the search goes down to the two 2s.
  const Case cases[] = {
      {{1, 2, 3}, {1, 1, 3}, 3},
      {{1, 2, 3}, {1, 1, 1}, 2},
      {{1, 2, 3}, {2, 1, 1}, 2},  // weight 3 of 4 at or below 2
      {{1, 2, 3, 4}, {1, 1, 1, 1}, 3},  // the high median of an even count
      {{9, 2, 7, 2}, {1, 5, 1, 1}, 2},
  };
  for (const Case& c : cases) {
    // Built anew for each case because Robust_Whimed overwrites both the values and the weights
    // with the surviving candidates.
    auto a = From1(c.values);
    std::vector<int32_t> w = c.weights;
    w.insert(w.begin(), 0);
    auto iw = LongArray::of(w, 0);
    EXPECT_EQ(m.Robust_Whimed(a, iw, static_cast<int32_t>(c.values.size())), c.expected);
  }

  // Against the definition: the smallest value whose cumulative weight passes half.
  std::mt19937 gen(4);
  std::uniform_int_distribution<int> value(0, 20), weight(1, 9);
  for (int n = 1; n <= 30; ++n) {
    std::vector<double> v(n);
    std::vector<int32_t> w(n);
    for (int i = 0; i < n; ++i) {
      v[i] = value(gen);
      w[i] = weight(gen);
    }
    int total = 0;
    for (int e : w) total += e;
    std::vector<double> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    double expected = 0;
    for (double candidate : sorted) {
      int below = 0;
      for (int i = 0; i < n; ++i)
        if (v[i] <= candidate) below += w[i];
      // The comparison is strict: with unit weights on 1, 2, 3, 4 the value 2 reaches exactly
      // half, 4 against 4, and the answer is 3.
      if (2 * below > total) {
        expected = candidate;
        break;
      }
    }
    auto a = From1(v);
    std::vector<int32_t> wz = w;
    wz.insert(wz.begin(), 0);
    auto iw = LongArray::of(wz, 0);
    EXPECT_EQ(m.Robust_Whimed(a, iw, n), expected) << n;
  }

  auto a = From1({1, 2, 3});
  auto zero = LongArray::of({0, 0, 0, 0}, 0);
  // With a total of 0 the weight never passes half, so every pass drops the trial and all below
  // it: first 1 and 2, then 3. The next selection asks for rank 1 of no values and fails on the
  // index.
  EXPECT_EQ(ErrorOf([&] { m.Robust_Whimed(a, zero, 3); }), rt::kSubscriptOutOfRange);
}

}  // namespace
}  // namespace calvora
