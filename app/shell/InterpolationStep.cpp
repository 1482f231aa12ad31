// The interpolation step of the intake convergence, through the numerical library's
// interpolating polynomials and spline, or a secant of its own.
#include "app/shell/InterpolationStep.h"

#include <string>

#include "app/shell/ProgramState.h"
#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"

namespace ruvx {

namespace {
constexpr double kMissingValue = 1E-99;
}  // namespace

bool InterpolateValue(double x, double y, double yTarget, double& xOut, rt::DoubleArray& X, rt::DoubleArray& Y,
                      int32_t method) {
  try {
    long r = X.ubound();
    double Xprev = 0, Yprev = 0;
    if (x > 0 || y > 0) {
      // A zero pair at the end is the placeholder (or a zero pair of an earlier step): it gives
      // way to the new point instead of standing in the curve.
      if (X(r) == 0 && Y(r) == 0) {
        X(r) = x;
        Y(r) = y;
      } else {
        Xprev = X(r);
        Yprev = Y(r);
        X.redimPreserve(0, r + 1);
        Y.redimPreserve(0, r + 1);
        ++r;
        X(r) = x;
        Y(r) = y;
      }
    }

    if (r == 0) {
      // One point: scale the intake by the gain still missing (or in excess).
      if (y < yTarget)
        xOut = rt::Chk(x + x * rt::Div(yTarget - y, y));
      else
        xOut = rt::Chk(x - x * rt::Div(y - yTarget, y));
      return true;
    }

    const int32_t n = static_cast<int32_t>(r + 1);
    std::string message;  // the library's own report of a failure is not looked at
    calvora::MathFunc& library = MathLibrary();
    switch (method) {
      case kInterpolateLagrange:
        xOut = library.Interpolate_LagrangeBase0(Y, X, n, yTarget, message);
        break;
      case kInterpolateBarycentric:
        xOut = library.Interpolate_BarycentricBase0(Y, X, n, yTarget, message);
        break;
      case kInterpolateNewton:
        xOut = library.Interpolate_NewtonBase0(Y, X, n, yTarget, false, message);
        break;
      case kInterpolateCubicSpline:
        xOut = library.Interpolate_CubicSplineBase0(Y, X, n, yTarget, 0.0, 0.0, &message).toDouble();
        break;
      case kInterpolateSecant:
        xOut = rt::Chk(Xprev - rt::Div(Xprev - x, Yprev - y) * (Yprev - yTarget));
        break;
      default:
        return true;
    }
    // The library's markers of a failed interpolation (-1E-99) and of a spline interval of no
    // width (+1E-99) are no intake.
    if (method != kInterpolateSecant && (xOut == -kMissingValue || xOut == kMissingValue)) return false;
    return true;
  } catch (const rt::Error&) {
    return false;
  }
}

}  // namespace ruvx
