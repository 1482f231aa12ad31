// Complex numbers and small scalar functions.
//
// Products, quotients, powers and roots are formed in polar form through RectToPolar and
// PolarToRect, with the angle kept in [0, 6.28318530717958) by that decimal constant rather
// than full-precision 2 pi, so that every client sees the same rounding: a product of two
// reals generally carries a tiny imaginary part. Each member converts its own copies of the
// parts, so RectToPolar's replacement of an exact zero never reaches the caller's records.
//
// No member traps an error: a division by zero, an overflow or a failing power reaches the
// caller as a run-time error.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"

namespace calvora {
namespace {

constexpr double kFullTurn = 6.28318530717958;

struct Polar {
  double r;
  double t;
};

Polar ToPolar(MathFunc& math, const Complex& z) {
  double x = z.Re, y = z.Im;
  Polar p{};
  math.RectToPolar(x, y, p.r, p.t);
  return p;
}

Complex ToRect(MathFunc& math, double r, double t) {
  Complex z;
  math.PolarToRect(z.Re, z.Im, r, t);
  return z;
}

}  // namespace

Complex MathFunc::Complex_Add(const Complex& a, const Complex& b) {
  return {rt::Chk(a.Re + b.Re), rt::Chk(a.Im + b.Im)};
}

Complex MathFunc::Complex_Subtract(const Complex& a, const Complex& b) {
  return {rt::Chk(a.Re - b.Re), rt::Chk(a.Im - b.Im)};
}

Complex MathFunc::Complex_Multiply(const Complex& a, const Complex& b) {
  const Polar p1 = ToPolar(*this, a);
  const Polar p2 = ToPolar(*this, b);
  const double r = rt::Chk(p1.r * p2.r);
  double t = p2.t + p1.t;
  if (t >= kFullTurn) t = t - kFullTurn;
  return ToRect(*this, r, t);
}

Complex MathFunc::Complex_Divide(const Complex& a, const Complex& b) {
  const Polar p1 = ToPolar(*this, a);
  const Polar p2 = ToPolar(*this, b);
  const double r = rt::Div(p1.r, p2.r);
  double t = p1.t - p2.t;
  if (t < 0) t = t + kFullTurn;
  return ToRect(*this, r, t);
}

Complex MathFunc::Complex_Power(const Complex& a, double n) {
  const Polar p = ToPolar(*this, a);
  const double r = rt::Pow(p.r, n);
  double t = rt::Chk(p.t * n);
  // Folded by whole turns, so that a negative power lands in range too.
  t = t - std::floor(t / kFullTurn) * kFullTurn;
  return ToRect(*this, r, t);
}

Complex MathFunc::Complex_Exp(const Complex& a) {
  const double modulus = rt::Exp(a.Re);
  return {rt::Chk(modulus * rt::Cos(a.Im)), rt::Chk(modulus * rt::Sin(a.Im))};
}

Complex MathFunc::Complex_Log(const Complex& a) {
  // The imaginary part is the arctangent of the replaced parts' quotient, so it lies in
  // (-pi/2, pi/2) and is the argument only for a positive real part.
  double x = a.Re, y = a.Im, r1 = 0, t1 = 0;
  RectToPolar(x, y, r1, t1);
  return {r1 == 0 ? 0 : rt::Log(r1), rt::Atn(rt::Div(y, x))};
}

Variant MathFunc::Complex_Root(const Complex& a, int32_t n, ComplexArray& Root) {
  if (n < 0) rt::Raise(rt::kSubscriptOutOfRange, kLibrarySource);  // Root(0 To n) is impossible
  Root.redim(0, n);
  const Polar p = ToPolar(*this, a);
  const double modulus = rt::Pow(p.r, rt::Div(1, n));
  const double first = rt::Div(p.t, n);
  // Angles are not folded: cos and sin take the last roots' angles above a full turn.
  for (int32_t i = 1; i <= n; ++i)
    Root(i) = ToRect(*this, modulus, first + (i - 1) * kFullTurn / n);
  return {};
}

double MathFunc::Complex_Abs(const Complex& a) {
  return rt::Sqrt(rt::Chk(rt::Pow(a.Re, 2) + rt::Pow(a.Im, 2)));
}

double MathFunc::FUNC_Sq(double a) { return rt::Pow(a, 2); }

double MathFunc::FUNC_Abs(double a) { return std::fabs(a); }

double MathFunc::FUNC_Power(double a, double P) { return rt::Pow(std::fabs(a), P); }

double MathFunc::Math_Asin(double x) {
  const double complement = 1 - x * x;  // infinite for huge x, which only fails the test
  if (complement > 0) return rt::Atn(x / std::sqrt(complement));
  // The arctangent form has no quotient at the ends of the range; give their exact angles.
  if (x == 1) return 2 * std::atan(1.0);
  if (x == -1) return -2 * std::atan(1.0);
  return 0;
}

double MathFunc::Math_Round(double x, bool Up) {
  const double a = std::floor(rt::Chk(10 * x)) / 10;  // x cut down to one decimal
  if (std::floor(a) == a) return x;
  if (!Up || a > x) return std::floor(a);
  return std::floor(a) + 1;
}

}  // namespace calvora
