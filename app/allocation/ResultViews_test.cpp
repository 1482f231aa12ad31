#include "app/allocation/ResultViews.h"

#include <gtest/gtest.h>

#include "app/growing/TestDatabase.h"
#include "platform/runtime/Error.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

TEST(ResultViews, ThirtyOneNamesFollowTheRule) {
  const auto names = ResultViewNames();
  ASSERT_EQ(names.size(), 31u);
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
  EXPECT_EQ(DataSourceOf(std::string(kResultGridConnection) + "/data/Lot.mdb"), "/data/Lot.mdb");
  EXPECT_EQ(DataSourceOf("Provider=X;Data Source=/p/Default.MDB;Jet OLEDB:Database Password="), "/p/Default.MDB");
}

// Every stored view of the template runs on the result table of either mode and binds.
TEST(ResultViews, EveryViewRunsAndBinds) {
  ui::QtTestApp();
  TestDatabase base;
  {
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
      if (d.tableExists("ResultTemp")) d.execute("Drop Table ResultTemp");
      d.executeQuery(std::string("Create") + mode + "ResultTemp");
    }
    for (const std::string& view : ResultViewNames()) {
      if (view.find(mode) == std::string::npos) continue;
      control.RecordSource = view;
      ASSERT_NO_THROW(control.Refresh()) << view;
      EXPECT_EQ(control.RecordCount(), 1) << view;
      EXPECT_GT(control.columnCount(), 1) << view;
    }
  }
  control.RecordSource = "ResultProjection_PenSum";
  control.Refresh();  // the Performance table stands now; the view still reads it
  EXPECT_EQ(control.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "PenID");
  EXPECT_EQ(control.Text(0, 0), "3");
}

TEST(ResultViews, AMissingViewEmptiesTheGridAndRaises) {
  ui::QtTestApp();
  TestDatabase base;
  ResultDataControl control;
  control.ConnectionString = kResultGridConnection + base.path();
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
  control.Refresh([&asked] { return ++asked > 9; });
  EXPECT_EQ(control.RecordCount(), 9);
  asked = 0;
  try {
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
