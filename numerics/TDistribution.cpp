// The Student t distribution and the studentized range distribution: the t distribution
// function (AS 3), an approximate t quantile by the four-term Cornish-Fisher expansion about
// the normal quantile (CDFLIB's dt1, Abramowitz and Stegun 26.7.5), the studentized range
// distribution function (AS 190), its upper quantile (AS 190.1) and that quantile's starting
// value (AS 190.2).
//
// Argument faults of the published algorithms go to iFault. Run-time errors are not trapped:
// in STAT_TINV a probability outside (0, 1) fails with error 5 in the normal quantile, and 0
// degrees of freedom with error 11.
#include <cmath>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

// dt1: the polynomials in x^2 of the four correction terms, constant term at index 1, and the
// divisor of each term.
struct CornishFisherTerm {
  DoubleArray coefficients;
  int16_t degree;
  double divisor;
};

const CornishFisherTerm* CornishFisherTerms() {
  static const CornishFisherTerm kTerms[4] = {
      {DoubleArray::of({1, 1}, 1), 2, 4},
      {DoubleArray::of({3, 16, 5}, 1), 3, 96},
      {DoubleArray::of({-15, 17, 19, 3}, 1), 4, 384},
      {DoubleArray::of({-945, -1920, 1482, 776, 79}, 1), 5, 92160},
  };
  return kTerms;
}

// AS 190: the normal rows are g apart, at most 15 on each side of the middle; the chi nodes h
// apart, 15 above and 15 below. Row and node terms below these cut-offs end the sums.
constexpr int kRowSteps = 15;
constexpr int kNodes = 15;
constexpr int kFirstRowsAlways = 7;    // rows with k up to this are always summed in full
constexpr int kFirstNodesAlways = 3;   // nodes of the first pass up to this are always summed
constexpr double kRowCut = 0.0001;
constexpr double kNodeCut = 0.00003;
constexpr double kManyDegrees = 120;   // above it the scale counts as known

}  // namespace

double MathFunc::STAT_PROBST(double& t, double df, double* iFault, bool TwoTails) {
  t = std::fabs(t);
  if (iFault) *iFault = 1;
  if (df < 1) return 0;
  if (iFault) *iFault = 0;
  const double a = t / std::sqrt(df);
  const double b = df / rt::Chk(df + rt::Chk(t * t));
  const int32_t odd = rt::CLng(df) % 2;
  double s = 1;
  double c = 1;
  double f = 1;
  if (df - 2 >= 2) {
    for (double k = 2 + odd; k <= df - 2; k += 2) {
      c = c * b * (k - 1) / k;
      s = s + c;
      if (s == f) break;  // the terms no longer change the sum
      f = s;
    }
  }
  double u;
  if (odd == 0) {
    u = 0.5 + 0.5 * a * std::sqrt(b) * s;
  } else {
    if (df == 1) s = 0;
    u = 0.5 + (a * b * s + std::atan(a)) * 0.3183098862;
  }
  return TwoTails ? 2 * u - 1 : u;
}

double MathFunc::STAT_TINV(double& P, double df, bool TwoTails, bool Alpha) {
  if (P > 1) P = P / 100;  // a percentage
  if (TwoTails) P = P / 2;
  const double q = 1 - P;
  const double x = std::fabs(STAT_DINVNR(P, q).toDouble());
  const double xx = x * x;
  double sum = x;
  double dp = 1;
  const CornishFisherTerm* terms = CornishFisherTerms();
  for (int i = 0; i < 4; ++i) {
    const double term = STAT_DEVLPL(terms[i].coefficients, terms[i].degree, xx) * x;
    dp = rt::Chk(dp * df);
    sum = rt::Chk(sum + rt::Div(term, dp * terms[i].divisor));
  }
  const double xp = P >= 0.5 ? sum : -sum;
  return Alpha ? -xp : xp;
}

double MathFunc::STAT_PRTRNG(double Q, double V, double r, double& iFault) {
  double result = 0;
  iFault = 0;
  if (V < 1 || r < 2) iFault = 1;
  if (Q <= 0 || iFault == 1) return 0;

  const double g = 0.45 * std::pow(r, -0.2);
  const double gmid = std::log(r) / 2;
  const double r1 = r - 1;
  double c = std::log(r * g * 0.39894228);
  double h = 0;
  if (V <= kManyDegrees) {
    h = 0.45 * std::pow(V, -0.5);
    const double vh = V / 2;
    if (V == 1) {
      c = 0.193064705;
    } else if (V == 2) {
      c = 0.293525326;
    } else {
      c = std::sqrt(vh) * 0.318309886 /
          (1 + ((-0.00268132716 / vh + 0.00347222222) / vh + 0.0833333333) / vh);
    }
    c = std::log(c * r * g * h);
  }

  // Nodes of the chi quadrature, computed on first use and shared by every row: qw is the
  // range scaled by the node, vw the node's log-weight. A node with qw <= 0 is not computed.
  double qw[2 * kNodes + 1] = {};
  double vw[2 * kNodes + 1] = {};
  qw[1] = -1;
  qw[kNodes + 1] = -1;

  double gstep = g;
  double pk1 = 1;
  double pk2 = 1;
  for (int k = 1; k <= kRowSteps; ++k) {
    gstep = gstep - g;
    // The middle row, then for each later k the row above and the row below it.
    do {
      gstep = -gstep;
      const double gk = gmid + gstep;
      double pk = 0;
      if (!(pk2 <= kRowCut && k > kFirstRowsAlways)) {
        const double w0 = c - gk * gk / 2;
        const double pz = STAT_NormProb1(gk, true);
        double x = STAT_NormProb1(gk - Q, true) - pz;
        if (x > 0) pk = std::exp(w0 + r1 * std::log(x));
        if (V <= kManyDegrees) {
          for (int pass = 0; pass < 2; ++pass) {
            for (int j = 1; j <= kNodes; ++j) {
              const int jj = j + pass * kNodes;
              if (qw[jj] <= 0) {
                const double hj = h * j;
                if (j < kNodes) qw[jj + 1] = -1;
                const double e = std::exp(hj);
                qw[jj] = rt::Chk(Q * e);
                vw[jj] = V * (hj + 0.5 - e * e / 2);
              }
              double pj = 0;
              x = STAT_NormProb1(gk - qw[jj], true) - pz;
              if (x > 0) pj = std::exp(w0 + vw[jj] + r1 * std::log(x));
              pk = pk + pj;
              if (pj <= kNodeCut && (jj > kFirstNodesAlways || k > kFirstRowsAlways)) break;
            }
            h = -h;  // the second pass runs through the nodes below the middle
          }
        }
      }
      result = result + pk;
      if (k > kFirstRowsAlways && pk <= kRowCut && pk1 <= kRowCut) return result;
      pk2 = pk1;
      pk1 = pk;
    } while (gstep > 0);
  }
  return result;
}

double MathFunc::STAT_QTRNG(double P, double V, double r, double& iFault) {
  constexpr int kSecantSteps = 8;
  constexpr double kStartAccepted = 0.001;
  constexpr double kSecantAccepted = 0.005;
  constexpr double kFlatSecant = 0.0001;

  iFault = 0;
  double result = 0;
  if (V < 1 || r < 2) iFault = 1;
  if (P < 0.90 || P > 0.99) iFault = 2;
  if (iFault != 0) return 0;

  double fault = 0;
  double q1 = STAT_QTRNG0(P, V, r, fault);
  if (fault != 0) {
    iFault = 9;
    return result;
  }
  double p1 = STAT_PRTRNG(q1, V, r, fault);
  if (fault != 0) {
    iFault = 9;
    return result;
  }
  result = q1;
  if (std::fabs(p1 - P) < kStartAccepted) return q1;

  // A second point on the far side of P; p1 itself is moved as the published algorithm does.
  if (p1 > P) p1 = 1.75 * P - 0.75 * p1;
  double p2 = 0;
  if (p1 < P) p2 = P + rt::Div((P - p1) * (1 - P), 1 - p1) * 0.75;
  if (p2 < 0.80) p2 = 0.80;
  if (p2 > 0.995) p2 = 0.995;
  double q2 = STAT_QTRNG0(p2, V, r, fault);
  if (fault != 0) {
    iFault = 9;
    return result;
  }

  for (int j = 2; j <= kSecantSteps; ++j) {
    p2 = STAT_PRTRNG(q2, V, r, fault);
    if (fault != 0) {
      iFault = 9;
      return result;
    }
    const double e1 = p1 - P;
    const double e2 = p2 - P;
    result = (q1 + q2) / 2;
    const double d = e2 - e1;
    if (std::fabs(d) > kFlatSecant) result = (e2 * q1 - e1 * q2) / d;
    if (!(std::fabs(e1) < std::fabs(e2))) {
      q1 = q2;
      p1 = p2;
    }
    if (std::fabs(p1 - P) < kSecantAccepted) return result;
    q2 = result;
  }
  return result;
}

double MathFunc::STAT_QTRNG0(double P, double V, double r, double& iFault) {
  double t = STAT_InvNorm(0.5 + P / 2, &iFault);
  if (V < kManyDegrees) t = t + rt::Div(t * t * t + t, V) / 4;
  double q = 0.8832 - 0.2368 * t;
  if (V < kManyDegrees) q = q - rt::Div(1.214, V) + rt::Div(1.208 * t, V);
  return t * (q * rt::Log(r - 1) + 1.4142);
}

}  // namespace calvora
