// Rank correlation: ranks with ties, Pearson's r and its tests, Spearman's coefficient against
// the Pearson correlation of mid-ranks, Kendall's tau against a count of pairs, the documented
// small-sample figures, and the outputs at degenerate input that the members still complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

// Put into each output before a call. A step that fails leaves its output alone, so finding -333
// afterwards means that nothing was assigned.
constexpr double kUnset = -333;

// Moves the sample to elements 1..n and puts 1e9 in element 0, where a member that wrongly summed
// or ranked it would give a plainly different answer.
DoubleArray From1(std::vector<double> v) {
  v.insert(v.begin(), 1e9);
  return DoubleArray::of(v, 0);
}

std::vector<double> Elements1(const DoubleArray& a, int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(a(i));
  return v;
}

// Reference value of r from deviations about the means, in plain doubles with no trapped steps. A
// constant sample would divide 0 by 0.
double Pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = x.size();
  double mx = 0, my = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    mx += x[i] / n;
    my += y[i] / n;
  }
  double sxx = 0, syy = 0, sxy = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    sxx += (x[i] - mx) * (x[i] - mx);
    syy += (y[i] - my) * (y[i] - my);
    sxy += (x[i] - mx) * (y[i] - my);
  }
  return sxy / std::sqrt(sxx * syy);
}

// Mid-ranks of a sample in its own order.
std::vector<double> MidRanks(const std::vector<double>& v) {
  std::vector<double> r(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    // A value with `below` smaller ones and `equal` copies, itself included, fills places below +
    // 1 to below + equal, whose mean is returned. In {1, 2, 2, 4} each 2 gets 1 + 3 / 2 = 2.5.
    double below = 0, equal = 0;
    for (double e : v) {
      if (e < v[i]) ++below;
      if (e == v[i]) ++equal;
    }
    r[i] = below + (equal + 1) / 2;
  }
  return r;
}

TEST(RankCorrelation, RanksShareTheirMeanRank) {
  MathFunc m;
  struct Case {
    const char* name;
    // The input must be sorted already, since Rank_CRank finds ties by comparing neighbours.
    std::vector<double> sorted, ranks;
    // Sum of t^3 - t over groups of t tied values: a pair adds 8 - 2 = 6, a triple 27 - 3 = 24,
    // five equal values 125 - 5 = 120.
    double S;
  };
  const Case cases[] = {
      {"one value", {42}, {1}, 0},
      {"a tied pair", {1, 2, 2, 4}, {1, 2.5, 2.5, 4}, 6},
      {"all equal", {3, 3, 3, 3, 3}, {3, 3, 3, 3, 3}, 120},
      {"a tie at the end", {1, 3, 7, 7}, {1, 2, 3.5, 3.5}, 6},
      {"no ties", {-2, 0, 5}, {1, 2, 3}, 0},
      {"two groups", {1, 1, 1, 2, 5, 5}, {2, 2, 2, 4, 5.5, 5.5}, 24 + 6},
  };
  for (const Case& c : cases) {
    auto w = From1(c.sorted);
    double S = kUnset;
    const int n = static_cast<int>(c.sorted.size());
    m.Rank_CRank(n, w, S);
    // Exact comparison is sound because ranks are whole or half numbers, which doubles hold
    // without rounding.
    EXPECT_EQ(Elements1(w, n), c.ranks) << c.name;
    EXPECT_EQ(S, c.S) << c.name;
    EXPECT_EQ(w(0), 1e9) << c.name;
  }
  auto untouched = From1({5});
  double S = kUnset;
  // With n = 0 neither the loop nor the final assignment to the last element runs, yet S is still
  // set to 0.
  m.Rank_CRank(0, untouched, S);
  EXPECT_EQ(S, 0);
  EXPECT_EQ(untouched(1), 5);

  // Each rank becomes 4 - rank + 1, so 1 and 4 change places and the shared 2.5 maps to itself.
  auto ranks = From1({1, 2.5, 2.5, 4});
  m.Rank_Invert(ranks, 4);
  EXPECT_EQ(Elements1(ranks, 4), (std::vector<double>{4, 2.5, 2.5, 1}));
}

struct PearsonOut {
  double r = kUnset, t = kUnset, ProbT = kUnset, r2 = kUnset, Adjr2 = kUnset, z = kUnset;
};

PearsonOut RunPearson(const std::vector<double>& x, const std::vector<double>& y) {
  MathFunc m;
  auto X = From1(x), Y = From1(y);
  PearsonOut o;
  m.Rank_Pearson(X, Y, static_cast<int32_t>(x.size()), o.r, o.t, o.ProbT, o.r2, o.Adjr2, o.z);
  return o;
}

TEST(RankCorrelation, PearsonAndItsTests) {
  std::vector<double> x = {1.2, 2.3, 2.9, 4.1, 5.0, 6.2, 7.1, 7.9}, y = {2.0, 2.9, 2.2, 4.8, 4.1,
                                                                       6.6, 6.1, 8.3};
  PearsonOut o = RunPearson(x, y);
  const double r = Pearson(x, y), n = 8;
  EXPECT_NEAR(o.r, r, 1e-14);
  // Fisher's z equals atanh(r). The 1E-20 that Rank_Pearson adds is lost in rounding here, because
  // r is not close enough to 1 for it to count.
  EXPECT_NEAR(o.z, std::atanh(r), 1e-12);
  EXPECT_NEAR(o.t, r * std::sqrt((n - 2) / (1 - r * r)), 1e-10);
  EXPECT_NEAR(o.r2, r * r, 1e-14);
  EXPECT_NEAR(o.Adjr2, 1 - (1 - r * r) * (n - 1) / (n - 2), 1e-14);
  MathFunc m;
  // Eight points leave 6 degrees of freedom, hence the arguments 6 / 2 = 3 and 6 / (6 + t^2).
  EXPECT_NEAR(o.ProbT, m.STAT_BETAI(3, 0.5, 6 / (6 + o.t * o.t)), 1e-14);
  EXPECT_GT(o.ProbT, 0);
  EXPECT_LT(o.ProbT, 0.01);

  // From 500 points on the probability comes from z; below, from t. With so many degrees of
  // freedom both are close to the normal probability of the deviate.
  std::mt19937 gen(1);
  // The seed is fixed, but the standard leaves the distribution's algorithm to the library, so the
  // checks below compare related results and quote no figures.
  std::normal_distribution<double> d(0, 1);
  std::vector<double> bx(500), by(500);
  for (int i = 0; i < 500; ++i) {
    bx[i] = d(gen);
    by[i] = 0.1 * bx[i] + d(gen);
  }
  PearsonOut big = RunPearson(bx, by);
  // Uses the same rounded root of 2 as the member; the exact root would miss a comparison this
  // tight.
  EXPECT_DOUBLE_EQ(big.ProbT, m.Error_Erfcc(std::fabs(big.z * std::sqrt(499.0)) / 1.4142136));
  // Dropping one pair leaves 499 points, the largest sample that still uses t, with 497 degrees of
  // freedom and 497 / 2 = 248.5 as first argument.
  bx.pop_back();
  by.pop_back();
  PearsonOut fewer = RunPearson(bx, by);
  EXPECT_DOUBLE_EQ(fewer.ProbT, m.STAT_BETAI(248.5, 0.5, 497 / (497 + fewer.t * fewer.t)));
  EXPECT_NEAR(fewer.ProbT, std::erfc(std::fabs(fewer.t) / std::sqrt(2.0)), 2e-3);
}

TEST(RankCorrelation, PearsonAtDegenerateInput) {
  PearsonOut flat = RunPearson({1, 2, 3, 4}, {5, 5, 5, 5});
  // A constant y makes both the covariance sum and its own sum of squares 0, so r is 0 / 0.
  EXPECT_TRUE(std::isnan(flat.r));

  PearsonOut two = RunPearson({1, 3}, {2, 7});
  EXPECT_NEAR(two.r, 1, 1e-15);
  // Two points leave no degrees of freedom, so t is r times the root of 0.
  EXPECT_EQ(two.t, 0);
  EXPECT_EQ(two.ProbT, kUnset);  // its argument 0/0 is not passed on
  EXPECT_NEAR(two.r2, 1, 1e-15);
  // The divisor n - 2 is 0. Whether the result is infinite or NaN depends on how r2 was rounded,
  // so the check asks merely that it is not finite.
  EXPECT_FALSE(std::isfinite(two.Adjr2));

  PearsonOut exact = RunPearson({1, 2, 3, 4}, {-2, -4, -6, -8});
  EXPECT_EQ(exact.r, -1);
  // At r = -1 the added 1E-20 is all that is left of 1 + r, so z = 0.5 * ln(1E-20 / 2) = -23.3724
  // and t is about -1E10 in place of a division by zero.
  EXPECT_NEAR(exact.z, -23.3724, 5e-5);
  EXPECT_TRUE(std::isfinite(exact.t));
  EXPECT_LT(exact.t, -1e9);
  EXPECT_NEAR(exact.ProbT, 0, 1e-12);
  EXPECT_EQ(exact.r2, 1);
  EXPECT_EQ(exact.Adjr2, 1);
}

struct SpearmanOut {
  // Passed without elements; Rank_Spearman gives them the bounds 0..n and returns ranks and
  // positions in them.
  DoubleArray wksp1, wksp2, idx;
  double D = kUnset, zd = kUnset, ProbD = kUnset, rs = kUnset, t = kUnset, Probrs = kUnset;
};

SpearmanOut RunSpearman(const std::vector<double>& a, const std::vector<double>& b,
                        bool invert1 = false, bool invert2 = false) {
  MathFunc m;
  auto A = From1(a), B = From1(b);
  SpearmanOut o;
  m.Rank_Spearman(A, B, static_cast<int32_t>(a.size()), o.wksp1, invert1, o.wksp2, invert2,
                  o.idx, o.D, o.zd, o.ProbD, o.rs, o.t, o.Probrs);
  return o;
}

TEST(RankCorrelation, SpearmanIsThePearsonCorrelationOfMidRanks) {
  std::mt19937 gen(12);
  // Nine possible values make ties certain in `a` for the samples of 20 and 41.
  std::uniform_int_distribution<int> u(-4, 4);  // negative values and many ties
  for (int n : {5, 9, 20, 41}) {
    std::vector<double> a(n), b(n);
    for (int i = 0; i < n; ++i) {
      a[i] = u(gen);
      b[i] = a[i] + u(gen);
    }
    SpearmanOut o = RunSpearman(a, b);
    const std::vector<double> ra = MidRanks(a), rb = MidRanks(b);
    // The tie-corrected formula, built from D and the two tie sums, must agree with the plain
    // correlation of the mid-ranks.
    EXPECT_NEAR(o.rs, Pearson(ra, rb), 1e-12) << n;
    double D = 0;
    for (int i = 0; i < n; ++i) D += (ra[i] - rb[i]) * (ra[i] - rb[i]);
    EXPECT_NEAR(o.D, D, 1e-9) << n;
    EXPECT_NEAR(o.t, o.rs * std::sqrt((n - 2) / (1 - o.rs * o.rs)), 1e-9) << n;
    // Above 0 requires that rs is not 1 or -1, where the member sets this probability to 0
    // outright.
    EXPECT_GT(o.Probrs, 0) << n;
    EXPECT_LE(o.Probrs, 1) << n;

    // The arrays hand back each pair's ranks and position, ordered by data2 (ties by data1).
    ASSERT_EQ(o.idx.lbound(), 0);
    ASSERT_EQ(o.idx.ubound(), n);
    EXPECT_EQ(o.wksp1(0), 0);
    for (int k = 1; k <= n; ++k) {
      // idx counts positions from 1, the vectors from 0.
      const int pos = static_cast<int>(o.idx(k)) - 1;
      EXPECT_EQ(o.wksp1(k), ra[pos]) << n;
      EXPECT_EQ(o.wksp2(k), rb[pos]) << n;
      if (k > 1) {
        const int before = static_cast<int>(o.idx(k - 1)) - 1;
        EXPECT_TRUE(b[before] < b[pos] || (b[before] == b[pos] && a[before] <= a[pos])) << n;
      }
    }
  }
}

TEST(RankCorrelation, SpearmanReversalAndSmallSamples) {
  std::vector<double> a = {3.1, 1.2, 4.4, 2.0, 5.9, 0.3}, b = {2.2, 1.0, 3.5, 3.0, 6.1, 0.8};
  SpearmanOut plain = RunSpearman(a, b), reversed = RunSpearman(a, b, true, false);
  // Without ties, reversing one ranking turns each rank into 7 - rank, which flips the sign of rs.
  // The probability depends on t squared and stays the same.
  EXPECT_NEAR(reversed.rs, -plain.rs, 1e-14);
  EXPECT_NEAR(reversed.Probrs, plain.Probrs, 1e-14);

  struct Case {
    const char* name;
    std::vector<double> a, b;
    double D;
  };
  const Case cases[] = {{"same order", {1, 2}, {5, 6}, 0}, {"reversed", {1, 2}, {6, 5}, 2}};
  for (const Case& c : cases) {
    SpearmanOut o = RunSpearman(c.a, c.b);
    EXPECT_EQ(o.D, c.D) << c.name;
    // For n = 2 the expected D and its variance are both 1, so zd is -1 or 1, ProbD is the
    // two-sided probability of one standard deviation, and rs = 1 - D is 1 or -1.
    EXPECT_DOUBLE_EQ(o.zd, c.D - 1) << c.name;
    EXPECT_NEAR(o.ProbD, 0.3173, 5e-5) << c.name;
    EXPECT_DOUBLE_EQ(o.rs, 1 - c.D) << c.name;
    // (1 + rs)(1 - rs) is 0 for a perfect ranking, so the member skips t and sets the probability
    // to 0.
    EXPECT_EQ(o.Probrs, 0) << c.name;
    EXPECT_EQ(o.t, kUnset) << c.name;
  }

  SpearmanOut flat = RunSpearman({1, 2, 3, 4}, {7, 7, 7, 7});
  // Four tied values give a tie sum of 64 - 4 = 60, equal to n^3 - n, so the tie factor under both
  // roots is 0. The later test for a value above 0 then fails and t is left alone.
  EXPECT_FALSE(std::isfinite(flat.zd));
  EXPECT_FALSE(std::isfinite(flat.rs));
  EXPECT_EQ(flat.t, kUnset);
  EXPECT_EQ(flat.Probrs, 0);
}

struct KendallOut {
  double tau = kUnset, z = kUnset, ProbZ = kUnset;
};

KendallOut RunKendall(const std::vector<double>& a, const std::vector<double>& b) {
  MathFunc m;
  auto A = From1(a), B = From1(b);
  KendallOut o;
  m.Rank_Kendall(A, B, static_cast<int32_t>(a.size()), o.tau, o.z, o.ProbZ);
  return o;
}

TEST(RankCorrelation, KendallsTau) {
  struct Case {
    std::vector<double> a, b;
    // With tau = 1, z is the root of 9n(n - 1) / (4n + 10): for n = 3 that is 54 / 22, giving
    // 1.5667.
    double z, ProbZ;
  };
  const Case cases[] = {{{1, 2, 3}, {4, 5, 6}, 1.5667, 0.1172},
                        {{1, 2, 3, 4}, {0, 2, 5, 9}, 2.0381, 0.0415}};
  for (const Case& c : cases) {
    KendallOut o = RunKendall(c.a, c.b);
    EXPECT_EQ(o.tau, 1);
    EXPECT_NEAR(o.z, c.z, 5e-5);
    EXPECT_NEAR(o.ProbZ, c.ProbZ, 5e-5);
  }

  // Against a count of concordant and discordant pairs, with ties in both samples.
  std::mt19937 gen(6);
  std::uniform_int_distribution<int> u(0, 5);
  for (int n : {6, 15, 40}) {
    std::vector<double> a(n), b(n);
    for (int i = 0; i < n; ++i) {
      a[i] = u(gen);
      b[i] = a[i] - u(gen);
    }
    double score = 0, untiedA = 0, untiedB = 0;
    for (int i = 0; i < n; ++i)
      for (int j = i + 1; j < n; ++j) {
        double s = (a[i] - a[j]) * (b[i] - b[j]);
        // Adds 1 for a concordant pair, -1 for a discordant one and 0 for a tie in either sample.
        score += (s > 0) - (s < 0);
        // A pair counts here if it is untied in this sample, whatever the other sample does, as in
        // the member's two counts.
        untiedA += a[i] != a[j];
        untiedB += b[i] != b[j];
      }
    KendallOut o = RunKendall(a, b);
    EXPECT_NEAR(o.tau, score / std::sqrt(untiedA * untiedB), 1e-14) << n;
    EXPECT_NEAR(o.z, o.tau / std::sqrt((4.0 * n + 10) / (9.0 * n * (n - 1))), 1e-12) << n;
    // The margin covers the fitted error function and the member's rounded root of 2.
    EXPECT_NEAR(o.ProbZ, std::erfc(std::fabs(o.z) / std::sqrt(2.0)), 2e-7) << n;
  }

  KendallOut flat = RunKendall({1, 2, 3}, {4, 4, 4});
  // No pair is untied in the second sample, so tau is 0 / 0; a single point below has no pairs at
  // all and ends the same way.
  EXPECT_TRUE(std::isnan(flat.tau));
  KendallOut one = RunKendall({1}, {2});
  EXPECT_TRUE(std::isnan(one.tau));
}

TEST(RankCorrelation, ComplementaryErrorFunction) {
  MathFunc m;
  // Not exactly 1: at x = 0 the fitted coefficients add up to 1.26551226 against the constant
  // 1.26551223, which leaves exp(3E-8).
  EXPECT_NEAR(m.Error_Erfcc(0), 1.00000003, 1e-8);
  EXPECT_NEAR(m.Error_Erfcc(-1), 1.8427008, 1e-7);
  // Exact, because a negative x takes the value for |x| and subtracts it from 2.
  EXPECT_EQ(m.Error_Erfcc(-1), 2 - m.Error_Erfcc(1));
  // Steps of 0.125 are exact in binary, so 0 and 6 are both reached. The bound scales with
  // erfc(x), which keeps the check strict far out in the tail.
  for (double x = -6; x <= 6; x += 0.125)
    EXPECT_NEAR(m.Error_Erfcc(x), std::erfc(x), 1.2e-7 * std::erfc(x)) << x;
  // A NaN fails the x >= 0 test and takes the 2 - ans branch, where it stays NaN.
  EXPECT_TRUE(std::isnan(m.Error_Erfcc(std::nan(""))));
}

}  // namespace
}  // namespace calvora
