// The exported tables and the export summary.
#include "app/exchange/ExchangeTables.h"

#include "app/shell/OperationLimits.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace ruvx {

const std::array<ExportTable, kExportTableCount>& ExportTables() {
  static const std::array<ExportTable, kExportTableCount> tables{{
      {"Animal", "SELECT * FROM Animal ORDER BY AnimalRecord", "Animal: ", "Animals: ", 0.14},
      {"Period", "SELECT * FROM Period ORDER BY PeriodRecord", "Period: ", "Periods: ", 0.28},
      {"Feed", "SELECT * FROM Feed ORDER BY DietRecord, FeedRecord", "Feed: ", "Feeds: ", 0.42},
      {"Diet", "SELECT * FROM Diet ORDER BY DietRecord", "Diet: ", "Diets: ", 0.56},
      {"Owner", "SELECT * FROM Owner ORDER BY OwnerRecord", "Owner: ", "Owners: ", 0.70},
      {"Pen", "SELECT * FROM Pen ORDER BY PenRecord", "Pen: ", "Pens: ", 0.84},
      {"Result", "", "Result: ", "Results: ", 1.0},
  }};
  return tables;
}

db::RecordSet OpenExportSource(db::Database& database, int table, const ExportOptions& options) {
  if (table == kResultTable)
    return database.openQuery(options.projection ? "ResultProjection_Individual" : "ResultPerformance_Individual");
  return database.openRecordSet(ExportTables()[table].source);
}

std::optional<db::RecordSet> OpenResultSource(db::Database& database, const ExportOptions& options, std::string& note) {
  // The result views read the scratch table that a calculation fills; before the first
  // calculation there is nothing to show, which is no reason to fail the export.
  if (!database.tableExists("ResultTemp")) {
    note = "The database has no calculated results yet: the results were left out.";
    return std::nullopt;
  }
  // The scratch table holds the records of the mode calculated last, the periods' with their
  // LastPeriod mark. The other mode's view would fail on that mark or pair its records with
  // rows of the wrong table: that mode's results are missing until it is calculated.
  bool periods = false;
  for (const std::string& field : database.fieldNames("ResultTemp")) periods = periods || rt::SameText(field, "LastPeriod");
  if (periods == options.projection) {
    const char* const last = periods ? "\"Feed requirement (ADG is known)\"" : "\"Gain projection\"";
    const char* const chosen = options.projection ? "\"Gain projection\"" : "\"Feed requirement (ADG is known)\"";
    note = std::string("The database's results were last calculated by ") + last + ": the results of " + chosen +
           " are missing and were left out. To export them, choose " + chosen +
           ", press \"Calculate\" and export again.";
    return std::nullopt;
  }
  return OpenExportSource(database, kResultTable, options);
}

int64_t ExportRecordCount(db::Database& database, int table, const ExportOptions& options,
                          const std::function<bool()>& cancelPressed) {
  if (table != kResultTable)
    return static_cast<int64_t>(database.openRecordSet(std::string("SELECT COUNT(*) FROM ") + ExportTables()[table].name).field(0).toDouble());
  int64_t count = 0;
  for (db::RecordSet records = OpenExportSource(database, table, options); !records.eof(); records.moveNext()) {
    StopIfCancelled(cancelPressed);
    ++count;
  }
  return count;
}

std::string ExportSummary(const std::string& path, const ExportCounts& counts, const std::string& note) {
  std::string text = "The following data have been successfully exported to: \r\n" + path + "\r\n\r\n";
  for (int i = 0; i < kExportTableCount; ++i) {
    if (i > 0) text += "\r\n";
    text += ExportTables()[i].summaryLabel + rt::Str(static_cast<double>(counts[i]));
  }
  if (!note.empty()) text += "\r\n\r\n" + note;
  return text;
}

}  // namespace ruvx
