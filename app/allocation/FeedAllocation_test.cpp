#include "app/allocation/FeedAllocation.h"

#include <gtest/gtest.h>

#include "app/growing/TestDatabase.h"
#include "platform/runtime/Error.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

// A feedlot of one pen (PenID 12) with two animals and a diet whose fed totals are given.
struct Feedlot {
  TestDatabase base;
  std::string log;
  int progressShown = 0;
  std::vector<double> fractions;

  Feedlot(double fed, double fedCost) {
    db::Database d = base.open();
    d.execute("INSERT INTO Pen (PenID) VALUES (12)");
    d.execute("INSERT INTO Animal (AnimalID, PenID, Metric) VALUES ('101', 12, 1)");
    d.execute("INSERT INTO Animal (AnimalID, PenID, Metric) VALUES ('102', 12, 1)");
    d.execute("INSERT INTO Diet (PenRecord, iDate, FeedFed, FeedFedCost) VALUES (1, 40000, ?, ?)",
              db::Params{fed, fedCost});
  }
  void projection(int animal, double pTotalDMI, double pFeedCost) {
    base.open().execute("INSERT INTO Projection (AnimalRecord, PenID, Metric, pTotalDMI, pFeedCost) VALUES (?, 12, 1, ?, ?)",
                        db::Params{animal, pTotalDMI, pFeedCost});
  }
  AllocationHooks hooks() {
    return {[this](const std::string& t) { log += t; }, [this] { ++progressShown; },
            [this](double f) { fractions.push_back(f); }};
  }
  int run(AllocationOptions options) { return AllocateFeed(base.path(), options, hooks()); }
  double value(const std::string& sql) { return base.value(sql).toDouble(); }
};

AllocationOptions Projection(bool adjust = false) {
  AllocationOptions o;
  o.gainProjection = true;
  o.adjustEconomics = adjust;
  o.feedInterestRate = 9;
  return o;
}

TEST(FeedAllocation, SharesFollowThePredictionsAndTheLogComparesThem) {
  ui::QtTestApp();
  Feedlot lot(100, 80);
  lot.projection(1, 30, 60);
  lot.projection(2, 10, 20);
  EXPECT_EQ(lot.run(Projection()), 1);
  EXPECT_DOUBLE_EQ(lot.value("SELECT pPercentDMI FROM Projection WHERE AnimalRecord = 1"), 0.75);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI FROM Projection WHERE AnimalRecord = 1"), 75);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI FROM Projection WHERE AnimalRecord = 2"), 25);
  EXPECT_DOUBLE_EQ(lot.value("SELECT pPercentFeedCost FROM Projection WHERE AnimalRecord = 2"), 0.25);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cFeedCost FROM Projection WHERE AnimalRecord = 1"), 60);
  EXPECT_EQ(lot.log,
            "\r\nAmount of feed <P>rojected and <R>equired ...\r\n"
            "<P> Pen #         :  12\r\n"
            "    Total <F>ed   : 100.000 kg\r\n"
            "    Total <P>red. : 40.000 kg\r\n"
            "    Ratio P/F     : 0.40\r\n"
            "    Bias,%        : -60.00\r\n\r\n"
            "Overal DMI Summary: \r\n"
            "    Total <F>ed   : 100.000 kg\r\n"
            "    Total <P>red. : 40.000 kg\r\n"
            "    Ratio P/F     : 0.40\r\n"
            "    Bias,%        : -60.00\r\n\r\n");
  EXPECT_EQ(lot.progressShown, 1);
  EXPECT_EQ(lot.fractions, std::vector<double>{1.0});
  // ResultTemp is made anew for the result views.
  EXPECT_TRUE(lot.base.open().tableExists("ResultTemp"));
}

TEST(FeedAllocation, SharesAreRoundedToFiveAndAmountsFromTheUnroundedShare) {
  ui::QtTestApp();
  Feedlot lot(100, 10);
  lot.projection(1, 1, 1);
  lot.projection(2, 2, 2);
  lot.run(Projection());
  EXPECT_DOUBLE_EQ(lot.value("SELECT pPercentDMI FROM Projection WHERE AnimalRecord = 1"), 0.33333);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI FROM Projection WHERE AnimalRecord = 1"), 33.33);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI FROM Projection WHERE AnimalRecord = 2"), 66.67);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cFeedCost FROM Projection WHERE AnimalRecord = 2"), 6.67);
}

TEST(FeedAllocation, NothingFedOrNothingPredictedGivesZeroSharesAndNoRatio) {
  ui::QtTestApp();
  Feedlot lot(0, 0);
  lot.projection(1, 0, 0);
  lot.run(Projection());
  EXPECT_DOUBLE_EQ(lot.value("SELECT pPercentDMI FROM Projection"), 0);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI FROM Projection"), 0);
  EXPECT_EQ(lot.log.find("Ratio"), std::string::npos);
  EXPECT_NE(lot.log.find("    Total <F>ed   : 0.000 kg\r\n    Total <P>red. : 0.000 kg\r\nOveral DMI Summary: "), std::string::npos);
}

TEST(FeedAllocation, NoPenMeansNoLogAndNoProgressButResultTempIsRemade) {
  ui::QtTestApp();
  TestDatabase base;
  base.open().execute("CREATE TABLE ResultTemp (Old INTEGER)");
  std::string log;
  int shown = 0;
  EXPECT_EQ(AllocateFeed(base.path(), Projection(), {[&](const std::string& t) { log += t; }, [&] { ++shown; }, {}}), 0);
  EXPECT_EQ(log, "");
  EXPECT_EQ(shown, 0);
  EXPECT_EQ(base.open().fieldNames("ResultTemp").front(), "RecordID");
}

TEST(FeedAllocation, EconomicsFollowTheAllocatedCost) {
  ui::QtTestApp();
  Feedlot lot(100, 60);
  lot.projection(1, 30, 50);
  lot.base.open().execute(
      "UPDATE Projection SET DOF = 100, IntFeed = 0.6, TotalCost = 1000, NetReturn = 5, StartBW = 300, EndBW = 500, "
      "PurchaseCost = 600, grosssale = 1005, BrkEven = 40");
  lot.run(Projection(true));
  const double interest = 60 * 100 * 0.09 / 730;
  const double change = 10 + (interest - 0.6);
  EXPECT_NEAR(lot.value("SELECT IntFeed FROM Projection"), 0.739726027, 1e-9);
  EXPECT_NEAR(lot.value("SELECT TotalCost FROM Projection"), 1000 + change, 1e-9);
  EXPECT_NEAR(lot.value("SELECT NetReturn FROM Projection"), 5 - change, 1e-9);
  EXPECT_DOUBLE_EQ(lot.value("SELECT BrkEven FROM Projection"), 99999);  // the net return turned negative
  EXPECT_NEAR(lot.value("SELECT FeedCostperGain FROM Projection"), (50 + change) / 200, 1e-9);
  EXPECT_NEAR(lot.value("SELECT TotalCostperGain FROM Projection"), (1000 + change - 600) / 200, 1e-9);
  EXPECT_NEAR(lot.value("SELECT SaleBrkEven FROM Projection"), (1000 + change) * 100 / 500, 1e-9);
  EXPECT_NEAR(lot.value("SELECT PurchaseBrkEven FROM Projection"), (1005 - (1000 + change - 600)) * 100 / 300, 1e-9);

  // A second run builds on the stored values: the interest difference is then 0.
  lot.run(Projection(true));
  EXPECT_NEAR(lot.value("SELECT NetReturn FROM Projection"), 5 - change - 10, 1e-9);
}

TEST(FeedAllocation, EconomicsKeepBreakEvenAndPerGainWithoutSignChangeOrGain) {
  ui::QtTestApp();
  Feedlot lot(100, 60);
  lot.projection(1, 30, 50);
  lot.base.open().execute(
      "UPDATE Projection SET DOF = 100, IntFeed = 0.6, TotalCost = 1000, NetReturn = 0, StartBW = 300, EndBW = 300, "
      "PurchaseCost = 600, grosssale = 1005, BrkEven = 40, FeedCostperGain = 1.5, TotalCostperGain = 2.5");
  lot.run(Projection(true));
  EXPECT_DOUBLE_EQ(lot.value("SELECT BrkEven FROM Projection"), 40);
  EXPECT_DOUBLE_EQ(lot.value("SELECT FeedCostperGain FROM Projection"), 1.5);
  EXPECT_DOUBLE_EQ(lot.value("SELECT TotalCostperGain FROM Projection"), 2.5);
}

TEST(FeedAllocation, EmptyPredictionOrZeroWeightStopsTheRun) {
  ui::QtTestApp();
  {
    Feedlot lot(100, 60);
    lot.base.open().execute("INSERT INTO Projection (AnimalRecord, PenID, pFeedCost) VALUES (1, 12, 5)");
    EXPECT_THROW(lot.run(Projection()), rt::Error);
  }
  {
    Feedlot lot(100, 60);
    lot.projection(1, 30, 50);
    lot.base.open().execute("UPDATE Projection SET DOF = 100, IntFeed = 0, TotalCost = 10, NetReturn = 1, EndBW = 0, StartBW = 0");
    try {
      lot.run(Projection(true));
      FAIL();
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), rt::kDivisionByZero);
    }
  }
}

// Feed requirement: the animal periods; the feed-fed queries compute the diets' fed totals
// from the feeds before every pen.
TEST(FeedAllocation, FeedRequirementAllocatesToPeriodsAfterComputingFeedFed) {
  ui::QtTestApp();
  Feedlot lot(0, 0);
  db::Database d = lot.base.open();
  d.execute("INSERT INTO Feed (DietRecord, DM, Price, AsFed) VALUES (1, 50, 0.2, 400)");  // 200 DM, cost 80
  d.execute("INSERT INTO Period (AnimalRecord, PerDate, Metric, pTotalDMI, pFeedCost) VALUES (1, 40100, 1, 60, 30)");
  d.execute("INSERT INTO Period (AnimalRecord, PerDate, Metric, pTotalDMI, pFeedCost) VALUES (2, 40100, 1, 20, 10)");
  d.execute("INSERT INTO Period (AnimalRecord, PerDate, Metric) VALUES (2, 40200, 1)");  // not computed
  d.close();
  AllocationOptions o;
  o.adjustEconomics = false;
  EXPECT_EQ(lot.run(o), 1);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI FROM Period WHERE PeriodRecord = 1"), 150);
  EXPECT_DOUBLE_EQ(lot.value("SELECT cFeedCost FROM Period WHERE PeriodRecord = 2"), 20);
  EXPECT_DOUBLE_EQ(lot.value("SELECT pPercentDMI FROM Period WHERE PeriodRecord = 3"), 0);
  EXPECT_FALSE(lot.base.open().tableExists("TEMP"));
  EXPECT_NE(lot.log.find("<R> Pen #         :  12\r\n    Total <F>ed   : 200.000 kg\r\n    Total <P>red. : 80.000 kg\r\n"
                         "    Ratio P/F     : 0.40\r\n    Bias,%        : -60.00\r\n"),
            std::string::npos);
}

TEST(FeedAllocation, UnmatchedPeriodWarnsOncePerPen) {
  ui::QtTestApp();
  Feedlot lot(100, 10);
  db::Database d = lot.base.open();
  // A period list that names periods the Period table lacks.
  d.storeQuery("SelectDistinctPenAnimalPeriodDiet",
               "PARAMETERS PenRecordID Long; SELECT 900 + AnimalRecord AS PeriodRecord, AnimalRecord, AnimalID, "
               "Metric, 5 AS pTotalDMI, 1 AS pFeedCost FROM Animal WHERE PenID = [PenRecordID]");
  d.close();
  ui::PromptScript script;
  script.answer(ui::Answer::Cancel);
  AllocationOptions o;
  o.computeFeedFed = false;
  lot.run(o);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "Two or more overlaping periods were found for Animal Record# 1 (ID#  101)");
  EXPECT_EQ(script.last().message.buttons, ui::Buttons::OKCancel);
}

TEST(FeedAllocation, MissingTempTableStopsTheFeedRequirementRun) {
  ui::QtTestApp();
  Feedlot lot(100, 10);
  db::Database d = lot.base.open();
  d.deleteQuery("UpdateFeedFedAndCost");
  d.close();
  EXPECT_THROW(lot.run(AllocationOptions{}), rt::Error);
}

}  // namespace
}  // namespace ruvx
