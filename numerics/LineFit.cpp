// Straight-line fits y = a + b*x. Reg_FitXY and Reg_FitXY0 minimise the vertical offsets (the
// least-squares line with chi-square and goodness of fit Q), weighted by 1/sig^2 or scaled by
// the scatter of the points; they differ only in their index range. Reg_FitXYPerpendicular
// minimises the perpendicular offsets.
//
// No member traps an error: a missing index, a division by zero (all x equal, no points, an
// unweighted fit of two points) or an overflow reaches the caller, and what was written before
// the failing statement stays written. b and chi2 are accumulated in the caller's variables.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

double Square(double v) { return Chk(v * v); }

// The vertical-offset fit over points first..last (ndata of them).
void FitXY(MathFunc& math, const DoubleArray& x, const DoubleArray& y, int32_t ndata, long first,
           const DoubleArray& sig, int32_t& mwt, double& a, double& b, double& siga,
           double& sigb, double& chi2, double& Q) {
  const long last = first + ndata - 1;
  b = 0;
  if (mwt != 0) {
    // One zero deviation makes the weights meaningless: fall back to the unweighted fit.
    for (long i = first; i <= last; ++i) {
      if (sig(i) == 0) {
        mwt = 0;
        break;
      }
    }
  }
  const bool weighted = mwt != 0;

  double S = 0, Sx = 0, Sy = 0;
  if (weighted) {
    for (long i = first; i <= last; ++i) {
      const double w = Div(1, Square(sig(i)));
      S = Chk(S + w);
      Sx = Chk(Sx + Chk(x(i) * w));
      Sy = Chk(Sy + Chk(y(i) * w));
    }
  } else {
    S = ndata;
    for (long i = first; i <= last; ++i) {
      Sx = Chk(Sx + x(i));
      Sy = Chk(Sy + y(i));
    }
  }
  const double m = Div(Sx, S);

  // Centred abscissae keep the slope free of cancellation.
  double Stt = 0;
  for (long i = first; i <= last; ++i) {
    double t = Chk(x(i) - m);
    if (weighted) {
      t = Div(t, sig(i));
      b = Chk(b + Div(Chk(t * y(i)), sig(i)));
    } else {
      b = Chk(b + Chk(t * y(i)));
    }
    Stt = Chk(Stt + Square(t));
  }
  b = Div(b, Stt);
  a = Div(Chk(Sy - Chk(Sx * b)), S);
  siga = rt::Sqrt(Div(Chk(1 + Div(Square(Sx), Chk(S * Stt))), S));
  sigb = rt::Sqrt(Div(1, Stt));

  chi2 = 0;
  Q = 1;
  if (weighted) {
    for (long i = first; i <= last; ++i)
      chi2 = Chk(chi2 + Square(Div(Chk(y(i) - a - Chk(b * x(i))), sig(i))));
    if (ndata > 2) Q = math.Gamma_gammq(0.5 * (ndata - 2), 0.5 * chi2);
  } else {
    // Without weights the scatter of the points stands in for the deviations.
    for (long i = first; i <= last; ++i) chi2 = Chk(chi2 + Square(Chk(y(i) - a - Chk(b * x(i)))));
    const double sigdat = rt::Sqrt(Div(chi2, static_cast<double>(ndata) - 2));
    siga = Chk(siga * sigdat);
    sigb = Chk(sigb * sigdat);
  }
}

}  // namespace

Variant MathFunc::Reg_FitXY(const DoubleArray& XArray, const DoubleArray& YArray, int32_t ndata,
                            const DoubleArray& sig, int32_t& mwt, double& a, double& b,
                            double& siga, double& sigb, double& chi2, double& Q) {
  FitXY(*this, XArray, YArray, ndata, 1, sig, mwt, a, b, siga, sigb, chi2, Q);
  return {};
}

Variant MathFunc::Reg_FitXY0(const DoubleArray& XArray, const DoubleArray& YArray, int32_t ndata,
                             const DoubleArray& sig, int32_t& mwt, double& a, double& b,
                             double& siga, double& sigb, double& chi2, double& Q) {
  FitXY(*this, XArray, YArray, ndata, 0, sig, mwt, a, b, siga, sigb, chi2, Q);
  return {};
}

Variant MathFunc::Reg_FitXYPerpendicular(const DoubleArray& XArray, const DoubleArray& YArray,
                                         int32_t ndata, double& a, double& b, double& /*siga*/,
                                         double& /*sigb*/, DoubleArray& Residue, double& r) {
  const DoubleArray& x = XArray;
  const DoubleArray& y = YArray;
  double xMean = 0, yMean = 0, variance = 0;
  STAT_AveVar(XArray, ndata, xMean, variance);
  STAT_AveVar(YArray, ndata, yMean, variance);

  double Syy2 = 0, Sxx2 = 0, Sxy2 = 0;
  for (long i = 1; i <= ndata; ++i) {
    Syy2 = Chk(Syy2 + Square(y(i)));
    Sxx2 = Chk(Sxx2 + Square(x(i)));
    Sxy2 = Chk(Sxy2 + Chk(x(i) * y(i)));
  }
  const double n = ndata;
  // The two slopes that make the sum of squared perpendicular offsets stationary are the roots
  // of b^2 + 2*B*b - 1 = 0; they are perpendicular to each other.
  const double B = Div(Chk(0.5 * Chk(Chk(Syy2 - Chk(n * Square(yMean))) -
                                     Chk(Sxx2 - Chk(n * Square(xMean))))),
                       Chk(Chk(Chk(n * xMean) * yMean) - Sxy2));
  const double root = rt::Sqrt(Chk(Square(B) + 1));
  const double b1 = Chk(-B - root), b2 = Chk(-B + root);
  const double a1 = Chk(yMean - Chk(b1 * xMean)), a2 = Chk(yMean - Chk(b2 * xMean));

  auto absoluteDistances = [&](double bk, double ak) {
    double D = 0;
    const double norm = rt::Sqrt(Chk(Square(bk) + 1));
    for (long i = 1; i <= ndata; ++i)
      D = Chk(D + Div(std::fabs(Chk(y(i) - Chk(Chk(bk * x(i)) + ak))), norm));
    return D;
  };
  const double D1 = absoluteDistances(b1, a1);
  const double D2 = absoluteDistances(b2, a2);
  if (D2 < D1) {
    b = b2;
    a = a2;
  } else {
    b = b1;
    a = a1;
  }

  r = 0;
  for (long i = 1; i <= ndata; ++i) {
    const double e = Div(Square(Chk(y(i) - Chk(Chk(x(i) * b) + a))), Chk(Square(b) + 1));
    Residue(i) = rt::Sqrt(e);
    r = Chk(r + e);
  }
  return {};
}

}  // namespace calvora
