/*
 * Exercises the straight-line fits of MathFunc: the least-squares line on points 1..n and on
 * points 0..n-1, and the perpendicular fit. A test fills arrays, passes output variables by
 * reference and compares them with figures worked out separately from the same points. Inputs for
 * the 1-based members come from From1. Calls expected to fail run inside ErrorOf, which turns the
 * run-time error into its number, so outputs written before the failure can still be checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/Error.h"

namespace {

using calvora::MathFunc;
using rt::DoubleArray;

// Gives 0 when f finishes normally, so an expected 6 or 9 also fails if nothing is raised. An
// exception that is not an rt::Error passes through to the test framework.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// The start value -1 is no valid result for siga, sigb, chi2 or Q, so an output left unwritten
// shows up. mwt goes both in and out: its default 0 asks for the unweighted fit.
struct Fit {
  int32_t mwt = 0;
  double a = -1, b = -1, siga = -1, sigb = -1, chi2 = -1, Q = -1;
};

// Points at 1..n for Reg_FitXY; a decoy at 0 that must not be read.
DoubleArray From1(std::vector<double> v) {
  // v is a copy, so the shared constants stay as they are. {1, 2, 3} becomes an array with bounds
  // 0..3, and a fit that read the 1e9 at index 0 would land far from the expected line.
  v.insert(v.begin(), 1e9);
  return DoubleArray::of(v, 0);
}

const std::vector<double> kX = {1, 2, 3, 4, 5, 6};
const std::vector<double> kY = {2.1, 3.9, 6.2, 7.8, 10.1, 12.2};
const std::vector<double> kSig = {0.1, 0.2, 0.1, 0.3, 0.2, 0.5};

TEST(LineFit, ExactLineHasNoScatter) {
  MathFunc m;
  Fit f;
  auto X = From1({1, 2, 3}), Y = From1({2, 4, 6}), sig = From1({1, 1, 1});
  EXPECT_TRUE(m.Reg_FitXY(X, Y, 3, sig, f.mwt, f.a, f.b, f.siga, f.sigb, f.chi2, f.Q).isEmpty());
  EXPECT_EQ(f.a, 0);
  EXPECT_EQ(f.b, 2);
  EXPECT_EQ(f.chi2, 0);
  EXPECT_EQ(f.siga, 0);
  EXPECT_EQ(f.sigb, 0);
  EXPECT_EQ(f.Q, 1);

  // The same points from index 0.
  Fit g;
  auto X0 = DoubleArray::of({1, 2, 3}), Y0 = DoubleArray::of({2, 4, 6});
  // X0 merely fills the sig argument here: g.mwt is 0, so no weights are taken from it.
  m.Reg_FitXY0(X0, Y0, 3, X0, g.mwt, g.a, g.b, g.siga, g.sigb, g.chi2, g.Q);
  EXPECT_EQ(g.a, 0);
  EXPECT_EQ(g.b, 2);
  EXPECT_EQ(g.chi2, 0);
  EXPECT_EQ(g.Q, 1);
  // Reg_FitXY reads 1..3 and finds no element 3.
  EXPECT_EQ(ErrorOf([&] { m.Reg_FitXY(X0, Y0, 3, X0, g.mwt, g.a, g.b, g.siga, g.sigb, g.chi2, g.Q); }), 9);
}

TEST(LineFit, UnweightedFitScalesTheErrorsByTheScatter) {
  MathFunc m;
  // Expected figures from the normal equations: s^2 = chi2 / (n - 2),
  // siga^2 = s^2 (1/n + mean^2 / Sxx), sigb^2 = s^2 / Sxx.
  auto X0 = DoubleArray::of(kX), Y0 = DoubleArray::of(kY);
  auto sig = DoubleArray::of({1e-30});  // never read without weights
  for (int base : {0, 1}) {
    Fit f;
    auto X = base ? From1(kX) : X0, Y = base ? From1(kY) : Y0;
    if (base)
      m.Reg_FitXY(X, Y, 6, sig, f.mwt, f.a, f.b, f.siga, f.sigb, f.chi2, f.Q);
    else
      m.Reg_FitXY0(X, Y, 6, sig, f.mwt, f.a, f.b, f.siga, f.sigb, f.chi2, f.Q);
    EXPECT_NEAR(f.a, -0.02, 1e-13) << base;
    EXPECT_NEAR(f.b, 2.02, 1e-13) << base;
    // With s^2 = 0.128 / 4 = 0.032, siga^2 is 0.032 * (1/6 + 12.25 / 17.5) = 0.02773 and sigb^2 is
    // 0.032 / 17.5 = 0.00183.
    EXPECT_NEAR(f.siga, 0.16653327995729073, 1e-13) << base;
    EXPECT_NEAR(f.sigb, 0.04276179870598793, 1e-14) << base;
    EXPECT_NEAR(f.chi2, 0.128, 1e-13) << base;
    EXPECT_EQ(f.Q, 1) << base;
    EXPECT_EQ(f.mwt, 0) << base;
  }
}

TEST(LineFit, WeightedFitGivesChiSquareAndItsProbability) {
  MathFunc m;
  Fit f;
  f.mwt = 1;
  auto X = From1(kX), Y = From1(kY), sig = From1(kSig);
  m.Reg_FitXY(X, Y, 6, sig, f.mwt, f.a, f.b, f.siga, f.sigb, f.chi2, f.Q);
  EXPECT_EQ(f.mwt, 1);
  EXPECT_NEAR(f.a, 0.08752834956908372, 1e-13);
  EXPECT_NEAR(f.b, 2.008350433073417, 1e-13);
  EXPECT_NEAR(f.siga, 0.1261566569165825, 1e-13);
  EXPECT_NEAR(f.sigb, 0.045403443323337074, 1e-14);
  EXPECT_NEAR(f.chi2, 2.9900641510249097, 1e-12);
  // Four degrees of freedom: Q = (1 + chi2/2) exp(-chi2/2).
  EXPECT_NEAR(f.Q, (1 + f.chi2 / 2) * std::exp(-f.chi2 / 2), 1e-7);
}

TEST(LineFit, UnitWeightsMatchTheUnweightedLineButKeepTheirErrors) {
  MathFunc m;
  auto X = From1(kX), Y = From1(kY), ones = From1({1, 1, 1, 1, 1, 1});
  Fit w, u;
  // Weights are asked for by a non-zero mwt, not just by 1; a negative value pins that down.
  w.mwt = -1;
  m.Reg_FitXY(X, Y, 6, ones, w.mwt, w.a, w.b, w.siga, w.sigb, w.chi2, w.Q);
  m.Reg_FitXY(X, Y, 6, ones, u.mwt, u.a, u.b, u.siga, u.sigb, u.chi2, u.Q);
  EXPECT_NEAR(w.a, u.a, 1e-14);
  EXPECT_NEAR(w.b, u.b, 1e-14);
  EXPECT_NEAR(w.chi2, u.chi2, 1e-14);
  // Not scaled by the scatter: sigb = 1 / sqrt(Sxx) with Sxx = 17.5.
  EXPECT_NEAR(w.sigb, 1 / std::sqrt(17.5), 1e-14);
  EXPECT_NEAR(w.Q, (1 + w.chi2 / 2) * std::exp(-w.chi2 / 2), 1e-7);
}

TEST(LineFit, AZeroDeviationSwitchesToTheUnweightedFit) {
  MathFunc m;
  auto X = From1(kX), Y = From1(kY);
  // Point 3 has no finite weight 1/sig^2. The whole fit must then drop its weights, not just this
  // point, which is why the results are compared exactly with a run that started at mwt = 0.
  auto sig = From1({0.1, 0.2, 0, 0.3, 0.2, 0.5});
  Fit f, u;
  f.mwt = 1;
  m.Reg_FitXY(X, Y, 6, sig, f.mwt, f.a, f.b, f.siga, f.sigb, f.chi2, f.Q);
  m.Reg_FitXY(X, Y, 6, sig, u.mwt, u.a, u.b, u.siga, u.sigb, u.chi2, u.Q);
  EXPECT_EQ(f.mwt, 0);
  EXPECT_EQ(f.a, u.a);
  EXPECT_EQ(f.b, u.b);
  EXPECT_EQ(f.siga, u.siga);
  EXPECT_EQ(f.sigb, u.sigb);
  EXPECT_EQ(f.chi2, u.chi2);
  EXPECT_EQ(f.Q, 1);
}

TEST(LineFit, DegenerateFitsFailAfterWritingWhatTheyHad) {
  MathFunc m;
  auto X = From1({1, 3}), Y = From1({2, 5}), sig = From1({1, 1});
  // Two points without weights: the scatter has no degrees of freedom.
  Fit f;
  // The line through (1, 2) and (3, 5) is exact, so the scatter is 0 over n - 2 = 0 degrees of
  // freedom and the scaling step fails. The values checked next were stored before that step, so
  // their order of writing matters.
  EXPECT_EQ(ErrorOf([&] { m.Reg_FitXY(X, Y, 2, sig, f.mwt, f.a, f.b, f.siga, f.sigb, f.chi2, f.Q); }), 6);
  EXPECT_NEAR(f.a, 0.5, 1e-15);
  EXPECT_NEAR(f.b, 1.5, 1e-15);
  EXPECT_EQ(f.chi2, 0);
  EXPECT_EQ(f.Q, 1);
  EXPECT_NEAR(f.sigb, 1 / std::sqrt(2.0), 1e-15);  // before scaling
  // With weights two points are fine.
  Fit w;
  w.mwt = 1;
  m.Reg_FitXY(X, Y, 2, sig, w.mwt, w.a, w.b, w.siga, w.sigb, w.chi2, w.Q);
  EXPECT_NEAR(w.b, 1.5, 1e-15);
  EXPECT_EQ(w.Q, 1);

  struct Case {
    const char* name;
    std::vector<double> x;
    int32_t ndata;
  } cases[] = {
      {"all x equal", {2, 2, 2}, 3},
      {"one point", {2}, 1},
      {"no points", {2}, 0},
  };
  for (const auto& c : cases) {
    // The same values serve as x, y and sig; with g.mwt at 0 the failure comes from the missing
    // spread or the missing points, not from a weight.
    auto cx = From1(c.x), cy = From1(c.x);
    Fit g;
    EXPECT_EQ(ErrorOf([&] { m.Reg_FitXY(cx, cy, c.ndata, cx, g.mwt, g.a, g.b, g.siga, g.sigb, g.chi2, g.Q); }), 6)
        << c.name;
  }
}

TEST(LineFit, PerpendicularFitOnALine) {
  MathFunc m;
  auto X = From1({1, 2, 3}), Y = From1({1, 2, 3});
  DoubleArray residue(0, 3);
  residue.fill(-1);
  // siga and sigb start at distinct values because the perpendicular fit must hand them back
  // untouched. r starts at 99 so that adding to the old value instead of replacing it would show.
  double a = -1, b = -1, siga = 7, sigb = 8, r = 99;
  EXPECT_TRUE(m.Reg_FitXYPerpendicular(X, Y, 3, a, b, siga, sigb, residue, r).isEmpty());
  EXPECT_NEAR(b, 1, 1e-15);
  EXPECT_NEAR(a, 0, 1e-15);
  EXPECT_EQ(r, 0);  // this call's sum alone
  for (long i = 1; i <= 3; ++i) EXPECT_EQ(residue(i), 0) << i;
  EXPECT_EQ(residue(0), -1);
  EXPECT_EQ(siga, 7);
  EXPECT_EQ(sigb, 8);
}

TEST(LineFit, PerpendicularFitFollowsThePrincipalAxis) {
  MathFunc m;
  const std::vector<double> xs = {0.5, 1.7, 2.2, 3.9, 5.1, 5.8}, ys = {3.1, 2.2, 2.6, 0.4, -0.9, -0.7};
  auto X = From1(xs), Y = From1(ys);
  DoubleArray residue(1, 6);
  double a, b, siga = 0, sigb = 0, r = 0;
  m.Reg_FitXYPerpendicular(X, Y, 6, a, b, siga, sigb, residue, r);
  // Independently: the line runs through the centroid along the major axis of the scatter
  // matrix, and the sum of squared perpendicular offsets is its smaller eigenvalue.
  double mx = 0, my = 0;
  for (int i = 0; i < 6; ++i) mx += xs[i] / 6, my += ys[i] / 6;
  double sxx = 0, syy = 0, sxy = 0;
  for (int i = 0; i < 6; ++i) {
    sxx += (xs[i] - mx) * (xs[i] - mx);
    syy += (ys[i] - my) * (ys[i] - my);
    sxy += (xs[i] - mx) * (ys[i] - my);
  }
  // Half the atan2 angle is the direction of the major axis, and atan2 also copes with sxx equal
  // to syy, where a quotient would divide by zero. Here sxx - syy is about 6.21 and 2 * sxy is
  // -35.04, giving a slope near -0.838 and a smaller eigenvalue near 0.501.
  const double slope = std::tan(0.5 * std::atan2(2 * sxy, sxx - syy));
  const double smaller = 0.5 * (sxx + syy - std::hypot(sxx - syy, 2 * sxy));
  EXPECT_NEAR(b, slope, 1e-12);
  EXPECT_NEAR(a, my - slope * mx, 1e-12);
  EXPECT_NEAR(r, smaller, 1e-12);
  double sum = 0;
  for (long i = 1; i <= 6; ++i) {
    const double d = std::fabs(ys[i - 1] - (slope * xs[i - 1] + a)) / std::sqrt(slope * slope + 1);
    EXPECT_NEAR(residue(i), d, 1e-12) << i;
    sum += residue(i) * residue(i);
  }
  EXPECT_NEAR(sum, r, 1e-12);
}

TEST(LineFit, PerpendicularFitWithoutPointsFails) {
  MathFunc m;
  auto X = From1({1}), Y = From1({1});
  DoubleArray residue(1, 1);
  double a = 0, b = 0, siga = 0, sigb = 0, r = 0;
  EXPECT_EQ(ErrorOf([&] { m.Reg_FitXYPerpendicular(X, Y, 0, a, b, siga, sigb, residue, r); }), 6);
  // A Residue array too short for the points.
  auto X3 = From1({1, 2, 4}), Y3 = From1({1, 3, 2});
  EXPECT_EQ(ErrorOf([&] { m.Reg_FitXYPerpendicular(X3, Y3, 3, a, b, siga, sigb, residue, r); }), 9);
}

}  // namespace
