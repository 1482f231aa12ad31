// The result grid printout.
#include "app/results/GridPrintout.h"

#include <QString>
#include <algorithm>

#include "app/shell/Helpers.h"
#include "platform/runtime/Error.h"

namespace ruvx {

namespace {

constexpr int kNarrowestGap = 2;
// A short line is spread over the page, but its columns stay close enough to be read across.
constexpr int kWidestGap = 8;
constexpr char kGridTitle[] = "*** Growth Simulation ***";
// The heading, the document line and an empty line stand above the titles; the closing empty
// line and rule below the last row.
constexpr int kHeadingLines = 3;
constexpr int kClosingLines = 2;

std::string Trimmed(const std::string& text) {
  const size_t from = text.find_first_not_of(' ');
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(' ') - from + 1);
}

int Length(const std::string& text) { return static_cast<int>(QString::fromStdString(text).size()); }

// The widest text of each ticked column: its title and its cells in rows first to last, as far
// as the grid goes.
std::vector<int> WidestTexts(const std::vector<int>& columns, const std::function<std::string(int, int)>& cell,
                             int first, int last) {
  std::vector<int> widths;
  for (int column : columns) widths.push_back(std::max(1, Length(Trimmed(cell(0, column)))));
  for (int row = first; row <= last; ++row) {
    try {
      for (size_t i = 0; i < columns.size(); ++i) widths[i] = std::max(widths[i], Length(Trimmed(cell(row, columns[i]))));
    } catch (const rt::Error&) {
      break;  // the printing raises it when it comes to this row
    }
  }
  return widths;
}

int LineOf(const std::vector<int>& widths, size_t from, size_t to, int gap) {
  int length = 0;
  for (size_t i = from; i < to; ++i) length += widths[i] + (i > from ? gap : 0);
  return length;
}

}  // namespace

int GridPrintLayout::Indent() const { return Widths.empty() ? 0 : Widths[0] + Gap; }

int GridPrintLayout::LineLength() const {
  int longest = 0;
  for (const auto& [from, to] : Lines)
    longest = std::max(longest, (from > 0 ? Indent() : 0) + LineOf(Widths, from, to, Gap));
  return longest;
}

int GridPrintLineLength(const std::vector<int>& tickedColumns, const std::function<std::string(int, int)>& cell,
                        int first, int last) {
  const std::vector<int> widths = WidestTexts(tickedColumns, cell, first, last);
  return LineOf(widths, 0, widths.size(), kNarrowestGap);
}

GridPrintLayout LayOutResultGrid(const std::vector<int>& tickedColumns,
                                 const std::function<std::string(int, int)>& cell, int first, int last,
                                 const PrintedPage& page) {
  GridPrintLayout layout;
  layout.Columns = tickedColumns;
  layout.Widths = WidestTexts(tickedColumns, cell, first, last);
  const size_t n = layout.Widths.size();
  const int across = std::max(1, page.Characters);
  const int narrowest = LineOf(layout.Widths, 0, n, kNarrowestGap);
  if (n > 1 && narrowest <= across)
    layout.Gap = std::min(kWidestGap, kNarrowestGap + (across - narrowest) / static_cast<int>(n - 1));
  else
    layout.Gap = kNarrowestGap;
  // Lines of a row: as many columns as fit across the page, at least one; the lines after the
  // first stand under the day, so that each row's day stands out.
  for (size_t from = 0; from < n;) {
    const int room = from == 0 ? across : across - layout.Indent();
    size_t to = from + 1;
    while (to < n && LineOf(layout.Widths, from, to + 1, layout.Gap) <= room) ++to;
    layout.Lines.emplace_back(from, to);
    from = to;
  }
  const int rowLines = std::max<int>(1, static_cast<int>(layout.Lines.size()));
  const int header = kHeadingLines + rowLines + 1;
  layout.RowsPerPage = std::max(1, (page.Lines - header - kClosingLines) / rowLines);
  return layout;
}

std::string PrintResultGrid(const std::vector<int>& tickedColumns,
                            const std::function<std::string(int, int)>& cell, int first, int last,
                            const PrintedPage& page, const GridPrintHeading& heading, Printout& out) {
  if (tickedColumns.empty()) return "\r\n";
  const GridPrintLayout layout = LayOutResultGrid(tickedColumns, cell, first, last, page);
  const std::string gap(static_cast<size_t>(layout.Gap), ' ');
  auto rowText = [&](int row) {
    std::string text;
    for (const auto& [from, to] : layout.Lines) {
      if (from > 0) text += "\r\n" + std::string(static_cast<size_t>(layout.Indent()), ' ');
      for (size_t i = from; i < to; ++i) {
        int16_t align = kAlignRight;
        const std::string shown = Trimmed(cell(row, layout.Columns[i]));
        text += (i > from ? gap : "") + (shown.empty() ? std::string(static_cast<size_t>(layout.Widths[i]), ' ')
                                                        : PadAlign(shown, layout.Widths[i], align));
      }
    }
    return text;
  };
  const int width = std::min(std::max(layout.LineLength(), 60), std::max(1, page.Characters));
  auto pageHeading = [&](int number) {
    const std::string right = heading.Stamp + "  --  Page: " + std::to_string(number);
    const int blanks = std::max(2, width - Length(kGridTitle) - Length(right));
    const std::string group = heading.Group.empty() ? "" : "    ID: " + heading.Group;
    const std::string document = "Document: " + ShortenPath(heading.Document, width - 10 - Length(group));
    return kGridTitle + std::string(static_cast<size_t>(blanks), ' ') + right + "\r\n" + document + group +
           "\r\n\r\n";
  };
  const std::string rule = RuleOf(layout.LineLength());
  const std::string titles = rowText(0) + "\r\n" + rule;
  int number = 1;
  out.Print(pageHeading(number) + titles);
  int printed = 0;
  for (int row = first; row <= last; ++row) {
    if (printed == layout.RowsPerPage) {
      out.NewPage();
      out.Print(pageHeading(++number) + titles);
      printed = 0;
    }
    out.Print(rowText(row));
    ++printed;
  }
  return "\r\n" + rule;
}

}  // namespace ruvx
