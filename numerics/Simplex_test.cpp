#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

using Int16Array = rt::Array<int16_t>;

// A linear program with rows and variables numbered from 1, as the member reads them.
struct Program {
  DoubleArray coefficients, objectives, rhs;
  Int16Array md;
  bool maximize = false;

  Program(std::vector<std::vector<double>> rows, std::vector<double> c, std::vector<double> b,
          int16_t less, int16_t equal, int16_t greater, bool max) {
    long m = static_cast<long>(rows.size()), n = static_cast<long>(c.size());
    coefficients.redim(0, m, 0, n);
    for (long i = 1; i <= m; ++i)
      for (long j = 1; j <= n; ++j) coefficients(i, j) = rows[i - 1][j - 1];
    c.insert(c.begin(), 0);
    b.insert(b.begin(), 0);
    objectives = DoubleArray::of(c);
    rhs = DoubleArray::of(b);
    md = Int16Array::of({0, less, equal, greater});
    maximize = max;
  }
};

struct Result {
  bool ok = false;
  std::string msg = "untouched", output = "previous";
  DoubleArray solution;
  double objective = -7;
};

Result Solve(const Program& p) {
  MathFunc m;
  Result r;
  r.ok = m.LP_SimplexMethod(p.coefficients, p.objectives, p.rhs, p.md, p.maximize, r.msg,
                            r.output, r.solution, r.objective);
  return r;
}

TEST(SimplexMethod, MaximisationReportsPrimalsDualsAndObjective) {
  Program p({{1, 0}, {0, 2}, {3, 2}}, {3, 5}, {4, 12, 18}, 3, 0, 0, true);
  Result r = Solve(p);
  ASSERT_TRUE(r.ok) << r.msg;
  EXPECT_EQ(r.msg, "Optimal solution found");
  EXPECT_EQ(r.objective, 36);
  ASSERT_EQ(r.solution.lbound(), 0);
  ASSERT_EQ(r.solution.ubound(), 6);
  const double expected[] = {0, 2, 6, 2, 0, 0, 0};
  for (int j = 0; j <= 6; ++j) EXPECT_NEAR(r.solution(j), expected[j], 1e-12) << "Solution(" << j << ")";
  EXPECT_EQ(r.output,
            "Revised Simplex\r\n\r\n\r\nLinear Matrix:\r\n\r\n"
            "+1.0X1.  <=  4.0\r\n"
            "+2.0X2.  <=  12.0\r\n"
            "+3.0X1.  +2.0X2.  <=  18.0\r\n"
            "\r\n\r\nVariables:\r\n\r\n"
            "User variables from 1 to 2\r\n"
            "Free variables from  3 to  5\r\n"
            "\r\n\r\nSolution:\r\n\r\nPrimals\r\n"
            "X1. = 2.0\r\n"
            "X2. = 6.0\r\n"
            "\r\nSurplus/Slack\r\n"
            "X3. = 2.0\r\n"
            "\r\nDuals\r\n"
            "b1. = 0.0\r\n"
            "b2. = 1.5\r\n"
            "b3. = 1.0\r\n"
            "\r\nObjective function (Z): 36.0");
}

TEST(SimplexMethod, TwoPhaseProblemsReachTheirOptimum) {
  struct Case {
    const char* name;
    Program program;
    double objective;
    std::vector<double> solution;  // elements 1..
    std::string variables;         // the Variables section
    std::string tail;              // from "Primals" to the end
  } cases[] = {
      {"minimisation with two >= rows",
       Program({{1, 1}, {1, 3}}, {2, 3}, {4, 6}, 0, 0, 2, false),
       9,
       {3, 1, 0, 0},
       "User variables from 1 to 2\r\n"
       "Residual variables from  3 to  4\r\n"
       "Artificial variables from  5 to  6\r\n",
       "Primals\r\nX1. = 3.0\r\nX2. = 1.0\r\n\r\nObjective function (Z): 9.0"},
      {"maximisation with a <= and an = row",
       Program({{1, 0}, {1, 2}}, {1, 1}, {3, 4}, 1, 1, 0, true),
       3.5,
       {3, 0.5, 0},
       "User variables from 1 to 2\r\n"
       "Free variables from  3 to  3\r\n"
       "Artificial variables from  4 to  4\r\n",
       "Primals\r\nX1. = 3.0\r\nX2. = 0.5\r\n\r\nDuals\r\nb1. = 0.5\r\n"
       "\r\nObjective function (Z): 3.5"},
  };
  for (auto& c : cases) {
    Result r = Solve(c.program);
    ASSERT_TRUE(r.ok) << c.name << ": " << r.msg;
    EXPECT_EQ(r.msg, "Optimal solution found") << c.name;
    EXPECT_EQ(r.objective, c.objective) << c.name;
    for (size_t j = 0; j < c.solution.size(); ++j)
      EXPECT_NEAR(r.solution(static_cast<long>(j) + 1), c.solution[j], 1e-12) << c.name << " " << j + 1;
    EXPECT_NE(r.output.find("Variables:\r\n\r\n" + c.variables + "\r\n\r\nSolution:"), std::string::npos)
        << c.name << "\n" << r.output;
    EXPECT_TRUE(r.output.ends_with(c.tail)) << c.name << "\n" << r.output;
  }
}

TEST(SimplexMethod, FailuresLeaveTheProblemReportAndNoSolution) {
  struct Case {
    const char* name;
    Program program;
    std::string msg;
    std::string matrix;  // the Linear Matrix lines
  } cases[] = {
      {"unbounded", Program({{1, -1}}, {1, 0}, {1}, 1, 0, 0, true), "Unlimited solution",
       "+1.0X1.  -1.0X2.  <=  1.0\r\n"},
      {"infeasible", Program({{1}, {1}}, {1}, {1, 2}, 1, 0, 1, true), "No feasible solution",
       "+1.0X1.  <=  1.0\r\n+1.0X1.  >=  2.0\r\n"},
      {"zero coefficients give no term", Program({{0, 1}, {0, 0}}, {-1, 0}, {2, 0}, 2, 0, 0, false),
       "Unlimited solution", "+1.0X2.  <=  2.0\r\n<=  0.0\r\n"},
  };
  for (auto& c : cases) {
    Result r = Solve(c.program);
    EXPECT_FALSE(r.ok) << c.name;
    EXPECT_EQ(r.msg, c.msg) << c.name;
    EXPECT_TRUE(r.output.starts_with("Revised Simplex\r\n\r\n\r\nLinear Matrix:\r\n\r\n" + c.matrix +
                                     "\r\n\r\nVariables:"))
        << c.name << "\n" << r.output;
    EXPECT_EQ(r.output.find("Solution:"), std::string::npos) << c.name;
    EXPECT_FALSE(r.solution.hasElements()) << c.name;
    EXPECT_EQ(r.objective, -7) << c.name;
  }
}

TEST(SimplexMethod, SolutionIsUnroundedWhileTheReportIsRounded) {
  Program p({{3}}, {1}, {9.0000000003}, 1, 0, 0, true);
  Result r = Solve(p);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.solution(1), 9.0000000003 / 3);
  EXPECT_NE(r.solution(1), 3);
  EXPECT_NE(r.output.find("X1. = 3.0\r\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.objective, 3);
}

TEST(SimplexMethod, RunTimeErrorsBecomeAnInternalErrorText) {
  const std::string overflow =
      "Internal Error!\r\n Number:  6\r\n Description: Overflow\r\n Source: Calvora";
  const std::string subscript =
      "Internal Error!\r\n Number:  9\r\n Description: Subscript out of range\r\n Source: Calvora";

  // MD with two elements fails before the report starts: the text joins the earlier Output.
  Program shortMd({{1}}, {1}, {1}, 1, 0, 0, true);
  shortMd.md = Int16Array::of({0, 1, 0});
  Result r = Solve(shortMd);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.msg, subscript);
  EXPECT_EQ(r.output, "previous\r\n\r\n" + subscript);

  // A tableau of 32768 or more columns overflows the 16-bit sizes.
  Program wide({{1}}, {1}, {1}, 1, 0, 0, true);
  wide.coefficients.redim(0, 1, 0, 32767);
  wide.objectives.redim(0, 32767);
  r = Solve(wide);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.msg, overflow);
  EXPECT_EQ(r.output, "previous\r\n\r\n" + overflow);
}

// Mended: the method starts from the slacks at the right-hand sides, so a negative one would
// pivot from an infeasible point and could end in "Optimal solution found" for a point that
// breaks its row. Such a program is refused after the problem is reported.
TEST(SimplexMethod, NegativeRightHandSideIsRefused) {
  // Maximize x1 with x1 <= 2 and -x1 <= -5 (x1 >= 5): no point satisfies both.
  Program p({{1}, {-1}}, {1}, {2, -5}, 2, 0, 0, true);
  Result r = Solve(p);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.msg, "Negative right-hand side in row 2");
  EXPECT_TRUE(r.output.starts_with(
      "Revised Simplex\r\n\r\n\r\nLinear Matrix:\r\n\r\n+1.0X1.  <=  2.0\r\n-1.0X1.  <=  -5.0\r\n"))
      << r.output;
  EXPECT_EQ(r.output.find("Solution:"), std::string::npos);
  EXPECT_FALSE(r.solution.hasElements());
  EXPECT_EQ(r.objective, -7);
}

// Mended: the entering and leaving rules can cycle on a degenerate program; the pivots are
// capped and the member ends with its own failure text instead of running without end.
TEST(SimplexMethod, CyclingProgramStopsAtThePivotLimit) {
  // A classic degenerate program on which the most-negative-entry rule with first-row ties
  // returns to its starting basis after six pivots.
  Program p({{0.25, -8, -1, 9}, {0.5, -12, -0.5, 3}, {0, 0, 1, 0}}, {-0.75, 20, -0.5, 6}, {0, 0, 1},
            3, 0, 0, false);
  Result r = Solve(p);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.msg, "Pivot limit reached");
  EXPECT_EQ(r.output.find("Solution:"), std::string::npos);
  EXPECT_FALSE(r.solution.hasElements());
}

}  // namespace
}  // namespace calvora
