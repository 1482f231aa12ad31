// The individual management report printout.
#include "app/results/IndividualReport.h"

#include "app/shell/Helpers.h"
#include "platform/runtime/Error.h"

namespace ruvx {

IndividualLayout IndividualLayoutFor(bool smallFont) {
  return smallFont ? IndividualLayout{8, 11, 160, 59} : IndividualLayout{10, 9, 125, 44};
}

int32_t IndividualPageEstimate(int32_t recordCount, const IndividualLayout& layout) {
  return CeilingInt(static_cast<double>(recordCount) / layout.PageLines) * 4;
}

std::string IndividualPageQuestion(int32_t estimate) {
  return "The report will have  " + std::to_string(estimate) + " pages. Do you want to proceed?";
}

void PrintIndividualReport(ReportRecords& records, const IndividualLayout& layout, const std::string& databasePath,
                           const std::function<std::string()>& stamp, Printout& out) {
  const int w = layout.LineWidth;
  const int F = layout.FieldsPerBlock;
  const int L = layout.PageLines;
  const int fields = records.FieldCount();
  std::string title;
  int page = 1;
  auto header = [&]() {
    const std::string date = stamp();
    return std::string("\r\n\r\n\r\n") + "*** Individual Management Report ***" +
           std::string(std::max(0, w - static_cast<int>(date.size()) - 54), ' ') + date + "  --  Page:  " +
           std::to_string(page) + "\r\n\r\n" + "Database name: " + ShortenPath(databasePath, w - 15) + "\r\n" +
           RuleOf(w, '=') + "\r\n" + title + "\r\n" + RuleOf(w);
  };
  int lines = 1;
  for (int f0 = 0;; f0 += F) {
    title.clear();
    for (int f = f0; f < f0 + F && f < fields; ++f) title += records.FieldName(f) + "  ";
    std::string pageHeader = header();
    records.MoveFirst();
    std::string text;
    while (!records.Eof()) {
      if (lines >= L) {
        out.Print(pageHeader);
        out.Print(text);
        out.Print(RuleOf(w));
        out.NewPage();
        ++page;
        pageHeader = header();
        lines = 1;
        text.clear();
      }
      for (int f = f0; f < f0 + F && f < fields; ++f) {
        const std::optional<std::string> value = records.FieldText(f);
        const auto width = static_cast<int32_t>(records.FieldName(f).size());
        // An empty or Null value keeps its column's width, so the columns after it stay aligned.
        if (!value || value->empty()) {
          text += std::string(static_cast<size_t>(width), ' ') + "  ";
          continue;
        }
        int16_t align = kAlignCentre;
        text += PadAlign(*value, width, align) + "  ";
      }
      records.MoveNext();
      ++lines;
      if (lines < L && !records.Eof()) text += "\r\n";
    }
    out.Print(pageHeader);
    out.Print(text);
    out.Print(RuleOf(w));
    ++page;
    if (f0 + F - 1 >= fields - 1) return;
    out.NewPage();
    lines = 1;
  }
}

}  // namespace ruvx
