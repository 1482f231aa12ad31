// The mean-body-weight mode of TivaronModel: one state for the whole run from the means of days
// 1 to Days of the daily inputs at one mean shrunk body weight, then the days filled from it with
// a constant gain. Two forms: projection (MeanSBW above 0) predicts intake and gain at MeanSBW;
// feed requirement (MeanSBW of 0 or less) finds the energy and intake that ObservedADG needs.
// The formulas are those of the daily mode, on the means.
#include <cmath>

#include "growth/TivaronModel.h"
#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

namespace {

// The state of the mode that the days are filled from.
struct ModeResult {
  double ADG = 0;
  double EFG = 0;
  double FFM = 0;
  double FFG = 0;
};

// Insulation, lower critical temperature and cold stress on the means, for an intake DMI and
// a maintenance requirement NEmReq; returns MEcs.
double MeanColdStress(const TivaronRun& run, double DMI, double NEmReq, double NEm, double NEg,
                      double ME, double Wind, double Hair, double HairCoat, double HideCode,
                      double BCS, double Tc, double SA) {
  const double Mud2Adj = HairCoatFactor(HairCoat);
  const double HideAdj = HideFactor(HideCode);
  const double EI = ExternalInsulation(Wind, Hair, Mud2Adj, HideAdj);
  const double TI = TissueInsulation(BCS);
  const double RE =
      Chk((DMI - Div(NEmReq, run.IonophoreNEmFactor * NEm)) * NEg);
  const double HE = Div(Chk(DMI * ME - RE), SA);
  const double IN = TotalInsulation(TI, EI);
  const double LCT = LowerCriticalTemperature(HE, IN);
  return ColdStressME(LCT, Tc, SA, IN);
}

ModeResult Projection(TivaronRun& run) {
  const double EqSBW = EquivalentSBW(run.SRW, run.MeanSBW, run.AFSBW);
  const double BFAF = BodyFatDMIFactor(EqSBW);

  const double Tc = MeanOfDays(run, run.Tc);
  const double RHC = MeanOfDays(run, run.RHC);
  const double Wind = MeanOfDays(run, run.Wind);
  const double HRS = MeanOfDays(run, run.HRS);
  const double Mud = MeanOfDays(run, run.Mud);
  const double NEm = MeanOfDays(run, run.NEm);
  const double NEg = MeanOfDays(run, run.NEg);
  const double ME = MeanOfDays(run, run.ME);
  const double RDMI = MeanOfDays(run, run.RDMI);
  const double HairCoat = MeanOfDays(run, run.HairCoat);
  const double HideCode = MeanOfDays(run, run.HideCode);
  const double Hair = MeanOfDays(run, run.Hair);
  const double BCS = MeanOfDays(run, run.BCS);
  const double Activity = MeanOfDays(run, run.Activity);

  IntakeEnvironment f;  // DMIAF and the mud factor 1
  if (run.EnvDMIAdjust) f = EnvironmentDMIFactors(Tc, RHC, Wind, HRS, Mud);
  const double Comp = CompensationIndex(BCS);
  const double DMI = PredictedDMI(run.MeanSBW, NEm, run.Age, BFAF, f.DMIAF, f.Mud1Adj,
                                  run.ImplantDMIFactor, run.HolsteinDMIFactor,
                                  run.IonophoreDMIFactor, RDMI);
  // The projection's requirement holds no acclimatization term, whatever TpAcclimatization says.
  const double NEmReq = Chk(Pow(run.MeanSBW, 0.75) * run.a1 * Activity * Comp);

  double MEcs = 0;
  if (run.EnvNEmAdjust) {
    const double SA = SurfaceArea(run.MeanSBW);
    MEcs = MeanColdStress(run, DMI, NEmReq, NEm, NEg, ME, Wind, Hair, HairCoat, HideCode, BCS,
                          Tc, SA);
  }
  const double NEmcs = NEmWithColdStress(NEm, ME, MEcs, NEmReq);

  ModeResult m;
  m.FFM = Div(NEmcs, NEm);  // no ionophore factor here: it enters only RE
  m.FFG = Chk(DMI - m.FFM);
  m.EFG = Chk(NEg * m.FFG);
  // No guard: an EFG below 0 (a diet that does not cover maintenance) fails the call.
  m.ADG = Chk(13.91 * Pow(EqSBW, -0.6837) * Pow(m.EFG, 0.9116));
  return m;
}

ModeResult FeedRequirement(TivaronRun& run) {
  ModeResult m;
  m.ADG = run.ObservedADG;
  const int32_t last = run.Days;
  run.SBW[last] = Chk(run.SBW[0] + last * m.ADG);
  run.MeanSBW = Chk(run.SBW[0] + run.SBW[last]) / 2;

  const double NEm = MeanOfDays(run, run.NEm);
  double NEg = MeanOfDays(run, run.NEg);
  const double ME = MeanOfDays(run, run.ME);

  const double EqEBW = Chk(Div(Chk(run.SRW * run.MeanSBW), run.AFSBW) * 0.891);
  const double EBG = Chk(0.956 * m.ADG);
  if (m.ADG > 0) {
    m.EFG = Chk(0.0635 * Pow(EqEBW, 0.75) * Pow(EBG, 1.097));
  } else {
    m.EFG = 0;
    AddWarning(*run.MSG, kNegativeADGWarning);
  }

  if (run.CompositionNEg) {
    const double x = Div(m.EFG, EBG);
    // Protein energy per gram here, where the daily mode takes it per kilogram.
    const double REp =
        run.REpPIG
            ? Div(Chk((0.253908 - 0.0271067 * x) * EBG * 5.686 / 1000), m.EFG)
            : Chk(1.6939 * Exp(Chk(-0.5573 * x)) + 0.0554);
    const double kG = GainEfficiency(REp, run.FatEfficiency, run.ProteinEfficiency);
    NEg = Chk(kG * ME);
  }

  const double BCS = MeanOfDays(run, run.BCS);
  const double Comp = CompensationIndex(BCS);
  const double Activity = MeanOfDays(run, run.Activity);
  double DMI = 0;
  int passes = 0;

  double NEmReq = Chk(Pow(run.MeanSBW, 0.75) * run.a1 * Activity * Comp);
  m.FFG = Div(m.EFG, NEg);
  m.FFM = Div(NEmReq, NEm);

  if (run.EnvNEmAdjust) {
    const double HairCoat = MeanOfDays(run, run.HairCoat);
    const double HideCode = MeanOfDays(run, run.HideCode);
    const double Wind = MeanOfDays(run, run.Wind);
    const double Hair = MeanOfDays(run, run.Hair);
    const double Tp = MeanOfDays(run, run.Tp);
    const double Tc = MeanOfDays(run, run.Tc);
    // Intake and cold stress depend on each other: at most five more passes, with no warning.
    for (;;) {
      const double intake = Chk(m.FFM + m.FFG);
      if (0.05 * intake >= std::fabs(intake - DMI) || passes >= 5) break;
      if (intake > 0) DMI = intake;
      const double a2 = run.TpAcclimatization ? Acclimatization(Tp) : 0.0;
      const double SA = SurfaceArea(run.MeanSBW);
      NEmReq = Chk(Pow(run.MeanSBW, 0.75) * (run.a1 * Activity * Comp + a2));
      const double MEcs = MeanColdStress(run, DMI, NEmReq, NEm, NEg, ME, Wind, Hair, HairCoat,
                                         HideCode, BCS, Tc, SA);
      const double NEmcs = NEmWithColdStress(NEm, ME, MEcs, NEmReq);
      m.FFG = Div(m.EFG, NEg);
      m.FFM = Div(NEmcs, NEm);
      ++passes;
    }
  }
  return m;
}

}  // namespace

void RunMeanBodyWeightMode(TivaronRun& run, rt::DoubleArray& OutVar) {
  const ModeResult m = run.MeanSBW > 0 ? Projection(run) : FeedRequirement(run);
  const double intake = Chk(m.FFM + m.FFG);

  // Constant gain from day 0's weight; the fat of the gain is not scaled by EBFBias here.
  for (int32_t d = 0; d <= run.Days; ++d) {
    const double weight = Chk(run.SBW[0] + d * m.ADG);
    if (d < run.Days) {
      run.FIG[d + 1] =
          m.ADG > 0 ? Chk(Div(Chk(0.123212 * m.EFG), 0.956 * m.ADG) - 0.154129)
                    : 0.0;
      run.FAT[d + 1] = Chk(run.FAT[d] + 0.956 * m.ADG * run.FIG[d + 1]);
    }
    run.EBF[d] = Div(Chk(run.FAT[d] * 100), Chk(0.891 * weight));
    run.YG[d] = Chk(0.127 * run.EBF[d] - 0.604);
    run.SBW[d] = weight;
    run.DMI[d] = intake;
    run.EqSBW[d] = EquivalentSBW(run.SRW, run.SBW[d], run.AFSBW);
    run.EqCW[d] = EquivalentCW(run.EqSBW[d]);
    run.CWP[d] = Div(Chk(run.EqCW[d] * 100), run.EqSBW[d]);
    run.CW[d] = Chk(run.SBW[d] * run.CWP[d] / 100);
  }

  const double MeanDietCost = MeanOfDays(run, run.DietCost);
  const double TotalDMI = Chk(run.Days * intake);
  OutVar(OutVarIndex::ADG) = m.ADG;
  OutVar(OutVarIndex::AverageSBW) = run.MeanSBW;
  OutVar(OutVarIndex::MeanDietCost) = MeanDietCost;
  OutVar(OutVarIndex::MeanDMI) = intake;
  OutVar(OutVarIndex::TotalDMI) = TotalDMI;
  OutVar(OutVarIndex::TotalFeedCost) = Chk(MeanDietCost * TotalDMI);
  OutVar(OutVarIndex::MeanFFM) = m.FFM;
}

}  // namespace growth::tivaron_model
