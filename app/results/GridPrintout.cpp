// The result grid printout.
#include "app/results/GridPrintout.h"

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

std::string PrintResultGrid(const std::vector<int>& tickedColumns,
                            const std::function<std::string(int, int)>& cell, int first, int last,
                            Printout& out) {
  if (tickedColumns.empty()) return "\r\n";
  auto rowLine = [&](int row) {
    std::string line;
    for (int column : tickedColumns) {
      int16_t align = 0;  // taken as left
      line += PadAlign(cell(row, column), GridPrintWidth(column), align) + "  ";
    }
    return line;
  };
  const std::string title = rowLine(0);
  const std::string rule = RuleOf(static_cast<int>(title.size()));
  const std::string header = title + "\r\n" + rule;
  out.Print(header);
  int printed = 0;
  for (int row = first; row <= last; ++row) {
    if (printed > 49) {
      out.NewPage();
      out.Print(header);
      printed = 1;
    }
    out.Print(rowLine(row));
    ++printed;
  }
  return "\r\n" + rule;
}

}  // namespace ruvx
