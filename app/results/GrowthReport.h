// The growth report: for each ticked end point a table of the growth periods from the first
// fed day to the end-point day, with intake, weights, gains and feed conversions on the
// shrunk-body and carcass bases, and a total row. Fixed-width text, 88 characters a row.
#pragma once

#include "app/results/ResultInputs.h"
#include "app/results/ResultText.h"
#include "app/shell/ProgramState.h"

namespace ruvx {

// Writes the report line by line to `report`. Uses inputs.PeriodsText, PeriodDays (the first
// period already lengthened by the run's day 0), Check7, Metric, ModelSettings and Now; sets
// record.DailyPeriod for days 1 to each reported end-point day. Every row covers exactly the fed
// days it counts, as the daily grid shows them: day d's intake makes the gain from day d - 1 to
// d, so a row of days a to b starts at the weights of day a - 1, and its intake, gain and feed
// conversion are those of its own days. Period rows end on the period's last day; the total
// row covers days 1 to the end-point day, as the summary report does. The feed cost column is
// the cost of the days' intake, $ a day. A figure whose divisor is 0 (no gain, an end-point day
// of 0) prints "n/a".
void GrowthReportBeef(SimulationRecord& record, const ResultInputs& inputs, const ReportSink& report);

}  // namespace ruvx
