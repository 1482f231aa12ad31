// Set-up of a TivaronModel call: the scalars of InVar, the option flags, the observed weighings,
// the working series by day and the body state of day 0 (shrunk weight and empty-body fat).
// Nothing of the caller's is written here, so a failure leaves every argument as it was.
#include <algorithm>
#include <utility>
#include <vector>

#include "growth/TivaronModel.h"
#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

Series TivaronRun::* const kInputRows[16] = {
    &TivaronRun::BCS,     &TivaronRun::Wind,     &TivaronRun::Tc,     &TivaronRun::RHC,
    &TivaronRun::HRS,     &TivaronRun::Mud,      &TivaronRun::ME,     &TivaronRun::NEm,
    &TivaronRun::NEg,     &TivaronRun::RDMI,     &TivaronRun::HairCoat, &TivaronRun::Hair,
    &TivaronRun::HideCode, &TivaronRun::Activity, &TivaronRun::DietCost, &TivaronRun::Tp,
};

Series TivaronRun::* const kOutputRows[34] = {
    &TivaronRun::SBW,     &TivaronRun::EqSBW,   &TivaronRun::BFAF,    &TivaronRun::EqCW,
    &TivaronRun::Comp,    &TivaronRun::CETI,    &TivaronRun::DMIAFN,  &TivaronRun::DMIAF,
    &TivaronRun::Mud1Adj, &TivaronRun::Mud2Adj, &TivaronRun::DMI,     &TivaronRun::EI,
    &TivaronRun::TI,      &TivaronRun::SA,      &TivaronRun::NEmReq,  &TivaronRun::RE,
    &TivaronRun::HE,      &TivaronRun::IN,      &TivaronRun::LCT,     &TivaronRun::MEcs,
    &TivaronRun::NEmcs,   &TivaronRun::FFM,     &TivaronRun::FFG,     &TivaronRun::EFG,
    &TivaronRun::SWG,     &TivaronRun::CWP,     &TivaronRun::CW,      &TivaronRun::EWG,
    &TivaronRun::FIG,     &TivaronRun::FAT,     &TivaronRun::EBF,     &TivaronRun::YG,
    &TivaronRun::FeedCostDay, &TivaronRun::HideAdj,
};

void ReadScalars(TivaronRun& run, const rt::DoubleArray& InVar) {
  run.Days = rt::CLng(InVar(InVarIndex::Days));
  run.Age = rt::CSng(InVar(InVarIndex::Age));
  run.ImplantDMIFactor = InVar(InVarIndex::ImplantDMIFactor);
  run.HolsteinDMIFactor = rt::CSng(InVar(InVarIndex::HolsteinDMIFactor));
  run.IonophoreDMIFactor = rt::CSng(InVar(InVarIndex::IonophoreDMIFactor));
  run.DressingDay = InVar(InVarIndex::DressingDay);
  run.DressingPct = InVar(InVarIndex::DressingPct);
  run.ObservedADG = InVar(InVarIndex::ObservedADG);
  run.SRW = InVar(InVarIndex::SRW);
  run.AFSBW = InVar(InVarIndex::AFSBW);
  run.IonophoreNEmFactor = rt::CSng(InVar(InVarIndex::IonophoreNEmFactor));
  run.FixedDMI = InVar(InVarIndex::FixedDMI);
  run.FatEfficiency = InVar(InVarIndex::FatEfficiency);
  run.ProteinEfficiency = InVar(InVarIndex::ProteinEfficiency);
  run.InitialEBF = InVar(InVarIndex::InitialEBF);
  run.MeanSBW = InVar(InVarIndex::MeanSBW);
}

namespace {

void ReadFlags(TivaronRun& run, const rt::Array<bool>& blnSettings) {
  run.Beef = blnSettings(Setting::Beef);
  run.Dairy = blnSettings(Setting::Dairy);
  run.EBFBias = blnSettings(Setting::EBFBias);
  run.EnvDMIAdjust = blnSettings(Setting::EnvDMIAdjust);
  run.EnvNEmAdjust = blnSettings(Setting::EnvNEmAdjust);
  run.MeanBWModel = blnSettings(Setting::MeanBWModel);
  run.ObservedBW = blnSettings(Setting::ObservedBW);
  run.CompositionNEg = blnSettings(Setting::CompositionNEg);
  run.REpPIG = blnSettings(Setting::REpPIG);
  run.TpAcclimatization = blnSettings(Setting::TpAcclimatization);
}

// One weighing per column of BWMatrix, from column 0 to its last. The spline takes the days as
// knots in ascending order, and MaxMatrix sorts the days it is given in place; sorting the
// weighings as pairs here keeps every weight with its own day whatever order the caller's
// columns are in, and changes nothing when they are already in order.
void ReadWeighings(TivaronRun& run, const rt::DoubleArray& BWMatrix) {
  const long last = BWMatrix.ubound(2);
  std::vector<std::pair<double, double>> weighings;
  for (long j = 0; j <= last; ++j)
    weighings.emplace_back(BWMatrix(WeighingRow::Day, j), BWMatrix(WeighingRow::Weight, j));
  std::stable_sort(weighings.begin(), weighings.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  run.ObservedDay.redim(0, last);
  run.ObservedSBW.redim(0, last);
  for (long j = 0; j <= last; ++j) {
    run.ObservedDay(j) = weighings[j].first;
    run.ObservedSBW(j) = weighings[j].second;
  }
}

void ReadInputSeries(TivaronRun& run, const rt::DoubleArray& DataInArray) {
  // The caller's array must hold every row of every day; trying its two far corners first
  // turns a day count it does not hold into the subscript error before the series are made.
  DataInArray(InRow::kFirst, 0);
  DataInArray(InRow::kLast, run.Days);

  const std::size_t days = static_cast<std::size_t>(run.Days) + 1;
  for (Series TivaronRun::*row : kInputRows) (run.*row).assign(days, 0.0);
  for (Series TivaronRun::*row : kOutputRows) (run.*row).assign(days, 0.0);
  run.PIG.assign(days, 0.0);
  run.REp.assign(days, 0.0);
  run.kG.assign(days, 0.0);

  for (int32_t d = 0; d <= run.Days; ++d)
    for (long r = InRow::kFirst; r <= InRow::kLast; ++r)
      (run.*kInputRows[r - InRow::kFirst])[d] = DataInArray(r, d);
}

}  // namespace

void SetUpRun(TivaronRun& run, const rt::DoubleArray& DataInArray,
              const rt::Array<bool>& blnSettings, const rt::DoubleArray& DataOutArray,
              const rt::DoubleArray& BWMatrix) {
  ReadFlags(run, blnSettings);
  if (!(run.SRW > 0)) run.SRW = 478;  // also when SRW does not compare

  if (run.ObservedBW) ReadWeighings(run, BWMatrix);
  ReadInputSeries(run, DataInArray);
  run.SBW[0] = DataOutArray(OutRow::SBW, 0);

  run.a1 = run.Beef ? 0.072 : run.Dairy ? 0.081 : 0.0;

  // Body fat of day 0, from empty-body weight; the bias factor belongs to the estimate only.
  const double EBW0 = rt::Chk(0.891 * run.SBW[0]);
  if (run.InitialEBF > 0) {
    run.FAT[0] = rt::Chk(EBW0 * run.InitialEBF / 100);
  } else {
    run.FAT[0] = rt::Chk(0.00054 * (EBW0 * EBW0) + 0.037 * EBW0 - 0.61);
    if (run.EBFBias) run.FAT[0] = 0.85 * run.FAT[0];
  }
  run.EBF[0] = rt::Div(run.FAT[0] * 100, EBW0);
}

}  // namespace growth::tivaron_model
