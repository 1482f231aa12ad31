#include "app/shell/TableRecords.h"

#include <QRegularExpression>

#include "app/growing/DatabaseHelpers.h"
#include "app/growing/DatabaseKeys.h"
#include "app/results/ResultText.h"
#include "app/shell/Helpers.h"
#include "app/shell/OperationLimits.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {

std::string Quoted(const std::string& name) {
  std::string quoted = "\"";
  for (char c : name) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The table of a record source and its ORDER BY columns, already quoted.
struct Source {
  std::string table;
  std::string orderBy;
};

Source ParseRecordSource(const std::string& recordSource) {
  static const QRegularExpression plain(R"(^\s*\[?(\w+)\]?\s*$)");
  static const QRegularExpression select(
      R"(^\s*SELECT\s+\*\s+FROM\s+\[?(\w+)\]?(?:\s+ORDER\s+BY\s+(\[?\w+\]?(?:\s+(?:ASC|DESC))?(?:\s*,\s*\[?\w+\]?(?:\s+(?:ASC|DESC))?)*))?\s*;?\s*$)",
      QRegularExpression::CaseInsensitiveOption);
  const QString text = QString::fromStdString(recordSource);
  Source source;
  if (QRegularExpressionMatch m = plain.match(text); m.hasMatch()) {
    source.table = m.captured(1).toStdString();
    return source;
  }
  QRegularExpressionMatch m = select.match(text);
  if (!m.hasMatch()) rt::Raise(db::kItemNotFound, db::kErrorSource, "The record source is not a table of the database.");
  source.table = m.captured(1).toStdString();
  static const QRegularExpression term(R"(\[?(\w+)\]?(?:\s+(ASC|DESC))?)", QRegularExpression::CaseInsensitiveOption);
  for (const QString& part : m.captured(2).split(',', Qt::SkipEmptyParts)) {
    QRegularExpressionMatch t = term.match(part.trimmed());
    if (!source.orderBy.empty()) source.orderBy += ", ";
    source.orderBy += Quoted(t.captured(1).toStdString());
    if (!t.captured(2).isEmpty()) source.orderBy += " " + t.captured(2).toUpper().toStdString();
  }
  return source;
}

// The typed text as the field's type keeps it, as the import of a workbook converts a cell; no
// value, with `refused` set to what the field takes, when the text is no such value.
std::optional<rt::Variant> TypedValue(const std::string& text, db::FieldType type, std::string& refused) {
  using T = db::FieldType;
  if (type == T::Text || type == T::Other) return rt::Variant(text);
  double number = 0;
  if (type == T::Date) {
    // The forms the program writes, then those its date box reads ("Mar/01/24", "3/4/24"); a
    // number typed into a date is the date's serial number, as the database holds it.
    if (rt::ParseDateText(text, number)) return rt::Variant(number);
    if (const std::optional<double> date = ReadDate(text)) return rt::Variant(*date);
    if (rt::ParseNumber(text, number)) return rt::Variant(number);
    refused = "a date such as Mar/01/2024";
    return std::nullopt;
  }
  if (type == T::Boolean) {
    const std::string word = rt::LowerCase(rt::Trim(text));
    if (word == "yes" || word == "true") return rt::Variant(1.0);
    if (word == "no" || word == "false") return rt::Variant(0.0);
    if (rt::ParseNumber(text, number)) return rt::Variant(number != 0 ? 1.0 : 0.0);
    refused = "Yes or No";
    return std::nullopt;
  }
  // As the window's number boxes read it: "1,200" where the comma groups thousands.
  if (!ReadNumber(text, number)) {
    refused = "a number";
    return std::nullopt;
  }
  try {
    switch (type) {
      case T::Integer: return rt::Variant(static_cast<double>(rt::CInt(number)));
      case T::Long: return rt::Variant(static_cast<double>(rt::CLng(number)));
      case T::Single: return rt::Variant(rt::CSng(number));
      default: return rt::Variant(number);
    }
  } catch (const rt::Error&) {
    refused = type == T::Integer ? "a whole number from -32768 to 32767"
              : type == T::Long  ? "a whole number from -2147483648 to 2147483647"
                                 : "a smaller number";
    return std::nullopt;
  }
}

// The column of `fields` named `name`, ignoring letter case; -1 for none.
int ColumnOf(const std::vector<std::string>& fields, const std::string& name) {
  for (size_t i = 0; i < fields.size(); ++i)
    if (SameFieldName(fields[i], name)) return static_cast<int>(i);
  return -1;
}

// The column of the record number the database gives the rows of `table`: its one key, a whole
// number, which is the row's own number; -1 when the table has no such key.
int GivenKeyColumn(db::Database& database, const std::string& table, const std::vector<std::string>& fields) {
  int keys = 0;
  std::string name;
  for (db::RecordSet info = database.openRecordSet("SELECT name, type, pk FROM pragma_table_xinfo(?)", {table});
       !info.eof(); info.moveNext()) {
    if (!(info.field(2).toDouble() > 0)) continue;
    ++keys;
    name = rt::UpperCase(info.field(1).toText()) == "INTEGER" ? info.field(0).toText() : std::string();
  }
  return keys == 1 && !name.empty() ? ColumnOf(fields, name) : -1;
}

bool HasField(db::Database& database, const std::string& table, const std::string& field) {
  return database.tableExists(table) && ColumnOf(database.fieldNames(table), field) >= 0;
}

double RowsWith(db::Database& database, const std::string& table, const std::string& field, const rt::Variant& value) {
  return database.openRecordSet("SELECT Count(*) FROM " + Quoted(table) + " WHERE " + Quoted(field) + " = ?", {value})
      .field(0)
      .toDouble();
}

}  // namespace

// Why the rows shown are only the first of the table, when the user cancelled their reading.
constexpr char kReadingCancelled[] = "Reading the records was cancelled";

void TableRecords::Load(db::Database& database, const std::string& recordSource, const CancelCheck& cancelPressed) {
  const Source source = ParseRecordSource(recordSource);
  if (!database.tableExists(source.table))
    rt::Raise(db::kItemNotFound, db::kErrorSource, "The table '" + source.table + "' is not in the database.");
  std::string sql = "SELECT rowid, * FROM " + Quoted(source.table);
  if (!source.orderBy.empty()) sql += " ORDER BY " + source.orderBy;
  db::RecordSet rs = database.openRecordSet(sql);

  // The table's own column names: the record set's names are qualified where the row number
  // and an integer key share one ("Pen.PenRecord"), and no such name can be written back.
  std::vector<std::string> fields = database.fieldNames(source.table);
  if (static_cast<int>(fields.size()) != rs.fieldCount() - 1)
    rt::Raise(db::kItemNotFound, db::kErrorSource, "The table '" + source.table + "' changed while it was read.");
  std::vector<db::FieldType> types;
  for (int i = 1; i < rs.fieldCount(); ++i) types.push_back(rs.fieldType(i));
  const int givenKey = GivenKeyColumn(database, source.table, fields);
  std::vector<Reference> names, namedBy;
  for (const RecordReference& r : kRecordReferences) {
    if (SameFieldName(r.table, source.table) && ColumnOf(fields, r.field) >= 0 && HasField(database, r.named, r.key))
      names.push_back({ColumnOf(fields, r.field), r.named, r.key});
    if (SameFieldName(r.named, source.table) && givenKey >= 0 && SameFieldName(fields[givenKey], r.key) &&
        HasField(database, r.table, r.field))
      namedBy.push_back({givenKey, r.table, r.field});
  }
  std::vector<Record> records;
  std::string partial;
  try {
    for (; !rs.eof(); rs.moveNext()) {
      if (CancelPressed(cancelPressed)) {
        partial = kReadingCancelled;
        break;
      }
      Record record;
      record.rowid = rs.field(0).toDouble();
      record.values.reserve(fields.size());
      for (int i = 1; i < rs.fieldCount(); ++i) record.values.push_back(rs.field(i));
      record.changed.assign(record.values.size(), false);
      records.push_back(std::move(record));
    }
  } catch (const rt::Error& e) {
    // The rows read before a bound of the layer or a cancelled statement are whole: they stay,
    // as the table's first rows.
    if (db::IsCancelled(e)) partial = kReadingCancelled;
    else if (e.number() == db::kTooLarge) partial = e.description();
    else throw;
  } catch (const std::bad_alloc&) {
    // The rows shown before stay, with their pending changes.
    records = {};
    RaiseNotEnoughMemory("The records of the table " + source.table);
  }

  beginResetModel();
  database_ = &database;
  recordSource_ = recordSource;
  table_ = source.table;
  fields_ = std::move(fields);
  types_ = std::move(types);
  givenKey_ = givenKey;
  names_ = std::move(names);
  namedBy_ = std::move(namedBy);
  records_ = std::move(records);
  deleted_.clear();
  partialReason_ = std::move(partial);
  endResetModel();
}

bool TableRecords::HasPendingChanges() const {
  if (!deleted_.empty()) return true;
  for (const Record& r : records_)
    for (bool c : r.changed)
      if (c) return true;
  return false;
}

void TableRecords::UpdateBatch(const CancelCheck& cancelPressed) {
  if (!database_) rt::Raise(db::kItemNotFound, db::kErrorSource, "No current record.");
  db::Database& database = *database_;
  // All the edits or none: a Cancel rolls back what was written before it.
  db::Transaction transaction(database, db::Transaction::Unwind::RollBack, "the edits of " + table_);
  CheckReferences(database, cancelPressed);
  // A record another program deleted meanwhile, or one the table's own rules pass over, would
  // take an edit with it without a word.
  auto once = [this](int64_t changed) {
    if (changed != 1)
      rt::Raise(db::kEngineError, db::kErrorSource,
                "A record of " + table_ + " was not written: the table passed it over or no longer holds it");
  };
  for (double rowid : deleted_) {
    StopIfCancelled(cancelPressed);
    once(database.executeOnRecord("DELETE FROM " + Quoted(table_) + " WHERE rowid = ?", {rowid}));
  }
  for (const Record& record : records_) {
    StopIfCancelled(cancelPressed);
    std::string columns, placeholders;
    db::Params params;
    for (size_t i = 0; i < fields_.size(); ++i) {
      if (!record.changed[i]) continue;
      const std::string name = "v" + std::to_string(i);
      if (record.rowid) {
        columns += (columns.empty() ? "" : ", ") + Quoted(fields_[i]) + " = :" + name;
      } else {
        columns += (columns.empty() ? "" : ", ") + Quoted(fields_[i]);
        placeholders += (placeholders.empty() ? ":" : ", :") + name;
      }
      params.set(name, record.values[i]);
    }
    // A new record that was never given a value is not written.
    if (columns.empty()) continue;
    if (record.rowid) {
      params.set("rowid", *record.rowid);
      once(database.executeOnRecord("UPDATE " + Quoted(table_) + " SET " + columns + " WHERE rowid = :rowid",
                                    params));
    } else {
      once(database.executeOnRecord("INSERT INTO " + Quoted(table_) + " (" + columns + ") VALUES (" + placeholders + ")",
                                    params));
    }
  }
  transaction.commit();
  Load(database, recordSource_, cancelPressed);
}

void TableRecords::CheckReferences(db::Database& database, const CancelCheck& cancelPressed) const {
  for (double rowid : deleted_) {
    StopIfCancelled(cancelPressed);
    for (const Reference& by : namedBy_) {
      const double rows = RowsWith(database, by.table, by.field, rowid);
      if (rows == 0) continue;
      rt::Raise(kRecordNamedElsewhere, db::kErrorSource,
                "Nothing was written: the record " + fields_[by.column] + " " + rt::NumberText(rowid) + " of " +
                    table_ + " is named by " + rt::NumberText(rows) + (rows == 1 ? " row" : " rows") + " of " +
                    by.table + " (their field " + by.field + "), which would name no record once it is deleted. " +
                    "Delete or change those rows first; the changes stay pending.");
    }
  }
  for (const Record& record : records_) {
    if (names_.empty()) break;
    StopIfCancelled(cancelPressed);
    for (const Reference& names : names_) {
      const rt::Variant& value = record.values[names.column];
      if (!record.changed[names.column] || value.isEmpty() || RowsWith(database, names.table, names.field, value) > 0)
        continue;
      rt::Raise(kNamedRecordMissing, db::kErrorSource,
                "Nothing was written: a record of " + table_ + " holds " + value.toText() + " in its field " +
                    fields_[names.column] + ", and the table " + names.table + " holds no record " + names.field +
                    " " + value.toText() + ". Type the number of a record it holds; the changes stay pending.");
    }
  }
}

void TableRecords::AddNew() {
  // The new-record row becomes the new record and a new-record row follows it, so that a view's
  // current cell stays on the record being typed (Tab then goes to its next field).
  const int row = RecordCount();
  beginInsertRows({}, row + 1, row + 1);
  Record record;
  record.values.assign(fields_.size(), rt::Variant());
  record.changed.assign(fields_.size(), false);
  records_.push_back(std::move(record));
  endInsertRows();
  emit dataChanged(index(row, 0), index(row, columnCount() - 1));
  emit headerDataChanged(Qt::Vertical, row, row + 1);
}

void TableRecords::Delete(int row) {
  if (row < 0 || row >= RecordCount()) rt::Raise(3021, db::kErrorSource, "No current record.");
  beginRemoveRows({}, row, row);
  if (records_[row].rowid) deleted_.push_back(*records_[row].rowid);
  records_.erase(records_.begin() + row);
  endRemoveRows();
}

int TableRecords::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !database_) return 0;
  return RecordCount() + 1;
}

int TableRecords::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(fields_.size());
}

QVariant TableRecords::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  if (index.row() >= RecordCount()) return QString();
  const rt::Variant& value = records_[index.row()].values[index.column()];
  if (value.isNumber() && types_[index.column()] == db::FieldType::Date)
    return QString::fromStdString(rt::DateText(value.toDouble()));
  if (value.isNumber()) return QString::fromStdString(rt::NumberText(value.toDouble()));
  return QString::fromStdString(value.toText());
}

QVariant TableRecords::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal)
    return section < static_cast<int>(fields_.size()) ? QString::fromStdString(fields_[section]) : QVariant();
  return section == NewRecordRow() ? QString("*") : QString();
}

Qt::ItemFlags TableRecords::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  if (index.column() == givenKey_) return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TableRecords::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const QString text = value.toString();
  // An editor closed without a change (the grid opens one on every cell it enters) changes
  // nothing, and starts no record on the new-record row.
  if (text == data(index, Qt::EditRole).toString()) return true;
  if (index.column() == givenKey_) {
    emit ValueRefused("The field " + QString::fromStdString(fields_[index.column()]) +
                      " holds the record number the database gives the record: it is not typed over.");
    return false;
  }
  // The column's type decides how the text is kept; an empty cell is no value.
  rt::Variant kept;
  if (!text.isEmpty()) {
    std::string refused;
    const std::optional<rt::Variant> typed = TypedValue(text.toStdString(), types_[index.column()], refused);
    if (!typed) {
      emit ValueRefused("The field " + QString::fromStdString(fields_[index.column()]) + " takes " +
                        QString::fromStdString(refused) + ": '" + text + "' is not one.");
      return false;
    }
    kept = *typed;
  }
  if (index.row() == NewRecordRow()) AddNew();
  Record& record = records_[index.row()];
  record.values[index.column()] = kept;
  record.changed[index.column()] = true;
  emit dataChanged(index, index);
  return true;
}

}  // namespace ruvx
