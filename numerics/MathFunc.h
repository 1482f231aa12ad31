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
// A complex number; the field order Re, Im is part of the interface.
struct Complex {
  double Re = 0;
  double Im = 0;
};
using ComplexArray = rt::Array<Complex>;
// Working data of the fit with errors in both variables: filled by Reg_FitRandomXY and read by
// STAT_ChiXY (and so by the searches on it). Each MathFunc object keeps its own; a new one is
// empty. FitY and FitSigY hold y and its deviation multiplied by the fit's scale.
struct FitErrorsState {
  DoubleArray FitX;          // 0..n, points 1..n
  DoubleArray FitY;
  DoubleArray FitSigX;
  DoubleArray FitSigY;
  DoubleArray FitWeight;     // rewritten by every STAT_ChiXY
  double FitIntercept = 0;   // of the line at the last trial angle
  double FitChiOffset = 0;   // subtracted from every chi-square: 0, or the minimum plus 1
  int32_t FitCount = 0;
};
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
  // Products, quotients, powers and roots go through the polar form (RectToPolar, PolarToRect)
  // with the angle in [0, 6.28318530717958), and so carry the rounding of that round trip.
  Complex Complex_Add(const Complex& a, const Complex& b);
  Complex Complex_Subtract(const Complex& a, const Complex& b);
  Complex Complex_Multiply(const Complex& a, const Complex& b);
  Complex Complex_Divide(const Complex& a, const Complex& b);
  Complex Complex_Power(const Complex& a, double n);
  Complex Complex_Exp(const Complex& a);
  // Im is the arctangent of Im/Re (exact zeros replaced by 1E-30), not the polar angle.
  Complex Complex_Log(const Complex& a);
  // Root is redimensioned to 0..n and receives the n-th roots of a in 1..n; result empty.
  Variant Complex_Root(const Complex& a, int32_t n, ComplexArray& Root);
  double Complex_Abs(const Complex& a);
  double FUNC_Sq(double a);
  double FUNC_Abs(double a);
  double FUNC_Power(double a, double P);  // |a|^P
  double Math_Asin(double x);             // 0 outside [-1, 1]
  double Math_Round(double x, bool Up = false);
  // @members:complex

  // ---- polynomial roots ----
  // Laguerre's method on a(1..m+1), constant term first: improves x in place; its receives the
  // last iteration started (1 to 80). Result empty.
  Variant Root_laguer(const ComplexArray& a, int32_t m, Complex& x, int32_t& its);
  // All m roots of a(1..m+1) into roots(1..m), sorted by ascending real part. Result empty.
  Variant Root_zroots(const ComplexArray& a, int32_t m, ComplexArray& roots, bool Polish);
  // @members:roots

  // ---- polynomial interpolation ----
  // The polynomial through (XArray(i), YArray(i)), i = 0..n-1 (Base0) or 1..n (Base1), at x.
  // A trapped run-time error sets Msg and gives -1E-99; Msg is untouched on success.
  double Interpolate_LagrangeBase0(const DoubleArray& XArray, const DoubleArray& YArray, int32_t n,
                                   double x, std::string& Msg);
  double Interpolate_LagrangeBase1(const DoubleArray& XArray, const DoubleArray& YArray, int32_t n,
                                   double x, std::string& Msg);
  double Interpolate_BarycentricBase0(const DoubleArray& XArray, const DoubleArray& YArray,
                                      int32_t n, double x, std::string& Msg);
  double Interpolate_BarycentricBase1(const DoubleArray& XArray, const DoubleArray& YArray,
                                      int32_t n, double x, std::string& Msg);
  // Equidistant takes the spacing from the first two nodes and reads no other X.
  double Interpolate_NewtonBase0(const DoubleArray& XArray, const DoubleArray& YArray, int32_t n,
                                 double x, bool Equidistant, std::string& Msg);
  double Interpolate_NewtonBase1(const DoubleArray& XArray, const DoubleArray& YArray, int32_t n,
                                 double x, bool Equidistant, std::string& Msg);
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
  // Natural cubic spline (second derivative 0 at both ends) through knots XArray(1..n),
  // YArray(1..n), ascending, evaluated at x between the first and the last knot. Outside the
  // knots the result is -1E-99 and Msg is left alone; a trapped run-time error sets Msg and
  // gives -1E-99. Msg is never cleared.
  //
  // Shammas form: interior second derivatives from GetDerivatives under the pivot tolerance
  // ErrorTolerance; a tolerance of 0 is replaced by 1E-11 and written back. "Derivative error"
  // in Msg when the tridiagonal system fails its pivot test.
  double Interpolate_CubicSpline_Shammas(const DoubleArray& XArray, const DoubleArray& YArray,
                                         int32_t n, double x, double* ErrorTolerance = nullptr,
                                         std::string* Msg = nullptr);
  // Chapra and Canale form, which also gives the first and second derivative at x in dY and
  // d2Y once the value is computed. The first works on 0-based copies of the knots, the second
  // on the caller's arrays; both give the same numbers. At least 3 knots.
  double Interpolate_CubicSpline_ChapraAndCanale(const DoubleArray& XArray,
                                                 const DoubleArray& YArray, int32_t n, double x,
                                                 double* dY = nullptr, double* d2Y = nullptr,
                                                 std::string* Msg = nullptr);
  double Interpolate_CubicSpline_ChapraAndCanale2(const DoubleArray& XArray,
                                                  const DoubleArray& YArray, int32_t n, double x,
                                                  double* dY = nullptr, double* d2Y = nullptr,
                                                  std::string* Msg = nullptr);
  // Second derivatives of the natural spline through XArray(0..n-1), YArray(0..n-1): h(0) = 0
  // and h(k) the width of interval k; Deriv(k-1) receives the second derivative at interior
  // knot k (k = 1..n-2), while Deriv(n-2) and Deriv(n-1) keep the slopes of the last two
  // intervals. The result is that of Matrix_TriDiagonal under ErrorTolerance, used as given.
  // (Interface position 133, among the utilities.)
  bool GetDerivatives(const DoubleArray& XArray, const DoubleArray& YArray, DoubleArray& Deriv,
                      DoubleArray& h, int32_t n, double ErrorTolerance);
  // @members:natural-spline

  // ---- linear programming ----
  // Minimises (Maximize false) or maximises c.x subject to constraint rows 1..M of
  // Coefficients with right-hand sides RHS, x >= 0, by the two-phase simplex method. MD(1..3)
  // count the <=, = and >= rows, which come in that order. Writes a status text into Msg and a
  // report of the problem and its solution into Output; Solution and ObjFunction only on
  // success. True only with "Optimal solution found".
  bool LP_SimplexMethod(const DoubleArray& Coefficients, const DoubleArray& Objectives,
                        const DoubleArray& RHS, const rt::Array<int16_t>& MD, bool Maximize,
                        std::string& Msg, std::string& Output, DoubleArray& Solution,
                        double& ObjFunction);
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
  // Least-squares line y = a + b*x through points 1..ndata (Reg_FitXY) or 0..ndata-1
  // (Reg_FitXY0), weighted by 1/sig(i)^2 when mwt is non-zero; a zero sig(i) switches to the
  // unweighted fit and writes mwt = 0. Result empty.
  Variant Reg_FitXY(const DoubleArray& XArray, const DoubleArray& YArray, int32_t ndata,
                    const DoubleArray& sig, int32_t& mwt, double& a, double& b, double& siga,
                    double& sigb, double& chi2, double& Q);
  Variant Reg_FitXY0(const DoubleArray& XArray, const DoubleArray& YArray, int32_t ndata,
                     const DoubleArray& sig, int32_t& mwt, double& a, double& b, double& siga,
                     double& sigb, double& chi2, double& Q);
  // Line with the least perpendicular offsets through points 1..ndata; Residue(i) receives
  // each point's distance and r their sum of squares. siga and sigb are left as they are.
  Variant Reg_FitXYPerpendicular(const DoubleArray& XArray, const DoubleArray& YArray,
                                 int32_t ndata, double& a, double& b, double& siga, double& sigb,
                                 DoubleArray& Residue, double& r);
  // @members:line-fit

  // ---- line with errors in both variables, minimisation and root search ----
  // Straight line y = a + b x through points 1..n (n the upper bound of XArray) with standard
  // deviations SigX and SigY in both variables, found by minimising the chi-square over the
  // angle of the line; siga and sigb from the angles where the chi-square exceeds its minimum
  // by 1 (1E+30 when no trial angle does). Fills this object's FitErrorsState. Returns at once,
  // writing nothing, when the y values do not vary. The result is empty.
  Variant Reg_FitRandomXY(const DoubleArray& XArray, const DoubleArray& YArray,
                          const DoubleArray& SigX, const DoubleArray& SigY, double& a, double& b,
                          double& siga, double& sigb, double& chi2, double& Q, double Acc);
  // Chi-square of the last fit's points about the line at angle bang (radians), less
  // FitChiOffset; rewrites FitWeight and FitIntercept. Fails before any fit (0/0).
  double STAT_ChiXY(const Variant& bang);
  // A root of STAT_ChiXY between x1 and x2 by Brent's method. An unbracketed pair is first
  // replaced by the bracket of a minimum, after a message box; 100 iterations at most.
  double Root_zbrent(const Variant& x1, const Variant& x2, const Variant& tol);
  // Brackets a minimum of STAT_ChiXY downhill from ax to bx: on return fb is below fa and fc.
  // The result is empty.
  Variant Search_mnbrak(double& ax, double& bx, double& cx, double& fa, double& fb, double& fc);
  // Minimum of STAT_ChiXY within the bracket (ax, bx, cx) by Brent's method: its place into
  // xmin, its value as the result; 100 iterations at most, then a message box.
  double Search_brent(double ax, double bx, double cx, double tol, double& xmin);
  // @members:fit-errors

  // ---- bivariate regression lines ----
  // The six bivariate regression lines of points 1..n: ordinary least squares of y on x and of
  // x on y, their bisector, orthogonal regression, reduced major axis and the mean of the first
  // two slopes. Element j = 1..6 of each result array receives line j; the arrays are not
  // resized. Every failing statement is passed over; the result is always empty.
  Variant Reg_Slopes(const DoubleArray& XArray, const DoubleArray& YArray, int32_t n,
                     DoubleArray& intercept, DoubleArray& slope, DoubleArray& sigintercept,
                     DoubleArray& sigslope);
  // @members:regression-lines

  // ---- special functions ----
  // Regularised incomplete gamma P(a, x) and Q(a, x); a message box and 0 for x < 0 or a <= 0.
  double Gamma_gammp(double a, double x);
  double STAT_Chi2p(double chi2, double df);
  double STAT_Chi2q(double chi2, double df);
  // Chi-square quantile (AS 91); a message box and 0 for cdf outside 0.000002..0.999998.
  double STAT_Chi2_CDF_INV(double cdf, int32_t df);
  // Normal quantile (AS 241, PPND16); -9E99 for P <= 0 and 9E99 for P >= 1.
  double STAT_Normal_CDF_INV(double P);
  double Gamma_gammq(double a, double x);
  // Series and continued fraction of the incomplete gamma; gln receives ln Gamma(a). A worker
  // that does not converge shows a message box and leaves its first output unchanged.
  Variant Gamma_gser(double& gamser, double a, double x, double& gln);
  Variant Gamma_gcf(double& gammcf, double a, double x, double& gln);
  double Gamma_gammln(double xx);
  // Normal quantile (AS 111); IER receives 0, or 1 with result 0 for P <= 0 or P >= 1.
  double STAT_InvNorm(double P, double* IER = nullptr);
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

  // ---- statistics: normal, t, studentized range and F distributions, two-sample tests,
  //      moments, contingency tables, the regression interval report ----
  // Standard normal tail areas. NormProb1 (AS 66): the area above x when upper, else below.
  double STAT_NormProb1(double x, bool upper);
  // Lower and upper probabilities and the density at z: Hart 5666 (double precision) and
  // Adams' Algorithm 39.
  void STAT_NormProb2(double z, double& P, double& Q, double& pdf);
  void STAT_NormProb3(double z, double& P, double& Q, double& pdf);
  // Cody's normal distribution function: Result = Phi(arg), ccum = 1 - Phi(arg); values below
  // the smallest normal double become 0.
  void STAT_CUMNOR(double arg, double& Result, double& ccum);
  // Normal quantile by Newton steps on STAT_CUMNOR: the smaller of P and Q is taken as a lower
  // tail and the sign comes from comparing them. A Double; the start value after 100 steps.
  Variant STAT_DINVNR(double P, double Q);
  // Starting value of that iteration (AS 70); error 5 outside 0 < P < 1.
  double STAT_STVALN(double P);
  // a(1) + a(2) x + ... + a(n) x^(n-1), read at the absolute indices 1..n.
  double STAT_DEVLPL(const DoubleArray& a, int16_t n, double x);
  // IEEE machine constants: 1 or less the relative spacing 2^-52, 2 the smallest normal
  // double, 3 the largest double, 4 or more MissingValue.
  double STAT_SPMPAR(int16_t i);
  // Entry i (0..10) of the integer machine-constant table; error 9 outside it.
  double STAT_IPMPAR(int16_t i);
  // Student t distribution function (AS 3): P(T <= |t|), or P(|T| <= |t|) with TwoTails; t
  // becomes |t|. iFault 1 and result 0 when df < 1.
  double STAT_PROBST(double& t, double df, double* iFault = nullptr, bool TwoTails = false);
  // Approximate Student t quantile (four-term Cornish-Fisher expansion). P above 1 is a
  // percentage and is divided by 100, then halved with TwoTails; P keeps the value used. With
  // Alpha the sign is turned, so (alpha, df, true, true) gives the two-sided critical value.
  double STAT_TINV(double& P, double df, bool TwoTails = false, bool Alpha = false);
  // Studentized range of r samples with V degrees of freedom: P(range <= Q) (AS 190), the
  // upper quantile for P in 0.90..0.99 (AS 190.1) and its starting value (AS 190.2). iFault:
  // 1 for V < 1 or r < 2, 2 for P outside 0.90..0.99, 9 when a call made fails; 0 otherwise.
  double STAT_PRTRNG(double Q, double V, double r, double& iFault);
  double STAT_QTRNG(double P, double V, double r, double& iFault);
  double STAT_QTRNG0(double P, double V, double r, double& iFault);
  // Two-sample tests on data1(1..n1) and data2(1..n2): the statistic into t (or f) and its
  // two-sided probability into Prob. SameVar is the unequal-variance (Welch) test, DiffVar the
  // pooled one; Paired works from the covariance, DiffPaired from the differences (pairs run
  // to n1). FTEST puts the larger variance over the smaller and passes over every failing
  // statement: a zero variance leaves an infinite or undefined f.
  void STAT_TTESTSameVar(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                         int32_t n2, double& t, double& Prob);
  void STAT_TTESTPaired(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                        int32_t n2, double& t, double& Prob);
  void STAT_FTEST(const DoubleArray& data1, int32_t n1, const DoubleArray& data2, int32_t n2,
                  double& f, double& Prob);
  void STAT_TTESTDiffPaired(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                            int32_t n2, double& t, double& Prob);
  void STAT_TTESTDiffVar(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                         int32_t n2, double& t, double& Prob);
  // Joint F test of intercept 0 and slope 1 for the line (a, b) fitted to x(1..n), y(1..n), in
  // the forms of Dent and Blackie and of Mayer et al.; nothing is written unless the residual
  // mean square is positive.
  void STAT_SimulFTest(const DoubleArray& x, const DoubleArray& y, double n, double a, double b,
                       double MeanX, double MeanY, double& Fvalue_DentAndBlackie,
                       double& PFvalue_DentAndBlackie, double& Fvalue_Mayeretal,
                       double& PFvalue_Mayeretal);
  // Upper tail of the F distribution with n1 and n2 degrees of freedom.
  double STAT_PROBF(double Fvalue, double n1, double n2);
  // Regularised incomplete beta I_x(a, b) and its continued fraction (modified Lentz). A
  // message box and 0 for x outside [0, 1]; a message box and the value reached when the
  // fraction does not converge in 100 steps.
  double STAT_BETACF(double a, double b, double x);
  double STAT_BETAI(double a, double b, double x);
  // Text report of the confidence interval of the mean response and the prediction interval
  // of a new observation at every point of the line y = a + b x fitted to x(1..n), y(1..n),
  // at the two-sided level Prob (a fraction, or a percent that is rescaled and written back).
  // t receives the whole report, lines ended by CR LF. Needs n >= 3 and x not all equal.
  void STAT_CPI(double a, double b, int32_t n, const DoubleArray& x, const DoubleArray& y,
                double& Prob, std::string& t);
  // value with Dec decimals in a field of size characters (Alignment 1 left, 2 centred, 3 or
  // 0 right; 0 is written back as 3); "n/a" when it does not fit. With Prob the value is held
  // at 0 or more and raised by one unit of the last decimal when it would print as 0, and is
  // written back.
  std::string FormatOutput(Variant& value, int32_t size, int32_t Dec, int16_t* Alignment = nullptr,
                           bool Prob = false);
  // Text in a field of TextSize characters: cut when longer, else aligned left (1), centred (2)
  // or right (3), leading blanks dropped when aligned left or right. Another Alignment is
  // written back as 1.
  std::string FormatText(const std::string& Text, int32_t TextSize, int16_t* Alignment = nullptr);
  // Mean, median, average absolute deviation, standard deviation, variance (n - 1), skewness,
  // kurtosis (the plain fourth moment, about 3 for normal data), smallest and largest value of
  // data(1..n). The median is STAT_Median's, over the whole array from index 1. With n <= 1 a
  // message box and nothing written.
  void STAT_Moments(const DoubleArray& data, int32_t n, double& ave, double& med, double& adev,
                    double& sdev, double& Var, double& skew, double& kurt, double* Min = nullptr,
                    double* Max = nullptr);
  // Chi-square association of the table of counts nn(1..ni, 1..nj), at most 100 by 100: its
  // degrees of freedom (rows and columns of zero total left out), probability (MissingValue
  // for df 0), Cramer's V (left as passed when undefined) and the contingency coefficient.
  // Prop > 0 compares every cell with the common count Prop times the total.
  void STAT_Contingency1(const LongArray& nn, int32_t ni, int32_t nj, double Prop, double& chisq,
                         double& df, double& ProbChiSQ, double& CramerV, double& CCC);
  // @members:statistics-distributions

  // ---- statistics: model evaluation, regression diagnostics, Mann-Whitney, Kolmogorov-Smirnov,
  //      Shapiro-Wilk, EDF goodness of fit ----
  // Predictions x against observations y, points 1..size (size 0: the upper bound of x); MeanX
  // and MeanY are the caller's means. Mean bias, mean absolute error (and in percent of y > 0),
  // MSEP with its variance and its two partitions into MSEPComp(1..5), modelling efficiency,
  // largest error, coefficient of determination of the model and r2 (left alone when x or y has
  // no spread). Nothing is written for 2 points or fewer. Failing statements are passed over.
  Variant STAT_ModelMeasures(const DoubleArray& x, const DoubleArray& y, int32_t size,
                             double MeanX, double MeanY, double& r2, double& mb, double& MAE,
                             double& pMAE, double& MSEP, double& VarMSEP, DoubleArray& MSEPComp,
                             double& MEF, double& MxE, double& CD);
  // 1 - (median |y - Pred| / median |y - MeanY|)^2 and its form adjusted by (n - 1)/(n - 3).
  // Failing statements are passed over; a zero median deviation leaves ResistantR2 as it was.
  void STAT_ResistantR2(int32_t n, const DoubleArray& y, double MeanY, const DoubleArray& Pred,
                        double& ResistantR2, double& AdjResistantR2);
  // Median of NumericArray from index 0 (Base0) or 1 to its upper bound; 0 for fewer than 3.
  double STAT_Median(const DoubleArray& NumericArray, bool Base0 = false);
  // Means, population deviations, covariance and correlation of x(1..n), y(1..n) in one pass.
  // A series without spread stores the undefined correlation and fails.
  void STAT_Corr(int32_t n, const DoubleArray& x, const DoubleArray& y, double& MeanX,
                 double& MeanY, double& SDX, double& SDY, double& CorrXY, double& CovXY);
  // Diagnostics of the line y = b0 + b1 x fitted to points 1..n (VarX the n - 1 variance of x,
  // MeanX and MeanY the caller's means): elements 1..n of every array, SemiStdtRes only when
  // MSE > 0; NormalResidue holds the expected normal scores of the residuals times sqrt(MSE).
  Variant STAT_Residue(double b0, double b1, const DoubleArray& x, const DoubleArray& y,
                       double VarX, double MeanX, double MeanY, int32_t n, double& MSE,
                       DoubleArray& Deviation, DoubleArray& Pred, DoubleArray& Residue,
                       DoubleArray& SEr, DoubleArray& StdtRes, DoubleArray& RStdtRes,
                       DoubleArray& h, DoubleArray& Cook, DoubleArray& DFFITS,
                       DoubleArray& NormalResidue, DoubleArray& PRESS, DoubleArray& SemiStdtRes,
                       DoubleArray& WtDev);
  // Mean response of a multiple regression at the new point Xh (p x 1), from the coefficients
  // b (p x 1) and their covariance VarCovb (p x p): Estimate, its Variance and sd, and the
  // confidence and prediction limits with Student's t on n - p degrees of freedom at level
  // Alpha. Alpha receives the level STAT_TINV used (percent to fraction, then halved).
  Variant STAT_MReg_Statistics(const Matrix& Xh, const Matrix& b, const Matrix& VarCovb,
                               double MSE, double n, double& Estimate, double& Variance,
                               double& sd, double& Alpha, double& LowCI, double& HighCI,
                               double& LowPI, double& HighPI);
  // Mann-Whitney rank-sum test of ix1(1..) against ix2(1..) (sizes from the upper bounds):
  // D the continuity-corrected deviation of the rank sum of ix2, Var its tie-corrected
  // variance, rv = |D| / sqrt(Var), sig its one-tailed normal probability, larger = D > 0.
  // 2000 values or more: a message box, and only larger and sig are written.
  void STAT_MannWhitney(const DoubleArray& ix1, const DoubleArray& ix2, double& D, double& rv,
                        double& Var, double& sig, bool* larger = nullptr);
  // Two-sample Kolmogorov-Smirnov test of data1(1..n1) and data2(1..n2): the statistic, the
  // effective size n1 n2 / (n1 + n2) and the significance probability.
  void STAT_KolmogorovSmirnov2(const DoubleArray& data1, int32_t n1, const DoubleArray& data2,
                               int32_t n2, double& KS, double& en, double& ProbKS);
  // One-sample Kolmogorov-Smirnov test of data(1..n) against the uniform distribution on
  // [0, 1]: pass the values F(x) of the distribution to be tested.
  void STAT_KolmogorovSmirnov1(const DoubleArray& data, int32_t n, double& KS, double& ProbKS);
  // The Kolmogorov-Smirnov significance Q(alam); 1 when the series does not settle.
  double STAT_ProbKS(double alam);
  // Shapiro-Wilk W of data1(1..n) (any order; the n1 smallest observed) and its significance
  // level (AS R94). a(1..n2) holds the coefficients: computed when INIT is false (INIT then
  // set), reused when true. A negative SW asks for the level of W = -SW. iFault: AS R94 codes.
  void STAT_ShapiroWilk(bool& INIT, const DoubleArray& data1, int32_t n, int32_t n1, int32_t n2,
                        DoubleArray& a, double& SW, double& ProbSW, int32_t& iFault);
  // c(1) + c(2) x + ... + c(NOrd) x^(NOrd-1).
  double STAT_Poly(const DoubleArray& c, int32_t NOrd, double x);
  // EDF goodness of fit (AS 248) of W(1..n): iTest 1 tests the distribution-function values W
  // themselves, 2 the normal and 3 the exponential with estimated parameters (xbar, S2, the
  // fitted values into z and the significance levels W2P, U2P, A2P). Adjusted gives Stephens'
  // modified statistics. iFault: AS 248 codes.
  void STAT_EDFGOF(const DoubleArray& W, DoubleArray& z, int32_t n, double& xbar, double& S2,
                   double& D, double& V, double& W2, double& W2P, double& U2, double& U2P,
                   double& a2, double& A2P, int16_t& iFault, int16_t iTest,
                   bool Adjusted = false);
  // D, V, W2, U2 and A2 of ascending distribution-function values z(1..n); values below 1E-37
  // are raised to it in z. iFault 4 for a value not strictly between 0 and 1.
  void STATS(DoubleArray& z, int32_t n, double& D, double& V, double& W2, double& U2,
             double& a2, int16_t& iFault);
  // Stephens' significance level of t from cut points CUT(1..3) and coefficients
  // COEF(1..4, 1..3).
  double PValue(double t, const DoubleArray& CUT, const DoubleArray& COEF);
  // @members:statistics-tests

  // ---- statistics: rank correlation, least absolute deviation, robust scale, concordance ----
  // Ranks of the sorted W(1..n), ties sharing their mean rank; S receives the sum of t^3 - t
  // over the tied groups.
  void Rank_CRank(int32_t n, DoubleArray& W, double& S);
  // Pearson's r of x(1..n), y(1..n) with Fisher's z, Student's t, its two-sided probability
  // (from z from 500 points on), r^2 and the adjusted r^2. Failing steps are passed over.
  void Rank_Pearson(const DoubleArray& x, const DoubleArray& y, int32_t n, double& r, double& t,
                    double& ProbT, double& r2, double& Adjr2, double& z);
  // x(i) = n - x(i) + 1: a ranking turned end for end.
  void Rank_Invert(DoubleArray& x, int32_t n);
  // Spearman's rank correlation: the sum of squared rank differences D with its normal deviate
  // and probability, and rs with its t and probability. wksp1, wksp2 and idx are
  // redimensioned to 0..n and receive the ranks and positions of the pairs ordered by data2.
  // Failing steps are passed over; t is left alone when |rs| >= 1.
  void Rank_Spearman(const DoubleArray& data1, const DoubleArray& data2, int32_t n,
                     DoubleArray& wksp1, bool Invert1, DoubleArray& wksp2, bool Invert2,
                     DoubleArray& idx, double& D, double& zd, double& ProbD, double& rs,
                     double& t, double& Probrs);
  // Kendall's tau of the n pairs with its normal deviate and two-sided probability. Failing
  // steps are passed over.
  void Rank_Kendall(const DoubleArray& data1, const DoubleArray& data2, int32_t n, double& tau,
                    double& z, double& ProbZ);
  // Complementary error function by the Chebyshev-fitted formula (relative error < 1.2E-7).
  double Error_Erfcc(double x);
  // The line y = a + b x through points 1..ndata (at most 1000) with the least sum of absolute
  // deviations; abdev is that sum over ndata, chisq the sum of squared residuals about it.
  void Reg_MedFit(const DoubleArray& x, const DoubleArray& y, int32_t ndata, double& a,
                  double& b, double& abdev, double& chisq);
  // For slope b: arr(1..ndatat) = yt - b xt, aa their median, abdevt the sum of absolute
  // deviations about the line; the result changes sign at the least-absolute-deviation slope.
  double STAT_rofunc(double b, const DoubleArray& xt, const DoubleArray& yt, DoubleArray& arr,
                     double& aa, double& abdevt, int32_t ndatat);
  // The k-th smallest of arr(1..n), found by partitioning arr in place.
  double Sort_selectf(int32_t k, int32_t n, DoubleArray& arr);
  // b(1..n) = a(1..n) sorted ascending; b must already hold indices 1..n.
  void Robust_sort(const DoubleArray& a, int32_t n, DoubleArray& b);
  // The k-th smallest of a(1..n); a is left as it is.
  double Robust_Pull(const DoubleArray& a, int32_t n, int32_t k);
  // Rousseeuw and Croux's scale estimators of x(1..n), consistent for the normal standard
  // deviation and corrected for small samples. Qn takes n up to 32767.
  double Robust_Qn(const DoubleArray& x, int32_t n);
  double Robust_Sn(const DoubleArray& x, int32_t n);
  // The weighted high median of a(1..n) with positive weights iw(1..n); the leading elements
  // of both arrays are overwritten by the search.
  double Robust_Whimed(DoubleArray& a, LongArray& iw, int32_t n);
  // Lin's concordance correlation rc from the summary statistics of the pairs, with its bias
  // correction Cb, location shift u, scale shift V, standard error, z test and 95 % limits
  // (directly and through Fisher's Z), Nickerson's variant, and the agreement indices Ar and
  // Gr = Ar r with the delta-method standard error of Gr, its tests and limits. A figure that
  // cannot be computed is not written, and its output keeps the caller's value: so are the
  // standard errors, tests and limits below three pairs, a test whose standard error is 0, and
  // Fisher's Z of an index at -1 or 1 (whose back-transformed limit there is the bound). The
  // direct limits are kept within [-1, 1].
  void STAT_CCC(int32_t n, double r, double MeanX, double MeanY, double VarX, double VarY,
                double& Cb, double& u, double& V, double& rc, double& SErc, double& z, double& pz,
                double& zll95, double& zul95, double& trc, double& SEtrc, double& ztrc,
                double& pztrc, double& ztrcll95_1, double& ztrcul95_1, double& ztrcll95_2,
                double& ztrcul95_2, double VarXY, double& rc_Nickerson, double& Ar, double& Gr,
                double& SEGr, double& Grz, double& pGrz, double& Grzll95, double& Grzul95,
                double& tGr, double& SEtGr, double& tGrz, double& ptGrz, double& ztGrll95_1,
                double& ztGrll95_2, double& ztGrul95_1, double& ztGrul95_2);
  // STAT_GCCC for the seven distance functions at once, element k = 1..7 of each output array:
  // squared, absolute, power P, truncated squared, truncated absolute, truncated power P and
  // Huber. The arrays are not resized; only elements 1..7 are written.
  void STAT_GCCC2(int32_t n, const DoubleArray& x, const DoubleArray& y, DoubleArray& rg,
                  DoubleArray& se_rg, DoubleArray& z, DoubleArray& se_z, DoubleArray& z_lcl,
                  DoubleArray& z_ucl, DoubleArray& lcl, DoubleArray& ucl, double P);
  // King and Chinchilli's generalized concordance correlation of the pairs 1..n for the
  // distance function of code 1..6 (squared, absolute, power P, truncated squared, truncated
  // power P, Huber), its standard error, Fisher's z and 95 % limits on both scales. Another
  // code writes nothing. A figure that cannot be computed is not written, and its output keeps
  // the caller's value: nothing below two pairs, no standard error or limits below three, no
  // Fisher's z of an estimate at -1 or 1 (whose limit there is the bound).
  void STAT_GCCC(int32_t n, const DoubleArray& x, const DoubleArray& y, double& rg,
                 double& se_rg, double& z, double& se_z, double& z_lcl, double& z_ucl,
                 double& lcl, double& ucl, int32_t code, double P);
  // @members:statistics-concordance

 private:
  FitErrorsState fitErrors_;
  // @private
};

// The 159 member names of the interface _MathFunc, in interface order.
const std::vector<std::string>& MathFuncMembers();

// Creates a MathFunc through the component registry, as every client does.
std::shared_ptr<MathFunc> CreateMathFunc();

}  // namespace calvora
