#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/TestDamagedFiles.h"
#include "platform/db/TestEngineScript.h"
#include "platform/db/TestFolder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorOf.h"

namespace fs = std::filesystem;

namespace db {
void PrintTo(const Write& write, std::ostream* out) {
  static const char* const kKinds[] = {"drop", "alter", "delete", "insert", "update"};
  *out << kKinds[static_cast<int>(write.kind)] << ' ' << write.table;
  for (const std::string& column : write.columns) *out << (&column == &write.columns.front() ? " (" : ", ") << column;
  if (!write.columns.empty()) *out << ')';
}
}  // namespace db

namespace {

int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

class DatabaseTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return folder_.file(name); }

  // A database with one table of pens and a stored parameter query.
  std::string MakePens(const std::string& name, int rows) {
    std::string path = file(name);
    db::Database d = db::Database::Create(path);
    d.execute("CREATE TABLE Pen (PenID INTEGER PRIMARY KEY, Name TEXT, Head REAL)");
    d.execute("BEGIN");
    for (int i = 1; i <= rows; ++i)
      d.execute("INSERT INTO Pen (PenID, Name, Head) VALUES (?, ?, ?)", {i, "Pen " + std::to_string(i), i * 1.5});
    d.execute("COMMIT");
    d.storeQuery("PensFrom", "SELECT Name FROM Pen WHERE PenID >= :First ORDER BY PenID");
    return path;
  }

  db::TestFolder folder_{"ruvxdb"};
};

TEST_F(DatabaseTest, OpenRefusesMissingFilesAndFilesThatAreNoDatabase) {
  EXPECT_EQ(ErrorOf([&] { db::Database::Open(file("none.db")); }), db::kCouldNotFindFile);
  std::ofstream(file("text.db")) << "Growing,1.0\nnot a database at all, but long enough to have a header\n";
  EXPECT_EQ(ErrorOf([&] { db::Database::Open(file("text.db")); }), db::kUnrecognizedFormat);
  MakePens("pens.db", 1);
  EXPECT_EQ(ErrorOf([&] { db::Database::Create(file("pens.db")); }), db::kDatabaseExists);
}

TEST_F(DatabaseTest, ValuesTravelOnlyAsBoundParameters) {
  db::Database d = db::Database::Open(MakePens("pens.db", 3));
  // A value holding SQL stays a value.
  std::string hostile = "x'); DROP TABLE Pen; --";
  EXPECT_EQ(d.execute("UPDATE Pen SET Name = ? WHERE PenID = ?", {hostile, 2}), 1);
  db::RecordSet rs = d.openRecordSet("SELECT Name, Head, NULL AS Blank FROM Pen WHERE PenID = :Id",
                                     db::Params().set("Id", 2));
  ASSERT_FALSE(rs.eof());
  EXPECT_EQ(rs.field("name").toText(), hostile);
  EXPECT_DOUBLE_EQ(rs.field("Head").toDouble(), 3.0);
  EXPECT_TRUE(rs.field("Blank").isEmpty());
  EXPECT_EQ(ErrorOf([&] { rs.field("NoSuchField"); }), db::kItemNotFound);
  rs.moveNext();
  EXPECT_TRUE(rs.eof());
  EXPECT_TRUE(d.tableExists("pen"));

  // A second statement is refused, and so is a statement missing a value.
  EXPECT_EQ(ErrorOf([&] { d.execute("DELETE FROM Pen; DROP TABLE Pen"); }), db::kEngineError);
  EXPECT_EQ(ErrorOf([&] { d.execute("DELETE FROM Pen WHERE PenID = ?"); }), db::kTooFewParameters);
  EXPECT_EQ(ErrorOf([&] { d.execute("DELETE FROM Pen WHERE PenID = :Id", db::Params().set("Other", 1)); }),
            db::kItemNotFound);
  EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 3.0);
}

// A statement read once runs again with new values; a refused run raises the engine's error and
// leaves the statement usable.
TEST_F(DatabaseTest, PreparedStatementRunsManyTimes) {
  db::Database d = db::Database::Open(MakePens("pens.db", 1));
  db::Statement insert = d.prepare("INSERT INTO Pen (PenID, Name) VALUES (?, ?)");
  EXPECT_EQ(insert.run(db::Params().add(2).add("Two")), 1);
  EXPECT_EQ(insert.run(db::Params().add(3).add(rt::Variant())), 1);
  EXPECT_EQ(ErrorOf([&] { insert.run(db::Params().add(2).add("again")); }), db::kEngineError);
  EXPECT_EQ(ErrorOf([&] { insert.run(db::Params().add(4)); }), db::kTooFewParameters);
  EXPECT_EQ(insert.run(db::Params().add(4).add("Four")), 1);
  EXPECT_EQ(d.openRecordSet("SELECT group_concat(Name, '/') FROM Pen").field(0).toText(), "Pen 1/Two/Four");
  EXPECT_EQ(ErrorOf([&] { d.prepare("DELETE FROM Pen; DROP TABLE Pen"); }), db::kEngineError);
}

TEST_F(DatabaseTest, StoredQueriesAreFoundByNameInAnyCase) {
  db::Database d = db::Database::Open(MakePens("pens.db", 4));
  EXPECT_TRUE(d.queryExists("pensfrom"));
  EXPECT_FALSE(d.queryExists("Missing"));
  std::vector<std::string> names;
  for (db::RecordSet rs = d.openQuery("PENSFROM", db::Params().set("First", 3)); !rs.eof(); rs.moveNext())
    names.push_back(rs.field(0).toText());
  EXPECT_EQ(names, (std::vector<std::string>{"Pen 3", "Pen 4"}));

  d.storeQuery("DropSmall", "DELETE FROM Pen WHERE Head < ?");
  EXPECT_EQ(d.executeQuery("dropsmall", {4.0}), 2);
  d.storeQuery("DROPSMALL", "DELETE FROM Pen WHERE Head < ?");  // replaces, one name
  EXPECT_EQ(d.queryNames(), (std::vector<std::string>{"DropSmall", "PensFrom"}));
  EXPECT_EQ(ErrorOf([&] { d.storeQuery("Bad", "SELEC * FROM Pen"); }), db::kEngineError);
  // A table that a query sequence makes later may be named; the query fails only when run.
  d.storeQuery("Later", "SELECT * FROM ScratchTable");
  EXPECT_EQ(ErrorOf([&] { d.openQuery("later"); }), db::kEngineError);
  d.deleteQuery("Later");
  EXPECT_EQ(ErrorOf([&] { d.storeQuery("Two", "DELETE FROM Pen; DELETE FROM Pen"); }), db::kEngineError);
  EXPECT_EQ(ErrorOf([&] { d.queryText("Missing"); }), db::kItemNotFound);
  d.deleteQuery("dropsmall");
  EXPECT_FALSE(d.queryExists("DropSmall"));
}

TEST_F(DatabaseTest, RecordSetKeepsTheFileOpenAfterTheDatabaseCloses) {
  std::string path = MakePens("pens.db", 2);
  EXPECT_FALSE(db::IsOpenInThisProgram(path));
  db::Database d = db::Database::Open(path);
  db::RecordSet rs = d.openRecordSet("SELECT Name FROM Pen ORDER BY PenID");
  d.close();
  EXPECT_TRUE(db::IsOpenInThisProgram(path));
  EXPECT_EQ(rs.field(0).toText(), "Pen 1");
  rs.close();
  EXPECT_FALSE(db::IsOpenInThisProgram(path));
}

TEST_F(DatabaseTest, CompactionWritesACopyAndReplacesTheOriginalInOneStep) {
  std::string path = MakePens("pens.db", 400);
  {
    db::Database d = db::Database::Open(path);
    d.execute("DELETE FROM Pen WHERE PenID > 10");
  }
  auto before = fs::file_size(path);
  std::string copy = file("CompactedDB.MDB");
  db::CompactInto(path, copy);
  EXPECT_LT(fs::file_size(copy), before);
  db::ReplaceFile(copy, path);
  EXPECT_FALSE(fs::exists(copy));
  db::Database d = db::Database::Open(path);
  EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 10.0);
  EXPECT_TRUE(d.queryExists("PensFrom"));
}

TEST_F(DatabaseTest, CompactionRefusesAndLeavesEverythingInPlace) {
  std::string path = MakePens("pens.db", 5);
  std::string copy = file("CompactedDB.MDB");
  // An earlier copy is never written over.
  std::ofstream(copy) << "left over";
  EXPECT_EQ(ErrorOf([&] { db::CompactInto(path, copy); }), db::kDatabaseExists);
  EXPECT_EQ(fs::file_size(copy), 9u);
  fs::remove(copy);
  // The empty file made for it beside the database is filled, and a name is never given twice.
  const std::string reserved = db::NewCopyBeside(path), other = db::NewCopyBeside(path);
  EXPECT_NE(reserved, other);
  EXPECT_EQ(fs::path(reserved).parent_path(), fs::path(path).parent_path());
  EXPECT_EQ(fs::file_size(reserved), 0u);
  db::CompactInto(path, reserved);
  EXPECT_EQ(db::Database::Open(reserved).openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 5.0);
  fs::remove(reserved);
  // On failure the empty file made for the copy goes too.
  std::ofstream(file("text.db")) << std::string(200, 'x');
  EXPECT_EQ(ErrorOf([&] { db::CompactInto(file("text.db"), other); }), db::kUnrecognizedFormat);
  EXPECT_FALSE(fs::exists(other));
  // A database open in this program is neither read for compaction nor replaced.
  {
    db::Database open = db::Database::Open(path);
    EXPECT_EQ(ErrorOf([&] { db::CompactInto(path, copy); }), db::kFileInUse);
    std::ofstream(copy) << "x";
    EXPECT_EQ(ErrorOf([&] { db::ReplaceFile(copy, path); }), db::kFileInUse);
    fs::remove(copy);
  }
  EXPECT_EQ(ErrorOf([&] { db::CompactInto(file("none.db"), copy); }), db::kCouldNotFindFile);
  EXPECT_EQ(ErrorOf([&] { db::CompactInto(file("text.db"), copy); }), db::kUnrecognizedFormat);
  EXPECT_FALSE(fs::exists(copy));
  // A failed rename leaves the target as it was.
  EXPECT_EQ(ErrorOf([&] { db::ReplaceFile(file("no-copy.db"), path); }), rt::kPathFileAccess);
  EXPECT_EQ(db::Database::Open(path).openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 5.0);
}

// A file the engine's check finds damaged is never compacted: the refusal names what the check
// found, the file stays byte for byte (a recovery tool may still read it) and no copy is left.
TEST_F(DatabaseTest, CompactionRefusesADamagedFileAndLeavesItByteForByte) {
  const std::string whole = MakePens("pens.db", 400);
  // An index makes the check read every record of the table.
  db::Database::Open(whole).execute("CREATE INDEX PenByName ON Pen (Name)");
  for (const db::DamagedFile& damaged : db::DamagedCopiesOf(whole, "Pen")) {
    SCOPED_TRACE(damaged.what);
    const std::string path = file("damaged.db");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << damaged.bytes;
    const std::string copy = db::NewCopyBeside(path);
    try {
      db::CompactInto(path, copy);
      ADD_FAILURE() << "compacted";
    } catch (const rt::Error& e) {
      // Some damages keep the engine from opening the file at all; the others reach the check.
      if (e.number() == db::kDamagedFile) {
        EXPECT_EQ(e.description().rfind("'" + path + "' was not compacted: the database engine's check of the file "
                                        "found it damaged (", 0),
                  0u)
            << e.description();
        EXPECT_NE(e.description().find("). It was left as it is, for a recovery tool to read what it still holds."),
                  std::string::npos);
      } else {
        EXPECT_NE(e.description().find(path), std::string::npos) << e.description();
      }
    }
    EXPECT_EQ(db::Bytes(path), damaged.bytes);
    EXPECT_FALSE(fs::exists(copy));
    fs::remove(path);
  }
  // The whole file compacts.
  const std::string copy = db::NewCopyBeside(whole);
  db::CompactInto(whole, copy);
  db::RemoveCopy(copy);
}

// The compacted copy replaces the database only while its name still holds the file the
// compaction made: a file put in its place meanwhile, a link among them, never does.
TEST_F(DatabaseTest, ACopyWhoseNameNowHoldsAnotherFileReplacesNothing) {
  const std::string path = MakePens("pens.db", 5);
  const auto before = fs::file_size(path);
  for (bool link : {false, true}) {
    const std::string copy = db::NewCopyBeside(path);
    db::CompactInto(path, copy);
    fs::remove(copy);
    const std::string planted = file("planted.db");
    std::ofstream(planted) << "not the compacted copy";
    if (link) fs::create_symlink(planted, copy);
    else fs::rename(planted, copy);
    EXPECT_EQ(ErrorOf([&] { db::ReplaceFile(copy, path); }), rt::kPathFileAccess) << link;
    EXPECT_EQ(fs::file_size(path), before);
    EXPECT_EQ(db::Database::Open(path).openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 5.0);
    db::RemoveCopy(copy);
    fs::remove(planted);
  }
}

// What a statement would write is read from its preparation; nothing of it runs.
TEST_F(DatabaseTest, WritesOfAStatementAreFoundWithoutRunningIt) {
  using K = db::WriteKind;
  db::Database d = db::Database::Open(MakePens("writes.db", 3));
  d.executeScratch("CREATE TEMP TABLE Scratch (x INTEGER)");
  const struct {
    const char* sql;
    std::vector<db::Write> writes;
  } cases[] = {
      {"SELECT * FROM Pen", {}},
      {"UPDATE Pen SET Name = 'x', Head = Head + 1, name = 'y' WHERE PenID = 2", {{K::Update, "Pen", {"Name", "Head"}}}},
      {"delete from pen", {{K::Delete, "Pen"}}},
      {"DROP TABLE Pen", {{K::Drop, "Pen"}, {K::Delete, "Pen"}}},
      {"ALTER TABLE Pen DROP COLUMN Head", {{K::Alter, "Pen"}}},
      {"INSERT INTO Pen (PenID) VALUES (1) ON CONFLICT DO UPDATE SET Name = 'b'",
       {{K::Insert, "Pen"}, {K::Update, "Pen", {"Name"}}}},
      // Given a key another row holds, the row holding it goes without a word to the authorizer.
      {"UPDATE OR REPLACE Pen SET PenID = 1", {{K::Delete, "Pen"}, {K::Insert, "Pen"}, {K::Update, "Pen", {"PenID"}}}},
      {"PARAMETERS Most Long; DELETE FROM Pen WHERE PenID > [Most]", {{K::Delete, "Pen"}}},
      // Making a table changes no table of the file.
      {"CREATE TABLE Copy AS SELECT * FROM Pen", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(d.writesOf(c.sql), c.writes) << c.sql;
  EXPECT_EQ(d.openRecordSet("SELECT Count(*), Count(Head) FROM Pen").field(1).toDouble(), 3.0);
  EXPECT_FALSE(d.tableExists("Copy"));
  // What the statement could not do when run, it cannot when prepared either.
  EXPECT_EQ(ErrorOf([&] { d.writesOf("DELETE FROM Nowhere"); }), db::kEngineError);
  EXPECT_EQ(ErrorOf([&] { d.writesOf("UPDATE Pen SET Name = load_extension('x')"); }), db::kNotPermitted);
  EXPECT_EQ(ErrorOf([&] { d.writesOf("DELETE FROM Pen; DROP TABLE Pen"); }), db::kEngineError);
  // Only the program's own scratch statements write the temporary database.
  EXPECT_EQ(ErrorOf([&] { d.writesOf("DELETE FROM temp.Scratch"); }), db::kNotPermitted);
}

// What a text writes is read against the schema as it is when it is asked: a table made anew
// with the updated column as its key, a table put in place of a view, each by this connection or
// another program, changes the answer.
TEST_F(DatabaseTest, WritesOfAStatementFollowTheSchema) {
  using K = db::WriteKind;
  const std::string path = MakePens("changing.db", 3);
  db::Database d = db::Database::Open(path);
  const std::string setHead = "UPDATE Pen SET Head = 1 WHERE PenID = 2";
  EXPECT_EQ(d.writesOf(setHead), (std::vector<db::Write>{{K::Update, "Pen", {"Head"}}}));
  d.execute("CREATE TABLE Keyed (PenID INTEGER, Name TEXT, Head REAL PRIMARY KEY)");
  d.execute("DROP TABLE Pen");
  d.execute("ALTER TABLE Keyed RENAME TO Pen");
  EXPECT_EQ(d.writesOf(setHead),
            (std::vector<db::Write>{{K::Delete, "Pen"}, {K::Insert, "Pen"}, {K::Update, "Pen", {"Head"}}}));
  // Another program makes the name a view: the text can write nothing now.
  const std::string clearBarn = "DELETE FROM Barn";
  d.execute("CREATE TABLE Barn (x)");
  EXPECT_EQ(d.writesOf(clearBarn), (std::vector<db::Write>{{K::Delete, "Barn"}}));
  ASSERT_EQ(db::RunWithTheEngine(path, "DROP TABLE Barn; CREATE VIEW Barn AS SELECT 1 AS x;"), "");
  EXPECT_EQ(ErrorOf([&] { d.writesOf(clearBarn); }), db::kEngineError);
}

}  // namespace

namespace {

class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("ruvxschema-" + std::to_string(::getpid()) + ".db")).string();
    fs::remove(path_);
    d_ = db::Database::Create(path_);
    d_.execute("CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, AnimalID TEXT, iDate DATETIME, Metric BOOLEAN, HCW DOUBLE)");
    d_.execute("CREATE TABLE Diet (DietRecord INTEGER PRIMARY KEY, iDate DATETIME, Metric BOOLEAN, Me DOUBLE)");
    d_.execute("INSERT INTO Animal VALUES (1, 'A-1', 38000, 1, NULL)");
    d_.execute("INSERT INTO Diet VALUES (5, 38010, 0, 2.9)");
  }
  void TearDown() override {
    d_.close();
    fs::remove(path_);
  }
  std::string path_;
  db::Database d_;
};

TEST_F(SchemaTest, SharedNamesOfAJoinCarryTheirTable) {
  db::RecordSet rs = d_.openRecordSet("SELECT Animal.*, Diet.*, Diet.Me * 2 AS Twice FROM Animal, Diet");
  std::vector<std::string> names;
  for (int i = 0; i < rs.fieldCount(); ++i) names.push_back(rs.fieldName(i));
  EXPECT_EQ(names, (std::vector<std::string>{"AnimalRecord", "AnimalID", "Animal.iDate", "Animal.Metric", "HCW",
                                             "DietRecord", "Diet.iDate", "Diet.Metric", "Me", "Twice"}));
  EXPECT_EQ(rs.field("animal.metric").toDouble(), 1);
  EXPECT_EQ(rs.field("Diet.iDate").toDouble(), 38010);
  EXPECT_EQ(rs.field("Animal.AnimalID").toText(), "A-1");  // a name of its own also answers qualified
  EXPECT_EQ(rt::ErrorOf([&] { rs.field("Metric"); }), db::kItemNotFound);
  EXPECT_EQ(rt::ErrorOf([&] { rs.field("Pen.Metric"); }), db::kItemNotFound);
  EXPECT_EQ(rs.fieldType(2), db::FieldType::Date);
  EXPECT_EQ(rs.fieldType(3), db::FieldType::Boolean);
  EXPECT_EQ(rs.fieldType(4), db::FieldType::Double);
  EXPECT_EQ(rs.fieldType(1), db::FieldType::Text);
  EXPECT_EQ(rs.fieldType(0), db::FieldType::Long);
  EXPECT_EQ(rs.fieldType(9), db::FieldType::Other);
  EXPECT_EQ(rs.fieldTable(8), "Diet");
  EXPECT_EQ(rs.fieldTable(9), "");
}

TEST_F(SchemaTest, TablesFieldsAndDescriptions) {
  d_.storeQuery("AllAnimals", "SELECT * FROM Animal");
  EXPECT_EQ(d_.tableNames(), (std::vector<std::string>{"Animal", "Diet"}));
  EXPECT_EQ(d_.fieldNames("diet"), (std::vector<std::string>{"DietRecord", "iDate", "Metric", "Me"}));
  EXPECT_EQ(rt::ErrorOf([&] { d_.fieldNames("Pen"); }), db::kItemNotFound);

  EXPECT_EQ(d_.fieldDescription("Animal", "HCW"), "");
  d_.setFieldDescription("Animal", "HCW", "Hot carcass weight, kg or lb");
  d_.setFieldDescription("Animal", "hcw", "Hot carcass weight");
  EXPECT_EQ(d_.fieldDescription("ANIMAL", "HCW"), "Hot carcass weight");
  EXPECT_EQ(rt::ErrorOf([&] { d_.setFieldDescription("Animal", "Nothing", "x"); }), db::kItemNotFound);
  EXPECT_EQ(d_.tableNames(), (std::vector<std::string>{"Animal", "Diet"}));

  db::RecordSet rs = d_.openQuery("AllAnimals");
  EXPECT_EQ(rs.fieldDescription(4), "Hot carcass weight");
  EXPECT_EQ(rs.fieldDescription(0), "");
}

TEST_F(SchemaTest, StoredParameterQueriesDeclareTheirParameters) {
  d_.storeQuery("AnimalsFrom", "PARAMETERS FromDate DateTime, [Units] Bit; SELECT AnimalID FROM Animal "
                               "WHERE iDate >= [FromDate] AND Metric = Units");
  EXPECT_EQ(d_.queryParameters("animalsfrom"), (std::vector<std::string>{"FromDate", "Units"}));
  db::RecordSet rs = d_.openQuery("AnimalsFrom", db::Params().set("FromDate", 37999).set("Units", 1));
  EXPECT_EQ(rs.field("AnimalID").toText(), "A-1");
  EXPECT_EQ(rt::ErrorOf([&] { d_.openQuery("AnimalsFrom", db::Params().set("FromDate", 1)); }), db::kTooFewParameters);
  EXPECT_EQ(rt::ErrorOf([&] { d_.queryParameters("None"); }), db::kItemNotFound);
}

}  // namespace

namespace {

TEST(DatabaseStatements, AStatementUsedAgainSeesTheTableAsItIsNow) {
  const fs::path path = fs::temp_directory_path() / ("ruvxdb-kept-" + std::to_string(::getpid()) + ".db");
  fs::remove(path);
  {
    db::Database d = db::Database::Create(path.string());
    d.execute("CREATE TABLE T (a INTEGER, b TEXT)");
    d.execute("INSERT INTO T (a, b) VALUES (1, 'x')");
    const std::string query = "SELECT * FROM T";
    {
      db::RecordSet rs = d.openRecordSet(query);
      EXPECT_EQ(rs.fieldName(0), "a");
      EXPECT_EQ(rs.field("b").toText(), "x");
    }
    // The table made anew with other fields: the kept statement names them as they now are.
    d.execute("DROP TABLE T");
    d.execute("CREATE TABLE T (c INTEGER, d TEXT)");
    d.execute("INSERT INTO T (c, d) VALUES (2, 'y')");
    db::RecordSet rs = d.openRecordSet(query);
    EXPECT_EQ(rs.fieldName(0), "c");
    EXPECT_EQ(rs.field("d").toText(), "y");
    EXPECT_EQ(ErrorOf([&] { rs.field("b"); }), db::kItemNotFound);

    // A failing statement reports the engine's text and leaves the next one of the same text whole.
    d.execute("CREATE TABLE U (k INTEGER PRIMARY KEY)");
    const std::string insert = "INSERT INTO U (k) VALUES (?)";
    d.execute(insert, {1});
    try {
      d.execute(insert, {1});
      ADD_FAILURE() << "a second key 1 was taken";
    } catch (const rt::Error& e) {
      EXPECT_NE(e.description().find("UNIQUE"), std::string::npos) << e.description();
    }
    d.execute(insert, {2});
    EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM U").field(0).toDouble(), 2);
  }
  fs::remove(path);
}

}  // namespace
