// Natural cubic splines through knots X(1..n), Y(1..n): second derivative 0 at both end knots,
// evaluated at one point between the first and the last knot. Two published forms:
// - Shammas: the interior second derivatives from GetDerivatives, a tridiagonal system on
//   0-based copies solved by Matrix_TriDiagonal under a pivot tolerance;
// - Chapra and Canale: the same system solved by the Thomas algorithm, the value written with
//   four coefficients, and the first and second derivative of the curve at the point.
// All of them give the curve of Interpolate_CubicSplineBase1 with natural ends.
//
// Failure style: a run-time error once the trap is set gives -1E-99 and the error in Msg. Work
// arrays are sized before the trap, so a count they cannot hold fails to the caller. Every
// operation that can divide by zero or overflow is checked where it happens, so the error that
// Msg reports is the first one the computation meets.
#include <cmath>
#include <string>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

double Add(double a, double b) { return Chk(a + b); }
double Sub(double a, double b) { return Chk(a - b); }
double Mul(double a, double b) { return Chk(a * b); }

constexpr double kFailed = -MissingValue;

std::string SplineFailureText(const rt::Error& e) {
  return "InterpolateCubicSpline function encountered an error. Code: " + std::to_string(e.number()) +
         ". Description: " + e.description() + ".";
}

// Knot k of an array that holds knot 1 at index `first`.
struct Knots {
  const DoubleArray& array;
  long first;
  double operator()(long k) const { return array(k - 1 + first); }
};

// The Chapra and Canale work storage, with X(k) and Y(k) the 1-based knots whichever arrays
// hold them. Row i (1..n-2) of the system belongs to knot i+1.
class ChapraCanaleSpline {
 public:
  explicit ChapraCanaleSpline(int32_t n) : n_(n) {
    // Arrays from 0 to n-1 need at least one element.
    if (n < 1) rt::Raise(rt::kSubscriptOutOfRange);
    e_.redim(0, n - 1);
    f_.redim(0, n - 1);
    g_.redim(0, n - 1);
    r_.redim(0, n - 1);
    d2x_.redim(0, n);
  }

  // Solves for the second derivatives at the knots into d2x(1..n).
  void solve(const Knots& X, const Knots& Y) {
    const int32_t n = n_;
    f_(1) = Mul(Sub(X(3), X(1)), 2);
    g_(1) = Sub(X(3), X(2));
    r_(1) = Mul(Div(6, Sub(X(3), X(2))), Sub(Y(3), Y(2)));
    r_(1) = Add(Mul(Div(6, Sub(X(2), X(1))), Sub(Y(1), Y(2))), r_(1));
    for (int32_t i = 2; i <= n - 2; ++i) {
      e_(i) = Sub(X(i + 1), X(i));
      f_(i) = Mul(Sub(X(i + 2), X(i)), 2);
      g_(i) = Sub(X(i + 2), X(i + 1));
      r_(i) = Mul(Div(6, Sub(X(i + 2), X(i + 1))), Sub(Y(i + 2), Y(i + 1)));
      r_(i) = Add(Mul(Div(6, Sub(X(i + 1), X(i))), Sub(Y(i), Y(i + 1))), r_(i));
    }
    for (int32_t j = 2; j <= n - 2; ++j) {
      e_(j) = Div(e_(j), f_(j - 1));
      f_(j) = Sub(f_(j), Mul(g_(j - 1), e_(j)));
    }
    for (int32_t k = 2; k <= n - 2; ++k) r_(k) = Sub(r_(k), Mul(e_(k), r_(k - 1)));
    for (int32_t k = 1; k <= n; ++k) d2x_(k) = 0;
    d2x_(n - 1) = Div(r_(n - 2), f_(n - 2));
    for (int32_t k = n - 2; k >= 2; --k)
      d2x_(k) = Div(Sub(r_(k - 1), Mul(g_(k - 1), d2x_(k + 1))), f_(k - 1));
  }

  // The value at x, with dY and d2Y written after it; -1E-99 and nothing written when no
  // interval holds x. A point on an interior knot takes the interval to its left.
  double evaluate(const Knots& X, const Knots& Y, double x, double* dY, double* d2Y) const {
    int32_t l = 1;
    while (l <= n_ - 1 && !(X(l) <= x && x <= X(l + 1))) ++l;
    if (l > n_ - 1) return kFailed;
    const double w = Sub(X(l + 1), X(l));
    const double c1 = Div(Div(d2x_(l), 6), w);
    const double c2 = Div(Div(d2x_(l + 1), 6), w);
    const double c3 = Sub(Div(Y(l), w), Div(Mul(d2x_(l), w), 6));
    const double c4 = Sub(Div(Y(l + 1), w), Div(Mul(d2x_(l + 1), w), 6));
    const double right = Sub(X(l + 1), x), left = Sub(x, X(l));
    const double value = Add(Add(Add(Mul(c2, rt::Pow(left, 3)), Mul(c1, rt::Pow(right, 3))),
                                 Mul(c3, right)),
                             Mul(c4, left));
    const double slope =
        Add(Sub(Add(Mul(Mul(-3, c1), rt::Pow(right, 2)), Mul(Mul(3, c2), rt::Pow(left, 2))), c3),
            c4);
    if (dY) *dY = slope;
    const double curvature = Add(Mul(Mul(6, c1), right), Mul(Mul(6, c2), left));
    if (d2Y) *d2Y = curvature;
    return value;
  }

 private:
  int32_t n_;
  DoubleArray e_, f_, g_, r_, d2x_;
};

}  // namespace

bool MathFunc::GetDerivatives(const DoubleArray& XArray, const DoubleArray& YArray,
                              DoubleArray& Deriv, DoubleArray& h, int32_t n,
                              double ErrorTolerance) {
  // The diagonals over 0..n need n of 0 or more.
  if (n < 0) rt::Raise(rt::kSubscriptOutOfRange);
  DoubleArray A(0, n), B(0, n), C(0, n);
  for (int32_t i = 0; i <= n - 1; ++i) {
    h(i) = 0;
    Deriv(i) = 0;
  }
  for (int32_t i = 1; i <= n - 1; ++i) {
    h(i) = Sub(XArray(i), XArray(i - 1));
    Deriv(i) = Div(Sub(YArray(i), YArray(i - 1)), h(i));
  }
  // Row i-1 belongs to interior knot i. Its right-hand side lands two places below the slopes
  // it reads, so going up keeps those slopes until they are used.
  for (int32_t i = 1; i <= n - 2; ++i) {
    B(i - 1) = 2;
    C(i - 1) = Div(h(i + 1), Add(h(i + 1), h(i)));
    A(i - 1) = 1 - C(i - 1);
    Deriv(i - 1) = Div(Mul(Sub(Deriv(i + 1), Deriv(i)), 6), Add(h(i + 1), h(i)));
  }
  return Matrix_TriDiagonal(n - 2, A, B, C, Deriv, ErrorTolerance);
}

double MathFunc::Interpolate_CubicSpline_Shammas(const DoubleArray& XArray,
                                                 const DoubleArray& YArray, int32_t n, double x,
                                                 double* ErrorTolerance, std::string* Msg) {
  DoubleArray Deriv(0, 2L * n), h(0, 2L * n), xx(0, n), yy(0, n);
  double tolerance = ErrorTolerance ? *ErrorTolerance : 0;
  if (tolerance == 0 || std::isnan(tolerance)) {
    tolerance = 1E-11;
    if (ErrorTolerance) *ErrorTolerance = tolerance;
  }
  for (int32_t i = 1; i <= n; ++i) {
    xx(i - 1) = XArray(i);
    yy(i - 1) = YArray(i);
  }
  try {
    if (!GetDerivatives(xx, yy, Deriv, h, n, tolerance)) {
      if (Msg) *Msg = "Derivative error";
      return kFailed;
    }
    // The first interval that holds x: a point on an interior knot takes the one to its left.
    int32_t i = 0;
    while (!(i >= n - 1 || (xx(i) <= x && x <= xx(i + 1)))) ++i;
    if (i >= n - 1) return kFailed;
    const double w = h(i + 1);
    const double a = Sub(x, xx(i)), b = Sub(xx(i + 1), x);
    // Both end knots carry a second derivative of 0.
    const double ML = i == 0 ? 0 : Deriv(i - 1);
    const double MR = i == n - 2 ? 0 : Deriv(i);
    const double w6 = Mul(6, w);
    double value = Add(Div(Mul(ML, rt::Pow(b, 3)), w6), Div(Mul(MR, rt::Pow(a, 3)), w6));
    value = Add(value, Mul(Sub(Div(yy(i + 1), w), Div(Mul(w, MR), 6)), a));
    return Add(value, Mul(Sub(Div(yy(i), w), Div(Mul(w, ML), 6)), b));
  } catch (const rt::Error& e) {
    if (Msg) *Msg = SplineFailureText(e);
    return kFailed;
  }
}

double MathFunc::Interpolate_CubicSpline_ChapraAndCanale(const DoubleArray& XArray,
                                                         const DoubleArray& YArray, int32_t n,
                                                         double x, double* dY, double* d2Y,
                                                         std::string* Msg) {
  ChapraCanaleSpline spline(n);
  DoubleArray xx(0, n), yy(0, n);
  try {
    for (int32_t k = 1; k <= n; ++k) {
      xx(k - 1) = XArray(k);
      yy(k - 1) = YArray(k);
    }
    const Knots X{xx, 0}, Y{yy, 0};
    spline.solve(X, Y);
    return spline.evaluate(X, Y, x, dY, d2Y);
  } catch (const rt::Error& e) {
    if (Msg) *Msg = SplineFailureText(e);
    return kFailed;
  }
}

double MathFunc::Interpolate_CubicSpline_ChapraAndCanale2(const DoubleArray& XArray,
                                                          const DoubleArray& YArray, int32_t n,
                                                          double x, double* dY, double* d2Y,
                                                          std::string* Msg) {
  ChapraCanaleSpline spline(n);
  try {
    const Knots X{XArray, 1}, Y{YArray, 1};
    spline.solve(X, Y);
    return spline.evaluate(X, Y, x, dY, d2Y);
  } catch (const rt::Error& e) {
    if (Msg) *Msg = SplineFailureText(e);
    return kFailed;
  }
}

}  // namespace calvora
