// Tolerant access to the individual management database.
#include "app/growing/DatabaseHelpers.h"

#include <algorithm>
#include <cctype>

#include "platform/runtime/Error.h"

namespace ruvx {

namespace {

std::string Upper(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return s;
}

}  // namespace

bool CheckANDExecuteDB(db::Database& database, const std::string& name) {
  const std::string wanted = Upper(name);
  for (const std::string& stored : database.queryNames()) {
    if (Upper(stored) != wanted) continue;
    // One statement: it either changes everything it should or, failing, nothing.
    database.executeQuery(name);
    return true;
  }
  return false;
}

rt::Variant CheckOn(const db::RecordSet& records, const std::string& fieldName, const rt::Variant& defaultValue) {
  const std::string wanted = Upper(fieldName);
  for (int i = 0; i < records.fieldCount(); ++i) {
    if (Upper(records.fieldName(i)) != wanted) continue;
    rt::Variant value = records.field(i);
    if (!value.isEmpty()) return value;
    return records.fieldType(i) == db::FieldType::Double ? rt::Variant(0.0) : rt::Variant("");
  }
  return defaultValue;
}

rt::Variant IsItNull(const rt::Variant& value, const rt::Variant& defaultValue) {
  return value.isEmpty() ? defaultValue : value;
}

rt::Variant IsItTrue(bool condition, const rt::Variant& ifTrue, const rt::Variant& ifFalse) {
  return condition ? ifTrue : ifFalse;
}

void GetTotalDMIInThisPen(int32_t pen, db::Database& database, double& TotalFeedFed, double& TotalFeedFedCost) {
  db::RecordSet summary = database.openQuery("DietFedCostSummary", db::Params().set("PenRecordID", pen));
  if (summary.eof()) return;
  const double fed = IsItNull(summary.field("TotalFeedFed"), 0.0).toDouble();
  const double fedCost = IsItNull(summary.field("TotalFeedFedCost"), 0.0).toDouble();
  TotalFeedFed = fed;
  TotalFeedFedCost = fedCost;
}

}  // namespace ruvx
