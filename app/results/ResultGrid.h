// The daily result grid of a group run and the end-point lines under it: one row per day of the
// simulation record, 47 columns of day, date and daily values in the units of the inputs, and
// one line per end point with its day and date.
#pragma once

#include <string>

#include "app/results/ResultInputs.h"
#include "app/shell/ProgramState.h"

namespace ui { class FlexGrid; }

namespace ruvx {

inline constexpr int kResultGridColumns = 47;

// The text of column `col` (0 to 46) for day `day` of the record: the day "####0", the date
// "mmm/dd/yy" from inputs.FirstSimulationDate, the values "0.00" after the English conversion
// when inputs.Metric is false. A day outside the daily series raises 9.
std::string ResultCellText(const SimulationRecord& record, const ResultInputs& inputs, int day, int col);

// The first simulation date of the first-date box, today when the box names no date.
double FirstSimulationDateOf(const std::string& firstDateText);

// Writes rows 1 to SimulationDays + 1 (days 0 to SimulationDays) of a grid laid out with its
// titles and row count, then sizes columns 1 to the last to the wider of title and day 0 plus
// "A"; the current cell is left on row 1 of the last column. inputs.FirstSimulationDate must be
// set. Errors (a short series, too few rows) reach the caller with the rows written so far.
void FillResultGrid(ui::FlexGrid& grid, const SimulationRecord& record, const ResultInputs& inputs);

// The five end-point lines "Select    :142 (Jul/21/24)" ... joined by CR LF, none after the last.
std::string EndPointLines(const SimulationRecord& record, double firstSimulationDate);

}  // namespace ruvx
