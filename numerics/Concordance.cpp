// STAT_CCC: Lin's concordance correlation coefficient rc from the summary statistics of two
// paired series, with its bias-correction factor, location and scale shifts, Lin's asymptotic
// standard error, z test and 95 % limits (directly and through Fisher's Z), Nickerson's
// variant, and the agreement indices Ar and Gr = Ar r with a delta-method standard error of Gr
// (G'SG over the large-sample covariances of the two variances, the covariance and the mean
// difference under bivariate normality).
//
// The member always completes: every statement runs trapped (Trapped.h), so a degenerate input
// leaves the outputs it cannot form infinite, undefined or at the caller's values, and the
// later statements go on with whatever the earlier outputs hold. Powers are taken with the
// power operator of the square roots sx and sy, as the formulas are written; where a power
// stands in a statement decides whether an earlier division by zero there is stored.
#include "numerics/MathFunc.h"
#include "numerics/Trapped.h"

namespace calvora {
namespace {

using trapped::Abs;
using trapped::Arg;
using trapped::Exp;
using trapped::Ln;
using trapped::Num;
using trapped::Pow;
using trapped::Run;
using trapped::Set;
using trapped::Sqrt;

}  // namespace

void MathFunc::STAT_CCC(int32_t n, double r, double MeanX, double MeanY, double VarX, double VarY,
                        double& Cb, double& u, double& V, double& rc, double& SErc, double& z,
                        double& pz, double& zll95, double& zul95, double& trc, double& SEtrc,
                        double& ztrc, double& pztrc, double& ztrcll95_1, double& ztrcul95_1,
                        double& ztrcll95_2, double& ztrcul95_2, double VarXY,
                        double& rc_Nickerson, double& Ar, double& Gr, double& SEGr, double& Grz,
                        double& pGrz, double& Grzll95, double& Grzul95, double& tGr,
                        double& SEtGr, double& tGrz, double& ptGrz, double& ztGrll95_1,
                        double& ztGrll95_2, double& ztGrul95_1, double& ztGrul95_2) {
  double sxy = 0, z975 = 0, sy = 0, sx = 0, vrc = 0, D = 0;
  // Two-sided normal probability of a deviate, from the lower tail.
  auto twoSided = [this](Num deviate) {
    return 2 * (1 - Num(STAT_NormProb1(Arg(Abs(deviate)), false)));
  };
  // tanh(a) written through the exponential, as the limits are back-transformed.
  auto tanh = [](Num a) {
    Num up = Exp(2 * a) - 1;
    return up / (Exp(2 * a) + 1);
  };

  Set(sxy, [&] { return r * Sqrt(Num(VarX) * VarY); });
  Set(z975, [&] { return -Num(STAT_InvNorm(0.05 / 2)); });
  Set(sy, [&] { return Sqrt(VarY); });
  Set(sx, [&] { return Sqrt(VarX); });

  Set(V, [&] { return Num(sy) / sx; });
  Set(u, [&] { return (Num(MeanY) - MeanX) / Sqrt(Num(sy) * sx); });
  Set(Cb, [&] {
    Num sum = Num(V) + 1 / Num(V);
    return 2 / (sum + Pow(u, 2));
  });
  Set(rc, [&] { return 2 * Num(sxy) / (Pow(Num(MeanY) - MeanX, 2) + VarX + VarY); });

  // Lin's asymptotic variance. At r = 0 the first term divides by zero before the powers of
  // the next term are taken, so the statement is abandoned and vrc stays 0.
  Set(vrc, [&] {
    Num first = (1 - Pow(r, 2)) * Pow(rc, 2);
    first = first * (1 - Pow(rc, 2));
    first = first / Pow(r, 2);
    Num second = 2 * Pow(rc, 3) * (1 - Num(rc));
    second = second * Pow(u, 2) / r;
    Num third = Pow(rc, 4);
    third = third * Pow(u, 4);
    third = third / (2 * Pow(r, 2));
    return (first + second - third) / (Num(n) - 2);
  });
  Set(SErc, [&] { return Sqrt(vrc); });

  if (SErc > 0) {
    Set(z, [&] { return Num(rc) / SErc; });
  } else {
    Set(z, [] { return Num(0); });
  }
  Set(pz, [&] { return twoSided(z); });
  Set(zll95, [&] { return Num(rc) - Num(z975) * SErc; });
  Set(zul95, [&] { return Num(rc) + Num(z975) * SErc; });
  if (rc < 1) {
    Set(trc, [&] { return 0.5 * Ln((1 + Num(rc)) / (1 - Num(rc))); });
    Set(SEtrc, [&] { return Sqrt(Num(vrc) / Pow(1 - Pow(rc, 2), 2)); });
    Set(ztrc, [&] { return Num(trc) / SEtrc; });
    Set(pztrc, [&] { return twoSided(ztrc); });
    Set(ztrcll95_1, [&] { return Num(trc) - Num(z975) * SEtrc; });
    Set(ztrcll95_2, [&] { return tanh(ztrcll95_1); });
    Set(ztrcul95_1, [&] { return Num(trc) + Num(z975) * SEtrc; });
    Set(ztrcul95_2, [&] { return tanh(ztrcul95_1); });
  }

  Set(rc_Nickerson, [&] {
    Num shift = Pow(Num(MeanY) - MeanX, 2);
    return 2 * Num(sxy) / (shift + VarX + VarY - Num(VarXY) / n);
  });
  Set(Ar, [&] {
    Num numerator = 4 * Num(sx) * sy - (Pow(sx, 2) + Pow(sy, 2)) * r;
    Num shift = Pow(Num(MeanY) - MeanX, 2);
    return numerator / (shift + (Pow(sx, 2) + Pow(sy, 2)) * (2 - Num(r)));
  });

  // Delta-method standard error of Gr.
  Matrix G, S, GT, GTS, GTSG;
  Run([&] { G = Matrix_CreateMatrix(4, 1); });
  Run([&] { S = Matrix_CreateMatrix(4, 4); });
  auto setS = [&](int i, int j, auto&& value) {
    Run([&] { S.Element(i, j) = value().value(); });
  };
  setS(1, 1, [&] { return 2 * Pow(sy, 4); });
  setS(1, 2, [&] { return 2 * Pow(r, 2) * Pow(sx, 2) * Pow(sy, 2); });
  setS(1, 3, [&] { return 2 * Num(r) * sx * Pow(sy, 3); });
  setS(1, 4, [] { return Num(0); });
  setS(2, 1, [&] { return Num(S.Element(1, 2)); });
  setS(2, 2, [&] { return 2 * Pow(sx, 4); });
  setS(2, 3, [&] { return 2 * Num(r) * Pow(sx, 3) * sy; });
  setS(2, 4, [] { return Num(0); });
  setS(3, 1, [&] { return Num(S.Element(1, 3)); });
  setS(3, 2, [&] { return Num(S.Element(2, 3)); });
  setS(3, 3, [&] { return Pow(sx, 2) * Pow(sy, 2) * (1 + Pow(r, 2)); });
  setS(3, 4, [] { return Num(0); });
  setS(4, 1, [] { return Num(0); });
  setS(4, 2, [] { return Num(0); });
  setS(4, 3, [] { return Num(0); });
  setS(4, 4, [&] { return Pow(sx, 2) + Pow(sy, 2) - 2 * Num(r) * sx * sy; });

  Set(D, [&] {
    Num spread = Pow(Num(MeanX) - MeanY, 2) + (Pow(sx, 2) + Pow(sy, 2)) * (2 - Num(r));
    return spread * Pow(sx, 2) * Pow(sy, 2);
  });
  Set(Gr, [&] { return Num(Ar) * r; });

  auto setG = [&](int row, auto&& value) {
    Run([&] { G.Element(row, 1) = value().value(); });
  };
  setG(1, [&] {
    Num lead = 4 * Num(r) * Pow(sx, 3) * sy - Pow(r, 2) * Pow(sx, 2) * Pow(sy, 2);
    lead = lead / D;
    lead = lead - Pow(Gr, 2) / Pow(sy, 2);
    Num bend = 1.5 * Num(r) * Pow(sx, 4) + 0.5 * Num(r) * Pow(sx, 2) * Pow(sy, 2);
    bend = bend + 2 * Pow(sx, 2) * Pow(sy, 2);
    return lead - Num(Gr) * bend / D;
  });
  setG(2, [&] {
    Num lead = 4 * Num(r) * sx * Pow(sy, 3) - Pow(r, 2) * Pow(sx, 2) * Pow(sy, 2);
    lead = lead / D;
    lead = lead - Pow(Gr, 2) / Pow(sx, 2);
    Num bend = 1.5 * Num(r) * Pow(sy, 4) + 0.5 * Num(r) * Pow(sx, 2) * Pow(sy, 2);
    bend = bend + 2 * Pow(sx, 2) * Pow(sy, 2);
    return lead - Num(Gr) * bend / D;
  });
  setG(3, [&] {
    Num lead = 4 * Pow(sx, 2) * Pow(sy, 2) - 2 * Num(r) * Pow(sx, 3) * sy;
    lead = (lead - 2 * Num(r) * sx * Pow(sy, 3)) / D;
    return lead + Num(Gr) * (Pow(sx, 2) + Pow(sy, 2)) * sx * sy / D;
  });
  setG(4, [&] {
    Num scaled = -2 * Num(Gr) * Pow(sx, 2) * Pow(sy, 2);
    return scaled * (Num(MeanX) - MeanY) / D;
  });

  Run([&] { GT = Matrix_TransposeMatrix(G); });
  Run([&] { GTS = Matrix_MultiplyMatrix(GT, S); });
  Run([&] { GTSG = Matrix_MultiplyMatrix(GTS, G); });
  Set(SEGr, [&] { return Sqrt(Num(GTSG.Element(1, 1)) / n); });

  Set(Grz, [&] { return Num(Gr) / SEGr; });
  Set(pGrz, [&] { return twoSided(Grz); });
  Set(Grzll95, [&] { return Num(Gr) - Num(z975) * SEGr; });
  Set(Grzul95, [&] { return Num(Gr) + Num(z975) * SEGr; });
  Set(tGr, [&] { return 0.5 * Ln((1 + Num(Gr)) / (1 - Num(Gr))); });
  Set(SEtGr, [&] { return Num(SEGr) / (1 - Pow(Gr, 2)); });
  Set(tGrz, [&] { return Num(tGr) / SEtGr; });
  Set(ptGrz, [&] { return twoSided(tGrz); });
  Set(ztGrll95_1, [&] { return Num(tGr) - Num(z975) * SEtGr; });
  Set(ztGrll95_2, [&] { return tanh(ztGrll95_1); });
  Set(ztGrul95_1, [&] { return Num(tGr) + Num(z975) * SEtGr; });
  Set(ztGrul95_2, [&] { return tanh(ztGrul95_1); });
}

}  // namespace calvora
