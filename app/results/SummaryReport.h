// The summary report: the economics of feeding the group to each ticked end point, and to 30
// days before or after the Select and low Choice days, as one column per such day of a
// fixed-width table of dates, weights, prices, intake, every cost item, discounts, sales, net
// return and break-even figures. The main section covers the end points, the sensitivity
// section the 30-day columns.
#pragma once

#include <array>
#include <functional>

#include "app/results/ResultInputs.h"
#include "app/results/ResultText.h"
#include "app/shell/ProgramState.h"

namespace ruvx {

// The economics of one column on its day N, all metric, $ per head.
struct SummaryColumn {
  int32_t Day = 0;           // N, the day the column reports
  int32_t RequestedDay = 0;  // EndPointDay of the slot; differs from Day for a sensitivity day moved into the run
  double TotalDMI = 0;
  double ADG = 0;
  double CarcassADG = 0;
  double FeedConversion = 0;
  double CarcassFeedConversion = 0;
  double DressingPercent = 0;
  // 1 purchase, 2 feed, 3 trucking in, 4 processing, 5 yardage, 6 interest on the animal,
  // 7 interest on feed, 8 sale cost, 9 death loss, 10 carcass-weight discount, 11 yield-grade
  // discount, 12 reserved (0), 13 total costs (1 to 9); element 0 unused.
  std::array<double, 14> CostItem{};
  double GrossSales = 0;
  double NetReturn = 0;
};

// Slots 1 to 9 (element 0 unused): 1 Select, 2 low Choice, 3 YG, 4 background lot, 5 sale SBW,
// 6 / 7 Select / low Choice - 30 d, 8 / 9 Select / low Choice + 30 d.
struct SummaryColumns {
  std::array<bool, 10> Shown{};
  std::array<SummaryColumn, 10> Column{};  // zeros for a slot not shown
};

// Which slots the end-point and sensitivity boxes show.
std::array<bool, 10> SummarySlotsShown(const ResultInputs& inputs);

// The economics of every shown slot, in slot order. `record` is the program's SimulationContext:
// the economics read its carcass weights and yield grades whatever record is passed.
// record.SimulationDays is set to each shown slot's day before its calculation and left at the
// last. A sensitivity day (slots 6 to 9) outside the run is moved to the nearest day the growth
// periods cover, from day 1 to the day before the last of the series; a main slot's day
// outside the daily series raises 9.
SummaryColumns ComputeSummaryColumns(SimulationRecord& record, const ResultInputs& inputs);

// Writes the report to `report`: economics first (ComputeSummaryColumns), then the main
// section, then `afterMainSection` (the profit analysis, may be empty), then the sensitivity
// section when a 30-day slot is shown, closed by a note for each sensitivity column whose day was
// moved into the run. Returns the columns for what follows the report.
// Reads inputs.FirstDateText (the purchase date; no date there raises 13) and
// inputs.FirstSimulationDate. A ratio whose divisor is 0 (no days, no gain, no costs) prints
// "n/a".
SummaryColumns SummaryReportBeef(SimulationRecord& record, const ResultInputs& inputs, const ReportSink& report,
                                 const std::function<void(const SummaryColumns&)>& afterMainSection = {});

}  // namespace ruvx
