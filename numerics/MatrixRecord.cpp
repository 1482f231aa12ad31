// The Matrix record members: make, combine, invert and print records of r x c elements held
// at Element(1..r, 1..c). A detected failure raises error 1000 with the source
// "MatrixLib - <operation>"; run-time errors of the platform (9 for a position outside
// Element, 6, 11) pass through unchanged, since these members trap nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace calvora {
namespace {

[[noreturn]] void RaiseMatrix(const char* operation, const char* description) {
  rt::Raise(rt::kMatrixError, std::string("MatrixLib - ") + operation, description);
}

// Loop counters are 16-bit like r and c, so the step past a last pass at 32767 overflows:
// the usable dimensions end at 32766.
template <class Body>
void For16(int32_t first, int32_t last, Body&& body) {
  if (first > last) return;
  for (int32_t i = first; i <= last; ++i) body(static_cast<int16_t>(i));
  if (last >= INT16_MAX) rt::Raise(rt::kOverflow);
}

// The destination position of source index i placed from pos, in 16-bit arithmetic.
int16_t Placed(int16_t i, int16_t pos) { return rt::AddI(rt::AddI(i, pos), -1); }

// How many source rows (or columns) to place from pos: all of them when the source is the
// smaller, otherwise those that fit in the destination from pos on. A pos past the
// destination still places one, which then fails on the bounds.
int32_t BlockCount(int16_t source, int16_t destination, int16_t pos) {
  if (source < destination) return source;
  return std::min<int32_t>(source, std::max<int32_t>(1, destination - pos + 1));
}

}  // namespace

Matrix MathFunc::Matrix_CreateMatrix(int16_t m, int16_t n, const std::vector<double>& Values) {
  if (m == 0 || n == 0) RaiseMatrix("CreateMatrix", "Cannot create matrix with dimention = 0!");
  if (m < 0 || n < 0) rt::Raise(rt::kSubscriptOutOfRange);
  Matrix result;
  result.r = m;
  result.c = n;
  result.Element.redim(0, m, 0, n);

  // Row by row while values remain; the value index is 16-bit, so at most 32767 are placed.
  int16_t index = 0;
  bool more = !Values.empty();
  for (int32_t j = 1; j <= m && more; ++j) {
    for (int32_t k = 1; k <= n && more; ++k) {
      result.Element(j, k) = Values[static_cast<size_t>(index)];
      index = rt::AddI(index, 1);
      more = static_cast<size_t>(index) < Values.size();
    }
  }
  return result;
}

Matrix MathFunc::Matrix_TransposeMatrix(const Matrix& dMat) {
  Matrix result;
  result.r = dMat.c;
  result.c = dMat.r;
  result.Element.redim(0, dMat.c, 0, dMat.r);
  For16(1, dMat.r, [&](int16_t i) {
    For16(1, dMat.c, [&](int16_t j) { result.Element(j, i) = dMat.Element(i, j); });
  });
  return result;
}

Matrix MathFunc::Matrix_ScaleMatrix(const Matrix& dMat, double Multiplier) {
  Matrix result = dMat;
  For16(1, dMat.r, [&](int16_t i) {
    For16(1, dMat.c, [&](int16_t j) {
      result.Element(i, j) = rt::Chk(result.Element(i, j) * Multiplier);
    });
  });
  return result;
}

Matrix MathFunc::Matrix_AddMatrix(const Matrix& dMat1, const Matrix& dMat2) {
  if (dMat1.r != dMat2.r || dMat1.c != dMat2.c)
    RaiseMatrix("AddMatrix", "Cannot add matrices of different dimentions!");
  Matrix result = Matrix_CreateMatrix(dMat1.r, dMat1.c);
  For16(1, dMat1.r, [&](int16_t i) {
    For16(1, dMat1.c, [&](int16_t j) {
      result.Element(i, j) = rt::Chk(dMat1.Element(i, j) + dMat2.Element(i, j));
    });
  });
  return result;
}

Matrix MathFunc::Matrix_SubMatrix(const Matrix& dMat1, const Matrix& dMat2) {
  if (dMat1.r != dMat2.r || dMat1.c != dMat2.c)
    RaiseMatrix("SubMatrix", "Cannot subtract matrices of different dimentions!");
  Matrix result = Matrix_CreateMatrix(dMat1.r, dMat1.c);
  For16(1, dMat1.r, [&](int16_t i) {
    For16(1, dMat1.c, [&](int16_t j) {
      result.Element(i, j) = rt::Chk(dMat1.Element(i, j) - dMat2.Element(i, j));
    });
  });
  return result;
}

void MathFunc::Matrix_FillHalf(Matrix& dMat1, bool FillBottom) {
  if (dMat1.r != dMat1.c) return;
  For16(1, dMat1.r, [&](int16_t i) {
    For16(i + 1, dMat1.c, [&](int16_t j) {
      if (FillBottom)
        dMat1.Element(j, i) = dMat1.Element(i, j);
      else
        dMat1.Element(i, j) = dMat1.Element(j, i);
    });
  });
}

Matrix MathFunc::Matrix_MultiplyMatrix(const Matrix& dMat1, const Matrix& dMat2) {
  if (dMat1.c != dMat2.r)
    RaiseMatrix("MultiplyMatrix", "Matrices not comparable for multiplication!");
  Matrix result = Matrix_CreateMatrix(dMat1.r, dMat2.c);
  For16(1, dMat2.c, [&](int16_t q) {
    For16(1, dMat1.r, [&](int16_t b) {
      double s = 0;
      For16(1, dMat1.c, [&](int16_t k) {
        s = rt::Chk(rt::Chk(dMat1.Element(b, k) * dMat2.Element(k, q)) + s);
      });
      result.Element(b, q) = s;
    });
  });
  return result;
}

double MathFunc::Matrix_Determinant(const Matrix& dMat) {
  if (dMat.r != dMat.c)
    RaiseMatrix("Determinant", "Cannot calculate Determinant of non-square matrix!");
  if (dMat.r < 1) RaiseMatrix("Determinant", "Matrix too small to calculate Determinant! ");
  const DoubleArray& e = dMat.Element;
  if (dMat.r == 1) return e(1, 1);
  if (dMat.r == 2) return rt::Chk(rt::Chk(e(2, 2) * e(1, 1)) - rt::Chk(e(2, 1) * e(1, 2)));

  // Gaussian elimination with partial pivoting on a copy. Taking the largest candidate of
  // each column as the pivot, with the row exchange changing the sign, keeps a non-singular
  // matrix with a zero on the diagonal from reading as singular. Only a column with no
  // non-zero candidate gives 0.
  DoubleArray t = e;
  const int32_t n = dMat.c;
  double det = 1;
  for (int32_t i = 1; i <= n; ++i) {
    int32_t pivot = i;
    for (int32_t k = i + 1; k <= n; ++k)
      if (std::fabs(t(k, i)) > std::fabs(t(pivot, i))) pivot = k;
    if (t(pivot, i) == 0) return 0;
    if (pivot != i) {
      for (int32_t k = i; k <= n; ++k) std::swap(t(i, k), t(pivot, k));
      det = -det;
    }
    for (int32_t j = i + 1; j <= n; ++j) {
      const double f = rt::Div(t(j, i), t(i, i));
      for (int32_t k = i; k <= n; ++k) t(j, k) = rt::Chk(t(j, k) - rt::Chk(f * t(i, k)));
    }
    det = rt::Chk(det * t(i, i));
  }
  return det;
}

Matrix MathFunc::Matrix_InvertMatrix(const Matrix& dMat) {
  if (dMat.r != dMat.c) RaiseMatrix("InvertMatrix", "Cannot invert a non-square matrix!");
  if (dMat.r == 1) return Matrix_CreateMatrix(1, 1, {rt::Div(1, dMat.Element(1, 1))});

  // A record that was never created fails here with the determinant's own error.
  const double det = Matrix_Determinant(dMat);
  if (det == 0) RaiseMatrix("InvertMatrix", "Cannot invert matrix with Determinant = 0!");
  const double inverse = rt::Div(1, det);
  const DoubleArray& e = dMat.Element;
  if (dMat.r == 2)
    return Matrix_ScaleMatrix(
        Matrix_CreateMatrix(2, 2, {e(2, 2), -e(1, 2), -e(2, 1), e(1, 1)}), inverse);

  // Adjugate: the transposed matrix of cofactors.
  Matrix cofactors = Matrix_CreateMatrix(dMat.r, dMat.r);
  For16(1, dMat.r, [&](int16_t p) {
    For16(1, dMat.r, [&](int16_t q) {
      const double sign = (p + q) % 2 == 0 ? 1 : -1;
      cofactors.Element(p, q) = sign * Matrix_Determinant(Matrix_SubMat(dMat, p, q));
    });
  });
  return Matrix_ScaleMatrix(Matrix_TransposeMatrix(cofactors), inverse);
}

Matrix MathFunc::Matrix_InsertMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int16_t mPos,
                                     int16_t nPos) {
  Matrix result = dMatDest;
  For16(1, BlockCount(dMatSrc.r, dMatDest.r, mPos), [&](int16_t i) {
    For16(1, BlockCount(dMatSrc.c, dMatDest.c, nPos), [&](int16_t j) {
      result.Element(Placed(i, mPos), Placed(j, nPos)) = dMatSrc.Element(i, j);
    });
  });
  return result;
}

Matrix MathFunc::Matrix_CombineMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int16_t mPos,
                                      int16_t nPos) {
  Matrix result = dMatDest;
  For16(1, BlockCount(dMatSrc.r, dMatDest.r, mPos), [&](int16_t i) {
    For16(1, BlockCount(dMatSrc.c, dMatDest.c, nPos), [&](int16_t j) {
      double& placed = result.Element(Placed(i, mPos), Placed(j, nPos));
      placed = rt::Chk(placed + dMatSrc.Element(i, j));
    });
  });
  return result;
}

Matrix MathFunc::Matrix_SwapRow(const Matrix& dMat, int16_t RowA, int16_t RowB) {
  Matrix result = dMat;
  For16(1, dMat.c, [&](int16_t k) { std::swap(result.Element(RowA, k), result.Element(RowB, k)); });
  return result;
}

Matrix MathFunc::Matrix_SwapCol(const Matrix& dMat, int16_t ColA, int16_t ColB) {
  Matrix result = dMat;
  For16(1, dMat.r, [&](int16_t k) { std::swap(result.Element(k, ColA), result.Element(k, ColB)); });
  return result;
}

Matrix MathFunc::Matrix_SubMat(const Matrix& dMat, int16_t eRow, int16_t eCol) {
  Matrix result = Matrix_CreateMatrix(static_cast<int16_t>(dMat.r - 1),
                                      static_cast<int16_t>(dMat.c - 1));
  // From the dropped row on, each row comes from the one below; a position outside the
  // matrix drops the last row (or column).
  auto source = [](int16_t i, int16_t dropped) { return dropped >= 1 && i >= dropped ? i + 1 : i; };
  For16(1, result.r, [&](int16_t i) {
    For16(1, result.c, [&](int16_t j) {
      result.Element(i, j) = dMat.Element(source(i, eRow), source(j, eCol));
    });
  });
  return result;
}

void MathFunc::Matrix_PrintMatrix(const Matrix& dMat, std::string& MatrixForm, std::string* fmt) {
  // An absent or empty pattern becomes "#", and the caller's variable receives it.
  const bool given = fmt && !fmt->empty();
  const std::string pattern = given ? *fmt : std::string("#");
  if (fmt && !given) fmt->assign(pattern);
  For16(1, dMat.r, [&](int16_t i) {
    For16(1, dMat.c, [&](int16_t j) {
      MatrixForm += rt::Format(dMat.Element(i, j), pattern);
      MatrixForm += ' ';
    });
    MatrixForm += "\r\n";
  });
}

}  // namespace calvora
