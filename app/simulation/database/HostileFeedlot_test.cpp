// Copies of the sample feedlot that someone made hostile, run through both allocations and the
// database run: each is refused or cancelled, says so, ends, and leaves the animals as they were;
// what the file's own triggers and foreign keys would do does not happen.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdlib>
#include <filesystem>

#include "app/allocation/FeedAllocation.h"
#include "app/growing/AdjustedFinalWeight.h"
#include "app/shell/TestStatusUser.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

// Only the source of a copy: the test copies it into a new folder for each operation and changes
// the copy, so one case cannot spoil the sample for the next.
constexpr char kSample[] = RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb";
// A prefix, not a whole statement: the SELECT appended to it reads c, which counts 1, 2, 3 and on
// with no stopping condition. Only a row limit or a cancel ends such a query.
constexpr char kEndless[] = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) ";

// The two allocations call AllocateFeed directly. The two runs go through DatabaseSimulation, with
// AllocateFeed as the window's result callback. AFSBWCompute takes neither path and reports
// through its log.
enum class Operation { ProjectionAllocation, RequirementAllocation, ProjectionRun, RequirementRun, AFSBWCompute };

// Used in the failure text alone. RequirementRun has no case of its own and falls to the default,
// so a new enumerator left out here would be reported as a feed requirement run.
const char* NameOf(Operation operation) {
  switch (operation) {
    case Operation::ProjectionAllocation: return "gain projection allocation";
    case Operation::RequirementAllocation: return "feed requirement allocation";
    case Operation::ProjectionRun: return "gain projection run";
    case Operation::AFSBWCompute: return "AFSBW computation";
    default: return "feed requirement run";
  }
}


// One way of altering the sample, with the outcome expected of it. The statements are executed
// first, in their order, and then the stored queries are replaced. All of this is done again on a
// new copy for each listed operation.
struct Attack {
  const char* name;
  std::vector<std::string> statements;  // what the hostile copy holds, made through the layer
  // Pairs of a stored query's name and its new SQL text. The name must match exactly one row of
  // StoredQueries, or the test stops there.
  std::vector<std::pair<const char*, std::string>> queries;  // stored queries it changed
  std::vector<Operation> operations;
  const char* said;     // in the error raised or in a message the run showed
  // Checked as an exact count: one cancel when true, none when false. A case marked false must
  // therefore end by a refusal or run to its end by itself.
  bool cancelled;       // ended by the scripted cancel
  bool apart = false;   // run in a child process, which a jump to the file's address would kill
};

const std::vector<Attack>& Attacks() {
  // The values follow the member order of Attack, so a new member belongs at the end or in every
  // entry. An entry that stops after the cancelled flag keeps apart at its default, false.
  static const std::vector<Attack> attacks = {
      {"fts3 tokenizer pair",
       {},
       {{"UpdateFeedFedAndCost", "SELECT fts3_tokenizer('x', X'4141414141414141')"},
        {"UpdateFeedFedCost", "CREATE VIRTUAL TABLE boom USING fts3(a, tokenize=x)"}},
       {Operation::RequirementAllocation},
       "The function fts3_tokenizer is not one of the functions this program's queries use",
       false,
       true},
      {"virtual table with the file's tokenizer",
       {},
       {{"UpdateFeedFedCost", "CREATE VIRTUAL TABLE boom USING fts3(a, tokenize=x)"}},
       {Operation::RequirementAllocation},
       "Virtual tables are refused",
       false,
       true},
      {"SelectPen deletes the animals",
       {},
       {{"SelectPen", "DELETE FROM Animal RETURNING PenID"}},
       {Operation::ProjectionAllocation, Operation::RequirementAllocation, Operation::ProjectionRun},
       "The query SelectPen would change the database where the program only reads it",
       false},
      {"SelectPen drops the animals",
       {},
       {{"SelectPen", "DROP TABLE Animal"}},
       {Operation::ProjectionAllocation, Operation::RequirementRun},
       "The query SelectPen would change the database where the program only reads it",
       false},
      // The file's own triggers and foreign key actions do not run: nothing needs to be said.
      {"trigger on Diet",
       {"CREATE TRIGGER EmptyAnimals AFTER UPDATE ON Diet BEGIN DELETE FROM Animal; END"},
       {},
       {Operation::RequirementAllocation, Operation::RequirementRun},
       "",
       false},
      {"trigger on Projection",
       {"CREATE TRIGGER EmptyAnimals AFTER INSERT ON Projection BEGIN DELETE FROM Animal; END"},
       {},
       {Operation::ProjectionRun},
       "",
       false},
      {"cascading foreign key",
       {"CREATE TABLE ResultTemp (RecordID INTEGER PRIMARY KEY)", "INSERT INTO ResultTemp VALUES (1)",
        "ALTER TABLE Animal ADD COLUMN RecordID INTEGER REFERENCES ResultTemp (RecordID) ON DELETE CASCADE",
        "UPDATE Animal SET RecordID = 1"},
       {},
       {Operation::ProjectionAllocation},
       "",
       false},
      {"zeroblob columns",
       {},
       {{"SelectPen", "SELECT zeroblob(999000000) AS a, zeroblob(999000000) AS b, PenID FROM Pen"}},
       {Operation::ProjectionRun},
       "The function zeroblob is not one of the functions this program's queries use",
       false},
      {"SelectPen returning endless rows",
       {},
       {{"SelectPen", std::string(kEndless) + "SELECT x AS PenID FROM c"}},
       {Operation::RequirementAllocation},
       "The query SelectPen gives more than 2000000 rows",
       false},
      {"endless recursive query",
       {},
       {{"SelectPenAnimal", "PARAMETERS PenRecordID Long; WITH RECURSIVE c(x) AS (SELECT [PenRecordID] UNION ALL "
                            "SELECT x + 1 FROM c) SELECT Max(x) AS AnimalRecord FROM c"}},
       {Operation::ProjectionRun},
       kCalculationCancelled,
       true},
      {"recursive view in place of Pen",
       {"ALTER TABLE Pen RENAME TO PenKept",
        "CREATE VIEW Pen AS WITH RECURSIVE r(PenRecord, PenID, PenName, OwnerRecord, Capacity) AS (SELECT PenRecord, "
        "PenID, PenName, OwnerRecord, Capacity FROM PenKept UNION ALL SELECT * FROM r) SELECT * FROM r"},
       {},
       {Operation::ProjectionAllocation, Operation::ProjectionRun},
       "The database statement was cancelled",
       true},
      {"six-way cross join in place of Period",
       {"ALTER TABLE Period RENAME TO PeriodKept",
        "CREATE VIEW Period AS SELECT a.* FROM PeriodKept a, PeriodKept b, PeriodKept c, PeriodKept d, PeriodKept e, "
        "PeriodKept f"},
       {},
       {Operation::RequirementRun},
       "The query SelectPenAnimalPeriod gives more than 256 MB of values, more than any feedlot has",
       false},
      {"UpdateFeedFed deletes the animals",
       {},
       {{"UpdateFeedFed", "DELETE FROM Animal"}},
       {Operation::RequirementAllocation},
       "The stored query UpdateFeedFed would delete rows of Animal, which the program's query of that name does not "
       "do; it was not run.",
       false},
      {"ComputeDietCost1 drops the weighings",
       {},
       {{"ComputeDietCost1", "DROP TABLE Period"}},
       {Operation::RequirementRun, Operation::ProjectionRun},
       "The stored query ComputeDietCost1 would drop the table Period, which the program's query of that name does not "
       "do; it was not run.",
       false},
      {"UpdateAFSBWUserShrunk deletes the pens",
       {},
       {{"UpdateAFSBWUserShrunk", "DELETE FROM Pen"}},
       {Operation::AFSBWCompute},
       "The stored query UpdateAFSBWUserShrunk would delete rows of Pen, which the program's query of that name does "
       "not do; it was not run.",
       false},
  };
  return attacks;
}

// The rows of each of the user's tables, where it is a table: a view someone put in its place
// is not counted (it may never end).
std::string UsersRows(const std::string& path) {
  db::Database d = db::Database::Open(path);
  std::string rows;
  for (const char* table : {"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Marbling"}) {
    // The type is looked up before anything is counted, because a SELECT works on a view as well
    // as on a table. The table name is a bound value here but must be joined into the text below,
    // since SQL cannot bind a table name.
    const bool isTable = !d.openRecordSet("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", {table}).eof();
    // A name that is not a table gives a dash. With Pen replaced by a view, the text holds "Pen -,
    // " both before and after the operation, so the comparison still works without running the
    // view.
    rows += std::string(table) + " " +
            (isTable ? d.openRecordSet(std::string("SELECT Count(*) FROM ") + table).field(0).toText() : "-") + ", ";
  }
  return rows;
}

// Kept apart from UsersRows because the test takes this count before the hostile changes are made,
// so it also shows rows lost while the copy was being prepared.
double AnimalCount(const std::string& path) {
  return db::Database::Open(path).openRecordSet("SELECT Count(*) FROM Animal").field(0).toDouble();
}

// Runs the operation on the database; what it raised, else the messages it showed, one a line.
std::string Attempt(Operation operation, const std::string& path, ui::PromptScript& prompts) {
  AllocationOptions options;
  // True for both the projection allocation and the projection run. The run's inputs below are
  // derived from this same flag, so the simulation and the allocation inside it work in one mode.
  options.gainProjection = operation == Operation::ProjectionAllocation || operation == Operation::ProjectionRun;
  options.computeFeedFed = true;
  AllocationHooks hooks;
  // The log text is dropped, so a refusal that an allocation or a run writes only there does not
  // count as said: it has to arrive as an error or a shown message.
  hooks.appendLog = [](const std::string&) {};
  try {
    if (operation == Operation::AFSBWCompute) {
      // It skips a failing step without a message; the log says what was refused.
      std::string log;
      AFSBWOptions afsbw;
      afsbw.databasePath = path;
      afsbw.method = AFSBWMethod::UserInput;
      afsbw.appendLog = [&log](const std::string& text) { log += text; };
      ComputeAFSBWInDatabase(afsbw);
      return log;
    }
    if (operation == Operation::ProjectionAllocation || operation == Operation::RequirementAllocation) {
      AllocateFeed(path, options, hooks);
    } else {
      DatabaseRunInputs in = DesignInputs(path);
      // Option1 and Check8 move in opposite directions: a projection run gets 0 and 1, a
      // requirement run 1 and 0.
      in.Option1 = options.gainProjection ? 0 : 1;
      in.Check8 = options.gainProjection ? 1 : 0;
      in.AdjustedFinalWeight.method = AFSBWMethod::CarcassTraits;
      TestGrowthModel model;
      DatabaseRunWindow window;
      // Passes the run's result update on to AllocateFeed with the same path and options; the list
      // it receives is not used. The lambda holds references to locals of this function, so the
      // simulation must not outlive this block.
      window.UpdateDataResult = [&](std::vector<std::string>&) { AllocateFeed(path, options, hooks); };
      DatabaseSimulation(in, window, SimulationContext, model.Bind()).Run();
    }
  } catch (const rt::Error& e) {
    // An error takes precedence: messages shown before it are left out of the result. Another
    // exception type is not caught here and would reach the test itself.
    return e.description();
  }
  std::string shown;
  for (const QString& m : prompts.messages()) shown += m.toStdString() + "\n";
  return shown;
}

// For each attack and operation, a fresh copy is counted, altered and counted again. Attempt then
// runs the operation, and its text, the number of cancels and both counts are compared with what
// is expected.
TEST(HostileFeedlot, EachAttackIsRefusedOrCancelledAndTheAnimalsStay) {
  ui::QtTestApp();
  for (const Attack& attack : Attacks()) {
    for (Operation operation : attack.operations) {
      const std::string what = std::string(attack.name) + ", " + NameOf(operation);
      // Declared inside the inner loop, so every operation gets a folder of its own, removed with
      // the copy at the end of the pass. The copy below needs this, as copy_file fails when the
      // target already exists.
      QTemporaryDir folder;
      const std::string path = folder.filePath("SampleFeedlot.mdb").toStdString();
      std::filesystem::copy_file(kSample, path);
      const double animals = AnimalCount(path);
      {
        db::Database d = db::Database::Open(path);
        // Order matters here: Pen, for example, must be renamed to PenKept before a view can take
        // its name. The block ends before the operation starts, so this connection's scope does
        // not overlap the run.
        for (const std::string& statement : attack.statements) d.execute(statement);
        for (const auto& [name, text] : attack.queries)
          ASSERT_EQ(d.execute("UPDATE StoredQueries SET SQL = ? WHERE Name = ?", {text, std::string(name)}), 1) << what;
      }
      // Taken after the changes, unlike the animal count, because those changes may turn a table
      // into a view. The later comparison thus shows only what the operation did.
      const std::string rows = UsersRows(path);
      test::ScriptedCancel cancel;
      ui::PromptScript prompts;
      // The child's cancel count and messages stay in its own memory, so this branch judges by the
      // exit code alone. A crash ends the child by a signal, which does not match an exit with
      // code 0 and fails the case.
      if (attack.apart) {
        // The child ends with 0 only when it was told why the file was refused.
        EXPECT_EXIT(std::_Exit(Attempt(operation, path, prompts).find(attack.said) != std::string::npos ? 0 : 1),
                    ::testing::ExitedWithCode(0), "")
            << what;
      } else {
        const std::string said = Attempt(operation, path, prompts);
        EXPECT_NE(said.find(attack.said), std::string::npos) << what << ": " << said;
        // Separates the two ways of ending. The endless SelectPen rows must stop at the row limit
        // with 0 cancels, while the endless recursive query must end with exactly 1.
        EXPECT_EQ(cancel.cancels, attack.cancelled ? 1 : 0) << what;
      }
      // A trigger or cascade that did run would show here, since those cases are built to delete
      // from Animal.
      EXPECT_EQ(AnimalCount(path), animals) << what;
      EXPECT_EQ(UsersRows(path), rows) << what;
    }
  }
}

}  // namespace
}  // namespace ruvx
