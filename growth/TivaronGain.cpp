// One pass of a day of the growth model, second half, and the kG iteration that repeats the
// pass: the gain of the next day (from the energy for gain or from the observed weighings), the
// weight, dressing percent and carcass weight, the empty-body gain and the fat in it, body fat
// and yield grade; with the composition option, the diet NEg of the day from the share of
// retained energy deposited as protein. Such an NEg changes the energy for gain, so the day is
// passed through again until NEg settles.
#include <cmath>

#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

namespace {
// Body-composition constants: shrunk to empty-body weight, shrunk to empty-body gain, and the
// energy of deposited protein in Mcal/kg.
constexpr double kEmptyBodyWeight = 0.891;
constexpr double kEmptyBodyGain = 0.956;
constexpr double kProteinEnergy = 5.686;
}  // namespace

double GainFromEnergy(double EqSBW, double EFG) {
  if (!(EFG > 0 && EqSBW > 0)) return 0;
  return Chk(13.91 * Pow(EqSBW, -0.6837) * Pow(EFG, 0.9116));
}

double FatInGain(double RE, double EWG) {
  return Chk(Div(Chk(0.123212 * RE), EWG) - 0.154129);
}

double ProteinInGain(double RE, double EWG) {
  return Chk(0.253908 - Div(Chk(0.0271067 * RE), EWG));
}

double ProteinShareFromPIG(double EWG, double PIG, double RE) {
  return Div(Chk(EWG * PIG * kProteinEnergy), RE);
}

double ProteinShareFromDecay(double RE, double EWG) {
  return Chk(1.6939 * Exp(Div(Chk(-0.5573 * RE), EWG)) + 0.0554);
}

double GainEfficiency(double REp, double FatEfficiency, double ProteinEfficiency) {
  return Div(Chk(ProteinEfficiency * FatEfficiency),
                 Chk((FatEfficiency - ProteinEfficiency) * REp + ProteinEfficiency));
}

namespace {

// Step A with observed weighings: the weight of day d+1 on the spline through the weighings,
// up to the last weighing day; from that day on the weight stays. This is the form the weights
// were first defined in, one spline per day; it serves the weighings that WeighingCurve cannot
// take at once.
void GainFromWeighingsDayByDay(TivaronRun& run, int32_t d) {
  const double lastDay = Math().MaxMatrix(*run.ObservedDay);
  if (!(d + 1 < lastDay)) {
    run.SWG[d + 1] = 0;
    return;
  }
  const int32_t n = static_cast<int32_t>(run.ObservedDay->ubound() + 1);
  std::string failure;
  const double weight =
      Math().Interpolate_CubicSplineBase0(*run.ObservedDay, *run.ObservedSBW, n, d + 1, 0, 0,
                                          &failure).toDouble();
  if (failure.empty()) {
    run.SBW[d + 1] = weight;
    run.SWG[d + 1] = Chk(run.SBW[d + 1] - run.SBW[d]);
    return;
  }
  // Weighings that give no curve (one weighing, two on one day) yield the failure marker, not a
  // weight: the weight stays, and the reason joins the other warnings once.
  run.SWG[d + 1] = 0;
  if (!run.weighingCurveReported) {
    AddWarning(*run.MSG, failure);
    run.weighingCurveReported = true;
  }
}

// The weights of every day the curve reaches, from one spline through the weighings, the same
// weights the day-by-day form gives: a spline's value at a point does not depend on the other
// points asked for. The weighing days are in ascending order and are numbers (ReadWeighings),
// so the last weighing day is the last one, and sorting them again changes nothing. When the
// spline fails, at its set-up or at some point, the run goes day by day instead, which says
// why as it always did.
void WeighingCurve(TivaronRun& run) {
  run.curve = TivaronRun::Curve::DayByDay;
  const rt::DoubleArray& days = *run.ObservedDay;
  const long last = days.ubound();
  for (long j = 0; j <= last; ++j) {
    if (std::isnan(days(j)) || (j > 0 && days(j - 1) > days(j))) return;
  }
  run.lastWeighingDay = days(last);
  int32_t points = 0;
  while (points < run.Days && points + 1 < run.lastWeighingDay) ++points;
  run.curveDays = points;
  run.curve = TivaronRun::Curve::Ready;
  if (points == 0) return;

  Workspace& work = ThreadWorkspace();
  work.curveDays.redim(0, points - 1);
  work.curveWeights.redim(0, points - 1);
  for (int32_t i = 0; i < points; ++i) work.curveDays(i) = i + 1;
  // A point the spline did not reach keeps this value, which no weight can have.
  work.curveWeights.fill(std::nan(""));
  std::string failure;
  Math().Interpolate_CubicSplineBase0Matrix(days, *run.ObservedSBW,
                                            static_cast<int32_t>(last + 1), work.curveDays,
                                            work.curveWeights, 0, 0, &failure);
  for (int32_t i = 0; i < points; ++i) {
    if (!failure.empty() || std::isnan(work.curveWeights(i))) {
      run.curve = TivaronRun::Curve::DayByDay;
      return;
    }
  }
  run.curveWeight = &work.curveWeights(0);
}

void GainFromWeighings(TivaronRun& run, int32_t d) {
  if (run.curve == TivaronRun::Curve::NotYet) WeighingCurve(run);
  if (run.curve == TivaronRun::Curve::DayByDay) {
    GainFromWeighingsDayByDay(run, d);
    return;
  }
  if (!(d + 1 < run.lastWeighingDay)) {
    run.SWG[d + 1] = 0;
    return;
  }
  run.SBW[d + 1] = run.curveWeight[d];
  run.SWG[d + 1] = Chk(run.SBW[d + 1] - run.SBW[d]);
}

// GainFromEnergy on day d, with EqSBW(d)^-0.6837 figured once for all passes of the day.
double GainOfDay(TivaronRun& run, int32_t d) {
  const double EqSBW = run.EqSBW[d];
  const double EFG = run.EFG[d + 1];
  if (!(EFG > 0 && EqSBW > 0)) return 0;
  if (run.sizeDay != d) {
    run.sizeFactor = Pow(EqSBW, -0.6837);
    run.sizeDay = d;
  }
  return Chk(13.91 * run.sizeFactor * Pow(EFG, 0.9116));
}

}  // namespace

double GainPass(TivaronRun& run, int32_t d, bool firstPass) {
  const bool next = d < run.Days;

  // A. Gain of day d+1.
  if (next) {
    if (run.ObservedBW)
      GainFromWeighings(run, d);
    else
      run.SWG[d + 1] = GainOfDay(run, d);
  }
  // B.
  if (next) run.SBW[d + 1] = Chk(run.SBW[d] + run.SWG[d + 1]);
  // C. Dressing percent and carcass weight, on the last day too.
  if (firstPass) {
    run.CWP[d] = Div(Chk(run.EqCW[d] * 100), run.EqSBW[d]);
    run.CW[d] = Chk(run.SBW[d] * run.CWP[d] / 100);
  }
  // D. FIG keeps what an earlier pass of the day set when there is no gain.
  if (next) {
    run.EWG[d + 1] = Chk(kEmptyBodyGain * run.SWG[d + 1]);
    if (run.EWG[d + 1] > 0) run.FIG[d + 1] = FatInGain(run.RE[d + 1], run.EWG[d + 1]);
  }
  if (firstPass) {
    // E. The fat gained on day d is what day d-1 left in EWG(d) and FIG(d).
    if (d >= 1) {
      double gained = Chk(run.EWG[d] * run.FIG[d]);
      if (run.EBFBias) gained = 0.85 * gained;
      run.FAT[d] = Chk(run.FAT[d - 1] + gained);
    }
    // F.
    run.EBF[d] = Div(Chk(run.FAT[d] * 100), Chk(kEmptyBodyWeight * run.SBW[d]));
    run.YG[d] = Chk(0.127 * run.EBF[d] - 0.604);
  }
  // G.
  const double previousNEg = run.NEg[d];
  // H. NEg of the day from the composition of gain; DMI(d+1) stays as predicted.
  if (next && run.CompositionNEg) {
    const double EWG = run.EWG[d + 1];
    const double RE = run.RE[d + 1];
    if (run.REpPIG) {
      if (EWG > 0) {
        run.PIG[d + 1] = ProteinInGain(RE, EWG);
        run.REp[d + 1] = ProteinShareFromPIG(EWG, run.PIG[d + 1], RE);
      } else {
        run.PIG[d + 1] = 0;
        run.REp[d + 1] = 0;
      }
    } else {
      run.REp[d + 1] = EWG != 0 ? ProteinShareFromDecay(RE, EWG) : 0.0;
    }
    run.kG[d] = GainEfficiency(run.REp[d + 1], run.FatEfficiency, run.ProteinEfficiency);
    run.NEg[d] = Chk(run.kG[d] * run.ME[d]);
  }
  return previousNEg;
}

void IterateKG(TivaronRun& run, int32_t d) {
  // The pass limit is tested before convergence, so an NEg that never settles (or one of 0 or
  // less, which no change can satisfy) costs kMaxKGPasses passes and one warning for the day.
  for (int passes = 1;; ++passes) {
    MaintenancePass(run, d, passes == 1);
    const double previousNEg = GainPass(run, d, passes == 1);
    if (passes >= kMaxKGPasses) {
      AddWarning(*run.MSG, kKGWarning);
      return;
    }
    if (0.05 * run.NEg[d] > std::fabs(run.NEg[d] - previousNEg)) return;
  }
}

}  // namespace growth::tivaron_model
