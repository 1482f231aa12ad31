// Reading workbooks with liborcus's spreadsheet model, and the import of exchange workbooks.
#include "app/exchange/WorkbookImport.h"

#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/import_interface.hpp>

#include <algorithm>
#include <filesystem>
#include <cctype>
#include <map>
#include <stdexcept>

#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

namespace iface = orcus::spreadsheet::iface;
namespace ss = orcus::spreadsheet;

// The cells of one sheet by (row, column), both from 0.
using CellMap = std::map<std::pair<int, int>, WorkbookCell>;

// What the reader keeps of a workbook: the sheets' names and cell values. Formats, comments and
// everything else carry no data for this program and are not kept.
class StringStore : public iface::import_shared_strings {
 public:
  std::vector<std::string> strings;
  size_t append(std::string_view s) override {
    strings.emplace_back(s);
    return strings.size() - 1;
  }
  size_t add(std::string_view s) override {
    auto found = std::find(strings.begin(), strings.end(), s);
    return found != strings.end() ? static_cast<size_t>(found - strings.begin()) : append(s);
  }
  void set_segment_font(size_t) override {}
  void set_segment_bold(bool) override {}
  void set_segment_italic(bool) override {}
  void set_segment_font_name(std::string_view) override {}
  void set_segment_font_size(double) override {}
  void set_segment_font_color(ss::color_elem_t, ss::color_elem_t, ss::color_elem_t, ss::color_elem_t) override {}
  void append_segment(std::string_view s) override { segments_ += s; }
  size_t commit_segments() override {
    const size_t index = append(segments_);
    segments_.clear();
    return index;
  }

 private:
  std::string segments_;
};

class SheetReader : public iface::import_sheet {
 public:
  SheetReader(const StringStore& strings, CellMap& cells) : strings_(strings), cells_(cells) {}
  void set_auto(ss::row_t row, ss::col_t col, std::string_view s) override { put(row, col, std::string(s)); }
  void set_string(ss::row_t row, ss::col_t col, ss::string_id_t index) override {
    put(row, col, index < strings_.strings.size() ? strings_.strings[index] : std::string());
  }
  void set_value(ss::row_t row, ss::col_t col, double value) override { put(row, col, value); }
  void set_bool(ss::row_t row, ss::col_t col, bool value) override { put(row, col, value ? 1.0 : 0.0, true); }
  void set_date_time(ss::row_t row, ss::col_t col, int year, int month, int day, int hour, int minute,
                     double second) override {
    put(row, col, rt::DateTime::FromParts(year, month, day, hour, minute, static_cast<int>(second)).serial());
  }
  void set_format(ss::row_t, ss::col_t, size_t) override {}
  void set_format(ss::row_t, ss::col_t, ss::row_t, ss::col_t, size_t) override {}
  void fill_down_cells(ss::row_t row, ss::col_t col, ss::row_t size) override {
    auto found = cells_.find({row, col});
    if (found == cells_.end()) return;
    for (ss::row_t r = 1; r <= size; ++r) {
      WorkbookCell copy = found->second;
      copy.row = row + r;
      cells_[{row + r, col}] = copy;
    }
  }
  ss::range_size_t get_sheet_size() const override { return {1048576, 16384}; }

 private:
  void put(int row, int col, rt::Variant value, bool isBoolean = false) {
    WorkbookCell& cell = cells_[{row, col}];
    cell.row = row;
    cell.column = col;
    cell.value = std::move(value);
    cell.isBoolean = isBoolean;
  }
  const StringStore& strings_;
  CellMap& cells_;
};

// "B12" -> row 11, column 1; "A1:C3" -> both corners. The reader needs the cell references of
// the sheet files resolved; anything it cannot read raises, which the reader reports.
class ReferenceResolver : public iface::import_reference_resolver {
 public:
  ss::src_address_t resolve_address(std::string_view address) override {
    ss::src_address_t at{0, 0, 0};
    size_t i = 0;
    while (i < address.size() && address[i] == '$') ++i;
    int column = 0;
    for (; i < address.size() && std::isalpha(static_cast<unsigned char>(address[i])); ++i)
      column = column * 26 + (std::toupper(static_cast<unsigned char>(address[i])) - 'A' + 1);
    while (i < address.size() && address[i] == '$') ++i;
    int row = 0;
    for (; i < address.size() && std::isdigit(static_cast<unsigned char>(address[i])); ++i) row = row * 10 + (address[i] - '0');
    if (column == 0 || row == 0 || i != address.size()) throw std::invalid_argument("cell reference");
    at.row = row - 1;
    at.column = column - 1;
    return at;
  }
  ss::src_range_t resolve_range(std::string_view range) override {
    const size_t colon = range.find(':');
    if (colon == std::string_view::npos) {
      const ss::src_address_t at = resolve_address(range);
      return {at, at};
    }
    return {resolve_address(range.substr(0, colon)), resolve_address(range.substr(colon + 1))};
  }
};

class Factory : public iface::import_factory {
 public:
  std::vector<std::string> names;
  std::vector<std::unique_ptr<CellMap>> cells;
  std::vector<std::unique_ptr<SheetReader>> readers;

  iface::import_shared_strings* get_shared_strings() override { return &strings_; }
  iface::import_reference_resolver* get_reference_resolver(ss::formula_ref_context_t) override { return &resolver_; }
  iface::import_sheet* append_sheet(ss::sheet_t, std::string_view name) override {
    names.emplace_back(name);
    cells.push_back(std::make_unique<CellMap>());
    readers.push_back(std::make_unique<SheetReader>(strings_, *cells.back()));
    return readers.back().get();
  }
  iface::import_sheet* get_sheet(std::string_view name) override {
    auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? nullptr : readers[found - names.begin()].get();
  }
  iface::import_sheet* get_sheet(ss::sheet_t index) override {
    return index >= 0 && static_cast<size_t>(index) < readers.size() ? readers[index].get() : nullptr;
  }
  void finalize() override {}

 private:
  StringStore strings_;
  ReferenceResolver resolver_;
};

}  // namespace

struct Workbook::Impl {
  std::vector<std::string> names;
  std::vector<std::unique_ptr<CellMap>> cells;

  const CellMap& sheet(const std::string& name) const {
    auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) rt::Raise(9, "RUVX", "Subscript out of range");
    return *cells[found - names.begin()];
  }
};

Workbook::Workbook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::Read(const std::string& path) {
  if (!std::filesystem::is_regular_file(path))
    rt::Raise(1004, "RUVX", "The workbook '" + path + "' could not be found.");
  Factory factory;
  try {
    orcus::orcus_xlsx filter(&factory);
    filter.read_file(path);
  } catch (const std::exception&) {
    rt::Raise(1004, "RUVX", "The file '" + path + "' is not a workbook that can be read.");
  }
  auto impl = std::make_unique<Impl>();
  impl->names = std::move(factory.names);
  impl->cells = std::move(factory.cells);
  return Workbook(std::move(impl));
}

std::vector<std::string> Workbook::sheetNames() const { return impl_->names; }

bool Workbook::hasSheet(const std::string& name) const {
  return std::find(impl_->names.begin(), impl_->names.end(), name) != impl_->names.end();
}

WorkbookCell Workbook::cell(const std::string& sheet, int row, int column) const {
  const CellMap& cells = impl_->sheet(sheet);
  auto found = cells.find({row - 1, column - 1});
  WorkbookCell cell = found == cells.end() ? WorkbookCell{} : found->second;
  cell.row = row;
  cell.column = column;
  return cell;
}

std::vector<WorkbookCell> Workbook::cells(const std::string& sheet) const {
  std::vector<WorkbookCell> found;
  for (const auto& [at, cell] : impl_->sheet(sheet))
    if (!cell.value.isEmpty()) found.push_back(cell);
  return found;
}

const std::array<ImportTable, kImportTableCount>& ImportTables() {
  static const std::array<ImportTable, kImportTableCount> tables{{
      {"Animal", "SELECT * FROM Animal ORDER BY AnimalRecord", "Animals: ", 0.16},
      {"Period", "SELECT * FROM Period ORDER BY PeriodRecord", "Periods: ", 0.32},
      {"Feed", "SELECT * FROM Feed ORDER BY DietRecord", "Feeds: ", 0.48},
      {"Diet", "SELECT * FROM Diet ORDER BY DietRecord", "Diets: ", 0.64},
      {"Owner", "SELECT * FROM Owner ORDER BY OwnerRecord", "Owners: ", 0.80},
      {"Pen", "SELECT * FROM Pen ORDER BY PenRecord", "Pens: ", 1.0},
  }};
  return tables;
}

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string CellText(const WorkbookCell& cell) {
  if (cell.value.isEmpty()) return {};
  if (cell.isBoolean) return cell.value.toDouble() != 0 ? "True" : "False";
  if (cell.value.isText()) return cell.value.toText();
  return rt::NumberText(cell.value.toDouble());
}

[[noreturn]] void ConversionError() { rt::Raise(3421, db::kErrorSource, "Data type conversion error."); }

// The cell's value as the field takes it, converted as the database engine converts on
// assignment; a value the field cannot hold raises the engine's conversion error.
rt::Variant FieldValue(const WorkbookCell& cell, db::FieldType type) {
  using T = db::FieldType;
  if (type == T::Text || type == T::Other) return cell.value.isText() ? cell.value : rt::Variant(CellText(cell));
  double number = 0;
  if (cell.value.isNumber()) {
    number = cell.value.toDouble();
  } else {
    const std::string text = Trimmed(cell.value.toText());
    std::string lower = text;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (type == T::Boolean && (lower == "true" || lower == "yes")) number = 1;
    else if (type == T::Boolean && (lower == "false" || lower == "no")) number = 0;
    else if (!rt::ParseNumber(text, number)) ConversionError();
  }
  switch (type) {
    case T::Boolean: return number != 0 ? 1.0 : 0.0;
    case T::Integer: return static_cast<double>(rt::CInt(number));
    case T::Long: return static_cast<double>(rt::CLng(number));
    case T::Single: return static_cast<double>(rt::CSng(number));
    default: return number;
  }
}

std::string Bracketed(const std::string& name) { return "[" + name + "]"; }

}  // namespace

void ImportWorkbook(const Workbook& book, db::Database& database, bool allTables, const ImportCallbacks& callbacks,
                    ImportCounts& counts) {
  counts.fill(0);
  for (int t = 0; t < kImportTableCount; ++t) {
    const ImportTable& table = ImportTables()[t];
    if (callbacks.beforeTable) callbacks.beforeTable();
    const bool take = allTables || (callbacks.askTable && callbacks.askTable(table.name));
    if (take) {
      if (!book.hasSheet(table.name)) rt::Raise(9, "RUVX", "Subscript out of range");
      db::RecordSet records = database.openRecordSet(table.source);
      if (callbacks.showStatus) callbacks.showStatus();
      int row = 2;
      while (!CellText(book.cell(table.name, row, 1)).empty()) {
        const int fields = records.fieldCount();
        std::string names = Bracketed(records.fieldName(0));
        std::string values = "NULL";
        db::Params params;
        for (int k = 1; k < fields; ++k) {
          const WorkbookCell cell = book.cell(table.name, row, k + 1);
          if (Trimmed(CellText(cell)).empty()) continue;
          const std::string parameter = "p" + std::to_string(k);
          names += ", " + Bracketed(records.fieldName(k));
          values += ", :" + parameter;
          params.set(parameter, FieldValue(cell, records.fieldType(k)));
        }
        if (callbacks.status) callbacks.status(std::string(table.name) + " row: " + rt::Str(row));
        // The row number is 16-bit: the row that would move it past 32767 is not stored.
        if (row >= 32767) rt::Raise(rt::kOverflow, "RUVX");
        database.execute("INSERT INTO " + Bracketed(table.name) + " (" + names + ") VALUES (" + values + ")", params);
        ++row;
        counts[t] = row - 2;
      }
      records.close();
    }
    if (callbacks.progress) callbacks.progress(table.fraction);
  }
}

std::string ImportSummary(const std::string& path, const ImportCounts& counts) {
  std::string text = "The following data have been successfully imported from: \r\n" + path + "\r\n\r\n";
  for (int i = 0; i < kImportTableCount; ++i) {
    if (i > 0) text += "\r\n";
    text += ImportTables()[i].summaryLabel + rt::Str(counts[i]);
  }
  return text;
}

}  // namespace ruvx
