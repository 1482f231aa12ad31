/*
 * Looks for key values that stand in more than one row and refuses the database if it finds one. A
 * fixed table of keys drives one query for each key whose table and field are present, and the
 * sorted result is grouped by value in one pass. Findings from all the tables gather in one list,
 * so a single error at the end reports them together; with none, the check returns silently.
 */
#include "app/growing/DatabaseKeys.h"

#include <algorithm>
#include <vector>

#include "app/growing/DatabaseHelpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

struct Key {
  const char* table;
  const char* field;
  const char* what;   // the key as the user knows it
  const char* rows;   // the field that tells the rows apart, or none (their row numbers)
};

// A duplicated record number cannot tell its own rows apart, so those keys have no field to list
// rows by and fall back to the rowid.
const Key kKeys[] = {
    {"Pen", "PenID", "pen number", "PenRecord"},
    {"Pen", "PenRecord", "pen record number", nullptr},
    {"Animal", "AnimalRecord", "animal record number", nullptr},
    {"Diet", "DietRecord", "diet record number", nullptr},
    {"Period", "PeriodRecord", "period record number", nullptr},
    {"Projection", "ProjectionRecord", "projection record number", nullptr},
};

// The most keys the words name; the others are counted.
constexpr size_t kNamedKeys = 5;

bool HasField(db::Database& database, const Key& key, const char* field) {
  const std::vector<std::string> fields = database.fieldNames(key.table);
  return std::any_of(fields.begin(), fields.end(), [field](const std::string& f) { return SameFieldName(f, field); });
}

// Three items give "1, 2 and 3", two give "1 and 2", and one stands alone.
std::string Listed(const std::vector<std::string>& items) {
  std::string text;
  for (size_t i = 0; i < items.size(); ++i)
    text += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return text;
}

}  // namespace

void CheckKeysNameOneRow(db::Database& database) {
  std::vector<std::string> held;
  size_t more = 0;
  for (const Key& key : kKeys) {
    if (!database.tableExists(key.table) || !HasField(database, key, key.field)) continue;
    const bool named = key.rows && HasField(database, key, key.rows);
    const std::string rows = named ? std::string("[") + key.rows + "]" : std::string("rowid");
    // The inner query leaves nulls out, since grouping would otherwise count the empty keys as one
    // repeated value. The sort puts equal values side by side, which the loop below needs because
    // it compares each row with the last group alone.
    const std::string sql = std::string("SELECT [") + key.field + "], " + rows + " FROM [" + key.table + "] WHERE [" +
                            key.field + "] IN (SELECT [" + key.field + "] FROM [" + key.table + "] WHERE [" +
                            key.field + "] IS NOT NULL GROUP BY [" + key.field + "] HAVING Count(*) > 1) ORDER BY [" +
                            key.field + "], " + rows;
    std::vector<std::pair<rt::Variant, std::vector<std::string>>> keys;
    for (db::RecordSet rs = database.openRecordSet(sql); !rs.eof(); rs.moveNext()) {
      const rt::Variant value = rs.field(0);
      if (keys.empty() || !(keys.back().first == value)) keys.push_back({value, {}});
      const rt::Variant row = rs.field(1);
      keys.back().second.push_back(row.isNumber() ? rt::NumberText(row.toDouble()) : row.toText());
    }
    for (const auto& [value, rowsOf] : keys) {
      // The limit spans all the tables: seven repeated values give five named and two counted.
      if (held.size() == kNamedKeys) {
        ++more;
        continue;
      }
      const std::string number = value.isNumber() ? rt::NumberText(value.toDouble()) : "'" + value.toText() + "'";
      held.push_back("the " + std::string(key.what) + " " + number + " (" + key.field + ") is held by " +
                     std::to_string(rowsOf.size()) + " rows of the table " + key.table + " (" +
                     (named ? std::string(key.rows) + " " : std::string("rows ")) + Listed(rowsOf) + ")");
    }
  }
  if (held.empty()) return;
  std::string text = Listed(held);
  // Each entry starts with "the ", so this capitalises the sentence.
  text[0] = 'T';
  if (more) text += ", and " + std::to_string(more) + (more == 1 ? " more key is" : " more keys are") + " held twice";
  rt::Raise(kKeyHeldTwice, "RUVX",
            text + ". The program looks rows up by these numbers, each of which must name one row: give each its "
                   "own number. Nothing was written.");
}

}  // namespace ruvx
