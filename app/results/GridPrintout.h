// The daily result grid as printed text: the ticked columns of the chosen days under a page
// heading that names the printout, the document and the page, and the title line with its rule.
// Titles are printed whole: a column is as wide as its title or its widest cell, whichever is
// wider, and its texts stand at its right edge so that the figures line up. A short line is
// spread over the page by wider gaps between the columns; a row wider than the page goes on in
// further lines, broken between columns and set in under its day, the titles broken at the same
// columns. Every page holds as many rows as fit under its header.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/results/Printout.h"

namespace ruvx {

// What names the printout at the top of each page.
struct GridPrintHeading {
  std::string Document;  // the document's path, or what stands for an unsaved one
  std::string Group;     // the group's ID; "" when it has none
  std::string Stamp;     // the date and time of the printout
};

// The layout of the ticked columns for rows first to last on `page`.
struct GridPrintLayout {
  std::vector<int> Columns;
  std::vector<int> Widths;                      // characters of each column's text
  int Gap = 2;                                  // blanks after each column
  std::vector<std::pair<size_t, size_t>> Lines;  // the columns [from, to) of each line of a row
  int RowsPerPage = 1;
  int Indent() const;      // blanks before the second and later lines of a row
  int LineLength() const;  // characters of the longest line of a row
};

// `cell(row, column)` gives a cell's text (row 0 the titles) and raises for a row beyond the
// grid; the widths are taken from the rows before it.
GridPrintLayout LayOutResultGrid(const std::vector<int>& tickedColumns,
                                 const std::function<std::string(int, int)>& cell, int first, int last,
                                 const PrintedPage& page);

// The characters a row of the ticked columns needs with the narrowest gaps: what the font is
// chosen for.
int GridPrintLineLength(const std::vector<int>& tickedColumns, const std::function<std::string(int, int)>& cell,
                        int first, int last);

// Prints rows first to last of the ticked columns; `cell` raises for a row beyond the grid, after
// the rows before it went out. Returns the pending text: CR LF and the rule (empty when nothing
// is ticked).
std::string PrintResultGrid(const std::vector<int>& tickedColumns,
                            const std::function<std::string(int, int)>& cell, int first, int last,
                            const PrintedPage& page, const GridPrintHeading& heading, Printout& out);

}  // namespace ruvx
