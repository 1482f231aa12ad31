// The individual management report printout.
#include "app/results/IndividualReport.h"

#include <QString>
#include <algorithm>

#include "app/shell/Helpers.h"
#include "platform/runtime/Error.h"

namespace ruvx {

namespace {

// Lines of a page around its records: three empty lines, the title, an empty line, the database
// line, the "=" rule, the field names and the "-" rule above them; the closing "-" rule and the
// empty line the printout ends with below them.
constexpr int kHeaderLines = 9;
constexpr int kFooterLines = 2;
// These two spaces follow each column, the last included. The printing loops write them as a
// literal, so both must change together.
constexpr int kColumnGap = 2;

// Counts UTF-16 units of the decoded text, not bytes, so an accented letter stored as two UTF-8
// bytes takes one column.
int Length(const std::string& text) { return static_cast<int>(QString::fromStdString(text).size()); }

}  // namespace

IndividualLayout IndividualLayoutFor(bool smallFont) {
  return smallFont ? IndividualLayout{8, 11, 160, 59} : IndividualLayout{10, 9, 125, 44};
}

// Rounds a block's pages up, then multiplies by the blocks, since each block runs over all
// records: 100 records at 43 a page give (100 + 42) / 43 = 3, and three blocks make 9.
int32_t IndividualPlan::Pages() const {
  const int32_t perBlock = Records < 1 ? 0 : (Records + RecordsPerPage - 1) / RecordsPerPage;
  return perBlock * static_cast<int32_t>(Blocks.size());
}

IndividualPlan PlanIndividualReport(ReportRecords& records, const IndividualLayout& layout, const PrintedPage& page) {
  IndividualPlan plan;
  plan.LineWidth = std::max(1, std::min(layout.LineWidth, page.Characters));
  const int fields = records.FieldCount();
  for (int f = 0; f < fields; ++f) plan.Widths.push_back(Length(records.FieldName(f)));
  records.MoveFirst();
  // Widths start at the field names and only grow here, so this pass must be complete before the
  // blocks are cut.
  for (; !records.Eof(); records.MoveNext()) {
    ++plan.Records;
    for (int f = 0; f < fields; ++f)
      if (const std::optional<std::string> value = records.FieldText(f))
        plan.Widths[static_cast<size_t>(f)] = std::max(plan.Widths[static_cast<size_t>(f)], Length(*value));
  }
  // A column wider than the whole line is cut to it.
  for (int& width : plan.Widths) width = std::min(width, plan.LineWidth - kColumnGap);
  for (int from = 0; from < fields;) {
    int to = from;
    int line = 0;
    // The first field of a block skips the width test, so `to` passes `from` and the outer loop
    // moves on. On a 40-character line, five columns of width 6 fill a block exactly: 5 * (6 + 2)
    // = 40.
    while (to < fields && to - from < layout.FieldsPerBlock &&
           (to == from || line + plan.Widths[static_cast<size_t>(to)] + kColumnGap <= plan.LineWidth)) {
      line += plan.Widths[static_cast<size_t>(to)] + kColumnGap;
      ++to;
    }
    plan.Blocks.emplace_back(from, to);
    from = to;
  }
  // A page of 60 lines leaves 49 for records and is held to 43 by the normal layout; one of 45
  // lines leaves 34. The lower bound of 1 keeps the divisor in Pages() above 0.
  plan.RecordsPerPage = std::clamp(page.Lines - kHeaderLines - kFooterLines, 1, layout.PageLines - 1);
  return plan;
}

std::string IndividualPageQuestion(int32_t pages) {
  return "The report will have  " + std::to_string(pages) + " pages. Do you want to proceed?";
}

void PrintIndividualReport(ReportRecords& records, const IndividualPlan& plan, const std::string& databasePath,
                           const std::function<std::string()>& stamp, Printout& out) {
  const int w = plan.LineWidth;
  std::string title;
  int page = 1;
  // Reads `page` and `title` at call time, so both must be set before each call. The 54 is 36
  // characters of title, 13 of page label and 5 kept for the number.
  auto header = [&]() {
    const std::string date = stamp();
    return std::string("\r\n\r\n\r\n") + "*** Individual Management Report ***" +
           std::string(std::max(0, w - static_cast<int>(date.size()) - 54), ' ') + date + "  --  Page:  " +
           std::to_string(page) + "\r\n\r\n" + "Database name: " + ShortenPath(databasePath, w - 15) + "\r\n" +
           RuleOf(w, '=') + "\r\n" + title + "\r\n" + RuleOf(w);
  };
  for (size_t block = 0; block < plan.Blocks.size(); ++block) {
    const auto [from, to] = plan.Blocks[block];
    title.clear();
    for (int f = from; f < to; ++f) {
      int16_t align = kAlignCentre;
      title += PadAlign(records.FieldName(f), plan.Widths[static_cast<size_t>(f)], align) + "  ";
    }
    std::string pageHeader = header();
    records.MoveFirst();
    std::string text;
    int onPage = 0;
    while (!records.Eof()) {
      // The break waits until another record is there to print, so 43 records at 43 a page leave
      // no empty page behind.
      if (onPage == plan.RecordsPerPage) {
        out.Print(pageHeader);
        out.Print(text);
        out.Print(RuleOf(w));
        out.NewPage();
        ++page;
        pageHeader = header();
        onPage = 0;
        text.clear();
      }
      if (onPage > 0) text += "\r\n";
      for (int f = from; f < to; ++f) {
        const std::optional<std::string> value = records.FieldText(f);
        const int width = plan.Widths[static_cast<size_t>(f)];
        // An empty or Null value keeps its column's width, so the columns after it stay aligned.
        if (!value || value->empty()) {
          text += std::string(static_cast<size_t>(width), ' ') + "  ";
          continue;
        }
        int16_t align = kAlignCentre;
        text += PadAlign(*value, width, align) + "  ";
      }
      records.MoveNext();
      ++onPage;
    }
    out.Print(pageHeader);
    out.Print(text);
    out.Print(RuleOf(w));
    ++page;
    if (block + 1 < plan.Blocks.size()) out.NewPage();
  }
}

}  // namespace ruvx
