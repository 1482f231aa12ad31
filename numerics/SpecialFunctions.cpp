// Special functions: the regularised incomplete gamma functions with their series and
// continued-fraction workers, ln Gamma by the six-term Lanczos series (gamma = 5), chi-square
// probabilities and quantile (AS 91), and two normal quantiles (AS 241 PPND16, AS 111).
//
// The workers stop at a relative change of 3E-7 or after 100 terms; a worker that does not
// converge says so in a message box and leaves its output as it was, so P and Q come out as 0
// or 1 for the caller to see. Argument faults of P and Q show a box and give 0. Floating-point
// faults are not caught and reach the caller as run-time errors.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

constexpr int kMaxIterations = 100;   // ITMAX of the series and the continued fraction
constexpr double kEpsilon = 3E-7;     // relative accuracy of both
constexpr double kTiny = 1E-30;       // FPMIN: keeps the modified Lentz steps off zero

// AS 91: at most 20 refinement steps, tolerance 5E-7, and ln 2 as the algorithm states it.
constexpr int kChi2MaxSteps = 20;
constexpr double kChi2Tolerance = 5E-7;
constexpr double kLn2 = 0.6931471806;

}  // namespace

double MathFunc::Gamma_gammp(double a, double x) {
  if (x < 0 || a <= 0) {
    rt::ShowMessage("Error in Incomplete Gamma function P(a,x)");
    return 0;
  }
  double gln = 0;
  if (x < a + 1) {
    double gamser = 0;
    Gamma_gser(gamser, a, x, gln);
    return gamser;
  }
  double gammcf = 0;
  Gamma_gcf(gammcf, a, x, gln);
  return Chk(1 - gammcf);
}

double MathFunc::STAT_Chi2p(double chi2, double df) { return Gamma_gammp(df / 2, chi2 / 2); }

double MathFunc::STAT_Chi2q(double chi2, double df) { return Gamma_gammq(df / 2, chi2 / 2); }

double MathFunc::STAT_Chi2_CDF_INV(double cdf, int32_t df) {
  if (cdf < 0.000002 || cdf > 0.999998) {
    rt::ShowMessage("CHI_SQUARE_CDF_INV - Fatal error!", rt::MessageIcon::Critical);
    return 0;
  }
  const double v = df;
  const double xx = v / 2;
  const double c = xx - 1;
  const double g = Gamma_gammln(v / 2);

  double ch;
  if (Chk(-1.24 * rt::Log(cdf)) > v) {
    // Small quantile: the leading term of the lower tail.
    ch = rt::Pow(Chk(Chk(cdf * xx) * rt::Exp(Chk(g + xx * kLn2))), Div(1, xx));
    if (ch < kChi2Tolerance) return ch;
  } else {
    // Wilson-Hilferty, or for a quantile far up the tail its asymptotic form. df is whole, so
    // the algorithm's separate start for df <= 0.32 never applies.
    const double z = STAT_InvNorm(cdf);
    const double p1 = Div(0.222222, v);
    ch = Chk(v * rt::Pow(Chk(z * rt::Sqrt(p1) + 1 - p1), 3));
    if (ch > 2.2 * v + 6) {
      ch = Chk(-2 * Chk(rt::Log(1 - cdf) - Chk(c * rt::Log(0.5 * ch)) + g));
    }
  }

  // Seven-term Taylor series refinement against P.
  for (int step = 1; step <= kChi2MaxSteps; ++step) {
    const double q = ch;
    const double p1 = 0.5 * ch;
    const double p2 = cdf - Gamma_gammp(xx, p1);
    const double t = Chk(p2 * rt::Exp(Chk(xx * kLn2 + g + p1 - Chk(c * rt::Log(ch)))));
    const double b = Div(t, ch);
    const double a = Chk(0.5 * t - Chk(b * c));
    rt::FpGuard guard;
    const double s1 = (210 + a * (140 + a * (105 + a * (84 + a * (70 + 60 * a))))) / 420;
    const double s2 = (420 + a * (735 + a * (966 + a * (1141 + 1278 * a)))) / 2520;
    const double s3 = (210 + a * (462 + a * (707 + 932 * a))) / 2520;
    const double s4 = (252 + a * (672 + 1182 * a) + c * (294 + a * (889 + 1740 * a))) / 5040;
    const double s5 = (84 + 264 * a + c * (175 + 606 * a)) / 2520;
    const double s6 = (120 + c * (346 + 127 * c)) / 5040;
    ch = ch + t * (1 + 0.5 * t * s1 -
                   b * c * (s1 - b * (s2 - b * (s3 - b * (s4 - b * (s5 - b * s6))))));
    guard.check();
    if (std::fabs(Div(q, ch) - 1) <= kChi2Tolerance) return ch;
  }
  rt::ShowMessage("CHI_SQUARE_CDF_INV - Warning!. Convergence not reached.'");
  return ch;
}

double MathFunc::STAT_Normal_CDF_INV(double P) {
  // AS 241 (PPND16), constant term first; the denominators B, D and F have constant term 1.
  static const double kA[] = {3.3871328727963666080E0, 1.3314166789178437745E+2,
                              1.9715909503065514427E+3, 1.3731693765509461125E+4,
                              4.5921953931549871457E+4, 6.7265770927008700853E+4,
                              3.3430575583588128105E+4, 2.5090809287301226727E+3};
  static const double kB[] = {1.0,
                              4.2313330701600911252E+1, 6.8718700749205790830E+2,
                              5.3941960214247511077E+3, 2.1213794301586595867E+4,
                              3.9307895800092710610E+4, 2.8729085735721942674E+4,
                              5.2264952788528545610E+3};
  static const double kC[] = {1.42343711074968357734E0, 4.63033784615654529590E0,
                              5.76949722146069140550E0, 3.64784832476320460504E0,
                              1.27045825245236838258E0, 2.41780725177450611770E-1,
                              2.27238449892691845833E-2, 7.74545014278341407640E-4};
  static const double kD[] = {1.0,
                              2.05319162663775882187E0, 1.67638483018380384940E0,
                              6.89767334985100004550E-1, 1.48103976427480074590E-1,
                              1.51986665636164571966E-2, 5.47593808499534494600E-4,
                              1.05075007164441684324E-9};
  static const double kE[] = {6.65790464350110377720E0, 5.46378491116411436990E0,
                              1.78482653991729133580E0, 2.96560571828504891230E-1,
                              2.65321895265761230930E-2, 1.24266094738807843860E-3,
                              2.71155556874348757815E-5, 2.01033439929228813265E-7};
  static const double kF[] = {1.0,
                              5.99832206555887937690E-1, 1.36929880922735805310E-1,
                              1.48753612908506148525E-2, 7.86869131145613259100E-4,
                              1.84631831751005468180E-5, 1.42151175831644588870E-7,
                              2.04426310338993978564E-15};
  // Poly_value reads its coefficients from indices 1 to 8.
  auto poly = [this](const double (&coefficients)[8], double r) {
    DoubleArray a(1, 8);
    for (long i = 1; i <= 8; ++i) a(i) = coefficients[i - 1];
    return Poly_value(8, a, r);
  };

  if (P <= 0) return -9E99;
  if (P >= 1) return 9E99;
  const double q = P - 0.5;
  if (std::fabs(q) <= 0.425) {
    const double r = 0.180625 - q * q;
    return Div(Chk(q * poly(kA, r)), poly(kB, r));
  }
  double r = q < 0 ? P : 1 - P;
  r = rt::Sqrt(-rt::Log(r));
  double value;
  if (r <= 5) {
    r = r - 1.6;
    value = Div(poly(kC, r), poly(kD, r));
  } else {
    r = r - 5;
    value = Div(poly(kE, r), poly(kF, r));
  }
  return q < 0 ? -value : value;
}

double MathFunc::Gamma_gammq(double a, double x) {
  if (x < 0 || a <= 0) {
    rt::ShowMessage("Error in Incomplete Gamma function Q(a,x) = 1 - P(a,x)");
    return 0;
  }
  double gln = 0;
  if (x < a + 1) {
    double gamser = 0;
    Gamma_gser(gamser, a, x, gln);
    return Chk(1 - gamser);
  }
  double gammcf = 0;
  Gamma_gcf(gammcf, a, x, gln);
  return gammcf;
}

Variant MathFunc::Gamma_gser(double& gamser, double a, double x, double& gln) {
  gln = Gamma_gammln(a);
  if (x < 0) {
    rt::ShowMessage("X < 0 in gser");
    gamser = 0;
    return {};
  }
  if (x == 0) {
    gamser = 0;
    return {};
  }
  double ap = a;
  double del = Div(1, a);
  double sum = del;
  for (int n = 1; n <= kMaxIterations; ++n) {
    ap = ap + 1;
    del = Div(Chk(del * x), ap);
    sum = Chk(sum + del);
    if (std::fabs(del) < Chk(std::fabs(sum) * kEpsilon)) {
      gamser = Chk(sum * rt::Exp(Chk(Chk(a * rt::Log(x)) - x - gln)));
      return {};
    }
  }
  rt::ShowMessage("GSER function: a parameter is too large and/or ITMAX is too small");
  return {};
}

Variant MathFunc::Gamma_gcf(double& gammcf, double a, double x, double& gln) {
  gln = Gamma_gammln(a);
  // Modified Lentz evaluation of the continued fraction for Q.
  double b = Chk(x + 1 - a);
  double c = 1 / kTiny;
  double d = Div(1, b);
  double h = d;
  for (int i = 1; i <= kMaxIterations; ++i) {
    const double an = Chk(-i * Chk(i - a));
    b = b + 2;
    d = Chk(Chk(an * d) + b);
    if (std::fabs(d) < kTiny) d = kTiny;
    c = Chk(b + Div(an, c));
    if (std::fabs(c) < kTiny) c = kTiny;
    d = Div(1, d);
    const double del = Chk(d * c);
    h = Chk(h * del);
    if (std::fabs(del - 1) < kEpsilon) {
      gammcf = Chk(rt::Exp(Chk(Chk(a * rt::Log(x)) - x - gln)) * h);
      return {};
    }
  }
  rt::ShowMessage("GCF function: a parameter is too large and/or ITMAX is too small");
  return {};
}

double MathFunc::Gamma_gammln(double xx) {
  // Lanczos coefficients for gamma = 5, six terms.
  static const double kCof[] = {76.18009172947146,     -86.50532032941677,
                                24.01409824083091,     -1.231739572450155,
                                0.1208650973866179e-2, -0.5395239384953e-5};
  const double x = xx;
  const double tmp = Chk(x + 5.5);
  double ser = 1.000000000190015;
  for (int j = 1; j <= 6; ++j) ser = Chk(ser + Div(kCof[j - 1], Chk(x + j)));
  return Chk(Chk(Chk(x + 0.5) * rt::Log(tmp)) - tmp +
             rt::Log(Div(2.5066282746310005 * ser, xx)));
}

double MathFunc::STAT_InvNorm(double P, double* IER) {
  // AS 111 with its published constants.
  constexpr double kSplit = 0.42;
  constexpr double a0 = 2.50662823884, a1 = -18.61500062529, a2 = 41.39119773534,
                   a3 = -25.44106049637;
  constexpr double b1 = -8.47351093090, b2 = 23.08336743743, b3 = -21.06224101826,
                   b4 = 3.13082909833;
  constexpr double c0 = -2.78718931138, c1 = -2.29796479134, c2 = 4.85014127135,
                   c3 = 2.32121276858;
  constexpr double d1 = 3.54388924762, d2 = 1.63706781897;

  if (IER) *IER = 0;
  const double q = P - 0.5;
  if (std::fabs(q) <= kSplit) {
    const double r = q * q;
    return q * (((a3 * r + a2) * r + a1) * r + a0) / ((((b4 * r + b3) * r + b2) * r + b1) * r + 1);
  }
  double r = q < 0 ? P : 1 - P;
  if (r <= 0) {
    if (IER) *IER = 1;
    return 0;
  }
  r = std::sqrt(-std::log(r));
  const double value = (((c3 * r + c2) * r + c1) * r + c0) / ((d2 * r + d1) * r + 1);
  return q < 0 ? -value : value;
}

}  // namespace calvora
