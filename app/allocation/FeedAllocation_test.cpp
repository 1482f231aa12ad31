#include "app/allocation/FeedAllocation.h"

#include <gtest/gtest.h>

#include <array>
#include <tuple>

#include "app/allocation/EarlierTemplate.h"
#include "app/allocation/ResultViews.h"
#include "app/allocation/TwoPenFeedlot.h"
#include "app/growing/TestDatabase.h"
#include "app/shell/TestStatusUser.h"
#include "platform/db/TestEngineScript.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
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
  // The pen holds this animal alone: an animal of the pen without a projection (one the
  // calculation passed over) would keep the pen's feed from being shared.
  void alone(int animal) {
    base.open().execute("DELETE FROM Animal WHERE AnimalRecord <> ?", {animal});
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

// The run's summary adds kg pens and lb pens in the unit of its last pen.
TEST(FeedAllocation, TheSummaryConvertsEachPenToTheUnitOfTheLastPen) {
  ui::QtTestApp();
  struct Case {
    bool poundsLast;
    const char* summary;
  } cases[] = {
      {true,
       "Overal DMI Summary: \r\n    Total <F>ed   : 1220.459 Lb\r\n    Total <P>red. : 588.183 Lb\r\n"
       "    Ratio P/F     : 0.48\r\n    Bias,%        : -51.81\r\n\r\n"},
      {false,
       "Overal DMI Summary: \r\n    Total <F>ed   : 553.600 kg\r\n    Total <P>red. : 266.800 kg\r\n"
       "    Ratio P/F     : 0.48\r\n    Bias,%        : -51.81\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.poundsLast ? "lb pen last" : "kg pen last");
    TestDatabase base;
    {
      db::Database d = base.open();
      // Pen 12 is fed 100 kg and predicts 40 kg; pen 14 (its diet in lb), 1000 lb and 500 lb. SelectPen lists
      // pens by PenID: the pen in pounds is listed last or first.
      const int kgPen = c.poundsLast ? 12 : 14, lbPen = c.poundsLast ? 14 : 12;
      for (int pen : {12, 14}) d.execute("INSERT INTO Pen (PenID) VALUES (?)", {pen});
      d.execute("INSERT INTO Diet (PenRecord, iDate, FeedFed, FeedFedCost) VALUES ((SELECT PenRecord FROM Pen WHERE PenID = ?), 40000, 100, 50)", {kgPen});
      d.execute("INSERT INTO Diet (PenRecord, iDate, FeedFed, FeedFedCost, Metric) VALUES ((SELECT PenRecord FROM Pen WHERE PenID = ?), 40000, 1000, 50, 0)", {lbPen});
      d.execute("INSERT INTO Animal (AnimalID, PenID, Metric) VALUES ('1', ?, 1)", {kgPen});
      d.execute("INSERT INTO Animal (AnimalID, PenID, Metric) VALUES ('2', ?, 0)", {lbPen});
      d.execute("INSERT INTO Projection (AnimalRecord, Metric, pTotalDMI, pFeedCost) VALUES (1, 1, 40, 20)");
      d.execute("INSERT INTO Projection (AnimalRecord, Metric, pTotalDMI, pFeedCost) VALUES (2, 0, 500, 20)");
    }
    std::string log;
    AllocateFeed(base.path(), Projection(), {[&log](const std::string& t) { log += t; }, {}, {}});
    ASSERT_NE(log.find("Overal DMI Summary"), std::string::npos);
    EXPECT_EQ(log.substr(log.find("Overal DMI Summary")), c.summary);
  }
}

// A pen may hold kg and lb records: the intakes are shared in the pen's unit (its first
// record's), and each record's allocated intake is written in its own unit. A period's unit is
// its own, whatever its animal's.
TEST(FeedAllocation, APenOfKgAndLbRecordsSharesInOneUnit) {
  ui::QtTestApp();
  // 300 kg and 500 lb (226.8 kg): 56.948 % and 43.052 % of the pen's intake, whichever record
  // comes first; the fed feed is in the unit of the pen's diets and reaches each record in its own.
  struct Case {
    const char* name;
    int firstMetric;  // the first record's unit, the second's is the other
    int dietMetric;
    double kgRecord, lbRecord;  // cTotalDMI
    const char* log;
  };
  const Case cases[] = {
      {"kg first, kg diets", 1, 1, 569.48, 949.13, "Total <F>ed   : 1000.000 kg\r\n    Total <P>red. : 526.800 kg\r\n"},
      {"kg first, lb diets", 1, 0, 258.31, 430.52, "Total <F>ed   : 453.600 kg\r\n    Total <P>red. : 526.800 kg\r\n"},
      {"lb first, kg diets", 0, 1, 569.48, 949.13,
       "Total <F>ed   : 2204.586 Lb\r\n    Total <P>red. : 1161.376 Lb\r\n"},
  };
  for (const Case& c : cases)
    for (bool projection : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (projection ? ", gain projection" : ", feed requirement"));
      Feedlot lot(1000, 100);
      lot.base.open().execute("UPDATE Diet SET Metric = ?", {c.dietMetric});
      const char* table = projection ? "Projection" : "Period";
      const int kgAnimal = c.firstMetric ? 1 : 2, lbAnimal = 3 - kgAnimal;
      for (const auto& [animal, metric, intake, cost] :
           {std::tuple{1, c.firstMetric, c.firstMetric ? 300.0 : 500.0, c.firstMetric ? 60.0 : 40.0},
            std::tuple{2, 1 - c.firstMetric, c.firstMetric ? 500.0 : 300.0, c.firstMetric ? 40.0 : 60.0}})
        lot.base.open().execute(std::string("INSERT INTO ") + table +
                                    (projection ? " (AnimalRecord, PenID, Metric, pTotalDMI, pFeedCost) VALUES (?, 12, "
                                                : " (AnimalRecord, PerDate, Metric, pTotalDMI, pFeedCost) VALUES (?, 40100, ") +
                                    "?, ?, ?)",
                                db::Params{animal, metric, intake, cost});
      lot.base.open().execute("UPDATE Animal SET Metric = IIf(AnimalRecord = 1, ?, ?)",
                              {c.firstMetric, 1 - c.firstMetric});
      AllocationOptions options = projection ? Projection() : AllocationOptions{};
      options.adjustEconomics = false;
      options.computeFeedFed = false;
      lot.run(options);
      const std::string of = std::string(" FROM ") + table + " WHERE AnimalRecord = ";
      EXPECT_DOUBLE_EQ(lot.value("SELECT pPercentDMI" + of + std::to_string(kgAnimal)), 0.56948);
      EXPECT_DOUBLE_EQ(lot.value("SELECT pPercentDMI" + of + std::to_string(lbAnimal)), 0.43052);
      EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI" + of + std::to_string(kgAnimal)), c.kgRecord);
      EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI" + of + std::to_string(lbAnimal)), c.lbRecord);
      EXPECT_DOUBLE_EQ(lot.value("SELECT cFeedCost" + of + std::to_string(lbAnimal)), 40);
      EXPECT_NE(lot.log.find(std::string(" Pen #         :  12\r\n    ") + c.log), std::string::npos) << lot.log;
    }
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
  lot.alone(1);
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

  // A second run starts again from the economics the calculation left: the same figures.
  lot.run(Projection(true));
  EXPECT_NEAR(lot.value("SELECT NetReturn FROM Projection"), 5 - change, 1e-9);
  EXPECT_NEAR(lot.value("SELECT TotalCost FROM Projection"), 1000 + change, 1e-9);
  EXPECT_DOUBLE_EQ(lot.value("SELECT BrkEven FROM Projection"), 99999);

  // A calculation writes the record anew: that is its new starting point.
  lot.base.open().execute("UPDATE Projection SET IntFeed = 0.5, TotalCost = 900, NetReturn = 20, BrkEven = 30");
  lot.run(Projection(true));
  EXPECT_NEAR(lot.value("SELECT TotalCost FROM Projection"), 900 + 10 + (interest - 0.5), 1e-9);
  EXPECT_NEAR(lot.value("SELECT NetReturn FROM Projection"), 20 - 10 - (interest - 0.5), 1e-9);
  EXPECT_DOUBLE_EQ(lot.value("SELECT BrkEven FROM Projection"), 30);
}

// The break-evens keep the calculation's basis, per 100 kg, in a record in pounds too: the
// adjustment takes its weights in kg (300 and 500 kg here, 661.38 and 1102.29 lb).
TEST(FeedAllocation, BreakEvensStayPerHundredKilograms) {
  ui::QtTestApp();
  for (int metric : {1, 0}) {
    SCOPED_TRACE(metric ? "metric record" : "English record");
    Feedlot lot(100, 60);
    lot.alone(1);
    lot.projection(1, 30, 50);
    const double lb = metric ? 1 : 0.4536;
    lot.base.open().execute(
        "UPDATE Projection SET Metric = ?, DOF = 100, IntFeed = 0.6, TotalCost = 1000, NetReturn = 5, StartBW = ?, "
        "EndBW = ?, PurchaseCost = 600, grosssale = 1005, BrkEven = 40, SaleBrkEven = 200, PurchaseBrkEven = 201.67",
        {metric, 300 / lb, 500 / lb});
    lot.run(Projection(true));
    const double total = 1000 + 10 + (60 * 100 * 0.09 / 730 - 0.6);
    EXPECT_NEAR(lot.value("SELECT SaleBrkEven FROM Projection"), total * 100 / 500, 1e-9);
    EXPECT_NEAR(lot.value("SELECT PurchaseBrkEven FROM Projection"), (1005 - (total - 600)) * 100 / 300, 1e-9);
    // The cost per gain is per unit of the record's own gain.
    EXPECT_NEAR(lot.value("SELECT TotalCostperGain FROM Projection"), (total - 600) / (200 / lb), 1e-9);
    // Nothing fed recorded any more: the calculation's economics come back, on the same basis.
    lot.base.open().execute("UPDATE Diet SET FeedFed = Null, FeedFedCost = Null");
    lot.run(Projection(true));
    EXPECT_NEAR(lot.value("SELECT SaleBrkEven FROM Projection"), 200, 1e-9);
    EXPECT_NEAR(lot.value("SELECT PurchaseBrkEven FROM Projection"), (1005 - 400) * 100 / 300.0, 1e-9);
  }
}

// A pen's fed feed is added diet by diet, each converted by its own unit: whatever the units of
// its diets and records, the kg the pen's records are allocated are the kg its diets record.
TEST(FeedAllocation, APensFedFeedIsAddedInOneUnit) {
  ui::QtTestApp();
  const double lb = 0.4536;
  const std::pair<const char*, std::array<int, 2>> units[] = {{"kg", {1, 1}}, {"lb", {0, 0}}, {"kg and lb", {1, 0}}};
  for (bool projection : {true, false})
    for (const auto& [dietsName, diets] : units)
      for (const auto& [recordsName, records] : units) {
        SCOPED_TRACE(std::string(projection ? "gain projection" : "feed requirement") + ", diets in " + dietsName +
                     ", records in " + recordsName);
        Feedlot lot(1000, 100);
        db::Database d = lot.base.open();
        d.execute("INSERT INTO Diet (PenRecord, iDate, FeedFed, FeedFedCost) VALUES (1, 40050, 800, 60)");
        d.execute("UPDATE Diet SET Metric = IIf(DietRecord = 1, ?, ?)", {diets[0], diets[1]});
        for (int animal : {1, 2}) {
          const int metric = records[animal - 1];
          d.execute("UPDATE Animal SET Metric = ? WHERE AnimalRecord = ?", {metric, animal});
          // 300 and 500 kg predicted, in the record's unit.
          const double predicted = (animal == 1 ? 300 : 500) / (metric ? 1 : lb);
          d.execute(projection ? "INSERT INTO Projection (AnimalRecord, PenID, Metric, pTotalDMI, pFeedCost) "
                                 "VALUES (?, 12, ?, ?, 50)"
                               : "INSERT INTO Period (AnimalRecord, PerDate, Metric, pTotalDMI, pFeedCost) "
                                 "VALUES (?, 40100, ?, ?, 50)",
                    {animal, metric, predicted});
        }
        d.close();
        AllocationOptions options = projection ? Projection() : AllocationOptions{};
        options.adjustEconomics = false;
        options.computeFeedFed = false;
        lot.run(options);
        const double fedKg = 1000 * (diets[0] ? 1 : lb) + 800 * (diets[1] ? 1 : lb);
        const char* table = projection ? "Projection" : "Period";
        EXPECT_NEAR(lot.value(std::string("SELECT Sum(cTotalDMI * IIf(Metric = 1, 1, 0.4536)) FROM ") + table), fedKg,
                    0.01);
        EXPECT_NEAR(lot.value(std::string("SELECT cTotalDMI * IIf(Metric = 1, 1, 0.4536) FROM ") + table +
                              " WHERE AnimalRecord = 1"),
                    fedKg * 3 / 8, 0.01);
        EXPECT_NEAR(lot.value(std::string("SELECT Sum(cFeedCost) FROM ") + table), 160, 1e-9);
        const std::string fed = rt::Format(records[0] ? fedKg : fedKg / lb, "0.000") + (records[0] ? " kg" : " Lb");
        EXPECT_NE(lot.log.find("    Total <F>ed   : " + fed + "\r\n"), std::string::npos) << lot.log;
      }
}

// Feed fed that cannot be added to the rest refuses the pen, naming it; the pen stays as it was.
TEST(FeedAllocation, AFedFeedThatIsNoNumberRefusesThePen) {
  ui::QtTestApp();
  Feedlot lot(1000, 100);
  lot.projection(1, 30, 60);
  lot.base.open().execute("INSERT INTO Diet (PenRecord, iDate, FeedFed, FeedFedCost) VALUES (1, 40050, 'lots', 60)");
  try {
    lot.run(Projection());
    ADD_FAILURE() << "not refused";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.description(),
              "The feed fed to pen 12 cannot be added up: diet 2 holds no number as its feed fed or its unit (FeedFed "
              "lots, Metric 1); the pen is not allocated");
    EXPECT_EQ(e.source(), "UpdateDataResult");
  }
  EXPECT_TRUE(lot.base.value("SELECT cTotalDMI FROM Projection").isEmpty());
}

// Gain projection: each animal of the last calculation takes its share once, by its last record
// (the projection of its last period covers its feeding); its earlier periods' records keep
// their predictions and economics and say they take no share, and records kept from an
// earlier calculation keep what they hold. ResultTemp learns which record counts.
TEST(FeedAllocation, EachAnimalOfTheLastCalculationSharesOnce) {
  ui::QtTestApp();
  Feedlot lot(100, 80);
  auto add = [&lot](int animal, double intake, double cost) {
    lot.projection(animal, intake, cost);
    lot.base.open().execute(
        "UPDATE Projection SET DOF = 100, IntFeed = 1, TotalCost = 900, NetReturn = -50, StartBW = 300, "
        "EndBW = 500, PurchaseCost = 600, grosssale = 850, BrkEven = 0 "
        "WHERE ProjectionRecord = (SELECT Max(ProjectionRecord) FROM Projection)");
  };
  // An earlier calculation, allocated.
  add(1, 60, 40);
  add(2, 60, 40);
  lot.run(Projection(true));
  const std::vector<rt::Variant> kept = [&lot] {
    std::vector<rt::Variant> figures;
    db::Database d = lot.base.open();
    for (auto rs = d.openRecordSet("SELECT * FROM Projection WHERE ProjectionRecord <= 2"); !rs.eof(); rs.moveNext())
      for (int i = 0; i < rs.fieldCount(); ++i) figures.push_back(rs.field(i));
    return figures;
  }();
  // The last calculation, period by period: animal 1 twice, animal 2 once.
  {
    db::Database d = lot.base.open();
    MarkProjectionRun(d);
  }
  add(1, 50, 30);  // 3: animal 1's first period
  add(1, 30, 60);  // 4: its last
  add(2, 10, 10);  // 5
  for (int run = 0; run < 2; ++run) {
    SCOPED_TRACE(run ? "allocated again" : "allocated once");
    lot.run(Projection(true));
    auto field = [&lot](const char* name, int key) {
      return lot.base.value(std::string("SELECT ") + name + " FROM Projection WHERE ProjectionRecord = ?", {key});
    };
    EXPECT_DOUBLE_EQ(field("cTotalDMI", 4).toDouble(), 75);
    EXPECT_DOUBLE_EQ(field("cTotalDMI", 5).toDouble(), 25);
    EXPECT_DOUBLE_EQ(field("cFeedCost", 4).toDouble(), 68.57);  // 60 of 70 $ predicted, of 80 fed
    EXPECT_DOUBLE_EQ(field("pPercentDMI", 3).toDouble(), 0);
    EXPECT_DOUBLE_EQ(field("pPercentFeedCost", 3).toDouble(), 0);
    EXPECT_TRUE(field("cTotalDMI", 3).isEmpty());
    EXPECT_TRUE(field("cFeedCost", 3).isEmpty());
    // Its own prediction's economics: no net return raised for feed it was not given.
    EXPECT_DOUBLE_EQ(field("NetReturn", 3).toDouble(), -50);
    EXPECT_DOUBLE_EQ(field("TotalCost", 3).toDouble(), 900);
    EXPECT_DOUBLE_EQ(field("IntFeed", 3).toDouble(), 1);
    EXPECT_NEAR(field("NetReturn", 5).toDouble(), -50 - (1.43 + (11.43 * 100 * 0.09 / 730 - 1)), 1e-9);
    std::vector<rt::Variant> now;
    {
      db::Database d = lot.base.open();
      for (auto rs = d.openRecordSet("SELECT * FROM Projection WHERE ProjectionRecord <= 2"); !rs.eof(); rs.moveNext())
        for (int i = 0; i < rs.fieldCount(); ++i) now.push_back(rs.field(i));
    }
    EXPECT_EQ(now, kept);
    std::vector<std::string> marks;
    {
      db::Database d = lot.base.open();
      for (auto rs = d.openRecordSet("SELECT RecordID, Period, Share FROM ResultTemp ORDER BY RecordID"); !rs.eof();
           rs.moveNext())
        marks.push_back(rs.field(0).toText() + ":" + rs.field(1).toText() + ":" + rs.field(2).toText());
    }
    EXPECT_EQ(marks, (std::vector<std::string>{"1::0", "2::0", "3:1:0", "4:2:1", "5:1:1"}));
  }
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
// from the feeds before the first pen.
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


// ---- The two-pen feedlot: what must hold after every run ----

namespace feedlot {

AllocationOptions Options(bool projection) {
  AllocationOptions o;
  o.gainProjection = projection;
  o.adjustEconomics = true;
  o.computeFeedFed = false;  // the diets hold their fed totals
  o.feedInterestRate = 9;
  return o;
}

struct Lot {
  TestDatabase base;
  bool projection;
  explicit Lot(bool projection) : projection(projection) {
    db::Database d = base.open();
    FillFeedlot(d, projection);
  }
  int run() { return AllocateFeed(base.path(), Options(projection), {[](const std::string&) {}, {}, {}}); }
  std::vector<rt::Variant> figures() const {
    db::Database d = base.open();
    return AllocatedFigures(d, projection);
  }
  double value(const std::string& sql, const db::Params& params = {}) const { return base.value(sql, params).toDouble(); }
  std::string table() const { return RecordTable(projection); }
  // The pens were fed more and paid less since the last run.
  void changeFedFeed() const { base.open().execute("UPDATE Diet SET FeedFed = FeedFed * 1.1, FeedFedCost = FeedFedCost * 0.9"); }
};

const char* ModeName(bool projection) { return projection ? "gain projection" : "feed requirement"; }

}  // namespace feedlot

TEST(FeedlotAllocation, EachPensSharesAddUpToItsFedFeedAndCost) {
  ui::QtTestApp();
  for (bool projection : {true, false}) {
    SCOPED_TRACE(feedlot::ModeName(projection));
    feedlot::Lot lot(projection);
    EXPECT_EQ(lot.run(), 2);
    int record = 0;
    for (const FeedlotAnimal& a : kFeedlotAnimals) {
      ++record;
      const std::string where = " FROM " + lot.table() + " WHERE AnimalRecord = ?";
      EXPECT_DOUBLE_EQ(lot.value("SELECT cTotalDMI" + where, {record}), a.allocatedDMI) << "animal " << record;
      EXPECT_DOUBLE_EQ(lot.value("SELECT cFeedCost" + where, {record}), a.allocatedCost) << "animal " << record;
    }
    for (const FeedlotPen& pen : kFeedlotPens) {
      const std::string ofPen = " FROM " + lot.table() +
                                " WHERE AnimalRecord IN (SELECT AnimalRecord FROM Animal WHERE PenID = ?)";
      EXPECT_NEAR(lot.value("SELECT Sum(cTotalDMI)" + ofPen, {pen.penID}), pen.fed, 1e-9) << "pen " << pen.penID;
      EXPECT_NEAR(lot.value("SELECT Sum(cFeedCost)" + ofPen, {pen.penID}), pen.fedCost, 1e-9) << "pen " << pen.penID;
      EXPECT_NEAR(lot.value("SELECT Sum(pPercentDMI)" + ofPen, {pen.penID}), 1, 5e-5) << "pen " << pen.penID;
      EXPECT_NEAR(lot.value("SELECT Sum(pPercentFeedCost)" + ofPen, {pen.penID}), 1, 5e-5) << "pen " << pen.penID;
    }
  }
}

// A TEMP that an operation cut short left in the database (it holds none between operations)
// is dropped before the fed totals are computed: the figures are a clean database's.
TEST(FeedlotAllocation, ALeftoverTempNeverReachesTheFedTotals) {
  ui::QtTestApp();
  AllocationOptions options = feedlot::Options(false);
  options.computeFeedFed = true;
  feedlot::Lot clean(false);
  db::Database d = clean.base.open();
  d.execute("INSERT INTO Feed (DietRecord, AsFed, DM, Price) VALUES (1, 800, 90, 0.2)");
  d.execute("INSERT INTO Feed (DietRecord, AsFed, DM, Price) VALUES (2, 600, 80, 0.3)");
  d.close();
  feedlot::Lot left(false);
  d = left.base.open();
  d.execute("INSERT INTO Feed (DietRecord, AsFed, DM, Price) VALUES (1, 800, 90, 0.2)");
  d.execute("INSERT INTO Feed (DietRecord, AsFed, DM, Price) VALUES (2, 600, 80, 0.3)");
  d.execute("CREATE TABLE TEMP AS SELECT DietRecord, 3 * Sum(AsFed * DM / 100) AS DMFed, 0 AS FeedCost FROM Feed GROUP BY DietRecord");
  d.close();
  const AllocationHooks quiet{[](const std::string&) {}, {}, {}};
  EXPECT_EQ(AllocateFeed(clean.base.path(), options, quiet), 2);
  EXPECT_EQ(AllocateFeed(left.base.path(), options, quiet), 2);
  EXPECT_EQ(left.figures(), clean.figures());
  EXPECT_EQ(left.value("SELECT FeedFed FROM Diet WHERE DietRecord = 1"), clean.value("SELECT FeedFed FROM Diet WHERE DietRecord = 1"));
  EXPECT_FALSE(left.base.open().tableExists("TEMP"));
}

// Every Results click and document load runs the allocation: the stored economics must not
// move with the number of runs.
TEST(FeedlotAllocation, OneTwoOrFiveRunsStoreTheSameFigures) {
  ui::QtTestApp();
  for (bool projection : {true, false}) {
    feedlot::Lot once(projection);
    once.run();
    const std::vector<rt::Variant> expected = once.figures();
    // The first animal: 14.12 $ more feed than predicted and the interest on 194.12 $ for 150
    // days in place of 1.80 $ turn its net return of 10 $ negative.
    const double change = (194.12 - 180) + (194.12 * 150 * 0.09 / 730 - 1.8);
    const std::string first = " FROM " + once.table() + " WHERE AnimalRecord = 1";
    EXPECT_NEAR(once.value("SELECT NetReturn" + first), 10 - change, 1e-9);
    EXPECT_NEAR(once.value("SELECT TotalCost" + first), 1080 + change, 1e-9);
    EXPECT_DOUBLE_EQ(once.value("SELECT BrkEven" + first), 99999);
    EXPECT_DOUBLE_EQ(once.value("SELECT BrkEven FROM " + once.table() + " WHERE AnimalRecord = 3"), 120);
    for (int runs : {2, 5}) {
      SCOPED_TRACE(std::string(feedlot::ModeName(projection)) + ", runs " + std::to_string(runs));
      feedlot::Lot lot(projection);
      for (int i = 0; i < runs; ++i) lot.run();
      EXPECT_EQ(lot.figures(), expected);
    }
  }
}

// A failure in a pen takes back that pen's writes and keeps the pens allocated before it,
// whether the database had been allocated before or not: what the question's Ignore keeps.
TEST(FeedlotAllocation, AFailureInTheSecondPenKeepsTheFirstPenAllocated) {
  ui::QtTestApp();
  // The rule of the record table that refuses animal 5's allocated cost, added to the file's
  // schema as another program may add it, without checking the rows the table holds.
  const char* kLocked = "CONSTRAINT [The record is locked] CHECK (AnimalRecord <> 5 OR cFeedCost IS NULL)";
  struct Fault {
    const char* name;
    const char* sql;  // %T stands for the record table
    int number;
    const char* source;
    const char* description;  // a part of it; "" for any
    bool firstPenFails;
    const char* constraint = nullptr;  // added to the record table
  } faults[] = {
      {"the engine refuses the write", "", db::kEngineError, "Database", "The record is locked", false, kLocked},
      {"an empty DOF", "UPDATE %T SET DOF = NULL WHERE AnimalRecord = 6", 94, "UpdateDataResult", "(DOF)", false},
      {"a final weight of 0", "UPDATE %T SET EndBW = 0 WHERE AnimalRecord = 6", rt::kDivisionByZero,
       "UpdateDataResult", "", false},
      {"a pen summary without its cost",
       "UPDATE StoredQueries SET SQL = 'PARAMETERS PenRecordID Long; SELECT [PenRecordID] AS TotalFeedFed' "
       "WHERE Name = 'DietFedCostSummary'",
       db::kItemNotFound, "Database", "", true},
      {"no pen summary", "DELETE FROM StoredQueries WHERE Name = 'DietFedCostSummary'", db::kItemNotFound, "Database",
       "Item not found in this collection: the stored query DietFedCostSummary", true},
  };
  constexpr size_t kFirstPenFigures = 4 * std::size(kAllocatedFields);  // animals 1 to 4 are pen 12's
  for (bool projection : {true, false}) {
    for (const Fault& fault : faults) {
      for (bool allocatedBefore : {false, true}) {
        SCOPED_TRACE(std::string(feedlot::ModeName(projection)) + ", " + fault.name +
                     (allocatedBefore ? ", allocated before" : ", never allocated"));
        feedlot::Lot lot(projection), clean(projection);
        for (feedlot::Lot* l : {&lot, &clean}) {
          if (!allocatedBefore) continue;
          l->run();
          l->changeFedFeed();
        }
        clean.run();
        std::string sql = fault.sql;
        if (const size_t at = sql.find("%T"); at != std::string::npos) sql.replace(at, 2, lot.table());
        if (!sql.empty()) lot.base.open().execute(sql);
        if (fault.constraint) ASSERT_EQ(db::ChangeTableConstraint(lot.base.path(), lot.table(), fault.constraint), "");
        const std::vector<rt::Variant> before = lot.figures();
        try {
          lot.run();
          ADD_FAILURE() << "the run succeeded";
        } catch (const rt::Error& e) {
          EXPECT_EQ(e.number(), fault.number) << e.description();
          EXPECT_EQ(e.source(), fault.source);
          EXPECT_NE(e.description().find(fault.description), std::string::npos) << e.description();
        }
        std::vector<rt::Variant> expected = before;
        if (!fault.firstPenFails) {
          const std::vector<rt::Variant> allocated = clean.figures();
          std::copy(allocated.begin(), allocated.begin() + kFirstPenFigures, expected.begin());
        }
        const std::vector<rt::Variant> after = lot.figures();
        ASSERT_EQ(after.size(), expected.size());
        for (size_t i = 0; i < after.size(); ++i)
          EXPECT_EQ(after[i], expected[i]) << "animal " << i / std::size(kAllocatedFields) + 1 << ", "
                                           << kAllocatedFields[i % std::size(kAllocatedFields)] << ": "
                                           << after[i].toText() << " against " << expected[i].toText();
        // A rerun once the fault is mended stores one clean run's figures.
        if (fault.constraint) {
          ASSERT_EQ(db::ChangeTableConstraint(lot.base.path(), lot.table(), fault.constraint, false), "");
          lot.run();
          EXPECT_EQ(lot.figures(), clean.figures());
        }
      }
    }
  }
}

// A cancel, the user's between two pens or a statement's in the second pen, takes the whole
// allocation back: the figures, and ResultTemp, are as they were before it.
TEST(FeedlotAllocation, ACancelLeavesTheDatabaseAsItWasBeforeTheAllocation) {
  ui::QtTestApp();
  const std::string endlessInPen14 =
      "PARAMETERS PenRecordID Long; SELECT Sum(Diet.FeedFed) AS TotalFeedFed, Sum(Diet.FeedFedCost) AS "
      "TotalFeedFedCost FROM Pen INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Pen.PenID = [PenRecordID] "
      "AND ([PenRecordID] <> 14 OR (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT Max(x) "
      "FROM c) > 0) GROUP BY Pen.PenID";
  for (bool projection : {true, false}) {
    for (bool byStatement : {false, true}) {
      for (bool allocatedBefore : {false, true}) {
        SCOPED_TRACE(std::string(feedlot::ModeName(projection)) + (byStatement ? ", a statement" : ", between pens") +
                     (allocatedBefore ? ", allocated before" : ", never allocated"));
        feedlot::Lot lot(projection);
        if (allocatedBefore) {
          lot.run();
          lot.changeFedFeed();
        }
        if (byStatement)
          lot.base.open().execute("UPDATE StoredQueries SET SQL = ? WHERE Name = 'DietFedCostSummary'",
                                  {endlessInPen14});
        const std::vector<rt::Variant> before = lot.figures();
        const bool resultTemp = lot.base.open().tableExists("ResultTemp");
        int asked = 0;
        AllocationHooks hooks{[](const std::string&) {}, {}, {}};
        if (!byStatement) hooks.cancelPressed = [&asked] { return ++asked == 2; };
        test::ScriptedCancel cancel;
        std::string said;
        try {
          AllocateFeed(lot.base.path(), feedlot::Options(projection), hooks);
        } catch (const rt::Error& e) {
          EXPECT_TRUE(db::IsCancelled(e)) << e.description();
          said = e.description();
        }
        EXPECT_EQ(said, byStatement ? "The database statement was cancelled" : "The operation was cancelled");
        EXPECT_EQ(cancel.cancels, byStatement ? 1 : 0);
        EXPECT_EQ(lot.figures(), before);
        EXPECT_EQ(lot.base.open().tableExists("ResultTemp"), resultTemp);
      }
    }
  }
}

// A pen whose diets record no feed fed: its records keep the economics their calculation wrote,
// also after an earlier allocation adjusted them, and the log names the pen.
TEST(FeedlotAllocation, APenWithoutFedRecordsKeepsItsCalculatedEconomics) {
  ui::QtTestApp();
  for (bool projection : {true, false}) {
    for (const char* noFed : {"UPDATE Diet SET FeedFed = NULL, FeedFedCost = NULL WHERE PenRecord = 2",
                              "DELETE FROM Diet WHERE PenRecord = 2"}) {
      // A pen without diets has no weighed period that a diet fed: nothing to allocate.
      if (!projection && std::string(noFed).rfind("DELETE", 0) == 0) continue;
      SCOPED_TRACE(std::string(feedlot::ModeName(projection)) + ", " + noFed);
      feedlot::Lot lot(projection), never(projection);
      const std::string fifth = " FROM " + lot.table() + " WHERE AnimalRecord = 5";
      lot.run();  // pen 14 was fed when last allocated
      EXPECT_NE(lot.value("SELECT NetReturn" + fifth), 3);
      lot.base.open().execute(noFed);
      never.base.open().execute(noFed);
      std::string log;
      AllocateFeed(lot.base.path(), feedlot::Options(projection), {[&log](const std::string& t) { log += t; }, {}, {}});
      never.run();
      EXPECT_DOUBLE_EQ(lot.value("SELECT NetReturn" + fifth), 3);  // not 154.5
      EXPECT_DOUBLE_EQ(lot.value("SELECT TotalCost" + fifth), 1050);
      EXPECT_DOUBLE_EQ(lot.value("SELECT IntFeed" + fifth), 1.5);
      EXPECT_DOUBLE_EQ(lot.value("SELECT BrkEven" + fifth), 120);
      EXPECT_DOUBLE_EQ(lot.value("SELECT cFeedCost" + fifth), 0);
      EXPECT_NE(log.find("    Pen 14 has no record of feed fed: nothing is allocated to it and its economics stay "
                         "as calculated.\r\n"),
                std::string::npos)
          << log;
      EXPECT_EQ(log.find("Pen 12 has no record"), std::string::npos);
      // Whether allocated before or not, and however often: the same figures. The break-even
      // prices follow from the restored total cost (the test's calculation wrote none).
      EXPECT_DOUBLE_EQ(lot.value("SELECT SaleBrkEven" + fifth), 1050.0 * 100 / 480);
      EXPECT_DOUBLE_EQ(lot.value("SELECT PurchaseBrkEven" + fifth), (1053.0 - (1050 - 750)) * 100 / 300);
      const auto withoutBreakEvenPrices = [](std::vector<rt::Variant> figures) {
        for (size_t i = 10; i + 1 < figures.size(); i += std::size(kAllocatedFields)) figures[i] = figures[i + 1] = {};
        return figures;
      };
      EXPECT_EQ(withoutBreakEvenPrices(lot.figures()), withoutBreakEvenPrices(never.figures()));
      lot.run();
      EXPECT_EQ(withoutBreakEvenPrices(lot.figures()), withoutBreakEvenPrices(never.figures()));
      // Fed records again: the allocation adjusts from the calculation's economics.
      feedlot::Lot fresh(projection);
      fresh.run();
      lot.base.open().execute("DELETE FROM Diet WHERE PenRecord = 2");
      lot.base.open().execute("INSERT INTO Diet (PenRecord, iDate, FeedFed, FeedFedCost) VALUES (2, 40000, 2400, 330)");
      lot.run();
      EXPECT_EQ(lot.figures(), fresh.figures());
    }
  }
}

// A user's own text of a result view stays; the log says so once.
TEST(FeedlotAllocation, AUsersOwnResultViewSurvivesTheAllocation) {
  ui::QtTestApp();
  feedlot::Lot lot(true);
  const std::string own = "SELECT PenID, Count(*) AS Head FROM ResultTemp GROUP BY PenID";
  lot.base.open().storeQuery("ResultProjection_PenSum", own);
  std::string log;
  for (int run = 0; run < 2; ++run)
    AllocateFeed(lot.base.path(), feedlot::Options(true), {[&log](const std::string& t) { log += t; }, {}, {}});
  EXPECT_EQ(lot.base.open().queryText("ResultProjection_PenSum"), own);
  const std::string notice =
      "Stored queries left as the database holds them (they differ from the template's): ResultProjection_PenSum\r\n";
  ASSERT_NE(log.find(notice), std::string::npos);
  EXPECT_EQ(log.find(notice, log.find(notice) + 1), std::string::npos);
  EXPECT_EQ(lot.base.open().openQuery("ResultProjection_PenSum").field("Head").toDouble(), 4);
}

// The result views read the figures of the records themselves, also in a database made from an
// earlier template, whose views read copies taken before the allocation wrote.
TEST(FeedlotAllocation, EveryResultViewShowsThisRunsFigures) {
  ui::QtTestApp();
  for (bool projection : {true, false}) {
    for (bool earlierTemplate : {false, true}) {
      SCOPED_TRACE(std::string(feedlot::ModeName(projection)) + (earlierTemplate ? ", earlier template" : ""));
      feedlot::Lot lot(projection);
      if (earlierTemplate) {
        // As such a database stands after its last allocation: with its own ResultTemp.
        db::Database d = lot.base.open();
        LayEarlierTemplateQueries(d);
        d.executeQuery(projection ? "CreateProjectionResultTemp" : "CreatePerformanceResultTemp");
      }
      lot.run();
      lot.changeFedFeed();
      lot.run();
      db::Database d = lot.base.open();
      const std::string table = lot.table(), key = RecordKey(projection);
      const char* figures[] = {"cTotalDMI", "cFeedCost", "TotalCost", "NetReturn"};
      for (const std::string& view : ResultViewNames()) {
        if (view.find(projection ? "Projection" : "Performance") == std::string::npos) continue;
        SCOPED_TRACE(view);
        const bool perRecord = view.find("Individual") != std::string::npos;
        const bool mean = view.size() > 3 && view.compare(view.size() - 3, 3, "Avg") == 0;
        double totals[4] = {0, 0, 0, 0};
        int rows = 0;
        for (db::RecordSet rs = d.openQuery(view); !rs.eof(); rs.moveNext(), ++rows) {
          for (int f = 0; f < 4; ++f) {
            const double shown = rs.field(figures[f]).toDouble();
            if (perRecord) {
              const double stored = d.openRecordSet("SELECT " + std::string(figures[f]) + " FROM " + table + " WHERE " +
                                                        key + " = ?",
                                                    {rs.field("RecordID")})
                                        .field(0)
                                        .toDouble();
              EXPECT_DOUBLE_EQ(shown, stored) << figures[f];
            }
            totals[f] += mean ? shown * rs.field("Animals").toDouble() : shown;
          }
          if (perRecord) {
            EXPECT_DOUBLE_EQ(rs.field("pPercentDMI").toDouble(),
                             d.openRecordSet("SELECT pPercentDMI FROM " + table + " WHERE " + key + " = ?",
                                             {rs.field("RecordID")})
                                 .field(0)
                                 .toDouble());
          }
        }
        EXPECT_GT(rows, 0);
        for (int f = 0; f < 4; ++f)
          EXPECT_NEAR(totals[f], d.openRecordSet("SELECT Sum(" + std::string(figures[f]) + ") FROM " + table).field(0).toDouble(),
                      1e-6)
              << figures[f];
      }
    }
  }
}

}  // namespace
}  // namespace ruvx
