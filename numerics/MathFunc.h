// The class MathFunc of the numerical library calvora: a toolbox of numerical and statistical
// methods with a flat member list whose order (MathFuncMembers()) is the calling contract.
//
// Conventions shared by every member:
// - An argument that a member writes back is a non-const reference (or, when it is optional, a
//   pointer that may be null); the caller sees the change. Inputs are taken by value or const&.
// - An optional input left out reads as 0, false or an empty text: its default is that value.
// - Arrays are rt::Array with their own bounds; each member reads the absolute indices its
//   family states, and an index outside the bounds raises error 9.
// - Arithmetic is guarded (platform/runtime/Arith.h). A member without a failure style of its
//   own lets the run-time error through, and what it wrote before the failure stays written.
// - MissingValue is 1E-99; members returning -1E-99, +1E-99 or 1E+99 say so.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Array.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/Variant.h"

namespace calvora {

inline constexpr char kTypeLibraryId[] = "6b85621d-ca4a-40ce-a51f-e6494ff1adfe";
inline constexpr char kMathFuncClassId[] = "306acc75-9f69-427f-85d5-c068d8342ed0";
inline constexpr char kMathFuncInterfaceId[] = "fb208dac-1432-4184-8a1f-38133d69a59f";
inline constexpr char kMathFuncEarlierInterfaceId[] = "5e2245e1-1298-4601-9e13-8bb645bd4298";
inline constexpr char kComplexRecordId[] = "95635c52-733d-4011-be5b-96de61df6230";
inline constexpr char kMatrixRecordId[] = "0bd99170-17f2-441a-afc7-8620f19d644d";

// The source text of run-time errors raised inside the library.
inline constexpr char kLibrarySource[] = "Calvora";

inline constexpr double MissingValue = 1E-99;

using rt::DoubleArray;
using rt::Variant;
using TextArray = rt::Array<std::string>;
using LongArray = rt::Array<int32_t>;

// ---- records of the interface ----
// (Complex, Matrix and FitErrorsState are declared with their families below.)
// A matrix of the interface: r rows and c columns in Element(1..r, 1..c). Row 0 and column 0
// exist and stay 0 in records the members make. A record never created has r = c = 0 and no
// Element. Copying a record copies its elements.
struct Matrix {
  int16_t r = 0;
  int16_t c = 0;
  DoubleArray Element;
};
// @records

class MathFunc : public rt::Object {
 public:
  MathFunc();
  ~MathFunc() override;

  // ---- complex numbers and scalar functions ----
  // @members:complex

  // ---- polynomial roots ----
  // @members:roots

  // ---- polynomial interpolation ----
  // @members:interpolation

  // ---- cubic splines (0- and 1-based) ----
  // Natural or clamped cubic spline through X(0..n-1), Y(0..n-1), evaluated at x. End slopes
  // of 1E+99 or more give a natural end. Failure: Msg set, result -1E-99.
  Variant Interpolate_CubicSplineBase0(const DoubleArray& XArray, const DoubleArray& YArray,
                                       int32_t n, double x, double dY1 = 0, double dYn = 0,
                                       std::string* Msg = nullptr);
  // The same spline evaluated at every point x(0..ubound) into y(i); a zero-width interval
  // stores 1E-99 and ends the call. Failure: Msg set, y keeps what was stored.
  void Interpolate_CubicSplineBase0Matrix(const DoubleArray& XArray, const DoubleArray& YArray,
                                          int32_t n, const DoubleArray& x, DoubleArray& y,
                                          double dY1 = 0, double dYn = 0,
                                          std::string* Msg = nullptr);
  // The same spline on knots X(1..n), Y(1..n).
  Variant Interpolate_CubicSplineBase1(const DoubleArray& XArray, const DoubleArray& YArray,
                                       int32_t n, double x, double dY1 = 0, double dYn = 0,
                                       std::string* Msg = nullptr);
  // @members:cubic-spline

  // ---- natural cubic splines (Shammas, Chapra and Canale) ----
  // @members:natural-spline

  // ---- linear programming ----
  // @members:simplex

  // ---- matrices on plain arrays ----
  // Full matrices in 2-D arrays, rows and columns 1..upper bound (index 0 ignored). Result is
  // redimensioned by the member. Msg: "" on entry, "Normal end" on success; a trapped run-time
  // error gives false and an "Error found:" text with its number, description and source.
  bool Matrix_Transpose(const DoubleArray& Matrix1, DoubleArray& Result, std::string& Msg);
  // Gauss-Jordan in place on Matrix1 (left as the identity); the first non-zero pivot is taken.
  bool Matrix_Invert(DoubleArray& Matrix1, DoubleArray& Result, std::string& Msg);
  bool Matrix_Multiply(const DoubleArray& Matrix1, const DoubleArray& Matrix2, DoubleArray& Result,
                       std::string& Msg);
  // Tridiagonal system, 1-based: sub-diagonal a(2..n), diagonal b, super-diagonal c(1..n-1),
  // right-hand side r, solution into u. n <= 500. False on a zero pivot. Traps nothing.
  bool Matrix_TriDiag(const DoubleArray& a, const DoubleArray& b, const DoubleArray& c,
                      const DoubleArray& r, DoubleArray& u, int32_t n);
  // Tridiagonal system, 0-based and in place: a and b are overwritten by the elimination, D holds
  // the right-hand side on entry and the solution on return. False when a pivot falls below
  // ErrorTolerance (a signed test). Traps nothing.
  bool Matrix_TriDiagonal(int32_t n, DoubleArray& a, DoubleArray& b, const DoubleArray& c,
                          DoubleArray& D, const Variant& ErrorTolerance);
  // @members:plain-matrix

  // ---- the Matrix record ----
  // Detected failures raise error 1000 with source "MatrixLib - <operation>"; platform errors
  // (9 for a position outside Element, 6, 11) pass through. Members returning a Matrix leave
  // their arguments unchanged.
  // An m x n zero matrix filled row by row from Values (index 0 on); extra values are ignored.
  Matrix Matrix_CreateMatrix(int16_t m, int16_t n, const std::vector<double>& Values = {});
  Matrix Matrix_TransposeMatrix(const Matrix& dMat);
  Matrix Matrix_ScaleMatrix(const Matrix& dMat, double Multiplier);
  Matrix Matrix_AddMatrix(const Matrix& dMat1, const Matrix& dMat2);
  Matrix Matrix_SubMatrix(const Matrix& dMat1, const Matrix& dMat2);
  // Mirrors the upper triangle below the diagonal (FillBottom) or the lower one above; a
  // non-square matrix is left as it is.
  void Matrix_FillHalf(Matrix& dMat1, bool FillBottom);
  Matrix Matrix_MultiplyMatrix(const Matrix& dMat1, const Matrix& dMat2);
  // Gaussian elimination with partial pivoting on a copy; 0 for a singular matrix.
  double Matrix_Determinant(const Matrix& dMat);
  // Adjugate over determinant.
  Matrix Matrix_InvertMatrix(const Matrix& dMat);
  // A copy of dMatDest with dMatSrc's top-left block placed (Insert) or added (Combine) from
  // row mPos, column nPos.
  Matrix Matrix_InsertMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int16_t mPos,
                             int16_t nPos);
  Matrix Matrix_CombineMatrix(const Matrix& dMatDest, const Matrix& dMatSrc, int16_t mPos,
                              int16_t nPos);
  Matrix Matrix_SwapRow(const Matrix& dMat, int16_t RowA, int16_t RowB);
  Matrix Matrix_SwapCol(const Matrix& dMat, int16_t ColA, int16_t ColB);
  // The minor without row eRow and column eCol; a position outside the matrix drops the last.
  Matrix Matrix_SubMat(const Matrix& dMat, int16_t eRow, int16_t eCol);
  // Appends the rows to MatrixForm, each element in pattern fmt and a blank, each row ended by
  // a line break. An absent or empty fmt becomes "#" and is written back.
  void Matrix_PrintMatrix(const Matrix& dMat, std::string& MatrixForm, std::string* fmt = nullptr);
  // @members:matrix-record

  // ---- straight-line fits ----
  // @members:line-fit

  // ---- line with errors in both variables, minimisation and root search ----
  // @members:fit-errors

  // ---- bivariate regression lines ----
  // @members:regression-lines

  // ---- special functions ----
  // @members:special-functions

  // ---- simple sorts ----
  // Each sorts in place into ascending order, from the array's lower to its upper bound (the
  // quicksorts from l to r). Interaction counts the work (exchanges, minimum changes or moves);
  // TimeElapsed gets the whole seconds the sort took. Companion arrays follow Matrix1.
  void Sort_BubbleNumbers(DoubleArray& Matrix, int32_t* Interaction = nullptr,
                          int32_t* TimeElapsed = nullptr);
  void Sort_BubbleText(TextArray& Matrix, int32_t* Interaction = nullptr,
                       int32_t* TimeElapsed = nullptr);
  void Sort_BubbleNumbers2(DoubleArray& Matrix1, DoubleArray& Matrix2,
                           int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
  void Sort_BubbleNumbers3(DoubleArray& Matrix1, DoubleArray& Matrix2, DoubleArray& Matrix3,
                           int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
  void Sort_SelectionNumbers(DoubleArray& Matrix, int32_t* Interaction = nullptr,
                             int32_t* TimeElapsed = nullptr);
  void Sort_SelectionText(TextArray& Matrix, int32_t* Interaction = nullptr,
                          int32_t* TimeElapsed = nullptr);
  void Sort_ShellNumbers(DoubleArray& Matrix, int32_t* Interaction = nullptr,
                         int32_t* TimeElapsed = nullptr);
  void Sort_ShellText(TextArray& Matrix, int32_t* Interaction = nullptr,
                      int32_t* TimeElapsed = nullptr);
  void Sort_QuickNumbers(DoubleArray& Matrix, int32_t l, int32_t r,
                         int32_t* Interaction = nullptr, int32_t* TimeElapsed = nullptr);
  void Sort_QuickText(TextArray& Matrix, int32_t l, int32_t r, int32_t* Interaction = nullptr,
                      int32_t* TimeElapsed = nullptr);
  // @members:simple-sorts

  // ---- quicksort and heap sorts ----
  // Sort arr(1..n) ascending in place (quicksort with an explicit stack), moving the
  // companions brr and idx with their keys. n above 32767 raises 6, below 0 raises 9. A full
  // stack shows "Sort_SortN Proc: NSTACK has to be increased" and returns part-sorted.
  void Sort_Sort1(int32_t n, DoubleArray& arr);
  void Sort_Sort2(int32_t n, DoubleArray& arr, DoubleArray& brr);
  void Sort_Sort3(int32_t n, DoubleArray& arr, DoubleArray& brr, DoubleArray& idx);
  // Heapsort of a(1..n) ascending in place, the companions b and c following their keys.
  // n below 2 returns at once.
  void Sort_HeapSort2(DoubleArray& a, DoubleArray& b, int32_t n);
  void Sort_HeapSort3(DoubleArray& a, DoubleArray& b, DoubleArray& c, int32_t n);
  // @members:heap-sorts

  // ---- descriptive statistics ----
  // Mean of Matrix(InitialValue..FinalValue); both bounds are clamped and written back.
  double STAT_Mean(const DoubleArray& Matrix, int32_t* InitialValue = nullptr,
                   int32_t* FinalValue = nullptr, bool Missing = false);
  // Variance of the same kind of range: sample (n - 1) or, with Population, population (n).
  double STAT_Var(const DoubleArray& Matrix, int32_t* InitialValue = nullptr,
                  int32_t* FinalValue = nullptr, bool Population = false, bool Missing = false);
  // Mean and sample variance of data(1..n); both 0 when n is 1 or less. The result is empty.
  Variant STAT_AveVar(const DoubleArray& data, int32_t n, double& ave, double& Var);
  // Means and variances of x(1..n), y(1..n) and of x - y, and their covariance (divided by n);
  // n becomes the upper bound of x.
  void STAT_MeanVarCoVar(const DoubleArray& x, const DoubleArray& y, int32_t& n, double& MeanX,
                         double& MeanY, double& VarX, double& VarY, double& MeanXY,
                         double& VarXY, double& CoVarXY);
  // Euclidean, Minkowski (one per order m(k), into MinkowskiD(k)), Canberra, Czekanowski and
  // Kullback-Leibler distances between x(1..) and y(1..).
  void STAT_Distance(const DoubleArray& x, const DoubleArray& y, double& EuclideanD,
                     const DoubleArray& m, DoubleArray& MinkowskiD, double& CanberraD,
                     double& CzekanowskiD, double& KullbackLeiblerD);
  // @members:descriptive

  // ---- small utilities ----
  // Sorts Matrix in place and returns its largest element; 1E-99 after any failure.
  double MaxMatrix(DoubleArray& Matrix);
  // Sorts Matrix in place and returns Matrix(1); 1E+99 after any failure.
  double MinMatrix(DoubleArray& Matrix);
  double Min(double Value1, double Value2);
  double Max(double Value1, double Value2);
  void Swap(double& Value1, double& Value2);
  // |a| with the sign of b (b of 0 counts as positive).
  double Sign(double a, double b);
  // Logarithm of x to the base y.
  double LogY(double x, double y);
  // Modulus u and angle V in [0, 2 pi); a zero x or y is replaced by 1E-30 in the caller's
  // variable. The result is empty.
  Variant RectToPolar(double& x, double& y, double& u, double& V);
  // x = cos(V) u, y = sin(V) u. The result is empty.
  Variant PolarToRect(double& x, double& y, double u, double V);
  // a(1) + a(2) x + ... + a(n) x^(n-1).
  double Poly_value(int32_t n, const DoubleArray& a, double x);
  // @members:utilities

  // ---- statistics (second and third parts of the class) ----
  // @members:statistics

 private:
  // @private
};

// The 159 member names of the interface _MathFunc, in interface order.
const std::vector<std::string>& MathFuncMembers();

// Creates a MathFunc through the component registry, as every client does.
std::shared_ptr<MathFunc> CreateMathFunc();

}  // namespace calvora
