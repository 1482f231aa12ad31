// LP_SimplexMethod: a linear program solved by the two-phase simplex method on a full tableau
// with slack, surplus and artificial variables, reported as text.
//
// Tableau layout (rows 1..M constraints, M+1 the phase-1 objective, M+2 the objective):
//   columns 1..N            user variables
//   columns N+1..N+L        slacks of the <= rows (row i in column N+i)
//   columns N+L+1..N+L+G    surpluses of the >= rows (row i in column N+i-E)
//   columns N+L+G+1..N+M+G  artificials of the = and >= rows (row i in column N+G+i)
//   column R = N+M+G+1      right-hand sides
// Variables are numbered by their column, and the report uses those numbers. Sizes are 16-bit
// quantities, so a tableau 32768 or more columns wide is an overflow.
//
// Two guards beyond the textbook method: a negative right-hand side is refused (the method
// starts from the slacks and artificials at the right-hand sides, so it would pivot from an
// infeasible point and could call an infeasible answer optimal), and the number of pivots is
// capped, since the entering and leaving rules have no protection against cycling.
#include <cmath>
#include <string>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace calvora {
namespace {

constexpr char kCrLf[] = "\r\n";
constexpr double kEpsilon = 1E-7;
constexpr double kNoRatio = 1E+38;
constexpr char kNumber[] = "####0.0###";
constexpr char kIndex[] = "##.";

// Sizes and column numbers live in 16 bits.
int Int16(long v) {
  if (v < -32768 || v > 32767) rt::Raise(rt::kOverflow);
  return static_cast<int>(v);
}

double Round7(double v) { return rt::Int(rt::Chk(v * 10000000) + 0.5) / 10000000; }

enum class Outcome { Optimal, Unlimited, Infeasible, PivotLimit };

const char* OutcomeText(Outcome o) {
  switch (o) {
    case Outcome::Optimal: return "Optimal solution found";
    case Outcome::Unlimited: return "Unlimited solution";
    case Outcome::Infeasible: return "No feasible solution";
    case Outcome::PivotLimit: return "Pivot limit reached";
  }
  return "";
}

class SimplexRun {
 public:
  SimplexRun(const DoubleArray& coefficients, const DoubleArray& objectives,
             const DoubleArray& rhs, const rt::Array<int16_t>& md, bool maximize)
      : coefficients_(coefficients), objectives_(objectives), rhs_(rhs) {
    L = md(1);
    E = md(2);
    G = md(3);
    M = rt::CInt(rhs.ubound(1));
    N = rt::CInt(coefficients.ubound(2));
    S = maximize ? -1 : 1;
    R = Int16(long{N} + M + G + 1);
    V = Int16(long{N} + L + G);
    T.redim(0, Int16(long{M} + 2), 0, R);
    B.redim(0, Int16(long{M} + 2));
    // Generous for any run that does not cycle: far more pivots than rows and columns.
    maxPivots_ = 1000 + 50 * (long{M} + R);
  }

  void setUp() {
    const int z1 = M + 1;
    for (int i = 1; i <= M; ++i) {
      for (int j = 1; j <= N; ++j) {
        T(i, j) = coefficients_(i, j);
        if (i > L) T(z1, j) = rt::Chk(T(z1, j) - T(i, j));
      }
      if (i <= L) {
        B(i) = N + i;
        T(i, N + i) = 1;
      } else {
        B(i) = Int16(long{N} + G + i);
        T(i, Int16(long{N} + G + i)) = 1;
        if (i > L + E) {
          T(i, N + i - E) = -1;
          T(z1, N + i - E) = 1;
        }
      }
    }
    for (int i = 1; i <= M; ++i) T(i, R) = rhs_(i);
    for (int j = 1; j <= N; ++j) T(M + 2, j) = S * objectives_(j);
  }

  // Pieces 1 to 7: the problem as stated and the numbering of the variables.
  void reportProblem(std::string& out) const {
    out = std::string("Revised Simplex") + kCrLf + kCrLf + kCrLf + "Linear Matrix:" + kCrLf + kCrLf;
    for (int h = 1; h <= M; ++h) {
      for (int j = 1; j <= N; ++j) {
        double c = T(h, j);
        if (c == 0) continue;
        out += c > 0 ? "+" : "-";
        out += rt::Format(std::fabs(c), kNumber) + "X" + rt::Format(j, kIndex) + "  ";
      }
      out += h <= L ? "<=  " : h <= L + E ? "=  " : ">=  ";
      out += rt::Format(rhs_(h), kNumber) + kCrLf;
    }
    out += std::string(kCrLf) + kCrLf + "Variables:" + kCrLf + kCrLf;
    out += "User variables from 1 to" + rt::Str(N) + kCrLf;
    if (L != 0) out += "Free variables from " + rt::Str(N + 1) + " to " + rt::Str(N + L) + kCrLf;
    if (G != 0)
      out += "Residual variables from " + rt::Str(N + L + 1) + " to " + rt::Str(N + L + G) + kCrLf;
    if (M != L)
      out += "Artificial variables from " + rt::Str(N + L + G + 1) + " to " +
             rt::Str(long{N} + M + G) + kCrLf;
  }

  // The first row whose right-hand side is below 0, or 0 when there is none.
  int negativeRightHandSide() const {
    for (int i = 1; i <= M; ++i)
      if (T(i, R) < 0) return i;
    return 0;
  }

  // Phase 1 (when there are artificial variables), removal of the artificials that remain,
  // phase 2.
  Outcome solve() {
    if (M != L) {
      Outcome o = iterate(M + 1);
      if (o != Outcome::Optimal) return o;
      for (int r = 1; r <= M; ++r) {
        if (B(r) <= V) continue;
        if (T(r, R) > kEpsilon) return Outcome::Infeasible;
        // A redundant row keeps its artificial when no column can replace it.
        for (int j = 1; j <= V; ++j) {
          if (std::fabs(T(r, j)) > kEpsilon) {
            pivot(r, j);
            break;
          }
        }
      }
    }
    return iterate(M + 2);
  }

  // Pieces 8 to 10 and the outputs of an optimum.
  void reportSolution(std::string& out, DoubleArray& solution, double& objective) const {
    out += std::string(kCrLf) + kCrLf + "Solution:" + kCrLf + kCrLf + "Primals" + kCrLf;
    bool slackHeading = false;
    for (int j = 1; j <= V; ++j) {
      int i = basisRow(j);
      if (i == 0) continue;
      if (j > N && !slackHeading) {
        out += std::string(kCrLf) + "Surplus/Slack" + kCrLf;
        slackHeading = true;
      }
      out += "X" + rt::Format(j, kIndex) + " = " + rt::Format(Round7(T(i, R)), kNumber) + kCrLf;
    }
    if (L != 0) {
      out += std::string(kCrLf) + "Duals" + kCrLf;
      for (int h = 1; h <= L; ++h)
        out += "b" + rt::Format(h, kIndex) + " = " +
               rt::Format(Round7(-S * T(M + 2, N + h)), kNumber) + kCrLf;
    }
    objective = Round7(-S * T(M + 2, R));
    out += std::string(kCrLf) + "Objective function (Z): " + rt::Format(objective, kNumber);
    solution.redim(0, R);
    for (int j = 1; j <= V; ++j) {
      int i = basisRow(j);
      if (i != 0) solution(j) = T(i, R);
    }
  }

 private:
  int basisRow(int column) const {
    for (int i = 1; i <= M; ++i)
      if (B(i) == column) return i;
    return 0;
  }

  // Most negative entry of row z below -epsilon (lowest column on ties), smallest ratio (first
  // row on ties), until no entry is below -epsilon.
  Outcome iterate(int z) {
    for (;;) {
      double min = -kEpsilon;
      int q = 0;
      for (int j = 1; j <= V; ++j) {
        if (T(z, j) < min) {
          q = j;
          min = T(z, j);
        }
      }
      if (min == -kEpsilon) return Outcome::Optimal;
      double ratio = kNoRatio;
      int p = 0;
      for (int i = 1; i <= M; ++i) {
        if (T(i, q) > kEpsilon) {
          double r = rt::Div(T(i, R), T(i, q));
          if (r < ratio) {
            p = i;
            ratio = r;
          }
        }
      }
      if (ratio == kNoRatio) return Outcome::Unlimited;
      if (pivots_ >= maxPivots_) return Outcome::PivotLimit;
      pivot(p, q);
    }
  }

  void pivot(int p, int q) {
    ++pivots_;
    const double a = T(p, q);
    for (int h = 1; h <= M + 2; ++h) {
      if (h == p) continue;
      for (int m = 1; m <= R; ++m) {
        if (m == q) continue;
        double v = rt::Chk(T(h, m) - rt::Div(rt::Chk(T(p, m) * T(h, q)), a));
        T(h, m) = std::fabs(v) < kEpsilon ? 0 : v;
      }
    }
    for (int m = 1; m <= R; ++m) T(p, m) = rt::Div(T(p, m), a);
    for (int h = 1; h <= M + 2; ++h) T(h, q) = 0;
    T(p, q) = 1;
    B(p) = q;
  }

  const DoubleArray& coefficients_;
  const DoubleArray& objectives_;
  const DoubleArray& rhs_;
  int L = 0, E = 0, G = 0, M = 0, N = 0, S = 1, R = 0, V = 0;
  DoubleArray T, B;
  long pivots_ = 0;
  long maxPivots_ = 0;
};

}  // namespace

bool MathFunc::LP_SimplexMethod(const DoubleArray& Coefficients, const DoubleArray& Objectives,
                                const DoubleArray& RHS, const rt::Array<int16_t>& MD,
                                bool Maximize, std::string& Msg, std::string& Output,
                                DoubleArray& Solution, double& ObjFunction) {
  try {
    SimplexRun run(Coefficients, Objectives, RHS, MD, Maximize);
    run.setUp();
    run.reportProblem(Output);
    if (int row = run.negativeRightHandSide()) {
      Msg = "Negative right-hand side in row " + std::to_string(row);
      return false;
    }
    Outcome outcome = run.solve();
    if (outcome == Outcome::Optimal) run.reportSolution(Output, Solution, ObjFunction);
    Msg = OutcomeText(outcome);
    return outcome == Outcome::Optimal;
  } catch (const rt::Error& e) {
    const std::string source = e.source().empty() ? kLibrarySource : e.source();
    std::string text = std::string("Internal Error!") + kCrLf + " Number: " + rt::Str(e.number()) +
                       kCrLf + " Description: " + e.description() + kCrLf + " Source: " + source;
    Output += std::string(kCrLf) + kCrLf + text;
    Msg = text;
    return false;
  }
}

}  // namespace calvora
