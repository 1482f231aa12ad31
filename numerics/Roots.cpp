// Complex roots of a polynomial with complex coefficients a(1..m+1), constant term first, by
// Laguerre's method: Root_laguer improves one root, Root_zroots takes each root from the
// deflated polynomial, polishes them against the full one on request and sorts them by real
// part. All complex arithmetic goes through the class's own complex members, so it carries
// the rounding of their polar form.
//
// Root_laguer stops after 80 iterations with a message box and returns what it has; every
// tenth iteration takes a fraction of the step to break limit cycles. Neither member traps an
// error.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

constexpr int32_t kMaxIterations = 80;
constexpr int32_t kCycleBreakEvery = 10;
constexpr double kRoundoff = 2E-7;  // estimated rounding of the polynomial value, and step floor
// Fractions of the step taken at every tenth iteration, by iteration / degree.
constexpr double kStepFractions[9] = {0, 0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1.0};
constexpr int32_t kMaxDegree = 100;  // the deflation work array holds 1..101

Complex Real(double r) { return {r, 0}; }

}  // namespace

Variant MathFunc::Root_laguer(const ComplexArray& a, int32_t m, Complex& x, int32_t& its) {
  const double md = m;
  for (int32_t iter = 1; iter <= kMaxIterations; ++iter) {
    its = iter;
    // The polynomial and its first two derivatives at x, with a bound on the rounding.
    Complex b = a(long{m} + 1);
    double err = Complex_Abs(b);
    Complex d, f;
    const double abx = Complex_Abs(x);
    for (int32_t j = m; j >= 1; --j) {
      f = Complex_Add(Complex_Multiply(x, f), d);
      d = Complex_Add(Complex_Multiply(x, d), b);
      b = Complex_Add(Complex_Multiply(x, b), a(j));
      err = rt::Chk(Complex_Abs(b) + rt::Chk(abx * err));
    }
    err = err * kRoundoff;
    if (Complex_Abs(b) <= err) return {};  // the value is zero within rounding

    const Complex g = Complex_Divide(d, b);
    const Complex g2 = Complex_Multiply(g, g);
    const Complex h = Complex_Subtract(g2, Complex_Divide(Complex_Multiply(Real(2), f), b));
    const Complex sq = Complex_Power(
        Complex_Multiply(Real(md - 1), Complex_Subtract(Complex_Multiply(Real(md), h), g2)), 0.5);
    Complex gp = Complex_Add(g, sq);
    const Complex gm = Complex_Subtract(g, sq);
    const double abp = Complex_Abs(gp);
    const double abm = Complex_Abs(gm);
    if (abp < abm) gp = gm;
    // With no direction to go, step off by 1 + |x| at an angle that changes each iteration.
    const Complex dx = Max(abp, abm) > 0
                           ? Complex_Divide(Real(md), gp)
                           : Complex_Exp({rt::Log(1 + abx), static_cast<double>(iter)});
    const Complex x1 = Complex_Subtract(x, dx);
    if (std::fabs(x.Re - x1.Re) <= kRoundoff && std::fabs(x.Im - x1.Im) <= kRoundoff) return {};
    if (iter % kCycleBreakEvery != 0) {
      x = x1;
    } else {
      const double k = rt::Div(iter, md);
      const double factor = k > 8 ? 0 : kStepFractions[rt::CLng(k)];
      x = Complex_Subtract(x, Complex_Multiply(dx, Real(factor)));
    }
  }
  rt::ShowMessage("Function ROOT_LAGUER: too many iterations", rt::MessageIcon::Information);
  return {};
}

Variant MathFunc::Root_zroots(const ComplexArray& a, int32_t m, ComplexArray& roots, bool Polish) {
  ComplexArray work(0, kMaxDegree + 1);
  for (long j = 1; j <= long{m} + 1; ++j) work(j) = a(j);

  for (int32_t j = m; j >= 1; --j) {
    Complex x;
    int32_t its = 0;
    Root_laguer(work, j, x, its);
    // A root whose imaginary part is rounding only is taken as real.
    if (std::fabs(x.Im) <= 100 * std::pow(1E-6, 2) * std::fabs(x.Re)) x.Im = 0;
    roots(j) = x;
    // Divide the root out; the remainder is dropped.
    Complex b = work(long{j} + 1);
    for (int32_t jj = j; jj >= 1; --jj) {
      const Complex c = work(jj);
      work(jj) = b;
      b = Complex_Add(Complex_Multiply(x, b), c);
    }
  }

  if (Polish) {
    for (int32_t j = 1; j <= m; ++j) {
      int32_t its = 0;
      Root_laguer(a, m, roots(j), its);
    }
  }

  // Straight insertion by real part; equal real parts keep their order.
  for (int32_t j = 2; j <= m; ++j) {
    const Complex x = roots(j);
    int32_t i = j - 1;
    for (; i >= 1; --i) {
      if (roots(i).Re <= x.Re) break;
      roots(i + 1) = roots(i);
    }
    roots(i + 1) = x;
  }
  return {};
}

}  // namespace calvora
