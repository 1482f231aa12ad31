// Matrices on plain arrays: the three Msg-reporting members with their texts and trapped
// errors, and the two tridiagonal solvers with their pivot tests and limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"

namespace {

using calvora::MathFunc;
using rt::DoubleArray;
using rt::Variant;
using Rows = std::vector<std::vector<double>>;

// A matrix at rows and columns 1..; `lower` 0 adds a row and column 0 full of junk.
DoubleArray FromRows(const Rows& rows, long lower = 1) {
  // The column count comes from the first row, so there must be at least one row, and the others
  // need at least as many values.
  const long n = static_cast<long>(rows.size());
  const long m = static_cast<long>(rows[0].size());
  DoubleArray a(lower, n, lower, m);
  // With a lower bound of 0 the loops below skip row 0 and column 0, so they stay at 99, and a
  // member that read them would give a visibly wrong result.
  a.fill(99);
  for (long i = 1; i <= n; ++i)
    for (long j = 1; j <= m; ++j) a(i, j) = rows[i - 1][j - 1];
  return a;
}

// Walks the array's own bounds, so a result that began at 0 would come back one row and one column
// too large and fail against a 1-based expectation.
Rows RowsOf(const DoubleArray& a) {
  Rows rows;
  for (long i = a.lbound(1); i <= a.ubound(1); ++i) {
    std::vector<double> row;
    for (long j = a.lbound(2); j <= a.ubound(2); ++j) row.push_back(a(i, j));
    rows.push_back(row);
  }
  return rows;
}

// The tolerance is relative above 1 and absolute below it: an expected 1e300 allows 1e286, an
// expected 0 allows 1e-14. The size checks are ASSERTs because the loops index both tables by the
// size of `got`; a failure ends this helper, not the calling test.
void ExpectNear(const Rows& got, const Rows& expected, const std::string& name) {
  ASSERT_EQ(got.size(), expected.size()) << name;
  for (size_t i = 0; i < got.size(); ++i) {
    ASSERT_EQ(got[i].size(), expected[i].size()) << name;
    for (size_t j = 0; j < got[i].size(); ++j)
      EXPECT_NEAR(got[i][j], expected[i][j], 1e-14 * std::max(1.0, std::fabs(expected[i][j])))
          << name << " (" << i + 1 << ", " << j + 1 << ")";
  }
}

// Callers pass the number with the leading blank that rt::Str gives it (" 9"), so two blanks
// follow the colon in the expected text.
std::string ErrorText(const std::string& number, const std::string& description) {
  return "Error found:\r\n   Number: " + number + "\r\n   Description: " + description +
         "\r\n   Source: Calvora";
}

class PlainMatrixTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test. The stale text in `msg` shows whether a member
  // replaces the old message or merely adds to it.
  MathFunc math;
  std::string msg = "left over";
};

TEST_F(PlainMatrixTest, TransposeUsesRowsAndColumnsFromOne) {
  // Starts with one dimension, 0 to 0, so the transpose passes only if the member gives it new
  // bounds, here 1..3 by 1..2.
  DoubleArray result(0, 0);
  ASSERT_TRUE(math.Matrix_Transpose(FromRows({{1, 2, 3}, {4, 5, 6}}), result, msg));
  EXPECT_EQ(msg, "Normal end");
  EXPECT_EQ(result.lbound(1), 1);
  EXPECT_EQ(result.lbound(2), 1);
  EXPECT_EQ(RowsOf(result), (Rows{{1, 4}, {2, 5}, {3, 6}}));

  // Row and column 0 of a 0-based array are ignored.
  ASSERT_TRUE(math.Matrix_Transpose(FromRows({{1, 2}, {3, 4}}, 0), result, msg));
  EXPECT_EQ(RowsOf(result), (Rows{{1, 3}, {2, 4}}));
}

TEST_F(PlainMatrixTest, InvertTakesTheFirstNonZeroPivot) {
  struct Case {
    const char* name;
    Rows matrix;
    long lower;
    Rows inverse;
  } cases[] = {
      {"rows exchanged for the first pivot", {{0, 1}, {1, 0}}, 1, {{0, 1}, {1, 0}}},
      {"2 x 2", {{4, 7}, {2, 6}}, 1, {{0.6, -0.7}, {-0.2, 0.4}}},
      {"0-based array", {{4, 7}, {2, 6}}, 0, {{0.6, -0.7}, {-0.2, 0.4}}},
      {"tiny pivot accepted", {{1e-300, 0}, {0, 2}}, 1, {{1e300, 0}, {0, 0.5}}},
      {"3 x 3", {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}}, 1,
       {{-1.0 / 3, 1.0 / 3, 1.0 / 3}, {2.0 / 3, -2.0 / 3, 1.0 / 3}, {-1.0 / 3, 4.0 / 3, -2.0 / 3}}},
  };
  for (const auto& c : cases) {
    // The inversion works in its argument, so each case gets its own array, kept by name for the
    // identity check below. For {4, 7}, {2, 6} the first pivot turns the rows into {1, 1.75} and
    // {0, 2.5}; dividing by 2.5 and clearing 1.75 leaves the identity.
    DoubleArray m = FromRows(c.matrix, c.lower);
    DoubleArray result;
    ASSERT_TRUE(math.Matrix_Invert(m, result, msg)) << c.name << ": " << msg;
    EXPECT_EQ(msg, "Normal end") << c.name;
    ExpectNear(RowsOf(result), c.inverse, c.name);
    // Matrix1 has been reduced to the identity in place.
    for (long i = 1; i <= static_cast<long>(c.matrix.size()); ++i)
      for (long j = 1; j <= static_cast<long>(c.matrix.size()); ++j)
        EXPECT_NEAR(m(i, j), i == j ? 1 : 0, 1e-15) << c.name;
  }
}

TEST_F(PlainMatrixTest, InvertReportsShapeAndSingularity) {
  DoubleArray result(5, 6);  // left as passed when the shape is refused
  DoubleArray m = FromRows({{1, 2, 3}, {4, 5, 6}});
  EXPECT_FALSE(math.Matrix_Invert(m, result, msg));
  EXPECT_EQ(msg, "Number of rows and columns has to be equal");
  // The shape test comes before Result is given new bounds, so the 5..6 passed in survive.
  EXPECT_EQ(result.lbound(), 5);
  EXPECT_EQ(result.ubound(), 6);

  // Column 1 holds nothing but zeros, so the pivot search runs past row 2 and the member stops at
  // its first column.
  m = FromRows({{0, 1}, {0, 2}});
  EXPECT_FALSE(math.Matrix_Invert(m, result, msg));
  EXPECT_EQ(msg, "Singular matrix");
}

TEST_F(PlainMatrixTest, MultiplyChecksTheInnerDimension) {
  DoubleArray result;
  // Three columns on the left meet two rows on the right, so no element is computed.
  EXPECT_FALSE(math.Matrix_Multiply(FromRows({{1, 2, 3}, {4, 5, 6}}),
                                    FromRows({{1, 2, 3}, {4, 5, 6}}), result, msg));
  EXPECT_EQ(msg, "Rows of matrix 1 is not equal to columns of matrix 2");

  // The right factor is the 3 x 3 identity with a column of ones added, so the product repeats the
  // left matrix and appends its row sums, 6 and 15.
  ASSERT_TRUE(math.Matrix_Multiply(FromRows({{1, 2, 3}, {4, 5, 6}}),
                                   FromRows({{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}), result, msg));
  EXPECT_EQ(msg, "Normal end");
  EXPECT_EQ(RowsOf(result), (Rows{{1, 2, 3, 6}, {4, 5, 6, 15}}));
}

TEST_F(PlainMatrixTest, TrappedErrorsGiveTheErrorFoundText) {
  // Has no second dimension, so asking for that upper bound raises error 9.
  const DoubleArray oneDimension = DoubleArray::of({1, 2, 3}, 1);
  // Both upper bounds are 3, so the square test passes; the error comes when the pivot search
  // reads element (1, 1), below the lower bound.
  DoubleArray fromTwo(2, 3, 2, 3);
  fromTwo.fill(1);
  DoubleArray result;
  struct Case {
    const char* name;
    std::function<bool()> call;
    std::string expected;
  } cases[] = {
      {"transpose of a 1-D array", [&] { return math.Matrix_Transpose(oneDimension, result, msg); },
       ErrorText(" 9", "Subscript out of range")},
      {"invert from index 2", [&] { return math.Matrix_Invert(fromTwo, result, msg); },
       ErrorText(" 9", "Subscript out of range")},
      {"multiply of an array without elements",
       [&] { return math.Matrix_Multiply(DoubleArray(), fromTwo, result, msg); },
       ErrorText(" 9", "Subscript out of range")},
      {"multiply past the double range",
       [&] { return math.Matrix_Multiply(FromRows({{1e200}}), FromRows({{1e200}}), result, msg); },
       ErrorText(" 6", "Overflow")},
  };
  for (const auto& c : cases) {
    // Three of the cases expect the same text. Without this reset, a member that left `msg` alone
    // would pass on the message of the case before it.
    msg = "left over";
    EXPECT_FALSE(c.call()) << c.name;
    EXPECT_EQ(msg, c.expected) << c.name;
  }
}

TEST_F(PlainMatrixTest, ResultKeepsWhatWasWrittenBeforeAnError) {
  DoubleArray result;
  EXPECT_FALSE(math.Matrix_Multiply(FromRows({{1, 0}, {0, 1e300}}), FromRows({{2, 0}, {0, 1e300}}),
                                    result, msg));
  // Elements are formed row by row: (1, 1) is 1 * 2 + 0 * 0 = 2 and is stored long before (2, 2)
  // needs 1e300 * 1e300, which no double can hold.
  EXPECT_EQ(result(1, 1), 2);
  EXPECT_EQ(msg, ErrorText(" 6", "Overflow"));
}

// The system with diagonal 2 and off-diagonals -1 whose solution is 1, 2, ..., n.
struct TriSystem {
  // Sub-diagonal, diagonal, super-diagonal and right side, indexed by row. The first element of
  // `a` and the last of `c` lie outside the matrix, and the solvers do not read them.
  DoubleArray a, b, c, r;
};
// `lower` is 1 for Matrix_TriDiag and 0 for Matrix_TriDiagonal.
TriSystem Laplacian(long n, long lower) {
  TriSystem s{DoubleArray(lower, lower + n - 1), DoubleArray(lower, lower + n - 1),
              DoubleArray(lower, lower + n - 1), DoubleArray(lower, lower + n - 1)};
  s.a.fill(-1);
  s.b.fill(2);
  s.c.fill(-1);
  s.r.fill(0);
  // With u(i) = i an inner row gives -(i - 1) + 2i - (i + 1) = 0, while the last lacks its right
  // neighbour and gives -(n - 1) + 2n = n + 1. For n = 4 the right side is 0, 0, 0, 5.
  s.r(lower + n - 1) = n + 1;
  return s;
}

TEST_F(PlainMatrixTest, TriDiagSolvesOneBasedSystems) {
  // 1 skips both loops of the solver, and 500 uses the last element of its work array.
  for (long n : {1L, 2L, 4L, 500L}) {
    TriSystem s = Laplacian(n, 1);
    if (n == 1) s.r(1) = 2;
    DoubleArray u(1, n);
    ASSERT_TRUE(math.Matrix_TriDiag(s.a, s.b, s.c, s.r, u, static_cast<int32_t>(n))) << n;
    for (long i = 1; i <= n; ++i) ASSERT_NEAR(u(i), i, 1e-9 * n) << "n " << n << " row " << i;
    EXPECT_EQ(s.b(1), 2) << "inputs are not changed";
  }
}

TEST_F(PlainMatrixTest, TriDiagZeroPivotsAndRowLimit) {
  TriSystem s = Laplacian(3, 1);
  DoubleArray u(1, 3);
  u.fill(-7);
  s.b(1) = 0;
  EXPECT_FALSE(math.Matrix_TriDiag(s.a, s.b, s.c, s.r, u, 3));
  EXPECT_EQ(u(1), -7) << "nothing is written";

  s = Laplacian(3, 1);
  s.b(2) = 0.5;  // 0.5 - (-1)(-1/2) = 0
  EXPECT_FALSE(math.Matrix_TriDiag(s.a, s.b, s.c, s.r, u, 3));
  // u(1) became 0 / 2 = 0. Row 2 stops at its pivot before its own element is stored, so the -7
  // stays from there on.
  EXPECT_EQ(u(1), 0) << "rows before the zero pivot are written";
  EXPECT_EQ(u(3), -7);

  s = Laplacian(501, 1);
  DoubleArray big(1, 501);
  big.fill(-7);
  try {
    // Nothing in this solver traps errors: storing the factor of row 501 goes past the work array,
    // and the error reaches the caller.
    math.Matrix_TriDiag(s.a, s.b, s.c, s.r, big, 501);
    ADD_FAILURE() << "n = 501 ran past the work array";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::kSubscriptOutOfRange);
  }
  // These are values of the forward pass, not a solution, because back substitution never started;
  // u(500) is 0, as the right side is 0 up to there.
  EXPECT_NE(big(500), -7) << "u(1..500) are written before the failure";
  EXPECT_EQ(big(501), -7);
}

TEST_F(PlainMatrixTest, TriDiagonalSolvesInPlace) {
  TriSystem s = Laplacian(4, 0);
  ASSERT_TRUE(math.Matrix_TriDiagonal(4, s.a, s.b, s.c, s.r, 1E-11));
  for (long i = 0; i < 4; ++i) EXPECT_NEAR(s.r(i), i + 1, 1e-12) << i;
  // a(1) = -1 / 2 = -0.5 and b(1) = 2 - (-0.5)(-1) = 1.5. A second solve therefore needs fresh
  // arrays.
  EXPECT_EQ(s.a(1), -0.5) << "multipliers overwrite the sub-diagonal";
  EXPECT_EQ(s.b(1), 1.5) << "reduced pivots overwrite the diagonal";
  EXPECT_EQ(s.c(0), -1) << "the super-diagonal is kept";

  // n = 1 checks b(0) and divides.
  DoubleArray a(0, 0), b = DoubleArray::of({4}), c(0, 0), d = DoubleArray::of({10});
  ASSERT_TRUE(math.Matrix_TriDiagonal(1, a, b, c, d, Variant()));
  EXPECT_EQ(d(0), 2.5);
}

TEST_F(PlainMatrixTest, TriDiagonalPivotTestIsSigned) {
  // A first pivot of -4 fails at once and changes nothing.
  TriSystem s = Laplacian(3, 0);
  s.b(0) = -4;
  EXPECT_FALSE(math.Matrix_TriDiagonal(3, s.a, s.b, s.c, s.r, 1E-11));
  // The first pivot is tested before row 1 is touched, so the caller's arrays can be used again
  // after this failure.
  EXPECT_EQ(s.a(1), -1);
  EXPECT_EQ(s.b(0), -4);

  // A pivot equal to the tolerance passes; the tolerance may come as a text.
  s = Laplacian(2, 0);
  s.b(1) = 2.5;  // reduced pivot 2.5 - 0.5 = 2
  // Both pivots sit exactly on the limit, b(0) = 2 and the reduced b(1) = 2, and pass because the
  // comparison is a strict less-than.
  EXPECT_TRUE(math.Matrix_TriDiagonal(2, s.a, s.b, s.c, s.r, Variant("2")));

  // A later pivot below the tolerance: rows up to it are already changed.
  s = Laplacian(3, 0);
  s.b(1) = 0.25;  // reduced pivot 0.25 - 0.5 = -0.25
  EXPECT_FALSE(math.Matrix_TriDiagonal(3, s.a, s.b, s.c, s.r, 0.0));
  // The flag set in row 1 is read at the start of row 2, so row 1 is finished, its right side
  // included, and a(2) keeps its -1.
  EXPECT_EQ(s.a(1), -0.5);
  EXPECT_EQ(s.b(1), -0.25);
  EXPECT_EQ(s.a(2), -1);

  s = Laplacian(2, 0);
  try {
    // The tolerance is converted before any pivot is tested and outside any trap, so a bad text
    // raises an error and does not return false.
    math.Matrix_TriDiagonal(2, s.a, s.b, s.c, s.r, Variant("tight"));
    ADD_FAILURE() << "a text that is not a number";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::kTypeMismatch);
  }
}

}  // namespace
