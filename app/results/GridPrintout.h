// The daily result grid as printed text: the ticked columns of the chosen days, each cell cut
// or padded to its column's width, every page under the title line and its rule with as many
// rows as fit below them. A row wider than the page is cut into lines of the page's width, so
// that each row takes the same number of lines and the count per page holds.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/results/Printout.h"

namespace ruvx {

// Printed width of result-grid column `column`.
int GridPrintWidth(int column);

// The characters of the title line of the ticked columns.
int GridPrintLineLength(const std::vector<int>& tickedColumns);

// The page a printout is laid out for: lines that fit down it, characters that fit across.
struct PrintedPage {
  int Lines = 1;
  int Characters = 1;
};

// Rows that fit under the header of a page: the title line and the rule take as many lines as a
// row does. At least 1.
int GridRowsPerPage(int lineLength, const PrintedPage& page);

// Prints rows first to last of the ticked columns, GridRowsPerPage under the header of each
// page; `cell(row, column)` gives a cell's text (row 0 the titles) and raises for a row beyond
// the grid, after the rows before it went out. Returns the pending text: CR LF and the rule
// (empty when nothing is ticked).
std::string PrintResultGrid(const std::vector<int>& tickedColumns,
                            const std::function<std::string(int, int)>& cell, int first, int last,
                            const PrintedPage& page, Printout& out);

}  // namespace ruvx
