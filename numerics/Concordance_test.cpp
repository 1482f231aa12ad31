// Concordance correlation coefficient from summary statistics: its identities (rc = r Cb, pure
// shifts, equal series), the standard errors against a direct evaluation of their formulas,
// the tests' probabilities and limits, Nickerson's variant, and the outputs at degenerate
// input that the member must still complete.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "numerics/MathFunc.h"

namespace calvora {
namespace {

constexpr double kUnset = -777;

struct CCC {
  double Cb = kUnset, u = kUnset, V = kUnset, rc = kUnset, SErc = kUnset, z = kUnset,
         pz = kUnset, zll95 = kUnset, zul95 = kUnset, trc = kUnset, SEtrc = kUnset,
         ztrc = kUnset, pztrc = kUnset, ztrcll95_1 = kUnset, ztrcul95_1 = kUnset,
         ztrcll95_2 = kUnset, ztrcul95_2 = kUnset, rc_Nickerson = kUnset, Ar = kUnset,
         Gr = kUnset, SEGr = kUnset, Grz = kUnset, pGrz = kUnset, Grzll95 = kUnset,
         Grzul95 = kUnset, tGr = kUnset, SEtGr = kUnset, tGrz = kUnset, ptGrz = kUnset,
         ztGrll95_1 = kUnset, ztGrll95_2 = kUnset, ztGrul95_1 = kUnset, ztGrul95_2 = kUnset;
};

CCC Compute(int32_t n, double r, double MeanX, double MeanY, double VarX, double VarY,
        double VarXY = 0) {
  MathFunc m;
  CCC o;
  m.STAT_CCC(n, r, MeanX, MeanY, VarX, VarY, o.Cb, o.u, o.V, o.rc, o.SErc, o.z, o.pz, o.zll95,
             o.zul95, o.trc, o.SEtrc, o.ztrc, o.pztrc, o.ztrcll95_1, o.ztrcul95_1, o.ztrcll95_2,
             o.ztrcul95_2, VarXY, o.rc_Nickerson, o.Ar, o.Gr, o.SEGr, o.Grz, o.pGrz, o.Grzll95,
             o.Grzul95, o.tGr, o.SEtGr, o.tGrz, o.ptGrz, o.ztGrll95_1, o.ztGrll95_2, o.ztGrul95_1,
             o.ztGrul95_2);
  return o;
}

constexpr double kZ975 = 1.959964;

TEST(Concordance, IdentitiesOfTheCoefficient) {
  struct Case {
    const char* name;
    int32_t n;
    double r, mx, my, vx, vy;
  };
  const Case cases[] = {
      {"typical", 20, 0.8, 10, 11, 4, 6},
      {"negative r", 15, -0.4, 3, 2, 1, 2.5},
      {"large shift", 40, 0.95, 100, 130, 25, 16},
  };
  for (const Case& c : cases) {
    CCC o = Compute(c.n, c.r, c.mx, c.my, c.vx, c.vy);
    EXPECT_NEAR(o.V, std::sqrt(c.vy / c.vx), 1e-14) << c.name;
    EXPECT_NEAR(o.u, (c.my - c.mx) / std::pow(c.vx * c.vy, 0.25), 1e-12) << c.name;
    EXPECT_NEAR(o.rc, c.r * o.Cb, 1e-14) << c.name;
    EXPECT_NEAR(o.rc, 2 * c.r * std::sqrt(c.vx * c.vy) /
                          ((c.my - c.mx) * (c.my - c.mx) + c.vx + c.vy),
                1e-14)
        << c.name;
    // Limits symmetric on the scale of the estimate, not after back-transformation.
    EXPECT_NEAR(o.zll95 + o.zul95, 2 * o.rc, 1e-14) << c.name;
    EXPECT_NEAR(o.zul95 - o.zll95, 2 * kZ975 * o.SErc, 1e-6) << c.name;
    EXPECT_NEAR(o.Grzll95 + o.Grzul95, 2 * o.Gr, 1e-14) << c.name;
    EXPECT_NEAR(std::tanh(o.trc), o.rc, 1e-14) << c.name;
    EXPECT_LT(o.ztrcll95_2, o.rc) << c.name;
    EXPECT_GT(o.ztrcul95_2, o.rc) << c.name;
    EXPECT_NEAR(o.ztrcll95_2, std::tanh(o.ztrcll95_1), 1e-14) << c.name;
    EXPECT_NEAR(o.ztGrul95_2, std::tanh(o.ztGrul95_1), 1e-14) << c.name;
    for (double p : {o.pz, o.pztrc, o.pGrz, o.ptGrz}) {
      EXPECT_GE(p, 0) << c.name;
      EXPECT_LE(p, 1) << c.name;
    }
    EXPECT_NEAR(o.pz, std::erfc(std::fabs(o.z) / std::sqrt(2.0)), 1e-9) << c.name;
    EXPECT_NEAR(o.Gr, o.Ar * c.r, 1e-15) << c.name;
    EXPECT_EQ(o.rc_Nickerson, o.rc) << c.name;  // VarXY = 0
  }
}

TEST(Concordance, ShiftsAndEqualSeries) {
  // Two series that differ only by a constant d.
  CCC shifted = Compute(12, 1, 5, 8, 4, 4);
  EXPECT_EQ(shifted.V, 1);
  EXPECT_DOUBLE_EQ(shifted.u, 3 / 2.0);
  EXPECT_DOUBLE_EQ(shifted.Cb, 2 / (2 + 2.25));
  EXPECT_DOUBLE_EQ(shifted.rc, shifted.Cb);

  CCC equal = Compute(12, 0.7, 5, 5, 3, 3);
  EXPECT_EQ(equal.u, 0);
  EXPECT_DOUBLE_EQ(equal.Cb, 1);
  EXPECT_DOUBLE_EQ(equal.rc, 0.7);
}

TEST(Concordance, StandardErrorsFollowTheirFormulas) {
  const int n = 25;
  const double r = 0.85, mx = 20, my = 21.5, vx = 9, vy = 12;
  CCC o = Compute(n, r, mx, my, vx, vy);
  const double sx = std::sqrt(vx), sy = std::sqrt(vy), u = (my - mx) / std::sqrt(sx * sy);
  const double rc = o.rc;
  const double vrc = ((1 - r * r) * rc * rc * (1 - rc * rc) / (r * r) +
                      2 * rc * rc * rc * (1 - rc) * u * u / r -
                      std::pow(rc, 4) * std::pow(u, 4) / (2 * r * r)) /
                     (n - 2);
  EXPECT_NEAR(o.SErc, std::sqrt(vrc), 1e-13);
  EXPECT_NEAR(o.SEtrc, std::sqrt(vrc) / (1 - rc * rc), 1e-13);
  EXPECT_NEAR(o.ztrc, o.trc / o.SEtrc, 1e-12);

  // G'SG over the 4 x 4 covariance matrix, G the partial derivatives of Gr by VarY, VarX, the
  // covariance and MeanX - MeanY, taken here by central differences.
  auto GrOf = [](const double (&p)[4]) {
    const double sy = std::sqrt(p[0]), sx = std::sqrt(p[1]), rho = p[2] / (sx * sy);
    const double Ar = (4 * sx * sy - (p[0] + p[1]) * rho) /
                      (p[3] * p[3] + (p[0] + p[1]) * (2 - rho));
    return Ar * rho;
  };
  const double x2 = vx, y2 = vy, Gr = o.Gr;
  const double point[4] = {vy, vx, r * sx * sy, mx - my};
  EXPECT_NEAR(GrOf(point), Gr, 1e-14);
  double G[4];
  for (int k = 0; k < 4; ++k) {
    const double h = 1e-5 * std::fabs(point[k]);
    double up[4], down[4];
    std::copy(point, point + 4, up);
    std::copy(point, point + 4, down);
    up[k] += h;
    down[k] -= h;
    G[k] = (GrOf(up) - GrOf(down)) / (2 * h);
  }
  const double S[4][4] = {
      {2 * y2 * y2, 2 * r * r * x2 * y2, 2 * r * sx * sy * y2, 0},
      {2 * r * r * x2 * y2, 2 * x2 * x2, 2 * r * x2 * sx * sy, 0},
      {2 * r * sx * sy * y2, 2 * r * x2 * sx * sy, x2 * y2 * (1 + r * r), 0},
      {0, 0, 0, x2 + y2 - 2 * r * sx * sy}};
  double gsg = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) gsg += G[i] * S[i][j] * G[j];
  EXPECT_NEAR(o.SEGr, std::sqrt(gsg / n), 1e-8 * o.SEGr);
  EXPECT_NEAR(o.SEtGr, o.SEGr / (1 - Gr * Gr), 1e-12);
  EXPECT_NEAR(o.tGr, std::atanh(Gr), 1e-12);
  EXPECT_NEAR(o.ztGrll95_1, o.tGr - kZ975 * o.SEtGr, 1e-6);

  // Exchanging the means turns the sign of u and of G's last row only.
  CCC swapped = Compute(n, r, my, mx, vx, vy);
  EXPECT_DOUBLE_EQ(swapped.u, -o.u);
  EXPECT_DOUBLE_EQ(swapped.rc, o.rc);
  EXPECT_DOUBLE_EQ(swapped.SErc, o.SErc);
  EXPECT_DOUBLE_EQ(swapped.SEGr, o.SEGr);
}

TEST(Concordance, NickersonSubtractsTheVarianceOfTheDifferences) {
  CCC plain = Compute(30, 0.6, 4, 5, 2, 3, 0);
  CCC nick = Compute(30, 0.6, 4, 5, 2, 3, 1.5);
  EXPECT_EQ(nick.rc, plain.rc);
  EXPECT_GT(nick.rc_Nickerson, plain.rc);
  EXPECT_NEAR(nick.rc_Nickerson, 2 * 0.6 * std::sqrt(6.0) / (1 + 5 - 1.5 / 30), 1e-14);
}

TEST(Concordance, NoCorrelation) {
  // rc = 0 still varies: Lin's variance tends to Cb^2 / (n - 2) as r goes to 0.
  CCC o = Compute(20, 0, 3, 4, 2, 5);
  EXPECT_EQ(o.rc, 0);
  EXPECT_NEAR(o.SErc, o.Cb / std::sqrt(18.0), 1e-15);
  CCC near = Compute(20, 1e-6, 3, 4, 2, 5);
  EXPECT_NEAR(near.SErc, o.SErc, 1e-6 * o.SErc);
  EXPECT_EQ(o.z, 0);
  EXPECT_EQ(o.pz, 1);
  EXPECT_NEAR(o.zul95, kZ975 * o.SErc, 1e-6);
  EXPECT_EQ(o.zll95, -o.zul95);
  EXPECT_EQ(o.trc, 0);
  EXPECT_EQ(o.SEtrc, o.SErc);
  EXPECT_EQ(o.ztrc, 0);
  EXPECT_EQ(o.pztrc, 1);
  EXPECT_EQ(o.ztrcll95_1, -o.ztrcul95_1);
  EXPECT_NEAR(o.ztrcul95_2, std::tanh(o.ztrcul95_1), 1e-15);
  EXPECT_EQ(o.Gr, 0);
  EXPECT_EQ(o.Grz, 0);
  EXPECT_EQ(o.pGrz, 1);
  EXPECT_EQ(o.tGr, 0);
  EXPECT_GT(o.SEGr, 0);
}

TEST(Concordance, IdenticalSeries) {
  // Both indices at their ceiling 1 cannot vary: no test, limits of 1, no Fisher's Z.
  CCC o = Compute(10, 1, 7, 7, 4, 4);
  EXPECT_EQ(o.V, 1);
  EXPECT_EQ(o.u, 0);
  EXPECT_EQ(o.Cb, 1);
  EXPECT_EQ(o.rc, 1);
  EXPECT_EQ(o.SErc, 0);
  EXPECT_EQ(o.zll95, 1);
  EXPECT_EQ(o.zul95, 1);
  EXPECT_EQ(o.ztrcll95_2, 1);
  EXPECT_EQ(o.ztrcul95_2, 1);
  EXPECT_EQ(o.Ar, 1);
  EXPECT_EQ(o.Gr, 1);
  EXPECT_EQ(o.SEGr, 0);
  EXPECT_EQ(o.Grzll95, 1);
  EXPECT_EQ(o.Grzul95, 1);
  EXPECT_EQ(o.ztGrll95_2, 1);
  EXPECT_EQ(o.ztGrul95_2, 1);
  for (double unformed : {o.z, o.pz, o.trc, o.SEtrc, o.ztrc, o.pztrc, o.ztrcll95_1,
                          o.ztrcul95_1, o.Grz, o.pGrz, o.tGr, o.SEtGr, o.tGrz, o.ptGrz,
                          o.ztGrll95_1, o.ztGrul95_1})
    EXPECT_EQ(unformed, kUnset);
}

TEST(Concordance, TooFewPairsOrNoSpread) {
  // Two pairs give the estimates but no standard error, no test and no interval.
  CCC two = Compute(2, 1, 1, 1, 1, 2.25);
  EXPECT_NEAR(two.rc, 2 * 1.5 / 3.25, 1e-15);
  EXPECT_NEAR(two.trc, std::atanh(two.rc), 1e-14);
  EXPECT_GT(two.Gr, 0);
  for (double unformed : {two.SErc, two.z, two.pz, two.zll95, two.zul95, two.SEtrc, two.ztrc,
                          two.pztrc, two.ztrcll95_1, two.ztrcul95_1, two.ztrcll95_2,
                          two.ztrcul95_2, two.SEGr, two.Grz, two.pGrz, two.Grzll95,
                          two.Grzul95, two.SEtGr, two.tGrz, two.ptGrz, two.ztGrll95_1,
                          two.ztGrll95_2, two.ztGrul95_1, two.ztGrul95_2})
    EXPECT_EQ(unformed, kUnset);

  // One series without spread: nothing divides by its deviation, and no agreement either.
  CCC flat = Compute(10, 0.5, 1, 2, 0, 3);
  EXPECT_EQ(flat.rc, 0);
  for (double unformed : {flat.V, flat.u, flat.Cb, flat.SErc, flat.z, flat.SEGr})
    EXPECT_EQ(unformed, kUnset);

  // rc = -1: Fisher's Z has no value; the limit there is the bound.
  CCC negative = Compute(10, -1, 0, 0, 1, 1);
  EXPECT_EQ(negative.rc, -1);
  EXPECT_EQ(negative.trc, kUnset);
  EXPECT_EQ(negative.ztrcll95_2, -1);
}

}  // namespace
}  // namespace calvora
