// Set-up of a TivaronModel call: the scalars of InVar, the option flags, the observed weighings,
// the working series by day and the body state of day 0 (shrunk weight and empty-body fat).
// Nothing of the caller's is written here, so a failure leaves every argument as it was.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "growth/TivaronModel.h"
#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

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

Workspace& ThreadWorkspace() {
  thread_local Workspace workspace;
  return workspace;
}

void BindSeries(TivaronRun& run) {
  std::vector<double>& records = ThreadWorkspace().records;
  const std::size_t length = (static_cast<std::size_t>(run.Days) + 1) * kRecordLength;
  if (records.size() < length) records.resize(length);
  run.records = records.data();
  std::fill(run.records, run.records + length, 0.0);
  run.NEg = Series(run.records + kRecordNEg);
  for (std::size_t i = 0; i < std::size(kOutputRows); ++i)
    run.*kOutputRows[i] = Series(run.records + kRecordResults + i);
  double* composition = run.records + kRecordResults + std::size(kOutputRows);
  run.PIG = Series(composition);
  run.REp = Series(composition + 1);
  run.kG = Series(composition + 2);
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

void ReadInputSeries(TivaronRun& run, const rt::DoubleArray& DataInArray) {
  // The caller's array must hold every row of every day; trying its two far corners first
  // turns a day count it does not hold into the subscript error before the series are made.
  DataInArray(InRow::kFirst, 0);
  DataInArray(InRow::kLast, run.Days);

  // The corners hold, so row r of day d lies (r - 1) + d x (rows of the array) elements on
  // from row 1 of day 0.
  const double* first = &DataInArray(InRow::kFirst, 0);
  const std::ptrdiff_t stride = DataInArray.ubound(1) - DataInArray.lbound(1) + 1;
  auto row = [first, stride](long r) { return InputSeries(first + (r - InRow::kFirst), stride); };
  run.BCS = row(InRow::BCS);
  run.Wind = row(InRow::Wind);
  run.Tc = row(InRow::Tc);
  run.RHC = row(InRow::RHC);
  run.HRS = row(InRow::HRS);
  run.Mud = row(InRow::Mud);
  run.ME = row(InRow::ME);
  run.NEm = row(InRow::NEm);
  run.RDMI = row(InRow::RDMI);
  run.HairCoat = row(InRow::HairCoat);
  run.Hair = row(InRow::Hair);
  run.HideCode = row(InRow::HideCode);
  run.Activity = row(InRow::Activity);
  run.DietCost = row(InRow::DietCost);
  run.Tp = row(InRow::Tp);

  BindSeries(run);
  const InputSeries NEg = row(InRow::NEg);
  for (int32_t d = 0; d <= run.Days; ++d) run.NEg[d] = NEg[d];
}

}  // namespace

void SetUpRun(TivaronRun& run, const rt::DoubleArray& DataInArray,
              const rt::Array<bool>& blnSettings, const rt::DoubleArray& DataOutArray,
              const rt::DoubleArray& BWMatrix) {
  ReadFlags(run, blnSettings);
  if (!(run.SRW > 0)) run.SRW = 478;  // also when SRW does not compare

  if (run.ObservedBW) ReadObservedWeighings(run, BWMatrix);
  ReadInputSeries(run, DataInArray);
  run.SBW[0] = DataOutArray(OutRow::SBW, 0);

  run.a1 = run.Beef ? 0.072 : run.Dairy ? 0.081 : 0.0;

  // Body fat of day 0, from empty-body weight; the bias factor belongs to the estimate only.
  const double EBW0 = Chk(0.891 * run.SBW[0]);
  if (run.InitialEBF > 0) {
    run.FAT[0] = Chk(EBW0 * run.InitialEBF / 100);
  } else {
    run.FAT[0] = Chk(0.00054 * (EBW0 * EBW0) + 0.037 * EBW0 - 0.61);
    if (run.EBFBias) run.FAT[0] = 0.85 * run.FAT[0];
  }
  run.EBF[0] = Div(run.FAT[0] * 100, EBW0);
}

}  // namespace growth::tivaron_model
