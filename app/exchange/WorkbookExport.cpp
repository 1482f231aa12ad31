// Writing the exchange workbook with libxlsxwriter. The records are streamed from the database
// into the sheets (libxlsxwriter's constant-memory mode keeps one row at a time), so the size of
// the herd does not decide the memory the export takes.
#include "app/exchange/WorkbookExport.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <string_view>

#include "app/exchange/WorkbookMerge.h"
#include "app/exchange/WorkbookPackage.h"
#include "app/shell/OperationLimits.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"

namespace ruvx {
namespace {

namespace fs = std::filesystem;

constexpr char kSource[] = "RUVX Export";
constexpr lxw_color_t kOutputColour = 0x969696;  // colour 48 of the classic palette
constexpr double kMaxWidth = 50;

void Check(lxw_error error, const std::string& what) {
  if (error != LXW_NO_ERROR) rt::Raise(kWorkbookError, kSource, what + ": " + lxw_strerror(error));
}

// Whether `text` is well-formed UTF-8 (no overlong form, no surrogate, nothing past U+10FFFF).
bool IsUtf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    size_t length;
    unsigned long code;
    if (c < 0x80) {
      ++i;
      continue;
    } else if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
      code = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      code = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      code = c & 0x07;
    } else {
      return false;
    }
    if (i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = (code << 6) | (next & 0x3F);
    }
    if ((length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) ||
        (length == 4 && (code < 0x10000 || code > 0x10FFFF)))
      return false;
    i += length;
  }
  return true;
}

// A text of the database as the workbook's UTF-8: a text that is not UTF-8 is the 8-bit text
// (Latin-1) the documents keep, each byte its own character.
std::string AsUtf8(const std::string& text) {
  if (IsUtf8(text)) return text;
  std::string out;
  out.reserve(text.size() * 2);
  for (unsigned char c : text) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// The spreadsheet convention for what a cell's text holds: a literal "_x" followed by four hex
// digits and "_" would be read back as an escaped character, so its underscore is escaped; and
// the characters XML cannot hold (the controls but tab, line feed and carriage return, among them
// NUL, which would end the text there, and U+FFFE, U+FFFF) are written as _xHHHH_, which the
// import reads back.
std::string EscapedText(const std::string& stored) {
  // Most texts are plain: printable ASCII without an escape's look.
  if (stored.find("_x") == std::string::npos &&
      std::all_of(stored.begin(), stored.end(), [](char c) { return c >= 0x20 && c < 0x7F; }))
    return stored;
  const std::string text = AsUtf8(stored);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && text[i + 6] == '_' &&
        std::all_of(text.begin() + static_cast<long>(i) + 2, text.begin() + static_cast<long>(i) + 6,
                    [](char h) { return std::isxdigit(static_cast<unsigned char>(h)) != 0; })) {
      out += "_x005F_";
    } else if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') {
      char escape[8];
      std::snprintf(escape, sizeof escape, "_x%04X_", c);
      out += escape;
    } else if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBF &&
               (static_cast<unsigned char>(text[i + 2]) == 0xBE || static_cast<unsigned char>(text[i + 2]) == 0xBF)) {
      out += static_cast<unsigned char>(text[i + 2]) == 0xBE ? "_xFFFE_" : "_xFFFF_";
      i += 2;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// About the characters a number takes as text, without writing it: whole numbers and those of
// one or two decimals by their digits, anything else the widest column a number gets.
double NumberWidth(double number) {
  const double magnitude = std::fabs(number);
  if (magnitude >= 1e9) return 12;
  const double cents = magnitude * 100;
  if (cents != std::floor(cents)) return 12;
  int digits = 1;
  for (double whole = std::floor(magnitude); whole >= 10; whole /= 10) ++digits;
  const bool fraction = magnitude != std::floor(magnitude);
  return digits + (fraction ? 3 : 0) + (number < 0 ? 1 : 0);
}

// One sheet being written: its fields, and the widths its values need so far.
struct SheetPlan {
  int table = -1;
  std::string name;
  lxw_worksheet* sheet = nullptr;
  std::optional<db::RecordSet> records;
  std::vector<std::string> names;
  std::vector<std::string> descriptions;
  std::vector<db::FieldType> types;
  std::vector<double> widths;
};

class Writer {
 public:
  // Writes into the file `scratch`; `workbook` names it in messages. `dates1904`: the dates are
  // written as serials of the 1904 date system, the one of the workbook they go into.
  Writer(const std::string& scratch, const std::string& workbook, const ExportOptions& options, bool dates1904)
      : options_(options), dates1904_(dates1904) {
    lxw_workbook_options settings{};
    settings.constant_memory = LXW_TRUE;
    book_ = workbook_new_opt(scratch.c_str(), &settings);
    if (!book_) rt::Raise(kWorkbookError, kSource, "The workbook '" + workbook + "' cannot be written.");
  }
  ~Writer() {
    // A workbook never closed is one that failed: free it; the caller removes the scratch file.
    if (book_) workbook_close(book_);
  }
  lxw_worksheet* add(const std::string& name) {
    lxw_worksheet* sheet = workbook_add_worksheet(book_, name.c_str());
    if (!sheet) rt::Raise(kWorkbookError, kSource, "The sheet '" + name + "' cannot be added to the workbook.");
    return sheet;
  }
  void header(SheetPlan& plan) {
    plan.widths.assign(plan.names.size(), 0);
    for (size_t i = 0; i < plan.names.size(); ++i) {
      const auto col = static_cast<lxw_col_t>(i);
      const bool output = IsOutputField(plan.table, static_cast<int>(i));
      Check(worksheet_write_string(plan.sheet, 0, col, EscapedText(plan.names[i]).c_str(), format(true, output, 0)), plan.name);
      if (!plan.descriptions.empty())
        Check(worksheet_write_comment(plan.sheet, 0, col, EscapedText(plan.descriptions[i]).c_str()), plan.name);
      plan.widths[i] = static_cast<double>(plan.names[i].size());
    }
  }
  void row(SheetPlan& plan, lxw_row_t row) {
    const db::RecordSet& records = *plan.records;
    for (size_t i = 0; i < plan.names.size(); ++i) {
      const rt::Variant value = records.field(static_cast<int>(i));
      if (value.isEmpty()) continue;
      const auto col = static_cast<lxw_col_t>(i);
      const bool output = IsOutputField(plan.table, static_cast<int>(i));
      double& width = plan.widths[i];
      if (value.isText()) {
        const std::string text = EscapedText(value.toText());
        Check(worksheet_write_string(plan.sheet, row, col, text.c_str(), format(false, output, 0)), plan.name);
        width = std::max(width, static_cast<double>(std::min<size_t>(text.size(), 200)));
        continue;
      }
      const double number = value.toDouble();
      // A stored infinity or NaN has no cell value in a workbook: the cell stays empty.
      if (!std::isfinite(number)) continue;
      if (plan.types[i] == db::FieldType::Boolean) {
        Check(worksheet_write_boolean(plan.sheet, row, col, number != 0, format(false, output, 0)), plan.name);
        width = std::max(width, 5.0);
      } else if (plan.types[i] == db::FieldType::Date) {
        const bool time = number != std::floor(number);
        const double serial = WorkbookSerial(number, dates1904_);
        Check(worksheet_write_number(plan.sheet, row, col, serial, format(false, output, time ? 2 : 1)), plan.name);
        width = std::max(width, time ? 19.0 : 10.0);
      } else {
        Check(worksheet_write_number(plan.sheet, row, col, number, format(false, output, 0)), plan.name);
        if (width < 12) width = std::max(width, NumberWidth(number));
      }
    }
  }
  void finish(const SheetPlan& plan) {
    for (size_t i = 0; i < plan.names.size(); ++i) {
      const bool output = IsOutputField(plan.table, static_cast<int>(i));
      lxw_row_col_options hidden{};
      hidden.hidden = output && options_.hideOutput ? 1 : 0;
      const double width = options_.autoFormat ? std::min(plan.widths[i] + 2, kMaxWidth) : LXW_DEF_COL_WIDTH;
      const auto col = static_cast<lxw_col_t>(i);
      Check(worksheet_set_column_opt(plan.sheet, col, col, width, format(false, output, 0), &hidden), plan.name);
    }
    if (options_.autoFormat) worksheet_freeze_panes(plan.sheet, 1, static_cast<lxw_col_t>(FreezeColumn(plan.table)));
  }
  void close(const std::string& path) {
    lxw_error error = workbook_close(book_);
    book_ = nullptr;
    Check(error, "The workbook '" + path + "' cannot be written");
  }

 private:
  // One format per combination in use: header row (bordered when formatted), output colour,
  // date display (1 a date, 2 a date with its time).
  lxw_format* format(bool header, bool output, int date) {
    const bool colour = output && options_.colourOutput;
    const bool border = header && options_.autoFormat;
    if (!colour && !border && !date) return nullptr;
    const int key = (colour ? 1 : 0) | (border ? 2 : 0) | (date << 2);
    auto found = formats_.find(key);
    if (found != formats_.end()) return found->second;
    lxw_format* f = workbook_add_format(book_);
    if (colour) format_set_font_color(f, kOutputColour);
    if (border) format_set_bottom(f, LXW_BORDER_THIN);
    if (date) format_set_num_format(f, date == 2 ? "yyyy-mm-dd hh:mm:ss" : "yyyy-mm-dd");
    formats_[key] = f;
    return f;
  }

  // The library prints the cells' numbers with printf: with a point, whatever the desk's locale,
  // from the first cell to the workbook's close.
  const rt::CNumbersScope numbers_;
  lxw_workbook* book_ = nullptr;
  ExportOptions options_;
  bool dates1904_ = false;
  std::map<int, lxw_format*> formats_;
};

// Writes the sheets of the tables into a new workbook at `scratch` (for `workbook`). A new workbook holds these
// sheets alone: an empty sheet beside them would only be in the way of the import. `dates1904`:
// the sheets go into a workbook of the 1904 date system.
ExportCounts WriteSheets(db::Database& database, const std::string& scratch, const std::string& workbook,
                         const ExportOptions& options, const ExportProgress& progress, std::string& note,
                         bool dates1904 = false) {
  ExportCounts counts{};
  std::vector<SheetPlan> plans;
  for (int t = 0; t < kExportTableCount; ++t) {
    if (options.leftOut(t)) continue;
    SheetPlan plan;
    plan.table = t;
    plan.name = ExportTables()[t].name;
    if (t == kResultTable) {
      plan.records = OpenResultSource(database, options, note);
      if (!plan.records) continue;
    } else {
      plan.records = OpenExportSource(database, t, options);
    }
    const int fields = plan.records->fieldCount();
    for (int i = 0; i < fields; ++i) {
      plan.names.push_back(plan.records->fieldName(i));
      plan.types.push_back(plan.records->fieldType(i));
      if (t != kResultTable) {
        std::string description = plan.records->fieldDescription(i);
        // Every field of the six tables must carry its description: it becomes the comment.
        if (description.empty()) rt::Raise(3270, "DAO.Field", "Property not found.");
        plan.descriptions.push_back(std::move(description));
      }
    }
    plans.push_back(std::move(plan));
  }

  Writer writer(scratch, workbook, options, dates1904);
  // Each sheet goes in front of the one written before it: the last written stands first.
  for (auto it = plans.rbegin(); it != plans.rend(); ++it) it->sheet = writer.add(it->name);
  for (SheetPlan& plan : plans) {
    const ExportTable& spec = ExportTables()[plan.table];
    writer.header(plan);
    if (!options.headersOnly && !plan.records->eof()) {
      const int64_t total = ExportRecordCount(database, plan.table, options, progress.cancelPressed);
      // Animal, Feed, Diet, Owner and Result bring the status window back before their records.
      if (plan.table != 1 && plan.table != 5) progress.reshow();
      int64_t k = 0;
      auto show = [&] {
        progress.setProgress(static_cast<float>(static_cast<double>(k) / static_cast<double>(std::max(total, k))));
        progress.setStatus(spec.statusLabel + rt::Str(static_cast<double>(k)));
        progress.processMessages();
      };
      for (; !plan.records->eof(); plan.records->moveNext()) {
        StopIfCancelled(progress.cancelPressed);
        ++k;
        writer.row(plan, static_cast<lxw_row_t>(k));
        // Written into the sheet, the record's values are let go.
        plan.records->valuesLetGo();
        // The display moves by a few hundred records at a time; the last record always shows.
        if (k % 256 == 1) show();
        counts[plan.table] = k;
      }
      show();
    } else {
      progress.setProgress(spec.mark);
    }
    plan.records->close();
    writer.finish(plan);
  }
  writer.close(workbook);
  return counts;
}

}  // namespace

const std::vector<std::string>& ExchangeSheetNames() {
  static const std::vector<std::string> names{"Animal", "Pen", "Diet", "Period", "Feed", "Owner", "Result"};
  return names;
}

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

namespace {

ExportCounts WriteWorkbook(db::Database& database, const std::string& path, const ExportOptions& options,
                           const ExportProgress& progress, std::string* note) {
  std::string noteText;
  ExportCounts counts{};
  std::error_code ignored;
  // The workbook is written beside the file the path names and renamed over it when whole
  // (rt::SafeFile): a link stays a link, a read-only file is refused before a record is read,
  // and a killed export leaves only a scratch file that the next write of the workbook removes.
  // The library writes into the scratch files through their open descriptors, never by a name
  // that something in the folder could turn elsewhere.
  if (fs::exists(fs::path(path), ignored)) {
    // Everything that could refuse the workbook is checked before a record is read.
    const WorkbookMerge merge(path, ExchangeSheetNames());
    rt::SafeFile out(path);
    progress.setStatus("Deleting old worksheets...");
    rt::SafeFile sheets(path);  // the new sheets alone, merged into the workbook and then dropped
    counts = WriteSheets(database, sheets.openedName(), path, options, progress, noteText, merge.dates1904());
    out.write(merge.write(sheets.openedName(), progress.cancelPressed));
    out.commit();
  } else {
    rt::SafeFile out(path);
    counts = WriteSheets(database, out.openedName(), path, options, progress, noteText);
    out.commit();
  }
  progress.setProgress(1.0);
  if (note) *note = noteText;
  return counts;
}

}  // namespace

ExportCounts ExportWorkbook(db::Database& database, const std::string& path, const ExportOptions& options,
                            const ExportProgress& progress, std::string* note) {
  try {
    return WriteWorkbook(database, path, options, progress, note);
  } catch (const std::bad_alloc&) {
    // What was read is let go on the way here; the workbook was left as it was.
    RaiseNotEnoughMemory("The records to export", "nothing was written");
  }
}

}  // namespace ruvx
