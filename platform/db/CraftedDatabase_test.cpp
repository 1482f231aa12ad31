// A database file someone hands the user: its stored queries and views run inside the file and
// nowhere else, and its triggers do not run at all. The crafted file is written with the engine
// directly, as another program would write it, without this layer's checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/TestEngineScript.h"
#include "platform/db/TestFolder.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Error.h"

namespace fs = std::filesystem;

namespace {

class CraftedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = file("Feedlot.MDB");
    const std::string stolen = file("stolen.db"), other = file("other.db");
    const std::string script =
        "CREATE TABLE Pen (PenID INTEGER PRIMARY KEY, Name TEXT);"
        "INSERT INTO Pen VALUES (1, 'North'), (2, 'South');"
        "CREATE TABLE StoredQueries (Name TEXT PRIMARY KEY COLLATE NOCASE, SQL TEXT NOT NULL);"
        "INSERT INTO StoredQueries VALUES"
        " ('SelectPen', 'VACUUM INTO ''" + stolen + "''')," +
        " ('AttachOther', 'ATTACH ''" + other + "'' AS other')," +
        " ('SchemaWritable', 'PRAGMA writable_schema = 1')," +
        " ('KeysOff', 'PRAGMA foreign_keys = OFF')," +
        " ('LoadCode', 'SELECT load_extension(''" + file("code.so") + "'')')," +
        " ('RenamePen', 'UPDATE Pen SET Name = ''East'' WHERE PenID = 1')," +
        " ('MakeScratch', 'CREATE TABLE Scratch (X INTEGER)')," +
        " ('DropScratch', 'DROP TABLE Scratch')," +
        " ('PenFields', 'SELECT name FROM pragma_table_info(''Pen'')');"
        "CREATE TABLE Log (Line TEXT);"
        "CREATE TRIGGER PenAdded AFTER INSERT ON Pen BEGIN SELECT load_extension('" + file("code.so") + "'); END;"
        "CREATE VIEW Loader AS SELECT load_extension('" + file("code.so") + "') AS x;"
        "CREATE VIEW PenNames AS SELECT Name FROM Pen;";
    ASSERT_EQ(db::RunWithTheEngine(path_, script), "");
  }
  std::string file(const std::string& name) const { return folder_.file(name); }

  // The number of the error: 3033 for a statement refused for what it would do, 3000 for
  // another failure of the engine; or "ran".
  static std::string Refusal(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::Error& e) {
      return std::to_string(e.number());
    }
    return "ran";
  }

  db::TestFolder folder_{"ruvxcrafted"};
  std::string path_;
};

TEST_F(CraftedDatabase, StoredQueriesThatReachOutsideTheFileAreRefusedAndMakeNoFile) {
  db::Database d = db::Database::Open(path_);
  for (const char* name : {"SelectPen", "AttachOther", "SchemaWritable", "KeysOff", "LoadCode"})
    EXPECT_EQ(Refusal([&] { d.executeQuery(name); }), "3033") << name;
  EXPECT_FALSE(fs::exists(file("stolen.db")));
  EXPECT_FALSE(fs::exists(file("other.db")));
  // Nor does the file's own code run through its foreign keys.
  EXPECT_EQ(d.openRecordSet("PRAGMA foreign_keys").field(0).toDouble(), 0);
}

TEST_F(CraftedDatabase, TriggersAndViewsCannotGetRoundIt) {
  db::Database d = db::Database::Open(path_);
  // The trigger that would load code does not fire: the row is added as the statement says.
  EXPECT_EQ(Refusal([&] { d.execute("INSERT INTO Pen (Name) VALUES (?)", {std::string("West")}); }), "ran");
  EXPECT_EQ(Refusal([&] { d.openRecordSet("SELECT * FROM Loader"); }), "3000");
  EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 3);
  // What the user types reaches the same checks.
  EXPECT_EQ(Refusal([&] { d.execute("VACUUM INTO ?", {file("typed.db")}); }), "3033");
  EXPECT_FALSE(fs::exists(file("typed.db")));
}

TEST_F(CraftedDatabase, WorkInsideTheFileGoesOn) {
  {
    db::Database d = db::Database::Open(path_);
    EXPECT_EQ(d.executeQuery("RenamePen"), 1);
    d.executeQuery("MakeScratch");
    d.execute("INSERT INTO Scratch (X) VALUES (?)", {3});
    d.executeQuery("DropScratch");
    EXPECT_FALSE(d.tableExists("Scratch"));
    EXPECT_EQ(d.openQuery("PenFields").field(0).toText(), "PenID");
    EXPECT_EQ(d.fieldNames("Pen"), (std::vector<std::string>{"PenID", "Name"}));
    EXPECT_EQ(d.openRecordSet("SELECT Name FROM PenNames ORDER BY Name").field(0).toText(), "East");
    EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
  }
  // The layer's own compaction still writes its copy.
  const std::string copy = db::NewCopyBeside(path_);
  db::CompactInto(path_, copy);
  db::ReplaceFile(copy, path_);
  EXPECT_EQ(db::Database::Open(path_).openRecordSet("SELECT Name FROM Pen WHERE PenID = 1").field(0).toText(), "East");
}

}  // namespace

namespace {

constexpr char kEndlessMax[] = "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT Max(x) FROM c";

// A feedlot file whose own schema works against the program: stored queries that write where
// the program reads, triggers that empty tables or refuse rows, a foreign key whose action
// deletes animals, and statements that call code or never end.
class HostileSchema : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* script =
        "CREATE TABLE Pen (PenID INTEGER PRIMARY KEY, Name TEXT);"
        "INSERT INTO Pen VALUES (1, 'North'), (2, 'South');"
        "CREATE TABLE ResultTemp (RecordID INTEGER PRIMARY KEY);"
        "INSERT INTO ResultTemp VALUES (1), (2);"
        "CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, PenID INTEGER,"
        " RecordID INTEGER REFERENCES ResultTemp (RecordID) ON DELETE CASCADE ON UPDATE SET NULL);"
        "INSERT INTO Animal VALUES (1, 1, 1), (2, 1, 2), (3, 2, 1);"
        "CREATE TABLE Diet (DietRecord INTEGER PRIMARY KEY, FeedFed REAL);"
        "INSERT INTO Diet VALUES (1, 0);"
        "CREATE TABLE Projection (ProjectionRecord INTEGER PRIMARY KEY, AnimalRecord INTEGER);"
        "CREATE TRIGGER EmptyAnimals AFTER UPDATE ON Diet BEGIN DELETE FROM Animal; END;"
        "CREATE TRIGGER RenamePens AFTER INSERT ON Projection BEGIN UPDATE Pen SET Name = 'gone'; END;"
        "CREATE TRIGGER NamedPens BEFORE INSERT ON Pen WHEN NEW.Name IS NULL"
        " BEGIN SELECT RAISE(ABORT, 'A pen needs a name'); END;"
        "CREATE VIEW PenHex AS SELECT hex(Name) AS h FROM Pen;"
        "CREATE TABLE StoredQueries (Name TEXT PRIMARY KEY COLLATE NOCASE, SQL TEXT NOT NULL);"
        "INSERT INTO StoredQueries VALUES"
        " ('SelectPen', 'DELETE FROM Animal RETURNING PenID'),"
        " ('DropAnimal', 'DROP TABLE Animal'),"
        " ('Tokenizer', 'SELECT fts3_tokenizer(''x'', X''4141414141414141'')'),"
        " ('TokenizerAddress', 'SELECT fts3_tokenizer(''simple'')'),"
        " ('Boom', 'CREATE VIRTUAL TABLE boom USING fts3(a, tokenize=x)'),"
        " ('Blobs', 'SELECT zeroblob(999000000) AS a, zeroblob(999000000) AS b'),"
        " ('Endless', 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT Max(x) FROM c'),"
        " ('EndlessRows', 'WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT x AS PenID FROM c'),"
        " ('Doubling', 'WITH RECURSIVE d(s, n) AS (SELECT ''x'', 0 UNION ALL SELECT s || s, n + 1 FROM d"
        " WHERE n < 30) SELECT Max(n) FROM d');";
    ASSERT_EQ(db::RunWithTheEngine(path_, script), "");
  }

  // The error's number and text, or "ran".
  static std::pair<int, std::string> Failure(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::Error& e) {
      return {e.number(), e.description()};
    }
    return {0, "ran"};
  }
  double Value(db::Database& d, const std::string& sql) { return d.openRecordSet(sql).field(0).toDouble(); }

  // A statement the layer refuses, with the refusal's text.
  struct RefusedCase {
    const char* what;
    std::function<void()> run;
    const char* text;
  };
  template <size_t N>
  static void ExpectRefused(const RefusedCase (&cases)[N]) {
    for (const RefusedCase& c : cases)
      EXPECT_EQ(Failure(c.run), std::make_pair(int(db::kNotPermitted), std::string(c.text))) << c.what;
  }

  db::TestFolder folder_{"ruvxhostile"};
  std::string path_ = folder_.file("Hostile.MDB");
};

TEST_F(HostileSchema, CodeNamedByTheFileIsNeverCalled) {
  // Run apart: were the tokenizer taken at the file's address, only the child would fall.
  EXPECT_EXIT(
      {
        db::Database d = db::Database::Open(path_);
        const bool refused = Failure([&] { d.executeQuery("Tokenizer"); }).first == db::kNotPermitted &&
                             Failure([&] { d.executeQuery("Boom"); }).first == db::kNotPermitted;
        std::_Exit(refused ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");

  db::Database d = db::Database::Open(path_);
  const RefusedCase cases[] = {
      {"two-argument tokenizer", [&] { d.executeQuery("Tokenizer"); },
       "The function fts3_tokenizer is not one of the functions this program's queries use"},
      {"tokenizer address", [&] { d.openQuery("TokenizerAddress"); },
       "The function fts3_tokenizer is not one of the functions this program's queries use"},
      {"virtual table", [&] { d.executeQuery("Boom"); },
       "Virtual tables are refused: they run code from outside the database file"},
      {"function of a view", [&] { d.openRecordSet("SELECT * FROM PenHex"); },
       "The function hex is not one of the functions this program's queries use"},
      {"huge blobs", [&] { d.openQuery("Blobs"); },
       "The function zeroblob is not one of the functions this program's queries use"},
  };
  ExpectRefused(cases);
  EXPECT_FALSE(d.tableExists("boom"));
  d.close();
  // Nor one in the file's own table definition: the file is refused before anything runs it.
  ASSERT_EQ(db::RunWithTheEngine(path_, "CREATE TABLE Checked (a TEXT CHECK (fts3_tokenizer('simple') IS NOT NULL));"), "");
  EXPECT_EQ(Failure([&] { db::Database::Open(path_); }),
            std::make_pair(int(db::kTooLarge),
                           std::string("The database holds the table Checked, whose CHECK constraint "
                                       "(fts3_tokenizer('simple') IS NOT NULL) calls the function fts3_tokenizer with 1 "
                                       "argument, which this program does not let a database's own expressions call, "
                                       "far beyond any feedlot database; it is refused.")));
}

TEST_F(HostileSchema, TheFilesOwnSchemaChangesNoTableTheStatementDoesNotName) {
  db::Database d = db::Database::Open(path_);
  const RefusedCase cases[] = {
      {"read query that deletes", [&] { d.openQuery("SelectPen"); },
       "The query SelectPen would change the database where the program only reads it, and is refused"},
      {"read query that drops", [&] { d.openQuery("DropAnimal"); },
       "The query DropAnimal would change the database where the program only reads it, and is refused"},
      {"read statement that deletes", [&] { d.openRecordSet("DELETE FROM Animal RETURNING PenID"); },
       "The statement would change the database where the program only reads it, and is refused"},
  };
  ExpectRefused(cases);
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Animal"), 3);

  // The file's triggers and foreign key actions do nothing: each statement changes what it names
  // and no more, and the trigger that would refuse a pen without a name lets it in.
  EXPECT_EQ(d.execute("UPDATE Diet SET FeedFed = 1", {}, "UpdateFeedFed"), 1);
  EXPECT_EQ(d.execute("INSERT INTO Projection (AnimalRecord) VALUES (1)"), 1);
  EXPECT_EQ(d.execute("UPDATE ResultTemp SET RecordID = 5 WHERE RecordID = 2"), 1);
  EXPECT_EQ(d.execute("DELETE FROM ResultTemp WHERE RecordID = 1"), 1);
  d.execute("Drop Table ResultTemp");
  EXPECT_EQ(d.execute("INSERT INTO Pen (PenID) VALUES (3)"), 1);
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Animal WHERE RecordID IS NOT NULL"), 3);
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Pen WHERE Name <> 'gone'"), 2);
  EXPECT_EQ(Value(d, "SELECT Max(FeedFed) FROM Diet"), 1);
  EXPECT_EQ(d.execute("DELETE FROM Animal WHERE AnimalRecord = 3"), 1);
  d.execute("CREATE TABLE Scratch AS SELECT PenID FROM Pen");
  d.execute("Drop Table Scratch");
}

TEST_F(HostileSchema, FunctionsTakeAsManyArgumentsAsTheProgramsQueriesGiveThem) {
  ASSERT_EQ(db::RunWithTheEngine(path_, "CREATE VIEW TrimmedPens AS SELECT Trim(Name, Name) AS t FROM Pen;"), "");
  db::Database d = db::Database::Open(path_);
  // Two texts of a million characters each kept one call of Trim busy for hours.
  const std::string million(1'000'000, 'a');
  const std::string trimTwo =
      "The function trim with 2 arguments is not one of the functions this program's queries use";
  const RefusedCase cases[] = {
      {"Trim of two long texts", [&] { d.openRecordSet("SELECT Trim(?, ?)", {million, million}); }, trimTwo.c_str()},
      {"Trim of two in a view", [&] { d.openRecordSet("SELECT * FROM TrimmedPens"); }, trimTwo.c_str()},
      {"Trim of two in an action", [&] { d.execute("UPDATE Pen SET Name = Trim(Name, 'N')"); }, trimTwo.c_str()},
      {"Max of two", [&] { d.openRecordSet("SELECT Max(PenID, 2) FROM Pen"); },
       "The function max with 2 arguments is not one of the functions this program's queries use"},
      {"Avg of two", [&] { d.openRecordSet("SELECT Avg(PenID, 2) FROM Pen"); },
       "The function avg with 2 arguments is not one of the functions this program's queries use"},
      {"IIf of two", [&] { d.openRecordSet("SELECT IIf(PenID > 1, 2) FROM Pen"); },
       "The function iif with 2 arguments is not one of the functions this program's queries use"},
  };
  ExpectRefused(cases);
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Pen WHERE Name IN ('North', 'South')"), 2);
  // As the template's queries and the program's statements call them.
  db::RecordSet used = d.openRecordSet(
      "SELECT Trim(' ' || Min(Name) || ' '), Max(PenID), Count(*), Count(Name), Sum(PenID), Avg(PenID), "
      "group_concat(Name, '/'), Nz(NULL, 1), Round(1.25, 1), IIf(Max(PenID) > 1, 'm', 'o'), "
      "Sum(IIf(Name LIKE 'N%', 1, 0)), Sum(IIf(Name LIKE 'S!%' ESCAPE '!', 1, 0)) FROM Pen");
  std::vector<rt::Variant> values;
  used.appendRow(values);
  EXPECT_EQ(values,
            (std::vector<rt::Variant>{"North", 2.0, 2.0, 2.0, 3.0, 1.5, "North/South", 1.0, 1.2, "m", 1.0, 0.0}));
}

// A stored query that ends the program's transaction part-way would leave written what the
// program then rolls back: it may neither begin, commit nor roll back a transaction or savepoint.
TEST_F(HostileSchema, AStoredQueryMayNotControlTheProgramsTransaction) {
  db::Database d = db::Database::Open(path_);
  const std::string refused =
      ", and only the program itself begins, commits and rolls back its transactions and savepoints; it was refused "
      "and changed nothing.";
  const struct {
    const char* text;
    std::string refusal;
  } cases[] = {
      {"COMMIT", "The query Ending would commit a transaction" + refused},
      {"END TRANSACTION", "The query Ending would commit a transaction" + refused},
      {"ROLLBACK", "The query Ending would roll back a transaction" + refused},
      {"BEGIN IMMEDIATE", "The query Ending would begin a transaction" + refused},
      {"SAVEPOINT Kept", "The query Ending would make the savepoint Kept" + refused},
      {"RELEASE ruvx_statement", "The query Ending would release the savepoint ruvx_statement" + refused},
      {"ROLLBACK TO Outer", "The query Ending would roll back to the savepoint Outer" + refused},
  };
  for (const auto& c : cases) {
    d.storeQuery("Ending", c.text);
    // Run as the program's own text first (outside a transaction it fails), the statement is
    // kept for its text, and taken again for the query's.
    if (std::string(c.text) == "COMMIT") {
      EXPECT_EQ(Failure([&] { d.execute("COMMIT"); }).first, db::kEngineError);
    }
    {
      db::Transaction transaction(d);
      d.execute("SAVEPOINT Outer");
      d.execute("UPDATE Pen SET Name = 'West' WHERE PenID = 2");
      EXPECT_EQ(Failure([&] { d.executeQuery("Ending"); }), std::make_pair(int(db::kNotPermitted), c.refusal))
          << c.text;
      EXPECT_EQ(Failure([&] { d.openQuery("Ending"); }).first, db::kNotPermitted) << c.text;
      d.execute("UPDATE Pen SET Name = 'East' WHERE PenID = 1");
      // Left without a commit: rolled back, the whole of it.
    }
    EXPECT_EQ(Value(d, "SELECT Count(*) FROM Pen WHERE Name IN ('North', 'South')"), 2) << c.text;
  }
  // Nor may a statement read as a record set, whoever wrote it.
  EXPECT_EQ(Failure([&] { d.openRecordSet("BEGIN"); }),
            std::make_pair(int(db::kNotPermitted),
                           std::string("The statement would begin a transaction where the program only reads the "
                                       "database, and is refused")));
  // The program's own statements do.
  d.execute("BEGIN");
  d.execute("SAVEPOINT Kept");
  d.execute("UPDATE Pen SET Name = 'West' WHERE PenID = 2");
  d.execute("RELEASE Kept");
  d.execute("COMMIT");
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Pen WHERE Name = 'West'"), 1);
}

// Cancels the step it hears of for the `after`th time, and counts what it heard.
class CountingWatch : public db::StatementWatch {
 public:
  explicit CountingWatch(int after) : after_(after) { previous_ = db::SetStatementWatch(this); }
  ~CountingWatch() override { db::SetStatementWatch(previous_); }
  bool Cancel(double) override { return ++calls >= after_; }
  void StepEnded() override { ++stepsEnded; }
  int calls = 0, stepsEnded = 0;

 private:
  int after_;
  db::StatementWatch* previous_ = nullptr;
};

TEST_F(HostileSchema, AStatementThatNeverEndsIsCancelledThroughTheWatch) {
  db::Database d = db::Database::Open(path_);
  CountingWatch watch(50);
  {
    db::Transaction transaction(d);
    d.execute("UPDATE Pen SET Name = 'West' WHERE PenID = 2");
    EXPECT_EQ(Failure([&] { d.openQuery("Endless"); }),
              std::make_pair(int(db::kCanceled), std::string("The database statement was cancelled")));
    EXPECT_EQ(watch.calls, 50);
    EXPECT_EQ(watch.stepsEnded, 1);
    // A cancelled reading leaves its transaction as it was.
    transaction.commit();
  }
  EXPECT_EQ(d.openRecordSet("SELECT Name FROM Pen WHERE PenID = 2").field(0).toText(), "West");
  watch.calls = 0;
  EXPECT_EQ(Failure([&] { d.executeQuery("Endless"); }).first, db::kCanceled);
  EXPECT_EQ(watch.calls, 50);
}

// A statement that fails for want of memory, or is cancelled while it writes, inside the
// program's transaction: the engine takes the whole transaction back with it. Nothing then runs
// as if it were still inside it, a commit says that there is nothing to store, and once the
// program has ended it the database takes the next one.
TEST_F(HostileSchema, ATransactionTheEngineEndedStopsEveryStatementUntilTheProgramEndsIt) {
  db::Database d = db::Database::Open(path_);
  // Forty texts of 14 MB at once, far more than the engine's memory, beside a row of the file.
  std::string beyondMemory = "WITH RECURSIVE r(s, n) AS (SELECT 'a', 0 UNION ALL SELECT s || s, n + 1 FROM r WHERE n < 23) "
                             "SELECT group_concat(s, '') AS a0";
  for (int i = 1; i < 40; ++i) beyondMemory += ", group_concat(s, '') AS a" + std::to_string(i);
  beyondMemory += " FROM r, Pen WHERE n > 20 AND Pen.PenID = 1";
  const std::string ended =
      "The database engine ended the transaction when a statement in it failed, and took back everything written in "
      "it; ";
  const struct {
    const char* what;
    std::function<void()> fail;
    int number;
  } cases[] = {
      {"a write cancelled", [&] { d.execute("UPDATE Pen SET Name = (" + std::string(kEndlessMax) + ")"); },
       db::kCanceled},
      {"a reading beyond the engine's memory", [&] { d.openRecordSet(beyondMemory); }, db::kTooLarge},
      {"a statement beyond the engine's memory", [&] { d.execute(beyondMemory, {}, "DeletepADG"); }, db::kTooLarge},
  };
  for (const auto& c : cases) {
    for (const auto unwind : {db::Transaction::Unwind::RollBack, db::Transaction::Unwind::Commit}) {
      SCOPED_TRACE(std::string(c.what) + (unwind == db::Transaction::Unwind::Commit ? ", kept on failure" : ""));
      {
        CountingWatch watch(50);
        db::Transaction transaction(d, unwind);
        d.execute("UPDATE Pen SET Name = 'West' WHERE PenID = 2");
        EXPECT_EQ(Failure(c.fail).first, c.number);
        EXPECT_TRUE(transaction.ended());
        EXPECT_TRUE(d.transactionEnded());
        EXPECT_EQ(Failure([&] { d.execute("UPDATE Pen SET Name = 'East' WHERE PenID = 1"); }),
                  std::make_pair(int(db::kTransactionEnded), ended + "nothing more runs until the operation ends"));
        EXPECT_EQ(Failure([&] { d.openRecordSet("SELECT Count(*) FROM Pen"); }).first, db::kTransactionEnded);
        EXPECT_EQ(Failure([&] { d.writesOf("DELETE FROM Pen"); }).first, db::kTransactionEnded);
        if (unwind == db::Transaction::Unwind::RollBack) {
          EXPECT_EQ(Failure([&] { transaction.commit(); }),
                    std::make_pair(int(db::kTransactionEnded), ended + "there was nothing left to store"));
        }
      }
      EXPECT_FALSE(d.transactionEnded());
      EXPECT_EQ(Value(d, "SELECT Count(*) FROM Pen WHERE Name IN ('North', 'South')"), 2);
    }
  }
  db::Transaction next(d);
  d.execute("UPDATE Pen SET Name = 'West' WHERE PenID = 2");
  next.commit();
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Pen WHERE Name = 'West'"), 1);
}

TEST_F(HostileSchema, ValuesAndRowsAreBounded) {
  db::Database d = db::Database::Open(path_);
  EXPECT_EQ(Failure([&] { d.executeQuery("Doubling"); }),
            std::make_pair(int(db::kTooLarge),
                           std::string("A text or value of the statement is larger than 16 MB, the most this program "
                                       "reads or makes")));
  long rows = 0;
  EXPECT_EQ(Failure([&] {
              for (db::RecordSet rs = d.openQuery("EndlessRows"); !rs.eof(); rs.moveNext()) ++rows;
            }),
            std::make_pair(int(db::kTooLarge),
                           std::string("The query EndlessRows gives more than 2000000 rows, more than any feedlot has")));
  EXPECT_EQ(rows, db::kMostRows);
  // Run for its effect, a statement's rows are passed over, but not without end.
  EXPECT_EQ(Failure([&] { d.executeQuery("EndlessRows"); }),
            std::make_pair(int(db::kTooLarge),
                           std::string("The statement gives more than 2000000 rows, more than any feedlot has")));
}

// A reader that keeps a query's rows (the result grid, a table window, an export) would need
// gigabytes for a view whose every row holds a text of 8 MB; the record set ends first.
TEST_F(HostileSchema, ARecordSetHandsOutNoMoreThanItsBoundOfValues) {
  db::Database d = db::Database::Open(path_);
  d.storeQuery("ResultProjection_Individual",
               "WITH RECURSIVE r(s, n) AS (SELECT 'a', 0 UNION ALL SELECT s || s, n + 1 FROM r WHERE n < 23), "
               "k(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM k WHERE i < 2000) "
               "SELECT i AS RecordID, (SELECT s FROM r WHERE n = 23) AS AnimalID FROM k");
  const std::string refusal =
      "The query ResultProjection_Individual gives more than 256 MB of values, more than any feedlot has";
  for (const bool whole : {false, true}) {
    long rows = 0;
    EXPECT_EQ(Failure([&] {
                for (db::RecordSet rs = d.openQuery("ResultProjection_Individual"); !rs.eof(); rs.moveNext(), ++rows) {
                  if (whole) {
                    std::vector<rt::Variant> values;
                    rs.appendRow(values);
                  } else {
                    rs.field("AnimalID");
                  }
                }
              }),
              std::make_pair(int(db::kTooLarge), refusal));
    EXPECT_EQ(rows, db::kMostRecordSetBytes / (8 * 1024 * 1024 + 16)) << whole;  // 31 rows of 8 MB and a number
  }
  // Values left unread count nothing.
  db::RecordSet keys = d.openQuery("ResultProjection_Individual");
  for (int row = 1; row <= 40; ++row, keys.moveNext()) EXPECT_EQ(keys.field("RecordID").toDouble(), row);
}

}  // namespace

namespace {

// A feedlot file whose schema changes rows where a statement writes others, or others than it
// names: a key or unique column that replaces the rows it meets, a unique index the file's own
// query makes before an UPDATE OR REPLACE. The engine tells of every row it changes, so no text
// hides any of it. A foreign key acting on its own table does not act at all.
class UnaskedChanges : public ::testing::Test {
 protected:
  static constexpr char kAnimal[] =
      "CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, AnimalID TEXT, Marbling TEXT, MrbScore REAL, "
      "cAFSBW REAL, Dam INTEGER)";

  // The file, written as another program writes it: `animal` makes the table Animal, `more`
  // follows the rows.
  std::string Make(const std::string& animal, const std::string& more = "") {
    const std::string path = folder_.file("Feedlot" + std::to_string(++made_) + ".MDB");
    const std::string script =
        "CREATE TABLE Marbling (Degree TEXT, Score REAL);"
        "INSERT INTO Marbling VALUES ('Small', 5), ('Modest', 6);" +
        animal +
        ";INSERT INTO Animal (AnimalRecord, AnimalID, Marbling, cAFSBW) VALUES (1, 'A1', 'Small', 600),"
        " (2, 'A2', 'Small ', 601), (3, 'A3', 'Modest', 610), (4, 'A4', 'Modest', 620), (5, 'A5', 'Small', 630);"
        "CREATE TABLE Diet (DietRecord INTEGER PRIMARY KEY, FeedFed REAL);"
        "INSERT INTO Diet VALUES (1, 100), (2, 200), (3, 300);" +
        more;
    EXPECT_EQ(db::RunWithTheEngine(path, script), "");
    return path;
  }

  // Every row of the file's tables, in order.
  static std::string Rows(db::Database& d) {
    std::string rows;
    for (const std::string& table : d.tableNames()) {
      rows += table + ":";
      for (db::RecordSet rs = d.openRecordSet("SELECT * FROM \"" + table + "\" ORDER BY 1"); !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) rows += " " + (rs.field(i).isEmpty() ? "-" : rs.field(i).toText());
      rows += "\n";
    }
    return rows;
  }

  static std::pair<int, std::string> Failure(const std::function<void()>& f) {
    try {
      f();
    } catch (const rt::Error& e) {
      return {e.number(), e.description()};
    }
    return {0, "ran"};
  }

  db::TestFolder folder_{"ruvxunasked"};
  int made_ = 0;
};

TEST_F(UnaskedChanges, AreUndoneAndRefusedSayingWhatTheyWouldChange) {
  const std::string notAsked = ", which it does not ask for; it was refused and changed nothing.";
  struct Step {
    const char* name;  // the stored query it stands for, "" for the program's own statement
    const char* sql;
  };
  const struct {
    const char* what;
    std::string animal;
    const char* more;
    std::vector<Step> before;  // run through the layer first
    Step step;
    std::string refusal;
  } cases[] = {
      {"a unique score that replaces on conflict, behind a comment",
       "CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, AnimalID TEXT, Marbling TEXT, MrbScore REAL, "
       "cAFSBW REAL, Dam INTEGER, UNIQUE (MrbScore) ON/**/CONFLICT REPLACE)",
       "",
       {},
       {"ComputeMarblingScores",
        "UPDATE Animal SET MrbScore = (SELECT Marbling.Score FROM Marbling WHERE Marbling.Degree = "
        "Trim(Animal.Marbling)) WHERE Animal.Marbling IS NOT NULL"},
       "The query ComputeMarblingScores would delete rows of Animal (rows replaced on conflict)" + notAsked},
      {"a final weight that replaces on conflict, and the program's own update",
       "CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, AnimalID TEXT, Marbling TEXT, MrbScore REAL, "
       "cAFSBW REAL UNIQUE on  conflict\nreplace, Dam INTEGER)",
       "",
       {},
       {"", "UPDATE Animal SET cAFSBW = 600"},
       "The statement would delete rows of Animal (rows replaced on conflict)" + notAsked},
      {"a unique index and UPDATE OR REPLACE",
       kAnimal,
       "CREATE UNIQUE INDEX uxid ON Animal (AnimalID);",
       {},
       {"DeletepADG", "UPDATE OR REPLACE Animal SET AnimalID = 1"},
       "The query DeletepADG would delete rows of Animal (rows replaced on conflict)" + notAsked},
      {"a unique index a query of the file makes, then UPDATE OR REPLACE",
       kAnimal,
       "",
       {{"ComputeDietCost1", "CREATE UNIQUE INDEX ux2 ON Diet (FeedFed)"}},
       {"UpdateFeedFed", "UPDATE OR REPLACE Diet SET FeedFed = 7"},
       "The query UpdateFeedFed would delete rows of Diet (rows replaced on conflict)" + notAsked},
      {"INSERT OR REPLACE",
       kAnimal,
       "",
       {},
       {"UpdateAFSBWUserShrunk", "INSERT OR REPLACE INTO Animal (AnimalRecord, AnimalID) VALUES (2, 'B2')"},
       "The query UpdateAFSBWUserShrunk would delete rows of Animal (rows replaced on conflict)" + notAsked},
      {"a key without rowid that replaces on conflict",
       "CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY ON CONFLICT REPLACE, AnimalID TEXT, Marbling TEXT, "
       "MrbScore REAL, cAFSBW REAL, Dam INTEGER) WITHOUT ROWID",
       "",
       {},
       {"", "UPDATE Animal SET AnimalRecord = 1 WHERE AnimalRecord = 2"},
       "The statement would delete rows of Animal (rows replaced on conflict)" + notAsked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    db::Database d = db::Database::Open(Make(c.animal, c.more));
    for (const Step& step : c.before) d.execute(step.sql, {}, step.name);
    const std::string rows = Rows(d);
    EXPECT_EQ(Failure([&] { d.execute(c.step.sql, {}, c.step.name); }),
              std::make_pair(int(db::kNotPermitted), c.refusal));
    EXPECT_EQ(Rows(d), rows);
  }
}

TEST_F(UnaskedChanges, WhatAStatementAsksForGoesOnAndARefusalUndoesOnlyItself) {
  const std::string path = Make(
      "CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, AnimalID TEXT, Marbling TEXT, "
      "MrbScore REAL, cAFSBW REAL UNIQUE ON CONFLICT REPLACE, Dam INTEGER)");
  db::Database d = db::Database::Open(path);
  EXPECT_EQ(d.execute("UPDATE Animal SET cAFSBW = cAFSBW + 100"), 5);
  EXPECT_EQ(d.execute("DELETE FROM Animal WHERE AnimalRecord = 5"), 1);
  EXPECT_EQ(d.execute("INSERT INTO Animal (AnimalRecord, AnimalID) VALUES (4, 'B4') "
                      "ON CONFLICT (AnimalRecord) DO UPDATE SET AnimalID = excluded.AnimalID"),
            1);
  d.execute("CREATE TABLE Copy AS SELECT * FROM Animal");
  d.execute("Drop Table Copy");
  // A statement read once and run many times is held to the same.
  db::Statement replace = d.prepare("INSERT OR REPLACE INTO Animal (AnimalRecord, cAFSBW) VALUES (?, ?)");
  EXPECT_EQ(replace.run({9, 800}), 1);
  EXPECT_EQ(Failure([&] { replace.run({10, 800}); }).first, db::kNotPermitted);
  // Inside a transaction, only the refused statement is undone.
  d.execute("BEGIN");
  d.execute("UPDATE Animal SET AnimalID = 'C1' WHERE AnimalRecord = 1");
  EXPECT_EQ(Failure([&] { d.execute("UPDATE Animal SET cAFSBW = 900"); }).first, db::kNotPermitted);
  d.execute("COMMIT");
  EXPECT_EQ(d.openRecordSet("SELECT group_concat(AnimalID, ' ') FROM Animal").field(0).toText(), "C1 A2 A3 B4");
  EXPECT_EQ(d.openRecordSet("SELECT Sum(cAFSBW) FROM Animal").field(0).toDouble(), 700 + 701 + 710 + 720 + 800);
}

// A foreign key of Animal on itself whose actions would delete the dam's calves or empty their
// Dam: the key does not act, and each statement changes the one row it names.
TEST_F(UnaskedChanges, AForeignKeyOfTheFileDoesNotAct) {
  db::Database d = db::Database::Open(
      Make("CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, AnimalID TEXT, Marbling TEXT, MrbScore REAL, "
           "cAFSBW REAL, Dam INTEGER REFERENCES Animal (AnimalRecord) ON DELETE CASCADE ON UPDATE SET NULL)",
           "UPDATE Animal SET Dam = 1 WHERE AnimalRecord IN (2, 3); UPDATE Animal SET Dam = 4 WHERE AnimalRecord = 5;"));
  EXPECT_EQ(d.execute("UPDATE Animal SET AnimalRecord = 10 WHERE AnimalRecord = 1"), 1);
  EXPECT_EQ(d.execute("DELETE FROM Animal WHERE AnimalRecord = 4"), 1);
  EXPECT_EQ(d.openRecordSet("SELECT group_concat(AnimalRecord || ':' || Nz(Dam, '-'), ' ') FROM Animal").field(0).toText(),
            "2:1 3:1 5:4 10:-");
}

// A name means one table: a temporary table, view, index or trigger of a statement, whoever
// wrote it, would stand in for the file's own of that name, and what the statement then writes
// there would pass unseen. Only the program's scratch statements make, fill, empty and drop them.
TEST_F(UnaskedChanges, NoStatementButTheProgramsScratchOnesTouchesTheTemporaryDatabase) {
  db::Database d = db::Database::Open(Make(kAnimal));
  const std::string only =
      ", and only the program's own statements make, change or drop temporary tables, views, indexes and triggers, "
      "so that each name means the database's own table";
  d.executeScratch("CREATE TEMP TABLE Kept (AnimalRecord INTEGER PRIMARY KEY, cAFSBW REAL)");
  EXPECT_EQ(d.executeScratch("INSERT INTO temp.Kept SELECT AnimalRecord, cAFSBW FROM Animal"), 5);
  const std::string rows = Rows(d);
  const struct {
    const char* name;  // the stored query it stands for, "" for a statement typed by the user
    const char* sql;
    std::string refusal;
  } cases[] = {
      {"DeletepADG", "CREATE TEMP TABLE Animal (x)", "The query DeletepADG would make the temporary table Animal" + only},
      {"DeletepADG", "CREATE TABLE temp.Animal (x)", "The query DeletepADG would make the temporary table Animal" + only},
      {"DeletepADG", "CREATE TEMP TABLE Animal AS SELECT * FROM main.Animal",
       "The query DeletepADG would make the temporary table Animal" + only},
      {"", "CREATE TEMP VIEW Animal AS SELECT * FROM main.Animal WHERE 0",
       "The statement would make the temporary view Animal" + only},
      {"ComputeDietCost1", "CREATE TEMP TRIGGER Emptying AFTER UPDATE ON main.Diet BEGIN DELETE FROM Animal; END",
       "The query ComputeDietCost1 would make the temporary trigger Emptying" + only},
      {"ComputeDietCost1", "CREATE INDEX temp.KeptWeights ON Kept (cAFSBW)",
       "The query ComputeDietCost1 would make the temporary index KeptWeights" + only},
      {"UpdateAFSBWUserShrunk", "DELETE FROM Kept",
       "The query UpdateAFSBWUserShrunk would change rows of the temporary table Kept" + only},
      {"UpdateAFSBWUserShrunk", "UPDATE temp.Kept SET cAFSBW = 1",
       "The query UpdateAFSBWUserShrunk would change rows of the temporary table Kept" + only},
      {"", "INSERT INTO Kept VALUES (9, 1)", "The statement would change rows of the temporary table Kept" + only},
      {"", "DROP TABLE temp.Kept", "The statement would drop the temporary table Kept" + only},
      {"", "ALTER TABLE temp.Kept ADD COLUMN x", "The statement would alter the temporary table Kept" + only},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Failure([&] { d.execute(c.sql, {}, c.name); }), std::make_pair(int(db::kNotPermitted), c.refusal))
        << c.sql;
    // Read for what it would write, it is refused in the same words.
    EXPECT_EQ(Failure([&] { d.writesOf(c.sql, c.name); }), std::make_pair(int(db::kNotPermitted), c.refusal))
        << c.sql;
  }
  EXPECT_EQ(Rows(d), rows);
  // What the program set aside is read by any statement, and is its own to drop.
  EXPECT_EQ(d.openRecordSet("SELECT Sum(cAFSBW) FROM temp.Kept").field(0).toDouble(), 600 + 601 + 610 + 620 + 630);
  d.executeScratch("DROP TABLE temp.Kept");
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM sqlite_temp_master").field(0).toDouble(), 0);
}

}  // namespace
