// Two-sample tests of means (Welch, pooled, paired from the covariance, paired from the
// differences), the F test of two variances, the joint F test that a fitted line has intercept
// 0 and slope 1, the F distribution's upper tail and the regularised incomplete beta function
// behind all their probabilities (continued fraction by the modified Lentz method).
//
// Only STAT_FTEST traps errors: it passes over each failing statement, so that a zero variance
// still gives an (infinite or undefined) f and a probability. The others let run-time errors
// through; what they wrote before the failure stays written.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

constexpr int kBetaMaxIterations = 100;
constexpr double kBetaEpsilon = 3E-7;
constexpr double kBetaTiny = 1E-30;  // keeps the Lentz denominators off zero

// Runs one statement of a member that passes over its failures.
template <class Body>
void Statement(Body&& body) {
  try {
    body();
  } catch (const rt::Error&) {
  }
}

double ClampAwayFromZero(double v) { return std::fabs(v) < kBetaTiny ? kBetaTiny : v; }

// The two-sided probability of Student's t with df degrees of freedom, |T| >= |t|.
double StudentTwoTail(MathFunc& math, double t, double df) {
  return math.STAT_BETAI(df / 2, 0.5, Div(df, Chk(df + Chk(t * t))));
}

}  // namespace

void MathFunc::STAT_TTESTSameVar(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                                 int32_t n2, double& t, double& Prob) {
  double m1 = 0, v1 = 0, m2 = 0, v2 = 0;
  STAT_AveVar(data1, n1, m1, v1);
  STAT_AveVar(data2, n2, m2, v2);
  const double share1 = Div(v1, n1);
  const double share2 = Div(v2, n2);
  const double sum = Chk(share1 + share2);
  t = Div(Chk(m1 - m2), rt::Sqrt(sum));
  const double df = Div(Chk(sum * sum), Chk(Div(Chk(share1 * share1), n1 - 1.0) +
                                            Div(Chk(share2 * share2), n2 - 1.0)));
  Prob = StudentTwoTail(*this, t, df);
}

void MathFunc::STAT_TTESTPaired(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                                int32_t n2, double& t, double& Prob) {
  double m1 = 0, v1 = 0, m2 = 0, v2 = 0;
  STAT_AveVar(data1, n1, m1, v1);
  STAT_AveVar(data2, n2, m2, v2);
  double cov = 0;
  for (int32_t i = 1; i <= n1; ++i) cov = Chk(cov + Chk(Chk(data1(i) - m1) * Chk(data2(i) - m2)));
  cov = Div(cov, n1 - 1.0);
  // The covariance has no correction term while the variances do, so identical samples can
  // leave a slightly negative quantity here; its square root then fails.
  const double sd = rt::Sqrt(Div(Chk(Chk(v1 + v2) - 2 * cov), n1));
  t = sd > 0 ? Div(Chk(m1 - m2), sd) : 0;
  Prob = StudentTwoTail(*this, t, n1 - 1.0);
}

void MathFunc::STAT_FTEST(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                          int32_t n2, double& f, double& Prob) {
  double m1 = 0, v1 = 0, m2 = 0, v2 = 0;
  Statement([&] { STAT_AveVar(data1, n1, m1, v1); });
  Statement([&] { STAT_AveVar(data2, n2, m2, v2); });
  double df1 = 0, df2 = 0;
  // IEEE quotients: a zero variance leaves +infinity (or 0/0) in f, as the trapped mode keeps
  // the stored result of a failing last operation.
  if (v1 > v2) {
    f = v1 / v2;
    Statement([&] { df1 = rt::SubL(n1, 1); });
    Statement([&] { df2 = rt::SubL(n2, 1); });
  } else {
    f = v2 / v1;
    Statement([&] { df1 = rt::SubL(n2, 1); });
    Statement([&] { df2 = rt::SubL(n1, 1); });
  }
  Statement([&] { Prob = 2 * STAT_PROBF(f, df1, df2); });
  if (Prob > 1) Prob = 2 - Prob;
}

void MathFunc::STAT_TTESTDiffPaired(const DoubleArray& data1, int32_t n1,
                                    const DoubleArray& data2, int32_t /*n2*/, double& t,
                                    double& Prob) {
  if (n1 < 0) rt::Raise(rt::kSubscriptOutOfRange);  // no work array over 0..n1
  DoubleArray d(0, n1);
  for (int32_t i = 1; i <= n1; ++i) d(i) = Chk(data1(i) - data2(i));
  double mean = 0, var = 0;
  STAT_AveVar(d, n1, mean, var);
  t = var > 0 ? Div(mean, rt::Sqrt(Div(var, n1))) : 0;
  Prob = StudentTwoTail(*this, t, n1 - 1.0);
}

void MathFunc::STAT_TTESTDiffVar(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                                 int32_t n2, double& t, double& Prob) {
  double m1 = 0, v1 = 0, m2 = 0, v2 = 0;
  STAT_AveVar(data1, n1, m1, v1);
  STAT_AveVar(data2, n2, m2, v2);
  const double df = rt::SubL(rt::AddL(n1, n2), 2);
  const double pooled = Div(Chk(Chk((n1 - 1.0) * v1) + Chk((n2 - 1.0) * v2)), df);
  t = Div(Chk(m1 - m2), rt::Sqrt(Chk(pooled * Chk(Div(1, n1) + Div(1, n2)))));
  Prob = StudentTwoTail(*this, t, df);
}

void MathFunc::STAT_SimulFTest(const DoubleArray& x, const DoubleArray& y, double n, double a,
                               double b, double MeanX, double MeanY,
                               double& Fvalue_DentAndBlackie, double& PFvalue_DentAndBlackie,
                               double& Fvalue_Mayeretal, double& PFvalue_Mayeretal) {
  const int32_t count = rt::CLng(n);
  double S = 0;
  double SSE = 0;
  for (int32_t i = 1; i <= count; ++i) {
    S = Chk(S + Chk(Chk(Chk((b - 1) * (b - 1)) * x(i)) * x(i)));
    // The line through the means with slope b; the intercept a does not enter here.
    const double prediction = Chk(Chk(Chk(x(i) - MeanX) * b) + MeanY);
    const double e = Chk(y(i) - prediction);
    SSE = Chk(SSE + Chk(e * e));
  }
  const double MSE = Div(SSE, n - 2);
  if (!(MSE > 0)) return;
  const double Q = Chk(Chk(Chk(Chk(a * a) * n) + Chk(Chk(Chk(2 * n) * MeanX) * Chk(a * (b - 1)))) + S);
  Fvalue_DentAndBlackie = Div(Chk(Q * (n - 2)), Chk(Chk(2 * n) * MSE));
  PFvalue_DentAndBlackie = STAT_PROBF(Fvalue_DentAndBlackie, 2, n - 2);
  Fvalue_Mayeretal = Div(Q, Chk(2 * MSE));
  PFvalue_Mayeretal = STAT_PROBF(Fvalue_Mayeretal, 2, n - 2);
}

double MathFunc::STAT_PROBF(double Fvalue, double n1, double n2) {
  // IEEE arithmetic: an infinite F gives x = 0 and so a probability of 0, a 0/0 reaches
  // STAT_BETAI as an undefined x, which it reports.
  return STAT_BETAI(n2 / 2, n1 / 2, n2 / (n2 + n1 * Fvalue));
}

double MathFunc::STAT_BETAI(double a, double b, double x) {
  if (x < 0 || x > 1 || std::isnan(x)) {
    rt::ShowMessage("BETAI function: bad argument x");
    return 0;
  }
  double bt = 0;
  if (x != 0 && x != 1) {
    bt = rt::Exp(Chk(Gamma_gammln(Chk(a + b)) - Gamma_gammln(a) - Gamma_gammln(b) +
                     Chk(a * rt::Log(x)) + Chk(b * rt::Log(1 - x))));
  }
  if (x < Div(a + 1, Chk(a + b + 2))) return Div(Chk(bt * STAT_BETACF(a, b, x)), a);
  const double complement = 1 - x;
  return Chk(1 - Div(Chk(bt * STAT_BETACF(b, a, complement)), b));
}

double MathFunc::STAT_BETACF(double a, double b, double x) {
  rt::FpGuard guard;
  const double qab = a + b;
  const double qap = a + 1;
  const double qam = a - 1;
  double c = 1;
  double d = ClampAwayFromZero(1 - qab * x / qap);
  d = 1 / d;
  double h = d;
  guard.check();
  for (int m = 1; m <= kBetaMaxIterations; ++m) {
    const int m2 = 2 * m;
    double aa = m * (b - m) * x / ((qam + m2) * (a + m2));
    d = ClampAwayFromZero(1 + aa * d);
    c = ClampAwayFromZero(1 + aa / c);
    d = 1 / d;
    h = h * d * c;
    aa = -(a + m) * (qab + m) * x / ((a + m2) * (qap + m2));
    d = ClampAwayFromZero(1 + aa * d);
    c = ClampAwayFromZero(1 + aa / c);
    d = 1 / d;
    const double del = d * c;
    h = h * del;
    guard.check();
    if (std::fabs(del - 1) < kBetaEpsilon) return h;
  }
  rt::ShowMessage("BETACF function: a or b too big and/or MAXIT too small");
  return h;
}

}  // namespace calvora
