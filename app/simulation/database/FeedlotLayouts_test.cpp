// Ordinary feedlot layouts on a copy of the sample, with the program's own growth model: empty
// flags on a weighing, two weighings on one day, a pen number held twice, another program reading
// the database while the adjusted final weights are stored; a period's figures against what was
// observed; an animal taken out of every pen between two runs; a pen that holds two groups in turn.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/DatabaseKeys.h"
#include "app/simulation/database/TestSample.h"
#include "platform/db/TestEngineScript.h"
#include "platform/db/Transaction.h"

namespace ruvx {
namespace {

constexpr char kToldHeading[] = "Some records were not calculated as the options ask:\r\n\r\n";

// Animal 10101 (record 1) starts on Mar/01/2024 at 292.224 kg shrunk and is weighed full, in kg,
// on Mar/22 (record 1), May/10 (record 2) and Jul/19/2024 (record 3): 317.376, 376.416 and
// 466.944 kg shrunk.
// The growth constant of its curve, by hand (the initial point on day 1, the last three points):
// with one weighing's empty unit flag read as pounds, or with one weighing left out.
constexpr double kCurveInPounds[] = {0.020394872016772748, 0.1851021897303201, 1.5478336556176322};
constexpr double kCurveWithout[] = {-0.0006299527644173024, 0.013599768822847334, 0.02143361642576592};
const char* const kDates[] = {"Mar/22/2024", "May/10/2024", "Jul/19/2024"};

std::string Record(int record) { return std::to_string(record); }

struct Mode {
  const char* name;
  int option1, option2, check8, check19;
};
const Mode kWholeFeeding{"whole feeding", 0, 0, 1, 0};
const Mode kPeriodByPeriod{"period by period", 0, 0, 0, 0};
const Mode kMeanWeight{"feed requirement by mean body weight", 1, 0, 1, 0};
const Mode kConverging{"feed requirement by converging ADG", 1, 1, 1, 0};
const Mode kSpline{"feed requirement by converging ADG on the spline", 1, 1, 1, 1};

struct Layout {
  std::string name;
  std::vector<std::string> change;
  Mode mode;
  std::function<void(SampleRun&)> check;
};

std::vector<Layout> Layouts() {
  std::vector<Layout> layouts;
  for (int record = 1; record <= 3; ++record) {
    // An empty unit flag reads as pounds in the curve as in the period's own figures and its
    // record: nothing is asked, and no growth constant is 0.
    layouts.push_back(
        {"an empty unit flag on weighing " + Record(record),
         {"UPDATE Period SET Metric = NULL WHERE PeriodRecord = " + Record(record)},
         kMeanWeight,
         [record](SampleRun& r) {
           EXPECT_TRUE(r.prompts.messages().empty());
           for (int period = 1; period <= 3; ++period)
             EXPECT_NEAR(r.value("SELECT k FROM Period WHERE PeriodRecord = " + Record(period)).toDouble(),
                         kCurveInPounds[record - 1], 1e-12 * kCurveInPounds[record - 1])
                 << period;
           EXPECT_EQ(r.value("SELECT Count(*) FROM Period WHERE k = 0 OR k IS NULL").toDouble(), 0);
           // By mean body weight the end weight is the observed one, written in the record's pounds.
           const auto row = r.rows("SELECT EndBW, PerBW FROM Period WHERE PeriodRecord = " + Record(record)).at(0);
           EXPECT_NEAR(row[0].toDouble(), row[1].toDouble() * 0.96, 1e-9);
         }});
    // An empty shrink flag on a weight cannot be read: asked once for the animal, naming it, the
    // period and the field; Ignore leaves the weighing out of the curve and its period's record as
    // it was, and the animal's other periods are calculated.
    layouts.push_back(
        {"an empty shrink flag on weighing " + Record(record),
         {"UPDATE Period SET IspBWShrunk = NULL WHERE PeriodRecord = " + Record(record)},
         kMeanWeight,
         [record](SampleRun& r) {
           EXPECT_EQ(r.prompts.messages(),
                     std::vector<QString>{QString::fromStdString(
                         "There was an error in the calculation\r\n   Code:  94\r\n   Description: Animal 10101, "
                         "Period of " +
                         std::string(kDates[record - 1]) +
                         ": its IspBWShrunk is empty. Such a weighing can be read neither as a point of the animal's "
                         "growth curve nor as the gain of its period\r\n   Source: RUVX")});
           for (int period = 1; period <= 3; ++period) {
             const rt::Variant k = r.value("SELECT k FROM Period WHERE PeriodRecord = " + Record(period));
             if (period == record) {
               EXPECT_TRUE(k.isEmpty());
               continue;
             }
             EXPECT_NEAR(k.toDouble(), kCurveWithout[record - 1], 1e-12 * std::fabs(kCurveWithout[record - 1]))
                 << period;
           }
           EXPECT_EQ(r.value("SELECT Count(*) FROM Period WHERE pDMI > 0").toDouble(), 95);
           EXPECT_NE(r.log.find("Animal:  1\r\n. Period of " + std::string(kDates[record - 1]) +
                                " not calculated: its IspBWShrunk cannot be read\r\n"),
                     std::string::npos);
         }});
  }
  // A re-weighing on the day of weighing 2 (403.296 kg shrunk): no period of the animal is left
  // without its gain in any mode that reads weighings. On the spline the two stand as one point,
  // and the user is told; each of the two periods keeps its own observed gain.
  const std::string reweighed =
      "INSERT INTO Period (PeriodRecord, AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (900, 1, 45422, "
      "420.1, 0, 1)";
  for (const Mode& mode : {kPeriodByPeriod, kMeanWeight, kConverging, kSpline})
    layouts.push_back({"two weighings on one day", {reweighed}, mode, [mode](SampleRun& r) {
                         const char* table = mode.option1 == 0 ? "Projection" : "Period";
                         const auto gains = r.rows(std::string("SELECT pADG, StartBW, EndBW, DOF FROM ") + table +
                                                   " WHERE AnimalRecord = 1 AND pADG IS NOT NULL");
                         ASSERT_EQ(gains.size(), 4u);
                         for (const auto& g : gains) {
                           EXPECT_GT(g[0].toDouble(), 0.9);
                           EXPECT_GT(g[2].toDouble(), g[1].toDouble() + 20);
                         }
                         if (mode.option1 == 1) {
                           EXPECT_NEAR(r.value("SELECT pADG FROM Period WHERE PeriodRecord = 2").toDouble(),
                                       (376.416 - 292.224) / 70, 0.01);
                           EXPECT_NEAR(r.value("SELECT pADG FROM Period WHERE PeriodRecord = 900").toDouble(),
                                       (403.296 - 292.224) / 70, 0.01);
                         }
                         if (mode.check19 == 0) {
                           EXPECT_TRUE(r.prompts.messages().empty());
                           return;
                         }
                         ASSERT_EQ(r.prompts.messages().size(), 1u);
                         EXPECT_TRUE(r.prompts.messages()[0].startsWith(
                             QString(kToldHeading) +
                             "Animal 10101: the weighings of May/10/2024 (376.4 kg and 403.3 kg shrunk) stand as one "
                             "point of the growth curve, at their mean 389.9 kg.\r\n"));
                       }});
  // A pen number held by two pens: refused in words before anything is written, whatever the mode.
  for (const Mode& mode : {kWholeFeeding, kMeanWeight})
    layouts.push_back(
        {"a pen number held twice",
         {"INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (9, 101, 'Copy', 1)"},
         mode,
         [](SampleRun& r) {
           EXPECT_EQ(r.prompts.messages(),
                     std::vector<QString>{
                         "The pen number 101 (PenID) is held by 2 rows of the table Pen (PenRecord 1 and 9). The "
                         "program looks rows up by these numbers, each of which must name one row: give each its own "
                         "number. Nothing was written."});
           EXPECT_EQ(r.value("SELECT Count(*) FROM Projection").toDouble(), 0);
           EXPECT_EQ(r.value("SELECT Count(*) FROM Period WHERE pTotalDMI IS NOT NULL").toDouble(), 0);
           EXPECT_EQ(r.value("SELECT Count(*) FROM Animal WHERE cAFSBW IS NOT NULL").toDouble(), 0);
           EXPECT_EQ(r.value("SELECT Count(*) FROM Diet WHERE DietCost IS NOT NULL").toDouble(), 0);
         }});
  return layouts;
}

TEST(FeedlotLayouts, EachGivesItsFiguresOrItsWords) {
  for (const Layout& layout : Layouts()) {
    SCOPED_TRACE(layout.name + ", " + layout.mode.name);
    SampleRun r;
    for (const std::string& sql : layout.change) r.execute(sql);
    r.in.Option1 = layout.mode.option1;
    r.in.Option2 = layout.mode.option2;
    r.in.Check8 = layout.mode.check8;
    r.in.Check19 = layout.mode.check19;
    for (int i = 0; i < 3; ++i) r.prompts.answer(ui::Answer::Ignore);
    r.run();
    layout.check(r);
  }
}

// Another program reads the database while the AFSBW computation stores its weights: the commit
// waits as every write does, then fails in words that say what was not stored, and the weights
// stay as they were. Once the other program lets go, the computation stores every weight. The
// allocation's commit is told alike. Both refuse a pen number held twice as the run does, before
// anything is written.
TEST(FeedlotLayouts, TheAdjustedFinalWeightsAreStoredOrTheUserIsTold) {
  struct ShortWait {
    int kept = db::SetLockWaitMilliseconds(50);
    ~ShortWait() { db::SetLockWaitMilliseconds(kept); }
  } shortWait;
  SampleRun r;
  AFSBWOptions options = r.in.AdjustedFinalWeight;
  {
    db::ReadingProgram reader(r.path());
    try {
      ComputeAFSBWInDatabase(options);
      ADD_FAILURE() << "the computation said nothing";
    } catch (const rt::Error& e) {
      EXPECT_TRUE(db::IsNotStored(e));
      EXPECT_EQ(e.description(),
                "The adjusted final weights (cAFSBW) of this computation could not be stored: another program held "
                "the database for longer than the 50 milliseconds every write waits for it (database is locked). "
                "Nothing of it is stored.");
    }
  }
  EXPECT_EQ(r.value("SELECT Count(*) FROM Animal WHERE cAFSBW IS NOT NULL").toDouble(), 0);
  EXPECT_TRUE(ComputeAFSBWInDatabase(options));
  EXPECT_EQ(r.value("SELECT Count(*) FROM Animal WHERE cAFSBW IS NOT NULL").toDouble(), 32);
  // The allocation's commit is told alike.
  ASSERT_TRUE(r.run());
  {
    db::ReadingProgram reader(r.path());
    try {
      AllocateFeed(r.path(), AllocationOptions(), {[](const std::string&) {}, {}, {}, {}});
      ADD_FAILURE() << "the allocation said nothing";
    } catch (const rt::Error& e) {
      EXPECT_TRUE(db::IsNotStored(e));
      EXPECT_EQ(e.description().substr(0, 52), "The allocated feed and costs could not be stored: an");
    }
  }
  EXPECT_EQ(r.value("SELECT Count(*) FROM Projection WHERE cTotalDMI IS NOT NULL").toDouble(), 0);

  r.execute("INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (9, 102, 'Copy', 1)");
  r.execute("UPDATE Animal SET cAFSBW = NULL");
  try {
    ComputeAFSBWInDatabase(options);
    ADD_FAILURE() << "a pen number held twice was not refused";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), kKeyHeldTwice);
    EXPECT_EQ(e.description().substr(0, 83),
              "The pen number 102 (PenID) is held by 2 rows of the table Pen (PenRecord 2 and 9). ");
  }
  EXPECT_EQ(r.value("SELECT Count(*) FROM Animal WHERE cAFSBW IS NOT NULL").toDouble(), 0);
  // So does the allocation.
  try {
    AllocateFeed(r.path(), AllocationOptions(), {[](const std::string&) {}, {}, {}, {}});
    ADD_FAILURE() << "a pen number held twice was not refused";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), kKeyHeldTwice);
  }
}

// The observed gain of animal 10101's first period (21 days from 292.224 kg shrunk), in every way
// of computing a feed requirement: each period written holds together (its end weight is its
// start weight and its gain over its days), its gain is the observed one or the user is told
// which period was computed by mean body weight instead, and its intake covers maintenance. Each
// animal's feed is allocated to its last period, which covers its stay.
TEST(FeedlotLayouts, APeriodsFiguresHoldTogetherAndFollowWhatWasObserved) {
  for (const double gain : {-0.2, 0.0, 0.05, 0.2, 1.2}) {
    const Mode meanWeightOnTheSpline{"by mean body weight on the spline", 1, 0, 1, 1};
    for (const Mode& mode : {kMeanWeight, kConverging, kSpline, meanWeightOnTheSpline}) {
      SCOPED_TRACE(std::to_string(gain) + " kg/d, " + mode.name);
      SampleRun r;
      const double fullWeight = (292.224 + 21 * gain) / 0.96;
      r.execute("UPDATE Period SET PerBW = " + rt::NumberText(fullWeight) + " WHERE PeriodRecord = 1");
      r.in.Option1 = 1;
      r.in.Option2 = mode.option2;
      r.in.Check19 = mode.check19;
      r.allocate = true;
      ASSERT_TRUE(r.run());
      const auto periods = r.rows("SELECT PeriodRecord, StartBW, EndBW, pADG, DOF, pDMI, pFFM, cTotalDMI FROM Period "
                                  "ORDER BY PeriodRecord");
      ASSERT_EQ(periods.size(), 96u);
      for (const auto& p : periods) {
        SCOPED_TRACE("period " + p[0].toText());
        EXPECT_NEAR(p[2].toDouble(), p[1].toDouble() + p[3].toDouble() * p[4].toDouble(), 1e-9 * p[2].toDouble());
        EXPECT_GE(p[5].toDouble(), p[6].toDouble() - 1e-9);
        // Every animal of the sample has three weighings, in the order of their records.
        if (static_cast<long>(p[0].toDouble()) % 3 == 0)
          EXPECT_GT(p[7].toDouble(), 0);
        else
          EXPECT_TRUE(p[7].isEmpty());
      }
      // Within the search's tolerance of the observed gain, or the observed gain itself.
      const double written = periods[0][3].toDouble();
      EXPECT_NEAR(written, gain, 0.01 + 1e-9);
      // The sample's last diets run past the animals' last weighing: the run's notice ends with that
      // feed, which went to no animal. What it tells before that is looked at here.
      std::vector<QString> asked = r.prompts.messages();
      ASSERT_FALSE(asked.empty());
      const qsizetype unshared = asked.back().indexOf("Some of the feed fed went to no animal:");
      ASSERT_GE(unshared, 0);
      if (unshared == 0)
        asked.pop_back();
      else
        asked.back().truncate(unshared - 4);
      if (mode.option2 == 0) {
        EXPECT_TRUE(asked.empty());
        continue;
      }
      // No intake of the search gives a loss or no gain; a gain the search did not reach is told
      // likewise. Either is computed by mean body weight, on the observed gain.
      if (gain <= 0) EXPECT_FALSE(asked.empty());
      if (asked.empty()) continue;
      ASSERT_EQ(asked.size(), 1u);
      // On the spline the weighings fix every period's gain whatever the intake: told once.
      if (mode.check19 == 1) {
        EXPECT_TRUE(asked[0].contains("the weighings fix the gain of each period they drive"))
            << asked[0].toStdString();
      } else {
        EXPECT_TRUE(asked[0].startsWith(QString(kToldHeading) + "Animal 10101, Period of Mar/22/2024: "));
        EXPECT_TRUE(asked[0].endsWith("; its figures are computed by mean body weight."));
      }
      EXPECT_NEAR(written, gain, 1e-9);
    }
  }
}

// An animal moved to a pen that does not exist (or to none) between two runs: named once, and
// what the first run gave it no longer counts in any pen's feed or in the results; the pens keep
// the feed their diets record, counted once.
TEST(FeedlotLayouts, AnAnimalTakenOutOfEveryPenIsNamedAndCountedNoMore) {
  for (const char* pen : {"999", "NULL"}) {
    for (const int option1 : {1, 0}) {
      SCOPED_TRACE(std::string(pen) + (option1 ? ", feed requirement" : ", gain projection"));
      SampleRun r;
      r.in.Option1 = option1;
      r.allocate = true;
      ASSERT_TRUE(r.run());
      const char* table = option1 ? "Period" : "Projection";
      // Each pen's last diet runs 40 of its 110 days past its animals' last weighing: in feed
      // requirement, whose records end there, that feed goes to no animal.
      const double fed =
          r.value(std::string("SELECT Sum(FeedFed * IIf(Metric, 1, 0.4536) * IIf(iDate = 45422, ") +
                  (option1 ? "70.0 / 110" : "1") + ", 1)) FROM Diet")
              .toDouble();
      // In gain projection the records of this run share the feed; those kept of the run before
      // keep the figures it gave them.
      const std::string allocated =
          std::string("SELECT Sum(cTotalDMI * IIf(Metric, 1, 0.4536)) FROM ") + table +
          (option1 ? "" : " WHERE ProjectionRecord >= (SELECT FirstRecord FROM ProjectionRun)");
      EXPECT_NEAR(r.value(allocated).toDouble(), fed, 1);
      r.execute(std::string("UPDATE Animal SET PenID = ") + pen + " WHERE AnimalRecord = 6");
      ASSERT_TRUE(r.run());
      const std::string where =
          pen == std::string("NULL") ? "names no pen" : "names pen 999, which the Pen table does not hold";
      // In feed requirement the notice goes on with the feed of the days past the last weighing.
      EXPECT_TRUE(r.prompts.messages().back().startsWith(
          QString::fromStdString(std::string(kToldHeading) + "The animal 10106 (record 6) " + where +
                                 ": it was not calculated, and any figures an earlier calculation gave it were "
                                 "cleared." + (option1 ? "\r\n\r\n" : ""))));
      EXPECT_EQ(r.prompts.messages().back().contains("went to no animal"), option1 == 1);
      EXPECT_EQ(r.value(std::string("SELECT Count(*) FROM ") + table +
                        " WHERE AnimalRecord = 6 AND (pTotalDMI IS NOT NULL OR cTotalDMI IS NOT NULL)")
                    .toDouble(),
                0);
      EXPECT_EQ(r.value("SELECT Count(*) FROM ResultTemp WHERE AnimalRecord = 6").toDouble(), 0);
      // Pen 101's feed among its 11 others: the whole of what its diets record, once.
      EXPECT_NEAR(r.value(allocated).toDouble(), fed, 1);
    }
  }
}

// Pen 102 holds two groups in turn: animals 13 to 17 from Mar/01/2024 to their last weighing on
// Jul/19, on diets 4 to 6 (the last cut to end that day), then animals 18 to 22 from Sep/17/2024,
// weighed 200 days later than in the sample, on copies of those diets. In every mode each group
// is given its own diets' feed and cost, whole, and nothing goes to no animal.
TEST(FeedlotLayouts, TwoGroupsInTurnAreEachGivenTheirOwnDiets) {
  for (const Mode& mode : {kWholeFeeding, kPeriodByPeriod, kMeanWeight}) {
    SCOPED_TRACE(mode.name);
    SampleRun r;
    r.execute("UPDATE Diet SET Days = 70 WHERE DietRecord = 6");
    r.execute("UPDATE Animal SET iDate = iDate + 200 WHERE AnimalRecord BETWEEN 18 AND 22");
    r.execute("UPDATE Period SET PerDate = PerDate + 200 WHERE AnimalRecord BETWEEN 18 AND 22");
    for (int diet = 4; diet <= 6; ++diet) {
      r.execute("INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, "
                "Metric) SELECT PenRecord, iDate + 200, Days, 5, RDMI, BCS, Activity, HideCode, Me, Ionophore, "
                "Metric FROM Diet WHERE DietRecord = " + std::to_string(diet));
      r.execute("INSERT INTO Feed (DietRecord, FeedName, DM, Price, AsFed) SELECT (SELECT Max(DietRecord) FROM Diet), "
                "FeedName, DM, Price, AsFed FROM Feed WHERE DietRecord = " + std::to_string(diet));
    }
    r.in.Option1 = mode.option1;
    r.in.Option2 = mode.option2;
    r.in.Check8 = mode.check8;
    r.allocate = true;
    ASSERT_TRUE(r.run());
    const std::string records =
        mode.option1 ? "Period WHERE cTotalDMI IS NOT NULL AND AnimalRecord"
                     : "Projection WHERE ProjectionRecord >= (SELECT FirstRecord FROM ProjectionRun) AND "
                       "cTotalDMI IS NOT NULL AND AnimalRecord";
    for (const auto& [group, diets] : {std::pair<const char*, const char*>{"BETWEEN 13 AND 17", "IN (4, 5, 6)"},
                                       std::pair<const char*, const char*>{"BETWEEN 18 AND 22", "> 9"}}) {
      SCOPED_TRACE(group);
      EXPECT_EQ(r.value("SELECT Count(*) FROM " + records + " " + group).toDouble(), 5);
      EXPECT_NEAR(r.value("SELECT Sum(cTotalDMI) FROM " + records + " " + group).toDouble(),
                  r.value(std::string("SELECT Sum(FeedFed) FROM Diet WHERE DietRecord ") + diets).toDouble(), 0.05);
      EXPECT_NEAR(r.value("SELECT Sum(cFeedCost) FROM " + records + " " + group).toDouble(),
                  r.value(std::string("SELECT Sum(FeedFedCost) FROM Diet WHERE DietRecord ") + diets).toDouble(), 0.05);
    }
    for (const QString& message : r.prompts.messages())
      EXPECT_FALSE(message.contains("Pen 102")) << message.toStdString();
  }
}

}  // namespace
}  // namespace ruvx
