// Matrices held in plain arrays of doubles: transpose, Gauss-Jordan inverse and product of
// full matrices (rows and columns 1..upper bound, reporting through Msg and a Boolean), and
// two tridiagonal solvers (the Thomas algorithm, 1-based with a work array, and 0-based in
// place with a pivot tolerance) that report a zero or small pivot by a false result and trap
// nothing.
#include <new>
#include <string>
#include <utility>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace calvora {
namespace {

constexpr char kNormalEnd[] = "Normal end";

std::string ErrorFound(const rt::Error& e) {
  const std::string source = e.source().empty() ? std::string(kLibrarySource) : e.source();
  return "Error found:\r\n   Number: " + rt::Str(e.number()) + "\r\n   Description: " +
         e.description() + "\r\n   Source: " + source;
}

// Runs a full-matrix member with its trap: Msg is emptied first, and any run-time error ends
// the member with false and the error's particulars in Msg. What the body wrote stays.
template <class Body>
bool Trapped(std::string& Msg, Body&& body) {
  Msg.clear();
  try {
    return body();
  } catch (const rt::Error& e) {
    Msg = ErrorFound(e);
  } catch (const std::bad_alloc&) {
    Msg = ErrorFound(rt::Error(rt::kOutOfMemory));
  }
  return false;
}

// Work storage of Matrix_TriDiag: fixed bounds 0..500, so n is at most 500.
constexpr long kTriDiagRows = 500;

}  // namespace

bool MathFunc::Matrix_Transpose(const DoubleArray& Matrix1, DoubleArray& Result, std::string& Msg) {
  return Trapped(Msg, [&] {
    const long n = Matrix1.ubound(1);
    const long m = Matrix1.ubound(2);
    Result.redim(1, m, 1, n);
    for (long i = 1; i <= n; ++i)
      for (long j = 1; j <= m; ++j) Result(j, i) = Matrix1(i, j);
    Msg = kNormalEnd;
    return true;
  });
}

bool MathFunc::Matrix_Invert(DoubleArray& Matrix1, DoubleArray& Result, std::string& Msg) {
  return Trapped(Msg, [&] {
    const long n = Matrix1.ubound(1);
    if (Matrix1.ubound(2) != n) {
      Msg = "Number of rows and columns has to be equal";
      return false;
    }
    Result.redim(1, n, 1, n);
    for (long i = 1; i <= n; ++i) Result(i, i) = 1;

    for (long j = 1; j <= n; ++j) {
      // The first non-zero candidate is the pivot; magnitudes are not compared.
      long k = j;
      while (k <= n && Matrix1(k, j) == 0) ++k;
      if (k > n) {
        Msg = "Singular matrix";
        return false;
      }
      // Swap moves values unchanged and cannot fail, so std::swap stands for it.
      for (long d = 1; d <= n; ++d) {
        std::swap(Matrix1(j, d), Matrix1(k, d));
        std::swap(Result(j, d), Result(k, d));
      }
      const double f = rt::Div(1, Matrix1(j, j));
      for (long d = 1; d <= n; ++d) {
        Matrix1(j, d) = rt::Chk(Matrix1(j, d) * f);
        Result(j, d) = rt::Chk(Result(j, d) * f);
      }
      for (long o = 1; o <= n; ++o) {
        if (o == j) continue;
        const double v = -Matrix1(o, j);
        for (long m = 1; m <= n; ++m) {
          Matrix1(o, m) = rt::Chk(rt::Chk(v * Matrix1(j, m)) + Matrix1(o, m));
          Result(o, m) = rt::Chk(rt::Chk(v * Result(j, m)) + Result(o, m));
        }
      }
    }
    Msg = kNormalEnd;
    return true;
  });
}

bool MathFunc::Matrix_Multiply(const DoubleArray& Matrix1, const DoubleArray& Matrix2,
                               DoubleArray& Result, std::string& Msg) {
  return Trapped(Msg, [&] {
    const long n = Matrix1.ubound(1);
    const long p = Matrix1.ubound(2);
    const long q = Matrix2.ubound(2);
    if (Matrix2.ubound(1) != p) {
      Msg = "Rows of matrix 1 is not equal to columns of matrix 2";
      return false;
    }
    Result.redim(1, n, 1, q);
    for (long i = 1; i <= n; ++i) {
      for (long j = 1; j <= q; ++j) {
        double s = 0;
        for (long k = 1; k <= p; ++k) s = rt::Chk(rt::Chk(Matrix1(i, k) * Matrix2(k, j)) + s);
        Result(i, j) = s;
      }
    }
    Msg = kNormalEnd;
    return true;
  });
}

bool MathFunc::Matrix_TriDiag(const DoubleArray& a, const DoubleArray& b, const DoubleArray& c,
                              const DoubleArray& r, DoubleArray& u, int32_t n) {
  // Zero tests are exact and no rows are exchanged: a zero pivot is reported, not repaired.
  if (b(1) == 0) return false;
  DoubleArray gam(0, kTriDiagRows);
  double bet = b(1);
  u(1) = rt::Div(r(1), bet);
  for (long j = 2; j <= n; ++j) {
    gam(j) = rt::Div(c(j - 1), bet);
    bet = rt::Chk(b(j) - rt::Chk(a(j) * gam(j)));
    if (bet == 0) return false;
    u(j) = rt::Div(rt::Chk(r(j) - rt::Chk(a(j) * u(j - 1))), bet);
  }
  for (long j = n - 1; j >= 1; --j) u(j) = rt::Chk(u(j) - rt::Chk(gam(j + 1) * u(j + 1)));
  return true;
}

bool MathFunc::Matrix_TriDiagonal(int32_t n, DoubleArray& a, DoubleArray& b, const DoubleArray& c,
                                  DoubleArray& D, const Variant& ErrorTolerance) {
  // The pivot test is signed: a pivot below the tolerance fails, however large and negative.
  const double tolerance = ErrorTolerance.toDouble();
  bool fail = b(0) < tolerance;
  for (long i = 1; i <= n - 1; ++i) {
    if (fail) return false;
    a(i) = rt::Div(a(i), b(i - 1));
    b(i) = rt::Chk(b(i) - rt::Chk(a(i) * c(i - 1)));
    fail = b(i) < tolerance;
    D(i) = rt::Chk(D(i) - rt::Chk(a(i) * D(i - 1)));
  }
  if (fail) return false;
  D(n - 1) = rt::Div(D(n - 1), b(n - 1));
  for (long i = n - 2; i >= 0; --i)
    D(i) = rt::Div(rt::Chk(D(i) - rt::Chk(c(i) * D(i + 1))), b(i));
  return true;
}

}  // namespace calvora
