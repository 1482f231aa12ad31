/*
 * Checks the rank-sum and Kolmogorov-Smirnov members of MathFunc against hand-computed statistics,
 * and checks which outputs survive an early return or a run-time error. Samples carry an unused 0
 * at index 0 because the members read from index 1. Outputs start at kUnset, so a value still
 * equal to it proves that nothing was written. Message boxes are caught by a Messages object that
 * must be alive during the call, and run-time errors are turned into numbers by rt::ErrorOf.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

constexpr double kUnset = -777;

class Messages {
 public:
  Messages() {
    // The handler captures this, so the object must stay in place while installed. It is installed
    // in the constructor body, when both vectors already exist, and the destructor puts the
    // earlier handler back before they are destroyed.
    previous_ = rt::SetMessageHandler([this](const std::string& text, rt::MessageIcon icon) {
      texts.push_back(text);
      icons.push_back(icon);
    });
  }
  ~Messages() { rt::SetMessageHandler(previous_); }
  std::vector<std::string> texts;
  std::vector<rt::MessageIcon> icons;

 private:
  rt::MessageHandler previous_;
};

struct RankSum {
  double D = kUnset, rv = kUnset, Var = kUnset, sig = kUnset;
  // Starts true because STAT_MannWhitney first sets the flag to false; a false afterwards shows
  // that it was written even on an early return.
  bool larger = true;
};

RankSum Evaluate(MathFunc& m, const DoubleArray& a, const DoubleArray& b) {
  RankSum r;
  m.STAT_MannWhitney(a, b, r.D, r.rv, r.Var, r.sig, &r.larger);
  return r;
}

TEST(MannWhitney, SeparatedSamplesEitherWayRound) {
  MathFunc m;
  auto low = DoubleArray::of({0, 1, 2, 3});
  auto high = DoubleArray::of({0, 4, 5, 6});
  RankSum r = Evaluate(m, low, high);
  // The second sample holds ranks 4, 5 and 6, sum 15, against an expected 3 * 7 / 2 = 10.5. The
  // continuity correction takes 0.5 off the 4.5. Swapping the samples gives 6 - 10.5 + 0.5 = -4.
  EXPECT_EQ(r.D, 4);
  EXPECT_TRUE(r.larger);
  EXPECT_DOUBLE_EQ(r.Var, 5.25);
  EXPECT_NEAR(r.rv, 1.74574, 5e-6);
  EXPECT_NEAR(r.sig, 0.0404, 5e-5);

  RankSum swapped = Evaluate(m, high, low);
  EXPECT_EQ(swapped.D, -4);
  EXPECT_FALSE(swapped.larger);
  EXPECT_EQ(swapped.Var, r.Var);
  EXPECT_EQ(swapped.rv, r.rv);
  EXPECT_EQ(swapped.sig, r.sig);
  EXPECT_EQ(low(1), 1) << "the caller's samples are not sorted";
}

TEST(MannWhitney, TiesShareTheirMidrankAndReduceTheVariance) {
  MathFunc m;
  auto a = DoubleArray::of({0, 2, 1, 2});
  auto b = DoubleArray::of({0, 4, 2, 3});
  RankSum r = Evaluate(m, a, b);
  EXPECT_EQ(r.D, 3);  // rank sum 14 against 10.5
  // The three 2s occupy positions 2 to 4 and share rank 3. Their tie term 27 - 3 = 24 lowers the
  // variance to 0.3 * (210 - 24) / 12 = 4.65, from 5.25 without ties.
  EXPECT_DOUBLE_EQ(r.Var, 4.65);
  EXPECT_NEAR(r.rv, 1.39122, 5e-6);
}

TEST(MannWhitney, AllValuesEqualWriteOnlyTheFlagAndTheLevel) {
  MathFunc m;
  RankSum r = Evaluate(m, DoubleArray::of({0, 5, 5}), DoubleArray::of({0, 5}));
  EXPECT_FALSE(r.larger);
  EXPECT_EQ(r.sig, 1.0);
  EXPECT_EQ(r.D, kUnset);
  EXPECT_EQ(r.rv, kUnset);
  EXPECT_EQ(r.Var, kUnset);
}

TEST(MannWhitney, AtMost1999ValuesAreTested) {
  MathFunc m;
  Messages messages;
  // Sizes come from the upper bounds, so this pair has 1999 values, the largest total accepted.
  // Replacing b by the 1000 values of c makes 2000 and is refused.
  DoubleArray a(0, 1000), b(0, 999);
  for (long i = 1; i <= 1000; ++i) a(i) = i;
  for (long i = 1; i <= 999; ++i) b(i) = i + 0.5;
  RankSum r = Evaluate(m, a, b);
  EXPECT_TRUE(messages.texts.empty());
  EXPECT_NE(r.Var, kUnset);

  DoubleArray c(0, 1000);
  for (long i = 1; i <= 1000; ++i) c(i) = -i;
  r = Evaluate(m, a, c);
  ASSERT_EQ(messages.texts.size(), 1u);
  EXPECT_EQ(messages.texts[0], "STAT_MannWhitney: Over 2000 points");
  EXPECT_EQ(messages.icons[0], rt::MessageIcon::Critical);
  EXPECT_EQ(r.D, kUnset);
  EXPECT_EQ(r.Var, kUnset);
  EXPECT_FALSE(r.larger);
  EXPECT_EQ(r.sig, 1.0);
}

TEST(MannWhitney, AnEmptySecondSampleFailsWithADivisionByZero) {
  MathFunc m;
  RankSum r;
  EXPECT_EQ(rt::ErrorOf([&] {
              // The first sample needs two different values, or the all-equal return would come
              // before the division. D becomes -0.5 and Var 0, so |D| / sqrt(Var) raises 11. With
              // the first sample empty instead, reading ix1(1) raises 9.
              m.STAT_MannWhitney(DoubleArray::of({0, 1, 2}), DoubleArray::of({0}), r.D, r.rv,
                                 r.Var, r.sig);
            }),
            11);
  EXPECT_EQ(r.Var, 0);
  EXPECT_EQ(rt::ErrorOf([&] {
              m.STAT_MannWhitney(DoubleArray::of({0}), DoubleArray::of({0, 1}), r.D, r.rv,
                                 r.Var, r.sig);
            }),
            9);
}

TEST(KolmogorovSmirnov2, SeparatedAndOverlappingSamples) {
  MathFunc m;
  auto a = DoubleArray::of({0, 3, 1, 2});
  auto b = DoubleArray::of({0, 6, 5, 4});
  double ks = kUnset, en = kUnset, p = kUnset;
  m.STAT_KolmogorovSmirnov2(a, 3, b, 3, ks, en, p);
  EXPECT_EQ(ks, 1);
  EXPECT_EQ(en, 1.5);
  EXPECT_NEAR(p, 0.03262, 5e-6);
  EXPECT_NEAR(p, m.STAT_ProbKS(1.43456), 1e-5);
  EXPECT_EQ(a(1), 3) << "the caller's sample is unchanged";

  auto c = DoubleArray::of({0, -1, -2, -3, -4});
  auto d = DoubleArray::of({0, -2.5, -5, -6});
  m.STAT_KolmogorovSmirnov2(c, 4, d, 3, ks, en, p);
  // After -6 and -5 the second sample's function stands at 2/3 while the first is still at 0,
  // which is the widest gap.
  EXPECT_NEAR(ks, 2.0 / 3, 1e-15);
  EXPECT_NEAR(en, 12.0 / 7, 1e-15);
}

TEST(KolmogorovSmirnov2, AnEmptySampleFailsWithADivisionByZero) {
  MathFunc m;
  auto a = DoubleArray::of({0, 1, 2});
  double ks = kUnset, en = kUnset, p = kUnset;
  // With no second sample the walk is skipped, so KS and en are stored as 0; then 0.11 / sqrt(en)
  // fails before ProbKS is written.
  EXPECT_EQ(rt::ErrorOf([&] { m.STAT_KolmogorovSmirnov2(a, 2, a, 0, ks, en, p); }), 11);
  EXPECT_EQ(ks, 0);
  EXPECT_EQ(en, 0);
  EXPECT_EQ(p, kUnset);
  EXPECT_EQ(rt::ErrorOf([&] { m.STAT_KolmogorovSmirnov2(a, 3, a, 2, ks, en, p); }), 9);
}

TEST(KolmogorovSmirnov2, DataThatAreNotFiniteFailWithOverflow) {
  MathFunc m;
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (double bad : {nan, inf, -inf}) {
    auto good = DoubleArray::of({0, 1, 2, 3});
    auto a = DoubleArray::of({0, 4, bad, 5});
    double ks = kUnset, en = kUnset, p = kUnset;
    // The check runs on the copies before sorting, so a bad value in either sample is refused
    // wherever it stands.
    EXPECT_EQ(rt::ErrorOf([&] { m.STAT_KolmogorovSmirnov2(a, 3, good, 3, ks, en, p); }), 6) << bad;
    EXPECT_EQ(rt::ErrorOf([&] { m.STAT_KolmogorovSmirnov2(good, 3, a, 3, ks, en, p); }), 6) << bad;
    EXPECT_EQ(p, kUnset);
  }
}

TEST(KolmogorovSmirnov1, DistanceFromTheUniformDistributionFunction) {
  MathFunc m;
  auto u = DoubleArray::of({0, 0.9, 0.1, 0.5, 0.7, 0.3});
  double ks = kUnset, p = kUnset;
  m.STAT_KolmogorovSmirnov1(u, 5, ks, p);
  // Sorted, the values lie midway between steps of 0.2, so the distance is 0.1 on both sides of
  // each step.
  EXPECT_NEAR(ks, 0.1, 1e-15);
  const double s = std::sqrt(5.0);
  EXPECT_EQ(p, m.STAT_ProbKS((s + 0.12 + 0.11 / s) * ks));
  EXPECT_GT(p, 0.99);

  auto clustered = DoubleArray::of({0, 0.95, 0.99, 1.5, 0.97});
  m.STAT_KolmogorovSmirnov1(clustered, 4, ks, p);
  EXPECT_NEAR(ks, 0.95, 1e-15);  // below the first value the uniform function is already 0.95
  EXPECT_LT(p, 0.001);
  EXPECT_EQ(clustered(3), 1.5);

  EXPECT_EQ(rt::ErrorOf([&] { m.STAT_KolmogorovSmirnov1(u, 0, ks, p); }), 11);
  EXPECT_EQ(ks, 0);
}

TEST(ProbKS, PublishedValuesAndTheLimits) {
  MathFunc m;
  struct Case {
    double lambda, q, tolerance;
  } cases[] = {
      {0, 1.0, 0}, {1.0, 0.27000, 5e-6}, {1.36, 0.04949, 5e-6},
      {2.0, 0.000671, 5e-7}, {20, 0, 0},
  };
  // At 0 the terms alternate between 2 and -2 without shrinking, so the loop runs out and gives 1.
  // At 20 the first term underflows to 0 and ends the series at once.
  for (const auto& c : cases) EXPECT_NEAR(m.STAT_ProbKS(c.lambda), c.q, c.tolerance) << c.lambda;
}

}  // namespace
}  // namespace calvora
