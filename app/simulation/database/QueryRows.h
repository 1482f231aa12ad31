// The rows of one query, read into memory when the query is opened. The database run walks
// pens, animals, periods and diets through these, so that moving to the next row never touches
// the database and cannot fail, and so that a row count is known before the walk starts.
//
// Fields are named as the database layer names them: a name that two fields of the query share
// is given each field with its table in front ("Animal.Metric", "Diet.Metric"), and
// "Table.Field" also finds a field of that table whose name needs no table in front. Letter
// case is not told apart.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

class QueryRows {
 public:
  QueryRows() = default;
  // The names, tables and types of a query's fields.
  struct Column {
    std::string name;   // as the record set names it
    std::string table;  // the table it comes from, "" for a computed column
    std::string bare;   // the name without a table in front
    db::FieldType type = db::FieldType::Other;
  };
  struct Layout {
    std::vector<Column> columns;
    // The first position of each name, by the name in capitals (names are compared without
    // regard to the case of their letters).
    std::unordered_map<std::string, int> positions;
    // The fields read into memory, by position; empty: every field.
    std::vector<char> read;
  };
  // Every row of the record set, from its current row to its end. A layout kept from an earlier
  // reading of the same query (`known`, when it has as many fields) is taken instead of naming
  // the fields again; `known` receives the layout used. `fields` (when given, the same for
  // every reading of the query) names the only fields the caller reads: the others are left in
  // the database, and reading one of them is a fault of the caller (error 51). Rows that take
  // more than db::kMostRecordSetBytes of memory raise 3035.
  static QueryRows Read(db::RecordSet records, std::shared_ptr<const Layout>* known = nullptr,
                        const std::vector<std::string>* fields = nullptr);

  long count() const { return static_cast<long>(rows_.size()); }
  bool empty() const { return rows_.empty(); }

  // The position of a field, -1 when the query has none of that name.
  int column(const std::string& name) const;
  // A row's value: a row outside the rows raises 3021 "No current record.", a column of -1
  // raises 3265 "Item not found in this collection.", a field not read raises 51.
  const rt::Variant& at(long row, int column) const;
  const rt::Variant& value(long row, const std::string& name) const { return at(row, column(name)); }

  // One row with the members of a record set that CheckOn reads.
  class Row {
   public:
    Row(const QueryRows& rows, long index) : rows_(rows), index_(index) {}
    int fieldCount() const { return static_cast<int>(rows_.columns().size()); }
    const std::string& fieldName(int index) const { return rows_.columns().at(static_cast<size_t>(index)).name; }
    db::FieldType fieldType(int index) const { return rows_.columns().at(static_cast<size_t>(index)).type; }
    const rt::Variant& field(int index) const { return rows_.at(index_, index); }
    const rt::Variant& field(const std::string& name) const { return rows_.value(index_, name); }

   private:
    const QueryRows& rows_;
    long index_;
  };
  Row row(long index) const { return Row(*this, index); }

 private:
  std::shared_ptr<const Layout> layout_ = std::make_shared<const Layout>();
  const std::vector<Column>& columns() const { return layout_->columns; }
  std::vector<std::vector<rt::Variant>> rows_;
};

inline constexpr int kNoCurrentRecord = 3021;
inline constexpr int kInvalidUseOfNull = 94;
inline constexpr int kFieldNotRead = 51;

// The error of a move to a row that is not there.
[[noreturn]] void RaiseNoCurrentRecord();

// Values as the run's statements read them: an empty value where a number, date or Yes/No is
// needed is "Invalid use of Null" (94); a text that is no number is a type mismatch (13).
double NumberOf(const rt::Variant& value);
bool YesNoOf(const rt::Variant& value);
// A Yes/No whose empty value counts as No.
bool YesNoOrNo(const rt::Variant& value);

// True when the date serial falls on a day of the program's calendar (the years 100 to 9999), at
// any time of that day; NaN and the infinities fall on none.
inline bool IsCalendarDate(double serial) { return rt::DateTime(serial).inProgramYears(); }

}  // namespace ruvx
