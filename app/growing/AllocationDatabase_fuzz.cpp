// Fuzz target: a database file someone hands the user. It is checked as the database tab checks
// a chosen file, its stored queries are read and run as the allocation and the database run
// read and run theirs, and the program's own statements touch its tables. Whatever the file
// holds, each ends in a result or an rt::Error: no crash, no code of the file's choosing, no
// endless statement (a user who cancels once an input has kept the engine busy for a couple of
// hundred thousand operations stands in for the window, so that each input, a seed too, ends
// within a fraction of a second even under the sanitizers on a loaded machine). A stored action
// query runs as the program runs it, under the engine's account of every row it changes: when
// the layer refuses it for what it changed, the user's tables hold the rows they held before.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/growing/DatabaseHelpers.h"
#include "app/growing/FuzzInputFile.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"

namespace {

// Each call stands for about ten thousand of the engine's operations.
class CancelLongWork : public db::StatementWatch {
 public:
  bool Cancel(double) override { return ++heard > 20; }
  int heard = 0;
};

template <class F>
void Attempt(F&& operation) {
  try {
    operation();
  } catch (const rt::Error&) {
  }
}

void ReadSome(db::RecordSet records) {
  for (int row = 0; row < 100 && !records.eof(); ++row, records.moveNext()) {
    std::vector<rt::Variant> values;
    records.appendRow(values);
    for (int i = 0; i < records.fieldCount(); ++i) records.fieldName(i);
  }
}

// The rows of each of the user's tables, "" when one cannot be counted (a view in its place that
// is cancelled, a table that is not there).
std::string UsersRows(db::Database& database) {
  std::string rows;
  try {
    for (const char* table : {"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Marbling"})
      if (database.tableExists(table))
        rows += database.openRecordSet(std::string("SELECT Count(*) FROM \"") + table + "\"").field(0).toText() + " ";
  } catch (const rt::Error&) {
    return "";
  }
  return rows;
}

// Runs the stored action query as the program does; one refused for what it changed has left the
// user's tables as they were.
void RunStoredAction(db::Database& database, const std::string& name) {
  const std::string before = UsersRows(database);
  try {
    ruvx::CheckStoredAction(database, name, database.queryText(name), "");
  } catch (const rt::Error&) {
    // Refused before it runs: the program would not run it; the engine's check is tried all the same.
  }
  try {
    database.executeQuery(name);
  } catch (const rt::Error& e) {
    if (e.number() == db::kNotPermitted && !before.empty()) {
      const std::string after = UsersRows(database);
      if (!after.empty() && after != before) std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CancelLongWork watch;
  static const bool ready = [] {
    db::SetStatementWatch(&watch);
    // The engine's files beside the scratch file go with it (the name is made first, so that
    // it outlives this handler).
    ruvx::fuzz::ScratchPath();
    std::atexit([] {
      for (const char* suffix : {"-journal", "-wal", "-shm"}) ::unlink((ruvx::fuzz::ScratchPath() + suffix).c_str());
    });
    return true;
  }();
  (void)ready;
  watch.heard = 0;
  const std::string& path = ruvx::fuzz::InputFile(data, size);
  Attempt([&] { ruvx::AllocationDatabaseFault(path); });
  Attempt([&] {
    db::Database database = db::Database::Open(path);
    for (const std::string& table : database.tableNames()) Attempt([&] { database.fieldNames(table); });
    int queries = 0;
    for (const std::string& name : database.queryNames()) {
      if (++queries > 30) break;
      Attempt([&] { ReadSome(database.openQuery(name)); });
      Attempt([&] { ReadSome(database.openQuery(name, db::Params().set("PenRecordID", 12))); });
      // Without a template to compare with, the check before it refuses any change of the user's tables.
      Attempt([&] { RunStoredAction(database, name); });
    }
    for (const char* statement : {"UPDATE Diet SET FeedFed = FeedFed", "INSERT INTO Projection (AnimalRecord) VALUES (1)",
                                  "DELETE FROM Projection", "Drop Table ResultTemp", "SELECT * FROM Pen ORDER BY PenID"})
      Attempt([&] { database.execute(statement); });
  });
  return 0;
}
