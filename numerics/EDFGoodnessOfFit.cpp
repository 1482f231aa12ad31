// EDF goodness-of-fit tests of MathFunc (algorithm AS 248, Applied Statistics 1989): the
// Kolmogorov-Smirnov D, Kuiper's V, the Cramer-von Mises W2, Watson's U2 and the
// Anderson-Darling A2 of a sample against a fully specified distribution (case 1), the normal
// with estimated mean and variance (case 2) or the exponential with estimated mean (case 3),
// with Stephens' modified statistics and, in cases 2 and 3, his approximations of the
// upper-tail significance levels of W2, U2 and A2.
//
// Faults of the algorithm end the call normally with their code in iFault; run-time errors
// (an array shorter than n) reach the caller.
#include <cmath>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

using rt::Chk;

// Keeps the logarithms of A2 finite at distribution values of (almost) 0 or 1.
constexpr double kFloor = 1e-37;

// Stephens' significance-level approximation of one statistic: three cut points and one row of
// exp-quadratic coefficients (b0, b1, b2) per interval.
struct LevelTable {
  double cut[3];
  double coef[4][3];
};

struct CaseTables {
  LevelTable W2, U2, A2;
};

constexpr CaseTables kNormal = {
    {{0.0275, 0.051, 0.092},
     {{-13.953, 775.5, -12542.61}, {-5.903, 179.546, -1515.29}, {0.886, -31.62, 10.897},
      {1.111, -34.242, 12.832}}},
    {{0.0262, 0.048, 0.094},
     {{-13.642, 766.31, -12432.74}, {-6.3328, 214.57, -2022.28}, {0.851, -32.006, -3.45},
      {1.325, -38.918, 16.45}}},
    {{0.2, 0.34, 0.6},
     {{-13.436, 101.14, -223.73}, {-8.318, 42.796, -59.938}, {0.9177, -4.279, -1.38},
      {1.2937, -5.709, 0.0186}}},
};

constexpr CaseTables kExponential = {
    {{0.035, 0.074, 0.16},
     {{-11.334, 459.098, -5652.1}, {-5.779, 132.89, -866.58}, {0.586, -17.87, 7.417},
      {0.447, -16.592, 4.849}}},
    {{0.029, 0.062, 0.12},
     {{-11.703, 542.5, -7574.59}, {-6.3288, 178.1, -1399.49}, {0.8071, -25.166, 8.44},
      {0.7663, -24.359, 4.539}}},
    {{0.26, 0.51, 0.95},
     {{-12.2204, 67.459, -110.3}, {-6.1327, 20.218, -18.663}, {0.9209, -3.353, 0.3},
      {0.731, -3.009, 0.15}}},
};

// The table as PValue takes it: CUT(1..3) and COEF(1..4, 1..3).
void TableArrays(const LevelTable& table, DoubleArray& cut, DoubleArray& coef) {
  cut.redim(1, 3);
  coef.redim(1, 4, 1, 3);
  for (int j = 0; j < 3; ++j) cut(j + 1) = table.cut[j];
  for (int k = 0; k < 4; ++k)
    for (int j = 0; j < 3; ++j) coef(k + 1, j + 1) = table.coef[k][j];
}

}  // namespace

void MathFunc::STAT_EDFGOF(const DoubleArray& W, DoubleArray& z, int32_t n, double& xbar,
                           double& S2, double& D, double& V, double& W2, double& W2P,
                           double& U2, double& U2P, double& a2, double& A2P, int16_t& iFault,
                           int16_t iTest, bool Adjusted) {
  iFault = 1;
  if (iTest < 1 || iTest > 3) return;
  iFault = 2;
  if (n < 2 || (n == 2 && iTest == 2)) return;

  DoubleArray x(1, n);
  for (int32_t i = 1; i <= n; ++i) x(i) = W(i);
  for (int32_t i = 2; i <= n; ++i) {
    if (x(i) < x(i - 1)) {
      SortLikeBubble(*this, x);
      break;
    }
  }

  const double count = n;
  const double r = std::sqrt(count);

  if (iTest == 1) {
    iFault = 0;
    STATS(x, n, D, V, W2, U2, a2, iFault);
    if (iFault != 0 || !Adjusted) return;
    D = Chk(D * (r + 0.12 + 0.11 / r));
    V = Chk(V * (r + 0.155 + 0.24 / r));
    W2 = Chk((W2 - 0.4 / count + 0.6 / (count * count)) * (1 + 1 / count));
    U2 = Chk((U2 - 0.1 / count + 0.1 / (count * count)) * (1 + 0.8 / count));
    return;
  }

  double sum = 0;
  for (int32_t i = 1; i <= n; ++i) sum = Chk(sum + x(i));
  xbar = sum / count;

  if (iTest == 2) {
    iFault = 5;
    double squares = 0;
    for (int32_t i = 1; i <= n; ++i) squares = Chk(squares + Chk((x(i) - xbar) * (x(i) - xbar)));
    S2 = squares / (count - 1);
    if (S2 <= 0) return;
    const double s = std::sqrt(S2);
    for (int32_t i = 1; i <= n; ++i) z(i) = STAT_NormProb1(rt::Div(x(i) - xbar, s), false);
  } else {
    iFault = 6;
    if (xbar <= 0) return;
    for (int32_t i = 1; i <= n; ++i) z(i) = 1 - rt::Exp(-x(i) / xbar);
  }

  STATS(z, n, D, V, W2, U2, a2, iFault);
  if (iFault != 0) return;

  if (Adjusted) {
    if (iTest == 2) {
      D = Chk(D * (r - 0.01 + 0.85 / r));
      V = Chk(V * (r + 0.05 + 0.82 / r));
      W2 = Chk(W2 * (1 + 0.5 / count));
      U2 = Chk(U2 * (1 + 0.5 / count));
      a2 = Chk(a2 * (1 + 0.75 / count + 2.25 / (count * count)));
    } else {
      D = Chk((D - 0.2 / count) * (r + 0.26 + 0.5 / r));
      V = Chk((V - 0.2 / count) * (r + 0.24 + 0.35 / r));
      W2 = Chk(W2 * (1 + 0.16 / count));
      U2 = Chk(U2 * (1 + 0.16 / count));
      a2 = Chk(a2 * (1 + 0.3 / count));
    }
  }

  const CaseTables& tables = iTest == 2 ? kNormal : kExponential;
  DoubleArray cut, coef;
  TableArrays(tables.W2, cut, coef);
  W2P = PValue(W2, cut, coef);
  TableArrays(tables.U2, cut, coef);
  U2P = PValue(U2, cut, coef);
  TableArrays(tables.A2, cut, coef);
  A2P = PValue(a2, cut, coef);
}

void MathFunc::STATS(DoubleArray& z, int32_t n, double& D, double& V, double& W2, double& U2,
                     double& a2, int16_t& iFault) {
  iFault = 4;
  for (int32_t i = 1; i <= n; ++i) {
    if (z(i) <= 0 || z(i) >= 1) return;
  }
  const double count = n;
  double dPlus = 0, dMinus = 0;
  for (int32_t i = 1; i <= n; ++i) {
    dPlus = std::max(dPlus, i / count - z(i));
    dMinus = std::max(dMinus, z(i) - (i - 1) / count);
  }
  iFault = 0;
  D = dMinus > dPlus ? dMinus : dPlus;
  V = dPlus + dMinus;

  double squares = 0, sum = 0;
  for (int32_t i = 1; i <= n; ++i) {
    const double d = z(i) - (2 * i - 1) / (2 * count);
    squares += d * d;
    sum += z(i);
  }
  W2 = 1 / (12 * count) + squares;
  const double zbar = sum / count;
  U2 = W2 - count * (zbar - 0.5) * (zbar - 0.5);

  double logs = 0;
  for (int32_t i = 1; i <= n; ++i) {
    if (z(i) < kFloor) z(i) = kFloor;
    double h = 1 - z(n + 1 - i);
    if (h < kFloor) h = kFloor;
    logs = Chk(logs + (2 * i - 1) * rt::Log(z(i) * h));
  }
  a2 = -logs / count - count;
}

double MathFunc::PValue(double t, const DoubleArray& CUT, const DoubleArray& COEF) {
  int k = 4;
  for (long j = 1; j <= 3; ++j) {
    if (CUT(j) > t) --k;
  }
  const double p = rt::Exp(Chk(COEF(k, 1) + t * (COEF(k, 2) + t * COEF(k, 3))));
  return k <= 2 ? 1 - p : p;
}

}  // namespace calvora
