// For tests: a database file written as another program writes it, with the engine alone, so
// that none of the layer's guards stands in the way of what the file is made to hold.
#pragma once

#include <sqlite3.h>

#include <string>

namespace db {

// Runs `script` (statements one after another, each ended by a semicolon) on the file at `path`,
// making the file when it is not there. The result is the engine's error, "" when all ran.
inline std::string RunWithTheEngine(const std::string& path, const std::string& script) {
  sqlite3* raw = nullptr;
  std::string failed;
  if (sqlite3_open(path.c_str(), &raw) != SQLITE_OK) failed = "cannot open " + path + ": " + sqlite3_errmsg(raw);
  char* error = nullptr;
  if (failed.empty() && sqlite3_exec(raw, script.c_str(), nullptr, nullptr, &error) != SQLITE_OK)
    failed = error ? error : "the script failed";
  sqlite3_free(error);
  sqlite3_close(raw);
  return failed;
}

// Changes the statement that made `table` in the file's schema, as a program that writes the
// schema itself would: `clause` (a table constraint) is added to it, or with `add` false taken out
// again, and the rows the table holds are not checked against it. The result is as
// RunWithTheEngine's.
inline std::string ChangeTableConstraint(const std::string& path, const std::string& table, const std::string& clause,
                                         bool add = true) {
  sqlite3* raw = nullptr;
  sqlite3_open(path.c_str(), &raw);
  sqlite3_stmt* statement = nullptr;
  int version = 0;
  if (sqlite3_prepare_v2(raw, "PRAGMA schema_version", -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW)
    version = sqlite3_column_int(statement, 0);
  sqlite3_finalize(statement);
  sqlite3_close(raw);
  std::string quotedClause = "'";
  for (const char c : clause) quotedClause += c == '\'' ? std::string("''") : std::string(1, c);
  quotedClause += "'";
  const std::string sql =
      add ? "substr(sql, 1, length(sql) - 1) || ', ' || " + quotedClause + " || ')'"
          : "replace(sql, ', ' || " + quotedClause + ", '')";
  // A new version of the schema, so that a connection open on the file reads it again.
  return RunWithTheEngine(path, "PRAGMA writable_schema = ON; UPDATE sqlite_master SET sql = " + sql +
                                    " WHERE type = 'table' AND name = '" + table + "'; PRAGMA schema_version = " +
                                    std::to_string(version + 1) + "; PRAGMA writable_schema = OFF;");
}

// Another program that reads the file: while it holds it, a commit of this program waits for it,
// as long as SetLockWaitMilliseconds says, and then fails as busy, leaving its transaction open.
class ReadingProgram {
 public:
  explicit ReadingProgram(const std::string& path) {
    sqlite3_open_v2(path.c_str(), &raw_, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(raw_, "BEGIN; SELECT Count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
  }
  ~ReadingProgram() { stop(); }
  ReadingProgram(const ReadingProgram&) = delete;
  ReadingProgram& operator=(const ReadingProgram&) = delete;
  // It stops reading and lets the file go.
  void stop() {
    if (!raw_) return;
    sqlite3_exec(raw_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(raw_);
    raw_ = nullptr;
  }

 private:
  sqlite3* raw_ = nullptr;
};

}  // namespace db
