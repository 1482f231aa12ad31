// Reading workbooks (.xlsx, through liborcus) and appending the rows of an exchange workbook to
// the six data tables: every row from row 2 down to the first with an empty column A becomes a
// new record; column A (the record number of an exported workbook) is never stored, the
// database numbers the new records itself.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// One cell as the workbook holds it: a number, a text, a Yes/No (as 1 or 0) or empty.
struct WorkbookCell {
  int row = 0;     // from 0
  int column = 0;  // from 0
  rt::Variant value;
  bool isBoolean = false;
};

class Workbook {
 public:
  // A file that is missing or no workbook raises rt::Error 1004 with a description.
  static Workbook Read(const std::string& path);
  Workbook(Workbook&&) noexcept;
  ~Workbook();

  std::vector<std::string> sheetNames() const;
  bool hasSheet(const std::string& name) const;
  // Row and column from 1, as the sheet shows them; an unknown sheet raises 9.
  WorkbookCell cell(const std::string& sheet, int row, int column) const;
  // Every cell holding a value, row by row.
  std::vector<WorkbookCell> cells(const std::string& sheet) const;

 private:
  struct Impl;
  explicit Workbook(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

struct ImportTable {
  const char* name;
  const char* source;
  const char* summaryLabel;
  double fraction;  // the progress bar once the table is done
};
inline constexpr int kImportTableCount = 6;
const std::array<ImportTable, kImportTableCount>& ImportTables();
using ImportCounts = std::array<int, kImportTableCount>;

struct ImportCallbacks {
  // Asked per table unless all tables are imported; true imports it.
  std::function<bool(const std::string& table)> askTable;
  std::function<void()> beforeTable;              // pending window messages
  std::function<void()> showStatus;               // the status window with its text line
  std::function<void(const std::string&)> status; // "Animal row:  2"
  std::function<void(double)> progress;
};

// Appends the rows of the chosen tables. Each record is stored as soon as its row is read, so
// on a failure (rt::Error: a missing sheet, a value a field refuses, a refused record, a row
// past 32766) the rows stored before it stay; `counts` holds what was stored.
void ImportWorkbook(const Workbook& book, db::Database& database, bool allTables, const ImportCallbacks& callbacks,
                    ImportCounts& counts);

// "The following data have been successfully imported from: " ... "Pens:  0".
std::string ImportSummary(const std::string& path, const ImportCounts& counts);

}  // namespace ruvx
