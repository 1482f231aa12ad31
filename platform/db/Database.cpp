// The database layer over SQLite: connections, statements with bound parameters, record sets
// and the stored queries.
#include "platform/db/Database.h"

// The library is built with the pre-update hook; its header declares the hook only when asked.
#define SQLITE_ENABLE_PREUPDATE_HOOK 1
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

#include "platform/db/DatabaseFile.h"
#include "platform/db/Engine.h"
#include "platform/db/FileUse.h"
#include "platform/db/JetSql.h"
#include "platform/db/SchemaBounds.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Text.h"

namespace db {

namespace fs = std::filesystem;

namespace {

std::string CanonicalKey(const std::string& path) {
  std::error_code ec;
  fs::path p = fs::weakly_canonical(fs::absolute(path, ec), ec);
  return p.string();
}

// Files this program holds open, so that compaction can refuse to replace one of them.
std::mutex gOpenMutex;
std::map<std::string, int>& OpenFiles() {
  static std::map<std::string, int> files;
  return files;
}

std::string Megabytes(int64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

// What the layer refused in the statement in hand, or why one of its functions failed there,
// and with which number; none when empty.
struct Refusal {
  int number = kNotPermitted;
  std::string text;
};

// The engine's failure `code` as the layer's error (RaiseEngineFailure), or `refusal` where the
// layer refused the statement (the engine fails a refused statement or function as a plain error,
// or as an interrupted one). `system` is the system's error number behind a failure to read,
// write or open the file, 0 when there is none.
[[noreturn]] void RaiseEngineText(int code, std::string text, const Refusal& refusal = {}, int system = 0) {
  if (!refusal.text.empty()) rt::Raise(refusal.number, kErrorSource, refusal.text);
  RaiseEngineFailure(code, std::move(text), system);
}

[[noreturn]] void RaiseEngine(sqlite3* handle, int code, const Refusal& refusal = {}) {
  RaiseEngineText(code, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code), refusal,
                  handle ? sqlite3_system_errno(handle) : 0);
}

// The functions of the template's stored queries (Avg, Count, IIf, Max, Nz, Round, Sum, Trim),
// of the dialect (DateAdd, DateDiff, LIKE with and without ESCAPE, its Round), and of the
// program's own statements (Count(*), Max, group_concat, last_insert_rowid), each with the numbers
// of arguments they are given there, one bit for each number. The engine's round stays for the
// file's views.
constexpr unsigned With(int arguments) { return 1u << arguments; }
struct PermittedFunction {
  const char* name;
  unsigned arguments;
};
const PermittedFunction kPermittedFunctions[] = {
    {"avg", With(1)},          {"count", With(0) | With(1)}, {"dateadd", With(3)},           {"datediff", With(3)},
    {"iif", With(3)},          {"like", With(2) | With(3)},  {"max", With(1)},               {"min", With(1)},
    {"nz", With(1) | With(2)}, {"round", With(1) | With(2)}, {"sum", With(1)},               {"trim", With(1)},
    {"group_concat", With(1) | With(2)},                     {"last_insert_rowid", With(0)},
    {kDialectRound, With(1) | With(2)},
};

// A permitted function called with another number of arguments, in words; "" when `calls` makes
// none. The dialect's Round is named as the statement writes it.
std::string OtherArgumentCounts(const std::map<std::string, std::set<int>>& calls) {
  for (const auto& [name, counts] : calls) {
    if (!IsPermittedFunction(name)) continue;
    for (const int n : counts)
      if (!IsPermittedFunction(name, n))
        return "The function " + (rt::SameText(name, kDialectRound) ? std::string("round") : name) + " with " +
               std::to_string(n) + (n == 1 ? " argument" : " arguments") +
               " is not one of the functions this program's queries use";
  }
  return "";
}
const PermittedFunction* FindPermitted(const std::string& name) {
  for (const PermittedFunction& f : kPermittedFunctions)
    if (rt::SameText(name, f.name)) return &f;
  return nullptr;
}

// The functions the engine's own statements call while it alters a table (it rewrites the
// schema's text with them); they are allowed inside an ALTER TABLE and nowhere else.
const char* const kAlteringFunctions[] = {"printf", "substr", "length", "like", "sqlite_rename_table",
                                          "sqlite_rename_column", "sqlite_rename_test", "sqlite_rename_quotefix",
                                          "sqlite_drop_column"};

// Tables the engine keeps for itself; its own statements write them along with the user's.
bool IsEngineTable(const char* name) { return name && rt::LowerCase(std::string(name)).rfind("sqlite_", 0) == 0; }

StatementWatch* gWatch = nullptr;

const std::string kNoName;

// The engine's work on a statement it prepares grows faster than its text (a common table
// expression read by the next, thousands deep), and no watch is called meanwhile.
void RefuseLongStatement(const std::string& sql) {
  if (sql.size() > static_cast<size_t>(kMostStatementBytes))
    rt::Raise(kTooLarge, kErrorSource,
              "The statement is longer than " + std::to_string(kMostStatementBytes / 1024) +
                  " KB, far longer than any query of this program; it is refused");
}

// A statement in words: "The query SelectPen" for a stored query's text, else "The statement".
std::string What(const std::string& queryName) {
  return queryName.empty() ? "The statement" : "The query " + queryName;
}

// The engine fails a statement whose program passes its room for instructions as if it had run
// out of memory. Which of the two it was, its memory tells: one that ran out took the engine's
// memory up to its bound but for the allocation that failed. The peaks are the engine's own, of
// all connections, and are set back before each statement is prepared.
void ResetMemoryPeaks() {
  sqlite3_int64 now = 0, peak = 0;
  sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &peak, 1);
  sqlite3_status64(SQLITE_STATUS_MALLOC_SIZE, &now, &peak, 1);
}
bool PassedInstructionRoom(int code) {
  if ((code & 0xff) != SQLITE_NOMEM) return false;
  sqlite3_int64 now = 0, used = 0, largest = 0;
  sqlite3_status64(SQLITE_STATUS_MEMORY_USED, &now, &used, 0);
  sqlite3_status64(SQLITE_STATUS_MALLOC_SIZE, &now, &largest, 0);
  constexpr sqlite3_int64 kRoundingUp = 1024 * 1024;  // far more than the engine adds to a request
  return used + largest + kRoundingUp < kEngineMemory;
}

// Pragmas that take an argument and still only read.
bool IsReadingPragma(const char* name, const char* value) {
  if (!value) return true;
  static const char* const kReading[] = {"table_info",       "table_xinfo",     "index_list",      "index_info",
                                         "index_xinfo",      "foreign_key_list", "foreign_key_check",
                                         "integrity_check",  "quick_check"};
  return name && std::any_of(std::begin(kReading), std::end(kReading),
                             [name](const char* reading) { return rt::SameText(name, reading); });
}

}  // namespace

bool IsPermittedFunction(const std::string& name) { return FindPermitted(name) != nullptr; }

bool IsPermittedFunction(const std::string& name, int arguments) {
  const PermittedFunction* f = FindPermitted(name);
  return f && arguments >= 0 && arguments < 32 && (f->arguments & With(arguments)) != 0;
}

bool ChangesAreObserved() {
  static const bool observed = sqlite3_compileoption_used("ENABLE_PREUPDATE_HOOK") != 0;
  return observed;
}

std::string Describe(const Write& write) {
  switch (write.kind) {
    case WriteKind::Insert: return "insert rows into " + write.table;
    case WriteKind::Update: return "change rows of " + write.table;
    case WriteKind::Delete: return "delete rows of " + write.table;
    case WriteKind::Drop: return "drop the table " + write.table;
    case WriteKind::Alter: return "alter the table " + write.table;
  }
  return "change " + write.table;
}

bool IsCancelled(const rt::Error& error) {
  return error.number() == kCanceled && error.source() == kErrorSource;
}

bool IsRefused(const rt::Error& error) {
  return (error.number() == kNotPermitted || error.number() == kTooLarge) && error.source() == kErrorSource;
}

bool Holds(const std::vector<Write>& writes, WriteKind kind, const std::string& table) {
  return std::any_of(writes.begin(), writes.end(),
                     [&](const Write& w) { return w.kind == kind && rt::SameText(w.table, table); });
}

StatementWatch* SetStatementWatch(StatementWatch* watch) { return std::exchange(gWatch, watch); }

// One open SQLite handle, shared by a Database and its record sets; closed with the last.
class Connection : private FunctionFailures {
 public:
  Connection(const std::string& path, int flags) : path_(path), key_(CanonicalKey(path)) {
    // Marked before the engine opens the file, so that no compaction replaces it in between;
    // a file the engine makes is marked once it is there.
    use_.mark(path);
    sqlite3* handle = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
      std::string text = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
      sqlite3_close_v2(handle);
      rt::Raise(kEngineError, kErrorSource, text);
    }
    use_.mark(path);
    handle_ = handle;
    sqlite3_extended_result_codes(handle_, 1);
    // A library that cannot be told to leave the file's code unused opens no file.
    if (!GuardAgainstTheFile(handle_)) {
      sqlite3_close_v2(handle_);
      rt::Raise(kEngineError, kErrorSource,
                "The database engine cannot be told to leave a database's triggers and foreign keys unused");
    }
    sqlite3_hard_heap_limit64(kEngineMemory);
    sqlite3_set_authorizer(handle_, &Connection::Authorize, this);
    sqlite3_progress_handler(handle_, kProgressOperations, &Connection::Progress, this);
    RegisterJetFunctions(handle_, this);
    // The engine tells of every row it changes, however the change comes about.
    observes_ = ChangesAreObserved();
    if (observes_) sqlite3_preupdate_hook(handle_, &Connection::PreUpdate, this);
    // Those that read the schema are prepared once it has been measured.
    for (int i = 0; i < kSchemaCheck; ++i) {
      rc = sqlite3_prepare_v2(handle_, kOwn[i], -1, &own_[i], nullptr);
      if (rc != SQLITE_OK) {
        std::string text = sqlite3_errmsg(handle_);
        for (sqlite3_stmt* made : own_) sqlite3_finalize(made);
        sqlite3_close_v2(handle_);
        rt::Raise(kEngineError, kErrorSource, text);
      }
    }
    std::lock_guard lock(gOpenMutex);
    ++OpenFiles()[key_];
  }
  ~Connection() {
    for (auto& [text, statement] : idle_) sqlite3_finalize(statement);
    for (sqlite3_stmt* statement : own_) sqlite3_finalize(statement);
    sqlite3_close_v2(handle_);
    std::lock_guard lock(gOpenMutex);
    auto it = OpenFiles().find(key_);
    if (it != OpenFiles().end() && --it->second == 0) OpenFiles().erase(it);
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  sqlite3* handle() const { return handle_; }
  const std::string& path() const { return path_; }

  // Sets one of the connection's marks of the statements in hand while it lives.
  class Mark {
   public:
    Mark(const Mark&) = delete;
    Mark& operator=(const Mark&) = delete;

   protected:
    explicit Mark(bool& mark) : mark_(mark) { mark_ = true; }
    ~Mark() { mark_ = false; }

   private:
    bool& mark_;
  };
  // While one lives, statements are the layer's own (a pragma it sets, the compacting copy):
  // they may do what a statement from the file may not, though never inside a trigger or view.
  class Trusted : Mark {
   public:
    explicit Trusted(Connection& c) : Mark(c.trusted_) {}
  };
  // While one lives, statements are the program's own on a scratch table of the temporary
  // database: they may make, write and drop one, which no other statement may.
  class Scratch : Mark {
   public:
    explicit Scratch(Connection& c) : Mark(c.scratch_) {}
  };

  // Prepares exactly one statement and binds `params` to it; the caller hands it back with
  // release(). A statement of the same text that was released before is taken again, reset,
  // instead of being translated and prepared anew: the database run opens the same few
  // statements once for every animal.
  sqlite3_stmt* prepare(const std::string& text, const Params& params, const std::string& queryName = kNoName) {
    startStatement();
    // The layer's own statements, and the program's on its scratch tables, were allowed more than
    // a statement from the file: they are never kept, so no later caller of the same text can step
    // one.
    const bool allowedMore = trusted_ || scratch_;
    if (auto it = allowedMore ? idle_.end() : idle_.find(text); it != idle_.end()) {
      sqlite3_stmt* statement = it->second;
      idle_.erase(it);
      sqlite3_clear_bindings(statement);
      try {
        bind(statement, params);
      } catch (...) {
        release(statement);
        throw;
      }
      return statement;
    }
    sqlite3_stmt* statement = compile(text, queryName);
    try {
      bind(statement, params);
    } catch (...) {
      finalize(statement);
      throw;
    }
    if (!allowedMore) texts_[statement] = text;
    return statement;
  }

  // Binds `params` afresh to a statement that has run.
  void rebind(sqlite3_stmt* statement, const Params& params) {
    startStatement();
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    bind(statement, params);
  }

  // Prepares exactly one statement, binding nothing; the caller hands it to finalize().
  sqlite3_stmt* compile(const std::string& text, const std::string& queryName = kNoName) {
    std::string sql = TranslateJetSql(text).sql;
    RefuseLongStatement(sql);
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    int rc = prepareRaw(sql, &statement, &tail, queryName);
    if (rc != SQLITE_OK) raise(rc);
    if (!statement) rt::Raise(kEngineError, kErrorSource, "The statement is empty");
    std::string rest(tail ? tail : "");
    if (rest.find_first_not_of(" \t\r\n;") != std::string::npos) {
      sqlite3_finalize(statement);
      rt::Raise(kEngineError, kErrorSource, "Only one statement may be run at a time");
    }
    declared_[statement] = declaring_;
    return statement;
  }

  void finalize(sqlite3_stmt* statement) {
    declared_.erase(statement);
    sqlite3_finalize(statement);
  }

  // A statement of prepare() is done with: reset and kept for its text, or finalized when one
  // of that text is kept already.
  void release(sqlite3_stmt* statement) {
    auto text = texts_.find(statement);
    if (text == texts_.end()) {
      finalize(statement);
      return;
    }
    sqlite3_reset(statement);
    if (idle_.size() < kIdleStatements && idle_.emplace(text->second, statement).second) return;
    texts_.erase(text);
    fieldNames_.erase(statement);
    finalize(statement);
  }

  // The field names a record set gave a kept statement, for the next record set of it, as long
  // as the statement's columns are still the same: the engine prepares a statement again when
  // the tables it reads change (a table made anew may change its columns), and counts it.
  const std::vector<std::string>* fieldNames(sqlite3_stmt* statement) const {
    auto it = fieldNames_.find(statement);
    if (it == fieldNames_.end()) return nullptr;
    const FieldNames& f = it->second;
    if (f.preparations != sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0) ||
        static_cast<int>(f.named.size()) != sqlite3_column_count(statement))
      return nullptr;
    return &f.named;
  }
  void rememberFieldNames(sqlite3_stmt* statement, const std::vector<std::string>& names) {
    if (!texts_.count(statement)) return;
    FieldNames& f = fieldNames_[statement];
    f.preparations = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_REPREPARE, 0);
    f.named = names;
  }

 private:
  static constexpr size_t kIdleStatements = 64;
  // A function of the dialect failed, with a number of its own; the engine fails the statement.
  void Failed(int number, const std::string& text) override { refusal_ = {number, text}; }
  void bindValue(sqlite3_stmt* statement, int index, const rt::Variant& value) {
    int rc;
    if (value.isEmpty()) {
      rc = sqlite3_bind_null(statement, index);
    } else if (value.isNumber()) {
      double x = value.toDouble();
      // Whole numbers go in as integers so that keys and counts compare as integers.
      if (std::isfinite(x) && x == std::trunc(x) && std::fabs(x) < 9.0e15)
        rc = sqlite3_bind_int64(statement, index, static_cast<sqlite3_int64>(x));
      else
        rc = sqlite3_bind_double(statement, index, x);
    } else {
      std::string text = value.toText();
      rc = sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    if (rc != SQLITE_OK) raise(rc);
  }

  void bind(sqlite3_stmt* statement, const Params& params) {
    int count = sqlite3_bind_parameter_count(statement);
    std::vector<bool> bound(static_cast<size_t>(count) + 1, false);
    const auto& positional = params.positional();
    if (static_cast<int>(positional.size()) > count)
      rt::Raise(kEngineError, kErrorSource, "More values than the statement has parameters");
    for (size_t i = 0; i < positional.size(); ++i) {
      bindValue(statement, static_cast<int>(i) + 1, positional[i]);
      bound[i + 1] = true;
    }
    for (const auto& [name, value] : params.named()) {
      int index = 0;
      for (const char* prefix : {":", "@", "$"}) {
        index = sqlite3_bind_parameter_index(statement, (prefix + name).c_str());
        if (index) break;
      }
      if (!index) rt::Raise(kItemNotFound, kErrorSource, "The statement has no parameter '" + name + "'");
      bindValue(statement, index, value);
      bound[index] = true;
    }
    // An unset parameter would silently read as NULL; the designed engine refused instead.
    int missing = static_cast<int>(std::count(bound.begin() + 1, bound.end(), false));
    if (missing > 0)
      rt::Raise(kTooFewParameters, kErrorSource, "Too few parameters. Expected " + std::to_string(missing) + ".");
  }

  // Every statement, and every trigger and view it brings in, is checked action by action as it
  // is prepared: stored queries, views and triggers come from the database file, which anyone
  // may have written, and DB Query from the keyboard. They may read and write the file's own
  // tables and make and drop tables, but never reach another file (ATTACH, VACUUM INTO), change
  // how the engine works (a pragma that sets something), run code (a function the program's
  // queries do not use, a virtual table) or change tables the statement does not name: a
  // write inside a trigger (the engine names the trigger in `inner`) or on a second table (a
  // foreign key's action, which the engine codes into the statement that fires it; a
  // statement of its own writes one table only). With the file's triggers and foreign keys
  // switched off on the connection neither is ever coded; the check stays behind that. What the
  // statement itself changes (outside any trigger) is noted: the rows the engine then changes are
  // held against it.
  static int Authorize(void* self, int action, const char* first, const char* second, const char* database,
                       const char* inner) {
    auto* c = static_cast<Connection*>(self);
    if (c->stepping_) c->reprepared_ = true;
    auto refuse = [c](std::string text, int number = kNotPermitted) {
      c->refusal_ = {number, std::move(text)};
      return SQLITE_DENY;
    };
    if (c->trusted_ && !inner) return SQLITE_OK;
    const std::string one = first ? first : "", two = second ? second : "";
    // A name means one table: a temporary table, view, index or trigger of a statement of the
    // file would stand in for the file's own of that name, and its writes would pass unseen.
    if (!c->scratch_ || inner) {
      if (const std::string touching = TemporaryObjectTouched(action, one, two, database); !touching.empty())
        return refuse(What(*c->naming_) + " would " + touching +
                      ", and only the program's own statements make, change or drop temporary tables, views, "
                      "indexes and triggers, so that each name means the database's own table");
    }
    switch (action) {
      case SQLITE_ATTACH:
      case SQLITE_DETACH:
        return refuse("A statement may not reach another database file");
      case SQLITE_PRAGMA:
        return IsReadingPragma(first, second) ? SQLITE_OK : refuse("The pragma " + one + " may only be read");
      case SQLITE_FUNCTION:
        if (IsPermittedFunction(two)) {
          // A view's calls by their number of arguments, which the engine does not tell; the
          // statement's own were read before it was prepared.
          if (inner) {
            const auto calls = c->innerCalls_.find(rt::LowerCase(inner));
            if (calls != c->innerCalls_.end()) {
              const auto named = calls->second.find(rt::LowerCase(two));
              if (named != calls->second.end())
                if (std::string other = OtherArgumentCounts({*named}); !other.empty()) return refuse(std::move(other));
            }
          }
          return SQLITE_OK;
        }
        if (c->altering_ && std::any_of(std::begin(kAlteringFunctions), std::end(kAlteringFunctions),
                                        [&two](const char* f) { return rt::SameText(two, f); }))
          return SQLITE_OK;
        return refuse("The function " + two + " is not one of the functions this program's queries use");
      case SQLITE_ALTER_TABLE:
        if (!IsOwnDatabase(first)) return refuse("Only the database file itself may be used");
        c->altering_ = true;
        if (!inner) c->declaring_.makesSchema = true;
        c->collect(WriteKind::Alter, first, two);
        return SQLITE_OK;
      case SQLITE_CREATE_TABLE:
      case SQLITE_CREATE_INDEX:
        // Its expressions are measured with the schema's once it is made.
        if (!IsOwnDatabase(database)) return refuse("Only the database file itself may be used");
        if (!inner) c->declaring_.makesSchema = true;
        return SQLITE_OK;
      case SQLITE_TRANSACTION:
        // Only the program's own statements may; a stored query is refused when it runs.
        c->declaring_.controls = one == "BEGIN" ? "begin a transaction"
                                 : one == "COMMIT" ? "commit a transaction"
                                                   : "roll back a transaction";
        return SQLITE_OK;
      case SQLITE_SAVEPOINT:
        c->declaring_.controls = (one == "BEGIN"     ? "make the savepoint "
                                  : one == "RELEASE" ? "release the savepoint "
                                                     : "roll back to the savepoint ") +
                                 two;
        return SQLITE_OK;
      case SQLITE_CREATE_VTABLE:
      case SQLITE_DROP_VTABLE:
        return refuse("Virtual tables are refused: they run code from outside the database file");
      case SQLITE_CREATE_VIEW:
      case SQLITE_CREATE_TEMP_VIEW:
      case SQLITE_CREATE_TRIGGER:
      case SQLITE_CREATE_TEMP_TRIGGER:
        if (!IsOwnDatabase(database)) return refuse("Only the database file itself may be used");
        if (!inner) c->declaring_.makesSchema = true;
        return SQLITE_OK;
      case SQLITE_INSERT:
      case SQLITE_UPDATE:
      case SQLITE_DELETE:
      case SQLITE_DROP_TABLE:
      case SQLITE_DROP_TEMP_TABLE: {
        if (!IsOwnDatabase(database)) return refuse("Only the database file itself may be used");
        if (IsEngineTable(first)) return SQLITE_OK;
        // What the trigger or the foreign key action would do, and when.
        auto doing = [&] {
          const WriteKind kind = action == SQLITE_INSERT   ? WriteKind::Insert
                                 : action == SQLITE_UPDATE ? WriteKind::Update
                                 : action == SQLITE_DELETE ? WriteKind::Delete
                                                           : WriteKind::Drop;
          const std::string& name = *c->naming_;
          return "it would " + Describe({kind, one}) + " when " +
                 (name.empty() ? std::string("the statement") : "the query " + name) + " runs";
        };
        if (inner)
          return refuse("The trigger " + std::string(inner) + " of the database would change the table " + one + ": " +
                        doing() + ", and a database's own triggers may not change its tables");
        if (c->written_.empty()) {
          c->written_ = one;
        } else if (!rt::SameText(c->written_, one)) {
          return refuse("Changing " + c->written_ + " would change the table " + one +
                        " through a foreign key action of the database: " + doing() + ", and such actions are refused");
        }
        c->declaring_.changesRows = true;
        switch (action) {
          case SQLITE_INSERT: c->declare(WriteKind::Insert, database, one); break;
          case SQLITE_DELETE: c->declare(WriteKind::Delete, database, one); break;
          case SQLITE_DROP_TABLE: c->collect(WriteKind::Drop, database, one); break;
          case SQLITE_UPDATE:
            // A key column is looked up once the statement is prepared: the engine may not be
            // asked about its schema from inside the authorizer.
            if (c->collecting_ && IsMainDatabase(database)) c->updatedColumns_.emplace_back(one, two);
            c->declare(WriteKind::Update, database, one);
            break;
          default: break;  // a temporary table is no table of the file
        }
        return SQLITE_OK;
      }
      default:
        return IsOwnDatabase(database) ? SQLITE_OK : refuse("Only the database file itself may be used");
    }
  }

  // What the action would do to the temporary database, in words; "" for nothing.
  static std::string TemporaryObjectTouched(int action, const std::string& first, const std::string& second,
                                            const char* database) {
    const bool temporary = database && rt::SameText(database, "temp");
    switch (action) {
      case SQLITE_CREATE_TEMP_TABLE: return "make the temporary table " + first;
      case SQLITE_CREATE_TEMP_VIEW: return "make the temporary view " + first;
      case SQLITE_CREATE_TEMP_INDEX: return "make the temporary index " + first;
      case SQLITE_CREATE_TEMP_TRIGGER: return "make the temporary trigger " + first;
      case SQLITE_DROP_TEMP_TABLE: return "drop the temporary table " + first;
      case SQLITE_DROP_TEMP_VIEW: return "drop the temporary view " + first;
      case SQLITE_DROP_TEMP_INDEX: return "drop the temporary index " + first;
      case SQLITE_DROP_TEMP_TRIGGER: return "drop the temporary trigger " + first;
      case SQLITE_CREATE_TABLE: return temporary ? "make the temporary table " + first : "";
      case SQLITE_CREATE_VIEW: return temporary ? "make the temporary view " + first : "";
      case SQLITE_CREATE_INDEX: return temporary ? "make the temporary index " + first : "";
      case SQLITE_CREATE_TRIGGER: return temporary ? "make the temporary trigger " + first : "";
      case SQLITE_DROP_TABLE: return temporary ? "drop the temporary table " + first : "";
      case SQLITE_DROP_VIEW: return temporary ? "drop the temporary view " + first : "";
      case SQLITE_DROP_INDEX: return temporary ? "drop the temporary index " + first : "";
      case SQLITE_DROP_TRIGGER: return temporary ? "drop the temporary trigger " + first : "";
      case SQLITE_ALTER_TABLE: return rt::SameText(first, "temp") ? "alter the temporary table " + second : "";
      case SQLITE_INSERT:
      case SQLITE_UPDATE:
      case SQLITE_DELETE:
        // The engine's own rows of the temporary schema change only with an object above.
        return temporary && !IsEngineTable(first.c_str()) ? "change rows of the temporary table " + first : "";
      default: return "";
    }
  }

  // With attaching refused only the file's own database and the temporary one exist.
  static bool IsOwnDatabase(const char* database) {
    return !database || rt::SameText(database, "main") || rt::SameText(database, "temp");
  }
  static bool IsMainDatabase(const char* database) { return !database || rt::SameText(database, "main"); }

  // Notes a write of the statement being prepared for writesOf(), when it asks.
  void collect(WriteKind kind, const char* database, const std::string& table) {
    if (collecting_ && IsMainDatabase(database)) collecting_->push_back({kind, table});
  }
  // Notes a change of rows the statement being prepared names itself, and collects it.
  void declare(WriteKind kind, const char* database, const std::string& table) {
    if (IsMainDatabase(database) && !Holds(declaring_.writes, kind, table)) declaring_.writes.push_back({kind, table});
    collect(kind, database, table);
  }

  // The progress handler: the engine's operations go on while it returns 0.
  static int Progress(void* self) {
    if (!gWatch) return 0;
    auto* c = static_cast<Connection*>(self);
    c->watched_ = true;
    const std::chrono::duration<double> running = std::chrono::steady_clock::now() - c->stepStarted_;
    return gWatch->Cancel(running.count()) ? 1 : 0;
  }

  // The pre-update hook: called for every row the engine is about to insert, update or delete
  // in a table of the file or of the temporary database, also for a row deleted because a row
  // written meets it on a key that replaces on conflict, and with a depth above 0 for a row
  // changed by a trigger or a foreign key action (which the connection no longer runs). Called
  // for every row, so it only notes each kind of change once.
  static void PreUpdate(void* self, sqlite3* handle, int op, const char* database, const char* table,
                        sqlite3_int64, sqlite3_int64) {
    auto* c = static_cast<Connection*>(self);
    const bool deep = sqlite3_preupdate_depth(handle) > 0;
    if (table == c->seenTable_ && op == c->seenOp_ && deep == c->seenDeep_) return;
    c->seenTable_ = table;
    c->seenOp_ = op;
    c->seenDeep_ = deep;
    // The temporary database holds only what the program and its queries made for a while.
    if (std::strcmp(database, "main") != 0 || c->trusted_) return;
    const Change change{op == SQLITE_INSERT ? WriteKind::Insert : op == SQLITE_DELETE ? WriteKind::Delete
                                                                                       : WriteKind::Update,
                        table, deep};
    // A statement that says it changes no rows runs under no savepoint: it is stopped, and the
    // engine rolls back what it changed, with its transaction.
    if (!c->guarding_) {
      if (c->refusal_.text.empty()) {
        c->refusal_ = {kNotPermitted, What(*c->naming_) + " would " + Describe({change.kind, change.table}) +
                                          ", which it does not ask for; it was refused and changed nothing."};
        sqlite3_interrupt(handle);
      }
      return;
    }
    if (std::find(c->observed_.begin(), c->observed_.end(), change) == c->observed_.end())
      c->observed_.push_back(change);
  }

 public:
  // Every statement the layer prepares goes through here, so that the authorizer judges it
  // on its own (the table it writes is its first write). `queryName` names a stored query's
  // text in what is said of it.
  int prepareRaw(const std::string& sql, sqlite3_stmt** statement, const char** tail,
                 const std::string& queryName = kNoName) {
    startStatement();
    naming_ = &queryName;
    // The numbers of arguments of the statement's calls, and of its views', which the engine does
    // not tell the authorizer; and the expressions of a table or an index it makes, before the
    // engine evaluates them for the rows there are.
    if (std::string other = OtherArgumentCounts(FunctionCallsIn(sql)); !other.empty()) {
      refusal_ = {kNotPermitted, std::move(other)};
      *statement = nullptr;
      return SQLITE_AUTH;
    }
    if (const std::string beyond = StatementExpressionsBeyondBounds(sql); !beyond.empty()) {
      refusal_ = {kTooLarge, What(queryName) + " would make " + beyond + ", far beyond any feedlot database; it is refused"};
      *statement = nullptr;
      return SQLITE_AUTH;
    }
    if (schemaMeasured_) readInnerCalls();
    ResetMemoryPeaks();
    const int rc = sqlite3_prepare_v2(handle_, sql.c_str(), static_cast<int>(sql.size()), statement, tail);
    refuseLongProgram(rc);
    return rc;
  }

  // The file's schema passed its bounds (SchemaBeyondBounds): statements may have the engine read it.
  void schemaMeasured() { schemaMeasured_ = true; }

  // The calls of the file's views and triggers, read again when the schema changed since.
  void readInnerCalls() {
    const SchemaVersions versions = schemaVersions();
    if (innerCallsRead_ && versions == innerCallsVersions_) return;
    innerCalls_.clear();
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(handle_,
                           "SELECT name, sql FROM sqlite_master WHERE type IN ('view', 'trigger') COLLATE NOCASE "
                           "UNION ALL SELECT name, sql FROM sqlite_temp_master WHERE type IN ('view', 'trigger') "
                           "COLLATE NOCASE",
                           -1, &statement, nullptr) != SQLITE_OK) {
      sqlite3_finalize(statement);
      raise(sqlite3_errcode(handle_));
    }
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
      const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
      if (name && text) innerCalls_[rt::LowerCase(name)] = FunctionCallsIn(text);
    }
    sqlite3_finalize(statement);
    if (rc != SQLITE_DONE) RaiseEngine(handle_, rc);
    innerCallsVersions_ = versions;
    innerCallsRead_ = true;
  }

  // One step of a statement; the engine may prepare it again inside, after the tables changed.
  // `queryName` names a stored query's text in what is said of it.
  int step(sqlite3_stmt* statement, const std::string& queryName = kNoName) {
    startStatement();
    naming_ = &queryName;
    stepStarted_ = std::chrono::steady_clock::now();
    watched_ = false;
    seenTable_ = nullptr;
    stepping_ = true;
    reprepared_ = false;
    ResetMemoryPeaks();
    const int rc = sqlite3_step(statement);
    stepping_ = false;
    // A statement that failed may have ended the program's transaction with it: the engine rolled
    // all of it back. (One that ran to its end and ended it was the program's own COMMIT or
    // ROLLBACK.)
    if (holding_ && sqlite3_get_autocommit(handle_)) {
      if (rc == SQLITE_ROW || rc == SQLITE_DONE) holding_ = false;
      else ended_ = true;
    }
    if (reprepared_) declared_[statement] = declaring_;
    if (reprepared_) refuseLongProgram(rc);
    if (watched_ && gWatch) gWatch->StepEnded();
    watched_ = false;
    return rc;
  }

  // Runs a statement of prepare() or compile(), bound already, to its end: its rows are passed
  // over, and a statement whose rows never end is stopped as a record set is. The result is the
  // number of rows it changed. A statement that says it changes rows runs under a savepoint:
  // when it changed rows otherwise than it says (a row its table replaced on conflict, a row
  // changed by a trigger or a foreign key action), or made a view or a trigger that passes the
  // schema's bounds, it is rolled back to the savepoint and refused. The statement is left for
  // the caller to reset or release. With `mostRows` 0 or more, a statement that changed more
  // rows than that is undone and refused as well.
  int64_t run(sqlite3_stmt* statement, const std::string& queryName, int64_t mostRows = -1) {
    const auto declared = declared_.find(statement);
    if (declared != declared_.end() && !queryName.empty()) refuseTransactionControl(declared->second.controls, queryName);
    const bool guarded = !trusted_ && declared != declared_.end() &&
                         ((observes_ && declared->second.changesRows) || declared->second.makesSchema ||
                          mostRows >= 0);
    if (guarded) savepoint(kBegin);
    observed_.clear();
    guarding_ = guarded;
    int64_t changed = 0;
    try {
      int rc;
      for (int64_t rows = 0; (rc = step(statement, queryName)) == SQLITE_ROW;) {
        if (++rows > kMostRows)
          rt::Raise(kTooLarge, kErrorSource,
                    "The statement gives more than " + std::to_string(kMostRows) + " rows, more than any feedlot has");
      }
      guarding_ = false;
      if (rc != SQLITE_DONE) raise(rc);
      changed = sqlite3_changes64(handle_);
      if (guarded) {
        refuseUnasked(statement, queryName);
        if (mostRows >= 0 && changed > mostRows) refuseMoreRows(statement, changed, mostRows);
        savepoint(kRelease);
      }
    } catch (...) {
      guarding_ = false;
      if (guarded) {
        sqlite3_reset(statement);
        undo();
      }
      throw;
    }
    return changed;
  }

  // Prepares, runs and hands back one statement; the result is as run()'s.
  int64_t execute(const std::string& text, const Params& params, const std::string& queryName = kNoName,
                  int64_t mostRows = -1) {
    sqlite3_stmt* statement = prepare(text, params, queryName);
    int64_t changed;
    try {
      changed = run(statement, queryName, mostRows);
    } catch (...) {
      release(statement);
      throw;
    }
    release(statement);
    return changed;
  }

  [[noreturn]] void raise(int code) { RaiseEngine(handle_, code, refusal_); }

  // What the views and common table expressions of a statement expand to is copied into its
  // program wherever they are read, and the engine runs the program's opening and closing of the
  // tables it reads without calling the watch, each taking longer the more are open: a statement
  // whose program passes the bound is refused when the engine prepares it (code: how preparing,
  // or preparing again, ended).
  void refuseLongProgram(int code) {
    if (PassedInstructionRoom(code))
      refusal_ = {kTooLarge, What(*naming_) + " expands to more than " + std::to_string(kMostStatementInstructions) +
                                 " instructions of the database engine, far more than any query of this program; it "
                                 "is refused"};
  }

  // What the statement would do to a transaction or savepoint, in words; "" for nothing.
  const std::string& transactionControl(sqlite3_stmt* statement) const {
    const auto declared = declared_.find(statement);
    return declared == declared_.end() ? kNoName : declared->second.controls;
  }

  // The writes of a statement, by preparing it with the authorizer taking note; kept by text for
  // as long as the schema is as it was when they were read: what a name means, and which columns
  // are keys, may change with it.
  std::vector<Write> writesOf(const std::string& text, const std::string& queryName) {
    refuseAfterEnd();
    const SchemaVersions versions = schemaVersions();
    if (auto it = writes_.find(text); it != writes_.end()) {
      if (it->second.versions == versions) return it->second.writes;
      writes_.erase(it);
    }
    std::vector<Write> found;
    updatedColumns_.clear();
    collecting_ = &found;
    sqlite3_stmt* statement = nullptr;
    try {
      statement = compile(text, queryName);
    } catch (...) {
      collecting_ = nullptr;
      throw;
    }
    collecting_ = nullptr;
    finalize(statement);
    // A row given a key another row holds replaces that row under UPDATE OR REPLACE, and the
    // authorizer hears only of the update: a changed key counts as deleting and inserting.
    for (const auto& [table, column] : updatedColumns_) {
      int primaryKey = 0;
      if (sqlite3_table_column_metadata(handle_, "main", table.c_str(), column.c_str(), nullptr, nullptr, nullptr,
                                        &primaryKey, nullptr) == SQLITE_OK &&
          primaryKey) {
        found.push_back({WriteKind::Delete, table});
        found.push_back({WriteKind::Insert, table});
      }
    }
    auto before = [](const Write& a, const Write& b) {
      if (a.kind != b.kind) return a.kind < b.kind;
      return rt::LowerCase(a.table) < rt::LowerCase(b.table);
    };
    std::stable_sort(found.begin(), found.end(), before);
    found.erase(std::unique(found.begin(), found.end(),
                            [](const Write& a, const Write& b) { return a.kind == b.kind && rt::SameText(a.table, b.table); }),
                found.end());
    for (const auto& updated : updatedColumns_) {
      for (Write& w : found) {
        if (w.kind != WriteKind::Update || !rt::SameText(w.table, updated.first)) continue;
        if (std::none_of(w.columns.begin(), w.columns.end(),
                         [&updated](const std::string& c) { return rt::SameText(c, updated.second); }))
          w.columns.push_back(updated.second);
      }
    }
    updatedColumns_.clear();
    if (writes_.size() >= kKeptWrites) writes_.clear();
    writes_.emplace(text, KeptWrites{versions, found});
    return found;
  }

  // The program's transaction: begun, and ended by the program (endTransaction).
  void beginTransaction() {
    execute("BEGIN", {});
    holding_ = true;
  }
  bool transactionEnded() const { return holding_ && ended_; }
  void endTransaction(bool commit) {
    if (ended_) {
      holding_ = ended_ = false;
      if (commit) raiseEnded("there was nothing left to store");
      return;
    }
    const bool held = std::exchange(holding_, false);
    try {
      execute(commit ? "COMMIT" : "ROLLBACK", {});
    } catch (...) {
      // Still open, to be ended again; or ended by the engine with the failure.
      if (!sqlite3_get_autocommit(handle_)) {
        holding_ = held;
      } else if (commit && held) {
        holding_ = ended_ = true;
      }
      throw;
    }
  }

 private:

  [[noreturn]] static void raiseEnded(const std::string& then) {
    rt::Raise(kTransactionEnded, kErrorSource,
              "The database engine ended the transaction when a statement in it failed, and took back everything "
              "written in it; " + then);
  }
  // Nothing runs outside the program's transaction as if it were inside it.
  void refuseAfterEnd() const {
    if (ended_) raiseEnded("nothing more runs until the operation ends");
  }

  // A statement of the program's that changed more rows than the record it writes.
  [[noreturn]] void refuseMoreRows(sqlite3_stmt* statement, int64_t changed, int64_t mostRows) {
    const std::vector<Write>& writes = declared_[statement].writes;
    const std::string table = writes.empty() ? std::string("its table") : writes.front().table;
    rt::Raise(kNotPermitted, kErrorSource,
              "The statement would change " + std::to_string(changed) + " rows of " + table + " where it writes " +
                  (mostRows == 1 ? std::string("one record") : std::to_string(mostRows) + " rows") +
                  " (the database holds its key more than once); it was refused and changed nothing.");
  }

  // The schema's versions of the file and of the temporary database, which the engine changes
  // with every table, view, index or trigger made, dropped or altered. The engine takes in a
  // schema another program changed only when a statement reads it (preparing one does not), so
  // the schema is read first: what is then prepared is prepared against the schema as it is.
  using SchemaVersions = std::pair<int64_t, int64_t>;
  SchemaVersions schemaVersions() {
    auto read = [this](int which) {
      sqlite3_stmt*& statement = own_[which];
      if (!statement) {
        const int prepared = sqlite3_prepare_v2(handle_, kOwn[which], -1, &statement, nullptr);
        if (prepared != SQLITE_OK) raise(prepared);
      }
      const int rc = sqlite3_step(statement);
      const int64_t value = rc == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : 0;
      const std::string text = rc == SQLITE_ROW || rc == SQLITE_DONE ? "" : sqlite3_errmsg(handle_);
      sqlite3_reset(statement);
      if (!text.empty()) RaiseEngineText(rc, text);
      return value;
    };
    read(kSchemaCheck);
    return {read(kMainSchemaVersion), read(kTemporarySchemaVersion)};
  }

  void startStatement() {
    refuseAfterEnd();
    written_.clear();
    refusal_ = {};
    altering_ = false;
    declaring_ = {};
  }

  enum Savepoint { kBegin, kRelease, kRollBack };
  // Steps the layer's savepoint statement; a failure raises the engine's words.
  void savepoint(Savepoint which) {
    sqlite3_stmt* statement = own_[which];
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) {
      sqlite3_reset(statement);
      return;
    }
    const std::string text = sqlite3_errmsg(handle_);
    sqlite3_reset(statement);
    RaiseEngineText(rc, text);
  }
  // Back to the savepoint and out of it. A failure is passed over: the engine may have ended
  // the transaction itself, with the savepoint, on the failure that undoes the statement.
  void undo() {
    for (Savepoint which : {kRollBack, kRelease}) {
      sqlite3_step(own_[which]);
      sqlite3_reset(own_[which]);
    }
  }

  // A stored query's text (named by `queryName`) that would begin, commit or roll back a
  // transaction or a savepoint is refused before it runs: the program's own transaction around
  // its queries would end part-way, and what the program then rolls back would stay written.
  static void refuseTransactionControl(const std::string& controls, const std::string& queryName) {
    if (controls.empty()) return;
    rt::Raise(kNotPermitted, kErrorSource,
              What(queryName) + " would " + controls +
                  ", and only the program itself begins, commits and rolls back its transactions and savepoints; it "
                  "was refused and changed nothing.");
  }

  // Raises when the rows the statement changed are not the rows it says it changes, or when
  // it made a view or a trigger that passes the bounds of the schema.
  void refuseUnasked(sqlite3_stmt* statement, const std::string& queryName) {
    const Declared& declared = declared_[statement];
    for (const Change& change : observed_) {
      if (!change.deep && Holds(declared.writes, change.kind, change.table)) continue;
      const std::string changing = What(queryName) + " would " + Describe({change.kind, change.table});
      if (change.deep)
        rt::Raise(kNotPermitted, kErrorSource,
                  changing + " through a trigger or a foreign key action of the database; it was refused and changed "
                             "nothing.");
      rt::Raise(kNotPermitted, kErrorSource,
                changing + (change.kind == WriteKind::Delete ? " (rows replaced on conflict)" : "") +
                    ", which it does not ask for; it was refused and changed nothing.");
    }
    if (declared.makesSchema) {
      const std::string beyond = SchemaBeyondBounds(schemaObjects());
      if (!beyond.empty())
        rt::Raise(kTooLarge, kErrorSource,
                  What(queryName) + " would leave the database holding " + beyond +
                      "; it was refused and changed nothing.");
    }
  }

  // The tables, views, indexes and triggers of the file and of the temporary database.
  std::vector<SchemaObject> schemaObjects() {
    sqlite3_stmt* statement = nullptr;
    int rc = prepareRaw("SELECT type, name, tbl_name, sql FROM sqlite_master UNION ALL "
                        "SELECT type, name, tbl_name, sql FROM sqlite_temp_master",
                        &statement, nullptr);
    if (rc != SQLITE_OK) raise(rc);
    std::vector<SchemaObject> objects;
    auto text = [statement](int column) {
      const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
      return std::string(value ? value : "");
    };
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) objects.push_back({text(0), text(1), text(2), text(3)});
    if (rc != SQLITE_DONE) {
      const std::string message = sqlite3_errmsg(handle_);
      sqlite3_finalize(statement);
      RaiseEngineText(rc, message);
    }
    sqlite3_finalize(statement);
    return objects;
  }

  // Far more texts than the template has stored queries.
  static constexpr size_t kKeptWrites = 512;
  // About a thousandth of a second of the engine's work between two calls of the watch.
  static constexpr int kProgressOperations = 10000;

  // What a statement says it changes, as the authorizer heard it while the statement was prepared.
  struct Declared {
    std::vector<Write> writes;  // the kinds of change of rows, on tables of the file
    bool changesRows = false;   // it inserts, updates or deletes rows, or drops a table
    bool makesSchema = false;   // it makes a view or a trigger
    std::string controls;       // what it does to a transaction or a savepoint, in words
  };
  // A kind of change the pre-update hook told of while a statement ran.
  struct Change {
    WriteKind kind;
    std::string table;
    bool deep;  // made by a trigger or a foreign key action
    bool operator==(const Change& other) const {
      return kind == other.kind && deep == other.deep && table == other.table;
    }
  };

  // Declared first: other copies of the program see the file open until the handle is closed.
  FileUse use_;
  std::string path_;
  std::string key_;
  sqlite3* handle_ = nullptr;
  bool trusted_ = false;
  bool scratch_ = false;   // the statement in hand is the program's own on a scratch table
  bool holding_ = false;   // the program's transaction is open, or was until the engine ended it
  bool ended_ = false;     // the engine ended the program's transaction by itself
  bool observes_ = false;  // the pre-update hook tells of every row changed
  std::string written_;   // the table the statement being prepared writes, "" before its first write
  Refusal refusal_;       // why the layer refused the statement in hand
  bool altering_ = false; // the statement being prepared is an ALTER TABLE
  Declared declaring_;    // what the statement being prepared says it changes
  std::unordered_map<sqlite3_stmt*, Declared> declared_;  // what each prepared statement says it changes
  std::vector<Write>* collecting_ = nullptr;  // where writesOf() has the authorizer note the writes
  std::vector<std::pair<std::string, std::string>> updatedColumns_;  // table and column, for writesOf()
  struct KeptWrites {
    SchemaVersions versions;  // of the schema they were read from
    std::vector<Write> writes;
  };
  std::map<std::string, KeptWrites> writes_;  // what writesOf() found, by text
  // The layer's own statements, prepared once: begin, release and roll back to the savepoint of
  // run(); read the schema afresh where another program changed it; and read the schema's
  // versions of the file and of the temporary database.
  static constexpr int kOwnStatements = 6;
  enum { kSchemaCheck = 3, kMainSchemaVersion = 4, kTemporarySchemaVersion = 5 };
  static constexpr const char* kOwn[kOwnStatements] = {
      "SAVEPOINT ruvx_statement",   "RELEASE ruvx_statement",
      "ROLLBACK TO ruvx_statement", "SELECT 1 FROM main.sqlite_master UNION ALL SELECT 1 FROM temp.sqlite_master",
      "PRAGMA main.schema_version", "PRAGMA temp.schema_version"};
  sqlite3_stmt* own_[kOwnStatements] = {};
  bool guarding_ = false;            // the statement in hand runs under that savepoint
  std::vector<Change> observed_;     // the kinds of change the statement in hand made
  const char* seenTable_ = nullptr;  // the last change told of, passed over when it comes again
  int seenOp_ = 0;
  bool seenDeep_ = false;
  const std::string* naming_ = &kNoName;  // the stored query the statement in hand is, if any
  bool stepping_ = false;    // a statement is being stepped
  bool reprepared_ = false;  // the engine prepared it again in this step
  // The calls each view and trigger of the file makes (FunctionCallsIn), by its name in lower case,
  // as the schema of the versions below has them.
  std::unordered_map<std::string, std::map<std::string, std::set<int>>> innerCalls_;
  SchemaVersions innerCallsVersions_;
  bool innerCallsRead_ = false;
  bool schemaMeasured_ = false;  // the file's schema passed its bounds: statements may read it
  std::chrono::steady_clock::time_point stepStarted_ = std::chrono::steady_clock::now();
  bool watched_ = false;  // the watch heard of the step in hand
  std::map<sqlite3_stmt*, std::string> texts_;          // the text of each statement prepare() made
  std::map<std::string, sqlite3_stmt*> idle_;           // released statements, by text
  struct FieldNames {
    int preparations = 0;  // the statement's preparations again when it was named
    std::vector<std::string> named;
  };
  std::map<sqlite3_stmt*, FieldNames> fieldNames_;
};

bool IsOpenInThisProgram(const std::string& path) {
  std::string key = CanonicalKey(path);
  std::lock_guard lock(gOpenMutex);
  return OpenFiles().count(key) != 0;
}

FieldType FieldTypeOfDeclaration(const std::string& declaredType) {
  const std::string t = rt::UpperCase(declaredType);
  auto has = [&t](const char* part) { return t.find(part) != std::string::npos; };
  if (has("BOOL") || has("YESNO") || t == "BIT") return FieldType::Boolean;
  if (has("DATE") || has("TIME")) return FieldType::Date;
  if (has("CURRENCY") || has("MONEY")) return FieldType::Currency;
  if (has("DOUBLE") || has("REAL") || has("FLOAT")) return FieldType::Double;
  if (has("SINGLE")) return FieldType::Single;
  if (has("SHORT") || has("SMALLINT")) return FieldType::Integer;
  if (has("INT") || has("LONG") || has("COUNTER") || has("AUTOINCREMENT")) return FieldType::Long;
  if (has("CHAR") || has("TEXT") || has("CLOB") || has("MEMO")) return FieldType::Text;
  return FieldType::Other;
}

// ---- RecordSet ----

RecordSet::RecordSet(std::shared_ptr<Connection> connection, sqlite3_stmt* statement, std::string queryName)
    : connection_(std::move(connection)), statement_(statement), eof_(false), queryName_(std::move(queryName)) {
  try {
    // The program only reads a record set: a statement that would write (a stored query
    // changed into DELETE ... RETURNING, or into DROP TABLE) is refused before it runs.
    if (!sqlite3_stmt_readonly(statement_))
      rt::Raise(kNotPermitted, kErrorSource,
                what() + " would change the database where the program only reads it, and is refused");
    // The engine counts these as reading, though they end what the program has written.
    if (const std::string& controls = connection_->transactionControl(statement_); !controls.empty())
      rt::Raise(kNotPermitted, kErrorSource,
                what() + " would " + controls + " where the program only reads the database, and is refused");
    step();
  } catch (...) {
    connection_->release(statement_);
    statement_ = nullptr;
    throw;
  }
  // Named after the first step: a kept statement whose tables changed is prepared again there.
  int count = sqlite3_column_count(statement_);
  const std::vector<std::string>* known = connection_->fieldNames(statement_);
  if (known && static_cast<int>(known->size()) == count) {  // the checked names of a kept statement
    names_ = *known;
  } else {
    nameFields();
    connection_->rememberFieldNames(statement_, names_);
  }
}

void RecordSet::nameFields() {
  const int count = sqlite3_column_count(statement_);
  names_.clear();
  for (int i = 0; i < count; ++i) names_.push_back(sqlite3_column_name(statement_, i));
  // A name two fields share is given each field with its table in front.
  std::map<std::string, int> uses;
  std::vector<std::string> folded(names_.size());
  for (int i = 0; i < count; ++i) ++uses[folded[i] = rt::LowerCase(names_[i])];
  for (int i = 0; i < count; ++i) {
    const char* table = sqlite3_column_table_name(statement_, i);
    if (table && uses[folded[i]] > 1) names_[i] = std::string(table) + "." + names_[i];
  }
}

RecordSet::RecordSet(RecordSet&& other) noexcept
    : connection_(std::move(other.connection_)),
      statement_(other.statement_),
      eof_(other.eof_),
      names_(std::move(other.names_)),
      queryName_(std::move(other.queryName_)),
      rows_(other.rows_),
      handed_(other.handed_),
      countedRow_(other.countedRow_) {
  other.statement_ = nullptr;
}

RecordSet& RecordSet::operator=(RecordSet&& other) noexcept {
  if (this != &other) {
    close();
    connection_ = std::move(other.connection_);
    statement_ = other.statement_;
    eof_ = other.eof_;
    names_ = std::move(other.names_);
    queryName_ = std::move(other.queryName_);
    rows_ = other.rows_;
    handed_ = other.handed_;
    countedRow_ = other.countedRow_;
    other.statement_ = nullptr;
  }
  return *this;
}

std::string RecordSet::what() const { return What(queryName_); }

RecordSet::~RecordSet() { close(); }

void RecordSet::close() {
  if (statement_) connection_->release(statement_);
  statement_ = nullptr;
  eof_ = true;
  connection_.reset();
}

void RecordSet::step() {
  int rc = connection_->step(statement_, queryName_);
  if (rc == SQLITE_ROW) {
    // A query whose rows never end (a recursive view, a cross join in place of a table)
    // stops here rather than where the memory of the rows read ends.
    if (++rows_ <= kMostRows) return;
    eof_ = true;
    rt::Raise(kTooLarge, kErrorSource,
              what() + " gives more than " + std::to_string(kMostRows) + " rows, more than any feedlot has");
  }
  eof_ = true;
  if (rc != SQLITE_DONE) connection_->raise(rc);
}

void RecordSet::moveNext() {
  if (eof()) rt::Raise(kItemNotFound, kErrorSource, "No current record.");
  step();
}

int RecordSet::fieldCount() const { return statement_ ? sqlite3_column_count(statement_) : 0; }

std::string RecordSet::fieldName(int index) const {
  if (index < 0 || index >= fieldCount()) rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  return names_[static_cast<size_t>(index)];
}

FieldType RecordSet::fieldType(int index) const {
  if (index < 0 || index >= fieldCount()) rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  const char* declared = sqlite3_column_decltype(statement_, index);
  return declared ? FieldTypeOfDeclaration(declared) : FieldType::Other;
}

std::string RecordSet::fieldTable(int index) const {
  if (index < 0 || index >= fieldCount()) rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  const char* table = sqlite3_column_table_name(statement_, index);
  return table ? table : "";
}

std::string RecordSet::fieldDescription(int index) const {
  std::string table = fieldTable(index);
  const char* origin = sqlite3_column_origin_name(statement_, index);
  if (table.empty() || !origin) return "";
  // A database that was never given a property has no table of them.
  sqlite3_stmt* probe = nullptr;
  std::string probeSql = std::string("SELECT 1 FROM ") + kFieldPropertyTable;
  int rc = connection_->prepareRaw(probeSql, &probe, nullptr);
  sqlite3_finalize(probe);
  if (rc != SQLITE_OK) return "";
  sqlite3_stmt* lookup = connection_->prepare(std::string("SELECT Description FROM ") + kFieldPropertyTable +
                                                  " WHERE TableName = ? AND FieldName = ?",
                                              Params{table, std::string(origin)});
  std::string text;
  if (connection_->step(lookup) == SQLITE_ROW && sqlite3_column_text(lookup, 0))
    text = reinterpret_cast<const char*>(sqlite3_column_text(lookup, 0));
  connection_->release(lookup);
  return text;
}

int RecordSet::indexOf(const std::string& name) const {
  for (int i = 0; i < fieldCount(); ++i)
    if (rt::SameText(names_[static_cast<size_t>(i)], name)) return i;
  size_t dot = name.find('.');
  if (dot != std::string::npos) {
    std::string table = name.substr(0, dot), field = name.substr(dot + 1);
    for (int i = 0; i < fieldCount(); ++i) {
      const char* origin = sqlite3_column_table_name(statement_, i);
      if (origin && rt::SameText(origin, table) && rt::SameText(sqlite3_column_name(statement_, i), field)) return i;
    }
  }
  return -1;
}

namespace {

// A block of `size` bytes on the heap as the allocator gives it: with its header, rounded up to
// 16 bytes.
constexpr int64_t HeapBytes(int64_t size) { return (size + 8 + 15) / 16 * 16; }

// What a row of values takes besides its values: the container they sit in and its block.
constexpr int64_t kRowBytes = sizeof(std::vector<rt::Variant>) + HeapBytes(0);

// The memory a value of the column takes in its reader: the value itself, and a text or blob too
// long to sit inside it (with its terminating zero) a block on the heap.
int64_t ValueBytes(sqlite3_stmt* statement, int index) {
  static const int64_t inPlace = static_cast<int64_t>(std::string().capacity());
  const int type = sqlite3_column_type(statement, index);
  if (type != SQLITE_TEXT && type != SQLITE_BLOB) return sizeof(rt::Variant);
  const int64_t length = sqlite3_column_bytes(statement, index);
  return static_cast<int64_t>(sizeof(rt::Variant)) + (length > inPlace ? HeapBytes(length + 1) : 0);
}

rt::Variant ColumnValue(sqlite3_stmt* statement, int index) {
  switch (sqlite3_column_type(statement, index)) {
    case SQLITE_NULL:
      return {};
    case SQLITE_INTEGER:
      return static_cast<double>(sqlite3_column_int64(statement, index));
    case SQLITE_FLOAT:
      return sqlite3_column_double(statement, index);
    default: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, index));
      return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, index)));
    }
  }
}

}  // namespace

void RecordSet::hand(int64_t bytes) const {
  // A query that gives values without end (a text doubled in every row, thousands of rows)
  // stops here rather than where the reader's memory ends.
  if (countedRow_ != rows_) bytes += kRowBytes;
  if (handed_ > kMostRecordSetBytes - bytes)
    rt::Raise(kTooLarge, kErrorSource,
              what() + " gives more than " + Megabytes(kMostRecordSetBytes) + " of values, more than any feedlot has");
  handed_ += bytes;
  countedRow_ = rows_;
}

rt::Variant RecordSet::field(int index) const {
  if (eof()) rt::Raise(kItemNotFound, kErrorSource, "No current record.");
  if (index < 0 || index >= fieldCount()) rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  hand(ValueBytes(statement_, index));
  return ColumnValue(statement_, index);
}

void RecordSet::appendRow(std::vector<rt::Variant>& values, const std::vector<char>* read) const {
  if (eof()) rt::Raise(kItemNotFound, kErrorSource, "No current record.");
  const int count = fieldCount();
  values.reserve(values.size() + static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    if (read && (static_cast<size_t>(i) >= read->size() || !(*read)[static_cast<size_t>(i)])) {
      hand(sizeof(rt::Variant));
      values.emplace_back();
    } else {
      hand(ValueBytes(statement_, i));
      values.push_back(ColumnValue(statement_, i));
    }
  }
}

rt::Variant RecordSet::field(const std::string& name) const {
  int index = indexOf(name);
  if (index < 0) rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  return field(index);
}

// ---- Database ----

Database::~Database() = default;

Database Database::Open(const std::string& path, Mode mode) {
  CheckDatabaseToRead(path);
  const bool writing = mode != Mode::ReadOnly;
  if (writing) CheckDatabaseToWrite(path);
  if (mode == Mode::Write) rt::RefuseReadOnly(rt::FileNamedBy(path, kErrorSource), kErrorSource);
  int flags = mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  auto connection = std::make_shared<Connection>(path, flags);
  if (writing) CheckOpenedAsChecked(path, sqlite3_db_filename(connection->handle(), "main"));
  // The engine opens a file it may not write for reading alone, without a word.
  if (mode == Mode::Write && sqlite3_db_readonly(connection->handle(), "main") == 1)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: '" + path + "' can only be read here (the system lets this program open it for "
              "reading alone); it was left as it is");
  Database database(connection);
  // SQLite reads the header only at the first statement: check the format now. This reads
  // none of the schema, which is measured before the engine reads it.
  database.execute("PRAGMA schema_version");
  if (const std::string beyond = FileSchemaBeyondBounds(path); !beyond.empty())
    rt::Raise(kTooLarge, kErrorSource,
              "The database holds " + beyond + ", far beyond any feedlot database; it is refused.");
  connection->schemaMeasured();
  return database;
}

Database Database::Create(const std::string& path) {
  std::error_code ec;
  if (fs::exists(path, ec)) rt::Raise(kDatabaseExists, kErrorSource, "Database already exists.");
  CheckDatabaseToWrite(path);
  auto connection = std::make_shared<Connection>(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  CheckOpenedAsChecked(path, sqlite3_db_filename(connection->handle(), "main"));
  connection->schemaMeasured();  // a new file holds none
  return Database(connection);
}

Connection& Database::connection() const {
  if (!connection_) rt::Raise(rt::kObjectNotSet, kErrorSource);
  return *connection_;
}

const std::string& Database::path() const { return connection().path(); }

void Database::close() { connection_.reset(); }

int64_t Database::execute(const std::string& sql, const Params& params, const std::string& queryName) {
  return connection().execute(sql, params, queryName);
}

int64_t Database::executeOnRecord(const std::string& sql, const Params& params) {
  return connection().execute(sql, params, kNoName, 1);
}

int64_t Database::executeScratch(const std::string& sql, const Params& params) {
  Connection::Scratch scratch(connection());
  return execute(sql, params);
}

void Database::executeOwn(const std::string& sql, const Params& params) {
  Connection::Trusted trusted(connection());
  execute(sql, params);
}

bool Database::transactionEnded() const { return connection().transactionEnded(); }

void Database::beginTransaction() { connection().beginTransaction(); }

void Database::endTransaction(bool commit) { connection().endTransaction(commit); }

void Database::compactInto(const std::string& copy) {
  // The engine reads the schema's types in any letter case, but its compaction copies only the
  // objects typed in small letters: a table typed 'Table' would be left out, with its rows.
  RecordSet odd = openRecordSet(
      "SELECT type, name FROM sqlite_master WHERE type NOT IN ('table', 'index', 'view', 'trigger') ORDER BY rowid");
  if (!odd.eof())
    rt::Raise(kNotPermitted, kErrorSource,
              "The database holds the " + rt::LowerCase(odd.field(0).toText()) + " " + odd.field(1).toText() +
                  " typed '" + odd.field(0).toText() + "', which a compacted copy would leave out");
  odd.close();
  executeOwn("VACUUM INTO ?", {copy});
}

Statement Database::prepare(const std::string& sql) {
  Connection& c = connection();
  return Statement(connection_, c.compile(sql));
}

Statement::Statement(Statement&& other) noexcept
    : connection_(std::move(other.connection_)), statement_(other.statement_) {
  other.statement_ = nullptr;
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    if (statement_) connection_->finalize(statement_);
    connection_ = std::move(other.connection_);
    statement_ = other.statement_;
    other.statement_ = nullptr;
  }
  return *this;
}

Statement::~Statement() {
  if (statement_) connection_->finalize(statement_);
}

int64_t Statement::run(const Params& params) {
  if (!statement_) rt::Raise(rt::kObjectNotSet, kErrorSource);
  connection_->rebind(statement_, params);
  int64_t changed;
  try {
    changed = connection_->run(statement_, kNoName);
  } catch (...) {
    sqlite3_reset(statement_);
    throw;
  }
  sqlite3_reset(statement_);
  return changed;
}

int64_t Statement::insertedKey() const {
  if (!statement_) rt::Raise(rt::kObjectNotSet, kErrorSource);
  return sqlite3_last_insert_rowid(sqlite3_db_handle(statement_));
}

RecordSet Database::openRecordSet(const std::string& sql, const Params& params, const std::string& queryName) {
  sqlite3_stmt* statement = connection().prepare(sql, params, queryName);
  return RecordSet(connection_, statement, queryName);
}

bool Database::tableExists(const std::string& name) {
  // The engine reads a schema's types without regard to case, as it reads names.
  RecordSet rs = openRecordSet(
      "SELECT 1 FROM sqlite_master WHERE type = 'table' COLLATE NOCASE AND name = ? COLLATE NOCASE", {name});
  return !rs.eof();
}

std::vector<std::string> Database::tableNames() {
  std::vector<std::string> names;
  for (RecordSet rs = openRecordSet("SELECT name FROM sqlite_master WHERE type = 'table' COLLATE NOCASE AND name NOT "
                                    "LIKE 'sqlite!_%' ESCAPE '!' AND name <> ? COLLATE NOCASE AND name <> ? COLLATE "
                                    "NOCASE ORDER BY rowid",
                                    {std::string(kStoredQueryTable), std::string(kFieldPropertyTable)});
       !rs.eof(); rs.moveNext())
    names.push_back(rs.field(0).toText());
  return names;
}

std::vector<std::string> Database::fieldNames(const std::string& table) {
  std::vector<std::string> names;
  if (tableExists(table))
    // Its generated columns among them, as "SELECT *" reads the table (a virtual table's hidden
    // columns are not).
    for (RecordSet rs = openRecordSet("SELECT name FROM pragma_table_xinfo(?) WHERE hidden <> 1 ORDER BY cid", {table});
         !rs.eof(); rs.moveNext())
      names.push_back(rs.field(0).toText());
  if (names.empty()) rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  return names;
}

std::string Database::fieldDescription(const std::string& table, const std::string& field) {
  std::vector<std::string> fields = fieldNames(table);
  if (std::none_of(fields.begin(), fields.end(), [&](const std::string& f) { return rt::SameText(f, field); }))
    rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  if (!tableExists(kFieldPropertyTable)) return "";
  RecordSet rs = openRecordSet(std::string("SELECT Description FROM ") + kFieldPropertyTable +
                                   " WHERE TableName = ? AND FieldName = ?",
                               {table, field});
  return rs.eof() ? "" : rs.field(0).toText();
}

void Database::setFieldDescription(const std::string& table, const std::string& field, const std::string& text) {
  std::vector<std::string> fields = fieldNames(table);
  if (std::none_of(fields.begin(), fields.end(), [&](const std::string& f) { return rt::SameText(f, field); }))
    rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  execute(std::string("CREATE TABLE IF NOT EXISTS ") + kFieldPropertyTable +
          " (TableName TEXT COLLATE NOCASE, FieldName TEXT COLLATE NOCASE, Description TEXT NOT NULL,"
          " PRIMARY KEY (TableName, FieldName))");
  execute(std::string("INSERT INTO ") + kFieldPropertyTable +
              " (TableName, FieldName, Description) VALUES (?, ?, ?)"
              " ON CONFLICT(TableName, FieldName) DO UPDATE SET Description = excluded.Description",
          {table, field, text});
}

bool Database::queryExists(const std::string& name) {
  if (!tableExists(kStoredQueryTable)) return false;
  RecordSet rs = openRecordSet(std::string("SELECT 1 FROM ") + kStoredQueryTable + " WHERE Name = ?", {name});
  return !rs.eof();
}

std::string Database::queryText(const std::string& name) {
  if (tableExists(kStoredQueryTable)) {
    RecordSet rs = openRecordSet(std::string("SELECT SQL FROM ") + kStoredQueryTable + " WHERE Name = ?", {name});
    if (!rs.eof()) return rs.field(0).toText();
  }
  rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
}

void Database::storeQuery(const std::string& name, const std::string& sql) {
  if (name.empty()) rt::Raise(kEngineError, kErrorSource, "A stored query needs a name");
  // Checking the statement now reports a bad query where it is made, not where it is run.
  std::string translated = TranslateJetSql(sql).sql;
  RefuseLongStatement(translated);
  sqlite3_stmt* check = nullptr;
  const char* tail = nullptr;
  Connection& c = connection();
  int rc = c.prepareRaw(translated, &check, &tail);
  std::string rest(tail ? tail : "");
  bool prepared = check != nullptr;
  sqlite3_finalize(check);
  if (rc != SQLITE_OK) {
    // A table that the query's own sequence makes later (TEMP, ResultTemp) is no fault yet;
    // the query reports it when it runs without that table.
    std::string message = sqlite3_errmsg(c.handle());
    if (message.rfind("no such table: ", 0) != 0) c.raise(rc);
    if (SplitStatements(translated).size() != 1)
      rt::Raise(kEngineError, kErrorSource, "A stored query holds exactly one statement");
  } else if (!prepared || rest.find_first_not_of(" \t\r\n;") != std::string::npos) {
    rt::Raise(kEngineError, kErrorSource, "A stored query holds exactly one statement");
  }
  execute(std::string("CREATE TABLE IF NOT EXISTS ") + kStoredQueryTable +
          " (Name TEXT PRIMARY KEY COLLATE NOCASE, SQL TEXT NOT NULL)");
  execute(std::string("INSERT INTO ") + kStoredQueryTable +
              " (Name, SQL) VALUES (?, ?) ON CONFLICT(Name) DO UPDATE SET SQL = excluded.SQL",
          {name, sql});
}

void Database::deleteQuery(const std::string& name) {
  if (!queryExists(name)) rt::Raise(kItemNotFound, kErrorSource, "Item not found in this collection.");
  execute(std::string("DELETE FROM ") + kStoredQueryTable + " WHERE Name = ?", {name});
}

std::vector<std::string> Database::queryNames() {
  std::vector<std::string> names;
  if (!tableExists(kStoredQueryTable)) return names;
  for (RecordSet rs = openRecordSet(std::string("SELECT Name FROM ") + kStoredQueryTable + " ORDER BY Name");
       !rs.eof(); rs.moveNext())
    names.push_back(rs.field(0).toText());
  return names;
}

std::vector<std::string> Database::queryParameters(const std::string& name) {
  return TranslateJetSql(queryText(name)).parameters;
}

int64_t Database::executeQuery(const std::string& name, const Params& params) {
  return execute(queryText(name), params, name);
}

std::vector<Write> Database::writesOf(const std::string& sql, const std::string& queryName) {
  return connection().writesOf(sql, queryName);
}

RecordSet Database::openQuery(const std::string& name, const Params& params) {
  return openRecordSet(queryText(name), params, name);
}

}  // namespace db
