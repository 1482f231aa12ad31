// What the workbook and text exports share: the exported tables in their fixed order with
// their sources and labels, the export options of the import/export window, the progress
// display they drive, and the summary shown after an export.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace ruvx {

struct ExportTable {
  const char* name;          // the table, the sheet and the text section
  const char* source;        // SQL; for Result empty (the stored query is chosen by the options)
  const char* statusLabel;   // the status line while records are written
  const char* summaryLabel;  // the line of the summary
  double mark;               // the progress mark when the table is done
};

inline constexpr int kExportTableCount = 7;
inline constexpr int kResultTable = 6;
const std::array<ExportTable, kExportTableCount>& ExportTables();

// The window's check boxes, as the exports read them.
struct ExportOptions {
  bool headersOnly = false;     // "Export only the database fields?"
  bool hideOutput = false;      // "Hide output columns?" (workbook only)
  bool colourOutput = true;     // "Change color of output columns?" (workbook only)
  bool autoFormat = true;       // "AutoFormat and freeze panes?" (workbook only)
  bool resultsOnly = false;     // "Export results only?"
  bool noResults = false;       // "Do not export results?"
  bool projection = false;      // "Results are simulated Projection"
  bool leftOut(int table) const { return table == kResultTable ? noResults : resultsOnly; }
};

// The status window as the exports drive it; each member may be left empty.
struct ExportProgress {
  std::function<void(double)> progress;             // the bar, 0 to 1
  std::function<void(const std::string&)> status;   // the text line
  std::function<void()> showAgain;                  // the status window after "Hide"
  std::function<void()> pump;                       // pending window messages, once
  // Asked between records: true once the user pressed "Cancel", which ends the export as a
  // cancelled statement does (3059), the file left as it was.
  std::function<bool()> cancelPressed;
  void setProgress(double value) const { if (progress) progress(value); }
  void setStatus(const std::string& text) const { if (status) status(text); }
  void reshow() const { if (showAgain) showAgain(); }
  void processMessages() const { if (pump) pump(); }
};

using ExportCounts = std::array<int64_t, kExportTableCount>;

// The record set of an exported table: its SQL, or the stored result view by name.
db::RecordSet OpenExportSource(db::Database& database, int table, const ExportOptions& options);
// The same for the result view of a database that has not been calculated yet (its results'
// scratch table does not exist), or whose results were last calculated in the other mode than
// `options` asks for: none, with the note the summary shows, which says how to make them.
// Other failures raise.
std::optional<db::RecordSet> OpenResultSource(db::Database& database, const ExportOptions& options, std::string& note);
// The number of records of a table's source; the result view's rows are counted one by one,
// asking `cancelPressed` between them.
int64_t ExportRecordCount(db::Database& database, int table, const ExportOptions& options,
                          const std::function<bool()>& cancelPressed = {});

// "The following data have been successfully exported to: " ... "Results:  0", then the note.
std::string ExportSummary(const std::string& path, const ExportCounts& counts, const std::string& note = {});

}  // namespace ruvx
