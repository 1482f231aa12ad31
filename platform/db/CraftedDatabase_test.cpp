// A database file someone hands the user: its stored queries, views and triggers run inside the
// file and nowhere else. The crafted file is written with the engine directly, as another
// program would write it, without this layer's checks.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>

#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/TestFolder.h"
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

  // The engine's error, 3000, with its own text ("not authorized", "authorization denied",
  // "unsafe use of load_extension()"), or "ran".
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
    EXPECT_EQ(Refusal([&] { d.executeQuery(name); }), "3000") << name;
  EXPECT_FALSE(fs::exists(file("stolen.db")));
  EXPECT_FALSE(fs::exists(file("other.db")));
  // The engine still enforces the relations the layer switched on.
  EXPECT_EQ(d.openRecordSet("PRAGMA foreign_keys").field(0).toDouble(), 1);
}

TEST_F(CraftedDatabase, TriggersAndViewsCannotGetRoundIt) {
  db::Database d = db::Database::Open(path_);
  EXPECT_EQ(Refusal([&] { d.execute("INSERT INTO Pen (Name) VALUES (?)", {std::string("West")}); }),
            "3000");
  EXPECT_EQ(Refusal([&] { d.openRecordSet("SELECT * FROM Loader"); }), "3000");
  EXPECT_EQ(d.openRecordSet("SELECT COUNT(*) FROM Pen").field(0).toDouble(), 2);
  // What the user types reaches the same checks.
  EXPECT_EQ(Refusal([&] { d.execute("VACUUM INTO ?", {file("typed.db")}); }), "3000");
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
