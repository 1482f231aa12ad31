// Pens whose rations and animals come and go: each record's allocated feed worked out by hand,
// in both modes, and the feed that goes to no animal as the log and the notice name it.
#include "app/allocation/RationShares.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/allocation/FeedAllocation.h"
#include "app/growing/TestDatabase.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

// 45292 is 1 January 2024.
constexpr double kJan1 = 45292;

struct Ration {
  double start, days, fed, fedCost;
};
// A record of an animal: in feed requirement a period weighed `days` after the arrival; in gain
// projection a projection of `days` days, the weighing beside it.
struct Record {
  double days, predictedDMI, predictedCost;
  double allocated;       // cTotalDMI, or -1: none (a record that takes no share)
  double allocatedCost;   // cFeedCost
};
struct Animal {
  const char* id;
  double arrival;
  std::vector<Record> records;  // none: an animal the calculation passed over
  double weighedOut = 0;        // its last weighing, for one without records; 0: none
};
struct Layout {
  const char* name;
  std::vector<Ration> rations;
  std::vector<Animal> animals;
  std::vector<std::string> told;  // the lines of feed that went to no animal
};

// One pen (PenID 7) of the layout, allocated in the mode asked; the allocated feed and cost of
// each record in the order of the layout, and what was told.
struct Allocated {
  std::vector<rt::Variant> fed, cost;
  std::vector<std::string> told;
  std::string log;
};

Allocated Allocate(const Layout& layout, bool projection) {
  ui::QtTestApp();
  TestDatabase base;
  {
    db::Database d = base.open();
    d.execute("INSERT INTO Pen (PenRecord, PenID) VALUES (1, 7)");
    for (const Ration& r : layout.rations)
      d.execute("INSERT INTO Diet (PenRecord, iDate, Days, FeedFed, FeedFedCost, Metric) VALUES (1, ?, ?, ?, ?, 1)",
                {r.start, r.days, r.fed, r.fedCost});
    for (const Animal& a : layout.animals) {
      d.execute("INSERT INTO Animal (AnimalID, PenID, iDate, Metric) VALUES (?, 7, ?, 1)",
                {std::string(a.id), a.arrival});
      const double animal = d.openRecordSet("SELECT Max(AnimalRecord) FROM Animal").field(0).toDouble();
      if (a.weighedOut)
        d.execute("INSERT INTO Period (AnimalRecord, PerDate, Metric) VALUES (?, ?, 1)", {animal, a.weighedOut});
      for (const Record& r : a.records) {
        d.execute("INSERT INTO Period (AnimalRecord, PerDate, Metric, DOF, pTotalDMI, pFeedCost) "
                  "VALUES (?, ?, 1, ?, ?, ?)",
                  projection ? db::Params{animal, a.arrival + r.days, r.days, rt::Variant(), rt::Variant()}
                             : db::Params{animal, a.arrival + r.days, r.days, r.predictedDMI, r.predictedCost});
        if (projection)
          d.execute("INSERT INTO Projection (AnimalRecord, PenID, Metric, DOF, pTotalDMI, pFeedCost) "
                    "VALUES (?, 7, 1, ?, ?, ?)",
                    {animal, r.days, r.predictedDMI, r.predictedCost});
      }
    }
  }
  Allocated out;
  AllocationOptions options;
  options.gainProjection = projection;
  options.adjustEconomics = false;
  options.computeFeedFed = false;
  AllocationHooks hooks;
  hooks.appendLog = [&](const std::string& text) { out.log += text; };
  hooks.tell = [&](const std::string& line) { out.told.push_back(line); };
  AllocateFeed(base.path(), options, hooks);
  const std::string records = projection ? "SELECT cTotalDMI, cFeedCost FROM Projection ORDER BY ProjectionRecord"
                                         : "SELECT cTotalDMI, cFeedCost FROM Period WHERE pTotalDMI IS NOT NULL "
                                           "ORDER BY PeriodRecord";
  for (db::RecordSet rs = base.open().openRecordSet(records); !rs.eof(); rs.moveNext()) {
    out.fed.push_back(rs.field(0));
    out.cost.push_back(rs.field(1));
  }
  return out;
}

const Layout kLayouts[] = {
    // Two steers, then three heifers, each group on its own ration: each ration to its own group.
    {"two groups in turn",
     {{kJan1, 200, 8000, 1455}, {kJan1 + 213, 200, 18000, 3294}},
     {{"S1", kJan1, {{200, 4200, 760, 4200, 762.62}}},
      {"S2", kJan1, {{200, 3800, 690, 3800, 692.38}}},
      {"H1", kJan1 + 213, {{200, 6000, 1100, 6352.94, 1168.84}}},
      {"H2", kJan1 + 213, {{200, 6000, 1100, 6352.94, 1168.84}}},
      {"H3", kJan1 + 213, {{200, 5000, 900, 5294.12, 956.32}}}},
     {}},
    // A ration fed before the first arrival and one begun after the last weighing: neither goes
    // to an animal.
    {"rations before the arrival and after the weighing",
     {{kJan1 - 50, 50, 500, 100}, {kJan1, 100, 3000, 600}, {kJan1 + 108, 30, 1720, 380}},
     {{"A1", kJan1, {{100, 1000, 200, 1000, 200}}}, {"A2", kJan1, {{100, 2000, 400, 2000, 400}}}},
     {"Pen 7: the 500.00 kg fed from Nov/12/2023 to Dec/31/2023 ($100.00) went to no animal: no animal's "
      "calculated stay covers those days.",
      "Pen 7: the 1720.00 kg fed from Apr/18/2024 to May/17/2024 ($380.00) went to no animal: no animal's "
      "calculated stay covers those days."}},
    // An animal the calculation passed over, weighed out on day 50, as the first ration ends: the
    // feed of its 50 days goes to no one, the rest to the two others.
    {"an animal passed over",
     {{kJan1, 50, 1500, 300}, {kJan1 + 50, 50, 1500, 300}},
     {{"B1", kJan1, {{100, 1000, 200, 750, 150}}},
      {"B2", kJan1, {{100, 1000, 200, 750, 150}}},
      {"B3", kJan1, {}, kJan1 + 50}},
     {"Pen 7: the 1500.00 kg fed from Jan/01/2024 to Feb/19/2024 ($300.00) went to no animal: animals the "
      "calculation passed over were in the pen on those days (B3)."}},
};

TEST(RationShares, EachRationGoesToTheRecordsThatStayedOnItsDays) {
  for (const Layout& layout : kLayouts) {
    for (bool projection : {false, true}) {
      SCOPED_TRACE(std::string(layout.name) + (projection ? ", gain projection" : ", feed requirement"));
      const Allocated out = Allocate(layout, projection);
      size_t i = 0;
      for (const Animal& a : layout.animals)
        for (const Record& r : a.records) {
          ASSERT_LT(i, out.fed.size());
          EXPECT_NEAR(out.fed[i].toDouble(), r.allocated, 0.005) << a.id;
          EXPECT_NEAR(out.cost[i].toDouble(), r.allocatedCost, 0.005) << a.id;
          ++i;
        }
      EXPECT_EQ(out.told, layout.told);
      for (const std::string& line : layout.told) EXPECT_NE(out.log.find("    " + line + "\r\n"), std::string::npos);
    }
  }
}

// Feed requirement: an animal's periods all run from its arrival; only the last, its whole stay,
// takes its share, and a pen fed just what those predict gives each its prediction.
TEST(RationShares, EachAnimalSharesOnceByItsWholeStay) {
  const Layout nested{"nested periods",
                      {{kJan1, 21, 300, 60}, {kJan1 + 21, 119, 1700, 340}},
                      {{"N1", kJan1, {{21, 150, 30, -1, 0}, {70, 480, 96, -1, 0}, {140, 990, 198, 990, 198}}},
                       {"N2", kJan1, {{21, 160, 32, -1, 0}, {70, 500, 100, -1, 0}, {140, 1010, 202, 1010, 202}}}},
                      {}};
  const Allocated out = Allocate(nested, false);
  ASSERT_EQ(out.fed.size(), 6u);
  size_t i = 0;
  for (const Animal& a : nested.animals)
    for (const Record& r : a.records) {
      if (r.allocated < 0) {
        EXPECT_TRUE(out.fed[i].isEmpty()) << a.id << " " << r.days;
      } else {
        EXPECT_NEAR(out.fed[i].toDouble(), r.allocated, 0.005) << a.id;
        EXPECT_NEAR(out.cost[i].toDouble(), r.allocatedCost, 0.005) << a.id;
      }
      ++i;
    }
  EXPECT_NE(out.log.find("    Total <F>ed   : 2000.000 kg\r\n    Total <P>red. : 2000.000 kg\r\n"
                         "    Ratio P/F     : 1.00\r\n    Bias,%        : 0.00\r\n"),
            std::string::npos);
}

// The split itself: a ration shared by two stays that overlap part of it, by their intake on its
// days; the days of neither go to no one.
TEST(RationShares, OverlappingStaysShareByTheirIntakeOnTheRationsDays) {
  // Days 0 to 100 of one ration of 1000 kg. A stays days 0 to 60 and eats 600, B days 40 to 80
  // and eats 240; no one stays days 80 to 100. The 800 kg of days 0 to 80 go 600 : 240.
  const RationSplit split =
      SplitRations({{0, 100, 1000, 100}}, {{0, 60, 600, 60}, {40, 80, 240, 24}}, {});
  ASSERT_EQ(split.records.size(), 2u);
  EXPECT_NEAR(split.records[0].fed, 800 * 600.0 / 840, 1e-9);
  EXPECT_NEAR(split.records[1].fed, 800 * 240.0 / 840, 1e-9);
  EXPECT_NEAR(split.records[0].fedCost, 80 * 60.0 / 84, 1e-9);
  ASSERT_EQ(split.unshared.size(), 1u);
  EXPECT_EQ(split.unshared[0].from, 80);
  EXPECT_EQ(split.unshared[0].to, 100);
  EXPECT_NEAR(split.unshared[0].fed, 200, 1e-9);
  EXPECT_TRUE(split.unshared[0].passedOver.empty());

  // Animals passed over on neighbouring days: one stretch naming both, and the predicted cost of
  // the record's days among them kept for its economics.
  const RationSplit passed =
      SplitRations({{0, 100, 1000, 100}}, {{0, 100, 500, 50}}, {{0, 30, "P1"}, {20, 50, "P2"}});
  ASSERT_EQ(passed.unshared.size(), 1u);
  EXPECT_EQ(passed.unshared[0].to, 50);
  EXPECT_EQ(passed.unshared[0].passedOver, (std::vector<std::string>{"P1", "P2"}));
  EXPECT_NEAR(passed.records[0].fed, 500, 1e-9);
  EXPECT_NEAR(passed.records[0].unsharedPredictedCost, 25, 1e-9);
}

}  // namespace
}  // namespace ruvx
