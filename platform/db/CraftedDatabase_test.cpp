// A database file someone hands the user: its stored queries, views and triggers run inside the
// file and nowhere else. The crafted file is written with the engine directly, as another
// program would write it, without this layer's checks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/TestFolder.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Error.h"

namespace fs = std::filesystem;

namespace {

class CraftedDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = file("Feedlot.MDB");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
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
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(raw, script.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_close(raw);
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
  // The engine still enforces the relations the layer switched on.
  EXPECT_EQ(d.openRecordSet("PRAGMA foreign_keys").field(0).toDouble(), 1);
}

TEST_F(CraftedDatabase, TriggersAndViewsCannotGetRoundIt) {
  db::Database d = db::Database::Open(path_);
  EXPECT_EQ(Refusal([&] { d.execute("INSERT INTO Pen (Name) VALUES (?)", {std::string("West")}); }),
            "3033");
  EXPECT_EQ(Refusal([&] { d.openRecordSet("SELECT * FROM Loader"); }), "3000");
  EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 2);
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

// A feedlot file whose own schema works against the program: stored queries that write where
// the program reads, triggers that empty tables, a foreign key whose action deletes animals,
// and statements that call code or never end.
class HostileSchema : public ::testing::Test {
 protected:
  void SetUp() override {
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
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
        "CREATE TABLE Checked (a TEXT CHECK (fts3_tokenizer('simple') IS NOT NULL));"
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
    char* error = nullptr;
    ASSERT_EQ(sqlite3_exec(raw, script, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_close(raw);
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
  // A function in the file's own table definition is not called either.
  EXPECT_EQ(Failure([&] { d.execute("INSERT INTO Checked VALUES ('a')"); }).first, db::kEngineError);
  EXPECT_FALSE(d.tableExists("boom"));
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
      {"trigger on Diet", [&] { d.execute("UPDATE Diet SET FeedFed = 1"); },
       "The trigger EmptyAnimals of the database would change the table Animal: a database's own triggers may "
       "not change its tables"},
      {"trigger on Projection", [&] { d.execute("INSERT INTO Projection (AnimalRecord) VALUES (1)"); },
       "The trigger RenamePens of the database would change the table Pen: a database's own triggers may not "
       "change its tables"},
      {"cascade of a dropped table", [&] { d.execute("Drop Table ResultTemp"); },
       "Changing ResultTemp would change the table Animal through a foreign key action of the database: such "
       "actions are refused"},
      {"cascade of a delete", [&] { d.execute("DELETE FROM ResultTemp WHERE RecordID = 2"); },
       "Changing ResultTemp would change the table Animal through a foreign key action of the database: such "
       "actions are refused"},
      {"action of an update", [&] { d.execute("UPDATE ResultTemp SET RecordID = 5 WHERE RecordID = 2"); },
       "Changing ResultTemp would change the table Animal through a foreign key action of the database: such "
       "actions are refused"},
  };
  ExpectRefused(cases);
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Animal WHERE RecordID IS NOT NULL"), 3);
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM Pen WHERE Name <> 'gone'"), 2);
  EXPECT_EQ(Value(d, "SELECT Count(*) FROM ResultTemp"), 2);
  EXPECT_EQ(Value(d, "SELECT Max(FeedFed) FROM Diet"), 0);

  // What the statement names goes on: a trigger that only checks, a delete of a child row.
  EXPECT_EQ(Failure([&] { d.execute("INSERT INTO Pen (PenID) VALUES (3)"); }),
            std::make_pair(int(db::kEngineError), std::string("A pen needs a name")));
  EXPECT_EQ(d.execute("INSERT INTO Pen (PenID, Name) VALUES (3, 'East')"), 1);
  EXPECT_EQ(d.execute("DELETE FROM Animal WHERE AnimalRecord = 3"), 1);
  d.execute("CREATE TABLE Scratch AS SELECT PenID FROM Pen");
  d.execute("Drop Table Scratch");
}

TEST_F(HostileSchema, ATableThatReplacesRowsOnConflictIsRefusedWhenTheFileOpens) {
  // Equal final weights would make the program's own rounding update delete all animals but one.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &raw), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(raw,
                         "CREATE TABLE Weights (AnimalRecord INTEGER PRIMARY KEY,"
                         " cAFSBW REAL UNIQUE on  conflict\nreplace)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(raw);
  EXPECT_EQ(Failure([&] { db::Database::Open(path_); }),
            std::make_pair(int(db::kNotPermitted),
                           std::string("The table Weights of the database replaces rows on conflict (ON CONFLICT "
                                       "REPLACE), which would delete rows where the program only writes one: such a "
                                       "database is refused")));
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

}  // namespace
