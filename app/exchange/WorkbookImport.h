// Reading workbooks (.xlsx, through liborcus's spreadsheet document) and appending the rows of an
// exchange workbook to the six data tables: every row from row 2 down to the first with an empty
// column A becomes a new record; column A (the record number of an exported workbook) is never
// stored, the database numbers the new records itself.
//
// The import reads what a spreadsheet program shows: numbers, texts (shared or inline), Yes/No
// values, dates, and formula cells by their cached results.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// One cell as the workbook shows it: a number, a text, a Yes/No (as 1 or 0), a date (its serial
// number) or empty.
struct WorkbookCell {
  int row = 0;     // from 1
  int column = 0;  // from 1
  rt::Variant value;
  bool isBoolean = false;
  bool isDate = false;  // a number shown in a date or time format
};

class Workbook {
 public:
  // A file that is missing, no workbook, or a package that fails the checks of Package::Open
  // raises rt::Error 1004 with a description that says why.
  static Workbook Read(const std::string& path);
  Workbook(Workbook&&) noexcept;
  ~Workbook();

  std::vector<std::string> sheetNames() const;
  bool hasSheet(const std::string& name) const;
  // Row and column from 1, as the sheet shows them; an unknown sheet raises 9.
  WorkbookCell cell(const std::string& sheet, int row, int column) const;
  // The same by the sheet's position (sheetIndex), for reading many cells; `withFormat` false
  // leaves isDate unread.
  int sheetIndex(const std::string& sheet) const;
  WorkbookCell cell(int sheet, int row, int column, bool withFormat) const;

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

// Appends the rows of the chosen tables, all in one transaction. A workbook with none of the six
// sheets is refused before anything is asked. On a failure (rt::Error: a missing sheet, a value a
// field refuses, a refused record) the rows stored before it are committed and stay, and the error
// names the sheet, the row and the column; `counts` holds what was stored. A sheet without any
// cell, like one with its header row only, adds no record and counts 0.
void ImportWorkbook(const Workbook& book, db::Database& database, bool allTables, const ImportCallbacks& callbacks,
                    ImportCounts& counts);

// "The following data have been successfully imported from: " ... "Pens:  0".
std::string ImportSummary(const std::string& path, const ImportCounts& counts);
// The failure's description, then what was stored before it.
std::string ImportFailure(const std::string& description, const ImportCounts& counts);

}  // namespace ruvx
