// Reading workbooks with liborcus's spreadsheet model, and the import of exchange workbooks.
#include "app/exchange/WorkbookImport.h"

#include <ixion/address.hpp>
#include <ixion/cell_access.hpp>
#include <ixion/model_context.hpp>
#include <orcus/orcus_xlsx.hpp>
#include <orcus/spreadsheet/document.hpp>
#include <orcus/spreadsheet/factory.hpp>
#include <orcus/spreadsheet/sheet.hpp>
#include <orcus/spreadsheet/styles.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <filesystem>
#include <cctype>
#include <map>
#include <stdexcept>

#include "app/exchange/WorkbookNormalise.h"
#include "app/exchange/WorkbookPackage.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

namespace ss = orcus::spreadsheet;

// Number formats that show dates or times: the built-in ones by number, the others by the
// letters of their code outside quoted texts, escapes and colour or locale brackets.
bool IsDateFormatCode(std::string_view code) {
  bool quoted = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(code[i])));
    if (quoted) {
      quoted = c != '"';
    } else if (c == '"') {
      quoted = true;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;
    } else if (c == '[') {
      const size_t close = code.find(']', i);
      if (close == std::string_view::npos) return false;
      const std::string_view inside = code.substr(i + 1, close - i - 1);
      // [h], [mm], [ss]: elapsed time; anything else ([Red], [$-409]) is no part of the pattern.
      if (!inside.empty() && inside.find_first_not_of("hHmMsS") == std::string_view::npos) return true;
      i = close;
    } else if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 's') {
      return code.substr(0, 7) != "General";
    }
  }
  return false;
}

bool IsBuiltInDateFormat(size_t id) { return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) || (id >= 50 && id <= 58); }

}  // namespace

struct Workbook::Impl {
  std::unique_ptr<ss::document> document;
  mutable std::map<size_t, bool> dateFormats;  // by cell format (xf) index
  mutable std::map<ss::sheet_t, ixion::abs_range_t> ranges;  // what each sheet holds

  const ixion::abs_range_t& range(ss::sheet_t at) const {
    auto found = ranges.find(at);
    if (found != ranges.end()) return found->second;
    const ss::sheet* sheet = document->get_sheet(at);
    if (!sheet) rt::Raise(rt::kSubscriptOutOfRange, "RUVX", "The workbook has no such sheet.");
    return ranges.emplace(at, sheet->get_data_range()).first->second;
  }

  ss::sheet_t index(const std::string& name) const {
    const ss::sheet_t at = document->get_sheet_index(name);
    if (at < 0) rt::Raise(rt::kSubscriptOutOfRange, "RUVX", "The workbook has no sheet named '" + name + "'.");
    return at;
  }
  bool isDate(const ss::sheet& sheet, int row, int column) const {
    const size_t xf = sheet.get_cell_format(row, column);
    auto found = dateFormats.find(xf);
    if (found != dateFormats.end()) return found->second;
    bool date = false;
    const ss::styles& styles = document->get_styles();
    if (const ss::cell_format_t* format = styles.get_cell_format(xf)) {
      // The cell format names its number format by its identifier.
      const size_t id = format->number_format;
      date = IsBuiltInDateFormat(id);
      if (!date && id >= 164)
        for (size_t i = 0; i < styles.get_number_format_count(); ++i)
          if (const ss::number_format_t* number = styles.get_number_format(i); number && number->identifier == id)
            date = IsDateFormatCode(number->format_string);
    }
    dateFormats[xf] = date;
    return date;
  }
};

Workbook::Workbook(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Workbook::Workbook(Workbook&&) noexcept = default;
Workbook::~Workbook() = default;

Workbook Workbook::Read(const std::string& path) {
  const Package package = Package::Open(path);
  const std::string prepared = PrepareWorkbookForReading(package);
  auto impl = std::make_unique<Impl>();
  impl->document = std::make_unique<ss::document>(ss::range_size_t{1048576, 16384});
  try {
    ss::import_factory factory(*impl->document);
    // The import reads what the spreadsheet shows: nothing is recalculated.
    factory.set_recalc_formula_cells(false);
    orcus::orcus_xlsx filter(&factory);
    filter.read_stream(prepared);
  } catch (const std::exception& error) {
    rt::Raise(kWorkbookError, kWorkbookErrorSource,
              "The file '" + path + "' is not a workbook that can be read: " + std::string(error.what()));
  }
  return Workbook(std::move(impl));
}

std::vector<std::string> Workbook::sheetNames() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < impl_->document->get_sheet_count(); ++i)
    names.emplace_back(impl_->document->get_sheet_name(static_cast<ss::sheet_t>(i)));
  return names;
}

bool Workbook::hasSheet(const std::string& name) const { return impl_->document->get_sheet_index(name) >= 0; }

int Workbook::sheetIndex(const std::string& sheet) const { return impl_->index(sheet); }

WorkbookCell Workbook::cell(const std::string& sheetName, int row, int column) const {
  return cell(impl_->index(sheetName), row, column, true);
}

WorkbookCell Workbook::cell(int at, int row, int column, bool withFormat) const {
  WorkbookCell cell;
  cell.row = row;
  cell.column = column;
  const ixion::abs_range_t& range = impl_->range(at);
  if (!range.valid() || row < 1 || column < 1 || row - 1 > range.last.row || column - 1 > range.last.column) return cell;
  const ixion::model_context& context = impl_->document->get_model_context();
  const ixion::cell_access access = context.get_cell_access(ixion::abs_address_t(at, row - 1, column - 1));
  switch (access.get_value_type()) {
    case ixion::cell_value_t::numeric: {
      double number = access.get_numeric_value();
      // The largest numbers, written to 16 digits, read back just past the largest double:
      // a spreadsheet shows them as its largest number. Not-a-number shows nothing.
      if (std::isnan(number)) break;
      if (std::isinf(number)) number = std::copysign(std::numeric_limits<double>::max(), number);
      cell.value = number;
      if (withFormat) cell.isDate = impl_->isDate(*impl_->document->get_sheet(at), row - 1, column - 1);
      break;
    }
    case ixion::cell_value_t::string: cell.value = std::string(access.get_string_value()); break;
    case ixion::cell_value_t::boolean:
      cell.value = access.get_boolean_value() ? 1.0 : 0.0;
      cell.isBoolean = true;
      break;
    default: break;
  }
  return cell;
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

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

std::string DateText(double serial) {
  const rt::DateTime value(serial);
  std::string text = std::to_string(value.year()) + "-" + TwoDigits(value.month()) + "-" + TwoDigits(value.day());
  const int seconds = value.secondsOfDay();
  if (seconds != 0)
    text += " " + TwoDigits(seconds / 3600) + ":" + TwoDigits(seconds / 60 % 60) + ":" + TwoDigits(seconds % 60);
  return text;
}

std::string CellText(const WorkbookCell& cell) {
  if (cell.value.isEmpty()) return {};
  if (cell.isBoolean) return cell.value.toDouble() != 0 ? "True" : "False";
  if (cell.value.isText()) return cell.value.toText();
  if (cell.isDate) return DateText(cell.value.toDouble());
  return rt::NumberText(cell.value.toDouble());
}

// Whether the cell shows nothing: empty, or a text of blanks only. (A number always shows.)
bool IsBlank(const WorkbookCell& cell) {
  if (cell.value.isEmpty()) return true;
  if (!cell.value.isText()) return false;
  const std::string text = cell.value.toText();
  return text.find_first_not_of(' ') == std::string::npos;
}

// Writers escape the characters XML cannot hold as _xHHHH_ (and a literal "_x" that looks like
// one as _x005F_): the text the user typed.
std::string DecodeEscapes(const std::string& text) {
  if (text.find("_x") == std::string::npos) return text;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        std::isxdigit(static_cast<unsigned char>(text[i + 2])) && std::isxdigit(static_cast<unsigned char>(text[i + 3])) &&
        std::isxdigit(static_cast<unsigned char>(text[i + 4])) && std::isxdigit(static_cast<unsigned char>(text[i + 5]))) {
      const unsigned code = static_cast<unsigned>(std::stoul(text.substr(i + 2, 4), nullptr, 16));
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
      i += 6;
    } else {
      out += text[i];
    }
  }
  return out;
}

// Where a value was refused: "Animal, row 214, column iBW".
struct Place {
  const char* sheet;
  int row;
  std::string field;
  std::string text() const { return std::string(sheet) + ", row " + std::to_string(row) + ", column " + field; }
};

[[noreturn]] void Refused(int number, const Place& place, const std::string& why) {
  rt::Raise(number, db::kErrorSource, place.text() + ": " + why);
}

// The cell's value as the field takes it, converted as the database engine converts on
// assignment; a value the field cannot hold raises the engine's conversion error, naming where.
rt::Variant FieldValue(const WorkbookCell& cell, db::FieldType type, const Place& place) {
  using T = db::FieldType;
  if (type == T::Text || type == T::Other) return rt::Variant(cell.value.isText() ? DecodeEscapes(cell.value.toText()) : CellText(cell));
  // (A text field needs to know whether a number is shown as a date: the caller reads the cell
  // with its format for text fields only.)
  double number = 0;
  if (cell.value.isNumber()) {
    number = cell.value.toDouble();
  } else {
    const std::string shown = cell.value.toText();
    const std::string text = Trimmed(shown);
    const std::string lower = LowerCase(text);
    if (type == T::Boolean && (lower == "true" || lower == "yes")) number = 1;
    else if (type == T::Boolean && (lower == "false" || lower == "no")) number = 0;
    else if (type == T::Date && (IsoDateSerial(text, number) || rt::ParseDateText(text, number))) {}
    else if (!rt::ParseNumber(text, number))
      Refused(3421, place, "'" + shown + "' is not " + (type == T::Boolean ? "Yes or No" : type == T::Date ? "a date" : "a number"));
  }
  try {
    switch (type) {
      case T::Boolean: return number != 0 ? 1.0 : 0.0;
      case T::Integer: return static_cast<double>(rt::CInt(number));
      case T::Long: return static_cast<double>(rt::CLng(number));
      case T::Single: return static_cast<double>(rt::CSng(number));
      default: return number;
    }
  } catch (const rt::Error&) {
    Refused(rt::kOverflow, place, "'" + CellText(cell) + "' does not fit the field");
  }
}

std::string Bracketed(const std::string& name) { return "[" + name + "]"; }

}  // namespace

void ImportWorkbook(const Workbook& book, db::Database& database, bool allTables, const ImportCallbacks& callbacks,
                    ImportCounts& counts) {
  counts.fill(0);
  bool anySheet = false;
  for (const ImportTable& table : ImportTables()) anySheet = anySheet || book.hasSheet(table.name);
  if (!anySheet)
    rt::Raise(kWorkbookError, "RUVX",
              "The workbook has none of the sheets Animal, Period, Feed, Diet, Owner and Pen: nothing was imported.");
  // The rows of a failed import stay: what was stored is committed when the error is reported.
  db::Transaction transaction(database, db::Transaction::Unwind::Commit, "the imported rows",
                              [&counts] { counts.fill(0); });
  for (int t = 0; t < kImportTableCount; ++t) {
    const ImportTable& table = ImportTables()[t];
    if (callbacks.beforeTable) callbacks.beforeTable();
    const bool take = allTables || (callbacks.askTable && callbacks.askTable(table.name));
    if (take) {
      if (!book.hasSheet(table.name))
        rt::Raise(rt::kSubscriptOutOfRange, "RUVX", std::string("The workbook has no sheet named '") + table.name + "'.");
      const int sheet = book.sheetIndex(table.name);
      db::RecordSet records = database.openRecordSet(table.source);
      const int fields = records.fieldCount();
      std::vector<std::string> names;
      std::vector<db::FieldType> types;
      for (int k = 0; k < fields; ++k) {
        names.push_back(records.fieldName(k));
        types.push_back(records.fieldType(k));
      }
      records.close();
      std::map<std::string, db::Statement> statements;
      if (callbacks.showStatus) callbacks.showStatus();
      int row = 2;
      // The first row whose column A is empty (or the empty text) ends the table.
      for (;;) {
        const WorkbookCell first = book.cell(sheet, row, 1, false);
        if (first.value.isEmpty() || (first.value.isText() && first.value.toText().empty())) break;
        std::string columns = Bracketed(names[0]);
        std::string values = "NULL";
        db::Params params;
        // Rows that fill the same fields share one statement, read once.
        for (int k = 1; k < fields; ++k) {
          const bool text = types[k] == db::FieldType::Text || types[k] == db::FieldType::Other;
          const WorkbookCell cell = book.cell(sheet, row, k + 1, text);
          if (IsBlank(cell)) continue;
          columns += ", " + Bracketed(names[k]);
          values += ", ?";
          params.add(FieldValue(cell, types[k], Place{table.name, row, names[k]}));
        }
        if (callbacks.status) callbacks.status(std::string(table.name) + " row: " + rt::Str(row));
        try {
          const std::string sql = "INSERT INTO " + Bracketed(table.name) + " (" + columns + ") VALUES (" + values + ")";
          auto found = statements.find(sql);
          if (found == statements.end()) found = statements.emplace(sql, database.prepare(sql)).first;
          // A table whose own rules pass the row over adds nothing, and says nothing of it.
          if (found->second.run(params) != 1)
            rt::Raise(db::kEngineError, db::kErrorSource, "The row was not added: the table passed it over");
        } catch (const rt::Error& error) {
          rt::Raise(error.number(), error.source(), std::string(table.name) + ", row " + std::to_string(row) + ": " + error.description());
        }
        ++row;
        counts[t] = row - 2;
      }
    }
    if (callbacks.progress) callbacks.progress(table.fraction);
  }
  transaction.commit();
}

std::string ImportSummary(const std::string& path, const ImportCounts& counts) {
  std::string text = "The following data have been successfully imported from: \r\n" + path + "\r\n\r\n";
  for (int i = 0; i < kImportTableCount; ++i) {
    if (i > 0) text += "\r\n";
    text += ImportTables()[i].summaryLabel + rt::Str(counts[i]);
  }
  return text;
}

std::string ImportFailure(const std::string& description, const ImportCounts& counts) {
  std::string text = description + "\r\n\r\nStored before the error:";
  for (int i = 0; i < kImportTableCount; ++i) text += "\r\n" + (ImportTables()[i].summaryLabel + rt::Str(counts[i]));
  return text;
}

}  // namespace ruvx
