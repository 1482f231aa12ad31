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

}  // namespace db
