// The daily result grid as printed text: the ticked columns of the chosen days, each cell cut
// or padded to its column's width, 50 rows on the first page and 49 on each later one, every
// page under the title line and its rule.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/results/Printout.h"

namespace ruvx {

// Printed width of result-grid column `column`.
int GridPrintWidth(int column);

// Prints rows first to last of the ticked columns; `cell(row, column)` gives a cell's text
// (row 0 the titles) and raises for a row beyond the grid, after the rows before it went out.
// Returns the pending text: CR LF and the rule (empty when nothing is ticked).
std::string PrintResultGrid(const std::vector<int>& tickedColumns,
                            const std::function<std::string(int, int)>& cell, int first, int last,
                            Printout& out);

}  // namespace ruvx
