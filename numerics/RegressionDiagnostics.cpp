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
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

using rt::Chk;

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
