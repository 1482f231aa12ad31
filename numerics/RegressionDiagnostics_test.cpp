#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/ErrorOf.h"

namespace calvora {
namespace {

constexpr double kUnset = -777;

// The line y = 2.2 + 0.6 x fitted to x = 1..5, y = (2, 4, 5, 4, 5): MSE = 0.8, mean of x 3,
// Sxx = 10, and the coefficients' covariance MSE (X'X)^-1.
struct Interval {
  double Estimate = kUnset, Variance = kUnset, sd = kUnset, LowCI = kUnset, HighCI = kUnset,
         LowPI = kUnset, HighPI = kUnset;
};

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
  EXPECT_NEAR(r.Variance, 0.8 * (1.0 / 5 + 1.0 / 10), 1e-14);
  EXPECT_NEAR(r.sd, std::sqrt(0.24), 1e-14);
  EXPECT_EQ(alpha, 0.025);
  double level = 0.05;
  const double t = m.STAT_TINV(level, 3, true, true);
  EXPECT_GT(t, 0);
  EXPECT_NEAR(r.LowCI, 4.6 - t * r.sd, 1e-12);
  EXPECT_NEAR(r.HighCI, 4.6 + t * r.sd, 1e-12);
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
  EXPECT_EQ(r.Estimate, kUnset);
  EXPECT_EQ(alpha, 0.05);

  // A negative variance fails at its square root.
  Interval partial;
  EXPECT_EQ(rt::ErrorOf([&] {
              const Matrix X = m.Matrix_CreateMatrix(2, 1, {1, 4});
              const Matrix bb = m.Matrix_CreateMatrix(2, 1, {2.2, 0.6});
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
              m.STAT_MReg_Statistics(X, bb, VV, -1, 5, limits.Estimate, limits.Variance,
                                     limits.sd, alpha, limits.LowCI, limits.HighCI,
                                     limits.LowPI, limits.HighPI);
            }),
            5);
  EXPECT_NE(limits.HighCI, kUnset);
  EXPECT_EQ(limits.LowPI, kUnset);
}

}  // namespace
}  // namespace calvora
