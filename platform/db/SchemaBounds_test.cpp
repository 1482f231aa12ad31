// A file whose schema would keep the engine busy where no watch is called: reading the schema,
// or preparing a statement over its views and triggers. The files are written with the engine
// directly, as another program would write them.
#include "platform/db/SchemaBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/TestEngineScript.h"
#include "platform/db/TestFolder.h"
#include "platform/runtime/Error.h"

namespace {

std::pair<int, std::string> Failure(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return {e.number(), e.description()};
  }
  return {0, "ran"};
}

// Views v1 to vN (or named with another `prefix`), each reading the one before `reads` times
// (the first reads the table Pen).
std::string ViewChain(int n, int reads = 1, const std::string& prefix = "v") {
  std::string script;
  for (int i = 1; i <= n; ++i) {
    const std::string before = i == 1 ? "Pen" : prefix + std::to_string(i - 1);
    script += "CREATE VIEW " + prefix + std::to_string(i) + " AS SELECT a0.PenID FROM " + before + " AS a0";
    for (int k = 1; k < reads; ++k) script += ", " + before + " AS a" + std::to_string(k);
    script += ";";
  }
  return script;
}

class SchemaBounds : public ::testing::Test {
 protected:
  // A file with the table Pen and then `script`.
  std::string Make(const std::string& script) {
    const std::string path = folder_.file("Schema" + std::to_string(++made_) + ".MDB");
    const std::string all =
        "BEGIN; CREATE TABLE Pen (PenID INTEGER PRIMARY KEY, Name TEXT); INSERT INTO Pen VALUES (1, "
        "'North');" +
        script + "COMMIT;";
    EXPECT_EQ(db::RunWithTheEngine(path, all), "");
    return path;
  }

  db::TestFolder folder_{"ruvxschemabounds"};
  int made_ = 0;
};

TEST(NamesIn, FindsEveryNameBareOrQuotedWhereverItStandsAsOftenAsItMayStand) {
  const struct {
    const char* sql;
    std::map<std::string, int> names;  // among those found, with their counts
  } cases[] = {
      {"SELECT * FROM main./**/V2, [my view] AS m", {{"main", 1}, {"v2", 1}, {"my view", 1}, {"m", 1}}},
      {"SELECT * FROM \"a \"\"b\"\"\" JOIN `c d` JOIN 'e f'", {{"a \"b\"", 1}, {"c d", 1}, {"e f", 1}}},
      {"SELECT 1 -- \"g h\" \n FROM \"i j\" /* 'k l' */", {{"g", 1}, {"h", 1}, {"i j", 1}, {"k", 1}}},
      // A variable may hold a quote the engine reads as part of it.
      {"SELECT $a(\"x) FROM \"n o\"", {{"$a", 1}, {"x", 1}, {"n o", 1}}},
      {"SELECT * FROM \xc3\xa9t\xc3\xa9, Fa\xc3\xa7on$1", {{"\xc3\xa9t\xc3\xa9", 1}, {"fa\xc3\xa7on$1", 1}}},
      // Quoted or not, each reading counts once; a name in a comment or a literal counts too.
      {"SELECT * FROM \"v1\", v1, [V1], 'v1' -- v1", {{"v1", 5}}},
  };
  for (const auto& c : cases) {
    const std::map<std::string, int> found = db::NamesIn(c.sql);
    for (const auto& [name, times] : c.names) {
      const auto it = found.find(name);
      EXPECT_EQ(it == found.end() ? 0 : it->second, times) << c.sql << ": " << name;
    }
  }
}

TEST_F(SchemaBounds, AFileBeyondThemIsRefusedBeforeTheEngineReadsItsSchema) {
  std::string tables, wide, longDefault;
  for (int i = 0; i < db::kMostSchemaObjects; ++i) tables += "CREATE TABLE t" + std::to_string(i) + " (a);";
  for (int i = 0; i < 40; ++i)
    wide += "CREATE TABLE w" + std::to_string(i) + " (a TEXT DEFAULT '" + std::string(30'000, 'x') + "');";
  // Quoted and commented so that no check of the plain text finds the view read.
  std::string quoted = ViewChain(1);
  const char* const forms[] = {"\"v%\"", "[v%]", "`v%`", "main./**/v%", "'v%'"};
  for (int i = 2; i <= db::kMostViewDepth + 1; ++i) {
    std::string form = forms[i % 5];
    form.replace(form.find('%'), 1, std::to_string(i - 1));
    quoted += "CREATE VIEW v" + std::to_string(i) + " AS SELECT PenID FROM " + form + ";";
  }
  const std::string refused = ", far beyond any feedlot database; it is refused.";
  const struct {
    const char* what;
    std::string script;
    std::string refusal;
  } cases[] = {
      {"too many tables", tables, "The database holds more than 2000 tables, views, indexes and triggers" + refused},
      {"3000 chained views", ViewChain(3000),
       "The database holds more than 2000 tables, views, indexes and triggers" + refused},
      {"too much text", wide,
       "The database holds more than 1 MB of statements making its tables, views, indexes and triggers" + refused},
      {"200,000 blanks in a default", "CREATE TABLE Note (Line TEXT DEFAULT 'ON" + std::string(200'000, ' ') + "');",
       "The database holds the table Note, whose statement is longer than 32 KB" + refused},
      {"views 33 deep", ViewChain(db::kMostViewDepth + 1),
       "The database holds the view v33, which reads views more than 32 deep (views on views)" + refused},
      {"views 33 deep, named in quotes", quoted,
       "The database holds the view v33, which reads views more than 32 deep (views on views)" + refused},
      // v6 expands 363 views, v7 1092.
      {"views reading views three times", ViewChain(7, 3),
       "The database holds the view v7, which reads more than 1000 views in all through other views" + refused},
      {"triggers reading views",
       ViewChain(6, 3) + "CREATE TRIGGER r1 AFTER UPDATE ON Pen BEGIN SELECT * FROM v6; END;"
                         "CREATE TRIGGER r2 AFTER INSERT ON Pen BEGIN SELECT * FROM v6; END;"
                         "CREATE TRIGGER r3 AFTER DELETE ON Pen BEGIN SELECT * FROM v6; END;",
       "The database holds triggers on Pen that read more than 1000 views in all" + refused},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Failure([&] { db::Database::Open(Make(c.script)); }), std::make_pair(int(db::kTooLarge), c.refusal))
        << c.what;

  // Up to the bounds the file opens and is read.
  db::Database d = db::Database::Open(Make(ViewChain(db::kMostViewDepth) +
                                           "CREATE VIEW f1 AS SELECT a.PenID FROM v31 AS a, v31 AS b, v31 AS c;"
                                           "CREATE TRIGGER r1 AFTER UPDATE ON Pen BEGIN SELECT * FROM f1; END;"));
  EXPECT_EQ(d.openRecordSet("SELECT PenID FROM v32").field(0).toDouble(), 1);
  EXPECT_EQ(d.execute("UPDATE Pen SET Name = 'East'"), 1);
}

TEST_F(SchemaBounds, AViewOrTriggerAStatementMakesBeyondThemIsUndone) {
  db::Database d = db::Database::Open(Make(ViewChain(db::kMostViewDepth) + ViewChain(6, 3, "f")));
  const std::string undone = "; it was refused and changed nothing.";
  const struct {
    const char* sql;
    std::string refusal;
  } cases[] = {
      {"CREATE VIEW v33 AS SELECT * FROM v32",
       "The query ComputeDietCost1 would leave the database holding the view v33, which reads views more than 32 deep "
       "(views on views)" +
           undone},
      {"CREATE TEMP VIEW v33 AS SELECT * FROM v32",
       "The query ComputeDietCost1 would leave the database holding the view v33, which reads views more than 32 deep "
       "(views on views)" +
           undone},
      {"CREATE TEMP TRIGGER r1 AFTER UPDATE ON main.Pen BEGIN SELECT * FROM f6 a, f6 b, f6 c; END",
       "The query ComputeDietCost1 would leave the database holding triggers on Pen that read more than 1000 views in "
       "all" +
           undone},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Failure([&] { d.execute(c.sql, {}, "ComputeDietCost1"); }), std::make_pair(int(db::kTooLarge), c.refusal))
        << c.sql;
    EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM sqlite_master WHERE name IN ('v33', 'r1')").field(0).toDouble() +
                  d.openRecordSet("SELECT Count(*) FROM sqlite_temp_master").field(0).toDouble(),
              0)
        << c.sql;
  }
  d.execute("CREATE TEMP VIEW Pens AS SELECT * FROM v31");
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pens").field(0).toDouble(), 1);
}

// The engine prepares a statement in one go, and its work grows faster than the text: common
// table expressions each reading the one before, 20,000 deep, took 80 s.
TEST_F(SchemaBounds, AStatementLongerThanAnyQueryOfTheProgramIsRefused) {
  std::string chain = "WITH c0 AS (SELECT PenID FROM Pen)";
  for (int i = 1; i <= 20'000; ++i)
    chain += ", c" + std::to_string(i) + " AS (SELECT PenID FROM c" + std::to_string(i - 1) + ")";
  chain += " SELECT * FROM c20000";
  db::Database d = db::Database::Open(Make(""));
  const std::pair<int, std::string> refused{
      db::kTooLarge, "The statement is longer than 32 KB, far longer than any query of this program; it is refused"};
  EXPECT_EQ(Failure([&] { d.openRecordSet(chain); }), refused);
  EXPECT_EQ(Failure([&] { d.storeQuery("SelectPen", chain); }), refused);
  EXPECT_FALSE(d.queryExists("SelectPen"));
  EXPECT_EQ(Failure([&] { d.execute("UPDATE Pen SET Name = '" + std::string(40'000, 'x') + "'"); }), refused);
}

}  // namespace
