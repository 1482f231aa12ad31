/*
 * Checks the naming, choice and connection rules on plain values, then runs the stored views on
 * scratch databases. The database tests write their rows through a handle in an inner block, which
 * ends before the data control or AllocateFeed opens the same path. Grouped results are read
 * straight from the views with grouped::Rows, while the grid's behaviour is checked through
 * ResultDataControl::Refresh. Expected figures follow from the inserted rows, and SCOPED_TRACE
 * names the loop case that failed.
 */
#include "app/allocation/ResultViews.h"

#include <gtest/gtest.h>

#include <map>

#include "app/allocation/FeedAllocation.h"
#include "app/growing/TestDatabase.h"
#include "platform/runtime/Error.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

TEST(ResultViews, ThirtyOneNamesFollowTheRule) {
  const auto names = ResultViewNames();
  ASSERT_EQ(names.size(), 31u);
  // Index 3 is the first grouped name, right after the three per-record ones; with the last name
  // it pins both ends of the loops' order.
  EXPECT_EQ(names[3], "ResultProjection_PenOwnerSexSum");
  EXPECT_EQ(names.back(), "ResultPerformance_SexAvg");
}

TEST(ResultViews, TheFirstMatchingRowChoosesTheView) {
  struct Case {
    int animal, pen, owner, sex;
    bool projection, sum;
    int complete;
    const char* view;
  } cases[] = {
      {1, 1, 0, 0, true, true, 1, "ResultProjection_Individual"},  // Animal wins over the groupings
      {1, 0, 0, 0, false, true, 0, "ResultPerformance_Individual_AllPeriods"},
      {1, 0, 0, 0, false, false, 1, "ResultPerformance_Individual"},
      {0, 1, 0, 1, true, false, 1, "ResultProjection_PenSexAvg"},
      {0, 0, 1, 0, false, true, 0, "ResultPerformance_OwnerSum"},
      {0, 1, 1, 1, false, false, 1, "ResultPerformance_PenOwnerSexAvg"},
      {0, 0, 1, 1, true, true, 1, "ResultProjection_OwnerSexSum"},
      {0, 0, 0, 1, true, true, 1, "ResultProjection_SexSum"},
      {2, 0, 0, 0, true, true, 1, ""},  // a greyed box counts as not checked
  };
  // EXPECT lets the remaining cases run after a mismatch. Its message shows the two view names but
  // not the boxes, so a failing case is found by its expected view.
  for (const Case& c : cases) {
    ResultViewChoice choice;
    choice.sortBy[0] = c.animal;
    choice.sortBy[1] = c.pen;
    choice.sortBy[2] = c.owner;
    choice.sortBy[3] = c.sex;
    choice.gainProjection = c.projection;
    choice.sum = c.sum;
    choice.completePeriodOnly = c.complete;
    EXPECT_EQ(ChooseResultView(choice), c.view);
  }
}

TEST(ResultViews, DataSourceIsTheConnectionsPath) {
  // The first text ends with the path and the second goes on after a ";", the two ways the path
  // can end.
  EXPECT_EQ(DataSourceOf(std::string(kResultGridConnection) + "/data/Lot.mdb"), "/data/Lot.mdb");
  EXPECT_EQ(DataSourceOf("Provider=X;Data Source=/p/Default.MDB;Jet OLEDB:Database Password="), "/p/Default.MDB");
}

// Every stored view of the template runs on the result table of either mode and binds.
TEST(ResultViews, EveryViewRunsAndBinds) {
  ui::QtTestApp();
  TestDatabase base;
  {
    // One animal with one Projection and one Period gives each view, grouped or per record,
    // exactly one row. Both records name AnimalRecord 1, so the animal must be the first record of
    // its table.
    db::Database d = base.open();
    d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex) VALUES ('7', 3, 1, 'S')");
    d.execute("INSERT INTO Projection (AnimalRecord, PenID, pTotalDMI, StartBW, EndBW) VALUES (1, 3, 900, 300, 550)");
    d.execute("INSERT INTO Period (AnimalRecord, PerDate, pTotalDMI, StartBW, EndBW) VALUES (1, 40100, 800, 300, 540)");
  }
  ResultDataControl control;
  control.ConnectionString = kResultGridConnection + base.path();
  for (const char* mode : {"Projection", "Performance"}) {
    {
      db::Database d = base.open();
      // Both modes make the same ResultTemp, so the table of the mode before has to go first.
      if (d.tableExists("ResultTemp")) d.execute("Drop Table ResultTemp");
      d.executeQuery(std::string("Create") + mode + "ResultTemp");
    }
    for (const std::string& view : ResultViewNames()) {
      // ResultTemp holds one mode at a time, so just that mode's views are run on it.
      if (view.find(mode) == std::string::npos) continue;
      control.RecordSource = view;
      // ASSERT stops at the first view that fails, as the counts below would then speak of an
      // emptied grid.
      ASSERT_NO_THROW(control.Refresh()) << view;
      EXPECT_EQ(control.RecordCount(), 1) << view;
      EXPECT_GT(control.columnCount(), 1) << view;
    }
  }
  // Works on the ResultTemp that the loop left, which is Performance's because that mode runs
  // last.
  control.RecordSource = "ResultPerformance_PenSum";
  control.Refresh();
  EXPECT_EQ(control.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "PenID");
  EXPECT_EQ(control.Text(0, 0), "3");
}

// The grouped views as the allocation leaves them: each animal once, each group in one unit.
namespace grouped {

// Kilograms in a pound: kg / kLb gives pounds, lb * kLb gives kilograms.
constexpr double kLb = 0.4536;

AllocationOptions Options(bool projection, bool metricWindow) {
  AllocationOptions o;
  // With economics and feed fed switched off, the tests expect the inserted money and intakes back
  // unchanged, for example NetReturn as 3 x -5 = -15.
  o.gainProjection = projection;
  o.adjustEconomics = false;
  o.computeFeedFed = false;
  o.metricWindow = metricWindow;
  return o;
}

// The rows of a view, field by field.
std::vector<std::map<std::string, rt::Variant>> Rows(db::Database& d, const std::string& view) {
  std::vector<std::map<std::string, rt::Variant>> rows;
  for (db::RecordSet rs = d.openQuery(view); !rs.eof(); rs.moveNext()) {
    rows.emplace_back();
    // Keyed by field name, so the tests do not depend on the order of a view's columns; the order
    // of its rows is kept.
    for (int i = 0; i < rs.fieldCount(); ++i) rows.back()[rs.fieldName(i)] = rs.field(i);
  }
  return rows;
}

// Owner 1's steers: two in pen 12 in kg (300 and 320 kg at the start), one in pen 14 in lb (300
// kg, 661.38 lb), each with one record of its feeding.
void Fill(db::Database& d, bool projection) {
  for (int pen : {12, 14}) d.execute("INSERT INTO Pen (PenID) VALUES (?)", {pen});
  const struct {
    int pen, metric;
    double startKg;
  } animals[] = {{12, 1, 300}, {12, 1, 320}, {14, 0, 300}};
  // Serves as AnimalID and as AnimalRecord, which holds while Animal starts empty and numbers its
  // records from 1.
  int record = 0;
  for (const auto& a : animals) {
    ++record;
    d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Metric) VALUES (?, ?, 1, 'S', ?)",
              {std::to_string(record), a.pen, a.metric});
    // Weights are stored in the animal's own unit: 300 kg stays 300 with metric 1 and becomes 300
    // / 0.4536 = 661.38 with metric 0.
    const double start = a.startKg / (a.metric ? 1 : kLb);
    // The gain of 1 and the intake of 100 are the same number for all three animals but in their
    // own units, so the pen 14 steer ate 100 lb, or 45.36 kg. A view that added without converting
    // would give 300 instead of 245.36.
    d.execute(std::string("INSERT INTO ") + (projection ? "Projection" : "Period") +
                  " (AnimalRecord, Metric, StartBW, EndBW, pADG, pTotalDMI, pFeedCost, NetReturn) "
                  "VALUES (?, ?, ?, ?, 1, 100, 20, -5)",
              {record, a.metric, start, 2 * start});
    // PerDate is set apart because the insert's column list is shared with Projection. The update
    // has no WHERE, so it dates all the periods there are, which is harmless as they share one
    // date.
    if (!projection) d.execute("UPDATE Period SET PerDate = 40100");
  }
}

}  // namespace grouped

// A group of kg and lb animals adds them in the window's unit, a group of one unit in that
// unit; the Unit column says which. Money is the same in either.
TEST(ResultViews, EveryGroupIsAddedInOneUnit) {
  ui::QtTestApp();
  using grouped::kLb;
  for (bool projection : {true, false})
    for (bool metricWindow : {true, false}) {
      SCOPED_TRACE(std::string(projection ? "gain projection" : "feed requirement") +
                   (metricWindow ? ", metric window" : ", English window"));
      TestDatabase base;
      {
        db::Database d = base.open();
        grouped::Fill(d, projection);
      }
      AllocateFeed(base.path(), grouped::Options(projection, metricWindow), {[](const std::string&) {}, {}, {}});
      db::Database d = base.open();
      const std::string mode = projection ? "Projection" : "Performance";
      // Expected values are worked out in kg and multiplied by this: 920 kg stays 920 in a metric
      // window and is 2028.2 in an English one.
      const double window = metricWindow ? 1 : 1 / kLb;  // kg to the window's unit
      // These groupings leave the pen out, and all three steers share owner and sex, so kg and lb
      // animals meet in one row.
      for (const char* grouping : {"Owner", "Sex", "OwnerSex"}) {
        SCOPED_TRACE(grouping);
        auto sum = grouped::Rows(d, "Result" + mode + "_" + grouping + "Sum");
        ASSERT_EQ(sum.size(), 1u);
        EXPECT_EQ(sum[0]["Unit"].toText(), metricWindow ? "kg" : "lb");
        EXPECT_EQ(sum[0]["Animals"].toDouble(), 3);
        // 300 + 320 + 300 kg at the start; EndBW was stored as twice that.
        EXPECT_NEAR(sum[0]["StartBW"].toDouble(), 920 * window, 1e-9);
        EXPECT_NEAR(sum[0]["EndBW"].toDouble(), 1840 * window, 1e-9);
        EXPECT_NEAR(sum[0]["pTotalDMI"].toDouble(), (200 + 100 * kLb) * window, 1e-9);
        EXPECT_NEAR(sum[0]["NetReturn"].toDouble(), -15, 1e-9);
        auto mean = grouped::Rows(d, "Result" + mode + "_" + grouping + "Avg");
        ASSERT_EQ(mean.size(), 1u);
        EXPECT_EQ(mean[0]["Unit"].toText(), metricWindow ? "kg" : "lb");
        EXPECT_NEAR(mean[0]["StartBW"].toDouble(), 920 / 3.0 * window, 1e-9);
        // Two gains of 1 kg and one of 1 lb: (2 + 0.4536) / 3 = 0.818 kg.
        EXPECT_NEAR(mean[0]["pADG"].toDouble(), (2 + kLb) / 3 * window, 1e-9);
      }
      // A pen of one unit keeps it, whatever the window's.
      auto pens = grouped::Rows(d, "Result" + mode + "_PenSum");
      // Taken in pen order, 12 before 14. Pen 12 stays at 620 kg in an English window and pen 14
      // at 661.38 lb in a metric one.
      ASSERT_EQ(pens.size(), 2u);
      EXPECT_EQ(pens[0]["Unit"].toText(), "kg");
      EXPECT_NEAR(pens[0]["StartBW"].toDouble(), 620, 1e-9);
      EXPECT_EQ(pens[1]["Unit"].toText(), "lb");
      EXPECT_NEAR(pens[1]["StartBW"].toDouble(), 300 / kLb, 1e-9);
    }
}

// Each animal is counted once: in gain projection period by period by its last projection of
// the last calculation, in feed requirement by its last period, one of two on that date.
TEST(ResultViews, EveryGroupCountsEachAnimalOnce) {
  ui::QtTestApp();
  {
    SCOPED_TRACE("gain projection, two animals, two periods each, after an earlier calculation");
    TestDatabase base;
    {
      db::Database d = base.open();
      d.execute("INSERT INTO Pen (PenID) VALUES (12)");
      for (int animal : {1, 2})
        d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Metric) VALUES (?, 12, 1, 'S', 1)", {animal});
      const char* insert = "INSERT INTO Projection (AnimalRecord, Metric, StartBW, pTotalDMI, pFeedCost) VALUES (?, 1, 300, ?, 20)";
      // Must be written before MarkProjectionRun, which parts the earlier calculation from the
      // records that follow. The odd 999 would show in any total that took it in.
      for (int animal : {1, 2}) d.execute(insert, {animal, 999});  // kept from an earlier calculation
      MarkProjectionRun(d);
      // Each animal gets its 400 and then its 1000, so the last projection is the one with 1000.
      for (int animal : {1, 2})
        for (double intake : {400, 1000}) d.execute(insert, {animal, intake});
    }
    AllocateFeed(base.path(), grouped::Options(true, true), {[](const std::string&) {}, {}, {}});
    db::Database d = base.open();
    for (const std::string& view : ResultViewNames()) {
      // Leaves the 14 grouped projection views; the per-record one is checked on its own below.
      if (view.find("Projection_") == std::string::npos || view.find("Individual") != std::string::npos) continue;
      SCOPED_TRACE(view);
      auto rows = grouped::Rows(d, view);
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0]["Animals"].toDouble(), 2);
      const bool mean = view.compare(view.size() - 3, 3, "Avg") == 0;
      // Only the last projections count: 1000 + 1000 = 2000, mean 1000. Adding all periods would
      // give 2800, and the earlier calculation 1998 more.
      EXPECT_DOUBLE_EQ(rows[0]["pTotalDMI"].toDouble(), mean ? 1000 : 2000);
    }
    // The per-record view shows every projection, and which period of the last calculation it is.
    std::vector<std::string> shown;
    for (const auto& row : grouped::Rows(d, "ResultProjection_Individual"))
      shown.push_back(row.at("AnimalRecord").toText() + ":" + row.at("Period").toText() + ":" + row.at("Share").toText());
    // Each text is record:Period:Share. The earlier projections have no period and share 0; of the
    // last calculation's two, the second carries share 1 and so is the one the groups count.
    EXPECT_EQ(shown, (std::vector<std::string>{"1::0", "1:1:0", "1:2:1", "2::0", "2:1:0", "2:2:1"}));
  }
  {
    SCOPED_TRACE("feed requirement, two weighings on the last date");
    TestDatabase base;
    {
      db::Database d = base.open();
      d.execute("INSERT INTO Pen (PenID) VALUES (12)");
      for (int animal : {1, 2})
        d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Metric) VALUES (?, 12, 1, 'S', 1)", {animal});
      const char* insert = "INSERT INTO Period (AnimalRecord, PerDate, Metric, StartBW, pTotalDMI, pFeedCost) VALUES (?, ?, 1, 300, ?, 20)";
      // Animal 1 gets records 1 to 3, with 2 and 3 on the same last date and alike in every
      // inserted value, so the date cannot decide between them; RecordID 3 is expected to win.
      d.execute(insert, {1, 40100, 400});
      d.execute(insert, {1, 40150, 1000});
      d.execute(insert, {1, 40150, 1000});
      d.execute(insert, {2, 40150, 1000});
    }
    AllocateFeed(base.path(), grouped::Options(false, true), {[](const std::string&) {}, {}, {}});
    db::Database d = base.open();
    for (const std::string& view : ResultViewNames()) {
      // The view of all periods is left out because it is not limited to one row per animal.
      if (view.find("Performance_") == std::string::npos || view.find("AllPeriods") != std::string::npos) continue;
      SCOPED_TRACE(view);
      auto rows = grouped::Rows(d, view);
      if (view.find("Individual") != std::string::npos) {
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0]["RecordID"].toDouble(), 3);  // the later record of the two
        continue;
      }
      ASSERT_EQ(rows.size(), 1u);
      EXPECT_EQ(rows[0]["Animals"].toDouble(), 2);
      // Two animals of 300 add to 600; counting both weighings of the last date would give 900.
      // The mean would be 300 either way, which is why Animals is checked too.
      EXPECT_DOUBLE_EQ(rows[0]["StartBW"].toDouble(), view.compare(view.size() - 3, 3, "Avg") == 0 ? 300 : 600);
    }
  }
}

TEST(ResultViews, AMissingViewEmptiesTheGridAndRaises) {
  ui::QtTestApp();
  TestDatabase base;
  ResultDataControl control;
  control.ConnectionString = kResultGridConnection + base.path();
  // No stored query has this name, so Refresh runs it as a statement. Filling the grid first is
  // what lets the later count of 0 show that the old rows were dropped.
  control.RecordSource = "SELECT * FROM Marbling";
  control.Refresh();
  EXPECT_EQ(control.RecordCount(), 9);
  control.RecordSource = "ResultNoSuchView";
  EXPECT_THROW(control.Refresh(), rt::Error);
  EXPECT_EQ(control.RecordCount(), 0);
}

// The user's Cancel is asked between rows: it ends the reading with the grid empty.
TEST(ResultViews, ACancelBetweenRowsEmptiesTheGridAndRaises) {
  ui::QtTestApp();
  TestDatabase base;
  ResultDataControl control;
  control.ConnectionString = kResultGridConnection + base.path();
  control.RecordSource = "SELECT * FROM Marbling";
  int asked = 0;
  // The callback would cancel on a tenth call, so getting all nine rows shows that nothing is
  // asked after the last one.
  control.Refresh([&asked] { return ++asked > 9; });
  EXPECT_EQ(control.RecordCount(), 9);
  asked = 0;
  try {
    // Cancels before the fifth row is copied. The four rows already read stay in Refresh's locals,
    // and the nine from the first call were dropped at its start, so the count ends at 0.
    control.Refresh([&asked] { return ++asked == 5; });
    ADD_FAILURE() << "not cancelled";
  } catch (const rt::Error& e) {
    EXPECT_TRUE(db::IsCancelled(e));
    EXPECT_EQ(e.description(), "The operation was cancelled");
  }
  EXPECT_EQ(control.RecordCount(), 0);
}

}  // namespace
}  // namespace ruvx
