// Tivaron::TivaronModel, the growth model of the system: the order of the phases of one call,
// the daily loop, and the two helpers every phase shares (warnings into MSG, means over days).
// The model sets no error trap: a run-time error ends the call and reaches the caller, with the
// warnings added so far kept in MSG.
#include "growth/Tivaron.h"
#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"

namespace growth {

namespace tivaron_model {

void AddWarning(std::string& MSG, const std::string& text) {
  if (!MSG.empty()) MSG += "\r\n";
  MSG += text;
}

double MeanOfDays(const Series& series) {
  // STAT_Mean reads from index 1 to the upper bound: day 0 is left out.
  return Math().STAT_Mean(rt::DoubleArray::of(series, 0));
}

namespace {

// The daily mode: every day in turn, then the dressing calibration and the summary.
void RunDailyMode(TivaronRun& run, rt::DoubleArray& OutVar) {
  for (int32_t d = 0; d <= run.Days; ++d) {
    StartDay(run, d);
    IterateKG(run, d);
    if (d < run.Days) run.DMISum = rt::Chk(run.DMISum + run.DMI[d + 1]);
    if (d >= 1) {
      run.FeedCostDay[d] = rt::Chk(run.DietCost[d] * run.DMI[d]);
      run.FeedCostSum = rt::Chk(run.FeedCostSum + run.FeedCostDay[d]);
      run.DietCostSum = rt::Chk(run.DietCostSum + run.DietCost[d]);
    }
  }
  CalibrateDressing(run);
  WriteDailySummary(run, OutVar);
}

}  // namespace

}  // namespace tivaron_model

void Tivaron::TivaronModel(const rt::DoubleArray& InVar, const rt::DoubleArray& DataInArray,
                           const rt::Array<bool>& blnSettings, rt::DoubleArray& OutVar,
                           rt::DoubleArray& DataOutArray, const rt::DoubleArray& BWMatrix,
                           std::string& MSG) {
  using namespace tivaron_model;
  TivaronRun run;
  ReadScalars(run, InVar);
  if (run.Days <= 0) {
    AddWarning(MSG, kDaysWarning);
    return;
  }
  run.MSG = &MSG;
  SetUpRun(run, DataInArray, blnSettings, DataOutArray, BWMatrix);
  if (run.MeanBWModel)
    RunMeanBodyWeightMode(run, OutVar);
  else
    RunDailyMode(run, OutVar);
  CopyResults(run, DataOutArray);
}

}  // namespace growth
