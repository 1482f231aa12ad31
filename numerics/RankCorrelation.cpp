// Association of two paired samples: ranks with tie correction (Rank_CRank, Rank_Invert),
// Pearson's r with Fisher's z and Student's t, Spearman's rank correlation, Kendall's tau, and
// the Chebyshev-fitted complementary error function (Error_Erfcc) that gives their two-sided
// normal probabilities. They follow the classic crank, pearsn, spear, kendl1 and erfcc
// routines, with the additions the callers rely on (t, r^2 and adjusted r^2, reversible
// rankings, and the rank arrays handed back).
//
// Rank_Pearson, Rank_Spearman and Rank_Kendall pass over failing steps (Trapped.h): every
// formula, and every addition of one element to a sum, is a step of its own, so a degenerate
// sample still yields every output that can be formed.
#include <cmath>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "numerics/Trapped.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

using trapped::Arg;
using trapped::Num;
using trapped::Run;
using trapped::Set;

// Keeps Fisher's z and t finite at r = +-1.
constexpr double kTiny = 1E-20;
// A normal deviate divided by this becomes the argument of Error_Erfcc.
constexpr double kSqrt2 = 1.4142136;
// From this many points Rank_Pearson takes its probability from z, not from t.
constexpr int32_t kPearsonNormalFrom = 500;

}  // namespace

void MathFunc::Rank_CRank(int32_t n, DoubleArray& W, double& S) {
  S = 0;
  int32_t j = 1;
  while (j < n) {
    if (W(j + 1) != W(j)) {
      W(j) = j;
      ++j;
      continue;
    }
    int32_t jt = j + 1;
    while (jt <= n && W(jt) == W(j)) ++jt;
    const double rank = 0.5 * (j + jt - 1);
    for (int32_t ji = j; ji <= jt - 1; ++ji) W(ji) = rank;
    const double t = jt - j;
    S = S + t * t * t - t;
    j = jt;
  }
  if (j == n) W(n) = n;
}

void MathFunc::Rank_Invert(DoubleArray& x, int32_t n) {
  for (int32_t i = 1; i <= n; ++i) x(i) = rt::Chk(n - x(i) + 1);
}

void MathFunc::Rank_Pearson(const DoubleArray& x, const DoubleArray& y, int32_t n, double& r,
                            double& t, double& ProbT, double& r2, double& Adjr2, double& z) {
  double ax = 0, ay = 0, sxx = 0, syy = 0, sxy = 0, df = 0;
  for (int32_t j = 1; j <= n; ++j) {
    Set(ax, [&] { return Num(ax) + x(j); });
    Set(ay, [&] { return Num(ay) + y(j); });
  }
  Set(ax, [&] { return Num(ax) / n; });
  Set(ay, [&] { return Num(ay) / n; });
  for (int32_t j = 1; j <= n; ++j) {
    Set(sxx, [&] { Num d = Num(x(j)) - ax; return sxx + d * d; });
    Set(syy, [&] { Num d = Num(y(j)) - ay; return syy + d * d; });
    Set(sxy, [&] { return sxy + (Num(x(j)) - ax) * (Num(y(j)) - ay); });
  }
  Set(r, [&] { return Num(sxy) / trapped::Sqrt(Num(sxx) * syy); });
  Set(z, [&] { return 0.5 * trapped::Ln((Num(1) + r + kTiny) / (Num(1) - r + kTiny)); });
  Run([&] { df = rt::SubL(n, 2); });
  Set(t, [&] { return r * trapped::Sqrt(Num(df) / ((Num(1) - r + kTiny) * (Num(1) + r + kTiny))); });
  if (n < kPearsonNormalFrom) {
    Set(ProbT, [&] {
      Num a = 0.5 * Num(df);
      Num share = Num(df) / (Num(df) + Num(t) * t);
      return Num(STAT_BETAI(Arg(a), 0.5, Arg(share)));
    });
  } else {
    Set(ProbT, [&] {
      Num deviate = trapped::Abs(Num(z) * trapped::Sqrt(Num(n) - 1)) / kSqrt2;
      return Num(Error_Erfcc(Arg(deviate)));
    });
  }
  Set(r2, [&] { return Num(r) * r; });
  Set(Adjr2, [&] { return 1 - (1 - Num(r2)) * (n - 1.0) / (n - 2.0); });
}

void MathFunc::Rank_Spearman(const DoubleArray& data1, const DoubleArray& data2, int32_t n,
                             DoubleArray& wksp1, bool Invert1, DoubleArray& wksp2, bool Invert2,
                             DoubleArray& idx, double& D, double& zd, double& ProbD, double& rs,
                             double& t, double& Probrs) {
  double sf = 0, sg = 0, en = 0, en3n = 0, aved = 0, fac = 0, vard = 0;
  Run([&] { wksp1.redim(0, n); });
  Run([&] { wksp2.redim(0, n); });
  Run([&] { idx.redim(0, n); });
  for (int32_t i = 1; i <= n; ++i) {
    Run([&] { wksp1(i) = data1(i); });
    Run([&] { wksp2(i) = data2(i); });
    Run([&] { idx(i) = i; });
  }

  // The sort keeps equal keys in their order, as the bubble sort does, so the ties of data2
  // stay ordered by data1. It runs on the pairs 1..n alone: element 0 must not be ranked with
  // them.
  auto sortPairsBy = [&](DoubleArray& keys, DoubleArray& companion) {
    Run([&] {
      DoubleArray k(1, n), c(1, n), p(1, n);
      for (int32_t i = 1; i <= n; ++i) {
        k(i) = keys(i);
        c(i) = companion(i);
        p(i) = idx(i);
      }
      SortLikeBubble(*this, k, &c, &p);
      for (int32_t i = 1; i <= n; ++i) {
        keys(i) = k(i);
        companion(i) = c(i);
        idx(i) = p(i);
      }
    });
  };
  sortPairsBy(wksp1, wksp2);
  Run([&] { Rank_CRank(n, wksp1, sf); });
  sortPairsBy(wksp2, wksp1);
  Run([&] { Rank_CRank(n, wksp2, sg); });
  if (Invert1) Run([&] { Rank_Invert(wksp1, n); });
  if (Invert2) Run([&] { Rank_Invert(wksp2, n); });

  Set(D, [] { return Num(0); });
  for (int32_t j = 1; j <= n; ++j) {
    Set(D, [&] { Num d = Num(wksp1(j)) - wksp2(j); return D + d * d; });
  }

  Set(en, [&] { return Num(n); });
  Set(en3n, [&] { return Num(en) * en * en - en; });
  Set(aved, [&] { return Num(en3n) / 6 - (Num(sf) + sg) / 12; });
  Set(fac, [&] { return (1 - Num(sf) / en3n) * (1 - Num(sg) / en3n); });
  Set(vard, [&] { return (Num(en) - 1) * en * en * (Num(en) + 1) * (Num(en) + 1) / 36 * fac; });
  Set(zd, [&] { return (Num(D) - aved) / trapped::Sqrt(vard); });
  Set(ProbD, [&] { return Num(Error_Erfcc(Arg(trapped::Abs(zd) / kSqrt2))); });
  Set(rs, [&] {
    Num ties = (Num(sf) + sg) / 12;
    return (1 - (6 / Num(en3n)) * (Num(D) + ties)) / trapped::Sqrt(fac);
  });

  Set(fac, [&] { return (1 + Num(rs)) * (1 - Num(rs)); });
  if (fac > 0) {
    Set(t, [&] { return rs * trapped::Sqrt((Num(en) - 2) / fac); });
    Set(Probrs, [&] {
      Num df = Num(en) - 2;
      Num a = 0.5 * df;
      Num share = df / (df + Num(t) * t);
      return Num(STAT_BETAI(Arg(a), 0.5, Arg(share)));
    });
  } else {
    Set(Probrs, [] { return Num(0); });
  }
}

void MathFunc::Rank_Kendall(const DoubleArray& data1, const DoubleArray& data2, int32_t n,
                            double& tau, double& z, double& ProbZ) {
  // Pairs are counted in doubles: n(n - 1)/2 passes a 32-bit count long before n does.
  double c1 = 0, c2 = 0, score = 0, a1 = 0, a2 = 0, aa = 0, svar = 0;
  for (int32_t j = 1; j <= n - 1; ++j) {
    for (int32_t k = j + 1; k <= n; ++k) {
      Set(a1, [&] { return Num(data1(j)) - data1(k); });
      Set(a2, [&] { return Num(data2(j)) - data2(k); });
      Set(aa, [&] { return Num(a1) * a2; });
      if (aa != 0) {
        c1 += 1;
        c2 += 1;
        score += aa > 0 ? 1 : -1;
      } else {
        if (a1 != 0) c1 += 1;
        if (a2 != 0) c2 += 1;
      }
    }
  }
  Set(tau, [&] { return Num(score) / trapped::Sqrt(Num(c1) * c2); });
  // Numerator and denominator are 32-bit integers: above n = 15447 the step fails.
  Set(svar, [&] {
    int32_t numerator = rt::AddL(rt::MulL(4, n), 10);
    int32_t denominator = rt::MulL(rt::MulL(9, n), rt::SubL(n, 1));
    return Num(numerator) / denominator;
  });
  Set(z, [&] { return Num(tau) / trapped::Sqrt(svar); });
  Set(ProbZ, [&] { return Num(Error_Erfcc(Arg(trapped::Abs(z) / kSqrt2))); });
}

double MathFunc::Error_Erfcc(double x) {
  const double a = std::fabs(x);
  const double u = 1 / (1 + 0.5 * a);
  const double ans =
      u * std::exp(-a * a - 1.26551223 +
                   u * (1.00002368 +
                        u * (0.37409196 +
                             u * (0.09678418 +
                                  u * (-0.18628806 +
                                       u * (0.27886807 +
                                            u * (-1.13520398 +
                                                 u * (1.48851587 +
                                                      u * (-0.82215223 + u * 0.17087277)))))))));
  return x >= 0 ? ans : 2 - ans;
}

}  // namespace calvora
