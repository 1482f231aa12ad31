/*
 * Checks the two-sample tests, the F tail and the incomplete beta against closed forms, values
 * worked out from the samples, and a t probability found by another method. Samples are read from
 * index 1, with a huge value at index 0 that would spoil a mean that took it in. The fixture
 * collects the messages the members show, and ErrorOf turns a raised run-time error into its
 * number. Outputs are often preset to impossible values, so that a result left unwritten can be
 * told from a computed one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/MessageSink.h"

namespace {

using calvora::MathFunc;
using rt::DoubleArray;
using rt::ErrorOf;

// A sample at indices 1..n; element 0 holds a value the members must not read.
DoubleArray Sample(std::vector<double> values) {
  // An empty list still gives an array, holding just index 0, which serves as the sample of count
  // 0.
  values.insert(values.begin(), 1e300);
  return DoubleArray::of(values, 0);
}

class TwoSampleTests : public ::testing::Test {
 protected:
  // The handler captures this fixture, so TearDown must put the former one back before the fixture
  // is destroyed.
  void SetUp() override {
    previous_ = rt::SetMessageHandler(
        [this](const std::string& text, rt::MessageIcon) { shown_.push_back(text); });
  }
  void TearDown() override { rt::SetMessageHandler(previous_); }

  // The two-sided t probability by AS 3, independent of the incomplete beta function.
  double TwoTailT(double t, double df) { return 1 - m.STAT_PROBST(t, df, nullptr, true); }

  MathFunc m;
  std::vector<std::string> shown_;

 private:
  rt::MessageHandler previous_;
};

// Mean 5.55, variance 0.259; kB has mean 6.6833 and variance 0.33367. The tests below rely on kB
// having the larger variance and on both having six values.
const DoubleArray kA = Sample({5.1, 4.9, 6.2, 5.7, 6.0, 5.4});
const DoubleArray kB = Sample({6.3, 5.8, 7.1, 6.6, 7.4, 6.9});

TEST_F(TwoSampleTests, IncompleteBetaAgreesWithClosedForms) {
  // These x fall on both sides of the switch at (a + 1) / (a + b + 2), so both the direct and the
  // reflected fraction run. For a = b = 1 it lies at 0.5: 0.3 goes direct, 0.5 is reflected.
  for (double x : {0.05, 0.3, 0.5, 0.77, 0.99}) {
    EXPECT_NEAR(m.STAT_BETAI(1, 1, x), x, 1e-7) << x;
    EXPECT_NEAR(m.STAT_BETAI(3, 1, x), std::pow(x, 3), 1e-7) << x;
    EXPECT_NEAR(m.STAT_BETAI(1, 2.5, x), 1 - std::pow(1 - x, 2.5), 1e-7) << x;
    EXPECT_NEAR(m.STAT_BETAI(2.5, 7, x) + m.STAT_BETAI(7, 2.5, 1 - x), 1, 1e-7) << x;
  }
  // At the ends the factor before the fraction stays 0 and no logarithm is taken, so the results
  // are exact.
  EXPECT_EQ(m.STAT_BETAI(2, 3, 0), 0);
  EXPECT_EQ(m.STAT_BETAI(2, 3, 1), 1);
  EXPECT_TRUE(shown_.empty());
  EXPECT_EQ(m.STAT_BETAI(2, 3, 1.5), 0);
  EXPECT_EQ(m.STAT_BETAI(2, 3, -0.1), 0);
  EXPECT_EQ(m.STAT_BETAI(2, 3, std::numeric_limits<double>::quiet_NaN()), 0);
  EXPECT_EQ(shown_, std::vector<std::string>(3, "BETAI function: bad argument x"));
  // Here x = 0.5 lies above the switch at 0.2, so the last division is by b = 3 and the 11 comes
  // from the log gamma of 0. At x = 0 that term is skipped, and the final 0 / a is 0 / 0, which
  // gives 6.
  EXPECT_EQ(ErrorOf([&] { m.STAT_BETAI(0, 3, 0.5); }), 11);
  EXPECT_EQ(ErrorOf([&] { m.STAT_BETAI(0, 3, 0); }), 6);
}

TEST_F(TwoSampleTests, ContinuedFractionReportsNonConvergence) {
  // With parameters this large, 100 iterations do not settle the fraction; the last value is still
  // returned, after the message.
  double h = m.STAT_BETACF(1e6, 1e6, 0.5);
  EXPECT_TRUE(std::isfinite(h));
  EXPECT_EQ(shown_, std::vector<std::string>{"BETACF function: a or b too big and/or MAXIT too small"});
}

TEST_F(TwoSampleTests, FDistributionTail) {
  for (double F : {0.2, 1.0, 3.5, 12.0}) {
    // F(1, n) is t^2; F(2, n) has the closed form (1 + 2F/n)^(-n/2).
    EXPECT_NEAR(m.STAT_PROBF(F, 1, 9), TwoTailT(std::sqrt(F), 9), 1e-7) << F;
    EXPECT_NEAR(m.STAT_PROBF(F, 2, 7), std::pow(1 + 2 * F / 7, -3.5), 1e-7) << F;
  }
  // F = 0 makes x = 8 / 8 = 1, where the incomplete beta is exactly 1.
  EXPECT_EQ(m.STAT_PROBF(0, 3, 8), 1);
  EXPECT_NEAR(m.STAT_PROBF(1e8, 3, 8), 0, 1e-12);
}

TEST_F(TwoSampleTests, TTestsOfMeans) {
  double t = 0, prob = 0;
  // Pooled: by hand from the means and variances.
  double m1 = 5.55, m2 = 6.683333333333334, v1 = 0.259, v2 = 0.3336666666666668;
  m.STAT_TTESTDiffVar(kA, 6, kB, 6, t, prob);
  // With equal counts the pooled variance is the plain average, 0.29633, and 2 / 6 is 1/6 + 1/6; t
  // is about -3.606.
  double pooledT = (m1 - m2) / std::sqrt((v1 + v2) / 2 * (2.0 / 6));
  EXPECT_NEAR(t, pooledT, 1e-12);
  EXPECT_NEAR(prob, TwoTailT(t, 10), 1e-7);
  // Welch gives the same t for equal counts, with fewer degrees of freedom.
  double welch = 0;
  // This member keeps the two variances apart, where STAT_TTESTDiffVar pools them.
  m.STAT_TTESTSameVar(kA, 6, kB, 6, welch, prob);
  EXPECT_NEAR(welch, pooledT, 1e-12);
  // About 9.84 against the pooled 10; fewer degrees of freedom mean heavier tails, hence the
  // larger probability expected below.
  double df = std::pow(v1 / 6 + v2 / 6, 2) / (std::pow(v1 / 6, 2) / 5 + std::pow(v2 / 6, 2) / 5);
  EXPECT_NEAR(prob, m.STAT_BETAI(df / 2, 0.5, df / (df + t * t)), 1e-15);
  EXPECT_GT(prob, TwoTailT(t, 10));

  // Both paired forms agree: the differences are 1.2, 0.9, 0.9, 0.9, 1.4, 1.5.
  double pairedT = 0, pairedP = 0, diffT = 0, diffP = 0;
  m.STAT_TTESTPaired(kA, 6, kB, 6, pairedT, pairedP);
  // The count 99 goes far beyond kB and shows that this member ignores its second count.
  m.STAT_TTESTDiffPaired(kA, 6, kB, 99, diffT, diffP);
  // The sign follows data1 - data2, about -1.1333. The listed differences are kB - kA, so adding
  // md to them gives their deviations.
  double md = -(1.2 + 0.9 + 0.9 + 0.9 + 1.4 + 1.5) / 6;
  double sd = std::sqrt((std::pow(1.2 + md, 2) + 3 * std::pow(0.9 + md, 2) +
                         std::pow(1.4 + md, 2) + std::pow(1.5 + md, 2)) / 5);
  EXPECT_NEAR(diffT, md / (sd / std::sqrt(6.0)), 1e-10);
  EXPECT_NEAR(pairedT, diffT, 1e-10);
  EXPECT_NEAR(diffP, TwoTailT(diffT, 5), 1e-7);
  EXPECT_NEAR(pairedP, diffP, 1e-12);
}

TEST_F(TwoSampleTests, EqualMeansAndConstantDifferences) {
  // Both means are 2 with variances 1 and 4, and the differences are 1, 0, -1: t is 0 while no
  // variance vanishes.
  DoubleArray a = Sample({1, 2, 3}), b = Sample({0, 2, 4});
  struct Test {
    const char* name;
    void (MathFunc::*member)(const DoubleArray&, int32_t, const DoubleArray&, int32_t, double&,
                             double&);
  } tests[] = {{"SameVar", &MathFunc::STAT_TTESTSameVar},
               {"DiffVar", &MathFunc::STAT_TTESTDiffVar},
               {"Paired", &MathFunc::STAT_TTESTPaired},
               {"DiffPaired", &MathFunc::STAT_TTESTDiffPaired}};
  for (const Test& test : tests) {
    double t = 9, prob = 9;
    (m.*test.member)(a, 3, b, 3, t, prob);
    EXPECT_EQ(t, 0) << test.name;
    EXPECT_NEAR(prob, 1, 1e-12) << test.name;
  }
  double t = 9, prob = 9;
  // The differences are all 0, so t comes from the zero-variance case and not from a quotient 0 /
  // 0.
  m.STAT_TTESTDiffPaired(a, 3, a, 3, t, prob);
  EXPECT_EQ(t, 0);
  EXPECT_EQ(prob, 1);
}

TEST_F(TwoSampleTests, RunTimeErrorsOfTheTTests) {
  DoubleArray constant = Sample({2, 2, 2}), other = Sample({3, 3, 3}), one = Sample({4});
  double t = 7, prob = 7;
  // A zero variance under a mean difference of -1 gives 11, while equal means give 0 / 0 and so 6.
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTSameVar(constant, 3, other, 3, t, prob); }), 11);
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTSameVar(constant, 3, constant, 3, t, prob); }), 6);
  // The single value makes its term of the degrees of freedom 0 / 0. By then t is already stored,
  // which is why t and prob are set again further down.
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTSameVar(kA, 6, one, 1, t, prob); }), 6);
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTDiffVar(one, 1, one, 1, t, prob); }), 6);
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTDiffVar(constant, 3, other, 3, t, prob); }), 11);
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTPaired(one, 1, one, 1, t, prob); }), 11);
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTDiffPaired(one, 1, one, 1, t, prob); }), 6);
  t = 7;
  prob = 7;
  // Index 7 is out of range while the first mean and variance are taken, before either output is
  // written.
  EXPECT_EQ(ErrorOf([&] { m.STAT_TTESTDiffVar(kA, 7, kB, 6, t, prob); }), 9);
  EXPECT_EQ(t, 7);
  EXPECT_EQ(prob, 7);
}

TEST_F(TwoSampleTests, FTestOfVariances) {
  double f = 0, prob = 0, swappedF = 0, swappedP = 0;
  m.STAT_FTEST(kA, 6, kB, 6, f, prob);
  m.STAT_FTEST(kB, 6, kA, 6, swappedF, swappedP);
  EXPECT_NEAR(f, 0.3336666666666668 / 0.259, 1e-12);
  // The larger variance goes on top in either order, so swapping the samples repeats the same
  // arithmetic and the match is exact.
  EXPECT_EQ(f, swappedF);
  EXPECT_EQ(prob, swappedP);
  EXPECT_NEAR(prob, 2 * m.STAT_PROBF(f, 5, 5), 1e-15);
  EXPECT_GT(prob, 0);
  EXPECT_LE(prob, 1);
  // Equal variances: f = 1 and the doubled probability folds back to 1.
  m.STAT_FTEST(kA, 6, kA, 6, f, prob);
  EXPECT_EQ(f, 1);
  EXPECT_NEAR(prob, 1, 1e-7);
}

TEST_F(TwoSampleTests, FTestPassesOverItsFailures) {
  const double inf = std::numeric_limits<double>::infinity();
  DoubleArray constant = Sample({2, 2, 2}), one = Sample({4}), none = Sample({});
  double f = 0, prob = 0.3;
  // f = 0.259 / 0 is infinite, which makes x = 0 and the probability 0.
  m.STAT_FTEST(kA, 6, constant, 3, f, prob);
  EXPECT_EQ(f, inf);
  EXPECT_EQ(prob, 0);
  prob = 0.3;
  m.STAT_FTEST(kA, 6, none, 0, f, prob);
  EXPECT_EQ(f, inf);
  EXPECT_EQ(prob, 0);
  prob = 0.3;
  // The single value puts 0 degrees of freedom in the denominator; the probability fails with 0 /
  // 0 and prob keeps what the caller had in it.
  m.STAT_FTEST(one, 1, kA, 6, f, prob);
  EXPECT_EQ(f, inf);
  EXPECT_EQ(prob, 0.3);
  prob = 1.5;  // kept by the failing probability, then folded
  m.STAT_FTEST(kA, 6, one, 1, f, prob);
  EXPECT_EQ(prob, 0.5);
  EXPECT_TRUE(shown_.empty());
  prob = 0.3;
  // 0 / 0 makes f undefined; x is then undefined too, so the incomplete beta shows its message and
  // returns 0, which does overwrite prob.
  m.STAT_FTEST(constant, 3, constant, 3, f, prob);
  EXPECT_TRUE(std::isnan(f));
  EXPECT_EQ(prob, 0);
  EXPECT_EQ(shown_, std::vector<std::string>{"BETAI function: bad argument x"});
  // An array shorter than its count is passed over as well.
  prob = 0.3;
  EXPECT_EQ(ErrorOf([&] { m.STAT_FTEST(kA, 9, kB, 6, f, prob); }), 0);
}

TEST_F(TwoSampleTests, JointTestOfInterceptZeroAndSlopeOne) {
  DoubleArray x = Sample({1, 2, 3, 4, 5}), y = Sample({1.2, 1.9, 3.3, 3.8, 5.4});
  const double meanX = 3, meanY = 3.12;
  // No F value or probability is negative, so -1 marks an output as unwritten.
  double fdb = -1, pdb = -1, fm = -1, pm = -1;
  // On the line y = x with its true means: SSE = 0, nothing written.
  m.STAT_SimulFTest(x, x, 5, 0, 1, meanX, meanX, fdb, pdb, fm, pm);
  EXPECT_EQ(fdb, -1);
  EXPECT_EQ(pm, -1);
  // a = 0 and b = 1 with scatter: both statistics 0, both probabilities 1.
  m.STAT_SimulFTest(x, y, 5, 0, 1, meanX, meanY, fdb, pdb, fm, pm);
  EXPECT_EQ(fdb, 0);
  EXPECT_EQ(fm, 0);
  EXPECT_EQ(pdb, 1);
  EXPECT_EQ(pm, 1);
  // A general line: Q and MSE by hand; the two forms differ by (n - 2)/n.
  const double a = 0.2, b = 0.9;
  // Here Q = 0.2 - 0.6 + 0.55 = 0.15 and MSE = 0.428 / 3, so fm is about 0.526 and fdb about
  // 0.315.
  m.STAT_SimulFTest(x, y, 5, a, b, meanX, meanY, fdb, pdb, fm, pm);
  double S = 0, SSE = 0;
  for (int i = 1; i <= 5; ++i) {
    S += (b - 1) * (b - 1) * x(i) * x(i);
    double e = y(i) - ((x(i) - meanX) * b + meanY);
    SSE += e * e;
  }
  const double MSE = SSE / 3;
  const double Q = a * a * 5 + 2 * 5 * meanX * a * (b - 1) + S;
  EXPECT_NEAR(fm, Q / (2 * MSE), 1e-12);
  EXPECT_NEAR(fdb, fm * 3 / 5, 1e-12);
  EXPECT_NEAR(pm, std::pow(1 + 2 * fm / 3, -1.5), 1e-7);
  EXPECT_NEAR(pdb, std::pow(1 + 2 * fdb / 3, -1.5), 1e-7);
  // n = 2 divides the residuals by 0 and writes nothing.
  fdb = pdb = fm = pm = -1;
  // The squared residuals of two points sum to 0.1168, not 0, so dividing by n - 2 = 0 gives 11
  // rather than 6.
  EXPECT_EQ(ErrorOf([&] { m.STAT_SimulFTest(x, y, 2, a, b, meanX, meanY, fdb, pdb, fm, pm); }), 11);
  EXPECT_EQ(fdb, -1);
}

}  // namespace
