/*
 * Checks the mean response at a new point and the straight-line diagnostics against small samples
 * with known figures, and pins down what stays written when a call fails midway. Outputs start at
 * a sentinel value, so a changed output shows that its statement ran, and an unchanged one that
 * the call stopped earlier or skipped it. The interval tests mostly go through At, which passes
 * the level by reference because the call changes it. The diagnostic tests supply coefficients,
 * means and variance themselves, since STAT_Residue fits nothing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

// Compared with EXPECT_EQ, so it must be exactly representable and must differ from every value
// the tests expect.
constexpr double kUnset = -777;

// The line y = 2.2 + 0.6 x fitted to x = 1..5, y = (2, 4, 5, 4, 5): MSE = 0.8, mean of x 3,
// Sxx = 10, and the coefficients' covariance MSE (X'X)^-1.
struct Interval {
  double Estimate = kUnset, Variance = kUnset, sd = kUnset, LowCI = kUnset, HighCI = kUnset,
         LowPI = kUnset, HighPI = kUnset;
};

// The new point enters as the column (1, x0), the 1 picking up the intercept. The count is fixed
// at 5, which gives 5 - 2 = 3 degrees of freedom. alpha refers to the caller's variable, so its
// adjustment outlives the call. mse and covariance are independent arguments: changing one does
// not rescale the other.
Interval At(MathFunc& m, double x0, double& alpha, double mse = 0.8,
            const std::vector<double>& covariance = {0.88, -0.24, -0.24, 0.08}) {
  Interval r;
  const Matrix Xh = m.Matrix_CreateMatrix(2, 1, {1, x0});
  const Matrix b = m.Matrix_CreateMatrix(2, 1, {2.2, 0.6});
  const Matrix V = m.Matrix_CreateMatrix(2, 2, covariance);
  m.STAT_MReg_Statistics(Xh, b, V, mse, 5, r.Estimate, r.Variance, r.sd, alpha, r.LowCI,
                         r.HighCI, r.LowPI, r.HighPI);
  return r;
}

TEST(MRegStatistics, StraightLineMeanResponseAndIntervals) {
  MathFunc m;
  double alpha = 0.05;
  Interval r = At(m, 4, alpha);
  EXPECT_NEAR(r.Estimate, 4.6, 1e-14);
  // The quadratic form gives 0.88 - 2 * 4 * 0.24 + 16 * 0.08 = 0.24, which equals MSE * (1/n + (4
  // - 3)^2 / Sxx).
  EXPECT_NEAR(r.Variance, 0.8 * (1.0 / 5 + 1.0 / 10), 1e-14);
  EXPECT_NEAR(r.sd, std::sqrt(0.24), 1e-14);
  EXPECT_EQ(alpha, 0.025);
  // A fresh level is needed because alpha is already 0.025 here; passing it on would halve it
  // again and give a larger t.
  double level = 0.05;
  const double t = m.STAT_TINV(level, 3, true, true);
  EXPECT_GT(t, 0);
  EXPECT_NEAR(r.LowCI, 4.6 - t * r.sd, 1e-12);
  EXPECT_NEAR(r.HighCI, 4.6 + t * r.sd, 1e-12);
  // The prediction limits add the scatter of a single observation to that of the mean: 0.8 + 0.24
  // = 1.04 under the root.
  EXPECT_NEAR(r.LowPI, 4.6 - t * std::sqrt(0.8 + 0.24), 1e-12);
  EXPECT_NEAR(r.HighPI, 4.6 + t * std::sqrt(0.8 + 0.24), 1e-12);
}

TEST(MRegStatistics, TheCallersLevelIsAdjustedInPlace) {
  MathFunc m;
  double alpha = 0.05;
  Interval first = At(m, 4, alpha);
  Interval second = At(m, 4, alpha);
  EXPECT_EQ(alpha, 0.0125);
  EXPECT_GT(second.HighCI, first.HighCI) << "the second call works at level 0.025";

  // A level of 5 counts as a percentage: it becomes 0.05 and is then halved to 0.025, so the
  // limits match those of the first call.
  double percent = 5;
  Interval fromPercent = At(m, 4, percent);
  EXPECT_EQ(percent, 0.025);
  EXPECT_NEAR(fromPercent.HighCI, first.HighCI, 1e-14);
}

TEST(MRegStatistics, Failures) {
  MathFunc m;
  double alpha = 0.05;
  Interval r;
  const Matrix Xh = m.Matrix_CreateMatrix(2, 1, {1, 4});
  // Three rows cannot follow the two columns of the transposed Xh, so the product that yields the
  // estimate fails.
  const Matrix b3 = m.Matrix_CreateMatrix(3, 1, {1, 2, 3});
  const Matrix V = m.Matrix_CreateMatrix(2, 2, {0.88, -0.24, -0.24, 0.08});
  try {
    m.STAT_MReg_Statistics(Xh, b3, V, 0.8, 5, r.Estimate, r.Variance, r.sd, alpha, r.LowCI,
                           r.HighCI, r.LowPI, r.HighPI);
    ADD_FAILURE() << "b does not conform";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), 1000);
    EXPECT_EQ(e.source(), "MatrixLib - MultiplyMatrix");
    EXPECT_EQ(e.description(), "Matrices not comparable for multiplication!");
  }
  // The matrix products are all formed before the first output is stored and before STAT_TINV
  // runs, so neither the estimate nor the level has changed.
  EXPECT_EQ(r.Estimate, kUnset);
  EXPECT_EQ(alpha, 0.05);

  // A negative variance fails at its square root.
  Interval partial;
  EXPECT_EQ(rt::ErrorOf([&] {
              const Matrix X = m.Matrix_CreateMatrix(2, 1, {1, 4});
              const Matrix bb = m.Matrix_CreateMatrix(2, 1, {2.2, 0.6});
              // Only the corner entry is nonzero, so the variance at (1, 4) is 1 * -1 * 1 = -1.
              // Estimate and Variance are stored before the root is taken.
              const Matrix VV = m.Matrix_CreateMatrix(2, 2, {-1, 0, 0, 0});
              m.STAT_MReg_Statistics(X, bb, VV, 0.8, 5, partial.Estimate, partial.Variance,
                                     partial.sd, alpha, partial.LowCI, partial.HighCI,
                                     partial.LowPI, partial.HighPI);
            }),
            5);
  EXPECT_NEAR(partial.Estimate, 4.6, 1e-14);
  EXPECT_EQ(partial.Variance, -1);
  EXPECT_EQ(partial.sd, kUnset);

  // MSE + Variance below 0: the confidence limits are written, the prediction limits are not.
  alpha = 0.05;
  Interval limits;
  EXPECT_EQ(rt::ErrorOf([&] {
              const Matrix X = m.Matrix_CreateMatrix(2, 1, {1, 4});
              const Matrix bb = m.Matrix_CreateMatrix(2, 1, {2.2, 0.6});
              const Matrix VV = m.Matrix_CreateMatrix(2, 2, {0.88, -0.24, -0.24, 0.08});
              // An MSE of -1 with the variance 0.24 puts -0.76 under the second root, which is
              // taken after both confidence limits are stored.
              m.STAT_MReg_Statistics(X, bb, VV, -1, 5, limits.Estimate, limits.Variance,
                                     limits.sd, alpha, limits.LowCI, limits.HighCI,
                                     limits.LowPI, limits.HighPI);
            }),
            5);
  EXPECT_NE(limits.HighCI, kUnset);
  EXPECT_EQ(limits.LowPI, kUnset);
}

// Every output of STAT_Residue for points 1..n, preset to a value no diagnostic takes.
struct Diagnostics {
  double MSE = kUnset;
  DoubleArray Deviation, Pred, Residue, SEr, StdtRes, RStdtRes, h, Cook, DFFITS, NormalResidue,
      PRESS, SemiStdtRes, WtDev;
  // The arrays start at 0 although the points start at 1, so element 0 shows whether a loop strays
  // below the first point.
  explicit Diagnostics(long n) {
    for (DoubleArray* a : arrays()) {
      a->redim(0, n);
      a->fill(kUnset);
    }
  }
  // The constructor sizes and presets the arrays through this list, so an array added to the
  // struct must be added here too.
  std::vector<DoubleArray*> arrays() {
    return {&Deviation, &Pred,   &Residue,       &SEr,   &StdtRes,     &RStdtRes, &h,
            &Cook,      &DFFITS, &NormalResidue, &PRESS, &SemiStdtRes, &WtDev};
  }
};

// VarX is expected with divisor n - 1, because Sxx is rebuilt as (n - 1) * VarX. The leverages
// depend on VarX, MeanX and n alone, not on the x values being consistent with them.
void Diagnose(MathFunc& m, double b0, double b1, const DoubleArray& x, const DoubleArray& y,
              double VarX, double MeanX, double MeanY, int32_t n, Diagnostics& d) {
  m.STAT_Residue(b0, b1, x, y, VarX, MeanX, MeanY, n, d.MSE, d.Deviation, d.Pred, d.Residue,
                 d.SEr, d.StdtRes, d.RStdtRes, d.h, d.Cook, d.DFFITS, d.NormalResidue, d.PRESS,
                 d.SemiStdtRes, d.WtDev);
}

TEST(Residue, FivePointsAboutTheirLeastSquaresLine) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3, 4, 5});
  auto y = DoubleArray::of({0, 2, 4, 5, 4, 5});
  Diagnostics d(5);
  EXPECT_TRUE(m.STAT_Residue(2.2, 0.6, x, y, 2.5, 3, 4, 5, d.MSE, d.Deviation, d.Pred,
                             d.Residue, d.SEr, d.StdtRes, d.RStdtRes, d.h, d.Cook, d.DFFITS,
                             d.NormalResidue, d.PRESS, d.SemiStdtRes, d.WtDev)
                  .isEmpty());
  EXPECT_NEAR(d.MSE, 0.8, 1e-14);
  // For point 1, h = 1/5 + (1 - 3)^2 / 10 = 0.6 and Cook's distance is 0.64 / 1.6 * 0.6 / 0.16 =
  // 1.5. The deleted residual uses SSE * (1 - h) - e^2 = 2.4 * 0.4 - 0.64 = 0.32, giving -0.8 *
  // sqrt(2 / 0.32) = -2. Point 5 has the middle residual, so its plotting position is (3 - 0.375)
  // / 5.25 = 0.5 and its score 0.
  struct Row {
    double e, h, cook, ser, stdt, rstdt, dffits, press, wtdev, semi, normal;
  } expected[] = {
      {-0.8, 0.6, 1.5, 0.565685424949238, -1.414213562373096, -2, -2.449489742783178, -2,
       -1.0 / 3, -0.894427190999916, -1.055210422476498},
      {0.6, 0.3, 0.137755102040816, 0.748331477354788, 0.801783725737273, 0.738548945875996,
       0.483493778415228, 0.857142857142857, 0, 0.670820393249937, 0.444709709798257},
      {1, 0.2, 0.1953125, 0.8, 1.25, 1.474419561548972, 0.737209780774486, 1.25, 0,
       1.118033988749895, 1.055210422476498},
      {-0.6, 0.3, 0.137755102040816, 0.748331477354788, -0.801783725737273,
       -0.738548945875996, -0.483493778415228, -0.857142857142857, 0, -0.670820393249937,
       -0.444709709798257},
      {-0.2, 0.6, 0.09375, 0.565685424949238, -0.353553390593274, -0.294883912309795,
       -0.361157559257308, -0.5, 0, -0.223606797749979, 0},
  };
  double leverage = 0;
  for (long i = 1; i <= 5; ++i) {
    const Row& r = expected[i - 1];
    EXPECT_DOUBLE_EQ(d.Deviation(i), x(i) - y(i)) << i;
    EXPECT_NEAR(d.Pred(i), 2.2 + 0.6 * x(i), 1e-14) << i;
    EXPECT_NEAR(d.Residue(i), r.e, 1e-13) << i;
    EXPECT_NEAR(d.h(i), r.h, 1e-13) << i;
    EXPECT_NEAR(d.Cook(i), r.cook, 1e-12) << i;
    EXPECT_NEAR(d.SEr(i), r.ser, 1e-12) << i;
    EXPECT_NEAR(d.StdtRes(i), r.stdt, 1e-12) << i;
    EXPECT_NEAR(d.RStdtRes(i), r.rstdt, 1e-12) << i;
    EXPECT_NEAR(d.DFFITS(i), r.dffits, 1e-12) << i;
    EXPECT_NEAR(d.PRESS(i), r.press, 1e-12) << i;
    EXPECT_NEAR(d.WtDev(i), r.wtdev, 1e-14) << i;
    EXPECT_NEAR(d.SemiStdtRes(i), r.semi, 1e-12) << i;
    EXPECT_NEAR(d.NormalResidue(i), r.normal, 1e-6) << i;
    leverage += d.h(i);
  }
  // The leverages of a least-squares fit add up to its number of coefficients, here 2.
  EXPECT_NEAR(leverage, 2, 1e-14);
  EXPECT_NEAR(d.h(3), 1.0 / 5, 1e-15) << "a point at the mean of x";
  for (DoubleArray* a : d.arrays()) EXPECT_EQ((*a)(0), kUnset) << "element 0 is not written";
}

// With y = 1 + 2x the MSE is exactly 0. Cook's distance and both studentized residuals then take
// their zero branches instead of dividing 0 by 0, while SemiStdtRes has no such branch and keeps
// its preset value.
TEST(Residue, PointsOnTheLineHaveNoScatter) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3, 4});
  auto y = DoubleArray::of({0, 3, 5, 7, 9});
  Diagnostics d(4);
  Diagnose(m, 1, 2, x, y, 5.0 / 3, 2.5, 6, 4, d);
  EXPECT_EQ(d.MSE, 0);
  const double leverages[] = {0.7, 0.3, 0.3, 0.7};
  for (long i = 1; i <= 4; ++i) {
    for (double v : {d.Residue(i), d.Cook(i), d.StdtRes(i), d.RStdtRes(i), d.DFFITS(i),
                     d.PRESS(i), d.SEr(i), d.NormalResidue(i)})
      EXPECT_EQ(v, 0) << i;
    EXPECT_EQ(d.SemiStdtRes(i), kUnset) << i;
    EXPECT_NEAR(d.h(i), leverages[i - 1], 1e-15) << i;
  }
}

// Sorted, the residuals are -1, 0, 0, 0.5, 0.5 with ranks 1, 2.5, 2.5, 4.5, 4.5. Scores must also
// return to their original points, since sorting moves them.
TEST(Residue, TiedResidualsShareTheirNormalScore) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3, 4, 5});
  auto y = DoubleArray::of({0, 1.5, 1, 3.5, 4, 5});  // residuals about y = x: .5 -1 .5 0 0
  Diagnostics d(5);
  Diagnose(m, 0, 1, x, y, 2.5, 3, 3, 5, d);
  EXPECT_EQ(d.NormalResidue(1), d.NormalResidue(3));
  EXPECT_EQ(d.NormalResidue(4), d.NormalResidue(5));
  EXPECT_LT(d.NormalResidue(2), d.NormalResidue(4));
  EXPECT_LT(d.NormalResidue(4), d.NormalResidue(1));
  // SSE is 0.25 + 1 + 0.25 = 1.5 over 5 - 2 = 3 degrees of freedom; the tied zeros use the mean
  // rank 2.5.
  const double root = std::sqrt(1.5 / 3);
  EXPECT_NEAR(d.NormalResidue(4), root * m.STAT_InvNorm((2.5 - 0.375) / 5.25), 1e-15);
}

TEST(Residue, Failures) {
  MathFunc m;
  auto x = DoubleArray::of({0, 1, 2, 3});
  auto y = DoubleArray::of({0, 1, 3, 2});

  // A VarX of 0 makes Sxx 0, and the leverage coefficients divide by it before the first loop.
  Diagnostics flat(3);
  EXPECT_EQ(rt::ErrorOf([&] { Diagnose(m, 0, 1, x, y, 0, 2, 2, 3, flat); }), 11);
  EXPECT_EQ(flat.Deviation(1), kUnset) << "nothing is written";

  // The zero line leaves residuals 1 and 3, so MSE is 10 / 0: infinity is stored, then the error
  // ends the call before the second loop.
  Diagnostics two(2);
  EXPECT_EQ(rt::ErrorOf([&] { Diagnose(m, 0, 0, x, y, 0.5, 1.5, 2, 2, two); }), 11);
  EXPECT_EQ(two.MSE, std::numeric_limits<double>::infinity());
  EXPECT_EQ(two.Residue(2), 3);
  EXPECT_EQ(two.h(1), kUnset);

  // WtDev is the last statement for a point, so point 1 has its other diagnostics and point 2 has
  // no leverage yet.
  Diagnostics zeroMean(3);
  EXPECT_EQ(rt::ErrorOf([&] { Diagnose(m, 0, 1, x, y, 1, 0, 2, 3, zeroMean); }), 11);
  EXPECT_TRUE(std::isnan(zeroMean.WtDev(1))) << "-1 / 0, times x - y = 0";
  EXPECT_NE(zeroMean.PRESS(1), kUnset);
  EXPECT_EQ(zeroMean.h(2), kUnset);

  // A lone x value has leverage 1: its Cook's distance fails.
  auto lx = DoubleArray::of({0, 1, 1, 1, 3});
  auto ly = DoubleArray::of({0, 1, 2, 3, 5});
  // The line passes through (3, 5), so e = 0 and h = 1/4 + 1.5^2 / 3 = 1. Cook's distance becomes
  // 0 / 0, which raises 6 rather than the 11 of a nonzero number over zero. Points 1 to 3 are
  // complete by then.
  Diagnostics lone(4);
  EXPECT_EQ(rt::ErrorOf([&] { Diagnose(m, 0.5, 1.5, lx, ly, 1, 1.5, 2.75, 4, lone); }), 6);
  EXPECT_EQ(lone.h(4), 1);
  EXPECT_TRUE(std::isnan(lone.Cook(4)));
  EXPECT_EQ(lone.SEr(4), kUnset);
  EXPECT_NE(lone.WtDev(3), kUnset);
}

}  // namespace
}  // namespace calvora
