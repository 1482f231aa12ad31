/*
 * Turns the growth model's daily rows into end-point days held in one SimulationRecord.
 * CopyModelOutputs has to come first, because FindEndPoints and CalibrateDressing read the daily
 * series it fills. ApplyYieldGradeConfidence supplies the body fat threshold FindEndPoints uses
 * when useCI is 1. EndPointsMissing and ForceMissingEndPoints then work on the days found, with 0
 * in EndPointDay meaning "not reached".
 */
#include "app/simulation/group/EndPoints.h"

#include <cmath>
#include <utility>

#include "app/shell/ProgramState.h"
#include "growth/TivaronModel.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace ruvx {

void CopyModelOutputs(const rt::DoubleArray& dataOut, SimulationRecord& ctx) {
  using namespace growth::OutRow;
  // SA, NEmReq, FFG and FeedCostDay are the model's own working rows: no display shows them.
  const std::pair<long, rt::DoubleArray*> rows[] = {
      {SBW, &ctx.DailySBW},       {EqSBW, &ctx.DailyEqSBW},     {BFAF, &ctx.DailyBFAF},
      {EqCW, &ctx.DailyEqCW},     {Comp, &ctx.DailyComp},       {CETI, &ctx.DailyCETI},
      {DMIAFN, &ctx.DailyDMIAFN}, {DMIAF, &ctx.DailyDMIAF},     {Mud1Adj, &ctx.DailyMud1Adj},
      {Mud2Adj, &ctx.DailyMud2Adj}, {DMI, &ctx.DailyDMI},       {EI, &ctx.DailyEI},
      {TI, &ctx.DailyTI},         {RE, &ctx.DailyRE},           {HE, &ctx.DailyHE},
      {IN, &ctx.DailyIN},         {LCT, &ctx.DailyLCT},         {MEcs, &ctx.DailyMEcs},
      {NEmcs, &ctx.DailyNEmcs},   {FFM, &ctx.DailyFFM},         {EFG, &ctx.DailyEFG},
      {SWG, &ctx.DailySWG},       {CWP, &ctx.DailyCWP},         {CW, &ctx.DailyCW},
      {EWG, &ctx.DailyEWG},       {FIG, &ctx.DailyFIG},         {FAT, &ctx.DailyFat},
      {EBF, &ctx.DailyEBF},       {YG, &ctx.DailyYG},           {HideAdj, &ctx.DailyHideAdj}};
  // Both ends are included, so the model array and each target series need columns 0 to
  // SimulationDays.
  for (long i = 0; i <= ctx.SimulationDays; ++i)
    for (const auto& [row, series] : rows) (*series)(i) = dataOut(row, i);
}

double ConfidenceMultiplier(int option) {
  switch (option) {
    case 0: return 1.283742677;
    case 1: return 1.648800207;
    case 2: return 1.966113814;
    // A zero multiplier removes the margin, so LoweredEBF becomes a plain conversion from yield
    // grade to body fat.
    default: return 0;
  }
}

double YieldGradeSpread(double y) { return std::sqrt(0.00506275 * y * y + (1.05233 - 0.0317427 * y)); }

namespace {
// Body fat (%) of yield grade y less the confidence margin.
double LoweredEBF(double y, double t) { return (y + 0.60412) / 0.12721 - 4.85586 * YieldGradeSpread(y) * t; }
}  // namespace

// Each target goes to body fat, loses its margin there and is converted back: with the multiplier
// 1.283742677, a minimum of 3.2 becomes about 2.406. The minimum and maximum are overwritten, so a
// second call lowers them again; DesiredYG stays as entered.
double ApplyYieldGradeConfidence(SimulationRecord& ctx, double confidenceT) {
  const double desiredEBF = LoweredEBF(ctx.DesiredYG, confidenceT);
  ctx.MinDesiredYG = LoweredEBF(ctx.MinDesiredYG, confidenceT) * 0.12721 - 0.60412;
  ctx.MaxDesiredYG = LoweredEBF(ctx.MaxDesiredYG, confidenceT) * 0.12721 - 0.60412;
  return desiredEBF;
}

// Days already nonzero are kept, so the caller clears EndPointDay before a new search. Slot 4 is
// not touched here.
void FindEndPoints(SimulationRecord& ctx, int useCI, double desiredEBF, bool minus30, bool plus30) {
  auto& day = ctx.EndPointDay;
  // 0 stands for "not reached", so a test met on day 0 is met again on day 1.
  for (int32_t i = 0; i <= ctx.SimulationDays; ++i) {
    const double sbw = ctx.DailySBW(i);
    // Strictly above 92.14 % of the final weight: for 500 the threshold is 460.7.
    if (day(1) == 0 && sbw > (1 - 0.0786) * ctx.CurrentAFSBW) {
      day(1) = i;
      // May be zero or negative: day 12 gives -18.
      if (minus30) day(6) = rt::SubL(day(1), 30);
      if (plus30) day(8) = rt::AddL(day(1), 30);
    }
    if (day(2) == 0 && sbw >= ctx.CurrentAFSBW) {
      day(2) = i;
      if (minus30) day(7) = rt::SubL(day(2), 30);
      if (plus30) day(9) = rt::AddL(day(2), 30);
    }
    // A useCI of 2 matches neither branch and leaves day 3 at 0.
    if (day(3) == 0) {
      if (useCI == 0 && ctx.DailyYG(i) > ctx.DesiredYG)
        day(3) = i;
      else if (useCI == 1 && ctx.DailyEBF(i) >= desiredEBF)
        day(3) = i;
    }
    if (day(5) == 0 && sbw > ctx.DesiredSaleSBW) day(5) = i;
  }
}

bool EndPointsMissing(const SimulationRecord& ctx, const int asked[5]) {
  // End points count from 1 but asked from 0; a value of 2 does not count as asked.
  for (int k = 1; k <= 5; ++k)
    if (ctx.EndPointDay(k) == 0 && asked[k - 1] == 1) return true;
  return false;
}

std::string ForceMissingEndPoints(SimulationRecord& ctx, const int asked[5], bool minus30, bool plus30) {
  static const char* const kNames[] = {"USDA Select grade", "USDA low Choice grade", "User-input Yield Grade",
                                       "User-input Background lot", "User-input Live BW"};
  // The day SimulationDays lies after the last period; the periods cover up to the day before,
  // and that is the day the end points are set to and the notice names.
  const int32_t lastFedDay = rt::SubL(ctx.SimulationDays, 1);
  std::string notice = "The following growth period(s) was(were) not enought to meet the requirement and "
                       "was(were) set to " +
                       rt::Str(lastFedDay) + " days\r\n";
  for (int k = 1; k <= 5; ++k) {
    if (ctx.EndPointDay(k) < 1 && asked[k - 1] == 1) {
      ctx.EndPointDay(k) = lastFedDay;
      // Select (1) owns slots 6 and 8, low Choice (2) slots 7 and 9, hence the offsets 5 and 7.
      if (k <= 2) {
        if (minus30) ctx.EndPointDay(k + 5) = rt::SubL(ctx.EndPointDay(k), 30);
        if (plus30) ctx.EndPointDay(k + 7) = rt::AddL(ctx.EndPointDay(k), 30);
      }
      notice += "\r\n";
      notice += kNames[k - 1];
    }
  }
  return notice;
}

std::string PeriodsTooShortQuestion() {
  return "The length of the growth periods was not enought to meet at least one of the requirements\r\n"
         "for the end point projections: USDA Select, USDA low Choice, Background lot, Yield Grade, or "
         "Live BW.\r\n\r\nWe do recommend you to increase the last growth period.\r\n\r\n"
         "Do you want to continue anyway?";
}

void CalibrateDressing(SimulationRecord& ctx, double dressingPct, int32_t dressingDay) {
  // Written as a negation so that a NaN percentage is turned away too.
  if (!(dressingPct > 0) || dressingDay <= 0 || dressingDay > ctx.SimulationDays) return;
  // Taken before the loop, which overwrites this day's value: 63 wanted against 59 gives a shift
  // of 4 for the whole curve.
  const double shift = dressingPct - ctx.DailyCWP(dressingDay);
  for (int32_t i = 0; i <= ctx.SimulationDays; ++i) {
    ctx.DailyCWP(i) = shift + ctx.DailyCWP(i);
    // Uses the percentage just shifted, so it must follow the line above: 62 % of 300 gives 186.
    ctx.DailyCW(i) = ctx.DailyCWP(i) * ctx.DailySBW(i) / 100;
  }
}

}  // namespace ruvx
