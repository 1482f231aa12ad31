#include "app/allocation/TemplateQueries.h"

#include <gtest/gtest.h>

#include <map>

#include "app/allocation/EarlierTemplate.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestDatabase.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

std::map<std::string, std::string> ScriptTexts() {
  std::map<std::string, std::string> texts;
  for (const auto& [name, sql] : db::QueriesOf(db::ReadTextFile(RUVX_SOURCE_DIR "/data/template/queries.sql")))
    texts[name] = sql;
  return texts;
}

TEST(TemplateQueries, ADatabaseFromAnEarlierTemplateTakesTheTemplatesTexts) {
  TestDatabase templ, earlier;
  db::Database d = earlier.open();
  LayEarlierTemplateQueries(d);
  d.deleteQuery("ResultPerformance_SexAvg");  // the user's database lacks it
  EXPECT_EQ(RefreshTemplateQueries(d, templ.path()), 34);
  db::Database t = templ.open();
  for (const std::string& name : TemplateKeptQueryNames()) {
    if (name == "ResultPerformance_SexAvg") continue;
    EXPECT_EQ(d.queryText(name), t.queryText(name)) << name;
  }
  EXPECT_FALSE(d.queryExists("ResultPerformance_SexAvg"));  // a missing query stays missing
  EXPECT_EQ(RefreshTemplateQueries(d, templ.path()), 0);      // nothing left to bring up to date
}

// An earlier database holds the ResultTemp of its last allocation: the views of that mode take
// the present text at once and read the earlier table; what needs a ResultTemp of the present
// shape (the statements that make it, the other mode's views) waits until the table is gone.
TEST(TemplateQueries, WhatNeedsThePresentResultTempWaitsUntilTheTableIsGone) {
  TestDatabase templ, earlier;
  db::Database d = earlier.open();
  db::Database t = templ.open();
  LayEarlierTemplateQueries(d);
  d.execute("INSERT INTO Animal (AnimalID, PenID) VALUES ('7', 3)");
  d.execute("INSERT INTO Projection (AnimalRecord, pTotalDMI) VALUES (1, 900)");
  d.executeQuery("CreateProjectionResultTemp");
  RefreshTemplateQueries(d, templ.path());
  for (const std::string& name : TemplateKeptQueryNames()) {
    const bool waits = name.find("ResultTemp") != std::string::npos || name.find("Performance") != std::string::npos;
    EXPECT_EQ(d.queryText(name) == t.queryText(name), !waits) << name;
  }
  d.execute("UPDATE Projection SET cTotalDMI = 850");
  EXPECT_EQ(d.openQuery("ResultProjection_Individual").field("cTotalDMI").toDouble(), 850);
  d.execute("Drop Table ResultTemp");
  RefreshTemplateQueries(d, templ.path());
  for (const std::string& name : TemplateKeptQueryNames()) EXPECT_EQ(d.queryText(name), t.queryText(name)) << name;
}

TEST(TemplateQueries, AnUnreadableTemplateChangesNothing) {
  TestDatabase earlier;
  db::Database d = earlier.open();
  LayEarlierTemplateQueries(d);
  const std::string before = d.queryText("ResultProjection_Individual");
  EXPECT_EQ(RefreshTemplateQueries(d, earlier.path() + ".missing"), 0);
  EXPECT_EQ(RefreshTemplateQueries(d, earlier.path()), 0);  // the database is its own template
  EXPECT_EQ(d.queryText("ResultProjection_Individual"), before);
}

// Databases are made and re-created as copies of Default.MDB: it must hold the scripts' texts,
// and it is what an opened database is brought up to.
TEST(TemplateQueries, TheProgramsTemplateHoldsTheScriptsTexts) {
  ui::QtTestApp();
  const std::map<std::string, std::string> script = ScriptTexts();
  db::Database templ = db::Database::Open(TemplateDatabasePath(), db::Database::Mode::ReadOnly);
  ASSERT_EQ(TemplateKeptQueryNames().size(), 35u);
  for (const std::string& name : TemplateKeptQueryNames()) {
    ASSERT_TRUE(script.count(name)) << name;
    EXPECT_EQ(templ.queryText(name), script.at(name)) << name;
  }
  TestDatabase earlier;
  db::Database d = earlier.open();
  LayEarlierTemplateQueries(d);
  EXPECT_EQ(RefreshTemplateQueries(d), 35);
}

}  // namespace
}  // namespace ruvx
