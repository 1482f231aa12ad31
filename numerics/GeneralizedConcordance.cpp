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
// Both members always complete: every statement runs trapped (Trapped.h). The distance
// functions of codes 1, 2, 3 and 5 are the class's own FUNC_Sq, FUNC_Abs and FUNC_Power.
#include <cstdint>
#include <vector>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "numerics/Trapped.h"
#include "platform/runtime/Arith.h"

namespace calvora {
namespace {

using trapped::Abs;
using trapped::Arg;
using trapped::Exp;
using trapped::Ln;
using trapped::Num;
using trapped::Pow;
using trapped::Run;
using trapped::Set;
using trapped::Sqrt;

// One output of a variant: a caller's variable, or an element of a caller's array (which may
// lack the index, failing the statements that touch it).
struct VariableSlot {
  double& target;
  double get() const { return target; }
  void set(double v) const { target = v; }
};
struct ElementSlot {
  DoubleArray& target;
  long k;
  double get() const { return target(k); }
  void set(double v) const { target(k) = v; }
};

// x(1..n) of a caller's array read once: the value of each index the array holds.
class Column {
 public:
  Column(const DoubleArray& a, int32_t n)
      : values_(static_cast<size_t>(n > 0 ? n : 0) + 1), held_(values_.size(), false) {
    for (int32_t i = 1; i <= n; ++i) {
      try {
        values_[static_cast<size_t>(i)] = a(i);
        held_[static_cast<size_t>(i)] = true;
      } catch (const rt::Error&) {
      }
    }
  }
  bool holds(int32_t i) const { return held_[static_cast<size_t>(i)]; }
  double at(int32_t i) const { return values_[static_cast<size_t>(i)]; }

 private:
  std::vector<double> values_;
  std::vector<bool> held_;
};

template <class Slot>
struct Outputs {
  Slot rg, se_rg, z, se_z, z_lcl, z_ucl, lcl, ucl;
};

// A statement storing into an output slot.
template <class Slot, class Expression>
void SetSlot(const Slot& slot, Expression&& expression) {
  Run([&] { slot.set(expression().value()); });
}

// A statement storing into a(i); a missing element fails the statement like any other step.
template <class Expression>
void SetAt(DoubleArray& a, long i, Expression&& expression) {
  Run([&] { a(i) = expression().value(); });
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
    const bool truncated = code == 4 || code == 5;
    DoubleArray dt, st, xt, yt, A, B, C, hA, hB, hC;
    for (DoubleArray* a : {&A, &B, &C, &hA, &hB, &hC}) Run([&] { a->redim(1, n); });
    if (truncated) {
      for (DoubleArray* a : {&dt, &st, &xt, &yt}) Run([&] { a->redim(1, n); });
      for (int32_t i = 1; i <= n; ++i) {
        SetAt(dt, i, [&] { return Num(x_(i)) - y_(i); });
        Run([&] { if (Abs(Num(x_(i)) - y_(i)) > c_) dt(i) = c_; });
        SetAt(st, i, [&] { return Num(x_(i)) + y_(i); });
        Run([&] { if (Abs(Num(x_(i)) + y_(i)) > c_) st(i) = c_; });
        Run([&] {
          if (Abs(2 * Num(x_(i))) > c_ || Abs(2 * Num(y_(i))) > c_) {
            xt(i) = c_ / 2;
            yt(i) = c_ / 2;
          } else {
            xt(i) = x_(i);
            yt(i) = y_(i);
          }
        });
      }
    }

    // The three kinds of term for observation j (and the cross terms of row i with j).
    auto pairDifference = [&](int32_t j) {
      return truncated ? g(dt(j)) : g(Num(x_(j)) - y_(j));
    };
    auto pairSum = [&](int32_t j) { return truncated ? g(st(j)) : g(Num(x_(j)) + y_(j)); };
    auto doubledX = [&](int32_t j) { return truncated ? g(2 * Num(xt(j))) : g(2 * Num(x_(j))); };
    auto doubledY = [&](int32_t j) { return truncated ? g(2 * Num(yt(j))) : g(2 * Num(y_(j))); };
    auto cross = [&](Num argument) {
      if (truncated && Abs(argument) > c_) return g(c_);
      return g(argument);
    };

    // S1 and S2 run over every j whatever the row: one pass gives every row's sums.
    double S1 = 0, S2 = 0;
    for (int32_t j = 1; j <= n; ++j) {
      Set(S1, [&] {
        Num half = S1 + 0.5 * pairDifference(j);
        return half - 0.5 * pairSum(j);
      });
      Set(S2, [&] {
        Num quarter = S2 + 0.25 * doubledX(j);
        return quarter + 0.25 * doubledY(j);
      });
    }
    const double nLess2 = static_cast<double>(n) - 2;
    // The n^2 statements of the double loop read x(i) and y(j) from copies made once: a
    // statement whose x(i) or y(j) lies outside the caller's array fails at that read, before
    // anything else, so it is skipped here at once.
    const Column xColumn(x_, n), yColumn(y_, n);
    for (int32_t i = 1; i <= n; ++i) {
      double S3 = 0;
      if (xColumn.holds(i)) {
        const double xi = xColumn.at(i);
        for (int32_t j = 1; j <= n; ++j) {
          if (!yColumn.holds(j)) continue;
          const double yj = yColumn.at(j);
          Set(S3, [&] {
            Num minus = S3 + cross(Num(xi) - yj);
            return minus - cross(Num(xi) + yj);
          });
        }
      }
      SetAt(A, i, [&] {
        Num d = pairDifference(i);
        return Num(nLess2) / 2 * (d - pairSum(i)) + S1;
      });
      SetAt(B, i, [&] {
        Num d = doubledX(i);
        return Num(nLess2) / 4 * (d + doubledY(i)) + S2;
      });
      SetAt(C, i, [&] {
        Num d = pairDifference(i);
        return S3 - (d - pairSum(i));
      });
    }

    double SA = 0, SB = 0, SC = 0, UA = 0, UB = 0, UC = 0;
    for (int32_t i = 1; i <= n; ++i) {
      Set(SA, [&] { return SA + Num(A(i)); });
      Set(SB, [&] { return SB + Num(B(i)); });
      Set(SC, [&] { return SC + Num(C(i)); });
      SetAt(hA, i, [&] { return Num(A(i)) / (n - 1.0); });
      SetAt(hB, i, [&] { return Num(B(i)) / (n - 1.0); });
      SetAt(hC, i, [&] { return Num(C(i)) / (n - 1.0); });
    }
    // (n - 1) n and the other integer products overflow above 32,768 pairs; their
    // statements are then skipped.
    Set(UA, [&] { return Num(SA) / rt::MulL(n - 1, n); });
    Set(UB, [&] { return Num(SB) / rt::MulL(n - 1, n); });
    Set(UC, [&] { return Num(SC) / rt::MulL(n - 1, n); });
    SetSlot(out.rg, [&] {
      Num top = (Num(UC) - UA) * (n - 1);
      return top / (UA + Num(n) * UB + Num(n - 1) * UC);
    });

    // Delta method over the three U-statistics.
    double QA = 0, QB = 0, QC = 0, QAB = 0, QAC = 0, QBC = 0;
    for (int32_t i = 1; i <= n; ++i) {
      Set(QA, [&] { return QA + (Num(hA(i)) - UA) * (Num(hA(i)) - UA); });
      Set(QB, [&] { return QB + (Num(hB(i)) - UB) * (Num(hB(i)) - UB); });
      Set(QC, [&] { return QC + (Num(hC(i)) - UC) * (Num(hC(i)) - UC); });
      Set(QAB, [&] { return QAB + (Num(hA(i)) - UA) * (Num(hB(i)) - UB); });
      Set(QAC, [&] { return QAC + (Num(hA(i)) - UA) * (Num(hC(i)) - UC); });
      Set(QBC, [&] { return QBC + (Num(hB(i)) - UB) * (Num(hC(i)) - UC); });
    }
    double varA = 0, varB = 0, varC = 0, CAB = 0, CAC = 0, CBC = 0;
    auto scaled = [&](double& target, double q) {
      Set(target, [&] {
        Num four = 4 * Num(q);
        return four / Pow(n, 2);
      });
    };
    scaled(varA, QA);
    scaled(varB, QB);
    scaled(varC, QC);
    scaled(CAB, QAB);
    scaled(CAC, QAC);
    scaled(CBC, QBC);

    double N = 0, D = 0, VN = 0, VD = 0, CND = 0, var = 0;
    Set(N, [&] { return (Num(UC) - UA) * (n - 1); });
    Set(D, [&] { return UA + Num(n) * UB + Num(n - 1) * UC; });
    Set(VN, [&] { return Pow(n - 1, 2) * (Num(varC) + varA - 2 * Num(CAC)); });
    Set(VD, [&] {
      Num first = Pow(n, 2) * varB;
      first = first + (Pow(n - 1, 2) * varC + varA);
      Num rest = Num(2.0 * n - 2) * CAC + Num(rt::MulL(2 * n, n - 1)) * CBC;
      return first + rest + Num(2.0 * n) * CAB;
    });
    Set(CND, [&] {
      Num first = Pow(n - 1, 2) * varC;
      Num inner = Num(rt::MulL(1 - n, n - 2)) * CAC + Num(rt::MulL(n - 1, n)) * CBC;
      return first + inner - Num(n - 1) * varA - Num(rt::MulL(n - 1, n)) * CAB;
    });
    // With N or D zero a division by zero comes before the last powers: var stays 0.
    Set(var, [&] {
      Num lead = Num(VD) / Pow(D, 2);
      Num ratio = Num(VN) / Pow(N, 2);
      ratio = ratio - 2 * Num(CND) / (Num(N) * D);
      Num sum = lead + ratio;
      return sum * Pow(out.rg.get(), 2);
    });
    SetSlot(out.se_rg, [&] { return Sqrt(var); });

    // The t value of 95 % limits with n - 2 degrees of freedom; 0 when it cannot be formed.
    double t = 0;
    Run([&] {
      double level = 0.975, df = n - 2.0;
      t = math_.STAT_TINV(level, df, false, false);
    });
    SetSlot(out.z, [&] {
      Num rg = out.rg.get();
      return Ln((1 + rg) / (1 - rg)) / 2;
    });
    SetSlot(out.se_z, [&] {
      Num root = Sqrt(var);
      return root / (1 - Pow(out.rg.get(), 2));
    });
    SetSlot(out.z_lcl, [&] { return Num(out.z.get()) - Num(t) * out.se_z.get(); });
    SetSlot(out.z_ucl, [&] { return Num(t) * out.se_z.get() + out.z.get(); });
    SetSlot(out.lcl, [&] { return Tanh(out.z_lcl.get()); });
    SetSlot(out.ucl, [&] { return Tanh(out.z_ucl.get()); });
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

  static Num Tanh(Num a) {
    Num up = Exp(2 * a) - 1;
    return up / (Exp(2 * a) + 1);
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
