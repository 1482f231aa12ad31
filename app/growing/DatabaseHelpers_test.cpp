#include "app/growing/DatabaseHelpers.h"

#include <gtest/gtest.h>

#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestDatabase.h"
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
                             "(SELECT Count(*) FROM Period) || ' ' || (SELECT Count(Sex) FROM Animal) || ' ' || "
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
    if (!c.refusal.empty()) EXPECT_EQ(rows(), kept);
  }

  // Without the template nothing says what the program's query changes.
  TestDatabase t;
  db::Database d = t.open();
  const std::string text = d.queryText("UpdateDietCost");
  EXPECT_EQ(rt::ErrorOf([&] { CheckStoredAction(d, "UpdateDietCost", text, t.path() + ".none"); }), db::kNotPermitted);
  EXPECT_EQ(rt::ErrorOf([&] { CheckStoredAction(d, "UpdateDietCost", text, TemplateDatabasePath()); }), 0);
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
