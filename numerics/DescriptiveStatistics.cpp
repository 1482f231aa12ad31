// Descriptive statistics of MathFunc: mean and variance of an index range, mean and variance
// of elements 1 to n, the paired means, variances and covariance of two arrays, and five
// distances between two vectors. All read from index 1 upward; index 0 is never read.
//
// None of them handles a failure: an empty range divides 0 by 0 and fails with error 6, an
// index the array lacks fails with error 9, and what was written before stays written.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

// Clamps the caller's range of STAT_Mean and STAT_Var to 1..upper and writes it back. A start
// above the upper bound is left as it is, so that it takes no element.
void ClampRange(long upper, int32_t& initialValue, int32_t& finalValue) {
  if (initialValue < 1) initialValue = 1;
  if (finalValue < 1 || finalValue > upper) finalValue = static_cast<int32_t>(upper);
}

bool Taken(double element, bool missing) { return !(missing && element == MissingValue); }

}  // namespace

double MathFunc::STAT_Mean(const DoubleArray& Matrix, int32_t* InitialValue,
                           int32_t* FinalValue, bool Missing) {
  int32_t absentInitial = 0;
  int32_t absentFinal = 0;
  int32_t& first = InitialValue ? *InitialValue : absentInitial;
  int32_t& last = FinalValue ? *FinalValue : absentFinal;
  const long upper = Matrix.ubound();
  if (upper == 0) return 0;
  ClampRange(upper, first, last);
  double sum = 0;
  int32_t count = 0;
  for (int32_t i = first; i <= last; ++i) {
    if (Taken(Matrix(i), Missing)) {
      sum = rt::Chk(sum + Matrix(i));
      count = rt::AddL(count, 1);
    }
  }
  return rt::Div(sum, count);
}

// The corrected two-pass formula: the sum of deviations ep takes out the rounding error of the
// mean.
double MathFunc::STAT_Var(const DoubleArray& Matrix, int32_t* InitialValue, int32_t* FinalValue,
                          bool Population, bool Missing) {
  int32_t absentInitial = 0;
  int32_t absentFinal = 0;
  int32_t& first = InitialValue ? *InitialValue : absentInitial;
  int32_t& last = FinalValue ? *FinalValue : absentFinal;
  if (Matrix.ubound() == 0) return 0;
  // The first pass is the mean, which clamps the range and writes it back.
  const double mean = STAT_Mean(Matrix, &first, &last, Missing);
  double ep = 0;
  double ss = 0;
  int32_t count = 0;
  for (int32_t i = first; i <= last; ++i) {
    if (Taken(Matrix(i), Missing)) {
      count = rt::AddL(count, 1);
      const double d = rt::Chk(Matrix(i) - mean);
      ep = rt::Chk(ep + d);
      ss = rt::Chk(ss + rt::Chk(d * d));
    }
  }
  const double corrected = rt::Chk(ss - rt::Div(rt::Chk(ep * ep), count));
  return rt::Div(corrected, Population ? count : rt::SubL(count, 1));
}

Variant MathFunc::STAT_AveVar(const DoubleArray& data, int32_t n, double& ave, double& Var) {
  ave = 0;
  Var = 0;
  if (n <= 1) return {};
  for (int32_t i = 1; i <= n; ++i) ave = rt::Chk(ave + data(i));
  ave = rt::Div(ave, n);
  double ep = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double d = rt::Chk(data(i) - ave);
    Var = rt::Chk(Var + rt::Chk(d * d));
    ep = rt::Chk(ep + d);
  }
  Var = rt::Div(rt::Chk(Var - rt::Div(rt::Chk(ep * ep), n)), n - 1);
  return {};
}

// The variances divide by n - 1 (through STAT_AveVar), the covariance by n.
void MathFunc::STAT_MeanVarCoVar(const DoubleArray& x, const DoubleArray& y, int32_t& n,
                                 double& MeanX, double& MeanY, double& VarX, double& VarY,
                                 double& MeanXY, double& VarXY, double& CoVarXY) {
  n = static_cast<int32_t>(x.ubound());
  if (n < 0) rt::Raise(rt::kSubscriptOutOfRange);  // no work array over 0..n
  DoubleArray d(0, n);
  STAT_AveVar(x, n, MeanX, VarX);
  STAT_AveVar(y, n, MeanY, VarY);
  CoVarXY = 0;
  for (int32_t i = 1; i <= n; ++i) {
    d(i) = rt::Chk(x(i) - y(i));
    const double product = rt::Chk(rt::Chk(x(i) - MeanX) * rt::Chk(y(i) - MeanY));
    CoVarXY = rt::Chk(CoVarXY + rt::Div(product, n));
  }
  STAT_AveVar(d, n, MeanXY, VarXY);
}

void MathFunc::STAT_Distance(const DoubleArray& x, const DoubleArray& y, double& EuclideanD,
                             const DoubleArray& m, DoubleArray& MinkowskiD, double& CanberraD,
                             double& CzekanowskiD, double& KullbackLeiblerD) {
  const long orders = m.ubound();
  if (orders < 0) rt::Raise(rt::kSubscriptOutOfRange);  // no work array over 0..orders
  DoubleArray w(0, orders);
  double e = 0, c = 0, s = 0, t = 0, l = 0;
  const long upper = x.ubound();
  for (long i = 1; i <= upper; ++i) {
    const double a = x(i);
    const double b = y(i);
    const double gap = rt::Chk(a - b);
    e = rt::Chk(e + rt::Pow(gap, 2));
    for (long k = 1; k <= orders; ++k) w(k) = rt::Chk(w(k) + rt::Pow(std::fabs(gap), m(k)));
    c = rt::Chk(c + rt::Div(std::fabs(gap), rt::Chk(b + a)));
    s = rt::Chk(s + Min(a, b));
    t = rt::Chk(t + rt::Chk(b + a));
    // Pairs of zero or opposite signs have no logarithm and are left out.
    if (a != 0 && rt::Div(b, a) > 0) l = rt::Chk(l + rt::Chk(rt::Log(rt::Div(b, a)) * b));
  }
  EuclideanD = rt::Sqrt(e);
  for (long k = 1; k <= orders; ++k) MinkowskiD(k) = rt::Pow(w(k), rt::Div(1, m(k)));
  CanberraD = c;
  CzekanowskiD = rt::Chk(1 - rt::Div(rt::Chk(2 * s), t));
  KullbackLeiblerD = l;
}

}  // namespace calvora
