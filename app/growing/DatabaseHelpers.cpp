// Tolerant access to the individual management database.
#include "app/growing/DatabaseHelpers.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

namespace ruvx {

std::string AllocationDatabaseFault(const std::string& path) {
  try {
    db::Database database = db::Database::Open(path, db::Database::Mode::ReadOnly);
    for (const char* table : {"Pen", "Animal", "Diet", "Feed", "Period"})
      if (!database.tableExists(table)) return std::string("It has no table ") + table + ".";
    return "";
  } catch (const rt::Error& e) {
    if (e.number() == db::kUnrecognizedFormat) return "It is not a database file.";
    std::string text = e.description();
    return text.empty() || text.back() == '.' ? text : text + ".";
  }
}

bool CheckANDExecuteDB(db::Database& database, const std::string& name) {
  for (const std::string& stored : database.queryNames()) {
    if (!rt::SameText(stored, name)) continue;
    // One statement: it either changes everything it should or, failing, nothing.
    database.executeQuery(name);
    return true;
  }
  return false;
}

bool SameFieldName(const std::string& a, const std::string& b) { return rt::SameText(a, b); }

rt::Variant IsItNull(const rt::Variant& value, const rt::Variant& defaultValue) {
  return value.isEmpty() ? defaultValue : value;
}

rt::Variant IsItTrue(bool condition, const rt::Variant& ifTrue, const rt::Variant& ifFalse) {
  return condition ? ifTrue : ifFalse;
}

db::RecordSet OpenStoredQuery(db::Database& database, const std::string& name, const db::Params& params) {
  if (!database.queryExists(name))
    rt::Raise(db::kItemNotFound, db::kErrorSource, "Item not found in this collection: the stored query " + name);
  return database.openQuery(name, params);
}

bool GetTotalDMIInThisPen(int32_t pen, db::Database& database, double& TotalFeedFed, double& TotalFeedFedCost) {
  db::RecordSet summary = OpenStoredQuery(database, "DietFedCostSummary", db::Params().set("PenRecordID", pen));
  if (summary.eof()) return false;
  const rt::Variant fed = summary.field("TotalFeedFed");
  const rt::Variant fedCost = summary.field("TotalFeedFedCost");
  TotalFeedFed = IsItNull(fed, 0.0).toDouble();
  TotalFeedFedCost = IsItNull(fedCost, 0.0).toDouble();
  return !fed.isEmpty() || !fedCost.isEmpty();
}

}  // namespace ruvx
