// Polynomial interpolation: the polynomial of degree n-1 through n points, evaluated at x in
// Lagrange, barycentric and Newton (divided-difference) form, on points 0..n-1 (Base0) or
// 1..n (Base1). Each call works from scratch; the cost is of order n squared.
//
// Failures: a run-time error after the member's trap is set puts the family's text into Msg
// and gives -1E-99. The barycentric and Newton members size their work array (and the Newton
// members read their first two nodes) before the trap, so a failure there reaches the caller.
#include <string>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace calvora {
namespace {

// Each operation checked on its own, so the error number is that of the first failing step.
double Add(double a, double b) { return rt::Chk(a + b); }
double Sub(double a, double b) { return rt::Chk(a - b); }
double Mul(double a, double b) { return rt::Chk(a * b); }

// A work array over lower..upper; an empty range cannot be sized (error 9).
DoubleArray WorkArray(long lower, long upper) {
  if (upper < lower) rt::Raise(rt::kSubscriptOutOfRange, kLibrarySource);
  return DoubleArray(lower, upper);
}

double Failed(const char* family, const rt::Error& e, std::string& Msg) {
  Msg = std::string(family) + " function encountered an error. Code: " + rt::NumberText(e.number()) +
        ". Description: " + e.description() + ".";
  return -MissingValue;
}

constexpr char kLagrange[] = "InterpolateLagrange";
constexpr char kBarycentric[] = "InterpolateBarycentric";
constexpr char kNewton[] = "InterpolateNewton";

// The three forms over the nodes first..last; `work` is the caller's array sized beforehand.
double Lagrange(const DoubleArray& X, const DoubleArray& Y, long first, long last, double x) {
  double sum = 0;
  for (long i = first; i <= last; ++i) {
    double term = Y(i);
    for (long j = first; j <= last; ++j) {
      if (j == i) continue;
      term = rt::Div(Mul(Sub(x, X(j)), term), Sub(X(i), X(j)));
    }
    sum = Add(sum, term);
  }
  return sum;
}

double Barycentric(const DoubleArray& X, const DoubleArray& Y, long first, long last, double x,
                   DoubleArray& w) {
  for (long i = first; i <= last; ++i) {
    double c = 1;
    for (long j = first; j <= last; ++j) {
      if (j != i) c = Mul(Sub(X(i), X(j)), c);
    }
    w(i) = rt::Div(1, c);
  }
  double num = 0, den = 0;
  for (long j = first; j <= last; ++j) {
    // At a node the value is exact, with no division by x - X(j).
    if (x == X(j)) return Y(j);
    double t = rt::Div(w(j), Sub(x, X(j)));
    num = Add(Mul(t, Y(j)), num);
    den = Add(t, den);
  }
  return rt::Div(num, den);
}

// Node k of the equally spaced form is x0 + (k - first) * h.
double Newton(const DoubleArray& X, const DoubleArray& Y, long first, long last, double x,
              bool Equidistant, double x0, double h, DoubleArray& c) {
  for (long i = first; i <= last; ++i) c(i) = Y(i);
  for (long m = 1; m <= last - first; ++m) {
    for (long j = last; j >= first + m; --j) {
      double D = Equidistant ? Mul(static_cast<double>(-m), h) : Sub(X(j - m), X(j));
      c(j) = rt::Div(Sub(c(j - 1), c(j)), D);
    }
  }
  double p = c(last);
  for (long k = last - 1; k >= first; --k) {
    double node = Equidistant ? Add(x0, Mul(static_cast<double>(k - first), h)) : X(k);
    p = Add(Mul(Sub(x, node), p), c(k));
  }
  return p;
}

}  // namespace

double MathFunc::Interpolate_LagrangeBase0(const DoubleArray& XArray, const DoubleArray& YArray,
                                           int32_t n, double x, std::string& Msg) {
  try {
    return Lagrange(XArray, YArray, 0, long{n} - 1, x);
  } catch (const rt::Error& e) {
    return Failed(kLagrange, e, Msg);
  }
}

double MathFunc::Interpolate_LagrangeBase1(const DoubleArray& XArray, const DoubleArray& YArray,
                                           int32_t n, double x, std::string& Msg) {
  try {
    return Lagrange(XArray, YArray, 1, n, x);
  } catch (const rt::Error& e) {
    return Failed(kLagrange, e, Msg);
  }
}

double MathFunc::Interpolate_BarycentricBase0(const DoubleArray& XArray,
                                              const DoubleArray& YArray, int32_t n, double x,
                                              std::string& Msg) {
  DoubleArray w = WorkArray(0, long{n} - 1);
  try {
    return Barycentric(XArray, YArray, 0, long{n} - 1, x, w);
  } catch (const rt::Error& e) {
    return Failed(kBarycentric, e, Msg);
  }
}

double MathFunc::Interpolate_BarycentricBase1(const DoubleArray& XArray,
                                              const DoubleArray& YArray, int32_t n, double x,
                                              std::string& Msg) {
  DoubleArray w = WorkArray(0, n);  // index 0 is never set
  try {
    return Barycentric(XArray, YArray, 1, n, x, w);
  } catch (const rt::Error& e) {
    return Failed(kBarycentric, e, Msg);
  }
}

double MathFunc::Interpolate_NewtonBase0(const DoubleArray& XArray, const DoubleArray& YArray,
                                         int32_t n, double x, bool Equidistant,
                                         std::string& Msg) {
  DoubleArray c = WorkArray(0, long{n} - 1);
  // Read whatever Equidistant is, and before the trap.
  double x0 = XArray(0);
  double h = Sub(XArray(1), XArray(0));
  try {
    return Newton(XArray, YArray, 0, long{n} - 1, x, Equidistant, x0, h, c);
  } catch (const rt::Error& e) {
    return Failed(kNewton, e, Msg);
  }
}

double MathFunc::Interpolate_NewtonBase1(const DoubleArray& XArray, const DoubleArray& YArray,
                                         int32_t n, double x, bool Equidistant,
                                         std::string& Msg) {
  DoubleArray c = WorkArray(0, n);  // index 0 is never set
  double x0 = XArray(1);
  double h = Sub(XArray(2), XArray(1));
  try {
    return Newton(XArray, YArray, 1, n, x, Equidistant, x0, h, c);
  } catch (const rt::Error& e) {
    return Failed(kNewton, e, Msg);
  }
}

}  // namespace calvora
