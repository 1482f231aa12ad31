// The Matrix record members: the worked examples, the 1000 errors with their sources and
// descriptions, and the platform errors that pass through.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"

namespace {

using calvora::MathFunc;
using calvora::Matrix;
using Rows = std::vector<std::vector<double>>;

// Elements 1..r x 1..c, after checking the bounds and that row 0 and column 0 stay 0.
Rows RowsOf(const Matrix& m) {
  // These are expectations rather than assertions, so a wrong bound is reported and the elements
  // are still read afterwards.
  EXPECT_EQ(m.Element.ubound(1), m.r);
  EXPECT_EQ(m.Element.ubound(2), m.c);
  Rows rows;
  // Starts at 0 to visit the unused row and column as well: a 2 x 3 matrix has 12 elements read,
  // of which 6 are returned. The vector for row 0 stays empty and is dropped, so the result can be
  // compared directly with a plain list of rows.
  for (long i = 0; i <= m.r; ++i) {
    std::vector<double> row;
    for (long j = 0; j <= m.c; ++j) {
      if (i == 0 || j == 0)
        EXPECT_EQ(m.Element(i, j), 0) << "unused element (" << i << ", " << j << ")";
      else
        row.push_back(m.Element(i, j));
    }
    if (i > 0) rows.push_back(row);
  }
  return rows;
}

class MatrixRecordTest : public ::testing::Test {
 protected:
  // Flattens the rows into the row-by-row value list that Matrix_CreateMatrix expects. The column
  // count comes from the first row, so there must be at least one row and they must have equal
  // lengths. With {{1, 2}, {3}, {4, 5}} the later values would move up, giving {1, 2}, {3, 4}, {5,
  // 0}.
  Matrix Make(const Rows& rows) {
    std::vector<double> values;
    for (const auto& row : rows) values.insert(values.end(), row.begin(), row.end());
    return math.Matrix_CreateMatrix(static_cast<int16_t>(rows.size()),
                                    static_cast<int16_t>(rows[0].size()), values);
  }
  MathFunc math;
};

TEST_F(MatrixRecordTest, CreateMatrixFillsRowByRowAndLeavesTheRestZero) {
  // Filling stops at whichever ends first, the values or the elements. With three values for a 2 x
  // 2 matrix, the index reaches 3 after element (2, 1), which equals the value count, so (2, 2)
  // keeps its 0.
  struct Case {
    const char* name;
    int16_t m, n;
    std::vector<double> values;
    Rows expected;
  } cases[] = {
      {"2 x 3 full", 2, 3, {1, 2, 3, 4, 5, 6}, {{1, 2, 3}, {4, 5, 6}}},
      {"values run out", 2, 2, {1, 2, 3}, {{1, 2}, {3, 0}}},
      {"single value", 2, 2, {7}, {{7, 0}, {0, 0}}},
      {"no values", 2, 2, {}, {{0, 0}, {0, 0}}},
      {"extra values ignored", 1, 2, {1, 2, 3, 4}, {{1, 2}}},
  };
  for (const auto& c : cases) {
    Matrix m = math.Matrix_CreateMatrix(c.m, c.n, c.values);
    EXPECT_EQ(m.r, c.m) << c.name;
    EXPECT_EQ(m.c, c.n) << c.name;
    EXPECT_EQ(RowsOf(m), c.expected) << c.name;
  }
}

TEST_F(MatrixRecordTest, FailuresRaiseTheirNumberSourceAndDescription) {
  // Default construction is needed for this one, because Matrix_CreateMatrix refuses a dimension
  // of 0. It still counts as square (0 = 0), so Matrix_InvertMatrix passes its own shape check and
  // fails later, in the determinant.
  const Matrix never;  // r = c = 0, no elements
  const Matrix m23 = Make({{1, 2, 3}, {4, 5, 6}});
  const Matrix m32 = Make({{1, 2}, {3, 4}, {5, 6}});
  // Row 2 is twice row 1. Elimination here uses factors such as 0.5 that doubles hold exactly, so
  // the last pivot is exactly 0; that matters because Matrix_InvertMatrix compares the determinant
  // with 0 without a tolerance.
  const Matrix singular = Make({{1, 2, 3}, {2, 4, 6}, {1, 0, 1}});
  const std::string createText = "Cannot create matrix with dimention = 0!";
  struct Case {
    const char* name;
    std::function<void()> call;
    int number;
    std::string source, description;
  } cases[] = {
      {"create m = 0", [&] { math.Matrix_CreateMatrix(0, 3); }, 1000, "MatrixLib - CreateMatrix", createText},
      {"create n = 0", [&] { math.Matrix_CreateMatrix(3, 0, {1}); }, 1000, "MatrixLib - CreateMatrix", createText},
      {"add 2x3 + 3x2", [&] { math.Matrix_AddMatrix(m23, m32); }, 1000, "MatrixLib - AddMatrix",
       "Cannot add matrices of different dimentions!"},
      {"subtract 2x3 - 3x2", [&] { math.Matrix_SubMatrix(m23, m32); }, 1000, "MatrixLib - SubMatrix",
       "Cannot subtract matrices of different dimentions!"},
      {"multiply 2x3 by 2x3", [&] { math.Matrix_MultiplyMatrix(m23, m23); }, 1000,
       "MatrixLib - MultiplyMatrix", "Matrices not comparable for multiplication!"},
      {"determinant 2x3", [&] { math.Matrix_Determinant(m23); }, 1000, "MatrixLib - Determinant",
       "Cannot calculate Determinant of non-square matrix!"},
      {"determinant never created", [&] { math.Matrix_Determinant(never); }, 1000,
       "MatrixLib - Determinant", "Matrix too small to calculate Determinant! "},
      {"invert 2x3", [&] { math.Matrix_InvertMatrix(m23); }, 1000, "MatrixLib - InvertMatrix",
       "Cannot invert a non-square matrix!"},
      {"invert singular 3x3", [&] { math.Matrix_InvertMatrix(singular); }, 1000,
       "MatrixLib - InvertMatrix", "Cannot invert matrix with Determinant = 0!"},
      {"invert singular 2x2", [&] { math.Matrix_InvertMatrix(Make({{1, 2}, {2, 4}})); }, 1000,
       "MatrixLib - InvertMatrix", "Cannot invert matrix with Determinant = 0!"},
      // An inner member's error reaches the caller with the inner source.
      {"invert never created", [&] { math.Matrix_InvertMatrix(never); }, 1000,
       "MatrixLib - Determinant", "Matrix too small to calculate Determinant! "},
      {"minor of 1x3", [&] { math.Matrix_SubMat(Make({{1, 2, 3}}), 1, 1); }, 1000,
       "MatrixLib - CreateMatrix", createText},
  };
  for (const auto& c : cases) {
    // The calls were stored as lambdas, so they run here, inside the try, and not while the table
    // is built. Without ADD_FAILURE, a member that stopped raising would pass unnoticed. Source
    // and description are compared as exact text, including the trailing space in one of them.
    try {
      c.call();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.name;
      EXPECT_EQ(e.source(), c.source) << c.name;
      EXPECT_EQ(e.description(), c.description) << c.name;
    }
  }
}

TEST_F(MatrixRecordTest, PlatformErrorsPassThrough) {
  const Matrix m23 = Make({{1, 2, 3}, {4, 5, 6}});
  const Matrix m22 = Make({{1, 2}, {3, 4}});
  const Matrix m33 = math.Matrix_CreateMatrix(3, 3);
  std::vector<double> manyValues(32768, 1.0);
  // Several cases reach the failure by less obvious routes. The 2 x 2 block at (3, 3) stores its
  // first element, then fails on column 4. The larger source at row 3 of a 2-row destination still
  // places one row, which is out of bounds. Inverting a 1 x 1 zero divides before a determinant is
  // taken, so it gives the division error and not 1000.
  struct Case {
    const char* name;
    std::function<void()> call;
    int number;
  } cases[] = {
      {"negative dimension", [&] { math.Matrix_CreateMatrix(-1, 2); }, rt::kSubscriptOutOfRange},
      {"swap row outside", [&] { math.Matrix_SwapRow(m23, 1, 3); }, rt::kSubscriptOutOfRange},
      {"swap column outside", [&] { math.Matrix_SwapCol(m23, 4, 1); }, rt::kSubscriptOutOfRange},
      {"block past the destination", [&] { math.Matrix_InsertMatrix(m33, m22, 3, 3); },
       rt::kSubscriptOutOfRange},
      {"block position past a smaller destination", [&] { math.Matrix_CombineMatrix(m22, m33, 3, 1); },
       rt::kSubscriptOutOfRange},
      {"invert 1x1 zero", [&] { math.Matrix_InvertMatrix(math.Matrix_CreateMatrix(1, 1)); },
       rt::kDivisionByZero},
      {"scale past the double range", [&] { math.Matrix_ScaleMatrix(Make({{1e300}}), 1e10); },
       rt::kOverflow},
      // 16-bit counters: a loop to 32767 overflows after its last pass ...
      {"transpose 1 x 32767", [&] { math.Matrix_TransposeMatrix(math.Matrix_CreateMatrix(1, 32767)); },
       rt::kOverflow},
      // ... and the value index overflows on the value at index 32767.
      {"32768 values", [&] { math.Matrix_CreateMatrix(182, 182, manyValues); }, rt::kOverflow},
  };
  for (const auto& c : cases) {
    try {
      c.call();
      ADD_FAILURE() << c.name << ": no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.name;
    }
  }
  // One value fewer is placed in full.
  manyValues.pop_back();
  Matrix big = math.Matrix_CreateMatrix(182, 182, manyValues);
  EXPECT_EQ(big.Element(180, 7), 1);   // index 179 * 182 + 6 = 32584
  EXPECT_EQ(big.Element(182, 182), 0);  // index 33123, beyond the values
  // The largest dimension that works: after the pass at 32766 the counter steps to 32767, which a
  // 16-bit integer can still hold.
  EXPECT_NO_THROW(math.Matrix_TransposeMatrix(math.Matrix_CreateMatrix(1, 32766)));
}

TEST_F(MatrixRecordTest, TransposeAndMultiplyGiveTheQuadraticForm) {
  const Matrix v = Make({{1}, {2}, {3}, {4}});
  Matrix a = math.Matrix_CreateMatrix(4, 4);
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) a.Element(i, j) = i + j;

  const Matrix vt = math.Matrix_TransposeMatrix(v);
  EXPECT_EQ(vt.r, 1);
  EXPECT_EQ(vt.c, 4);
  EXPECT_EQ(RowsOf(vt), (Rows{{1, 2, 3, 4}}));

  // The row vector times a gives 30 + 10j, that is 40, 50, 60, 70; multiplied by v this is 40 +
  // 100 + 180 + 280 = 600. The shapes go from 1 x 4 through 4 x 4 and 4 x 1 down to 1 x 1.
  const Matrix form = math.Matrix_MultiplyMatrix(math.Matrix_MultiplyMatrix(vt, a), v);
  EXPECT_EQ(RowsOf(form), (Rows{{600}}));  // sum of i j (i + j) over i, j = 1..4

  // Element (1, 1) is 1 * 7 + 2 * 9 + 3 * 11 = 58. The inner dimension 3 disappears, leaving 2 x
  // 2.
  EXPECT_EQ(RowsOf(math.Matrix_MultiplyMatrix(Make({{1, 2, 3}, {4, 5, 6}}),
                                              Make({{7, 8}, {9, 10}, {11, 12}}))),
            (Rows{{58, 64}, {139, 154}}));
}

TEST_F(MatrixRecordTest, ElementwiseMembersLeaveTheirArgumentsUnchanged) {
  const Matrix a = Make({{1, 2}, {3, 4}});
  const Matrix b = Make({{10, 20}, {30, 40}});
  EXPECT_EQ(RowsOf(math.Matrix_AddMatrix(a, b)), (Rows{{11, 22}, {33, 44}}));
  EXPECT_EQ(RowsOf(math.Matrix_SubMatrix(a, b)), (Rows{{-9, -18}, {-27, -36}}));
  EXPECT_EQ(RowsOf(math.Matrix_ScaleMatrix(a, -0.5)), (Rows{{-0.5, -1}, {-1.5, -2}}));
  EXPECT_EQ(RowsOf(math.Matrix_SwapRow(Make({{1, 2, 3}, {4, 5, 6}}), 1, 2)),
            (Rows{{4, 5, 6}, {1, 2, 3}}));
  EXPECT_EQ(RowsOf(math.Matrix_SwapCol(Make({{1, 2, 3}, {4, 5, 6}}), 1, 3)),
            (Rows{{3, 2, 1}, {6, 5, 4}}));
  // a and b served as operands above, so a member that worked in place instead of on its own
  // result would show up here.
  EXPECT_EQ(RowsOf(a), (Rows{{1, 2}, {3, 4}}));
  EXPECT_EQ(RowsOf(b), (Rows{{10, 20}, {30, 40}}));
}

TEST_F(MatrixRecordTest, DeterminantPivotsWhereTheDiagonalHoldsZero) {
  // For zero at (1, 1), rows 1 and 3 are exchanged for pivot 2, then rows 2 and 3 for another
  // pivot 2. The two sign changes cancel, the last pivot is 1 - 0.25 * 1 = 0.75, and 2 * 2 * 0.75
  // = 3. The sizes 1 and 2 use direct formulas instead of elimination.
  struct Case {
    const char* name;
    Rows rows;
    double expected;
  } cases[] = {
      {"1 x 1", {{5}}, 5},
      {"2 x 2", {{4, 7}, {2, 6}}, 10},
      {"3 x 3 identity", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, 1},
      {"3 x 3 general", {{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}, -3},
      // These need a row exchange: elimination without one reads them as singular.
      {"3 x 3 exchange of rows 1 and 2", {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}}, -1},
      {"3 x 3 zero at (1, 1)", {{0, 2, 1}, {1, 1, 1}, {2, 1, 0}}, 3},
      {"4 x 4 zero diagonal", {{0, 1, 2, 3}, {1, 0, 1, 2}, {2, 1, 0, 1}, {3, 2, 1, 0}}, -12},
      {"3 x 3 singular", {{1, 2, 3}, {2, 4, 6}, {1, 0, 1}}, 0},
      {"3 x 3 zero column", {{0, 1, 2}, {0, 3, 4}, {0, 5, 6}}, 0},
  };
  for (const auto& c : cases) {
    const Matrix m = Make(c.rows);
    // The tolerance is needed where elimination divides by a pivot such as 7, whose quotients a
    // double cannot hold exactly.
    EXPECT_NEAR(math.Matrix_Determinant(m), c.expected, 1e-12) << c.name;
    EXPECT_EQ(RowsOf(m), c.rows) << c.name << ": the argument is not changed";
  }
}

TEST_F(MatrixRecordTest, InvertMatrixByAdjugate) {
  EXPECT_EQ(RowsOf(math.Matrix_InvertMatrix(Make({{4}}))), (Rows{{0.25}}));

  // The determinant is 4 * 6 - 7 * 2 = 10, so {6, -7, -2, 4} is scaled by 0.1. That factor is
  // itself rounded, hence the comparison within a few units in the last place instead of exact
  // equality.
  const Rows two = RowsOf(math.Matrix_InvertMatrix(Make({{4, 7}, {2, 6}})));
  const Rows twoExpected = {{0.6, -0.7}, {-0.2, 0.4}};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) EXPECT_DOUBLE_EQ(two[i][j], twoExpected[i][j]) << i << j;

  // Zero at (1, 1): the cofactors need the pivoting determinant too.
  const Matrix a = Make({{0, 2, 1}, {1, 1, 1}, {2, 1, 0}});
  const Rows three = RowsOf(math.Matrix_InvertMatrix(a));
  // The determinant is 3. Position (2, 1) takes the cofactor of (1, 2), which is -(1 * 0 - 1 * 2)
  // = 2, giving 2/3, while (1, 2) gives 1/3. Because these differ, leaving out the transposition
  // would fail here.
  const Rows threeExpected = {{-1.0 / 3, 1.0 / 3, 1.0 / 3}, {2.0 / 3, -2.0 / 3, 1.0 / 3},
                              {-1.0 / 3, 4.0 / 3, -2.0 / 3}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(three[i][j], threeExpected[i][j], 1e-15) << i << j;
}

// The member changes its argument in place, so m is rebuilt before the next call. True copies the
// upper triangle down, so (2, 1) takes the 2 from (1, 2); false copies the lower one up. The
// diagonal stays, and a non-square matrix is left as it was without an error.
TEST_F(MatrixRecordTest, FillHalfMirrorsOneTriangleOfASquareMatrix) {
  Matrix m = Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  math.Matrix_FillHalf(m, true);
  EXPECT_EQ(RowsOf(m), (Rows{{1, 2, 3}, {2, 5, 6}, {3, 6, 9}}));
  m = Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  math.Matrix_FillHalf(m, false);
  EXPECT_EQ(RowsOf(m), (Rows{{1, 4, 7}, {4, 5, 8}, {7, 8, 9}}));
  m = Make({{1, 2, 3}, {4, 5, 6}});
  math.Matrix_FillHalf(m, true);
  EXPECT_EQ(RowsOf(m), (Rows{{1, 2, 3}, {4, 5, 6}}));
}

TEST_F(MatrixRecordTest, InsertAndCombinePlaceTheSourceBlock) {
  const Matrix dest = Make({{1, 1, 1}, {1, 1, 1}, {1, 1, 1}});
  const Matrix src = Make({{5, 6}, {7, 8}});
  const Matrix big = Make({{2, 3, 4}, {5, 6, 7}, {8, 9, 10}});
  const Matrix small = Make({{1, 1}, {1, 1}});
  // Source element (i, j) lands at (i + mPos - 1, j + nPos - 1), so at (2, 2) the 8 goes to (3,
  // 3). For the larger source combined at (2, 1), 2 - 2 + 1 = 1 row and 2 columns fit, and row 2
  // becomes 1 + 2 and 1 + 3.
  struct Case {
    const char* name;
    Matrix result;
    Rows expected;
  } cases[] = {
      {"insert at (2, 2)", math.Matrix_InsertMatrix(dest, src, 2, 2), {{1, 1, 1}, {1, 5, 6}, {1, 7, 8}}},
      {"insert at (1, 2)", math.Matrix_InsertMatrix(dest, src, 1, 2), {{1, 5, 6}, {1, 7, 8}, {1, 1, 1}}},
      {"combine at (2, 1)", math.Matrix_CombineMatrix(dest, src, 2, 1), {{1, 1, 1}, {6, 7, 1}, {8, 9, 1}}},
      // A source as large as the destination places the part that fits from the position.
      {"insert larger at (1, 1)", math.Matrix_InsertMatrix(small, big, 1, 1), {{2, 3}, {5, 6}}},
      {"combine larger at (2, 1)", math.Matrix_CombineMatrix(small, big, 2, 1), {{1, 1}, {3, 4}}},
  };
  for (const auto& c : cases) EXPECT_EQ(RowsOf(c.result), c.expected) << c.name;
  EXPECT_EQ(RowsOf(dest), (Rows{{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}));
}

TEST_F(MatrixRecordTest, SubMatDropsOneRowAndOneColumn) {
  const Matrix m = Make({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  // Dropping row 2 maps result rows 1 and 2 to source rows 1 and 3. With 0, a negative number or
  // 9, no index is shifted, so the result keeps the first two rows or columns.
  struct Case {
    int16_t eRow, eCol;
    Rows expected;
  } cases[] = {
      {2, 2, {{1, 3}, {7, 9}}},
      {1, 3, {{4, 5}, {7, 8}}},
      {3, 1, {{2, 3}, {5, 6}}},
      // Outside the matrix: the last row or column goes.
      {0, 9, {{1, 2}, {4, 5}}},
      {-4, 0, {{1, 2}, {4, 5}}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RowsOf(math.Matrix_SubMat(m, c.eRow, c.eCol)), c.expected) << c.eRow << ", " << c.eCol;
}

TEST_F(MatrixRecordTest, PrintMatrixAppendsFormattedRows) {
  const Matrix m = Make({{1.4, 2}, {0, -3}});

  std::string text = "Matrix:\r\n";
  math.Matrix_PrintMatrix(m, text);
  // The heading survives because the member appends. Under "#" a zero formats as no text at all,
  // so the second row starts with just the separating space, and that space also follows the last
  // element before the line break.
  EXPECT_EQ(text, "Matrix:\r\n1 2 \r\n -3 \r\n");

  std::string fmt;
  text.clear();
  math.Matrix_PrintMatrix(m, text, &fmt);
  EXPECT_EQ(text, "1 2 \r\n -3 \r\n");
  EXPECT_EQ(fmt, "#") << "the empty pattern is written back";

  // A pattern that is not empty is used as given and left alone. This one prints the zero as 0.0,
  // and clearing text first keeps the earlier output out of the comparison.
  fmt = "0.0";
  text.clear();
  math.Matrix_PrintMatrix(m, text, &fmt);
  EXPECT_EQ(text, "1.4 2.0 \r\n0.0 -3.0 \r\n");
  EXPECT_EQ(fmt, "0.0");
}

}  // namespace
