// Model-evaluation measures of MathFunc: how well a series of predictions x matches the
// observations y (bias, absolute and squared errors with the two partitions of the mean square
// error of prediction, modelling efficiency, coefficient of determination), a resistant R²
// built from medians, the median itself, and the one-pass means, deviations and correlation.
//
// STAT_ModelMeasures and STAT_ResistantR2 pass over every failing statement and go on with the
// next, so each value they store is one statement. A statement's target keeps its value when a
// square root, a power or a member call in it fails or would take an infinite or undefined
// value; an infinite or undefined result of the plain arithmetic after the last such call is
// stored as it is (MEF = -inf for constant observations, CD = +inf for flat predictions).
// STAT_Median and STAT_Corr handle nothing: their faults reach the caller.
#include <cmath>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

using rt::Chk;

// One statement of a member that passes over its failures.
template <class Body>
void Statement(Body&& body) {
  try {
    body();
  } catch (const rt::Error&) {
  }
}

// A value handed to a square root or a power: an infinite or undefined one stops the statement
// before the call.
double Arg(double v) { return Chk(v); }
double Square(double v) { return rt::Pow(Arg(v), 2); }
double Root(double v) { return rt::Sqrt(Arg(v)); }

}  // namespace

Variant MathFunc::STAT_ModelMeasures(const DoubleArray& x, const DoubleArray& y, int32_t size,
                                     double MeanX, double MeanY, double& r2, double& mb,
                                     double& MAE, double& pMAE, double& MSEP, double& VarMSEP,
                                     DoubleArray& MSEPComp, double& MEF, double& MxE,
                                     double& CD) {
  int32_t n = 0;
  Statement([&] { n = size > 0 ? size : static_cast<int32_t>(x.ubound()); });
  if (n <= 2) return {};

  // Squared error of each point, kept for the variance of MSEP; a point that cannot be read
  // stays 0 there.
  DoubleArray squaredError;
  Statement([&] { squaredError.redim(1, n); });

  double Sb = 0, Sa = 0, Sp = 0, Se = 0, Sxx = 0, Syy = 0, Sxy = 0, Sxo = 0;
  MxE = 0;
  for (int32_t i = 1; i <= n; ++i) {
    Statement([&] { Sb = Sb + (y(i) - x(i)); });
    Statement([&] { Sa = Sa + std::fabs(y(i) - x(i)); });
    Statement([&] {
      if (y(i) > 0) Sp = Sp + std::fabs(y(i) - x(i)) / std::fabs(y(i));
    });
    Statement([&] { squaredError(i) = Square(y(i) - x(i)); });
    Statement([&] { Se = Se + Square(y(i) - x(i)); });
    Statement([&] { Sxx = Sxx + Square(x(i) - MeanX); });
    Statement([&] { Syy = Syy + Square(y(i) - MeanY); });
    Statement([&] { Sxy = Sxy + (x(i) - MeanX) * (y(i) - MeanY); });
    Statement([&] { Sxo = Sxo + Square(x(i) - MeanY); });
    Statement([&] {
      if (std::fabs(x(i) - y(i)) > MxE) MxE = std::fabs(x(i) - y(i));
    });
  }

  const double count = n;
  Statement([&] { mb = Sb / count; });
  Statement([&] { MAE = Sa / count; });
  Statement([&] { pMAE = 100 * Sp / count; });
  Statement([&] { MSEP = Se / count; });

  Statement([&] { MEF = 1 - count * MSEP / Syy; });
  Statement([&] { CD = Syy / Sxo; });

  // Population deviations (divisor n). Without spread on either side the correlation is taken
  // from the caller's r2, which then loses its sign.
  double sx = 0, sy = 0, r = 0;
  Statement([&] { sx = Root(Sxx / count); });
  Statement([&] { sy = Root(Syy / count); });
  if (sx != 0 && sy != 0) {
    Statement([&] { r = (Sxy / count) / (sx * sy); });
    Statement([&] { r2 = Square(r); });
  } else {
    Statement([&] { r = Root(r2); });
  }

  double spread = 0;
  for (int32_t i = 1; i <= n; ++i) {
    Statement([&] { spread = spread + Square(squaredError(i) - MSEP); });
  }
  Statement([&] { VarMSEP = spread / (count - 1); });

  Statement([&] { MSEPComp(1) = Square(MeanX - MeanY); });
  Statement([&] { MSEPComp(2) = Square(sx - sy); });
  Statement([&] { MSEPComp(3) = 2 * (1 - r) * sx * sy; });
  Statement([&] { MSEPComp(4) = Square(sx - r * sy); });
  Statement([&] { MSEPComp(5) = (1 - r2) * Square(sy); });
  return {};
}

void MathFunc::STAT_ResistantR2(int32_t n, const DoubleArray& y, double MeanY,
                                const DoubleArray& Pred, double& ResistantR2,
                                double& AdjResistantR2) {
  DoubleArray absoluteError, absoluteDeviation;
  Statement([&] { absoluteError.redim(1, n); });
  Statement([&] { absoluteDeviation.redim(1, n); });
  for (int32_t i = 1; i <= n; ++i) {
    Statement([&] { absoluteError(i) = std::fabs(y(i) - Pred(i)); });
    Statement([&] { absoluteDeviation(i) = std::fabs(y(i) - MeanY); });
  }
  double ma = 0, md = 0;
  Statement([&] { ma = STAT_Median(absoluteError, false); });
  Statement([&] { md = STAT_Median(absoluteDeviation, false); });

  // A zero md makes the ratio infinite or undefined before its square, so the caller's value
  // stays; the adjusted form then follows from that value.
  Statement([&] { ResistantR2 = 1 - Square(ma / md); });
  const double count = n;
  Statement([&] { AdjResistantR2 = 1 - (1 - ResistantR2) * (count - 1) / (count - 3); });
}

double MathFunc::STAT_Median(const DoubleArray& NumericArray, bool Base0) {
  const long first = Base0 ? 0 : 1;
  const long upper = NumericArray.ubound();
  const long m = upper - first + 1;
  // One or two values have no median here.
  if (m < 3) return 0;
  DoubleArray sorted(1, m);
  for (long k = 1; k <= m; ++k) sorted(k) = NumericArray(first + k - 1);
  SortLikeBubble(*this, sorted);
  if (m % 2 == 1) return sorted((m + 1) / 2);
  return Chk(sorted(m / 2) + sorted(m / 2 + 1)) / 2;
}

// The updating form keeps the sums of squares free of the cancellation of the textbook
// formula: each point is weighed against the means of the points before it.
void MathFunc::STAT_Corr(int32_t n, const DoubleArray& x, const DoubleArray& y, double& MeanX,
                         double& MeanY, double& SDX, double& SDY, double& CorrXY,
                         double& CovXY) {
  MeanX = x(1);
  MeanY = y(1);
  double Sxx = 0, Syy = 0, Sxy = 0;
  for (int32_t i = 2; i <= n; ++i) {
    const double w = static_cast<double>(i - 1) / i;
    const double dx = Chk(x(i) - MeanX);
    const double dy = Chk(y(i) - MeanY);
    Sxx = Chk(Sxx + w * dx * dx);
    Syy = Chk(Syy + w * dy * dy);
    Sxy = Chk(Sxy + w * dx * dy);
    MeanX = Chk(MeanX + dx / i);
    MeanY = Chk(MeanY + dy / i);
  }
  SDX = rt::Sqrt(rt::Div(Sxx, n));
  SDY = rt::Sqrt(rt::Div(Syy, n));
  CovXY = rt::Div(Sxy, n);
  // The quotient is stored before its fault is noticed: a constant series leaves the undefined
  // correlation in CorrXY and then fails.
  const double product = Chk(SDX * SDY);
  CorrXY = CovXY / product;
  if (product == 0) rt::Div(CovXY, product);
  Chk(CorrXY);
}

}  // namespace calvora
