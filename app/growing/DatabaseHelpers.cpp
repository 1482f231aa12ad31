// Tolerant access to the individual management database.
#include "app/growing/DatabaseHelpers.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "app/growing/TemplateDatabase.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {

// The stored queries of a template file, read once: each text, and what it writes where the
// template itself can prepare it. A query that reads a scratch table an earlier query of its
// sequence makes (TEMP) cannot be prepared there; its writes are read where it runs.
struct TemplateQuery {
  std::string text;
  std::optional<std::vector<db::Write>> writes;
};
struct TemplateQueries {
  bool read = false;                             // the file could be read
  std::map<std::string, TemplateQuery> queries;  // by name in capitals
};

std::shared_ptr<const TemplateQueries> ReadTemplateQueries(const std::string& path) {
  auto book = std::make_shared<TemplateQueries>();
  try {
    db::Database templ = db::Database::Open(path, db::Database::Mode::ReadOnly);
    for (const std::string& name : templ.queryNames()) {
      TemplateQuery& query = book->queries[rt::UpperCase(name)];
      query.text = templ.queryText(name);
      try {
        query.writes = templ.writesOf(query.text);
      } catch (const rt::Error&) {
      }
    }
    book->read = true;
  } catch (const rt::Error&) {
    book->queries.clear();
  }
  return book;
}

// The template's queries as its file now stands: read again only when the file changed.
std::shared_ptr<const TemplateQueries> TemplateQueriesOf(const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code timeError, sizeError;
  const fs::path file = fs::u8path(path);
  const auto written = fs::last_write_time(file, timeError);
  const auto size = fs::file_size(file, sizeError);
  if (timeError || sizeError) return ReadTemplateQueries(path);  // says it cannot be read
  struct Kept {
    fs::file_time_type written;
    uintmax_t size;
    std::shared_ptr<const TemplateQueries> queries;
  };
  static std::mutex mutex;
  static std::map<std::string, Kept> kept;
  std::lock_guard lock(mutex);
  auto it = kept.find(path);
  if (it == kept.end() || it->second.written != written || it->second.size != size)
    it = kept.insert_or_assign(path, Kept{written, size, ReadTemplateQueries(path)}).first;
  return it->second.queries;
}

}  // namespace

bool IsUsersTable(const std::string& table) {
  static const char* const kUsersTables[] = {"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Marbling"};
  return std::any_of(std::begin(kUsersTables), std::end(kUsersTables),
                     [&table](const char* users) { return rt::SameText(table, users); });
}

void CheckStoredAction(db::Database& database, const std::string& name, const std::string& text,
                       const std::string& templatePath, bool changesObserved) {
  const std::shared_ptr<const TemplateQueries> book = TemplateQueriesOf(templatePath);
  const auto found = book->queries.find(rt::UpperCase(name));
  const TemplateQuery* program = found == book->queries.end() ? nullptr : &found->second;
  if (program && program->text == text) return;
  std::vector<db::Write> writes = database.writesOf(text, name);
  writes.erase(std::remove_if(writes.begin(), writes.end(), [](const db::Write& w) { return !IsUsersTable(w.table); }),
               writes.end());
  if (writes.empty()) return;
  auto listed = [](const std::vector<db::Write>& changes) {
    std::string what;
    for (size_t i = 0; i < changes.size(); ++i)
      what += (i == 0 ? "" : i + 1 == changes.size() ? " and " : ", ") + db::Describe(changes[i]);
    return what;
  };
  // Where the engine cannot tell of the rows a statement changes, nothing would see a row the
  // file's schema deletes while the query runs.
  if (!changesObserved)
    rt::Raise(db::kNotPermitted, db::kErrorSource,
              "The stored query " + name + " would " + listed(writes) +
                  ", and where the database engine does not tell of every row a statement changes, only the "
                  "program's own text of a query may change the user's tables; it was not run.");
  std::vector<db::Write> programs;
  if (program) {
    if (program->writes) {
      programs = *program->writes;
    } else {
      try {
        programs = database.writesOf(program->text);
      } catch (const rt::Error&) {
        // The program's query could not run here either: it would change nothing.
      }
    }
  }
  std::vector<db::Write> beyond;
  for (const db::Write& w : writes)
    if (!db::Holds(programs, w.kind, w.table)) beyond.push_back(w);
  // Dropping a table takes its rows with it: the drop says it all.
  beyond.erase(std::remove_if(beyond.begin(), beyond.end(),
                              [&beyond](const db::Write& w) {
                                return w.kind == db::WriteKind::Delete && db::Holds(beyond, db::WriteKind::Drop, w.table);
                              }),
               beyond.end());
  if (!beyond.empty()) {
    const std::string what = listed(beyond);
    const std::string why = !book->read ? ", and the program's template " + templatePath + " cannot be read to compare it with"
                            : program   ? ", which the program's query of that name does not do"
                                        : ", and the program has no query of that name";
    rt::Raise(db::kNotPermitted, db::kErrorSource, "The stored query " + name + " would " + what + why + "; it was not run.");
  }
  // An update of a table the program's query updates too may set only the columns that sets. An
  // insert adds rows and changes none the user has: its table alone is compared, above.
  for (const db::Write& w : writes) {
    if (w.kind != db::WriteKind::Update) continue;
    std::vector<std::string> others;
    for (const std::string& column : w.columns) {
      const bool set = std::any_of(programs.begin(), programs.end(), [&](const db::Write& p) {
        return p.kind == db::WriteKind::Update && rt::SameText(p.table, w.table) &&
               std::any_of(p.columns.begin(), p.columns.end(), [&](const std::string& c) { return rt::SameText(c, column); });
      });
      if (!set) others.push_back(column);
    }
    if (others.empty()) continue;
    std::string columns;
    for (size_t i = 0; i < others.size(); ++i)
      columns += (i == 0 ? "" : i + 1 == others.size() ? " and " : ", ") + others[i];
    rt::Raise(db::kNotPermitted, db::kErrorSource,
              "The query " + name + " would change " + (others.size() == 1 ? "the column " : "the columns ") + columns +
                  " of " + w.table + ", which the program's query of that name does not; it was refused and changed "
                  "nothing.");
  }
}

int64_t ExecuteStoredAction(db::Database& database, const std::string& name, const db::Params& params) {
  const std::string text = database.queryText(name);
  // Checked and run against one schema: another program's change of it waits until both are done.
  database.execute("SAVEPOINT StoredAction");
  try {
    CheckStoredAction(database, name, text, TemplateDatabasePath());
    // What the query then changes, the engine tells: the database layer undoes and refuses, by
    // the query's name, a row it deletes that it does not ask to (replaced on conflict).
    const int64_t changed = database.execute(text, params, name);
    database.execute("RELEASE StoredAction");
    return changed;
  } catch (...) {
    try {
      database.execute("ROLLBACK TO StoredAction");
      database.execute("RELEASE StoredAction");
    } catch (const rt::Error&) {
      // The engine ended the transaction with the failure: nothing is left to take back.
    }
    throw;
  }
}

std::string AllocationDatabaseFault(const std::string& path) {
  try {
    db::Database database = db::Database::Open(path, db::Database::Mode::ReadOnly);
    for (const char* table : {"Pen", "Animal", "Diet", "Feed", "Period"})
      if (!database.tableExists(table)) return std::string("It has no table ") + table + ".";
    return "";
  } catch (const rt::Error& e) {
    if (e.number() == rt::kPathFileAccess) throw;
    if (e.number() == db::kUnrecognizedFormat) return "It is not a database file.";
    std::string text = e.description();
    return text.empty() || text.back() == '.' ? text : text + ".";
  }
}

bool CheckANDExecuteDB(db::Database& database, const std::string& name) {
  for (const std::string& stored : database.queryNames()) {
    if (!rt::SameText(stored, name)) continue;
    // One statement: it either changes everything it should or, failing, nothing.
    ExecuteStoredAction(database, name);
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
