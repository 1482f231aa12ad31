// Writing the exchange workbook with libxlsxwriter; an existing workbook is read with liborcus
// so that its other sheets survive.
#include "app/exchange/WorkbookExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>

#include "app/exchange/WorkbookImport.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {
namespace {

constexpr char kSource[] = "RUVX Export";
constexpr lxw_color_t kOutputColour = 0x969696;  // colour 48 of the classic palette
constexpr double kMaxWidth = 50;

struct Sheet {
  std::string name;
  int table = -1;  // -1: a sheet kept from the existing workbook
  std::vector<std::string> names;
  std::vector<std::string> descriptions;
  std::vector<db::FieldType> types;
  std::vector<std::vector<rt::Variant>> rows;
  std::vector<WorkbookCell> keptCells;
};

void Check(lxw_error error, const std::string& what) {
  if (error != LXW_NO_ERROR) rt::Raise(1004, kSource, what + ": " + lxw_strerror(error));
}

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Reads one table's source into memory, driving the status display as records are read.
Sheet ReadTable(db::Database& database, int table, const ExportOptions& options, const ExportProgress& progress,
                int& count) {
  const ExportTable& spec = ExportTables()[table];
  Sheet sheet;
  sheet.name = spec.name;
  sheet.table = table;
  db::RecordSet records = OpenExportSource(database, table, options);
  const int fields = records.fieldCount();
  for (int i = 0; i < fields; ++i) {
    sheet.names.push_back(records.fieldName(i));
    sheet.types.push_back(records.fieldType(i));
    if (table != kResultTable) {
      std::string description = records.fieldDescription(i);
      // Every field of the six tables must carry its description: it becomes the comment.
      if (description.empty()) rt::Raise(3270, "DAO.Field", "Property not found.");
      sheet.descriptions.push_back(std::move(description));
    }
  }
  if (!options.headersOnly && !records.eof()) {
    while (!records.eof()) {
      std::vector<rt::Variant> row;
      row.reserve(fields);
      for (int j = 0; j < fields; ++j) row.push_back(records.field(j));
      sheet.rows.push_back(std::move(row));
      records.moveNext();
    }
    // Animal, Feed, Diet, Owner and Result bring the status window back before their records.
    if (table != 1 && table != 5) progress.reshow();
    const double total = static_cast<double>(sheet.rows.size());
    for (int k = 1; k <= static_cast<int>(sheet.rows.size()); ++k) {
      // The row counter is 16-bit: row 32767 is the last one it can pass.
      CheckRecordCounter(k + 2, 32767);
      progress.setProgress(static_cast<float>(k / total));
      progress.setStatus(spec.statusLabel + rt::Str(k));
      progress.processMessages();
      count = k;
    }
  } else {
    progress.setProgress(spec.mark);
  }
  records.close();
  return sheet;
}

class Writer {
 public:
  Writer(const std::string& path, const ExportOptions& options) : options_(options) {
    book_ = workbook_new(path.c_str());
    if (!book_) rt::Raise(1004, kSource, "The workbook '" + path + "' cannot be written.");
  }
  ~Writer() {
    // A workbook never closed is one that failed: free it without leaving a half file.
    if (book_) workbook_close(book_);
  }
  void write(const Sheet& sheet, bool active) {
    lxw_worksheet* ws = workbook_add_worksheet(book_, sheet.name.c_str());
    if (!ws) rt::Raise(1004, kSource, "The sheet '" + sheet.name + "' cannot be added to the workbook.");
    if (active) worksheet_activate(ws);
    if (sheet.table < 0) {
      writeKept(ws, sheet);
      return;
    }
    std::vector<double> widths(sheet.names.size(), 0);
    for (size_t i = 0; i < sheet.names.size(); ++i) {
      const auto col = static_cast<lxw_col_t>(i);
      const bool output = IsOutputField(sheet.table, static_cast<int>(i));
      Check(worksheet_write_string(ws, 0, col, sheet.names[i].c_str(), format(true, output, false)), sheet.name);
      if (!sheet.descriptions.empty())
        Check(worksheet_write_comment(ws, 0, col, sheet.descriptions[i].c_str()), sheet.name);
      widths[i] = static_cast<double>(sheet.names[i].size());
    }
    for (size_t r = 0; r < sheet.rows.size(); ++r) {
      const auto row = static_cast<lxw_row_t>(r + 1);
      for (size_t i = 0; i < sheet.rows[r].size(); ++i) {
        const rt::Variant& value = sheet.rows[r][i];
        if (value.isEmpty()) continue;
        const auto col = static_cast<lxw_col_t>(i);
        const bool output = IsOutputField(sheet.table, static_cast<int>(i));
        if (value.isText()) {
          Check(worksheet_write_string(ws, row, col, value.toText().c_str(), format(false, output, false)), sheet.name);
          widths[i] = std::max(widths[i], static_cast<double>(value.toText().size()));
        } else if (sheet.types[i] == db::FieldType::Boolean) {
          Check(worksheet_write_boolean(ws, row, col, value.toDouble() != 0, format(false, output, false)), sheet.name);
          widths[i] = std::max(widths[i], 5.0);
        } else {
          const bool date = sheet.types[i] == db::FieldType::Date;
          Check(worksheet_write_number(ws, row, col, value.toDouble(), format(false, output, date)), sheet.name);
          widths[i] = std::max(widths[i], date ? 10.0 : static_cast<double>(rt::NumberText(value.toDouble()).size()));
        }
      }
    }
    for (size_t i = 0; i < sheet.names.size(); ++i) {
      const bool output = IsOutputField(sheet.table, static_cast<int>(i));
      lxw_row_col_options hidden{};
      hidden.hidden = output && options_.hideOutput ? 1 : 0;
      const double width = options_.autoFormat ? std::min(widths[i] + 2, kMaxWidth) : LXW_DEF_COL_WIDTH;
      const auto col = static_cast<lxw_col_t>(i);
      Check(worksheet_set_column_opt(ws, col, col, width, format(false, output, false), &hidden), sheet.name);
    }
    if (options_.autoFormat) worksheet_freeze_panes(ws, 1, static_cast<lxw_col_t>(FreezeColumn(sheet.table)));
  }
  void close(const std::string& path) {
    lxw_error error = workbook_close(book_);
    book_ = nullptr;
    Check(error, path);
  }

 private:
  void writeKept(lxw_worksheet* ws, const Sheet& sheet) {
    for (const WorkbookCell& cell : sheet.keptCells) {
      const auto row = static_cast<lxw_row_t>(cell.row);
      const auto col = static_cast<lxw_col_t>(cell.column);
      if (cell.value.isText()) Check(worksheet_write_string(ws, row, col, cell.value.toText().c_str(), nullptr), sheet.name);
      else if (cell.isBoolean) Check(worksheet_write_boolean(ws, row, col, cell.value.toDouble() != 0, nullptr), sheet.name);
      else if (cell.value.isNumber()) Check(worksheet_write_number(ws, row, col, cell.value.toDouble(), nullptr), sheet.name);
    }
  }
  // One format per combination in use: header row (bordered when formatted), output colour,
  // date display.
  lxw_format* format(bool header, bool output, bool date) {
    const bool colour = output && options_.colourOutput;
    const bool border = header && options_.autoFormat;
    if (!colour && !border && !date) return nullptr;
    const int key = (colour ? 1 : 0) | (border ? 2 : 0) | (date ? 4 : 0);
    auto found = formats_.find(key);
    if (found != formats_.end()) return found->second;
    lxw_format* f = workbook_add_format(book_);
    if (colour) format_set_font_color(f, kOutputColour);
    if (border) format_set_bottom(f, LXW_BORDER_THIN);
    if (date) format_set_num_format(f, "yyyy-mm-dd");
    formats_[key] = f;
    return f;
  }

  lxw_workbook* book_ = nullptr;
  ExportOptions options_;
  std::map<int, lxw_format*> formats_;
};

}  // namespace

bool IsOutputField(int table, int field) {
  switch (table) {
    case 0: return field == 28 || field == 30 || field == 31 || (field >= 34 && field <= 38);
    case 1: return field >= 7;
    case 2: return field >= 6;
    case 3: return field >= 11;
    case 5: return field >= 5;
    default: return false;
  }
}

int FreezeColumn(int table) {
  if (table == 0) return 4;
  if (table == kResultTable) return 5;
  return 2;
}

ExportCounts ExportWorkbook(db::Database& database, const std::string& path, const ExportOptions& options,
                            const ExportProgress& progress) {
  namespace fs = std::filesystem;
  ExportCounts counts{};
  std::vector<Sheet> kept;
  const bool existed = fs::exists(fs::path(path));
  if (existed) {
    Workbook old = Workbook::Read(path);
    progress.setStatus("Deleting old worksheets...");
    static const std::set<std::string> replaced{"Animal", "Pen", "Diet", "Period", "Feed", "Owner", "Result"};
    for (const std::string& name : old.sheetNames()) {
      if (replaced.count(name)) continue;
      Sheet sheet;
      sheet.name = name;
      sheet.keptCells = old.cells(name);
      kept.push_back(std::move(sheet));
    }
  }

  std::vector<Sheet> written;
  for (int t = 0; t < kExportTableCount; ++t) {
    if (options.leftOut(t)) continue;
    Sheet sheet = ReadTable(database, t, options, progress, counts[t]);
    for (const Sheet& other : kept)
      if (SameIgnoringCase(other.name, sheet.name))
        rt::Raise(1004, kSource, "The workbook already has a sheet named '" + other.name + "'.");
    written.push_back(std::move(sheet));
  }
  // A new workbook has one blank sheet of its own behind the written ones.
  if (!existed) {
    Sheet blank;
    blank.name = "Sheet1";
    kept.push_back(std::move(blank));
  }

  // Each sheet goes in front of the one written before it: the last written stands first.
  const std::string scratch = path + ".writing";
  std::error_code error;
  try {
    Writer writer(scratch, options);
    for (auto it = written.rbegin(); it != written.rend(); ++it) writer.write(*it, it == written.rbegin());
    for (const Sheet& sheet : kept) writer.write(sheet, written.empty() && &sheet == &kept.front());
    writer.close(scratch);
  } catch (...) {
    fs::remove(scratch, error);
    throw;
  }
  fs::rename(scratch, path, error);
  if (error) {
    fs::remove(scratch, error);
    rt::Raise(1004, kSource, "The workbook '" + path + "' cannot be written.");
  }
  progress.setProgress(1.0);
  return counts;
}

}  // namespace ruvx
