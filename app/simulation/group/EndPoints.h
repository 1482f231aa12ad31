// After the growth model's call of a group run: the daily outputs copied into SimulationContext,
// the yield-grade targets narrowed by a confidence interval, the day each end point is reached,
// the forcing of end points the periods were too short for, and the dressing-percent calibration.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Array.h"

namespace ruvx {

struct SimulationRecord;

// Rows 1 to 13, 16 to 22, 24 to 32 and 34 of the model's DataOutArray into the daily arrays.
void CopyModelOutputs(const rt::DoubleArray& dataOut, SimulationRecord& ctx);

// Multiplier of the confidence option (0 80 %, 1 90 %, 2 95 %); 0 for no option.
double ConfidenceMultiplier(int option);
// Spread of the body fat prediction at yield grade y.
double YieldGradeSpread(double y);
// Lowers MinDesiredYG and MaxDesiredYG by the confidence margin and returns the body fat (%)
// at which the yield-grade end point counts as reached.
double ApplyYieldGradeConfidence(SimulationRecord& ctx, double confidenceT);

// The day of each end point, first from day 1 on. `useCI` is the value of "Use CI to predict
// EBF -> YG" (0, 1 or 2); `minus30` and `plus30` tick the sensitivity days.
void FindEndPoints(SimulationRecord& ctx, int useCI, double desiredEBF, bool minus30, bool plus30);

// True when an end point asked for in `asked` (Select, low Choice, YG, background lot, sale SBW;
// 1 ticked) was never reached.
bool EndPointsMissing(const SimulationRecord& ctx, const int asked[5]);
// Forces each missing end point asked for to the last day the periods cover and returns the
// notice naming them. A forced Select or low Choice day takes its ticked sensitivity days with
// it (`minus30`, `plus30`), so that no sensitivity column is left on the never-met day 0.
std::string ForceMissingEndPoints(SimulationRecord& ctx, const int asked[5], bool minus30, bool plus30);
// The question asked when the periods were too short.
std::string PeriodsTooShortQuestion();

// Moves the whole dressing-percent curve so that it passes through `dressingPct` on
// `dressingDay`, and the carcass weights with it; nothing when either is not positive or the
// day lies beyond the run.
void CalibrateDressing(SimulationRecord& ctx, double dressingPct, int32_t dressingDay);

}  // namespace ruvx
