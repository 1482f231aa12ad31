// The generalized concordance correlation of King and Chinchilli for n paired measurements:
// a ratio of three U-statistics built from a distance function g of x - y, x + y, 2x and 2y,
// with a delta-method standard error, Fisher's z and 95 % limits on both scales. STAT_GCCC
// computes it for one distance function, STAT_GCCC2 for all seven variants in one call.
//
// Distance codes: 1 squared, 2 absolute, 3 power |z|^P, and the robust ones that bend at a
// truncation constant c taken from winsorized copies of the data: 4 truncated squared,
// 5 truncated power, 6 Huber. With code 1 the estimate is Lin's concordance correlation with
// divisor-n moments.
//
// The cross term g(x_i - y_j) - g(x_i + y_j) is not symmetric in i and j, so each point's
// projection averages its row and its column; with the row alone the standard error moved
// when both series were shifted by the same amount. The estimate is written as N / (N + n UE),
// UE the U-statistic of the pair terms and the doubled terms together: they cancel term by
// term when the two series are the same, and the estimate is then exactly 1 and cannot vary.
//
// Both members always complete: every statement runs trapped, and a figure that cannot be
// formed is not written (ConcordanceFigures.h). Two pairs give an estimate, three or more its
// standard error and limits. The distance functions of codes 1, 2, 3 and 5 are the class's
// own FUNC_Sq, FUNC_Abs and FUNC_Power.
#include <cmath>
#include <cstdint>
#include <vector>

#include "numerics/ConcordanceFigures.h"
#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "numerics/Trapped.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

using concordance::Figure;
using concordance::Form;
using concordance::Of;
using trapped::Abs;
using trapped::Arg;
using trapped::Ln;
using trapped::Num;
using trapped::Pow;
using trapped::Run;
using trapped::Set;
using trapped::Sqrt;

// One output of a variant: a caller's variable, or an element of a caller's array (which may
// lack the index, failing the statement that writes it).
struct VariableSlot {
  double& target;
  void set(double v) const { target = v; }
};
struct ElementSlot {
  DoubleArray& target;
  long k;
  void set(double v) const { target(k) = v; }
};

template <class Slot>
struct Outputs {
  Slot rg, se_rg, z, se_z, z_lcl, z_ucl, lcl, ucl;
};

template <class Slot>
void PutSlot(const Slot& slot, const Figure& f) {
  if (f) Run([&] { slot.set(*f); });
}

// The robust codes' truncation constant and the work of one call.
class Concordance {
 public:
  Concordance(MathFunc& math, int32_t n, const DoubleArray& x, const DoubleArray& y)
      : math_(math), n_(n), x_(x), y_(y) {}

  // Winsorizes x and y at their 5 % and 95 % order statistics and sets c from the means,
  // variances and covariance of the winsorized pairs.
  void Prelude() {
    DoubleArray xs, ys, xw, yw;
    Run([&] { xs.redim(1, n_); });
    Run([&] { ys.redim(1, n_); });
    Run([&] { xw.redim(1, n_); });
    Run([&] { yw.redim(1, n_); });
    for (int32_t i = 1; i <= n_; ++i) {
      Run([&] { xs(i) = x_(i); });
      Run([&] { ys(i) = y_(i); });
    }
    Run([&] { SortLikeBubble(math_, xs); });
    Run([&] { SortLikeBubble(math_, ys); });

    int32_t kHi = 0, kLo = 0;
    Run([&] { kHi = rt::CLng(0.95 * n_); });
    Run([&] { kLo = rt::CLng(0.05 * n_); });
    double xHi = 0, xLo = 0, yHi = 0, yLo = 0;
    Run([&] { xHi = xs(kHi); });
    Run([&] { yHi = ys(kHi); });
    // Below eleven pairs the 5 % rank is 0: there is no lower bound to raise values to.
    const bool lowerBound = kLo >= 1;
    if (lowerBound) {
      Run([&] { xLo = xs(kLo); });
      Run([&] { yLo = ys(kLo); });
    }
    auto winsorized = [&](double v, double lo, double hi) {
      if (lowerBound && !(v > lo)) return lo;
      return v > hi ? hi : v;
    };
    for (int32_t i = 1; i <= n_; ++i) {
      Run([&] { xw(i) = winsorized(x_(i), xLo, xHi); });
      Run([&] { yw(i) = winsorized(y_(i), yLo, yHi); });
    }

    double mx = 0, my = 0, vx = 0, vy = 0, mxy = 0, vxy = 0, cov = 0;
    int32_t count = n_;
    Run([&] { math_.STAT_MeanVarCoVar(xw, yw, count, mx, my, vx, vy, mxy, vxy, cov); });
    double value1 = 0, value2 = 0;
    Set(value1, [&] { return Num(mx) + my + 1.5 * Sqrt(Num(vx) + vy + 2 * Num(cov)); });
    Set(value2, [&] { return Num(mx) - my + 1.5 * Sqrt(Num(vx) + vy - 2 * Num(cov)); });
    Run([&] { c_ = math_.Max(value1, value2); });
  }

  // Steps of one variant, from fresh intermediate values; outputs go to `out`.
  template <class Slot>
  void Variant(int32_t code, double P, const Outputs<Slot>& out) {
    code_ = code;
    P_ = P;
    const int32_t n = n_;
    // A U-statistic over pairs of distinct observations needs two of them.
    if (n < 2) return;
    const auto N1 = static_cast<size_t>(n) + 1;
    std::vector<double> x(N1), y(N1);
    bool whole = false;
    Run([&] {
      for (int32_t i = 1; i <= n; ++i) {
        x[i] = x_(i);
        y[i] = y_(i);
      }
      whole = true;
    });
    // A pair outside the caller's arrays leaves every sum short: nothing is formed.
    if (!whole) return;

    const bool truncated = code == 4 || code == 5;
    std::vector<double> dt, st, xt, yt;
    // The three kinds of term for observation j, and the cross terms of x_i with y_j.
    auto pairDifference = [&](int32_t j) { return truncated ? g(dt[j]) : g(Num(x[j]) - y[j]); };
    auto pairSum = [&](int32_t j) { return truncated ? g(st[j]) : g(Num(x[j]) + y[j]); };
    auto doubledX = [&](int32_t j) { return truncated ? g(2 * Num(xt[j])) : g(2 * Num(x[j])); };
    auto doubledY = [&](int32_t j) { return truncated ? g(2 * Num(yt[j])) : g(2 * Num(y[j])); };
    auto cross = [&](Num argument) {
      if (truncated && Abs(argument) > c_) return g(c_);
      return g(argument);
    };

    // Per observation: the projections hA (pair terms), hC (cross terms) and hE (pair and
    // doubled terms together, A + B), each over the n - 1 pairs the observation is in, and
    // the U-statistics UA, UC and UE. Any statement that fails leaves them not formed.
    std::vector<double> hA(N1), hC(N1), hE(N1);
    double UA = 0, UC = 0, UE = 0;
    bool formed = false;
    Run([&] {
      if (truncated) {
        for (std::vector<double>* a : {&dt, &st, &xt, &yt}) a->assign(N1, 0);
        for (int32_t i = 1; i <= n; ++i) {
          dt[i] = Abs(Num(x[i]) - y[i]) > c_ ? c_ : (Num(x[i]) - y[i]).value();
          st[i] = Abs(Num(x[i]) + y[i]) > c_ ? c_ : (Num(x[i]) + y[i]).value();
          const bool half = Abs(2 * Num(x[i])) > c_ || Abs(2 * Num(y[i])) > c_;
          xt[i] = half ? c_ / 2 : x[i];
          yt[i] = half ? c_ / 2 : y[i];
        }
      }
      // e(j): pair difference less pair sum; f(j): e(j) and the mean of the doubled terms,
      // which is 0 to the last bit when x_j = y_j.
      std::vector<double> e(N1), f(N1);
      double S1 = 0, SF = 0;
      for (int32_t j = 1; j <= n; ++j) {
        const Num d = pairDifference(j), s = pairSum(j);
        e[j] = (d - s).value();
        f[j] = (Num(e[j]) + (doubledX(j) + doubledY(j)) / 2).value();
        Num half = S1 + 0.5 * d;
        S1 = (half - 0.5 * s).value();
        SF = (SF + 0.5 * Num(f[j])).value();
      }
      // Row sums over j of the cross term of (i, j), column sums over i: observation k's
      // share of the symmetric kernel is half its row and half its column.
      std::vector<double> row(N1, 0), column(N1, 0);
      for (int32_t i = 1; i <= n; ++i) {
        const double xi = x[i];
        for (int32_t j = 1; j <= n; ++j) {
          const Num minus = cross(Num(xi) - y[j]);
          const Num term = minus - cross(Num(xi) + y[j]);
          row[i] = (row[i] + term).value();
          column[j] = (column[j] + term).value();
        }
      }
      const double nLess2 = static_cast<double>(n) - 2;
      double SA = 0, SC = 0, SE = 0;
      for (int32_t i = 1; i <= n; ++i) {
        const Num A = Num(nLess2) / 2 * e[i] + S1;
        const Num E = Num(nLess2) / 2 * f[i] + SF;
        const Num C = (Num(row[i]) + column[i]) / 2 - e[i];
        SA = (SA + A).value();
        SC = (SC + C).value();
        SE = (SE + E).value();
        hA[i] = (A / (n - 1.0)).value();
        hC[i] = (C / (n - 1.0)).value();
        hE[i] = (E / (n - 1.0)).value();
      }
      // (n - 1) n overflows above 32,768 pairs: the statement then fails.
      const Num pairs = rt::MulL(n - 1, n);
      UA = (SA / pairs).value();
      UC = (SC / pairs).value();
      UE = (SE / pairs).value();
      formed = !trapped::gFaultPending;
    });
    if (!formed) return;

    // rg = N / D with N = (UC - UA)(n - 1) and D = UA + n UB + (n - 1) UC = N + n UE.
    const Figure N = Form([&] { return (Num(UC) - UA) * (n - 1); });
    const Figure D = Form([&] { return Num(Of(N)) + Num(n) * UE; });
    const Figure rg = Form([&] { return Num(Of(N)) / Of(D); });

    // Delta method: rg varies as (N - rg D) / D, and each observation's share of that is
    // its projection's; a sum of squares, so never below 0.
    Figure se_rg, t;
    if (n >= 3) {
      se_rg = Form([&] {
        const Num r = Of(rg), d = Of(D);
        Num sum = 0;
        for (int32_t i = 1; i <= n; ++i) {
          Num share = (1 - r) * (n - 1) * ((Num(hC[i]) - UC) - (Num(hA[i]) - UA));
          share = (share - r * n * (Num(hE[i]) - UE)) / d;
          sum = sum + share * share;
        }
        return 2 * Sqrt(sum) / n;
      });
      // The t value of 95 % limits with n - 2 degrees of freedom.
      t = Form([&] {
        double level = 0.975, df = n - 2.0;
        return Num(math_.STAT_TINV(level, df, false, false));
      });
    }

    Figure z, se_z, z_lcl, z_ucl, lcl, ucl;
    if (rg && std::fabs(*rg) < 1) {
      z = Form([&] {
        const Num r = Of(rg);
        return Ln((1 + r) / (1 - r)) / 2;
      });
      se_z = Form([&] { return Num(Of(se_rg)) / (1 - Pow(Of(rg), 2)); });
      z_lcl = Form([&] { return Num(Of(z)) - Num(Of(t)) * Of(se_z); });
      z_ucl = Form([&] { return Num(Of(t)) * Of(se_z) + Of(z); });
      if (z_lcl) lcl = concordance::Tanh(*z_lcl);
      if (z_ucl) ucl = concordance::Tanh(*z_ucl);
    } else if (rg) {
      const concordance::Limits bound = concordance::LimitsAtBound(*rg, se_rg);
      lcl = bound.lower;
      ucl = bound.upper;
    }
    PutSlot(out.rg, rg);
    PutSlot(out.se_rg, se_rg);
    PutSlot(out.z, z);
    PutSlot(out.se_z, se_z);
    PutSlot(out.z_lcl, z_lcl);
    PutSlot(out.z_ucl, z_ucl);
    PutSlot(out.lcl, lcl);
    PutSlot(out.ucl, ucl);
  }

 private:
  // The distance function of the current code.
  Num g(Num v) {
    switch (code_) {
      case 1: return math_.FUNC_Sq(Arg(v));
      case 2: return math_.FUNC_Abs(Arg(v));
      case 3:
      case 5: return math_.FUNC_Power(Arg(v), P_);
      case 4: return Pow(v, 2);
      default: {
        // Huber: quadratic within c, linear beyond.
        if (Abs(v) <= c_) return Pow(v, 2) / 2;
        Num linear = c_ * Abs(v);
        return linear - Pow(c_, 2) / 2;
      }
    }
  }


  MathFunc& math_;
  const int32_t n_;
  const DoubleArray& x_;
  const DoubleArray& y_;
  double c_ = 0;
  int32_t code_ = 0;
  double P_ = 0;
};

}  // namespace

void MathFunc::STAT_GCCC(int32_t n, const DoubleArray& x, const DoubleArray& y, double& rg,
                         double& se_rg, double& z, double& se_z, double& z_lcl, double& z_ucl,
                         double& lcl, double& ucl, int32_t code, double P) {
  if (code < 1 || code > 6) return;
  Concordance work(*this, n, x, y);
  if (code >= 4) work.Prelude();
  work.Variant(code, P,
               Outputs<VariableSlot>{{rg}, {se_rg}, {z}, {se_z}, {z_lcl}, {z_ucl}, {lcl}, {ucl}});
}

void MathFunc::STAT_GCCC2(int32_t n, const DoubleArray& x, const DoubleArray& y, DoubleArray& rg,
                          DoubleArray& se_rg, DoubleArray& z, DoubleArray& se_z,
                          DoubleArray& z_lcl, DoubleArray& z_ucl, DoubleArray& lcl,
                          DoubleArray& ucl, double P) {
  Concordance work(*this, n, x, y);
  work.Prelude();
  // Element k: the distance code and its exponent; element 5 is the truncated absolute
  // distance, the truncated power with exponent 1.
  struct Element {
    int32_t code;
    bool ownExponent;
  };
  const Element elements[] = {{1, true}, {2, true}, {3, true}, {4, true},
                              {5, false}, {5, true}, {6, true}};
  for (long k = 1; k <= 7; ++k) {
    const Element& e = elements[k - 1];
    work.Variant(e.code, e.ownExponent ? P : 1.0,
                 Outputs<ElementSlot>{{rg, k}, {se_rg, k}, {z, k}, {se_z, k}, {z_lcl, k},
                                      {z_ucl, k}, {lcl, k}, {ucl, k}});
  }
}

}  // namespace calvora
