// A file whose schema would keep the engine busy where no watch is called: reading the schema,
// or preparing a statement over its views and triggers. The files are written with the engine
// directly, as another program would write them.
#include "platform/db/SchemaBounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/TestEngineScript.h"
#include "platform/db/TestFolder.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Variant.h"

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
// (the first reads the table Pen), each name read after `blank`.
std::string ViewChain(int n, int reads = 1, const std::string& prefix = "v", const std::string& blank = " ") {
  std::string script;
  for (int i = 1; i <= n; ++i) {
    const std::string before = i == 1 ? "Pen" : prefix + std::to_string(i - 1);
    script += "CREATE VIEW " + prefix + std::to_string(i) + " AS SELECT a0.PenID FROM" + blank + before + " AS a0";
    for (int k = 1; k < reads; ++k) script += "," + blank + before + " AS a" + std::to_string(k);
    script += ";";
  }
  return script;
}

// The schema's rows of `type` typed `as` instead, as another program may write them.
std::string Retyped(const std::string& type, const std::string& as) {
  return "PRAGMA writable_schema = ON; UPDATE sqlite_master SET type = '" + as + "' WHERE type = '" + type +
         "'; PRAGMA writable_schema = OFF;";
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

TEST(TablesReadIn, FindsTheNamesAStatementReadsRowsOfAndNoOthers) {
  const struct {
    const char* sql;
    std::map<std::string, int> names;  // every name found, with its count
  } cases[] = {
      {"SELECT * FROM main./**/V2, [my view] AS m", {{"v2", 1}, {"my view", 1}}},
      {"SELECT * FROM \"a \"\"b\"\"\" JOIN `c d` JOIN 'e f'", {{"a \"b\"", 1}, {"c d", 1}, {"e f", 1}}},
      // Not in a comment or a literal.
      {"SELECT 'FROM v9', \"v8\" -- FROM v7\n FROM \"i j\" /* JOIN k */", {{"i j", 1}}},
      // A variable may hold a quote the engine reads as part of it.
      {"SELECT $a(\"x) FROM \"n o\"", {{"n o", 1}}},
      {"SELECT * FROM \xc3\xa9t\xc3\xa9, Fa\xc3\xa7on$1", {{"\xc3\xa9t\xc3\xa9", 1}, {"fa\xc3\xa7on$1", 1}}},
      {"SELECT * FROM \"v1\", v1, [V1], 'v1' -- v1", {{"v1", 4}}},
      // Every blank of the engine's: 0x09 to 0x0D, a vertical tab also where it stands after another.
      {"select a from \n\vv0", {{"v0", 1}}},
      {"SELECT * FROM\t\v\f\rv1 JOIN\v\vv2,\x0b\x0cv3 WHERE a IN\x0b v4", {{"v1", 1}, {"v2", 1}, {"v3", 1}, {"v4", 1}}},
      // Not a column or an alias, quoted or not, nor a name after ORDER BY, GROUP BY or IS DISTINCT FROM.
      {"SELECT a.PenID, Avg(p.PerBW) AS Gain, Gain.x FROM Period AS p INNER JOIN Animal AS \"Gain\" ON "
       "a.AnimalRecord = p.AnimalRecord GROUP BY a.PenID, Gain ORDER BY Gain, Animal DESC",
       {{"period", 1}, {"animal", 1}}},
      {"SELECT x IS NOT DISTINCT FROM v1, (a, v2) IN (VALUES (1, 2)) FROM t", {{"t", 1}}},
      // Words that may end a FROM list are names here, and the list goes on.
      {"SELECT * FROM t AS window, v1 AS do JOIN v2 ON v2.offset = do.a, v3 WINDOW w AS (ORDER BY a), v4 AS (PARTITION BY a)",
       {{"t", 1}, {"v1", 1}, {"v2", 1}, {"v3", 1}}},
      // Sub-selects, groups of joined tables, IN a table.
      {"SELECT (SELECT Max(x) FROM v3), * FROM (SELECT * FROM v4) AS s, (v5 JOIN (v6) ON 1), v5 "
       "WHERE a IN v7 AND b NOT IN main.v8 AND c IN (SELECT c FROM v9 WHERE d IN (1, v10))",
       {{"v3", 1}, {"v4", 1}, {"v5", 2}, {"v6", 1}, {"v7", 1}, {"v8", 1}, {"v9", 1}}},
      // A common table expression takes its name from the view of that name, in its scope alone.
      {"WITH RECURSIVE v1(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM v1), v2 AS NOT MATERIALIZED "
       "(SELECT * FROM v1, v3) SELECT * FROM v1, v2, main.v1",
       {{"v1", 1}, {"v3", 1}}},
      {"SELECT * FROM (WITH v3 AS (SELECT 1) SELECT * FROM v3), v3, (SELECT 1 AS with) AS w JOIN v4",
       {{"v3", 1}, {"v4", 1}}},
      {"WITH q AS (SELECT * FROM r), r AS (SELECT 5) SELECT * FROM q", {{"r", 1}}},
      // What a trigger's statements write and read.
      {"CREATE TRIGGER t AFTER UPDATE OF a ON Pen WHEN NEW.a IN v0 BEGIN UPDATE OR REPLACE v1 SET a = 1; "
       "INSERT INTO v2 SELECT * FROM v3; DELETE FROM v4 WHERE b IN (SELECT b FROM v5); "
       "WITH v6 AS (SELECT 1) SELECT * FROM v6; SELECT * FROM v6; END",
       {{"of", 1}, {"v0", 1}, {"v1", 1}, {"v2", 1}, {"v3", 1}, {"v4", 1}, {"v5", 1}, {"v6", 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(db::TablesReadIn(c.sql), c.names) << c.sql;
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
      // The engine reads the schema's types in any letter case, and a vertical tab after a blank
      // as a blank.
      {"views 33 deep, typed View", ViewChain(db::kMostViewDepth + 1) + Retyped("view", "View"),
       "The database holds the view v33, which reads views more than 32 deep (views on views)" + refused},
      {"triggers typed TRIGGER",
       ViewChain(6, 3) + "CREATE TRIGGER r1 AFTER UPDATE ON Pen BEGIN SELECT * FROM v6; END;"
                         "CREATE TRIGGER r2 AFTER INSERT ON Pen BEGIN SELECT * FROM v6; END;"
                         "CREATE TRIGGER r3 AFTER DELETE ON Pen BEGIN SELECT * FROM v6; END;" +
           Retyped("trigger", "TRIGGER") + Retyped("view", "vIEW"),
       "The database holds triggers on Pen that read more than 1000 views in all" + refused},
      {"views read after a line end and a vertical tab", ViewChain(7, 3, "v", " \n\v"),
       "The database holds the view v7, which reads more than 1000 views in all through other views" + refused},
      {"a long table typed TABLE", "CREATE TABLE Note (Line TEXT DEFAULT 'ON" + std::string(40'000, ' ') + "');" +
           Retyped("table", "TABLE"),
       "The database holds the table Note, whose statement is longer than 32 KB" + refused},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Failure([&] { db::Database::Open(Make(c.script)); }), std::make_pair(int(db::kTooLarge), c.refusal))
        << c.what;

  // Up to the bounds the file opens and is read, its types in any letter case.
  db::Database d = db::Database::Open(Make(ViewChain(db::kMostViewDepth) +
                                           "CREATE VIEW f1 AS SELECT a.PenID FROM v31 AS a, v31 AS b, v31 AS c;"
                                           "CREATE TRIGGER r1 AFTER UPDATE ON Pen BEGIN SELECT * FROM f1; END;" +
                                           Retyped("table", "TABLE") + Retyped("view", "View")));
  EXPECT_EQ(d.openRecordSet("SELECT PenID FROM v32").field(0).toDouble(), 1);
  EXPECT_EQ(d.execute("UPDATE Pen SET Name = 'East'"), 1);
  EXPECT_TRUE(d.tableExists("Pen"));
  EXPECT_EQ(d.tableNames(), std::vector<std::string>{"Pen"});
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
      {"CREATE VIEW main.v33 AS SELECT * FROM v32",
       "The query ComputeDietCost1 would leave the database holding the view v33, which reads views more than 32 deep "
       "(views on views)" +
           undone},
      {"CREATE TRIGGER r1 AFTER UPDATE ON Pen BEGIN SELECT * FROM f6 a, f6 b, f6 c; END",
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
  d.execute("CREATE VIEW Pens AS SELECT * FROM v31");
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pens").field(0).toDouble(), 1);
}

// A table's CHECK constraints, DEFAULTs and generated columns and its indexes' expressions run
// with the engine's own functions, one call at a time without the watch: a file whose expressions
// could take long in one call, or make large values of their own, is refused where it is opened,
// naming the table and the expression.
TEST_F(SchemaBounds, ATablesOwnExpressionsBeyondOneStepAreRefusedWhenTheFileIsOpened) {
  const std::string holds = "The database holds ";
  const std::string refused = ", far beyond any feedlot database; it is refused.";
  const std::string pattern(4000, 'a');
  std::string manyLengths = "length(Line) > 0";
  for (int i = 1; i < 60; ++i) manyLengths += " AND length(Line) > " + std::to_string(i);
  // An expression as the words show it: its first 80 bytes.
  auto cut = [](const std::string& text) { return text.substr(0, 80) + "..."; };
  const struct {
    const char* what;
    std::string script;
    std::string refusal;
  } cases[] = {
      {"a CHECK with glob and a pattern printf makes",
       "CREATE TABLE Projection (Note TEXT, CHECK (glob('*' || printf('%.*c', 4000, 'a') || 'b', Note) = 0));",
       holds + "the table Projection, whose CHECK constraint (glob('*' || printf('%.*c', 4000, 'a') || 'b', Note) = 0) "
               "calls glob on a text of up to 16 MB with a pattern of up to 16002 bytes in one step" + refused},
      {"a CHECK with instr and a long pattern",
       "CREATE TABLE Note (Line TEXT CHECK (instr(Line, '" + pattern + "b') = 0));",
       holds + "the table Note, whose CHECK constraint (" + cut("instr(Line, '" + pattern) + ") calls instr on a text of up to 16 MB with a pattern of up to 4001 bytes in one step" + refused},
      {"a CHECK naming cAFSBW with a pattern of the row",
       "CREATE TABLE Animal (cAFSBW REAL, AnimalID TEXT, CHECK (cAFSBW IS NULL OR glob(AnimalID, 'x') = 0));",
       holds + "the table Animal, whose CHECK constraint (cAFSBW IS NULL OR glob(AnimalID, 'x') = 0) calls glob on a "
               "text of up to 1 byte with a pattern of up to 16 MB in one step" + refused},
      {"a generated column with instr of texts printf makes",
       "CREATE TABLE Animal (iBW REAL, Found AS (instr(printf('%.*c', 16000000, 'a'), printf('%.*c', 4000000, 'a') || "
       "'b')) VIRTUAL);",
       holds + "the table Animal, whose generated column Found (instr(printf('%.*c', 16000000, 'a'), printf('%.*c', "
               "4000000, 'a') || 'b')) calls instr on a text of up to 16 MB with a pattern of up to 16000001 bytes in one "
               "step" +
           refused},
      {"a DEFAULT of 16 MB",
       "CREATE TABLE Projection (pADG REAL, Pad BLOB DEFAULT (zeroblob(16000000)));",
       holds + "the table Projection, whose DEFAULT of the column Pad (zeroblob(16000000)) makes values of up to "
               "16000000 bytes of its own (at most 1024)" + refused},
      {"a DEFAULT of a long text",
       "CREATE TABLE Projection (pADG REAL, Pad TEXT DEFAULT '" + std::string(2000, 'x') + "');",
       holds + "the table Projection, whose DEFAULT of the column Pad (" + cut("'" + std::string(2000, 'x')) +
           ") makes values of up to 2000 bytes of its own (at most 1024)" + refused},
      {"an expression index with replace",
       "CREATE TABLE Note (Line TEXT); CREATE INDEX NoteLonger ON Note (replace(Line, 'a', '" +
           std::string(20, 'b') + "'));",
       holds + "the index NoteLonger of the table Note, whose expression (replace(Line, 'a', '" + std::string(20, 'b') +
           "')) makes values up to 20 times as long as a value of the row (at most 8)" + refused},
      {"a partial index whose WHERE has glob",
       "CREATE TABLE Note (Line TEXT); CREATE INDEX NoteSome ON Note (Line) WHERE Line GLOB '*" + pattern + "';",
       holds + "the index NoteSome of the table Note, whose WHERE (" + cut("Line GLOB '*" + pattern) + ") calls glob on a text of up to 16 MB with a pattern of up to 4001 bytes in one step" + refused},
      {"a stored column of hex of hex",
       "CREATE TABLE Note (Line TEXT, Shown AS (hex(hex(hex(hex(Line))))) STORED);",
       holds + "the table Note, whose generated column Shown (hex(hex(hex(hex(Line))))) makes values up to 16 times "
               "as long as a value of the row (at most 8)" + refused},
      {"an index of a width printf takes from the row",
       "CREATE TABLE Note (Width INTEGER, Line TEXT); CREATE INDEX NoteWide ON Note (printf('%*d', Width, 1));",
       holds + "the index NoteWide of the table Note, whose expression (printf('%*d', Width, 1)) makes values of up to "
               "16 MB of its own (at most 1024)" + refused},
      {"a stored blob as long as a column says",
       "CREATE TABLE Note (Size INTEGER, Pad AS (zeroblob(Size)) STORED);",
       holds + "the table Note, whose generated column Pad (zeroblob(Size)) makes values of up to 16 MB of its own (at "
               "most 1024)" + refused},
      {"trim of a text by another of the row",
       "CREATE TABLE Note (Line TEXT, Kept TEXT); CREATE INDEX NoteTrimmed ON Note (trim(Line, Kept));",
       holds + "the index NoteTrimmed of the table Note, whose expression (trim(Line, Kept)) calls trim on a text of "
               "up to 16 MB with a pattern of up to 16 MB in one step" + refused},
      {"a function of an extension's",
       "CREATE TABLE Note (Line TEXT CHECK (rtreedepth(Line) > 0));",
       holds + "the table Note, whose CHECK constraint (rtreedepth(Line) > 0) calls the function rtreedepth with 1 "
               "argument, which this program does not let a database's own expressions call" + refused},
      {"sixty lengths of a column in one CHECK", "CREATE TABLE Note (Line TEXT CHECK (" + manyLengths + "));",
       holds + "the table Note, whose CHECK constraints, DEFAULTs, generated columns and indexes go through more than "
               "1000 MB of the row's values in one step (as far as CHECK constraint (" + cut(manyLengths) + "))" +
           refused},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Failure([&] { db::Database::Open(Make(c.script)); }), std::make_pair(int(db::kTooLarge), c.refusal))
        << c.what;
}

// What another program's tables commonly hold opens, and every row written through the layer
// keeps the file whole.
TEST_F(SchemaBounds, OrdinaryExpressionsOfATableOpenAndWork) {
  db::Database d = db::Database::Open(Make(
      "CREATE TABLE Animal (AnimalID TEXT NOT NULL COLLATE NOCASE DEFAULT 'none', iBW REAL CHECK (iBW > 0), "
      "FinalBW REAL DEFAULT 0 CHECK (FinalBW BETWEEN 0 AND 2000), Sex TEXT CHECK (Sex IN ('S', 'H', 'B') OR Sex IS "
      "NULL), Born TEXT DEFAULT CURRENT_TIMESTAMP, Pad BLOB DEFAULT (zeroblob(16)), Seen TEXT DEFAULT (printf('%05.1f', "
      "-1.5)), Gain REAL AS (FinalBW - iBW), Shown TEXT AS (upper(AnimalID) || ' ' || lower(Sex)) STORED, "
      "Kind TEXT AS (CASE WHEN Sex = 'S' THEN 'steer' ELSE CAST(iBW AS TEXT) END), "
      "CHECK (length(AnimalID) < 20 AND AnimalID LIKE 'A%'));"
      "CREATE TABLE Note (Line TEXT CHECK (Line NOT GLOB '*[^A-Z0-9 .]*'), Width INTEGER DEFAULT (length('abc')));"
      "CREATE INDEX AnimalRounded ON Animal (round(iBW));"
      "CREATE INDEX AnimalMost ON Animal (max(iBW, ifnull(FinalBW, 0)), min(iBW, FinalBW) DESC);"
      "CREATE INDEX AnimalTrimmed ON Animal (trim(AnimalID, ' '), replace(AnimalID, 'A', 'a'), hex(Sex));"
      "CREATE INDEX AnimalSteers ON Animal (iBW) WHERE Sex = 'S' AND instr(AnimalID, '1') > 0;"
      "CREATE INDEX AnimalQuoted ON Animal (quote(substr(AnimalID, 1, 3)), coalesce(Sex, 'x'), iBW * 2 + 1);"
      "CREATE INDEX NoteFound ON Note (instr(Line, 'NOTE'), glob('*.TXT', Line), rtrim(Line, ' .'));"));
  d.execute("INSERT INTO Note (Line) VALUES ('A NOTE'), ('B.TXT')");
  d.execute("INSERT INTO Animal (AnimalID, iBW, FinalBW, Sex) VALUES ('A1', 250.5, 600, 'S'), ('A2', 300, 610, 'H')");
  EXPECT_EQ(d.execute("UPDATE Animal SET iBW = 251 WHERE AnimalID = 'A1'"), 1);
  EXPECT_EQ(d.execute("UPDATE Animal SET iBW = 300.5 WHERE AnimalID = 'A1'"), 1);
  EXPECT_EQ(d.execute("DELETE FROM Animal WHERE AnimalID = 'A2'"), 1);
  db::RecordSet rs = d.openRecordSet("SELECT Gain, Shown, Kind, Pad, Seen FROM Animal");
  std::vector<rt::Variant> values;
  rs.appendRow(values);
  EXPECT_EQ(values, (std::vector<rt::Variant>{299.5, "A1 s", "steer", std::string(16, '\0'), "-01.5"}));
  EXPECT_EQ(d.openRecordSet("SELECT Sum(Width) FROM Note").field(0).toDouble(), 6);
  EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
}

// A statement that makes such a table or index, or adds such a column, is refused before the
// engine evaluates its expressions for the rows there are.
TEST_F(SchemaBounds, AStatementMakingExpressionsBeyondOneStepIsRefusedBeforeItRuns) {
  db::Database d = db::Database::Open(Make(""));
  const std::string pattern(4000, 'a');
  const struct {
    const char* name;  // the stored query it stands for, "" for a statement typed in DB Query
    std::string sql;
    std::string refusal;
  } cases[] = {
      {"ComputeDietCost1", "CREATE INDEX PenFound ON Pen (instr(Name, '" + pattern + "'))",
       "The query ComputeDietCost1 would make the index PenFound of the table Pen, whose expression (" +
           (("instr(Name, '" + pattern).substr(0, 80)) + "...) calls instr on a text of up to 16 MB with a pattern of up to 4000 bytes in one "
                                  "step, far beyond any feedlot database; it is refused"},
      {"", "ALTER TABLE Pen ADD COLUMN Pad AS (zeroblob(100000)) STORED",
       "The statement would make the table Pen, whose generated column Pad (zeroblob(100000)) makes values of up to "
       "100000 bytes of its own (at most 1024), far beyond any feedlot database; it is refused"},
      {"", "CREATE TABLE Copy (Name TEXT DEFAULT (printf('%.*c', 5000, 'x')))",
       "The statement would make the table Copy, whose DEFAULT of the column Name (printf('%.*c', 5000, 'x')) makes "
       "values of up to 20000 bytes of its own (at most 1024), far beyond any feedlot database; it is refused"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Failure([&] { d.execute(c.sql, {}, c.name); }), std::make_pair(int(db::kTooLarge), c.refusal)) << c.sql;
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM sqlite_master").field(0).toDouble(), 1);
  // Each index within the bounds, but the table's together beyond them: made, then undone.
  std::string trims = "trim(Name)";
  for (int i = 0; i < 20; ++i) trims += " + trim(Name)";
  d.execute("CREATE INDEX PenLong ON Pen ((" + trims + "))");
  EXPECT_EQ(Failure([&] { d.execute("CREATE INDEX PenLonger ON Pen ((" + trims + " + 1))"); }).first,
            int(db::kTooLarge));
  EXPECT_EQ(d.openRecordSet("SELECT group_concat(name) FROM sqlite_master").field(0).toText(), "Pen,PenLong");
}

TEST(FunctionCallsIn, CountsTheArgumentsOfEachCallAndNoNameThatIsNoCall) {
  using Calls = std::map<std::string, std::set<int>>;
  const struct {
    const char* sql;
    Calls calls;
  } cases[] = {
      {"SELECT Trim(a, b), trim(c), Count(*), count(), Max(x, Min(y, z, w)) FROM t",
       {{"trim", {1, 2}}, {"count", {0, 1}}, {"max", {2}}, {"min", {3}}}},
      {"SELECT \"trim\"(a, ',') FROM t WHERE b = 'max(1, 2)' -- min(3, 4)", {{"trim", {2}}}},
      {"INSERT INTO max (a, b) SELECT CAST(x AS DECIMAL(10, 2)) FROM t", {{"cast", {1}}}},
      {"CREATE INDEX i ON max (a, b)", {}},
      {"WITH trim(a, b) AS (SELECT 1, 2) SELECT * FROM trim JOIN u ON max(u.a, 1) = 1", {{"max", {2}}}},
  };
  for (const auto& c : cases) EXPECT_EQ(db::FunctionCallsIn(c.sql), c.calls) << c.sql;
}

// The engine's compaction copies only the objects typed in small letters: a file whose schema
// types a table otherwise is not compacted, and stays as it was.
TEST_F(SchemaBounds, AFileTypingATableInCapitalsIsNotCompactedWithoutIt) {
  const std::string path = Make("CREATE TABLE Weighing (PenID, Weight); INSERT INTO Weighing VALUES (1, 420);" +
                                ViewChain(2) + Retyped("table", "Table") + Retyped("view", "VIEW"));
  const std::string copy = folder_.file("Compacted.MDB");
  EXPECT_EQ(Failure([&] { db::CompactInto(path, copy); }),
            std::make_pair(int(db::kNotPermitted), "'" + path +
                                                       "' could not be compacted: The database holds the table Pen "
                                                       "typed 'Table', which a compacted copy would leave out"));
  EXPECT_FALSE(std::filesystem::exists(copy));
  db::Database d = db::Database::Open(path);
  EXPECT_EQ(d.openRecordSet("SELECT Weight FROM Weighing JOIN v2 USING (PenID)").field(0).toDouble(), 420);
}

// Views that name other views only as columns, aliases or in comments read no views through
// them: such databases open and their views are read as the engine reads them.
TEST(SchemaBoundsOfTheSample, ViewsNamingOtherViewsOnlyInWordsOpenAndRead) {
  db::TestFolder folder("ruvxschemasample");
  const struct {
    const char* what;
    const char* views;
    const char* read;  // a statement over the views
    double expected;
  } cases[] = {
      {"a gain by pen, and the pens by their gain",
       "CREATE VIEW PenGain AS SELECT a.PenID, Avg(p.PerBW) AS Gain FROM Period AS p INNER JOIN Animal AS a ON "
       "a.AnimalRecord = p.AnimalRecord GROUP BY a.PenID; CREATE VIEW Gain AS SELECT * FROM PenGain ORDER BY Gain DESC;",
       "SELECT Count(*) FROM Gain WHERE Gain > 0", 3},
      {"a view named like the Diet column it reads",
       "CREATE VIEW DietAnimals AS SELECT Animals, PenRecord FROM Diet; "
       "CREATE VIEW Animals AS SELECT Sum(Animals) AS Head FROM DietAnimals;",
       "SELECT Head FROM Animals", 96},
      {"a comment naming the view that reads it",
       "CREATE VIEW Pens AS SELECT PenID FROM Pen -- read by PenList\n; "
       "CREATE VIEW PenList AS SELECT * FROM Pens;",
       "SELECT Count(*) FROM PenList", 3},
      {"two views naming their columns after each other",
       "CREATE VIEW Heavy AS SELECT AnimalRecord AS Light FROM Animal WHERE iBW >= 300; "
       "CREATE VIEW Light AS SELECT AnimalRecord AS Heavy FROM Animal WHERE iBW < 300;",
       "SELECT (SELECT Count(*) FROM Heavy) + (SELECT Count(*) FROM Light)", 32},
  };
  const std::string sample = RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb";
  for (const auto& c : cases) {
    const std::string path = folder.file(std::string(c.what).substr(0, 12) + ".mdb");
    std::filesystem::copy_file(sample, path);
    ASSERT_EQ(db::RunWithTheEngine(path, c.views), "") << c.what;
    db::Database d = db::Database::Open(path);
    EXPECT_EQ(d.openRecordSet(c.read).field(0).toDouble(), c.expected) << c.what;
    EXPECT_EQ(d.openQuery("SelectPen").field("PenID").toDouble(), 101) << c.what;
  }
}

// A view that reads itself, or views reading each other, the engine refuses when they are read;
// the file opens all the same, unless reading one could expand views beyond the bounds on the
// way to the cycle.
TEST_F(SchemaBounds, ViewsReadingEachOtherAreMeasuredOnceAndRefusedByTheEngine) {
  std::string ring;
  for (int i = 1; i <= 40; ++i) ring += "CREATE VIEW r" + std::to_string(i) + " AS SELECT * FROM r" + std::to_string(i % 40 + 1) + ";";
  // Each of six views reads the five others twice: along every path that meets no view twice,
  // over 6,000 views are read in all.
  std::string knot;
  for (int i = 1; i <= 6; ++i) {
    knot += "CREATE VIEW k" + std::to_string(i) + " AS SELECT 1 FROM Pen";
    for (int j = 1; j <= 6; ++j)
      if (j != i) knot += ", k" + std::to_string(j) + " AS a" + std::to_string(j) + ", k" + std::to_string(j) + " AS b" + std::to_string(j);
    knot += ";";
  }
  const std::string refused = ", far beyond any feedlot database; it is refused.";
  const struct {
    const char* what;
    std::string script;
    std::string refusal;  // "" when it opens and the view Cycle is refused when read
  } cases[] = {
      {"a view reading itself", "CREATE VIEW Cycle AS SELECT * FROM Cycle;", ""},
      {"two views reading each other",
       "CREATE VIEW Cycle AS SELECT * FROM Other; CREATE VIEW Other AS SELECT * FROM Cycle, Pen;", ""},
      {"a ring of 40 views", ring,
       "The database holds the view r1, which reads views more than 32 deep (views on views)" + refused},
      {"40 views in a chain", ViewChain(40),
       "The database holds the view v33, which reads views more than 32 deep (views on views)" + refused},
      {"six views reading each other twice", knot,
       "The database holds the view k1, which reads more than 1000 views in all through other views" + refused},
  };
  for (const auto& c : cases) {
    std::pair<int, std::string> failure{0, ""};
    const std::string path = Make(c.script);
    try {
      db::Database d = db::Database::Open(path);
      EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pen").field(0).toDouble(), 1) << c.what;
      EXPECT_EQ(Failure([&] { d.openRecordSet("SELECT * FROM Cycle"); }),
                std::make_pair(int(db::kEngineError), std::string("view Cycle is circularly defined")))
          << c.what;
    } catch (const rt::Error& e) {
      failure = {e.number(), e.description()};
    }
    EXPECT_EQ(failure, std::make_pair(c.refusal.empty() ? 0 : int(db::kTooLarge), c.refusal)) << c.what;
  }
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

// The engine copies a view or a common table expression into the program of a statement wherever
// the statement reads it, and opens the tables of the copies without calling the watch, each
// opening the slower the more are open: a statement whose program passes the bound is refused in
// words while the engine prepares it, before the first of those openings, and the refusal leaves
// the transaction in hand open.
TEST_F(SchemaBounds, AStatementExpandingFarBeyondAnyQueryOfTheProgramIsRefusedBeforeItRuns) {
  // Nine reads of Pen, read three times by each of `levels` common table expressions (or views)
  // in turn: 3^levels copies.
  auto nine = [](int reads) {
    std::string from = "SELECT 1 AS a FROM Pen AS p0";
    for (int i = 1; i < reads; ++i) from += ", Pen AS p" + std::to_string(i);
    return from + " WHERE p0.PenID < 0";
  };
  auto thrice = [](const std::string& below) {
    return "SELECT a FROM " + below + " UNION ALL SELECT a FROM " + below + " UNION ALL SELECT a FROM " + below;
  };
  auto fanOut = [&](int levels) {
    std::string sql = "WITH c0 AS NOT MATERIALIZED (" + nine(9) + ")";
    for (int k = 1; k <= levels; ++k)
      sql += ", c" + std::to_string(k) + " AS NOT MATERIALIZED (" + thrice("c" + std::to_string(k - 1)) + ")";
    return sql + " SELECT Count(*) FROM c" + std::to_string(levels);
  };
  // Views within the schema's bounds (363 views read), 15,309 reads of Pen.
  std::string views = "CREATE VIEW w0 AS " + nine(63) + "; CREATE TABLE w (a);";
  for (int k = 1; k <= 5; ++k)
    views += "CREATE VIEW w" + std::to_string(k) + " AS " + thrice("w" + std::to_string(k - 1)) + ";";
  db::Database d = db::Database::Open(Make(views));
  const std::string beyond =
      " expands to more than 20000 instructions of the database engine, far more than any query of this program; it "
      "is refused";
  // 2,187 copies of nine reads: 70,000 instructions.
  const std::string sql = fanOut(7);
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM w").field(0).toDouble(), 0);
  const struct {
    const char* what;
    std::function<void()> attempt;
    std::string refusal;
  } cases[] = {
      {"read", [&] { d.openRecordSet(sql, {}, "SelectPen"); }, "The query SelectPen" + beyond},
      {"run", [&] { d.execute("UPDATE Pen SET Name = (" + sql + ")"); }, "The statement" + beyond},
      {"stored", [&] { d.storeQuery("SelectPen", sql); }, "The statement" + beyond},
      {"prepared to run many times", [&] { d.prepare("INSERT INTO Pen (Name) " + sql); }, "The statement" + beyond},
      {"views within the schema's bounds", [&] { d.openRecordSet("SELECT * FROM w5"); }, "The statement" + beyond},
      // A statement kept from before is prepared again once the table it reads is a view.
      {"prepared again",
       [&] {
         d.execute("DROP TABLE w");
         d.execute("CREATE VIEW w AS SELECT * FROM w5");
         d.openRecordSet("SELECT Count(*) FROM w");
       },
       "The statement" + beyond},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Failure(c.attempt), std::make_pair(int(db::kTooLarge), c.refusal)) << c.what;
  EXPECT_FALSE(d.queryExists("SelectPen"));
  // One copy in three less runs.
  EXPECT_EQ(d.openRecordSet(fanOut(5)).field(0).toDouble(), 0);
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM w4").field(0).toDouble(), 0);

  // Within a transaction: what it changed before stays in it, and it goes on to its commit.
  {
    db::Transaction transaction(d);
    d.execute("UPDATE Pen SET Name = 'East'");
    EXPECT_EQ(Failure([&] { d.execute("UPDATE Pen SET Name = (" + sql + ")"); }),
              std::make_pair(int(db::kTooLarge), "The statement" + beyond));
    d.execute("INSERT INTO Pen VALUES (2, 'West')");
    transaction.commit();
  }
  EXPECT_EQ(d.openRecordSet("SELECT group_concat(Name, ' ') FROM (SELECT Name FROM Pen ORDER BY PenID)").field(0).toText(),
            "East West");
}

}  // namespace
