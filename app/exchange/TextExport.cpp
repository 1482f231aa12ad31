// The text branch of the export.
#include "app/exchange/TextExport.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "app/shell/OperationLimits.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"

namespace ruvx {
namespace {

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string UniversalDate(double serial) {
  const rt::DateTime value(serial);
  const std::string date = std::to_string(value.year()) + "-" + TwoDigits(value.month()) + "-" + TwoDigits(value.day());
  const int seconds = value.secondsOfDay();
  const std::string time = TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
  if (seconds == 0) return "#" + date + "#";
  if (value.dayNumber() == 0) return "#" + time + "#";
  return "#" + date + " " + time + "#";
}

// The export goes to a file beside the chosen one that takes its name only when complete: a
// failed export leaves the chosen file as it was.
class TextFile {
 public:
  explicit TextFile(const std::string& path) : out_(path) {}
  void line(const std::string& text) {
    out_.write(text);
    out_.write("\r\n");
  }
  void commit() { out_.commit(); }

 private:
  rt::SafeFile out_;
};

}  // namespace

std::string QuotedItem(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string TextItem(const rt::Variant& value, db::FieldType type) {
  if (value.isEmpty()) {
    if (type == db::FieldType::Text) return "\" \"";
    // No value stands for an empty one: a 0 would be read as an observed intake or a carcass
    // weight the record never held, as today's date would be read as a date it never held.
    return "";
  }
  if (value.isText()) return QuotedItem(value.toText());
  if (type == db::FieldType::Boolean) return value.toDouble() != 0 ? "#TRUE#" : "#FALSE#";
  if (type == db::FieldType::Date) return UniversalDate(value.toDouble());
  return rt::NumberText(value.toDouble());
}

namespace {

ExportCounts WriteText(db::Database& database, const std::string& path, const ExportOptions& options,
                       const ExportProgress& progress, std::string* note) {
  ExportCounts counts{};
  TextFile file(path);
  double start = 0;
  for (int t = 0; t < kExportTableCount; ++t) {
    const ExportTable& table = ExportTables()[t];
    if (options.leftOut(t)) {
      start = table.mark;
      continue;
    }
    std::optional<db::RecordSet> source;
    if (t == kResultTable) {
      std::string text;
      source = OpenResultSource(database, options, text);
      if (note) *note = text;
      if (!source) continue;
    }
    file.line(QuotedItem(std::string("***** ") + table.name + " *****"));
    if (!source) source = OpenExportSource(database, t, options);
    db::RecordSet& records = *source;
    if (t == 0 || t == 2 || t == 3 || t == 4) progress.reshow();
    const int fields = records.fieldCount();
    std::vector<db::FieldType> types;
    std::string header;
    for (int i = 0; i < fields; ++i) {
      types.push_back(records.fieldType(i));
      header += QuotedItem(records.fieldName(i)) + ",";
    }
    file.line(header);
    if (!options.headersOnly && !records.eof()) {
      // Each record's share of the bar needs the count first.
      const double total = static_cast<double>(ExportRecordCount(database, t, options, progress.cancelPressed));
      int64_t k = 0;
      for (; !records.eof(); records.moveNext()) {
        StopIfCancelled(progress.cancelPressed);
        ++k;
        std::string text;
        for (int i = 0; i < fields; ++i) text += TextItem(records.field(i), types[i]) + ",";
        file.line(text);
        // Written out, the record's values are let go.
        records.valuesLetGo();
        progress.setProgress(static_cast<float>(start + 0.14 * static_cast<double>(k) / std::max(total, static_cast<double>(k))));
        progress.processMessages();
        counts[t] = k;
      }
    } else {
      progress.setProgress(table.mark);
    }
    records.close();
    start = table.mark;
  }
  file.commit();
  progress.setProgress(1.0);
  return counts;
}

}  // namespace

ExportCounts ExportText(db::Database& database, const std::string& path, const ExportOptions& options,
                        const ExportProgress& progress, std::string* note) {
  try {
    return WriteText(database, path, options, progress, note);
  } catch (const std::bad_alloc&) {
    // The file is written whole or not at all: the chosen file was left as it was.
    RaiseNotEnoughMemory("The records to export", "nothing was written");
  }
}

}  // namespace ruvx
