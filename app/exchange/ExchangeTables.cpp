// The exported tables and the export summary.
#include "app/exchange/ExchangeTables.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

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

void CheckRecordCounter(int next, int limit) {
  if (next > limit) rt::Raise(rt::kOverflow, "RUVX");
}

std::string ExportSummary(const std::string& path, const ExportCounts& counts) {
  std::string text = "The following data have been successfully exported to: \r\n" + path + "\r\n\r\n";
  for (int i = 0; i < kExportTableCount; ++i) {
    if (i > 0) text += "\r\n";
    text += ExportTables()[i].summaryLabel + rt::Str(counts[i]);
  }
  return text;
}

}  // namespace ruvx
