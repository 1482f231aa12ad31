// Small utilities of MathFunc that the other members and the clients share: Min, Max, Swap,
// Sign, LogY, the rectangular/polar conversions, polynomial evaluation, and the smallest and
// largest element of an array (which sort the caller's array on the way).
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

// MinMatrix and MaxMatrix choose the sort by the upper bound, not by the number of elements.
constexpr long kShellSortFrom = 500;

// The angle is shifted by these decimal values rather than full-precision pi and 2 pi; the
// complex members' results depend on them to the last digit.
constexpr double kHalfTurn = 3.14159265358979;
constexpr double kFullTurn = 6.28318530717958;

}  // namespace

double MathFunc::Min(double Value1, double Value2) { return Value1 < Value2 ? Value1 : Value2; }

double MathFunc::Max(double Value1, double Value2) { return Value1 > Value2 ? Value1 : Value2; }

void MathFunc::Swap(double& Value1, double& Value2) {
  double held = Value1;
  Value1 = Value2;
  Value2 = held;
}

double MathFunc::Sign(double a, double b) { return b >= 0 ? std::fabs(a) : -std::fabs(a); }

double MathFunc::LogY(double x, double y) {
  double lnY = rt::Log(y);  // first, so that a bad base is the error reported
  return rt::Div(rt::Log(x), lnY);
}

Variant MathFunc::RectToPolar(double& x, double& y, double& u, double& V) {
  // The modulus comes from the coordinates as passed, before a zero is replaced.
  u = rt::Sqrt(rt::Chk(rt::Chk(x * x) + rt::Chk(y * y)));
  // A zero coordinate becomes a tiny one so that y / x has a quotient and a sign.
  if (y == 0) y = rt::Pow(0.1, 30);
  if (x == 0) x = rt::Pow(0.1, 30);
  V = rt::Atn(rt::Div(y, x));
  if (x < 0) V = V + kHalfTurn;
  if (V < 0) V = V + kFullTurn;
  return {};
}

Variant MathFunc::PolarToRect(double& x, double& y, double u, double V) {
  x = rt::Chk(rt::Cos(V) * u);
  y = rt::Chk(rt::Sin(V) * u);
  return {};
}

double MathFunc::Poly_value(int32_t n, const DoubleArray& a, double x) {
  double s = 0;
  for (int32_t i = n; i >= 1; --i) s = rt::Chk(rt::Chk(s * x) + a(i));
  return s;
}

// Any failure, the sort's included, gives the fixed value 1E+99; what the sort moved stays
// moved.
double MathFunc::MinMatrix(DoubleArray& Matrix) {
  try {
    if (Matrix.ubound() >= kShellSortFrom) {
      Sort_ShellNumbers(Matrix);
    } else {
      Sort_BubbleNumbers(Matrix);
    }
    return Matrix(1);
  } catch (const rt::Error&) {
    return 1E+99;
  }
}

// Any failure, the sort's included, gives the fixed value 1E-99; what the sort moved stays
// moved.
double MathFunc::MaxMatrix(DoubleArray& Matrix) {
  try {
    if (Matrix.ubound() >= kShellSortFrom) {
      Sort_ShellNumbers(Matrix);
    } else {
      Sort_BubbleNumbers(Matrix);
    }
    return Matrix(Matrix.ubound());
  } catch (const rt::Error&) {
    return MissingValue;
  }
}

}  // namespace calvora
