/*
 * Checks the polynomial root finder of MathFunc on small equations and at the limits of its degree
 * and iteration count. Real coefficient lists become complex arrays starting at 1, and the roots
 * come back as a plain vector that tests can compare by position, in ascending real part. The
 * fixture diverts message boxes into a list, so a test can assert that a search ended silently or
 * gave up with one message. Residuals are computed with std::complex, independently of the complex
 * members under test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/MessageSink.h"

namespace {

using calvora::Complex;
using calvora::ComplexArray;
using calvora::MathFunc;
using rt::MessageIcon;

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// Real coefficients at 1..m+1, constant term first.
ComplexArray Coefficients(const std::vector<double>& real) {
  ComplexArray a(1, static_cast<long>(real.size()));
  for (long i = 1; i <= a.ubound(); ++i) a(i) = {real[i - 1], 0};
  return a;
}

std::complex<double> Value(const std::vector<double>& real, Complex z) {
  std::complex<double> s = 0, x(z.Re, z.Im);
  // Horner's scheme from the highest power down, hence the reverse walk over coefficients stored
  // constant term first.
  for (auto it = real.rbegin(); it != real.rend(); ++it) s = s * x + *it;
  return s;
}

class PolynomialRoots : public ::testing::Test {
 protected:
  void SetUp() override {
    // The handler captures this, so TearDown must put the previous one back before the fixture is
    // destroyed.
    previous_ = rt::SetMessageHandler(
        [this](const std::string& text, MessageIcon icon) { shown_.emplace_back(text, icon); });
  }
  void TearDown() override { rt::SetMessageHandler(previous_); }

  std::vector<Complex> Roots(const std::vector<double>& real, bool polish) {
    auto a = Coefficients(real);
    const int32_t degree = static_cast<int32_t>(real.size()) - 1;
    ComplexArray roots(0, degree);
    EXPECT_TRUE(m.Root_zroots(a, degree, roots, polish).isEmpty());
    return std::vector<Complex>(roots.elements().begin() + 1, roots.elements().end());
  }

  MathFunc m;
  std::vector<std::pair<std::string, MessageIcon>> shown_;

 private:
  rt::MessageHandler previous_;
};

TEST_F(PolynomialRoots, RealCubicRootsAreRealAndAscending) {
  const std::vector<double> cubic = {-6, 11, -6, 1};
  for (bool polish : {true, false}) {
    const auto roots = Roots(cubic, polish);
    ASSERT_EQ(roots.size(), 3u);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(roots[i].Re, i + 1, 2.5e-7) << i << (polish ? " polished" : "");
      // Root_zroots clears negligible imaginary parts, up to 1e-10 of the real part, only before
      // it deflates. Polishing runs later, so the exact 0 also requires that polishing adds none.
      EXPECT_EQ(roots[i].Im, 0) << i << (polish ? " polished" : "");
    }
  }
  EXPECT_TRUE(shown_.empty());
}

TEST_F(PolynomialRoots, TheComplexPairOfACubeRootOfOneComesFirst) {
  const auto roots = Roots({-1, 0, 0, 1}, true);
  const double half = std::sqrt(3.0) / 2;
  EXPECT_NEAR(roots[0].Re, -0.5, 1e-7);
  EXPECT_NEAR(roots[1].Re, -0.5, 1e-7);
  // The real parts of the pair are equal up to rounding, which decides the order of the two, so
  // the sign of the first imaginary part is left open.
  EXPECT_NEAR(std::fabs(roots[0].Im), half, 1e-7);
  EXPECT_NEAR(roots[0].Im, -roots[1].Im, 2e-7);
  EXPECT_NEAR(roots[2].Re, 1, 1e-7);
  EXPECT_NEAR(roots[2].Im, 0, 1e-7);
  EXPECT_LE(roots[0].Re, roots[1].Re);
}

TEST_F(PolynomialRoots, AZeroConstantTermGivesTheRootZeroExactly) {
  const auto roots = Roots({0, -1, 0, 1}, true);
  EXPECT_NEAR(roots[0].Re, -1, 1e-7);
  // The search starts at 0, where the value and its rounding bound are both 0, so Root_laguer
  // returns at once without moving x.
  EXPECT_EQ(roots[1].Re, 0);
  EXPECT_EQ(roots[1].Im, 0);
  EXPECT_NEAR(roots[2].Re, 1, 1e-7);
}

TEST_F(PolynomialRoots, EnergyConversionCubicHasOnePositiveRealRoot) {
  // The metabolizable energy whose maintenance energy is 1.5 Mcal/kg.
  const std::vector<double> cubic = {-(1.12 + 1.5), 1.37, -0.138, 0.0105};
  const auto roots = Roots(cubic, true);
  int real = 0;
  for (const auto& r : roots) {
    EXPECT_LT(std::abs(Value(cubic, r)), 1e-6) << r.Re << " " << r.Im;
    // The derivative 1.37 - 0.276x + 0.0315x^2 has no real zero, so the cubic rises throughout and
    // crosses zero once; it is negative at 0, so that root is positive.
    if (r.Im == 0 && r.Re > 0) ++real;
  }
  EXPECT_EQ(real, 1);
  EXPECT_LE(roots[0].Re, roots[1].Re);
  EXPECT_LE(roots[1].Re, roots[2].Re);
}

TEST_F(PolynomialRoots, LaguerreFindsACubeRootOfEightFromZero) {
  // From 0 the first direction is undefined (g = 0, sq = 0) and the member steps off by 1.
  auto a = Coefficients({-8, 0, 0, 1});
  Complex x;
  int32_t its = 0;
  EXPECT_TRUE(m.Root_laguer(a, 3, x, its).isEmpty());
  EXPECT_NEAR(std::hypot(x.Re, x.Im), 2, 1e-7);
  EXPECT_LT(std::abs(Value({-8, 0, 0, 1}, x)), 1e-5);
  // The first iteration is spent on the blind step of length 1, which is too long to count as
  // converged.
  EXPECT_GE(its, 2);
  EXPECT_LT(its, 80);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(PolynomialRoots, LaguerreGivesUpAfterEightyIterations) {
  // A nonzero constant has no root: every step is the blind one, and never converges.
  auto a = Coefficients({1, 0});
  Complex x;
  int32_t its = 0;
  m.Root_laguer(a, 1, x, its);
  // Each blind step has length 1 + |x|, so the convergence test cannot pass. At degree 1 every
  // tenth iteration takes the fraction 0 and leaves x in place.
  EXPECT_EQ(its, 80);
  EXPECT_GT(std::hypot(x.Re, x.Im), 1);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].first, "Function ROOT_LAGUER: too many iterations");
  EXPECT_EQ(shown_[0].second, MessageIcon::Information);
}

TEST_F(PolynomialRoots, DegreesOutsideTheRange) {
  // Degree 0 computes no root but still reads a(1).
  auto constant = Coefficients({5});
  ComplexArray roots(0, 2);
  roots(1) = {4, 4};
  m.Root_zroots(constant, 0, roots, true);
  EXPECT_EQ(roots(1).Re, 4);
  ComplexArray none;
  EXPECT_EQ(ErrorOf([&] { m.Root_zroots(none, 0, roots, true); }), 9);
  // The deflation array holds degree 100 at most; 101 fails before any root is written.
  std::vector<double> big(102, 1.0);
  auto a = Coefficients(big);
  ComplexArray many(0, 101);
  many(101) = {3, 3};
  // Copying the 102 coefficients fails at work(102), before the search for the first root, so
  // many(101) keeps its value.
  EXPECT_EQ(ErrorOf([&] { m.Root_zroots(a, 101, many, false); }), 9);
  EXPECT_EQ(many(101).Re, 3);
  // Laguerre without a degree divides by it at the first cycle break.
  Complex x;
  int32_t its = 0;
  // Nine blind steps pass before iteration 10 computes iter / degree, which is 10 / 0 here.
  EXPECT_EQ(ErrorOf([&] { m.Root_laguer(constant, 0, x, its); }), 11);
  EXPECT_EQ(its, 10);
}

}  // namespace
