// Choosing and reading the stored result views.
#include "app/allocation/ResultViews.h"

#include <algorithm>
#include <cmath>

#include "app/results/ResultText.h"
#include "app/shell/OperationLimits.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

// Every non-empty choice of Pen, Owner and Sex, spelled in the order ChooseResultView joins them.
// The two must stay in step, or a choice could give a name that ResultViewNames does not list.
constexpr const char* kGroupings[] = {"PenOwnerSex", "PenOwner", "PenSex", "Pen", "OwnerSex", "Owner", "Sex"};

}  // namespace

std::vector<std::string> ResultViewNames() {
  std::vector<std::string> names{"ResultProjection_Individual", "ResultPerformance_Individual",
                                 "ResultPerformance_Individual_AllPeriods"};
  // The mode varies slowest and the aggregate fastest: 2 modes x 7 groupings x 2 aggregates = 28
  // names after the three per-record ones, 31 in all. Index 3 is therefore
  // "ResultProjection_PenOwnerSexSum".
  for (const char* mode : {"Projection", "Performance"})
    for (const char* grouping : kGroupings)
      for (const char* aggregate : {"Sum", "Avg"})
        names.push_back(std::string("Result") + mode + "_" + grouping + aggregate);
  return names;
}

std::string ChooseResultView(const ResultViewChoice& c) {
  // Comparing with 1 rather than testing for non-zero makes a greyed box (2) count as not checked.
  const bool animal = c.sortBy[0] == 1, pen = c.sortBy[1] == 1, owner = c.sortBy[2] == 1, sex = c.sortBy[3] == 1;
  // Animal is tested first and wins over the other boxes; `sum` then plays no part.
  // completePeriodOnly matters just here, for performance, and any value but 0 picks the view
  // without "_AllPeriods".
  if (animal) {
    if (c.gainProjection) return "ResultProjection_Individual";
    return c.completePeriodOnly == 0 ? "ResultPerformance_Individual_AllPeriods" : "ResultPerformance_Individual";
  }
  std::string grouping = std::string(pen ? "Pen" : "") + (owner ? "Owner" : "") + (sex ? "Sex" : "");
  // Reached with all four boxes at 0 as well as with greyed ones, so a caller must expect "" for
  // plain unchecked boxes too.
  if (grouping.empty()) return "";
  return std::string("Result") + (c.gainProjection ? "Projection" : "Performance") + "_" + grouping +
         (c.sum ? "Sum" : "Avg");
}

// The key is matched with its exact letter case and spacing, and its first occurrence counts. A
// text without it gives "", and a path that ends the text needs no closing ";".
std::string DataSourceOf(const std::string& connection) {
  static const std::string kKey = "Data Source=";
  const size_t at = connection.find(kKey);
  if (at == std::string::npos) return "";
  const size_t start = at + kKey.size();
  const size_t end = connection.find(';', start);
  return connection.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

ResultColumnFormat ResultColumnFormatOf(db::FieldType type, const std::string& description,
                                        const std::vector<rt::Variant>& values) {
  ResultColumnFormat format;
  if (type == db::FieldType::Date) {
    format.Date = true;
    return format;
  }
  // These types keep Decimals at -1 whatever their Description says, so a "$" on a whole-number
  // field adds no cents.
  if (type == db::FieldType::Boolean || type == db::FieldType::Integer || type == db::FieldType::Long ||
      type == db::FieldType::Text)
    return format;
  double largest = 0;
  bool fractions = false;
  for (const rt::Variant& v : values) {
    if (!v.isNumber()) continue;
    const double x = v.toDouble();
    // An infinity would become the largest value and leave no usable magnitude below, and a NaN,
    // unequal to itself, would count as a fraction.
    if (!std::isfinite(x)) continue;
    largest = std::max(largest, std::fabs(x));
    fractions = fractions || x != std::floor(x);
  }
  // Also the way out for a column with no rows or no numbers. It comes before the "$" test, so a
  // money column holding just 5 and 20 gets no cents, while one holding 5 and 20.5 gets two
  // decimals throughout.
  if (!fractions) return format;
  if (description.find('$') != std::string::npos) {
    format.Decimals = 2;
    return format;
  }
  // The power of ten of the largest value sets the decimals: 1211.5 gives 3, and 2 - 3 = -1 is
  // raised to 1; 1.48 gives 0, so 2; 0.153 gives -1, so 3; 0.0153 gives -2, and 4 is cut to 3.
  const int magnitude = largest > 0 ? static_cast<int>(std::floor(std::log10(largest))) : 0;
  format.Decimals = std::clamp(2 - magnitude, 1, 3);
  return format;
}

QString ResultCellText(const rt::Variant& value, const ResultColumnFormat& format) {
  if (value.isEmpty()) return {};
  if (!value.isNumber()) return QString::fromStdString(value.toText());
  const double x = value.toDouble();
  // A whole serial has no time of day, so the stamp is cut at its blank: 40100 shows the date
  // alone, 40100.5 the date and 12:00. A serial that is not finite goes on to the plain number
  // text.
  if (format.Date && std::isfinite(x)) {
    const std::string stamp = StampText(rt::DateTime(x));  // "mmm/dd/yyyy hh:mm"
    return QString::fromStdString(x == std::floor(x) ? stamp.substr(0, stamp.find(' ')) : stamp);
  }
  // Two decimals build the pattern "0.00"; -1 must not reach the string's length, hence the test.
  if (format.Decimals >= 0) return QString::fromStdString(rt::Format(x, "0." + std::string(static_cast<size_t>(format.Decimals), '0')));
  return QString::fromStdString(rt::NumberText(x));
}

void ResultDataControl::Refresh(const std::function<bool()>& cancelPressed) {
  // Emptying the model in a reset of its own, before anything can raise, is what leaves the grid
  // empty after a failure. The new rows gather in locals and reach the members in the second
  // reset, once all have been read.
  beginResetModel();
  fields_.clear();
  formats_.clear();
  rows_.clear();
  alignments_.clear();
  endResetModel();

  db::Database database = db::Database::Open(DataSourceOf(ConnectionString), db::Database::Mode::ReadOnly);
  // A view is run by its name; anything else is the data control's own statement.
  db::RecordSet records =
      database.queryExists(RecordSource) ? database.openQuery(RecordSource) : database.openRecordSet(RecordSource);
  std::vector<std::string> fields;
  std::vector<db::FieldType> types;
  std::vector<std::string> descriptions;
  for (int i = 0; i < records.fieldCount(); ++i) {
    fields.push_back(records.fieldName(i));
    types.push_back(records.fieldType(i));
    std::string description;
    try {
      description = records.fieldDescription(i);
    } catch (const rt::Error&) {
      // Without its Description a field is shown by its type and values alone.
    }
    descriptions.push_back(std::move(description));
  }
  std::vector<std::vector<rt::Variant>> rows;
  std::vector<ResultColumnFormat> formats;
  try {
    for (; !records.eof(); records.moveNext()) {
      // Asked once before each row is copied and not after the last, so nine rows ask nine times
      // and an empty source does not ask at all. A cancel leaves by exception, past the second
      // reset.
      StopIfCancelled(cancelPressed);
      std::vector<rt::Variant> row;
      for (int i = 0; i < records.fieldCount(); ++i) row.push_back(records.field(i));
      rows.push_back(std::move(row));
    }
    // The database is let go before the formats are worked out, as these need the copied rows
    // alone. They wait for the last row because a column's decimals depend on its largest value.
    records.close();
    database.close();
    std::vector<rt::Variant> column;
    for (size_t c = 0; c < fields.size(); ++c) {
      column.clear();
      for (const auto& row : rows) column.push_back(row[c]);
      formats.push_back(ResultColumnFormatOf(types[c], descriptions[c], column));
    }
  } catch (const std::bad_alloc&) {
    // Destroying the rows first gives back memory that building the message may need.
    rows = {};
    RaiseNotEnoughMemory("The rows of " + RecordSource);
  }

  beginResetModel();
  fields_ = std::move(fields);
  formats_ = std::move(formats);
  rows_ = std::move(rows);
  // Alignments start again from left at every Refresh, so a caller sets its own after it, not
  // before.
  alignments_.assign(fields_.size(), Qt::AlignLeft | Qt::AlignVCenter);
  endResetModel();
}

// An index outside the rows or columns raises std::out_of_range, not rt::Error; after a failed
// Refresh that is every index.
rt::Variant ResultDataControl::Value(int row, int column) const { return rows_.at(row).at(column); }

QString ResultDataControl::Text(int row, int column) const {
  return ResultCellText(rows_.at(row).at(column), formats_.at(column));
}

void ResultDataControl::SetAlignment(int column, Qt::Alignment alignment) {
  // With no columns, as before the first Refresh or after a failed one, the call does nothing.
  if (column < 0 || column >= static_cast<int>(alignments_.size())) return;
  alignments_[column] = alignment;
  // With no rows the last index would be row -1, which is no valid cell to announce.
  if (!rows_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column), {Qt::TextAlignmentRole});
}

int ResultDataControl::rowCount(const QModelIndex& parent) const {
  // Qt asks this for cells as parents too; a table's cells have no children, so they must answer
  // 0.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int ResultDataControl::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant ResultDataControl::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return Text(index.row(), index.column());
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(alignments_[index.column()]);
  return {};
}

QVariant ResultDataControl::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  // Vertical headers get no text from the model, so rows carry no numbers of its making.
  if (orientation == Qt::Horizontal && section < static_cast<int>(fields_.size()))
    return QString::fromStdString(fields_[section]);
  return {};
}

}  // namespace ruvx
