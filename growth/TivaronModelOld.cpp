// Tivaron.TivaronModel_OLD: the earlier form of the growth model, kept in the interface with its
// own contract. It walks days 0 to Days with the intake, maintenance, cold-stress, gain and
// composition equations of TivaronModel; in its mean-body-weight mode the same walk runs with a
// fixed daily gain and the feed requirement and body fat are then worked out from the run's
// mean diet. It is written apart from TivaronModel so that neither variant's behaviour can
// drift when the other changes.
//
// Arithmetic is guarded: divisions, powers and exponentials raise at once, and the leftover
// overflow of plain sums and products is checked after each step. A failure ends the call with
// the results the caller can see written only as far as the contract says (OutVar after all
// days, DataOutArray in the final copy).
#include <cmath>
#include <vector>

#include "growth/Tivaron.h"
#include "platform/runtime/Arith.h"

namespace growth {

namespace {

constexpr char kDaysWarning[] = "Number of simulations days is negative or zero";
constexpr char kKgWarning[] = "Could not converge kG. Tyr another kG adjustment method.";
constexpr int kPassLimit = 10;  // a day runs at most kPassLimit + 1 passes of the kG iteration

using rt::Div;
using rt::Pow;

// Initial empty-body fat, kg, estimated from the shrunk weight.
double EstimatedFat(double sbw, bool ebfBias) {
  const double ebw = 0.891 * sbw;
  const double fat = 0.00054 * ebw * ebw + 0.037 * ebw - 0.61;
  return ebfBias ? 0.85 * fat : fat;
}

// kG from the share of retained energy deposited as protein.
double KgOfREp(double rep, double fatEfficiency, double proteinEfficiency) {
  return Div(proteinEfficiency * fatEfficiency,
             (fatEfficiency - proteinEfficiency) * rep + proteinEfficiency);
}

// One call: the inputs under their names, the working series by day, the running sums.
struct OldRun {
  // InVar
  int32_t Days = 0;
  double Age = 0, ImplantDMIFactor = 0, HolsteinDMIFactor = 0, IonophoreDMIFactor = 0;
  double DressingDay = 0, DressingPct = 0, ObservedADG = 0, SRW = 0, AFSBW = 0;
  double IonophoreNEmFactor = 0, FixedDMI = 0, FatEfficiency = 0, ProteinEfficiency = 0;
  // blnSettings (element 1, Bull, has no effect)
  bool Beef = false, Dairy = false, EBFBias = false, EnvDMIAdjust = false, EnvNEmAdjust = false;
  bool MeanBWModel = false, ObservedBW = false, CompositionNEg = false, REpPIG = false;
  bool TpAcclimatization = false;
  double a1 = 0;

  using Series = std::vector<double>;
  // Inputs, DataInArray rows 1 to 16.
  Series BCS, Wind, Tc, RHC, HRS, Mud, ME, NEm, NEg, RDMI, HairCoat, Hair, HideCode, Activity,
      DietCost, Tp;
  // Results, DataOutArray rows 1 to 34.
  Series SBW, EqSBW, BFAF, EqCW, Comp, CETI, DMIAFN, DMIAF, Mud1Adj, Mud2Adj, DMI, EI, TI, SA,
      NEmReq, RE, HE, IN, LCT, MEcs, NEmcs, FFM, FFG, EFG, SWG, CWP, CW, EWG, FIG, FAT, EBF, YG,
      FeedCostDay, HideAdj;
  // Composition of gain.
  Series PIG, REp, kG;

  rt::DoubleArray ObservedDay, ObservedSBW;

  double DMISum = 0, FeedCostSum = 0, DietCostSum = 0, NEmSum = 0, NEgSum = 0, MESum = 0;

  std::vector<Series*> inputRows() {
    return {&BCS, &Wind, &Tc, &RHC, &HRS, &Mud, &ME, &NEm,
            &NEg, &RDMI, &HairCoat, &Hair, &HideCode, &Activity, &DietCost, &Tp};
  }
  std::vector<Series*> resultRows() {
    return {&SBW,  &EqSBW, &BFAF,  &EqCW, &Comp,  &CETI, &DMIAFN, &DMIAF, &Mud1Adj,
            &Mud2Adj, &DMI, &EI,   &TI,   &SA,    &NEmReq, &RE,   &HE,    &IN,
            &LCT,  &MEcs,  &NEmcs, &FFM,  &FFG,   &EFG,  &SWG,    &CWP,   &CW,
            &EWG,  &FIG,   &FAT,   &EBF,  &YG,    &FeedCostDay, &HideAdj};
  }
};

// Equivalent weights, intake factors and the intake of day d+1.
void StartOfDay(OldRun& r, int32_t d) {
  r.EqSBW[d] = Div(r.SRW * r.SBW[d], r.AFSBW);
  r.EqCW[d] = (0.891 * r.EqSBW[d] - 32.39) / 1.316;
  r.BFAF[d] = r.EqSBW[d] > 350 ? 0.7714 + 0.00196 * r.EqSBW[d] - 3.71E-6 * r.EqSBW[d] * r.EqSBW[d] : 1;
  if (r.EnvDMIAdjust) {
    const double tc = r.Tc[d], rhc = r.RHC[d];
    const double w = r.Wind[d] * 1000 / 3600;  // m/s
    r.CETI[d] = 27.88 - 0.456 * tc + 0.010754 * tc * tc - 0.4905 * rhc + 0.00088 * rhc * rhc +
                1.1507 * w - 0.126447 * w * w + 0.019876 * tc * rhc - 0.046313 * w * tc +
                0.4167 * r.HRS[d];
    r.DMIAFN[d] = (119.62 - 0.9708 * r.CETI[d]) / 100;
    if (tc > 20) {
      r.DMIAF[d] = ((1 - r.DMIAFN[d]) * 0.75 + r.DMIAFN[d]) / 100 + 1;
      if (tc < 28) r.DMIAF[d] += 0.05;
    } else if (tc > -20) {
      r.DMIAF[d] = 1.0433 - 0.0044 * tc + 0.0001 * tc * tc;
    } else {
      r.DMIAF[d] = 1.16;
    }
    r.Mud1Adj[d] = 1 - 0.01 * r.Mud[d];
  } else {
    r.DMIAF[d] = 1;
    r.Mud1Adj[d] = 1;
  }
  r.Comp[d] = 0.8 + 0.05 * (r.BCS[d] - 1);
  if (d < r.Days) {
    if (r.FixedDMI != 0) {
      r.DMI[d + 1] = r.FixedDMI;
    } else {
      const double nem = r.NEm[d];
      const double c = r.Age <= 12 ? 0.1128 : 0.0869;
      r.DMI[d + 1] = Div(Pow(r.SBW[d], 0.75) * (0.2435 * nem - 0.0466 * nem * nem - c), nem) *
                     r.BFAF[d] * r.DMIAF[d] * r.Mud1Adj[d] * r.ImplantDMIFactor *
                     r.HolsteinDMIFactor * r.IonophoreDMIFactor * r.RDMI[d] / 100;
    }
  }
}

// Maintenance, cold stress and the feed and energy for gain of one pass of day d.
void Maintenance(OldRun& r, int32_t d) {
  if (r.EnvNEmAdjust) {
    const double coat = r.HairCoat[d];
    r.Mud2Adj[d] = coat <= 2 ? 1 - 0.2 * (coat - 1) : 0.8 - 0.3 * (coat - 2);
    r.HideAdj[d] = 0.8 + 0.2 * (r.HideCode[d] - 1);
    r.EI[d] = (7.36 - 0.296 * r.Wind[d] + 2.55 * r.Hair[d]) * r.Mud2Adj[d] * r.HideAdj[d];
    r.TI[d] = 5.25 + 0.75 * r.BCS[d];
  }
  const double tp = r.Tp[d];
  const double a2 = r.EnvNEmAdjust && r.TpAcclimatization
                        ? (88.426 - 0.785 * tp + 0.0116 * tp * tp - 77) / 1000
                        : 0;
  r.SA[d] = 0.09 * Pow(r.SBW[d], 0.67);
  r.NEmReq[d] = Pow(r.SBW[d], 0.75) * (r.a1 * r.Activity[d] * r.Comp[d] + a2);
  if (d < r.Days) {
    r.RE[d + 1] =
        (r.DMI[d + 1] - Div(r.NEmReq[d], r.IonophoreNEmFactor * r.NEm[d])) * r.NEg[d];
    r.HE[d + 1] = Div(r.DMI[d + 1] * r.ME[d] - r.RE[d + 1], r.SA[d]);
  }
  if (r.EnvNEmAdjust) {
    r.IN[d] = r.EI[d] >= 0 ? r.TI[d] + r.EI[d] : r.TI[d];
    r.LCT[d] = d < r.Days ? 39 - 0.85 * r.HE[d + 1] * r.IN[d] : r.LCT[d - 1];
    r.MEcs[d] = r.LCT[d] > r.Tc[d] ? Div((r.LCT[d] - r.Tc[d]) * r.SA[d], r.IN[d]) : 0;
  } else {
    r.MEcs[d] = 0;
  }
  if (d < r.Days) {
    r.NEmcs[d] = r.MEcs[d] > 0 ? Div(r.NEm[d], r.ME[d]) * r.MEcs[d] + r.NEmReq[d] : r.NEmReq[d];
    r.FFM[d + 1] = Div(r.NEmcs[d], r.IonophoreNEmFactor * r.NEm[d]);
    r.FFG[d + 1] = r.DMI[d + 1] - r.FFM[d + 1];
    r.EFG[d + 1] = r.NEg[d] * r.FFG[d + 1];
  }
}

// Shrunk weight gain of day d+1 from the energy for gain or from the observed weighings.
void GainOfNextDay(OldRun& r, int32_t d, std::string& MSG) {
  if (r.ObservedBW) {
    const double lastWeighingDay = Math().MaxMatrix(r.ObservedDay);  // sorts ObservedDay
    if (d + 1 < lastWeighingDay) {
      const int32_t knots = static_cast<int32_t>(r.ObservedDay.ubound(1)) + 1;
      r.SBW[d + 1] = Math()
                         .Interpolate_CubicSplineBase0(r.ObservedDay, r.ObservedSBW, knots, d + 1,
                                                       0, 0, &MSG)
                         .toDouble();
      r.SWG[d + 1] = r.SBW[d + 1] - r.SBW[d];
    } else {
      r.SWG[d + 1] = 0;
    }
    // The numerical members trap their own faults; the floating-point flags they leave behind
    // are not this run's.
    rt::FpGuard();
  } else if (r.EFG[d + 1] > 0 && r.EqSBW[d] > 0) {
    r.SWG[d + 1] = 13.91 * Pow(r.EqSBW[d], -0.6837) * Pow(r.EFG[d + 1], 0.9116);
  } else {
    r.SWG[d + 1] = 0;
  }
}

// Weight, carcass, body fat and yield grade of one pass of day d (steps B to F).
void BodyComposition(OldRun& r, int32_t d) {
  if (d < r.Days) r.SBW[d + 1] = r.SBW[d] + r.SWG[d + 1];
  r.CWP[d] = Div(r.EqCW[d] * 100, r.EqSBW[d]);
  r.CW[d] = r.SBW[d] * r.CWP[d] / 100;
  if (d < r.Days) {
    r.EWG[d + 1] = 0.956 * r.SWG[d + 1];
    if (r.EWG[d + 1] > 0) r.FIG[d + 1] = Div(0.123212 * r.RE[d + 1], r.EWG[d + 1]) - 0.154129;
  }
  if (d == 0) {
    // This variant has no given initial fat: day 0 estimates it where later days add their gain.
    r.FAT[0] = EstimatedFat(r.SBW[0], r.EBFBias);
  } else {
    const double gain = r.EWG[d] * r.FIG[d];
    r.FAT[d] = r.FAT[d - 1] + (r.EBFBias ? 0.85 * gain : gain);
  }
  r.EBF[d] = Div(r.FAT[d] * 100, 0.891 * r.SBW[d]);
  r.YG[d] = 0.127 * r.EBF[d] - 0.604;
}

// The diet NEg of day d from the composition of the gain of day d+1.
void CompositionOfGain(OldRun& r, int32_t d) {
  const int32_t n = d + 1;
  if (r.REpPIG) {
    if (r.EWG[n] > 0) {
      r.PIG[n] = 0.253908 - 0.0271067 * Div(r.RE[n], r.EWG[n]);
      r.REp[n] = Div(r.EWG[n] * r.PIG[n] * 5.686, r.RE[n]);
    } else {
      r.PIG[n] = 0;
      r.REp[n] = 0;
    }
  } else {
    r.REp[n] = r.EWG[n] != 0 ? 1.6939 * rt::Exp(-0.5573 * Div(r.RE[n], r.EWG[n])) + 0.0554 : 0;
  }
  r.kG[d] = KgOfREp(r.REp[n], r.FatEfficiency, r.ProteinEfficiency);
  r.NEg[d] = r.kG[d] * r.ME[d];
}

// Day d: the start of the day, the kG iteration, the running sums.
void RunDay(OldRun& r, int32_t d, std::string& MSG) {
  rt::FpGuard guard;
  StartOfDay(r, d);
  guard.check();
  for (int pass = 0;;) {
    if (!r.MeanBWModel) {
      Maintenance(r, d);
      guard.check();
      if (d < r.Days) GainOfNextDay(r, d, MSG);
    } else if (r.ObservedADG > 0 && d < r.Days) {
      r.SWG[d + 1] = r.ObservedADG;
    }
    BodyComposition(r, d);
    const double startingNEg = r.NEg[d];
    if (d < r.Days && r.CompositionNEg && !r.MeanBWModel) CompositionOfGain(r, d);
    guard.check();
    if (++pass > kPassLimit) {
      MSG = kKgWarning;
      break;
    }
    if (0.05 * r.NEg[d] > std::fabs(r.NEg[d] - startingNEg)) break;
  }
  if (d < r.Days) r.DMISum += r.DMI[d + 1];
  if (d >= 1) {
    r.FeedCostDay[d] = r.DietCost[d] * r.DMI[d];
    r.FeedCostSum += r.FeedCostDay[d];
    r.DietCostSum += r.DietCost[d];
    r.NEmSum += r.NEm[d];
    r.NEgSum += r.NEg[d];
    r.MESum += r.ME[d];
  }
  guard.check();
}

// Shifts the dressing percent so that it meets DressingPct on DressingDay.
void DressingCalibration(OldRun& r) {
  if (!(r.DressingPct > 0 && r.DressingDay > 0 && r.DressingDay <= r.Days)) return;
  const int32_t k = rt::CLng(r.DressingDay);
  const double shift = r.DressingPct - r.CWP[k];
  for (int32_t d = 0; d <= r.Days; ++d) {
    r.CWP[d] += shift;
    r.CW[d] = r.SBW[d] * r.CWP[d] / 100;
  }
}

double AverageDailyGain(const OldRun& r) {
  const double adg = Div(r.SBW[r.Days] - r.SBW[0], r.Days);
  return adg >= 0 ? adg : 0;
}

// The sums are finite: every day's additions passed the day's overflow check.
void DailySummary(OldRun& r, rt::DoubleArray& OutVar) {
  const double days = r.Days;
  OutVar(1) = AverageDailyGain(r);
  OutVar(2) = rt::Chk((r.SBW[0] + r.SBW[r.Days]) / 2);
  OutVar(3) = r.DietCostSum / days;
  OutVar(4) = r.DMISum / days;
  OutVar(5) = r.DMISum;
  OutVar(6) = r.FeedCostSum;
}

// The feed requirement of the fixed gain at the run's mean weight and mean diet, and the body fat
// that gain lays down day by day.
void MeanBodyWeightSummary(OldRun& r, rt::DoubleArray& OutVar) {
  rt::FpGuard guard;
  const double days = r.Days;
  const double adg = AverageDailyGain(r);
  OutVar(1) = adg;
  const double averageSBW = rt::Chk((r.SBW[0] + r.SBW[r.Days]) / 2);
  OutVar(2) = averageSBW;
  OutVar(3) = r.DietCostSum / days;

  const double meanNEm = r.NEmSum / days;
  double meanNEg = r.NEgSum / days;
  const double meanME = r.MESum / days;
  const double eqEBW = Div(r.SRW * averageSBW, r.AFSBW) * 0.891;
  const double ebg = 0.956 * adg;
  const double retained = 0.0635 * Pow(eqEBW, 0.75) * Pow(ebg, 1.097);
  if (r.CompositionNEg) {
    const double x = Div(retained, ebg);
    // 5.686 / 1000 here, where the daily form uses 5.686: this mode's figures rest on it.
    const double rep = r.REpPIG ? Div((0.253908 - 0.0271067 * x) * ebg * 5.686 / 1000, retained)
                                : 1.6939 * rt::Exp(-0.5573 * x) + 0.0554;
    meanNEg = KgOfREp(rep, r.FatEfficiency, r.ProteinEfficiency) * meanME;
  }
  const double feedForGain = Div(retained, meanNEg);
  // No a2, Comp, ionophore or cold-stress term in this form.
  const double feedForMaintenance = Div(Pow(averageSBW, 0.75) * r.a1 * r.Activity[1], meanNEm);
  guard.check();
  const double meanDMI = rt::Chk(feedForMaintenance + feedForGain);
  const double totalDMI = rt::Chk(days * meanDMI);
  const double totalFeedCost = rt::Chk(r.DietCostSum / days * totalDMI);
  OutVar(4) = meanDMI;
  OutVar(5) = totalDMI;
  OutVar(6) = totalFeedCost;
  OutVar(7) = feedForMaintenance;

  // FIG(1) keeps the value of the day loop.
  const double fig = adg > 0 ? Div(0.123212 * retained, ebg) - 0.154129 : 0;
  for (int32_t d = 1; d <= r.Days; ++d) {
    if (adg > 0 && d < r.Days) r.FIG[d + 1] = fig;
    r.FAT[d] = r.FAT[d - 1] + ebg * r.FIG[d];
    r.EBF[d] = Div(r.FAT[d] * 100, 0.891 * (r.SBW[0] + d * adg));
    r.YG[d] = 0.127 * r.EBF[d] - 0.604;
  }
  guard.check();
}

}  // namespace

void Tivaron::TivaronModel_OLD(const rt::DoubleArray& InVar, const rt::DoubleArray& DataInArray,
                               const rt::Array<bool>& blnSettings, rt::DoubleArray& OutVar,
                               rt::DoubleArray& DataOutArray, const rt::DoubleArray& BWMatrix,
                               std::string& MSG) {
  OldRun r;
  // All fourteen inputs are read before anything else.
  const double days = InVar(0);
  r.Age = rt::CSng(InVar(1));
  r.ImplantDMIFactor = InVar(2);
  r.HolsteinDMIFactor = rt::CSng(InVar(3));
  r.IonophoreDMIFactor = rt::CSng(InVar(4));
  r.DressingDay = InVar(5);
  r.DressingPct = InVar(6);
  r.ObservedADG = InVar(7);
  r.SRW = InVar(8);
  r.AFSBW = InVar(9);
  r.IonophoreNEmFactor = rt::CSng(InVar(10));
  r.FixedDMI = InVar(11);
  r.FatEfficiency = InVar(12);
  r.ProteinEfficiency = InVar(13);
  r.Days = rt::CLng(days);
  if (r.Days <= 0) {
    MSG = kDaysWarning;
    return;
  }

  r.Beef = blnSettings(0);
  r.Dairy = blnSettings(2);
  r.EBFBias = blnSettings(3);
  r.EnvDMIAdjust = blnSettings(4);
  r.EnvNEmAdjust = blnSettings(5);
  r.MeanBWModel = blnSettings(6);
  r.ObservedBW = blnSettings(7);
  r.CompositionNEg = blnSettings(8);
  r.REpPIG = blnSettings(9);
  r.TpAcclimatization = blnSettings(10);
  if (!(r.SRW > 0)) r.SRW = 478;

  if (r.ObservedBW) {
    const long last = BWMatrix.ubound(2);
    r.ObservedDay.redim(0, last);
    r.ObservedSBW.redim(0, last);
    for (long j = 0; j <= last; ++j) {
      r.ObservedDay(j) = BWMatrix(1, j);
      r.ObservedSBW(j) = BWMatrix(2, j);
    }
  }

  // The input rectangle must hold every day before the series are sized from Days.
  (void)DataInArray(1, 0);
  (void)DataInArray(16, r.Days);
  const auto length = static_cast<std::size_t>(r.Days) + 1;
  for (OldRun::Series* s : r.inputRows()) s->assign(length, 0.0);
  for (OldRun::Series* s : r.resultRows()) s->assign(length, 0.0);
  for (OldRun::Series* s : {&r.PIG, &r.REp, &r.kG}) s->assign(length, 0.0);
  const auto inputs = r.inputRows();
  for (int32_t d = 0; d <= r.Days; ++d)
    for (long row = 1; row <= 16; ++row) (*inputs[row - 1])[d] = DataInArray(row, d);

  r.SBW[0] = DataOutArray(1, 0);
  r.a1 = r.Beef ? 0.072 : r.Dairy ? 0.081 : 0;

  for (int32_t d = 0; d <= r.Days; ++d) RunDay(r, d, MSG);
  {
    rt::FpGuard guard;
    DressingCalibration(r);
    guard.check();
  }
  if (r.MeanBWModel) MeanBodyWeightSummary(r, OutVar);
  else DailySummary(r, OutVar);

  const auto results = r.resultRows();
  for (int32_t d = 0; d <= r.Days; ++d)
    for (long row = 1; row <= 34; ++row) DataOutArray(row, d) = (*results[row - 1])[d];
}

}  // namespace growth
