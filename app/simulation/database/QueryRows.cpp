/*
 * Copies a query's rows into memory once, then answers lookups from that copy. Read settles the
 * layout before it copies rows, because the layout's marks decide which fields are fetched.
 * Lookups by name go through column() to a position, which at() checks before it returns a
 * reference into the copy. A layout can be shared by several readings, so it is filled in
 * completely before it is handed out through `known`.
 */
#include "app/simulation/database/QueryRows.h"

#include "app/growing/DatabaseHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

namespace ruvx {

void RaiseNoCurrentRecord() { rt::Raise(kNoCurrentRecord, db::kErrorSource, "No current record."); }

QueryRows QueryRows::Read(db::RecordSet records, std::shared_ptr<const Layout>* known,
                          const std::vector<std::string>* fields) {
  QueryRows rows;
  const int n = records.fieldCount();
  // Only the field count is compared, so `known` must come from the same query: another query with
  // as many fields would be read under the wrong names. On this path `fields` is ignored and the
  // first reading's marks apply.
  if (known && *known && static_cast<int>((*known)->columns.size()) == n) {
    rows.layout_ = *known;
  } else {
    auto layout = std::make_shared<Layout>();
    layout->columns.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      Column c;
      c.name = records.fieldName(i);
      c.table = records.fieldTable(i);
      c.bare = c.name;
      // "Animal.Metric" from table Animal has its dot at position 6, so the bare name is "Metric".
      if (!c.table.empty() && c.name.size() > c.table.size() && c.name[c.table.size()] == '.' &&
          SameFieldName(c.name.substr(0, c.table.size()), c.table))
        c.bare = c.name.substr(c.table.size() + 1);
      c.type = records.fieldType(i);
      layout->positions.emplace(rt::UpperCase(c.name), i);
      layout->columns.push_back(std::move(c));
    }
    // Must come before the marks are set, since column() searches through layout_.
    rows.layout_ = layout;
    if (fields) {
      layout->read.assign(static_cast<size_t>(n), 0);
      for (const std::string& name : *fields)
        if (const int i = rows.column(name); i >= 0) layout->read[static_cast<size_t>(i)] = 1;
    }
    if (known) *known = rows.layout_;
  }
  // The rows of a database's query stay in memory for the walk: the record set bounds the memory
  // they take far above what a pen's animals or an animal's periods and diets take.
  for (; !records.eof(); records.moveNext()) {
    rows.rows_.emplace_back();
    records.appendRow(rows.rows_.back(), rows.layout_->read.empty() ? nullptr : &rows.layout_->read);
  }
  return rows;
}

int QueryRows::column(const std::string& name) const {
  // The full name goes first; only then is "Animal.iDate" split at its first dot to find a field
  // named plain iDate.
  if (const auto it = layout_->positions.find(rt::UpperCase(name)); it != layout_->positions.end()) return it->second;
  const std::vector<Column>& columns_ = columns();
  const size_t dot = name.find('.');
  if (dot != std::string::npos) {
    const std::string table = name.substr(0, dot), field = name.substr(dot + 1);
    for (size_t i = 0; i < columns_.size(); ++i)
      if (SameFieldName(columns_[i].table, table) && SameFieldName(columns_[i].bare, field)) return static_cast<int>(i);
  }
  return -1;
}

const rt::Variant& QueryRows::at(long row, int column) const {
  // The row is checked first, so with no rows even an unknown field raises 3021, not 3265.
  if (row < 0 || row >= count()) RaiseNoCurrentRecord();
  if (column < 0 || column >= static_cast<int>(columns().size()))
    rt::Raise(db::kItemNotFound, db::kErrorSource, "Item not found in this collection.");
  const std::vector<char>& read = layout_->read;
  if (!read.empty() && !read[static_cast<size_t>(column)])
    rt::Raise(kFieldNotRead, "QueryRows", "The field " + columns()[static_cast<size_t>(column)].name + " was not read");
  return rows_[static_cast<size_t>(row)][static_cast<size_t>(column)];
}

double NumberOf(const rt::Variant& value) {
  if (value.isEmpty()) rt::Raise(kInvalidUseOfNull);
  return value.toDouble();
}

bool YesNoOf(const rt::Variant& value) { return NumberOf(value) != 0; }

bool YesNoOrNo(const rt::Variant& value) { return !value.isEmpty() && value.toDouble() != 0; }

}  // namespace ruvx
