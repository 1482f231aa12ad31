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
