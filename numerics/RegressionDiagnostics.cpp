// Regression diagnostics of MathFunc, for a fit the caller has made: the point-by-point
// diagnostics of a least-squares straight line (leverages, studentized and deleted residuals,
// Cook's distances, DFFITS, PRESS residuals, expected normal scores of the residuals), and the
// estimated mean response of a multiple regression at a new point with its confidence and
// prediction intervals.
//
// Neither member handles a failure. A statement whose last arithmetic divides by zero or
// overflows stores that infinite or undefined result before the fault ends the call (MSE for
// two points, WtDev for a zero mean); a square root of a negative number fails before its
// statement stores anything. What was written before the failure stays written.
#include <cmath>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

using rt::Chk;

// The number of coefficients of the straight line.
constexpr double kLineCoefficients = 2;

// One statement: the value of its plain arithmetic is stored, then a division by zero,
// overflow or undefined operation met on the way raises its error.
template <class Arithmetic>
void Store(double& target, Arithmetic&& arithmetic) {
  rt::FpGuard guard;
  target = arithmetic();
  guard.check();
}

// A value handed to a square root: an infinite or undefined one fails before the call.
double Root(double v) { return rt::Sqrt(Chk(v)); }

}  // namespace

Variant MathFunc::STAT_Residue(double b0, double b1, const DoubleArray& x, const DoubleArray& y,
                               double VarX, double MeanX, double MeanY, int32_t n, double& MSE,
                               DoubleArray& Deviation, DoubleArray& Pred, DoubleArray& Residue,
                               DoubleArray& SEr, DoubleArray& StdtRes, DoubleArray& RStdtRes,
                               DoubleArray& h, DoubleArray& Cook, DoubleArray& DFFITS,
                               DoubleArray& NormalResidue, DoubleArray& PRESS,
                               DoubleArray& SemiStdtRes, DoubleArray& WtDev) {
  const double count = n;
  const double Sxx = Chk((count - 1) * VarX);
  // The leverage 1/n + (x - MeanX)^2 / Sxx as a quadratic in x.
  const double c0 = Chk(rt::Div(MeanX * MeanX, Sxx) + rt::Div(1, count));
  const double c1 = rt::Div(-MeanX, Sxx);
  const double c2 = rt::Div(1, Sxx);

  double SSE = 0;
  for (int32_t i = 1; i <= n; ++i) {
    Store(Deviation(i), [&] { return x(i) - y(i); });
    Store(Pred(i), [&] { return b0 + b1 * x(i); });
    Store(Residue(i), [&] { return y(i) - Pred(i); });
    SSE = Chk(SSE + Residue(i) * Residue(i));
  }
  Store(MSE, [&] { return SSE / (count - 2); });

  const double pMSE = kLineCoefficients * MSE;
  for (int32_t i = 1; i <= n; ++i) {
    const double e = Residue(i);
    const double xi = x(i);
    Store(h(i), [&] { return (c2 * xi + c1) * xi + (c1 * xi + c0); });
    const double hi = h(i);
    if (pMSE > 0) {
      Store(Cook(i), [&] { return e * e / pMSE * hi / ((1 - hi) * (1 - hi)); });
    } else {
      Cook(i) = 0;
    }
    if (MSE > 0) SemiStdtRes(i) = e / Root(MSE);
    SEr(i) = Root((1 - hi) * MSE);
    StdtRes(i) = SEr(i) > 0 ? e / SEr(i) : 0;
    // The residual studentized by the fit without point i (n - 3 degrees of freedom).
    const double q = Chk(SSE * (1 - hi) - e * e);
    RStdtRes(i) = q > 0 ? Chk(e * Root((count - kLineCoefficients - 1) / q)) : 0;
    Store(DFFITS(i), [&] { return Root(rt::Div(hi, 1 - hi)) * RStdtRes(i); });
    Store(PRESS(i), [&] { return e / (1 - hi); });
    Store(WtDev(i), [&] {
      return (y(i) - MeanY) * (xi - MeanX) / (MeanX * MeanY) * (xi - y(i));
    });
  }

  // Expected normal scores: rank the residuals (ties share their mean rank) and take the normal
  // quantile of Blom's plotting position of each rank, scaled by the root mean square error.
  DoubleArray ranked(1, n), point(1, n);
  for (int32_t i = 1; i <= n; ++i) {
    ranked(i) = Residue(i);
    point(i) = i;
  }
  SortLikeBubble(*this, ranked, &point);
  double ties = 0;
  Rank_CRank(n, ranked, ties);
  const double rootMSE = Root(MSE);
  for (int32_t k = 1; k <= n; ++k) {
    const double P = (ranked(k) - 0.375) / (count + 0.25);
    NormalResidue(rt::CLng(point(k))) = Chk(rootMSE * STAT_InvNorm(P));
  }
  return {};
}

Variant MathFunc::STAT_MReg_Statistics(const Matrix& Xh, const Matrix& b, const Matrix& VarCovb,
                                       double MSE, double n, double& Estimate, double& Variance,
                                       double& sd, double& Alpha, double& LowCI, double& HighCI,
                                       double& LowPI, double& HighPI) {
  const Matrix T = Matrix_TransposeMatrix(Xh);
  const Matrix V = Matrix_MultiplyMatrix(Matrix_MultiplyMatrix(T, VarCovb), Xh);
  const Matrix E = Matrix_MultiplyMatrix(T, b);
  Estimate = E.Element(1, 1);
  Variance = V.Element(1, 1);
  sd = rt::Sqrt(Variance);

  // STAT_TINV adjusts the caller's level in place (percent to fraction, halved for two tails).
  const double df = n - Xh.r;
  const double t = STAT_TINV(Alpha, df, true, true);
  Store(LowCI, [&] { return Estimate - t * sd; });
  Store(HighCI, [&] { return Estimate + t * sd; });
  const double spread = Root(MSE + Variance);
  Store(LowPI, [&] { return Estimate - t * spread; });
  Store(HighPI, [&] { return Estimate + t * spread; });
  return {};
}

}  // namespace calvora
