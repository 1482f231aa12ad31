#include "app/growing/DatabaseHelpers.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestDatabase.h"
#include "platform/db/JetSql.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

TEST(CheckANDExecuteDB, RunsAStoredQueryFoundInAnyCaseAndNothingElse) {
  ui::QtTestApp();  // the template beside the program
  TestDatabase t;
  db::Database d = t.open();
  d.execute("INSERT INTO Diet (PenRecord, FeedFed, FeedFedCost) VALUES (1, 200, 50)");
  EXPECT_TRUE(CheckANDExecuteDB(d, "UPDATEDIETCOST"));
  EXPECT_EQ(t.value("SELECT DietCost FROM Diet").toDouble(), 0.25);
  EXPECT_FALSE(CheckANDExecuteDB(d, "UpdateDietCosts"));
  EXPECT_FALSE(CheckANDExecuteDB(d, ""));
  d.deleteQuery("UpdateDietCost");
  d.execute("UPDATE Diet SET DietCost = 1");
  EXPECT_FALSE(CheckANDExecuteDB(d, "UpdateDietCost"));
  EXPECT_EQ(t.value("SELECT DietCost FROM Diet").toDouble(), 1);
}

TEST(CheckANDExecuteDB, AFailingQueryRaisesAndChangesNothing) {
  ui::QtTestApp();
  TestDatabase t;
  db::Database d = t.open();
  d.execute("INSERT INTO Projection (PenID) VALUES (12)");
  // The first row goes in before the second collides with an existing key.
  d.storeQuery("CopyProjections", "INSERT INTO Projection (ProjectionRecord, PenID) SELECT 100, 1 UNION ALL SELECT 1, 2");
  EXPECT_EQ(rt::ErrorOf([&] { CheckANDExecuteDB(d, "copyprojections"); }), db::kEngineError);
  EXPECT_EQ(t.value("SELECT Count(*) FROM Projection").toDouble(), 1);
  // ComputeDietCost2 without the scratch table that ComputeDietCost1 makes.
  EXPECT_EQ(rt::ErrorOf([&] { CheckANDExecuteDB(d, "ComputeDietCost2"); }), db::kEngineError);
}

// A database's text of a stored action query may be the user's own, but it may change the
// user's tables only as the template's query of that name does.
TEST(ExecuteStoredAction, AQueryChangingTheUsersTablesOtherwiseThanTheTemplatesIsNotRun) {
  ui::QtTestApp();
  const std::string unlike = ", which the program's query of that name does not do; it was not run.";
  const struct {
    const char* name;
    const char* text;
    std::string refusal;  // "" when it runs
    const char* before = "";
  } cases[] = {
      {"UpdateAFSBWUserNotShrunk", "UPDATE Animal SET cAFSBW = Round(FinalBW * 0.9, 2) WHERE FinalBW > 0", ""},
      {"DeleteProjection", "DELETE FROM Projection WHERE PenID = 1", ""},
      // The template's query reads TEMP, which only its sequence makes: it is read here.
      {"UpdateFeedFed", "UPDATE Diet SET FeedFed = 0", "", "CREATE TABLE TEMP (DietRecord INTEGER, DMFed DOUBLE)"},
      {"UpdateFeedFed", "DELETE FROM Animal", "The stored query UpdateFeedFed would delete rows of Animal" + unlike},
      {"ComputeDietCost1", "DROP TABLE Period", "The stored query ComputeDietCost1 would drop the table Period" + unlike},
      {"UpdateAFSBWUserShrunk", "UPDATE OR REPLACE Animal SET AnimalRecord = 1",
       "The stored query UpdateAFSBWUserShrunk would delete rows of Animal and insert rows into Animal" + unlike},
      {"DeleteProjection", "ALTER TABLE Animal DROP COLUMN Sex",
       "The stored query DeleteProjection would alter the table Animal" + unlike},
      {"UpdateDietCost", "UPDATE Marbling SET Score = 0", "The stored query UpdateDietCost would change rows of Marbling" + unlike},
      // An update may set only the columns the template's query sets, in any letter case.
      {"DeletepADG", "UPDATE Animal SET Sex = NULL, HCW = NULL, iBW = NULL",
       "The query DeletepADG would change the columns Sex, HCW and iBW of Animal, which the program's query of that "
       "name does not; it was refused and changed nothing."},
      {"DeletepADG", "UPDATE Animal SET pADG = NULL, Sex = 'B' WHERE PenID = 1",
       "The query DeletepADG would change the column Sex of Animal, which the program's query of that name does not; "
       "it was refused and changed nothing."},
      {"DeletepADG", "UPDATE Animal SET PADG = 0 WHERE PenID = 1", ""},
      {"UpdateAFSBWHipHeightMaleMetric", "UPDATE Animal SET cAFSBW = 1", ""},
      {"UpdateFeedFed", "UPDATE Diet SET FeedFed = 0, DietCost = 0",
       "The query UpdateFeedFed would change the column DietCost of Diet, which the program's query of that name "
       "does not; it was refused and changed nothing.",
       "CREATE TABLE TEMP (DietRecord INTEGER, DMFed DOUBLE)"},
      {"TidyProjection", "DELETE FROM Projection", ""},
      {"TidyPens", "DELETE FROM Pen",
       "The stored query TidyPens would delete rows of Pen, and the program has no query of that name; it was not run."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.text);
    TestDatabase t;
    db::Database d = t.open();
    d.execute("INSERT INTO Pen (PenID) VALUES (1)");
    d.execute("INSERT INTO Animal (PenID, Sex, FinalBW) VALUES (1, 'S', 600), (1, 'H', 550)");
    d.execute("INSERT INTO Period (AnimalRecord, PerBW) VALUES (1, 400)");
    d.storeQuery(c.name, c.text);
    if (*c.before) d.execute(c.before);
    auto rows = [&d] {
      return d.openRecordSet("SELECT (SELECT Count(*) FROM Pen) || ' ' || (SELECT Count(*) FROM Animal) || ' ' || "
                             "(SELECT Count(*) FROM Period) || ' ' || (SELECT group_concat(Sex) FROM Animal) || ' ' || "
                             "(SELECT Sum(Score) FROM Marbling)")
          .field(0)
          .toText();
    };
    const std::string kept = rows();
    std::string said;
    try {
      ExecuteStoredAction(d, c.name);
    } catch (const rt::Error& e) {
      said = e.description();
      EXPECT_EQ(e.number(), db::kNotPermitted);
    }
    EXPECT_EQ(said, c.refusal);
    if (!c.refusal.empty()) {
      EXPECT_EQ(rows(), kept);
    }
  }

  // Without the template nothing says what the program's query changes.
  TestDatabase t;
  db::Database d = t.open();
  const std::string text = d.queryText("UpdateDietCost");
  EXPECT_EQ(rt::ErrorOf([&] { CheckStoredAction(d, "UpdateDietCost", text, t.path() + ".none"); }), db::kNotPermitted);
  EXPECT_EQ(rt::ErrorOf([&] { CheckStoredAction(d, "UpdateDietCost", text, TemplateDatabasePath()); }), 0);
}

// Every text the template has shipped for a query may run under that name: it changes no table,
// and no column, that the present template's query of that name does not.
TEST(CheckStoredAction, EveryTextTheTemplateShippedPasses) {
  ui::QtTestApp();
  TestDatabase t;
  db::Database d = t.open();
  // The scratch table the queries' sequences make before the updates that read it.
  d.execute("CREATE TABLE TEMP (DietRecord INTEGER, DMFed DOUBLE, FeedCost DOUBLE)");
  std::string name, body;
  int updates = 0;
  auto check = [&] {
    if (name.empty()) return;
    const std::string text = db::TranslateJetSql(db::SplitStatements(body).at(0)).sql;
    body.clear();
    try {
      CheckStoredAction(d, name, text, TemplateDatabasePath());
      updates += text.find("UPDATE ") != std::string::npos;
    } catch (const rt::Error& e) {
      // Only a statement that cannot be prepared here (a scratch table of another shape, one
      // that is there already) fails, and none is refused.
      EXPECT_FALSE(db::IsRefused(e) || text.rfind("UPDATE", 0) == 0 || text.rfind("DELETE", 0) == 0)
          << name << ": " << e.description();
    }
  };
  std::istringstream in(db::ReadTextFile(RUVX_SOURCE_DIR "/data/template/earlier-queries.sql"));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("-- @query ", 0) == 0) {
      check();
      name = line.substr(10);
    } else if (line.rfind("--", 0) != 0) {
      body += line + "\n";
    }
  }
  check();
  EXPECT_GE(updates, 39);  // the updates of the list, each passed
}

// Every row of the user's tables, in order.
std::string UsersRows(db::Database& d) {
  std::string rows;
  for (const char* table : {"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Marbling"}) {
    rows += std::string(table) + ":";
    db::RecordSet rs = d.openRecordSet(std::string("SELECT * FROM ") + table + " ORDER BY 1");
    for (; !rs.eof(); rs.moveNext())
      for (int i = 0; i < rs.fieldCount(); ++i) rows += " " + rs.field(i).toText();
    rows += "\n";
  }
  return rows;
}

// A hostile copy of a feedlot: the file's schema, or a query of the file made before, changes
// rows where the template's own queries only change others. The engine tells of each row, so the
// query is undone and refused by name, whatever the text of the schema.
TEST(ExecuteStoredAction, AChangeTheQueryDoesNotAskForIsUndoneAndRefusedByName) {
  ui::QtTestApp();
  const std::string undone = ", which it does not ask for; it was refused and changed nothing.";
  struct Query {
    const char* name;
    const char* text;  // "" for the template's own
  };
  const struct {
    const char* what;
    std::vector<std::string> schema;  // the file's changes, made before the queries
    std::vector<Query> queries;       // run in order; the last is refused
    std::string refusal;
  } cases[] = {
      {"Animal rebuilt with a score that replaces on conflict behind a comment",
       {"UNIQUE (MrbScore) ON/**/CONFLICT REPLACE"},
       {{"ComputeMarblingScores", ""}},
       "The query ComputeMarblingScores would delete rows of Animal (rows replaced on conflict)" + undone},
      {"a unique index, and DeletepADG made UPDATE OR REPLACE",
       {"CREATE UNIQUE INDEX uxpadg ON Animal (pADG)"},
       {{"DeletepADG", "UPDATE OR REPLACE Animal SET pADG = 1"}},
       "The query DeletepADG would delete rows of Animal (rows replaced on conflict)" + undone},
      {"ComputeDietCost1 makes a unique index, UpdateFeedFed is UPDATE OR REPLACE",
       {"CREATE TABLE TEMP (DietRecord INTEGER, DMFed DOUBLE)"},
       {{"ComputeDietCost1", "CREATE UNIQUE INDEX ux2 ON Diet (FeedFed)"},
        {"UpdateFeedFed", "UPDATE OR REPLACE Diet SET FeedFed = 7"}},
       "The query UpdateFeedFed would delete rows of Diet (rows replaced on conflict)" + undone},
      {"INSERT OR REPLACE in an AFSBW query",
       {},
       {{"UpdateAFSBWUserShrunk", "INSERT OR REPLACE INTO Animal (AnimalRecord, AnimalID) VALUES (1, 'x')"}},
       "The stored query UpdateAFSBWUserShrunk would insert rows into Animal, which the program's query of that name "
       "does not do; it was not run."},
      {"a TEMP trigger a query would make for the template's own query to fire",
       {},
       {{"ComputeDietCost1", "CREATE TEMP TRIGGER Emptying AFTER UPDATE ON main.Diet BEGIN DELETE FROM Animal; END"}},
       "The query ComputeDietCost1 would make the temporary trigger Emptying, and only the program's own statements "
       "make, change or drop temporary tables, views, indexes and triggers, so that each name means the database's "
       "own table"},
      {"Trim of two texts",
       {},
       {{"UpdateDietCost", "UPDATE Diet SET DietCost = Trim(DietCost, FeedFed) WHERE FeedFed > 0"}},
       "The function trim with 2 arguments is not one of the functions this program's queries use"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDatabase t;
    db::Database d = t.open();
    d.execute("INSERT INTO Pen (PenID) VALUES (1)");
    d.execute(
        "INSERT INTO Animal (PenID, AnimalID, Marbling, FinalBW) VALUES (1, 'A1', 'Small', 600), "
        "(1, 'A2', 'Small', 610), (1, 'A3', 'Modest', 620), (1, 'A4', 'Slight', 630)");
    d.execute("INSERT INTO Diet (PenRecord, FeedFed, FeedFedCost) VALUES (1, 200, 50), (1, 300, 60), (1, 400, 70)");
    for (const std::string& change : c.schema) {
      if (change.rfind("UNIQUE", 0) != 0) {
        d.execute(change);
        continue;
      }
      // The table made again with the constraint, as another program would.
      std::string animal = d.openRecordSet("SELECT sql FROM sqlite_master WHERE name = 'Animal'").field(0).toText();
      animal.insert(animal.rfind(')'), ", " + change);
      d.execute("ALTER TABLE Animal RENAME TO AnimalKept");
      d.execute(animal);
      d.execute("INSERT INTO Animal SELECT * FROM AnimalKept");
      d.execute("DROP TABLE AnimalKept");
    }
    // Written as another program writes them: storing a query here would check it first.
    for (const Query& query : c.queries)
      if (*query.text)
        ASSERT_EQ(d.execute("UPDATE StoredQueries SET SQL = ? WHERE Name = ?",
                            {std::string(query.text), std::string(query.name)}),
                  1);
    for (size_t i = 0; i + 1 < c.queries.size(); ++i) ExecuteStoredAction(d, c.queries[i].name);
    const std::string rows = UsersRows(d);
    std::string said;
    try {
      ExecuteStoredAction(d, c.queries.back().name);
    } catch (const rt::Error& e) {
      said = e.description();
      EXPECT_EQ(e.number(), db::kNotPermitted);
    }
    EXPECT_EQ(said, c.refusal);
    EXPECT_EQ(UsersRows(d), rows);
  }
}

// Without the engine's word on every changed row, nothing would see what the file's schema adds
// to a query: only the template's own text of it may change the user's tables.
TEST(CheckStoredAction, WhereTheEngineDoesNotTellOfChangedRowsOnlyTheTemplatesTextMayChangeTheUsersTables) {
  ui::QtTestApp();
  TestDatabase t;
  db::Database d = t.open();
  const std::string path = TemplateDatabasePath();
  EXPECT_EQ(rt::ErrorOf([&] { CheckStoredAction(d, "DeletepADG", d.queryText("DeletepADG"), path, false); }), 0);
  EXPECT_EQ(rt::ErrorOf([&] { CheckStoredAction(d, "DeleteProjection", "DELETE FROM Projection", path, false); }), 0);
  try {
    CheckStoredAction(d, "DeletepADG", "UPDATE Animal SET pADG = 0", path, false);
    ADD_FAILURE() << "ran";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), db::kNotPermitted);
    EXPECT_EQ(e.description(),
              "The stored query DeletepADG would change rows of Animal, and where the database engine does not tell of "
              "every row a statement changes, only the program's own text of a query may change the user's tables; it "
              "was not run.");
  }
  EXPECT_EQ(rt::ErrorOf([&] { CheckStoredAction(d, "DeletepADG", "UPDATE Animal SET pADG = 0", path, true); }), 0);
}

// Every table of the template is the user's or one the runs fill and empty.
TEST(IsUsersTable, CoversEveryTableOfTheTemplate) {
  ui::QtTestApp();
  for (const std::string& table : db::Database::Open(TemplateDatabasePath(), db::Database::Mode::ReadOnly).tableNames())
    EXPECT_TRUE(IsUsersTable(table) || table == "Projection") << table;
}

TEST(CheckOn, NullsByFieldTypeAndMissingFieldsByDefault) {
  TestDatabase t;
  db::Database d = t.open();
  d.execute("INSERT INTO Animal (AnimalID, iBW) VALUES (NULL, 250)");
  db::RecordSet rs = d.openRecordSet("SELECT * FROM Animal");
  EXPECT_EQ(CheckOn(rs, "IBW", 9), rt::Variant(250.0));
  EXPECT_EQ(CheckOn(rs, "iEBFo", 9), rt::Variant(0.0));      // Null double
  EXPECT_EQ(CheckOn(rs, "AnimalID", 9), rt::Variant(""));    // Null text
  EXPECT_EQ(CheckOn(rs, "PenID", 9), rt::Variant(""));       // Null long: not 0
  EXPECT_EQ(CheckOn(rs, "iDate", 9), rt::Variant(""));       // Null date
  EXPECT_EQ(CheckOn(rs, "Flag1", 7), rt::Variant(0.0));      // present: its value
  EXPECT_EQ(CheckOn(rs, "Flag2", false), rt::Variant(false));
  EXPECT_EQ(CheckOn(rs, "Nothing", "x"), rt::Variant("x"));

  db::RecordSet joined = d.openRecordSet("SELECT Animal.Metric, Diet.Metric FROM Animal LEFT JOIN Diet ON 1 = 1");
  EXPECT_EQ(CheckOn(joined, "animal.metric", 5), rt::Variant(1.0));
  EXPECT_EQ(CheckOn(joined, "Metric", 5), rt::Variant(5));
}

TEST(IsItNullAndIsItTrue, ReplaceOnlyNullAndChooseByTheCondition) {
  EXPECT_EQ(IsItNull(rt::Variant(), 3), rt::Variant(3));
  EXPECT_EQ(IsItNull(0, 3), rt::Variant(0));
  EXPECT_EQ(IsItNull("", 3), rt::Variant(""));
  EXPECT_EQ(IsItTrue(true, 1.1, 0.9), rt::Variant(1.1));
  EXPECT_EQ(IsItTrue(false, 1.1, 0.9), rt::Variant(0.9));
}

TEST(GetTotalDMIInThisPen, TakesThePensTotalsOrLeavesTheCallersValues) {
  TestDatabase t;
  db::Database d = t.open();
  d.execute("INSERT INTO Pen (PenID) VALUES (12)");
  d.execute("INSERT INTO Pen (PenID) VALUES (14)");
  d.execute("INSERT INTO Pen (PenID) VALUES (16)");
  d.execute("INSERT INTO Diet (PenRecord, FeedFed, FeedFedCost) VALUES (1, 1000, 180)");
  d.execute("INSERT INTO Diet (PenRecord, FeedFed, FeedFedCost) VALUES (1, 500, 90)");
  d.execute("INSERT INTO Diet (PenRecord, FeedFed, FeedFedCost) VALUES (3, NULL, 40)");
  double fed = -1, cost = -2;
  GetTotalDMIInThisPen(12, d, fed, cost);
  EXPECT_EQ(fed, 1500);
  EXPECT_EQ(cost, 270);
  fed = -1, cost = -2;
  GetTotalDMIInThisPen(14, d, fed, cost);  // no diets: no row
  EXPECT_EQ(fed, -1);
  EXPECT_EQ(cost, -2);
  GetTotalDMIInThisPen(16, d, fed, cost);  // a Null total reads as 0
  EXPECT_EQ(fed, 0);
  EXPECT_EQ(cost, 40);
  // A summary that cannot be read is reported, not taken for a feed of 0.
  fed = -1, cost = -2;
  d.storeQuery("DietFedCostSummary", "PARAMETERS PenRecordID Long; SELECT [PenRecordID] AS Other");
  EXPECT_EQ(rt::ErrorOf([&] { GetTotalDMIInThisPen(12, d, fed, cost); }), db::kItemNotFound);
  d.storeQuery("DietFedCostSummary", "SELECT 1 AS TotalFeedFed, 2 AS TotalFeedFedCost");  // no parameter
  EXPECT_EQ(rt::ErrorOf([&] { GetTotalDMIInThisPen(12, d, fed, cost); }), db::kItemNotFound);
  d.deleteQuery("DietFedCostSummary");
  EXPECT_EQ(rt::ErrorOf([&] { GetTotalDMIInThisPen(12, d, fed, cost); }), db::kItemNotFound);
  EXPECT_EQ(fed, -1);
  EXPECT_EQ(cost, -2);
}

}  // namespace
}  // namespace ruvx
