// The Shapiro-Wilk W test of normality of MathFunc (algorithm AS R94, Applied Statistics 1995)
// for complete samples and for samples censored on the right, with Royston's approximations of
// the coefficients and of the significance level; and its polynomial evaluator STAT_Poly.
//
// Unlike the published routine the member sorts its own copy of the sample, so the caller may
// pass it in any order, and unsorted data is no fault. The coefficient array a is the caller's:
// computed when INIT is false, reused when INIT is true. Faults of the algorithm end the call
// normally with their code in iFault; run-time errors (a short array, ln 0 for W = 1) reach the
// caller.
#include <cmath>
#include <initializer_list>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

using rt::Chk;

// The polynomials of the algorithm, constant term first.
DoubleArray Coefficients(std::initializer_list<double> values) {
  std::vector<double> v(values);
  return DoubleArray::of(v, 1);
}

const DoubleArray kC1 = Coefficients({0, 0.221157, -0.147981, -2.07119, 4.434685, -2.706056});
const DoubleArray kC2 = Coefficients({0, 0.042981, -0.293762, -1.752461, 5.682633, -3.582633});
const DoubleArray kG = Coefficients({-2.273, 0.459});
const DoubleArray kC3 = Coefficients({0.544, -0.39978, 0.025054, -0.0006714});
const DoubleArray kC4 = Coefficients({1.3822, -0.77857, 0.062767, -0.0020322});
const DoubleArray kC5 = Coefficients({-1.5861, -0.31082, -0.083751, 0.0038915});
const DoubleArray kC6 = Coefficients({-0.4803, -0.082676, 0.0030302});
const DoubleArray kC7 = Coefficients({0.164, 0.533});
const DoubleArray kC8 = Coefficients({0.1736, 0.315});
const DoubleArray kC9 = Coefficients({0.256, -0.00635});

constexpr double kSmall = 1e-19;
// 6/pi and pi/3: the exact distribution of W for three values.
constexpr double kSixOverPi = 1.909859;
constexpr double kPiOverThree = 1.047198;
// Normal deviates of the 90, 95 and 99 % points, their mean, and the censoring regression.
constexpr double kZ90 = 1.2816, kZ95 = 1.6449, kZ99 = 2.3263, kZMean = 1.7509;
constexpr double kZDivisor = 0.56268;
constexpr double kCensorFactor = 0.8378;

}  // namespace

void MathFunc::STAT_ShapiroWilk(bool& INIT, const DoubleArray& data1, int32_t n, int32_t n1,
                                int32_t n2, DoubleArray& a, double& SW, double& ProbSW,
                                int32_t& iFault) {
  DoubleArray x;
  if (n >= 1) {
    x.redim(1, n);
    for (int32_t i = 1; i <= n; ++i) x(i) = data1(i);
    SortLikeBubble(*this, x);
  }

  ProbSW = 1;
  const bool levelOnly = SW < 0;
  if (!levelOnly) SW = 1;

  iFault = 3;
  const int32_t h = n / 2;
  if (n2 < h) return;

  iFault = 1;
  if (n < 3) return;

  const double count = n;
  if (!INIT) {
    if (n == 3) {
      a(1) = 0.70711;
    } else {
      // Expected normal order statistics (Blom's plotting positions) of the lower half; the
      // first one or two coefficients are corrected by Royston's polynomials in 1/sqrt(n), the
      // rest are the scores rescaled so that the coefficients have unit length.
      DoubleArray m(1, n2);
      double S = 0;
      for (int32_t i = 1; i <= n2; ++i) {
        m(i) = STAT_InvNorm((i - 0.375) / (count + 0.25));
        a(i) = m(i);
        S = Chk(S + m(i) * m(i));
      }
      S = 2 * S;
      const double rootS = rt::Sqrt(S);
      const double u = 1 / std::sqrt(count);
      const double a1 = STAT_Poly(kC1, 6, u) - m(1) / rootS;
      double f = 0;
      int32_t first = 2;
      if (n >= 6) {
        const double a2 = -m(2) / rootS + STAT_Poly(kC2, 6, u);
        f = rt::Sqrt(rt::Div(S - 2 * m(1) * m(1) - 2 * m(2) * m(2),
                             1 - 2 * a1 * a1 - 2 * a2 * a2));
        a(1) = a1;
        a(2) = a2;
        first = 3;
      } else {
        f = rt::Sqrt(rt::Div(S - 2 * m(1) * m(1), 1 - 2 * a1 * a1));
        a(1) = a1;
      }
      for (int32_t i = first; i <= h; ++i) a(i) = rt::Div(-m(i), f);
    }
    INIT = true;
  }

  if (n1 < 3) return;

  iFault = 4;
  const int32_t ncens = n - n1;
  if (ncens < 0 || (ncens > 0 && n < 20)) return;

  iFault = 5;
  const double delta = ncens / count;
  if (delta > 0.8) return;

  double w1 = 0;
  if (levelOnly) {
    w1 = 1 + SW;
    iFault = 0;
  } else {
    iFault = 6;
    const double range = x(n1) - x(1);
    if (range < kSmall) return;

    // W is the squared correlation of the scaled data with the antisymmetric coefficients
    // e(i): -a(i) in the lower half, +a(n + 1 - i) in the upper, 0 at the middle of an odd
    // sample. Computing 1 - W as (q - sax)(q + sax) / (ssa ssx) keeps its precision when W is
    // close to 1.
    auto coefficient = [&](int32_t i) {
      const int32_t j = n + 1 - i;
      if (i == j) return 0.0;
      return Sign(1, i - j) * a(static_cast<long>(Min(i, j)));
    };
    double sx = 0, sa = 0;
    for (int32_t i = 1; i <= n1; ++i) {
      sx = Chk(sx + x(i) / range);
      sa = Chk(sa + coefficient(i));
    }
    iFault = n > 5000 ? 2 : 0;
    sa = sa / n1;
    sx = sx / n1;
    double ssa = 0, ssx = 0, sax = 0;
    for (int32_t i = 1; i <= n1; ++i) {
      const double asa = coefficient(i) - sa;
      const double xsx = x(i) / range - sx;
      ssa = Chk(ssa + asa * asa);
      ssx = Chk(ssx + xsx * xsx);
      sax = Chk(sax + asa * xsx);
    }
    const double product = Chk(ssa * ssx);
    const double q = rt::Sqrt(product);
    w1 = rt::Div((q - sax) * (q + sax), product);
  }

  const double W = 1 - w1;
  SW = W;

  if (n == 3) {
    ProbSW = kSixOverPi * (Math_Asin(rt::Sqrt(W)) - kPiOverThree);
    return;
  }

  double y = rt::Log(w1);
  const double v = std::log(count);
  double mean = 0, sd = 0;
  if (n <= 11) {
    // Small samples: ln(1 - W) is bounded by gamma; -ln(gamma - y) is close to normal.
    const double gamma = STAT_Poly(kG, 2, count);
    if (y >= gamma) {
      ProbSW = kSmall;
      return;
    }
    y = -rt::Log(gamma - y);
    mean = STAT_Poly(kC3, 4, count);
    sd = rt::Exp(STAT_Poly(kC4, 4, count));
  } else {
    mean = STAT_Poly(kC5, 4, v);
    sd = rt::Exp(STAT_Poly(kC6, 3, v));
  }

  if (ncens > 0) {
    // Censored samples: shift and scale the normal approximation by a regression on the
    // 90, 95 and 99 % points for this censored proportion.
    const double ld = -rt::Log(delta);
    const double bf = 1 + kCensorFactor * v;
    const double z90 = kZ90 + bf * rt::Pow(STAT_Poly(kC7, 2, std::pow(0.556, v)), ld);
    const double z95 = kZ95 + bf * rt::Pow(STAT_Poly(kC8, 2, std::pow(0.622, v)), ld);
    const double z99 = kZ99 + bf * rt::Pow(STAT_Poly(kC9, 2, v), ld);
    const double zm = (z90 + z95 + z99) / 3;
    const double zsd = (kZ90 * (z90 - zm) + kZ95 * (z95 - zm) + kZ99 * (z99 - zm)) / kZDivisor;
    const double zbar = zm - kZMean * zsd;
    mean = mean + zbar * sd;
    sd = sd * zsd;
  }

  ProbSW = STAT_NormProb1(rt::Div(y - mean, sd), true);
}

double MathFunc::STAT_Poly(const DoubleArray& c, int32_t NOrd, double x) {
  double result = c(NOrd);
  for (int32_t j = NOrd - 1; j >= 1; --j) result = Chk(Chk(result * x) + c(j));
  return result;
}

}  // namespace calvora
