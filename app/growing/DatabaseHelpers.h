// The tolerant ways in which the database road touches an individual management database:
// a stored action query run only when the database holds it, a field that a database may
// lack, Null replaced by a default, a choice between two values, and one pen's fed totals.
// They hold no state; the database and record sets are the caller's and stay open.
#pragma once

#include <cstdint>
#include <string>

#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// Why the file `path` cannot be an allocation database, in a sentence; "" when it can: it opens
// as a database and holds the tables of the feedlot's records. A name or a file beside it that
// the rules of every database file refuse (db::CheckCompanions) raises 75 in their own words: the
// file may well be an allocation database.
std::string AllocationDatabaseFault(const std::string& path);

// Runs the stored query `name` (letter case not told apart) when the database holds one; true
// when it ran. A failing query changes nothing and raises its error to the caller; so does one
// that ExecuteStoredAction refuses.
bool CheckANDExecuteDB(db::Database& database, const std::string& name);

// The tables of the user's feedlot records: the template's tables but Projection, which the
// runs fill and empty, as they make and drop their scratch tables (TEMP, ResultTemp).
bool IsUsersTable(const std::string& table);

// Runs the database's stored query `name` (which must be there) as an action with `params`; the
// rows it changed. A database is a copy of the template Default.MDB beside the program and may come
// from anyone: its text of a query may be the user's own, but it may not change the user's tables
// in a way the template's query of that name does not (a kind of write, such as deleting rows, on a
// table, or a column an update sets). Such a query is refused before anything runs, raising
// db::kNotPermitted with a text that names it and what it would do (the columns, for an update); a
// query the template lacks may change none of the user's tables. While it runs, the database layer
// holds what the engine tells of every changed row against what the query says it changes, and
// undoes and refuses it by name (db::kNotPermitted) when the file's schema changed rows beyond
// that; so does the template's own text, which the check before it passes. Where the engine tells
// of no row, a query may change the user's tables only with the template's text.
int64_t ExecuteStoredAction(db::Database& database, const std::string& name, const db::Params& params = {});
// The check before it runs alone, against the template at `templatePath` (its queries are read
// once); `changesObserved`: whether the engine tells of every row a statement changes.
void CheckStoredAction(db::Database& database, const std::string& name, const std::string& text,
                       const std::string& templatePath, bool changesObserved = db::ChangesAreObserved());

// Field names compared without regard to letter case.
bool SameFieldName(const std::string& a, const std::string& b);

// The value of the record set's field `fieldName` (letter case not told apart) in its current
// row: a Null reads as 0 from a double field and as "" from any other; a record set without
// that field gives `defaultValue`. Record-set errors reach the caller. Any record with the
// members fieldCount, fieldName, fieldType and field of db::RecordSet will do (the database
// run reads its rows into memory first).
template <class Record>
rt::Variant CheckOn(const Record& records, const std::string& fieldName, const rt::Variant& defaultValue) {
  for (int i = 0; i < records.fieldCount(); ++i) {
    if (!SameFieldName(records.fieldName(i), fieldName)) continue;
    rt::Variant value = records.field(i);
    if (!value.isEmpty()) return value;
    return records.fieldType(i) == db::FieldType::Double ? rt::Variant(0.0) : rt::Variant("");
  }
  return defaultValue;
}

// `defaultValue` when `value` is Null (empty), else `value`.
rt::Variant IsItNull(const rt::Variant& value, const rt::Variant& defaultValue);

// `ifTrue` when the condition holds, else `ifFalse`.
rt::Variant IsItTrue(bool condition, const rt::Variant& ifTrue, const rt::Variant& ifFalse);

// Opens the stored query `name`; a database without it raises 3265 with a description that
// names the query.
db::RecordSet OpenStoredQuery(db::Database& database, const std::string& name, const db::Params& params = {});

// The pen's fed feed and its cost from the stored query DietFedCostSummary (parameter
// PenRecordID := pen, the pen's PenID); Null totals read as 0, and a pen without a row leaves
// the two outputs as they were. True when the pen has fed records: a row with a total that
// is not Null. A missing or failing query, parameter or field raises its error: the
// allocation must not take a feed it could not read for a feed of 0.
bool GetTotalDMIInThisPen(int32_t pen, db::Database& database, double& TotalFeedFed, double& TotalFeedFedCost);

}  // namespace ruvx
