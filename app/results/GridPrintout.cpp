// The result grid printout.
#include "app/results/GridPrintout.h"

#include <algorithm>

#include "app/shell/Helpers.h"

namespace ruvx {

int GridPrintWidth(int column) {
  switch (column) {
    case 0: return 4;
    case 1: return 9;
    case 5: case 10: case 11: case 12: case 13: return 8;
    default: return 6;
  }
}

int GridPrintLineLength(const std::vector<int>& tickedColumns) {
  int length = 0;
  for (int column : tickedColumns) length += GridPrintWidth(column) + 2;
  return length;
}

namespace {
int LinesOfRow(int lineLength, const PrintedPage& page) {
  const int width = std::max(1, page.Characters);
  return std::max(1, (lineLength + width - 1) / width);
}
}  // namespace

int GridRowsPerPage(int lineLength, const PrintedPage& page) {
  return std::max(1, page.Lines / LinesOfRow(lineLength, page) - 2);
}

std::string PrintResultGrid(const std::vector<int>& tickedColumns,
                            const std::function<std::string(int, int)>& cell, int first, int last,
                            const PrintedPage& page, Printout& out) {
  if (tickedColumns.empty()) return "\r\n";
  const auto width = static_cast<size_t>(std::max(1, page.Characters));
  // A line wider than the page in pieces of the page's width, each a line of its own.
  auto fitted = [width](const std::string& line) {
    std::string text;
    for (size_t at = 0; at < line.size(); at += width) text += (at ? "\r\n" : "") + line.substr(at, width);
    return text;
  };
  auto rowLine = [&](int row) {
    std::string line;
    for (int column : tickedColumns) {
      int16_t align = 0;  // taken as left
      line += PadAlign(cell(row, column), GridPrintWidth(column), align) + "  ";
    }
    return fitted(line);
  };
  const std::string title = rowLine(0);
  const std::string rule = fitted(RuleOf(GridPrintLineLength(tickedColumns)));
  const std::string header = title + "\r\n" + rule;
  out.Print(header);
  // A page holds what fits under its header, so that no row runs over to a page without one.
  const int perPage = GridRowsPerPage(GridPrintLineLength(tickedColumns), page);
  int printed = 0;
  for (int row = first; row <= last; ++row) {
    if (printed == perPage) {
      out.NewPage();
      out.Print(header);
      printed = 0;
    }
    out.Print(rowLine(row));
    ++printed;
  }
  return "\r\n" + rule;
}

}  // namespace ruvx
