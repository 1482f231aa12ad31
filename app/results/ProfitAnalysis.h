// The two closing outputs of the summary report: the profit-analysis table (net return per
// head over a grid of sale by purchase prices around the entered prices, for the breakeven
// end point) and the quick-summary line of a run, which the shared information window collects
// into a table comparing runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/results/ResultInputs.h"
#include "app/results/SummaryReport.h"
#include "platform/runtime/Array.h"

namespace ruvx {

// The breakeven end point from the values of Option4 items 0 to 5: the first item set among
// 0 to 4 gives item + 1; 0 (no table) when none of them is set.
int BreakevenEndPoint(const std::array<bool, 6>& option4);
// The end point's name in the table's title; `desiredYG` names the yield-grade end point.
std::string BreakevenName(int be, double desiredYG);

struct ProfitInputs {
  int Be = 0;                  // breakeven end point 1 to 5
  double DesiredYG = 0;
  double Step = 0;             // ModelSettings(18), $/kg
  double SalePrice = 0;        // EndPointPrice(be), $/kg
  double PurchasePrice = 0;    // $/kg
  double SoldSBW = 0;          // DailySBW(EndPointDay(be)), kg
  bool CarcassBasis = false;   // Check6(0) value 1
  double DressingPercent = 0;  // of the be column record
  double InitialSBW = 0;
  double OtherCosts = 0;       // cost items 2 to 12 of the be column record
  bool MetricUnits = true;
  const rt::DoubleArray* Settings = nullptr;  // ModelSettings, for the English prices
  // False when the breakeven end point's box is not ticked: the report computed nothing for it,
  // so there is no weight sold or cost to tabulate.
  bool EndPointComputed = true;
};

// Net return per head, [i][j] for sale row i = 1..20 and purchase column j = 1..7.
using ProfitGrid = std::array<std::array<double, 8>, 21>;
ProfitGrid ComputeProfitGrid(const ProfitInputs& in);

// The table's lines, from its leading empty line to the 20th row; none when be is 0. For an end
// point that was not computed, an empty line and a line saying why there is no table.
std::vector<std::string> ProfitAnalysisLines(const ProfitInputs& in);

// The table's inputs for breakeven end point `be` from the summary report's columns: the
// other costs are cost items 2 to 12 of the be column; a column that is not shown marks the
// end point as not computed. Settings points into `inputs`, which must outlive the result.
ProfitInputs ProfitInputsOf(int be, const SimulationRecord& record, const SummaryColumns& columns,
                            const ResultInputs& inputs);

// One end-point column of a run in the quick summary.
struct QuickSummarySlot {
  int32_t Days = 0;  // EndPointDay(k)
  double TotalDMI = 0, ADG = 0, FeedConversion = 0, TotalCosts = 0, NetReturn = 0;
};

struct QuickSummaryInputs {
  bool ShortForm = true;  // Option14(0)
  bool Metric = true;     // the window's Unit(0), not MetricUnits
  std::string Id, InitialWeight, Age, AdjustedFinalWeight;  // InputCell 9, 1, 48, 2 as typed
  std::vector<int> ShownSlots;                              // 1 to 5, in order
  std::array<QuickSummarySlot, 6> Slots{};                  // by slot number
  const rt::DoubleArray* Settings = nullptr;                // ModelSettings, for pounds
};

// Fills ShownSlots and Slots from the summary report's columns of slots 1 to 5.
void SetQuickSummarySlots(QuickSummaryInputs& in, const SummaryColumns& columns);

// The head written above the first run line of an empty window, ending in the empty line.
std::string QuickSummaryHead(const QuickSummaryInputs& in);
// A run's line with its closing line break. Every figure is shown: one too wide for its field
// drops decimals, and widens the field only when it has none left; an identifier longer than its
// 13 characters is shortened in the middle with a "~". A slot of 0 days has no daily intake:
// "n/a".
std::string QuickSummaryRunLine(const QuickSummaryInputs& in);

// Appends the run to the shared information window, with the head when its text is empty and
// the window then widened, kept on top, set to name its notes file itself and shown.
void AppendQuickSummary(const QuickSummaryInputs& in);

}  // namespace ruvx
