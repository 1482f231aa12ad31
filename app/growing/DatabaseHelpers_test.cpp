#include "app/growing/DatabaseHelpers.h"

#include <gtest/gtest.h>

#include "app/growing/TestDatabase.h"
#include "platform/runtime/ErrorOf.h"

namespace ruvx {
namespace {

TEST(CheckANDExecuteDB, RunsAStoredQueryFoundInAnyCaseAndNothingElse) {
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
  TestDatabase t;
  db::Database d = t.open();
  d.execute("INSERT INTO Pen (PenID) VALUES (12)");
  // The first row goes in before the second collides with an existing key.
  d.storeQuery("CopyPens", "INSERT INTO Pen (PenRecord, PenID) SELECT 100, 1 UNION ALL SELECT 1, 2");
  EXPECT_EQ(rt::ErrorOf([&] { CheckANDExecuteDB(d, "copypens"); }), db::kEngineError);
  EXPECT_EQ(t.value("SELECT Count(*) FROM Pen").toDouble(), 1);
  // ComputeDietCost2 without the scratch table that ComputeDietCost1 makes.
  EXPECT_EQ(rt::ErrorOf([&] { CheckANDExecuteDB(d, "ComputeDietCost2"); }), db::kEngineError);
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
