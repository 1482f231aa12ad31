// The straight line with errors in both variables (the fitexy scheme of Numerical Recipes) and
// the three searches on its chi-square: bracketing a minimum (mnbrak), Brent's minimisation
// (brent) and Brent's root search (zbrent).
//
// The searches take no function argument: their objective is always STAT_ChiXY, the chi-square
// of the points held in this object's FitErrorsState about a line at a trial angle. The fit
// scales y so that both variables have the same variance, minimises over the angle, and takes
// the standard errors from the angles at which the chi-square rises 1 above its minimum, which
// it finds as roots of STAT_ChiXY with FitChiOffset set to the minimum plus 1.
//
// No member traps errors: a run-time error, a sibling's included, ends the call. The bracket
// search has an iteration cap of its own, since a flat objective at a single point (ax = bx)
// never leaves that point.
#include <cmath>
#include <utility>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

double Add(double a, double b) { return Chk(a + b); }
double Sub(double a, double b) { return Chk(a - b); }
double Mul(double a, double b) { return Chk(a * b); }
double Square(double a) { return Chk(a * a); }

// Weights of points whose deviations vanish at a trial angle stand at this bound.
constexpr double kBig = 1E30;
// The decimal pi the angle distances are reduced with, as it stands.
constexpr double kPi = 3.14159265;

constexpr double kGold = 1.618034;     // golden ratio of the bracket expansion
constexpr double kGLimit = 100;        // farthest parabolic step, in bracket widths
constexpr double kTiny = 1E-20;        // keeps the parabola's denominator off zero
constexpr double kCGold = 0.381966;    // golden-section fraction of Brent's minimisation
constexpr double kZeps = 1E-10;        // absolute tolerance near a minimum at 0
constexpr int kMaxIterations = 100;    // of both Brent searches
// A bracket found at all is found in a few dozen steps; a search still going after this many
// is stuck on a flat objective.
constexpr int kMaxBracketSteps = 10000;

bool SameSign(double u, double v) { return (u > 0 && v > 0) || (u < 0 && v < 0); }

}  // namespace

double MathFunc::STAT_ChiXY(const Variant& bang) {
  FitErrorsState& s = fitErrors_;
  const double k = rt::Tan(bang.toDouble());
  double W = 0, Wx = 0, Wy = 0;
  for (int32_t j = 1; j <= s.FitCount; ++j) {
    double w = Add(Square(Mul(k, s.FitSigX(j))), Square(s.FitSigY(j)));
    w = w < Div(1, kBig) ? kBig : Div(1, w);
    s.FitWeight(j) = w;
    W = Add(W, w);
    Wx = Add(Wx, Mul(w, s.FitX(j)));
    Wy = Add(Wy, Mul(w, s.FitY(j)));
  }
  s.FitIntercept = Sub(Div(Wy, W), Mul(k, Div(Wx, W)));
  double chi2 = -s.FitChiOffset;
  for (int32_t j = 1; j <= s.FitCount; ++j)
    chi2 = Add(chi2, Mul(s.FitWeight(j), Square(Sub(Sub(s.FitY(j), s.FitIntercept), Mul(k, s.FitX(j))))));
  return chi2;
}

Variant MathFunc::Reg_FitRandomXY(const DoubleArray& XArray, const DoubleArray& YArray,
                                  const DoubleArray& SigX, const DoubleArray& SigY, double& a,
                                  double& b, double& siga, double& sigb, double& chi2, double& Q,
                                  double Acc) {
  FitErrorsState& s = fitErrors_;
  const int32_t n = rt::CLng(static_cast<double>(XArray.ubound(1)));
  s.FitX.redim(0, n);
  s.FitY.redim(0, n);
  s.FitSigX.redim(0, n);
  s.FitSigY.redim(0, n);
  s.FitWeight.redim(0, n);

  double mean = 0, varx = 0, vary = 0;
  STAT_AveVar(XArray, n, mean, varx);
  STAT_AveVar(YArray, n, mean, vary);
  if (vary == 0) return {};

  // y is scaled so that both variables vary alike; the angle search works on the scaled line.
  const double scale = rt::Sqrt(Div(varx, vary));
  s.FitCount = n;
  for (int32_t j = 1; j <= n; ++j) {
    s.FitX(j) = XArray(j);
    s.FitY(j) = Mul(scale, YArray(j));
    s.FitSigX(j) = SigX(j);
    s.FitSigY(j) = Mul(scale, SigY(j));
    s.FitWeight(j) = rt::Sqrt(Add(Square(s.FitSigX(j)), Square(s.FitSigY(j))));
  }

  // First guess: the least-squares line weighted by the combined deviations; only its slope
  // is kept, in b, which serves as the angle from here on.
  {
    int32_t mwt = 1;
    double guessA = 0, guessSigA = 0, guessSigB = 0, guessChi2 = 0, guessQ = 0;
    Reg_FitXY(s.FitX, s.FitY, s.FitCount, s.FitWeight, mwt, guessA, b, guessSigA, guessSigB,
              guessChi2, guessQ);
  }

  s.FitChiOffset = 0;
  double ang[7] = {}, ch[7] = {};
  ang[1] = 0;
  ang[2] = rt::Atn(b);
  ang[4] = 0;
  ang[5] = ang[2];
  ang[6] = 1.571;
  for (int j = 4; j <= 6; ++j) ch[j] = STAT_ChiXY(ang[j]);
  Search_mnbrak(ang[1], ang[2], ang[3], ch[1], ch[2], ch[3]);
  chi2 = Search_brent(ang[1], ang[2], ang[3], Acc, b);
  chi2 = STAT_ChiXY(b);
  a = s.FitIntercept;
  Q = Gamma_gammq(0.5 * (s.FitCount - 2.0), Mul(0.5, chi2));

  double weights = 0;
  for (int32_t j = 1; j <= s.FitCount; ++j) weights = Add(weights, s.FitWeight(j));
  const double r2 = Div(1, weights);

  // Distances from the best angle to the trial angles above the minimum plus 1 bound the two
  // roots that give the standard errors.
  double bmx = kBig, bmn = kBig;
  s.FitChiOffset = Add(chi2, 1);
  for (int j = 1; j <= 6; ++j) {
    if (!(ch[j] > s.FitChiOffset)) continue;
    double d1 = std::fabs(Sub(ang[j], b));
    while (d1 >= kPi) d1 -= kPi;
    double d2 = kPi - d1;
    if (ang[j] < b) std::swap(d1, d2);
    if (d1 < bmx) bmx = d1;
    if (d2 < bmn) bmn = d2;
  }
  if (bmx < kBig) {
    bmx = Sub(Root_zbrent(b, Add(b, bmx), Acc), b);
    const double amx = Sub(s.FitIntercept, a);
    bmn = Sub(Root_zbrent(b, Sub(b, bmn), Acc), b);
    const double amn = Sub(s.FitIntercept, a);
    sigb = Div(rt::Sqrt(Mul(0.5, Add(Square(bmx), Square(bmn)))),
               Mul(scale, Square(rt::Cos(b))));
    siga = Div(rt::Sqrt(Add(Mul(0.5, Add(Square(amx), Square(amn))), r2)), scale);
  } else {
    siga = kBig;
    sigb = kBig;
  }
  a = Div(a, scale);
  b = Div(rt::Tan(b), scale);
  return {};
}

Variant MathFunc::Search_mnbrak(double& ax, double& bx, double& cx, double& fa, double& fb,
                                double& fc) {
  fa = STAT_ChiXY(ax);
  fb = STAT_ChiXY(bx);
  // Downhill from a to b.
  if (fb > fa) {
    std::swap(ax, bx);
    std::swap(fb, fa);
  }
  cx = Add(bx, Mul(kGold, Sub(bx, ax)));
  fc = STAT_ChiXY(cx);
  for (int step = 1; fb >= fc; ++step) {
    if (step > kMaxBracketSteps)
      rt::Raise(rt::kInvalidCall, kLibrarySource,
                "Search_mnbrak found no bracket: the function does not rise from the points given");
    const double r = Mul(Sub(bx, ax), Sub(fb, fc));
    const double q = Mul(Sub(bx, cx), Sub(fb, fa));
    double u = Sub(bx, Div(Sub(Mul(Sub(bx, cx), q), Mul(Sub(bx, ax), r)),
                           Mul(2, Sign(Max(std::fabs(Sub(q, r)), kTiny), Sub(q, r)))));
    const double ulim = Add(bx, Mul(kGLimit, Sub(cx, bx)));
    double fu = 0;
    if (Mul(Sub(bx, u), Sub(u, cx)) > 0) {
      // The parabola's minimum lies between b and c.
      fu = STAT_ChiXY(u);
      if (fu < fc) {
        ax = bx;
        bx = u;
        fa = fb;
        fb = fu;
        return {};
      }
      if (fu > fb) {
        cx = u;
        fc = fu;
        return {};
      }
      u = Add(cx, Mul(kGold, Sub(cx, bx)));
      fu = STAT_ChiXY(u);
    } else if (Mul(Sub(cx, u), Sub(u, ulim)) > 0) {
      // Between c and the farthest step allowed.
      fu = STAT_ChiXY(u);
      if (fu < fc) {
        bx = cx;
        cx = u;
        u = Add(cx, Mul(kGold, Sub(cx, bx)));
        fb = fc;
        fc = fu;
        fu = STAT_ChiXY(u);
      }
    } else if (Mul(Sub(u, ulim), Sub(ulim, cx)) >= 0) {
      u = ulim;
      fu = STAT_ChiXY(u);
    } else {
      u = Add(cx, Mul(kGold, Sub(cx, bx)));
      fu = STAT_ChiXY(u);
    }
    ax = bx;
    bx = cx;
    cx = u;
    fa = fb;
    fb = fc;
    fc = fu;
  }
  return {};
}

double MathFunc::Search_brent(double ax, double bx, double cx, double tol, double& xmin) {
  double lo = Min(ax, cx), hi = Max(ax, cx);
  double x = bx, w = bx, v = bx;
  double fx = STAT_ChiXY(x);
  double fw = fx, fv = fx;
  double d = 0, e = 0;
  for (int iter = 1; iter <= kMaxIterations; ++iter) {
    const double xm = Mul(0.5, Add(lo, hi));
    const double tol1 = Add(Mul(tol, std::fabs(x)), kZeps);
    const double tol2 = Mul(2, tol1);
    if (std::fabs(Sub(x, xm)) <= Sub(tol2, Mul(0.5, Sub(hi, lo)))) {
      xmin = x;
      return fx;
    }
    bool golden = true;
    if (std::fabs(e) > tol1) {
      // Parabola through x, w and v.
      const double r = Mul(Sub(x, w), Sub(fx, fv));
      double q = Mul(Sub(x, v), Sub(fx, fw));
      double p = Sub(Mul(Sub(x, v), q), Mul(Sub(x, w), r));
      q = Mul(2, Sub(q, r));
      if (q > 0) p = -p;
      q = std::fabs(q);
      const double etemp = e;
      e = d;
      if (!(std::fabs(p) >= std::fabs(Mul(Mul(0.5, q), etemp)) || p <= Mul(q, Sub(lo, x)) ||
            p >= Mul(q, Sub(hi, x)))) {
        golden = false;
        d = Div(p, q);
        const double u = Add(x, d);
        if (Sub(u, lo) < tol2 || Sub(hi, u) < tol2) d = Sign(tol1, Sub(xm, x));
      }
    }
    if (golden) {
      e = x >= xm ? Sub(lo, x) : Sub(hi, x);
      d = Mul(kCGold, e);
    }
    const double u = std::fabs(d) >= tol1 ? Add(x, d) : Add(x, Sign(tol1, d));
    const double fu = STAT_ChiXY(u);
    if (fu <= fx) {
      if (u >= x) {
        lo = x;
      } else {
        hi = x;
      }
      v = w;
      w = x;
      x = u;
      fv = fw;
      fw = fx;
      fx = fu;
    } else {
      if (u < x) {
        lo = u;
      } else {
        hi = u;
      }
      if (fu <= fw || w == x) {
        v = w;
        w = u;
        fv = fw;
        fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u;
        fv = fu;
      }
    }
  }
  rt::ShowMessage("BRENT function exceeded maximum iterations", rt::MessageIcon::Information);
  xmin = x;
  return fx;
}

double MathFunc::Root_zbrent(const Variant& x1, const Variant& x2, const Variant& tol) {
  double a = x1.toDouble(), b = x2.toDouble();
  double fa = STAT_ChiXY(a), fb = STAT_ChiXY(b);
  if (SameSign(fa, fb)) {
    rt::ShowMessage("Root is being bracketed for zbrent");
    if (a > b) std::swap(a, b);
    if (a == b) {
      if (a > 0) {
        a = 0;
      } else {
        b = 0;
      }
    }
    // Nothing checks that the two points of the bracket of a minimum enclose a root.
    double c = 0, fc = 0;
    Search_mnbrak(a, b, c, fa, fb, fc);
  }
  double c = b, fc = fb, d = 0, e = 0;
  for (int iter = 1; iter <= kMaxIterations; ++iter) {
    if (SameSign(fb, fc)) {
      c = a;
      fc = fa;
      d = Sub(b, a);
      e = d;
    }
    if (std::fabs(fc) < std::fabs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const double tol1 = Add(Mul(0.5, tol.toDouble()), Mul(6E-8, std::fabs(b)));
    const double xm = Mul(0.5, Sub(c, b));
    if (std::fabs(xm) <= tol1 || fb == 0) return b;
    if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
      // Inverse quadratic interpolation, or the secant when only two points are distinct.
      const double s = Div(fb, fa);
      double p = 0, q = 0;
      if (a == c) {
        p = Mul(Mul(2, xm), s);
        q = Sub(1, s);
      } else {
        q = Div(fa, fc);
        const double r = Div(fb, fc);
        p = Mul(s, Sub(Mul(Mul(Mul(2, xm), q), Sub(q, r)), Mul(Sub(b, a), Sub(r, 1))));
        q = Mul(Mul(Sub(q, 1), Sub(r, 1)), Sub(s, 1));
      }
      if (p > 0) q = -q;
      p = std::fabs(p);
      if (Mul(2, p) < Min(Sub(Mul(Mul(3, xm), q), std::fabs(Mul(tol1, q))), std::fabs(Mul(e, q)))) {
        e = d;
        d = Div(p, q);
      } else {
        d = xm;
        e = d;
      }
    } else {
      d = xm;
      e = d;
    }
    a = b;
    fa = fb;
    b = std::fabs(d) > tol1 ? Add(b, d) : Add(b, Sign(tol1, xm));
    fb = STAT_ChiXY(b);
  }
  rt::ShowMessage("ZBRENT function exceeded maximum iterations");
  return b;
}

}  // namespace calvora
