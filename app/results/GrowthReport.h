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
// record.DailyPeriod for days 1 to each reported end-point day. The feed cost column is the
// cost of the days' intake, $ a day. A period holding only the end-point day shows that day:
// its intake and its gain from the day before. A figure whose divisor is 0 (no gain, an
// end-point day of 0) prints "n/a".
void GrowthReportBeef(SimulationRecord& record, const ResultInputs& inputs, const ReportSink& report);

}  // namespace ruvx
