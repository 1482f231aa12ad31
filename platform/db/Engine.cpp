// The engine's settings for every file, its failures in the layer's words, and the reading of a
// file's schema for its measure.
#include "platform/db/Engine.h"

#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/SchemaBounds.h"
#include "platform/runtime/Error.h"

namespace db {

namespace {

int gLockWait = 5000;  // milliseconds

// The most arguments a function call may have; the engine's own functions for ALTER TABLE take
// up to nine.
constexpr int kMostFunctionArguments = 16;

// The engine refuses a program while it prepares it once the program would need room for more
// instructions than its limit, and makes that room by doubling it: at this limit a program of
// kMostStatementInstructions is never refused, and a refused one has more.
constexpr int kInstructionRoom = 2 * kMostStatementInstructions;

std::string Megabytes(int64_t bytes) { return std::to_string(bytes / (1024 * 1024)) + " MB"; }

// The closing of a connection and the finalizing of a statement of the engine's own.
struct CloseHandle {
  void operator()(sqlite3* handle) const { sqlite3_close_v2(handle); }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

}  // namespace

int SetLockWaitMilliseconds(int milliseconds) { return std::exchange(gLockWait, milliseconds); }

int LockWaitMilliseconds() { return gLockWait; }

bool GuardAgainstTheFile(sqlite3* handle) {
  // A database file comes from anywhere: what it holds may not reach beyond it, run code
  // (an extension, a tokenizer given by address, a function of its schema that is not
  // harmless) or take memory without end.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FTS3_TOKENIZER, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  // Nor does its own code run: none of its triggers fires, no foreign key of it acts (the
  // template has neither, and the program's statements need none).
  int triggers = 1, keys = 1;
  sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, &triggers);
  sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_FKEY, 0, &keys);
  sqlite3_limit(handle, SQLITE_LIMIT_LENGTH, kMostValueBytes);
  sqlite3_limit(handle, SQLITE_LIMIT_SQL_LENGTH, kMostStatementBytes);
  sqlite3_limit(handle, SQLITE_LIMIT_FUNCTION_ARG, kMostFunctionArguments);
  sqlite3_limit(handle, SQLITE_LIMIT_VDBE_OP, kInstructionRoom);
  sqlite3_busy_timeout(handle, gLockWait);
  return triggers == 0 && keys == 0;
}

void RaiseEngineFailure(int code, std::string text, int systemError) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
      rt::Raise(kUnrecognizedFormat, kErrorSource, text);
    case SQLITE_AUTH:
      rt::Raise(kNotPermitted, kErrorSource, text);
    case SQLITE_INTERRUPT:
      rt::Raise(kCanceled, kErrorSource, "The database statement was cancelled");
    case SQLITE_TOOBIG:
      rt::Raise(kTooLarge, kErrorSource,
                "A text or value of the statement is larger than " + Megabytes(kMostValueBytes) +
                    ", the most this program reads or makes");
    case SQLITE_NOMEM:
      rt::Raise(kTooLarge, kErrorSource,
                "The statement needs more than the " + Megabytes(kEngineMemory) +
                    " of memory this program gives the database engine");
    case SQLITE_IOERR:
    case SQLITE_CANTOPEN:
      // A file the engine could not read, write or open: the system's reason as well.
      if (systemError) text += " (" + std::string(std::strerror(systemError)) + ")";
      rt::Raise(kEngineError, kErrorSource, text);
    default:
      rt::Raise(kEngineError, kErrorSource, text);
  }
}

void RaiseEngineFailure(sqlite3* handle, int code) {
  RaiseEngineFailure(code, handle ? sqlite3_errmsg(handle) : sqlite3_errstr(code),
                     handle ? sqlite3_system_errno(handle) : 0);
}

std::string FileSchemaBeyondBounds(const std::string& path) {
  // With no room for even a short value, the engine's first reading of the schema fails at its
  // first row, and with the schema writable the connection goes on as if the schema were empty
  // instead of failing every statement.
  sqlite3* opened = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &opened, SQLITE_OPEN_READONLY, nullptr);
  std::unique_ptr<sqlite3, CloseHandle> probe(opened);
  if (rc != SQLITE_OK) RaiseEngineFailure(probe.get(), rc);
  sqlite3_db_config(probe.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_busy_timeout(probe.get(), gLockWait);
  sqlite3_limit(probe.get(), SQLITE_LIMIT_LENGTH, 1);
  auto statementOf = [&probe](const char* sql) {
    sqlite3_stmt* made = nullptr;
    const int prepared = sqlite3_prepare_v2(probe.get(), sql, -1, &made, nullptr);
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> statement(made);
    if (prepared != SQLITE_OK) RaiseEngineFailure(probe.get(), prepared);
    return statement;
  };
  if (int stepped = sqlite3_step(statementOf("PRAGMA writable_schema = ON").get());
      stepped != SQLITE_DONE && stepped != SQLITE_ROW)
    RaiseEngineFailure(probe.get(), stepped);
  // Whatever the first reading of the schema says, it read no statement of it.
  sqlite3_stmt* first = nullptr;
  sqlite3_prepare_v2(probe.get(), "SELECT 1 FROM sqlite_master LIMIT 0", -1, &first, nullptr);
  sqlite3_finalize(first);
  sqlite3_limit(probe.get(), SQLITE_LIMIT_LENGTH, static_cast<int>(kMostSchemaBytes));
  auto rows = statementOf("SELECT type, name, tbl_name, sql FROM sqlite_master");
  std::vector<SchemaObject> objects;
  int64_t bytes = 0;
  auto text = [&rows](int column) {
    const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(rows.get(), column));
    return std::string(value ? value : "", static_cast<size_t>(sqlite3_column_bytes(rows.get(), column)));
  };
  int stepped;
  while ((stepped = sqlite3_step(rows.get())) == SQLITE_ROW) {
    if (objects.size() >= static_cast<size_t>(kMostSchemaObjects)) return MoreObjectsThanBound();
    bytes += sqlite3_column_bytes(rows.get(), 3);
    if (bytes > kMostSchemaBytes) return MoreTextThanBound();
    objects.push_back({text(0), text(1), text(2), text(3)});
  }
  if ((stepped & 0xff) == SQLITE_TOOBIG) return MoreTextThanBound();
  if (stepped != SQLITE_DONE) RaiseEngineFailure(probe.get(), stepped);
  return SchemaBeyondBounds(objects);
}

}  // namespace db
