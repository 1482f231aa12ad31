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
#include <optional>
#include <set>
#include <stdexcept>

#include "app/exchange/WorkbookNormalise.h"
#include "app/growing/DatabaseKeys.h"
#include "app/exchange/WorkbookPackage.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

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
  bool dates1904 = false;  // the workbook's date system, which the reader does not read
  // By sheet: the places of formula cells without a cached result, which read as empty.
  std::map<ss::sheet_t, std::set<CellPlace>> withoutResult;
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
  std::map<std::string, std::vector<CellPlace>> withoutResult;
  auto impl = std::make_unique<Impl>();
  const std::string prepared = PrepareWorkbookForReading(package, &withoutResult, &impl->dates1904);
  impl->document = std::make_unique<ss::document>(ss::range_size_t{1048576, 16384});
  try {
    ss::import_factory factory(*impl->document);
    // The import reads what the spreadsheet shows: nothing is recalculated.
    factory.set_recalc_formula_cells(false);
    orcus::orcus_xlsx filter(&factory);
    // The cells' numbers are written with a point, whatever the desk's locale.
    const rt::CNumbersScope numbers;
    filter.read_stream(prepared);
  } catch (const std::exception& error) {
    rt::Raise(kWorkbookError, kWorkbookErrorSource,
              "The file '" + path + "' is not a workbook that can be read: " + std::string(error.what()));
  }
  for (auto& [name, places] : withoutResult)
    if (const ss::sheet_t at = impl->document->get_sheet_index(name); at >= 0)
      impl->withoutResult[at].insert(places.begin(), places.end());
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

int Workbook::lastRow(int sheet) const {
  const ixion::abs_range_t& range = impl_->range(sheet);
  return range.valid() ? range.last.row + 1 : 0;
}

int Workbook::lastColumn(int sheet) const {
  const ixion::abs_range_t& range = impl_->range(sheet);
  return range.valid() ? range.last.column + 1 : 0;
}

WorkbookCell Workbook::cell(const std::string& sheetName, int row, int column) const {
  return cell(impl_->index(sheetName), row, column, true);
}

WorkbookCell Workbook::cell(int at, int row, int column, bool withFormat) const {
  WorkbookCell cell;
  cell.row = row;
  cell.column = column;
  const ixion::abs_range_t& range = impl_->range(at);
  if (auto sheet = impl_->withoutResult.find(at); sheet != impl_->withoutResult.end())
    cell.withoutResult = sheet->second.count({row, column}) > 0;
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
      cell.dates1904 = impl_->dates1904;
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

double DateSerial(const WorkbookCell& cell) { return UsualSerial(cell.value.toDouble(), cell.dates1904); }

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
  if (cell.isDate) return DateText(DateSerial(cell));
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
    // A number for a date is a serial of the workbook's date system.
    number = type == T::Date ? DateSerial(cell) : cell.value.toDouble();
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

// A field that names a record of another table by that table's key.
struct Link {
  const char* table;
  const char* field;
  int target;  // in ImportTables()
};
// The record references among the imported tables (DatabaseKeys.h). (An animal names its pen by
// the pen's own number, PenID, which the import keeps as it stands.)
const std::vector<Link>& ImportLinks() {
  static const std::vector<Link> links = [] {
    auto tableOf = [](const char* name) {
      for (int t = 0; t < kImportTableCount; ++t)
        if (std::string(ImportTables()[t].name) == name) return t;
      return -1;
    };
    std::vector<Link> found;
    for (const RecordReference& r : kRecordReferences)
      if (tableOf(r.table) >= 0 && tableOf(r.named) >= 0) found.push_back({r.table, r.field, tableOf(r.named)});
    return found;
  }();
  return links;
}
// The tables in the order they are stored, each after the tables its links name: Owner, Pen,
// Diet, Feed, Animal, Period.
constexpr int kStoreOrder[kImportTableCount] = {4, 5, 3, 2, 0, 1};

std::string KeyName(int table) { return std::string(ImportTables()[table].name) + "Record"; }

// "A", "Z", "AA": a column as the spreadsheet names it.
std::string ColumnName(int column) {
  std::string name;
  for (; column > 0; column = (column - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (column - 1) % 26));
  return name;
}

// A heading as the user reads it.
std::string HeadingText(const WorkbookCell& cell) {
  return rt::Trim(cell.value.isText() ? DecodeEscapes(cell.value.toText()) : CellText(cell));
}

// The whole number a key cell holds, as the links of other sheets name it; none for a cell that
// holds no whole number.
std::optional<int64_t> KeyNumber(const WorkbookCell& cell) {
  double number = 0;
  if (cell.value.isNumber()) number = cell.value.toDouble();
  else if (!cell.value.isText() || !rt::ParseNumber(Trimmed(cell.value.toText()), number)) return std::nullopt;
  if (!std::isfinite(number) || std::floor(number) != number || std::fabs(number) > 9007199254740992.0)
    return std::nullopt;
  return static_cast<int64_t>(number);
}

std::string RowList(const std::vector<int>& rows) {
  // Runs of rows as "5 to 9".
  std::string text;
  for (size_t i = 0; i < rows.size();) {
    size_t j = i;
    while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
    text += (text.empty() ? "" : ", ") + std::to_string(rows[i]);
    if (j > i) text += (j == i + 1 ? ", " : " to ") + std::to_string(rows[j]);
    i = j + 1;
  }
  return text;
}

// One chosen sheet, read for its headings and keys before anything is stored.
struct SheetPlan {
  int table = -1;
  int sheet = -1;
  std::vector<std::string> names;
  std::vector<db::FieldType> types;
  std::vector<int> columnOf;  // by field: its column (from 1), 0 when no heading names it
  std::vector<const Link*> links;  // by field
  int lastRow = 0;
  bool hasRows = false;  // a row below the headings holds a value in a column that is read
  std::map<int64_t, int> rowOfKey;  // the row whose key column holds the number
  std::map<int64_t, int> secondRowOfKey;  // a number that two rows hold: the second row
  std::vector<int64_t> newKeyOfRow;  // the stored record's number, by row
  std::vector<int> blankRows;
  std::vector<std::string> notes;

  const char* name() const { return ImportTables()[table].name; }
  bool isText(int field) const { return types[field] == db::FieldType::Text || types[field] == db::FieldType::Other; }
  WorkbookCell read(const Workbook& book, int row, int field) const {
    if (columnOf[field] == 0) return WorkbookCell{};
    return book.cell(sheet, row, columnOf[field], isText(field));
  }
};

// Whether the cell shows nothing and holds nothing: a formula without its result holds something.
bool Holds(const WorkbookCell& cell) { return cell.withoutResult || !IsBlank(cell); }

bool RowHolds(const Workbook& book, const SheetPlan& plan, int row) {
  for (size_t k = 0; k < plan.columnOf.size(); ++k)
    if (plan.columnOf[k] && Holds(book.cell(plan.sheet, row, plan.columnOf[k], false))) return true;
  return false;
}

[[noreturn]] void RefusedSheet(int number, const std::string& place, const std::string& why) {
  rt::Raise(number, db::kErrorSource, place + ": " + why);
}

// Row 1 read against the table's fields, the key column's numbers, and whether rows follow.
// A column whose values would not reach the database is refused here, before anything is stored.
SheetPlan PlanSheet(const Workbook& book, db::Database& database, int t) {
  const ImportTable& table = ImportTables()[t];
  SheetPlan plan;
  plan.table = t;
  plan.sheet = book.sheetIndex(table.name);
  {
    db::RecordSet records = database.openRecordSet(table.source);
    for (int k = 0; k < records.fieldCount(); ++k) {
      plan.names.push_back(records.fieldName(k));
      plan.types.push_back(records.fieldType(k));
      const Link* link = nullptr;
      for (const Link& l : ImportLinks())
        if (table.name == std::string(l.table) && rt::SameText(plan.names.back(), l.field)) link = &l;
      plan.links.push_back(link);
    }
  }
  plan.columnOf.assign(plan.names.size(), 0);
  plan.lastRow = book.lastRow(plan.sheet);
  const int lastColumn = book.lastColumn(plan.sheet);
  std::vector<std::pair<int, std::string>> unread;  // columns that name no field
  for (int column = 1; column <= lastColumn; ++column) {
    const std::string heading = HeadingText(book.cell(plan.sheet, 1, column, true));
    int field = -1;
    for (size_t k = 0; k < plan.names.size() && !heading.empty(); ++k)
      if (rt::SameText(heading, plan.names[k])) field = static_cast<int>(k);
    if (field < 0) {
      unread.emplace_back(column, heading);
    } else if (plan.columnOf[field]) {
      RefusedSheet(kWorkbookError, std::string(table.name) + ", row 1",
                   "the field " + plan.names[field] + " heads both column " + ColumnName(plan.columnOf[field]) +
                       " and column " + ColumnName(column) + "; which of them holds its values is not clear");
    } else {
      plan.columnOf[field] = column;
    }
  }
  for (const auto& [column, heading] : unread) {
    for (int row = 2; row <= plan.lastRow; ++row) {
      if (!Holds(book.cell(plan.sheet, row, column, false))) continue;
      const std::string place =
          std::string(table.name) + ", row " + std::to_string(row) + ", column " + ColumnName(column);
      if (heading.empty())
        RefusedSheet(kWorkbookError, place,
                     "the column holds values but no field name in row 1, so they would not be imported. Name the "
                     "field in row 1, or remove the column");
      RefusedSheet(kWorkbookError, place,
                   "the heading '" + heading + "' names no field of the table " + table.name +
                       ", so the values below it would not be imported. Give the column a field's name, or remove it");
    }
    if (!heading.empty())
      plan.notes.push_back("the column " + ColumnName(column) + " headed '" + heading +
                           "' names no field and holds nothing");
  }
  for (int row = 2; row <= plan.lastRow; ++row) {
    if (plan.columnOf[0])
      if (const std::optional<int64_t> key = KeyNumber(book.cell(plan.sheet, row, plan.columnOf[0], false)))
        if (!plan.rowOfKey.emplace(*key, row).second) plan.secondRowOfKey.emplace(*key, row);
    if (!plan.hasRows) plan.hasRows = RowHolds(book, plan, row);
    if (plan.hasRows && !plan.columnOf[0]) break;
  }
  return plan;
}

using SheetPlans = std::array<std::optional<SheetPlan>, kImportTableCount>;

// The number a link cell gets: the new number of the record of the row it names in the linked
// table's sheet, when that sheet is imported with rows; otherwise the number of a record the
// database holds. Anything else is refused.
class Links {
 public:
  Links(db::Database& database, const SheetPlans& plans) : database_(database), plans_(plans) {}

  double resolve(const Link& link, double number, const Place& place) {
    const int target = link.target;
    const char* name = ImportTables()[target].name;
    const int64_t key = static_cast<int64_t>(number);
    const std::string keyText = KeyName(target) + " " + std::to_string(key);
    if (const std::optional<SheetPlan>& to = plans_[target]; to && to->hasRows) {
      if (auto second = to->secondRowOfKey.find(key); second != to->secondRowOfKey.end())
        Refused(kLinkRefused, place,
                "the " + keyText + " stands in rows " + std::to_string(to->rowOfKey.at(key)) + " and " +
                    std::to_string(second->second) + " of the sheet " + name + ": which record it names is not clear");
      auto row = to->rowOfKey.find(key);
      if (row == to->rowOfKey.end())
        Refused(kLinkRefused, place, "no row of the sheet " + std::string(name) + " has the " + keyText);
      return static_cast<double>(to->newKeyOfRow.at(static_cast<size_t>(row->second)));
    }
    auto known = held_[target].find(key);
    if (known == held_[target].end()) {
      const std::string sql = "SELECT 1 FROM " + Bracketed(name) + " WHERE " + Bracketed(KeyName(target)) + " = ?";
      const bool held = !database_.openRecordSet(sql, {number}).eof();
      known = held_[target].emplace(key, held).first;
    }
    if (!known->second)
      Refused(kLinkRefused, place,
              "the table " + std::string(name) + " holds no record with the " + keyText + ", and the sheet " + name +
                  (plans_[target] ? " holds no rows" : " is not imported"));
    return number;
  }

 private:
  static constexpr int kLinkRefused = kNamedRecordMissing;
  db::Database& database_;
  const SheetPlans& plans_;
  std::array<std::map<int64_t, bool>, kImportTableCount> held_;
};

// Stores the sheet's rows: every row that holds a value in a column read is a new record; a
// blank row is passed over and told.
int StoreSheet(const Workbook& book, db::Database& database, SheetPlan& plan, Links& links,
               const ImportCallbacks& callbacks) {
  const int fields = static_cast<int>(plan.names.size());
  std::map<std::string, db::Statement> statements;
  std::vector<int> blanks;
  std::vector<WorkbookCell> cells(static_cast<size_t>(fields));
  plan.newKeyOfRow.assign(static_cast<size_t>(std::max(plan.lastRow, 1)) + 1, 0);
  int count = 0;
  for (int row = 2; row <= plan.lastRow; ++row) {
    bool holds = false;
    for (int k = 0; k < fields; ++k) {
      cells[k] = plan.read(book, row, k);
      holds = holds || Holds(cells[k]);
    }
    if (!holds) {
      blanks.push_back(row);
      continue;
    }
    // Only blank rows between rows of data are told; those below the last are no rows at all.
    plan.blankRows.insert(plan.blankRows.end(), blanks.begin(), blanks.end());
    blanks.clear();
    std::string columns = Bracketed(plan.names[0]);
    std::string values = "NULL";
    db::Params params;
    // Rows that fill the same fields share one statement, read once.
    for (int k = 1; k < fields; ++k) {
      const WorkbookCell& cell = cells[k];
      const Place place{plan.name(), row, plan.names[k]};
      if (cell.withoutResult)
        Refused(kWorkbookError, place,
                "the cell holds a formula whose result the workbook does not keep (the program that wrote it left "
                "computing it to the next spreadsheet program). Open the workbook in a spreadsheet program and save "
                "it there, or type the value");
      if (IsBlank(cell)) continue;
      rt::Variant value = FieldValue(cell, plan.types[k], place);
      if (plan.links[k]) value = links.resolve(*plan.links[k], value.toDouble(), place);
      columns += ", " + Bracketed(plan.names[k]);
      values += ", ?";
      params.add(std::move(value));
    }
    if (callbacks.status) callbacks.status(std::string(plan.name()) + " row: " + rt::Str(row));
    try {
      const std::string sql = "INSERT INTO " + Bracketed(plan.name()) + " (" + columns + ") VALUES (" + values + ")";
      auto found = statements.find(sql);
      if (found == statements.end()) found = statements.emplace(sql, database.prepare(sql)).first;
      // A table whose own rules pass the row over adds nothing, and says nothing of it.
      if (found->second.run(params) != 1)
        rt::Raise(db::kEngineError, db::kErrorSource, "The row was not added: the table passed it over");
      plan.newKeyOfRow[static_cast<size_t>(row)] = found->second.insertedKey();
    } catch (const rt::Error& error) {
      rt::Raise(error.number(), error.source(),
                std::string(plan.name()) + ", row " + std::to_string(row) + ": " + error.description());
    }
    ++count;
  }
  return count;
}

// What the summary says of a stored sheet beyond its count.
std::vector<std::string> SheetNotes(const SheetPlan& plan, int count) {
  std::vector<std::string> notes;
  const std::string name = plan.name();
  if (plan.blankRows.size() == 1)
    notes.push_back(name + ": the blank row " + RowList(plan.blankRows) + " was passed over.");
  else if (!plan.blankRows.empty())
    notes.push_back(name + ": the blank rows " + RowList(plan.blankRows) + " were passed over.");
  std::string missing;
  for (size_t k = 1; k < plan.names.size(); ++k)
    if (!plan.columnOf[k]) missing += (missing.empty() ? "" : ", ") + plan.names[k];
  if (count > 0 && !missing.empty())
    notes.push_back(name + ": no column names the fields " + missing + "; they were left as a new record has them.");
  for (const std::string& note : plan.notes) notes.push_back(name + ": " + note + "; it was not read.");
  return notes;
}

}  // namespace

void ImportWorkbook(const Workbook& book, db::Database& database, bool allTables, const ImportCallbacks& callbacks,
                    ImportCounts& counts, std::string* note) {
  counts.fill(0);
  if (note) note->clear();
  bool anySheet = false;
  for (const ImportTable& table : ImportTables()) anySheet = anySheet || book.hasSheet(table.name);
  if (!anySheet)
    rt::Raise(kWorkbookError, "RUVX",
              "The workbook has none of the sheets Animal, Period, Feed, Diet, Owner and Pen: nothing was imported.");
  // Every sheet is read for its headings and keys before anything is stored: the links of one
  // sheet name the rows of another.
  SheetPlans plans;
  for (int t = 0; t < kImportTableCount; ++t) {
    const ImportTable& table = ImportTables()[t];
    if (callbacks.beforeTable) callbacks.beforeTable();
    if (!allTables && !(callbacks.askTable && callbacks.askTable(table.name))) continue;
    if (!book.hasSheet(table.name))
      rt::Raise(rt::kSubscriptOutOfRange, "RUVX", std::string("The workbook has no sheet named '") + table.name + "'.");
    plans[t] = PlanSheet(book, database, t);
  }
  // All the rows or none: a refusal anywhere leaves the database as it was.
  db::Transaction transaction(database, db::Transaction::Unwind::RollBack, "the imported rows",
                              [&counts] { counts.fill(0); });
  Links links(database, plans);
  for (int i = 0; i < kImportTableCount; ++i) {
    const int t = kStoreOrder[i];
    if (plans[t]) {
      if (callbacks.showStatus) callbacks.showStatus();
      counts[t] = StoreSheet(book, database, *plans[t], links, callbacks);
    }
    if (callbacks.progress) callbacks.progress(ImportTables()[i].fraction);
  }
  transaction.commit();
  if (note) {
    std::string text;
    for (int t = 0; t < kImportTableCount; ++t)
      if (plans[t])
        for (const std::string& line : SheetNotes(*plans[t], counts[t])) text += (text.empty() ? "" : "\r\n") + line;
    *note = text;
  }
}

std::string ImportSummary(const std::string& path, const ImportCounts& counts, const std::string& note) {
  std::string text = "The following data have been successfully imported from: \r\n" + path + "\r\n\r\n";
  for (int i = 0; i < kImportTableCount; ++i) {
    if (i > 0) text += "\r\n";
    text += ImportTables()[i].summaryLabel + rt::Str(counts[i]);
  }
  if (!note.empty()) text += "\r\n\r\n" + note;
  return text;
}

std::string ImportFailure(const std::string& description) {
  return description + "\r\n\r\nNothing was imported: the database is as it was.";
}

}  // namespace ruvx
