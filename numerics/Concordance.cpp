// STAT_CCC: Lin's concordance correlation coefficient rc from the summary statistics of two
// paired series, with its bias-correction factor, location and scale shifts, Lin's asymptotic
// standard error, z test and 95 % limits (directly and through Fisher's Z), Nickerson's
// variant, and the agreement indices Ar and Gr = Ar r with a delta-method standard error of Gr
// (G'SG over the large-sample covariances of the two variances, the covariance and the mean
// difference under bivariate normality, G the exact partial derivatives of Gr).
//
// The member always completes: every statement runs trapped, and a figure that cannot be
// formed is not written (ConcordanceFigures.h), nor is any figure that needs it. A standard
// error needs three pairs or more; without one there is no test and no interval. Powers are
// taken with the power operator of the square roots sx and sy, as the formulas are written.
#include <cmath>

#include "numerics/ConcordanceFigures.h"
#include "numerics/MathFunc.h"
#include "numerics/Trapped.h"

namespace calvora {
namespace {

using concordance::Figure;
using concordance::Form;
using concordance::Of;
using concordance::Put;
using concordance::Tanh;
using concordance::WithinBounds;
using trapped::Abs;
using trapped::Arg;
using trapped::Ln;
using trapped::Num;
using trapped::Pow;
using trapped::Run;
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
  // Two-sided normal probability of a deviate, from the lower tail.
  auto twoSided = [this](const Figure& deviate) {
    return Form([&] { return 2 * (1 - Num(STAT_NormProb1(Arg(Abs(Of(deviate))), false))); });
  };
  // Lin's variance and the delta method both need a sample of three pairs or more.
  const bool varies = n >= 3;

  const Figure sxy = Form([&] { return r * Sqrt(Num(VarX) * VarY); });
  const Figure z975 = Form([&] { return -Num(STAT_InvNorm(0.05 / 2)); });
  // Fisher's Z of an index within (-1, 1), its standard error on that scale (from `seOnZ`), its
  // test and its limits on both scales. At -1 or 1 the index has no transform: only the
  // back-transformed limit at the bound, from the index's own standard error `se`.
  struct FisherZ {
    Figure t, se, z, p, ll, ul, llBack, ulBack;
  };
  auto fisherZ = [&](const Figure& index, const Figure& se, auto seOnZ) {
    FisherZ out;
    if (index && std::fabs(*index) < 1) {
      out.t = Form([&] {
        const Num k = Of(index);
        return 0.5 * Ln((1 + k) / (1 - k));
      });
      out.se = Form(seOnZ);
      if (out.se > 0.0) out.z = Form([&] { return Num(Of(out.t)) / Of(out.se); });
      out.ll = Form([&] { return Num(Of(out.t)) - Num(Of(z975)) * Of(out.se); });
      out.ul = Form([&] { return Num(Of(out.t)) + Num(Of(z975)) * Of(out.se); });
      out.p = twoSided(out.z);
      if (out.ll) out.llBack = Tanh(*out.ll);
      if (out.ul) out.ulBack = Tanh(*out.ul);
    } else if (index) {
      const concordance::Limits bound = concordance::LimitsAtBound(*index, se);
      out.llBack = bound.lower;
      out.ulBack = bound.upper;
    }
    return out;
  };
  const Figure sy = Form([&] { return Sqrt(VarY); });
  const Figure sx = Form([&] { return Sqrt(VarX); });

  const Figure V_ = Form([&] { return Num(Of(sy)) / Of(sx); });
  const Figure u_ = Form([&] { return (Num(MeanY) - MeanX) / Sqrt(Num(Of(sy)) * Of(sx)); });
  const Figure Cb_ = Form([&] {
    Num sum = Num(Of(V_)) + 1 / Num(Of(V_));
    return 2 / (sum + Pow(Of(u_), 2));
  });
  const Figure rc_ = Form([&] {
    return 2 * Num(Of(sxy)) / (Pow(Num(MeanY) - MeanX, 2) + VarX + VarY);
  });
  Put(V, V_);
  Put(u, u_);
  Put(Cb, Cb_);
  Put(rc, rc_);

  // Lin's asymptotic variance, with rc / r written as Cb so that it holds at r = 0 too. Only
  // two identical series reach rc = 1, and they cannot vary.
  Figure vrc;
  if (varies && rc_ == 1.0) {
    vrc = 0;
  } else if (varies) {
    vrc = Form([&] {
      const Num c = Of(Cb_), k = Of(rc_), shift = Of(u_);
      Num first = (1 - Pow(r, 2)) * Pow(c, 2);
      first = first * (1 - Pow(k, 2));
      Num second = 2 * Pow(r, 2) * Pow(c, 3);
      second = second * (1 - k) * Pow(shift, 2);
      Num third = Pow(r, 2) * Pow(c, 4);
      third = third * Pow(shift, 4) / 2;
      return (first + second - third) / (Num(n) - 2);
    });
  }
  const Figure SErc_ = Form([&] { return Sqrt(Of(vrc)); });
  Put(SErc, SErc_);

  // A test needs a standard error above 0.
  Figure z_;
  if (SErc_ > 0.0) z_ = Form([&] { return Num(Of(rc_)) / Of(SErc_); });
  Put(z, z_);
  Put(pz, twoSided(z_));
  Put(zll95, WithinBounds(Form([&] { return Num(Of(rc_)) - Num(Of(z975)) * Of(SErc_); })));
  Put(zul95, WithinBounds(Form([&] { return Num(Of(rc_)) + Num(Of(z975)) * Of(SErc_); })));

  const FisherZ rcOnZ = fisherZ(rc_, SErc_, [&] { return Sqrt(Num(Of(vrc)) / Pow(1 - Pow(Of(rc_), 2), 2)); });
  Put(trc, rcOnZ.t);
  Put(SEtrc, rcOnZ.se);
  Put(ztrc, rcOnZ.z);
  Put(pztrc, rcOnZ.p);
  Put(ztrcll95_1, rcOnZ.ll);
  Put(ztrcll95_2, rcOnZ.llBack);
  Put(ztrcul95_1, rcOnZ.ul);
  Put(ztrcul95_2, rcOnZ.ulBack);

  const Figure nickerson = Form([&] {
    Num shift = Pow(Num(MeanY) - MeanX, 2);
    return 2 * Num(Of(sxy)) / (shift + VarX + VarY - Num(VarXY) / n);
  });
  Put(rc_Nickerson, nickerson);
  const Figure Ar_ = Form([&] {
    const Num x = Of(sx), y = Of(sy);
    Num numerator = 4 * x * y - (Pow(x, 2) + Pow(y, 2)) * r;
    Num shift = Pow(Num(MeanY) - MeanX, 2);
    return numerator / (shift + (Pow(x, 2) + Pow(y, 2)) * (2 - Num(r)));
  });
  const Figure Gr_ = Form([&] { return Num(Of(Ar_)) * r; });
  Put(Ar, Ar_);
  Put(Gr, Gr_);

  // Delta-method standard error of Gr. As rc, Gr reaches 1 only for identical series.
  Figure SEGr_;
  if (varies && Gr_ == 1.0) {
    SEGr_ = 0;
  } else if (varies) {
    Matrix G, S, GT, GTS, GTSG;
    bool filled = sx && sy;
    Run([&] { G = Matrix_CreateMatrix(4, 1); });
    Run([&] { S = Matrix_CreateMatrix(4, 4); });
    auto fill = [&](Matrix& m, int i, int j, auto&& value) {
      const Figure v = Form(value);
      filled = filled && v.has_value();
      if (v) Run([&] { m.Element(i, j) = *v; });
    };
    auto setS = [&](int i, int j, auto&& value) { fill(S, i, j, value); };
    const Num x = sx.value_or(0), y = sy.value_or(0);
    setS(1, 1, [&] { return 2 * Pow(y, 4); });
    setS(1, 2, [&] { return 2 * Pow(r, 2) * Pow(x, 2) * Pow(y, 2); });
    setS(1, 3, [&] { return 2 * Num(r) * x * Pow(y, 3); });
    setS(2, 1, [&] { return Num(S.Element(1, 2)); });
    setS(2, 2, [&] { return 2 * Pow(x, 4); });
    setS(2, 3, [&] { return 2 * Num(r) * Pow(x, 3) * y; });
    setS(3, 1, [&] { return Num(S.Element(1, 3)); });
    setS(3, 2, [&] { return Num(S.Element(2, 3)); });
    setS(3, 3, [&] { return Pow(x, 2) * Pow(y, 2) * (1 + Pow(r, 2)); });
    setS(4, 4, [&] { return Pow(x, 2) + Pow(y, 2) - 2 * Num(r) * x * y; });

    const Figure D = Form([&] {
      Num spread = Pow(Num(MeanX) - MeanY, 2) + (Pow(x, 2) + Pow(y, 2)) * (2 - Num(r));
      return spread * Pow(x, 2) * Pow(y, 2);
    });
    // G(1) and G(2) are the partial derivatives of Gr by VarY and by VarX, G(3) by the
    // covariance and G(4) by MeanX - MeanY, each over D = (denominator of Ar) sx^2 sy^2.
    auto setG = [&](int row, auto&& value) { fill(G, row, 1, value); };
    setG(1, [&] {
      const Num g = Of(Gr_);
      Num bend = 2 * Pow(x, 2) * Pow(y, 2) - 0.5 * Num(r) * Pow(x, 2) * Pow(y, 2);
      bend = bend + 0.5 * Num(r) * Pow(x, 4);
      return (Pow(r, 2) * Pow(x, 4) - g * bend) / Of(D);
    });
    setG(2, [&] {
      const Num g = Of(Gr_);
      Num bend = 2 * Pow(x, 2) * Pow(y, 2) - 0.5 * Num(r) * Pow(x, 2) * Pow(y, 2);
      bend = bend + 0.5 * Num(r) * Pow(y, 4);
      return (Pow(r, 2) * Pow(y, 4) - g * bend) / Of(D);
    });
    setG(3, [&] {
      Num lead = 4 * Pow(x, 2) * Pow(y, 2) - 2 * Num(r) * Pow(x, 3) * y;
      lead = (lead - 2 * Num(r) * x * Pow(y, 3)) / Of(D);
      return lead + Num(Of(Gr_)) * (Pow(x, 2) + Pow(y, 2)) * x * y / Of(D);
    });
    setG(4, [&] {
      Num scaled = -2 * Num(Of(Gr_)) * Pow(x, 2) * Pow(y, 2);
      return scaled * (Num(MeanX) - MeanY) / Of(D);
    });

    if (filled) {
      Run([&] { GT = Matrix_TransposeMatrix(G); });
      Run([&] { GTS = Matrix_MultiplyMatrix(GT, S); });
      Run([&] { GTSG = Matrix_MultiplyMatrix(GTS, G); });
      SEGr_ = Form([&] { return Sqrt(Num(GTSG.Element(1, 1)) / n); });
    }
  }
  Put(SEGr, SEGr_);

  Figure Grz_;
  if (SEGr_ > 0.0) Grz_ = Form([&] { return Num(Of(Gr_)) / Of(SEGr_); });
  Put(Grz, Grz_);
  Put(pGrz, twoSided(Grz_));
  Put(Grzll95, WithinBounds(Form([&] { return Num(Of(Gr_)) - Num(Of(z975)) * Of(SEGr_); })));
  Put(Grzul95, WithinBounds(Form([&] { return Num(Of(Gr_)) + Num(Of(z975)) * Of(SEGr_); })));

  const FisherZ grOnZ = fisherZ(Gr_, SEGr_, [&] { return Num(Of(SEGr_)) / (1 - Pow(Of(Gr_), 2)); });
  Put(tGr, grOnZ.t);
  Put(SEtGr, grOnZ.se);
  Put(tGrz, grOnZ.z);
  Put(ptGrz, grOnZ.p);
  Put(ztGrll95_1, grOnZ.ll);
  Put(ztGrll95_2, grOnZ.llBack);
  Put(ztGrul95_1, grOnZ.ul);
  Put(ztGrul95_2, grOnZ.ulBack);
}

}  // namespace calvora
