// Clamped or natural cubic spline through n knots, built afresh at every call: the second
// derivatives come from the tridiagonal system by one forward elimination and back
// substitution, and a point is evaluated in the interval found by bisection. Outside the knots
// the end interval's cubic is extrapolated; nothing is clamped.
//
// The Base0 members read knots 0..n-1, the Base1 member 1..n; otherwise they are one
// computation. After the work arrays are sized, every run-time error is caught and reported in
// Msg, with -1E-99 as the value (the Matrix member keeps what it stored in y).
#include <new>
#include <optional>
#include <string>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

// An end slope above this selects a natural end (second derivative 0); the callers pass 1E+99.
constexpr double kNaturalEndSlope = 9.9E29;

// Sizes a work array over 0..upper, zero-filled. An empty range can't be sized (error 9); this
// happens before the member's trap, so the error reaches the caller.
DoubleArray WorkArray(int32_t upper) {
  if (upper < 0) rt::Raise(rt::kSubscriptOutOfRange);
  try {
    return DoubleArray(0, upper);
  } catch (const std::bad_alloc&) {
    rt::Raise(rt::kOutOfMemory);
  }
}

// The spline on knots first..last of X and Y: second derivatives y2 over the knots.
struct Spline {
  const DoubleArray& X;
  const DoubleArray& Y;
  int32_t first;
  int32_t last;
  DoubleArray y2;
  DoubleArray u;

  // Steps of the set-up, written with first = 0 and last = n - 1 in mind.
  void build(double dY1, double dYn) {
    using rt::Chk;
    using rt::Div;
    const int32_t f = first;
    const int32_t l = last;
    if (dY1 > kNaturalEndSlope) {
      y2(f) = 0;
      u(f) = 0;
    } else {
      y2(f) = -0.5;
      const double h = Chk(X(f + 1) - X(f));
      u(f) = Chk(Div(3, h) * Chk(Div(Chk(Y(f + 1) - Y(f)), h) - dY1));
    }
    for (int32_t i = f + 1; i <= l - 1; ++i) {
      const double sig = Div(Chk(X(i) - X(i - 1)), Chk(X(i + 1) - X(i - 1)));
      const double p = Chk(Chk(sig * y2(i - 1)) + 2);
      y2(i) = Div(sig - 1, p);
      const double slopeRight = Div(Chk(Y(i + 1) - Y(i)), Chk(X(i + 1) - X(i)));
      const double slopeLeft = Div(Chk(Y(i) - Y(i - 1)), Chk(X(i) - X(i - 1)));
      const double curvature =
          Div(Chk(6 * Chk(slopeRight - slopeLeft)), Chk(X(i + 1) - X(i - 1)));
      u(i) = Div(Chk(curvature - Chk(sig * u(i - 1))), p);
    }
    double qn = 0;
    double un = 0;
    if (!(dYn > kNaturalEndSlope)) {
      qn = 0.5;
      const double h = Chk(X(l) - X(l - 1));
      un = Chk(Div(3, h) * Chk(dYn - Div(Chk(Y(l) - Y(l - 1)), h)));
    }
    y2(l) = Div(Chk(un - Chk(qn * u(l - 1))), Chk(Chk(qn * y2(l - 1)) + 1));
    for (int32_t k = l - 1; k >= f; --k) y2(k) = Chk(Chk(y2(k) * y2(k + 1)) + u(k));
  }

  // The value at x; none when the interval holding x has zero width.
  std::optional<double> evaluate(double x) const {
    using rt::Chk;
    using rt::Div;
    using rt::Pow;
    int32_t lo = first;
    int32_t hi = last;
    while (hi - lo > 1) {
      const int32_t k = rt::CLng(rt::AddL(hi, lo) / 2.0);
      if (X(k) > x) {
        hi = k;
      } else {
        lo = k;  // a point on a knot moves lo
      }
    }
    const double h = Chk(X(hi) - X(lo));
    if (h == 0) return std::nullopt;
    const double a = Div(Chk(X(hi) - x), h);
    const double b = Div(Chk(x - X(lo)), h);
    const double linear = Chk(Chk(a * Y(lo)) + Chk(b * Y(hi)));
    const double bend = Chk(Chk(Chk(Pow(a, 3) - a) * y2(lo)) + Chk(Chk(Pow(b, 3) - b) * y2(hi)));
    return Chk(linear + Div(Chk(bend * Pow(h, 2)), 6));
  }
};

std::string FailureText(const rt::Error& error) {
  return "InterpolateCubicSpline function encountered an error. Code: " +
         std::to_string(error.number()) + ". Description: " + error.description() + ".";
}

}  // namespace

Variant MathFunc::Interpolate_CubicSplineBase0(const DoubleArray& XArray,
                                               const DoubleArray& YArray, int32_t n, double x,
                                               double dY1, double dYn, std::string* Msg) {
  const int32_t last = rt::SubL(n, 1);
  Spline spline{XArray, YArray, 0, last, WorkArray(last), WorkArray(last)};
  try {
    spline.build(dY1, dYn);
    return spline.evaluate(x).value_or(MissingValue);
  } catch (const rt::Error& error) {
    if (Msg) *Msg = FailureText(error);
    return -MissingValue;
  }
}

// A zero-width interval stores 1E-99 for that point and ends the call; later points keep what
// y held.
void MathFunc::Interpolate_CubicSplineBase0Matrix(const DoubleArray& XArray,
                                                  const DoubleArray& YArray, int32_t n,
                                                  const DoubleArray& x, DoubleArray& y,
                                                  double dY1, double dYn, std::string* Msg) {
  const int32_t last = rt::SubL(n, 1);
  Spline spline{XArray, YArray, 0, last, WorkArray(last), WorkArray(last)};
  try {
    spline.build(dY1, dYn);
    const long points = x.ubound();
    for (long i = 0; i <= points; ++i) {
      const std::optional<double> value = spline.evaluate(x(i));
      y(i) = value.value_or(MissingValue);
      if (!value) return;
    }
  } catch (const rt::Error& error) {
    if (Msg) *Msg = FailureText(error);
  }
}

Variant MathFunc::Interpolate_CubicSplineBase1(const DoubleArray& XArray,
                                               const DoubleArray& YArray, int32_t n, double x,
                                               double dY1, double dYn, std::string* Msg) {
  // Index 0 of the work arrays is sized but never set.
  Spline spline{XArray, YArray, 1, n, WorkArray(n), WorkArray(n)};
  try {
    spline.build(dY1, dYn);
    return spline.evaluate(x).value_or(MissingValue);
  } catch (const rt::Error& error) {
    if (Msg) *Msg = FailureText(error);
    return -MissingValue;
  }
}

}  // namespace calvora
