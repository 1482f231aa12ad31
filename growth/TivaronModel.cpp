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

namespace {

// STAT_Mean's own computation with InitialValue and FinalValue 0 and no missing values, on a
// series of days 0 to Days (Days at least 1): the values of days 1 to Days added in day order,
// each sum checked, then divided by their count. Done here on the series where they lie, a run
// of the mean-body-weight mode spends its time on its days rather than on copies for the
// member.
template <class S>
double Mean(const TivaronRun& run, const S& series) {
  double sum = 0;
  for (int32_t d = 1; d <= run.Days; ++d) sum = Chk(sum + series[d]);
  return Div(sum, run.Days);
}

}  // namespace

double MeanOfDays(const TivaronRun& run, Series series) { return Mean(run, series); }
double MeanOfDays(const TivaronRun& run, InputSeries series) { return Mean(run, series); }

double SBWPower(TivaronRun& run, int32_t d) {
  if (run.powerDay != d) {
    run.power = Pow(run.SBW[d], 0.75);
    run.powerDay = d;
  }
  return run.power;
}

namespace {

// The daily mode: every day in turn, then the dressing calibration and the summary.
void RunDailyMode(TivaronRun& run, rt::DoubleArray& OutVar) {
  for (int32_t d = 0; d <= run.Days; ++d) {
    StartDay(run, d);
    IterateKG(run, d);
    if (d < run.Days) run.DMISum = Chk(run.DMISum + run.DMI[d + 1]);
    if (d >= 1) {
      run.FeedCostDay[d] = Chk(run.DietCost[d] * run.DMI[d]);
      run.FeedCostSum = Chk(run.FeedCostSum + run.FeedCostDay[d]);
      run.DietCostSum = Chk(run.DietCostSum + run.DietCost[d]);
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
