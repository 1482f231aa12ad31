// End of a TivaronModel call: the dressing calibration and the seven summary values of the daily
// mode, and the copy of the working series into the caller's DataOutArray. Day 0 enters none of
// the sums and none of the means.
#include <algorithm>

#include "growth/TivaronModel.h"
#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

// Shifts the dressing percent of every day so that the day of a known dressing percent meets it;
// every other day keeps its distance from that day, and the carcass weights follow.
void CalibrateDressing(TivaronRun& run) {
  if (!(run.DressingPct > 0 && run.DressingDay > 0 && run.DressingDay <= run.Days)) return;
  const int32_t k = rt::CLng(run.DressingDay);
  const double shift = Chk(run.DressingPct - run.CWP[k]);
  for (int32_t d = 0; d <= run.Days; ++d) {
    run.CWP[d] = Chk(run.CWP[d] + shift);
    run.CW[d] = Chk(run.SBW[d] * run.CWP[d] / 100);
  }
}

void WriteDailySummary(const TivaronRun& run, rt::DoubleArray& OutVar) {
  const int32_t last = run.Days;
  double ADG = Div(Chk(run.SBW[last] - run.SBW[0]), run.Days);
  if (!(ADG >= 0)) ADG = 0;
  OutVar(OutVarIndex::ADG) = ADG;
  OutVar(OutVarIndex::AverageSBW) = Chk(run.SBW[0] + run.SBW[last]) / 2;
  OutVar(OutVarIndex::MeanDietCost) = run.DietCostSum / run.Days;
  OutVar(OutVarIndex::MeanDMI) = run.DMISum / run.Days;
  OutVar(OutVarIndex::TotalDMI) = run.DMISum;
  OutVar(OutVarIndex::TotalFeedCost) = run.FeedCostSum;
  OutVar(OutVarIndex::MeanFFM) = MeanOfDays(run, run.FFM);
}

void CopyResults(const TivaronRun& run, rt::DoubleArray& DataOutArray) {
  // Set-up read DataOutArray(1, 0), so the array has two dimensions and day 0.
  constexpr long results = OutRow::kLast - OutRow::kFirst + 1;
  if (DataOutArray.lbound(1) <= OutRow::kFirst && DataOutArray.ubound(1) >= OutRow::kLast &&
      DataOutArray.ubound(2) >= run.Days) {
    // Rows 1 to 34 of a day lie side by side in the caller's array, as they do in a record.
    const double* record = run.records + kRecordResults;
    for (int32_t d = 0; d <= run.Days; ++d, record += kRecordLength)
      std::copy(record, record + results, &DataOutArray(OutRow::kFirst, d));
    return;
  }
  // An array too small fails at its first missing element, with the days and rows before it
  // written.
  for (int32_t d = 0; d <= run.Days; ++d)
    for (long r = OutRow::kFirst; r <= OutRow::kLast; ++r)
      DataOutArray(r, d) = (run.*kOutputRows[r - OutRow::kFirst])[d];
}

}  // namespace growth::tivaron_model
