#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MessageSink.h"

namespace {

using calvora::MathFunc;
using rt::MessageIcon;

const double kPi = std::acos(-1.0);

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// Records the message boxes shown during a test.
class SpecialFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = rt::SetMessageHandler(
        [this](const std::string& text, MessageIcon icon) { shown_.emplace_back(text, icon); });
  }
  void TearDown() override { rt::SetMessageHandler(previous_); }

  std::vector<std::string> texts() const {
    std::vector<std::string> t;
    for (const auto& s : shown_) t.push_back(s.first);
    return t;
  }

  MathFunc m;
  std::vector<std::pair<std::string, MessageIcon>> shown_;

 private:
  rt::MessageHandler previous_;
};

using Texts = std::vector<std::string>;

TEST_F(SpecialFunctions, LogGammaAgreesWithFactorialsAndTheStandardLibrary) {
  EXPECT_NEAR(m.Gamma_gammln(1), 0, 1e-10);
  EXPECT_NEAR(m.Gamma_gammln(0.5), std::log(std::sqrt(kPi)), 1e-10);
  EXPECT_NEAR(m.Gamma_gammln(2), 0, 1e-10);
  EXPECT_NEAR(m.Gamma_gammln(5), std::log(24.0), 1e-10);
  EXPECT_NEAR(m.Gamma_gammln(11), std::log(3628800.0), 1e-9);
  for (double x : {0.1, 1.5, 3.7, 25.0, 170.5, 1e4})
    EXPECT_NEAR(m.Gamma_gammln(x), std::lgamma(x), 2e-10 * std::max(1.0, std::fabs(std::lgamma(x))))
        << x;
  // Not checked: 0 divides by zero.
  EXPECT_EQ(ErrorOf([&] { m.Gamma_gammln(0); }), 11);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(SpecialFunctions, IncompleteGammaMatchesClosedForms) {
  // P(1, x) = 1 - exp(-x), through the series below a + 1 and the fraction above it.
  for (double x : {0.0, 0.1, 1.0, 1.9, 2.0, 5.0, 30.0}) {
    EXPECT_NEAR(m.Gamma_gammp(1, x), 1 - std::exp(-x), 1e-7) << x;
    EXPECT_NEAR(m.Gamma_gammq(1, x), std::exp(-x), 1e-7) << x;
  }
  EXPECT_EQ(m.Gamma_gammq(1, 0), 1);
  // P(1/2, x) = erf(sqrt(x)); P(2, x) = 1 - (1 + x) exp(-x).
  for (double x : {0.01, 0.7, 1.6, 4.0, 12.0}) {
    EXPECT_NEAR(m.Gamma_gammp(0.5, x), std::erf(std::sqrt(x)), 1e-7) << x;
    EXPECT_NEAR(m.Gamma_gammq(2, x), (1 + x) * std::exp(-x), 1e-7) << x;
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(SpecialFunctions, WorkersWriteLogGammaAndTheirValue) {
  double gamser = -1, gammcf = -1, gln = -1;
  EXPECT_TRUE(m.Gamma_gser(gamser, 3, 1.5, gln).isEmpty());
  EXPECT_NEAR(gln, std::log(2.0), 1e-10);
  EXPECT_NEAR(gamser, 1 - (1 + 1.5 + 1.5 * 1.5 / 2) * std::exp(-1.5), 1e-7);
  gln = -1;
  EXPECT_TRUE(m.Gamma_gcf(gammcf, 3, 6, gln).isEmpty());
  EXPECT_NEAR(gln, std::log(2.0), 1e-10);
  EXPECT_NEAR(gammcf, (1 + 6 + 18) * std::exp(-6.0), 1e-7);
  gamser = -1;
  m.Gamma_gser(gamser, 3, 0, gln);
  EXPECT_EQ(gamser, 0);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(SpecialFunctions, ArgumentFaultsShowTheirBoxAndGiveZero) {
  EXPECT_EQ(m.Gamma_gammp(0, 1), 0);
  EXPECT_EQ(m.Gamma_gammq(2, -1), 0);
  EXPECT_EQ(m.Gamma_gammp(1, -0.5), 0);
  double gamser = 5, gln = 0;
  m.Gamma_gser(gamser, 2, -1, gln);
  EXPECT_EQ(gamser, 0);
  EXPECT_NEAR(gln, 0, 1e-10);  // written first, whatever x is
  EXPECT_EQ(texts(), (Texts{"Error in Incomplete Gamma function P(a,x)",
                            "Error in Incomplete Gamma function Q(a,x) = 1 - P(a,x)",
                            "Error in Incomplete Gamma function P(a,x)", "X < 0 in gser"}));
  for (const auto& s : shown_) EXPECT_EQ(s.second, MessageIcon::None) << s.first;
}

TEST_F(SpecialFunctions, WorkersThatDoNotConvergeSayWhyAndLeaveTheirOutput) {
  // Near x = a the series and the fraction both need far more than 100 terms for large a.
  double gamser = 0.25, gammcf = 0.75, gln = 0;
  m.Gamma_gser(gamser, 1e5, 99990, gln);
  m.Gamma_gcf(gammcf, 1e5, 100010, gln);
  EXPECT_EQ(gamser, 0.25);
  EXPECT_EQ(gammcf, 0.75);
  EXPECT_NEAR(gln, std::lgamma(1e5), 1e-6);
  const std::string gser = "GSER function: a parameter is too large and/or ITMAX is too small";
  const std::string gcf = "GCF function: a parameter is too large and/or ITMAX is too small";
  EXPECT_EQ(texts(), (Texts{gser, gcf}));
  // P and Q then come out at the ends of their range.
  shown_.clear();
  EXPECT_EQ(m.Gamma_gammp(1e5, 99990), 0);
  EXPECT_EQ(m.Gamma_gammq(1e5, 99990), 1);
  EXPECT_EQ(m.Gamma_gammp(1e5, 100010), 1);
  EXPECT_EQ(m.Gamma_gammq(1e5, 100010), 0);
  EXPECT_EQ(texts(), (Texts{gser, gser, gcf, gcf}));
}

TEST_F(SpecialFunctions, ChiSquareProbabilities) {
  EXPECT_NEAR(m.STAT_Chi2q(3.841458820694124, 1), 0.05, 1e-7);
  // Two degrees of freedom: Q = exp(-chi2 / 2). One: P = erf(sqrt(chi2 / 2)).
  for (double chi2 : {0.0, 0.5, 2.0, 5.99, 13.8}) {
    EXPECT_NEAR(m.STAT_Chi2q(chi2, 2), std::exp(-chi2 / 2), 1e-7) << chi2;
    EXPECT_NEAR(m.STAT_Chi2p(chi2, 2), 1 - std::exp(-chi2 / 2), 1e-7) << chi2;
    EXPECT_NEAR(m.STAT_Chi2p(chi2, 1), std::erf(std::sqrt(chi2 / 2)), 1e-7) << chi2;
  }
  EXPECT_EQ(m.STAT_Chi2p(1, 0), 0);  // a = 0: the box of P
  EXPECT_EQ(texts(), (Texts{"Error in Incomplete Gamma function P(a,x)"}));
}

TEST_F(SpecialFunctions, ChiSquareQuantile) {
  const double q95 = m.STAT_Chi2_CDF_INV(0.95, 1);
  EXPECT_NEAR(q95 / 3.8414588 - 1, 0, 1e-6);
  EXPECT_NEAR(m.STAT_Chi2_CDF_INV(0.95, 10), 18.307038, 1e-5);
  // Two degrees of freedom: the quantile is -2 ln(1 - p).
  for (double p : {0.05, 0.5, 0.9, 0.999})
    EXPECT_NEAR(m.STAT_Chi2_CDF_INV(p, 2) / (-2 * std::log(1 - p)) - 1, 0, 1e-6) << p;
  // Far down the tail the start is the answer: (p * sqrt(2 pi) / 2)^2 for one degree.
  EXPECT_NEAR(m.STAT_Chi2_CDF_INV(0.00001, 1) / (1e-10 * kPi / 2) - 1, 0, 1e-9);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(SpecialFunctions, ChiSquareQuantileFaults) {
  EXPECT_EQ(m.STAT_Chi2_CDF_INV(0.000001, 5), 0);
  EXPECT_EQ(m.STAT_Chi2_CDF_INV(0.999999, 5), 0);
  ASSERT_EQ(shown_.size(), 2u);
  for (const auto& s : shown_) {
    EXPECT_EQ(s.first, "CHI_SQUARE_CDF_INV - Fatal error!");
    EXPECT_EQ(s.second, MessageIcon::Critical);
  }
  EXPECT_EQ(ErrorOf([&] { m.STAT_Chi2_CDF_INV(0.5, 0); }), 11);  // ln Gamma(0)
  // So many degrees of freedom that the series of P gives up at every step: twenty steps,
  // each with the series' box, then the warning and the last estimate.
  shown_.clear();
  EXPECT_GT(m.STAT_Chi2_CDF_INV(0.01, 10000), 0);
  ASSERT_EQ(shown_.size(), 21u);
  EXPECT_EQ(shown_.front().first, "GSER function: a parameter is too large and/or ITMAX is too small");
  EXPECT_EQ(shown_.back().first, "CHI_SQUARE_CDF_INV - Warning!. Convergence not reached.'");
  EXPECT_EQ(shown_.back().second, MessageIcon::None);
}

TEST_F(SpecialFunctions, NormalQuantileBy241) {
  EXPECT_NEAR(m.STAT_Normal_CDF_INV(0.975), 1.959963984540054, 1e-15);
  EXPECT_EQ(m.STAT_Normal_CDF_INV(0), -9E99);
  EXPECT_EQ(m.STAT_Normal_CDF_INV(-0.1), -9E99);
  EXPECT_EQ(m.STAT_Normal_CDF_INV(1), 9E99);
  EXPECT_EQ(m.STAT_Normal_CDF_INV(0.5), 0);
  // Symmetric where 1 - p is exact, in all three regions.
  for (double p : {0.25, 0.0625, 1.0 / 1024, std::ldexp(1.0, -40)})
    EXPECT_EQ(m.STAT_Normal_CDF_INV(p), -m.STAT_Normal_CDF_INV(1 - p)) << p;
  // Back through the normal distribution function.
  for (double p : {1e-300, 1e-20, 1e-10, 1e-5, 0.01, 0.3, 0.7, 0.999}) {
    const double z = m.STAT_Normal_CDF_INV(p);
    EXPECT_NEAR(0.5 * std::erfc(-z / std::sqrt(2.0)) / p - 1, 0, 1e-13) << p;
  }
}

TEST_F(SpecialFunctions, NormalQuantileBy111) {
  double ier = -1;
  EXPECT_NEAR(m.STAT_InvNorm(0.975, &ier), 1.95996398, 1e-8);
  EXPECT_EQ(ier, 0);
  EXPECT_NEAR(m.STAT_InvNorm(0.025), -1.95996398, 1e-8);
  for (double p : {0.0, 1.0, -2.0}) {
    ier = -1;
    EXPECT_EQ(m.STAT_InvNorm(p, &ier), 0) << p;
    EXPECT_EQ(ier, 1) << p;
  }
  // |0.08 - 0.5| is the split 0.42 in double arithmetic, and the split belongs to the central
  // form, whose value here differs from the tail form's in the ninth digit.
  EXPECT_NEAR(m.STAT_InvNorm(0.08), -1.4050715573018495, 1e-13);
  // AS 111 is good to about 1E-8 against the distribution function.
  for (double p : {0.01, 0.2, 0.5, 0.8, 0.99}) {
    const double z = m.STAT_InvNorm(p);
    EXPECT_NEAR(z, m.STAT_Normal_CDF_INV(p), 1e-8 * std::max(1.0, std::fabs(z))) << p;
  }
}

}  // namespace
