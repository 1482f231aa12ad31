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

bool SameFieldName(const std::string& a, const std::string& b) {
  // Field names are plain ASCII: letters fold without the locale.
  auto fold = [](unsigned char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](unsigned char x, unsigned char y) {
           return fold(x) == fold(y);
         });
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
