// Reading workbooks (.xlsx, through liborcus's spreadsheet document) and appending the rows of an
// exchange workbook to the six data tables as new records, which the database numbers itself.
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
// number, of the workbook's date system) or empty.
struct WorkbookCell {
  int row = 0;     // from 1
  int column = 0;  // from 1
  rt::Variant value;
  bool isBoolean = false;
  bool isDate = false;  // a number shown in a date or time format
  // The workbook counts its date serials from 1904 (WorkbookPackage.h): a number read as a date
  // is that many days later in the usual count (DateSerial).
  bool dates1904 = false;
  // A formula whose result the workbook does not hold (its writer left computing it to the
  // next spreadsheet program): it reads as empty, though it is not.
  bool withoutResult = false;
};

// A number cell's value as a date: the usual serial, counted from 1899-12-30 whatever the
// workbook's date system.
double DateSerial(const WorkbookCell& cell);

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
  // The last row and column that hold a cell (from 1); 0 for a sheet without any.
  int lastRow(int sheet) const;
  int lastColumn(int sheet) const;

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

// Appends the rows of the chosen tables as new records: all of them, or none on any failure.
//
// Columns are read by their headings: row 1 names the field of each column, in any order and
// letter case. A heading that names no field over a column that holds values, a column that holds
// values under no heading, and a field that heads two columns are refused before anything is
// stored; a field that no column names stays as a new record has it. Every row below the headings
// that holds a value in a column read becomes a record, whatever its first cell holds; a blank
// row is passed over. The key column (the record number of an exported workbook) is never stored.
//
// A link (a period's AnimalRecord, a feed's DietRecord, a diet's PenRecord, a pen's and an
// animal's OwnerRecord) names by that number a row of the linked table's sheet, when that sheet is
// imported and holds rows, and is given the new number of that row's record; otherwise it names a
// record the database holds. A link that names neither, or a number two rows hold, is refused.
//
// A refusal raises rt::Error naming the sheet, the row and the column (a value a field refuses, a
// link, a formula without its result, a missing sheet, a record the table refuses). A workbook
// with none of the six sheets is refused before anything is asked. A sheet without any cell, like
// one with its header row only, adds no record and counts 0. `counts` holds the records stored;
// `note`, what the summary says beyond them (blank rows passed over, fields without a column,
// headings that name no field over empty columns).
void ImportWorkbook(const Workbook& book, db::Database& database, bool allTables, const ImportCallbacks& callbacks,
                    ImportCounts& counts, std::string* note = nullptr);

// "The following data have been successfully imported from: " ... "Pens:  0", then the note.
std::string ImportSummary(const std::string& path, const ImportCounts& counts, const std::string& note = "");
// The failure's description, and that nothing was kept.
std::string ImportFailure(const std::string& description);

}  // namespace ruvx
