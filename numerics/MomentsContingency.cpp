// Moments of one sample (mean, median, average absolute deviation, standard deviation,
// variance, skewness, kurtosis, extremes) and the chi-square measures of association of a
// two-way table of counts (chi-square with its degrees of freedom and probability, Cramer's V,
// the contingency coefficient).
//
// Neither member traps errors: a failure ends the call with the outputs written so far.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

// Row and column totals live in fixed work arrays 0..100, so a table has at most 100 of each.
constexpr long kMaxTableSide = 100;
constexpr double kExpectedFloor = 1E-30;  // keeps an empty row's or column's cells defined

}  // namespace

void MathFunc::STAT_Moments(const DoubleArray& data, int32_t n, double& ave, double& med,
                            double& adev, double& sdev, double& Var, double& skew, double& kurt,
                            double* Min, double* Max) {
  if (n <= 1) {
    rt::ShowMessage("MOMENT sub: n must be at least 2");
    return;
  }
  double omittedMin = 0, omittedMax = 0;
  double& smallest = Min ? *Min : omittedMin;
  double& largest = Max ? *Max : omittedMax;

  double sum = 0;
  for (int32_t j = 1; j <= n; ++j) sum = Chk(sum + data(j));
  ave = sum / n;
  adev = 0;
  Var = 0;
  skew = 0;
  kurt = 0;
  smallest = data(1);
  largest = data(1);
  double ep = 0;
  for (int32_t j = 1; j <= n; ++j) {
    const double d = Chk(data(j) - ave);
    ep = ep + d;
    adev = Chk(adev + std::fabs(d));
    double power = Chk(d * d);
    Var = Chk(Var + power);
    power = Chk(power * d);
    skew = Chk(skew + power);
    power = Chk(power * d);
    kurt = Chk(kurt + power);
    if (data(j) < smallest) smallest = data(j);
    if (data(j) > largest) largest = data(j);
  }
  adev = adev / n;
  // The corrected two-pass variance: ep is the sum of the deviations, 0 up to rounding.
  Var = Chk(Var - Chk(ep * ep) / n) / (n - 1);
  sdev = rt::Sqrt(Var);
  if (Var != 0) {
    skew = Div(skew, Chk(n * Chk(Chk(sdev * sdev) * sdev)));
    kurt = Div(kurt, Chk(n * Chk(Var * Var)));
  } else {
    skew = 0;
    kurt = 0;
  }
  med = STAT_Median(data, false);
}

void MathFunc::STAT_Contingency1(const LongArray& nn, int32_t ni, int32_t nj, double Prop,
                                 double& chisq, double& df, double& ProbChiSQ, double& CramerV,
                                 double& CCC) {
  DoubleArray rowTotal(0, kMaxTableSide), columnTotal(0, kMaxTableSide);
  double total = 0;
  int32_t rows = ni;
  for (int32_t i = 1; i <= ni; ++i) {
    rowTotal(i) = 0;
    for (int32_t j = 1; j <= nj; ++j) {
      rowTotal(i) = Chk(rowTotal(i) + nn(i, j));
      total = Chk(total + nn(i, j));
    }
    if (rowTotal(i) == 0) --rows;
  }
  int32_t columns = nj;
  for (int32_t j = 1; j <= nj; ++j) {
    columnTotal(j) = 0;
    for (int32_t i = 1; i <= ni; ++i) columnTotal(j) = Chk(columnTotal(j) + nn(i, j));
    if (columnTotal(j) == 0) --columns;
  }
  df = rt::AddL(rt::SubL(rt::SubL(rt::MulL(rows, columns), rows), columns), 1);

  chisq = 0;
  for (int32_t i = 1; i <= ni; ++i) {
    for (int32_t j = 1; j <= nj; ++j) {
      const double expected =
          Prop > 0 ? Chk(Prop * total) : Div(Chk(columnTotal(j) * rowTotal(i)), total);
      const double deviation = Chk(nn(i, j) - expected);
      chisq = Chk(chisq + Div(Chk(deviation * deviation), expected + kExpectedFloor));
    }
  }
  ProbChiSQ = df > 0 ? Gamma_gammq(df / 2, chisq / 2) : MissingValue;
  const double m = Min(rows - 1, columns - 1);
  if (Chk(m * total) > 0) CramerV = rt::Sqrt(Div(chisq, Chk(m * total)));
  CCC = rt::Sqrt(Div(chisq, Chk(chisq + total)));
}

}  // namespace calvora
