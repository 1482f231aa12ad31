#include "app/allocation/TemplateQueries.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>

#include "app/allocation/EarlierTemplate.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestDatabase.h"
#include "platform/db/JetSql.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

constexpr char kEarlierQueries[] = RUVX_SOURCE_DIR "/data/template/earlier-queries.sql";

std::map<std::string, std::string> ScriptTexts(const std::string& path) {
  std::map<std::string, std::string> texts;
  for (const auto& [name, sql] : db::QueriesOf(db::ReadTextFile(path))) texts[name] = sql;
  return texts;
}

// Every (name, text) the list of shipped texts holds; a name may come with several texts.
std::vector<std::pair<std::string, std::string>> ShippedTexts() {
  std::vector<std::pair<std::string, std::string>> texts;
  std::string name, body;
  auto finish = [&] {
    if (!name.empty()) texts.emplace_back(name, db::SplitStatements(body).at(0));
    body.clear();
  };
  std::istringstream in(db::ReadTextFile(kEarlierQueries));
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("-- @query ", 0) == 0) {
      finish();
      name = line.substr(10);
    } else if (line.rfind("--", 0) != 0) {
      body += line + "\n";
    }
  }
  finish();
  return texts;
}

// The queries of the earlier template whose text differs from the present one.
std::set<std::string> ChangedSinceTheEarlierTemplate(db::Database& templ) {
  std::set<std::string> names;
  for (const auto& [name, sql] :
       db::QueriesOf(db::ReadTextFile(RUVX_SOURCE_DIR "/app/allocation/testdata/EarlierTemplateQueries.sql")))
    if (templ.queryText(name) != sql) names.insert(name);
  return names;
}

TEST(TemplateQueries, ADatabaseFromAnEarlierTemplateTakesTheTemplatesTexts) {
  TestDatabase templ, earlier;
  db::Database t = templ.open();
  const std::set<std::string> changed = ChangedSinceTheEarlierTemplate(t);
  ASSERT_GT(changed.size(), 30u);
  db::Database d = earlier.open();
  LayEarlierTemplateQueries(d);
  d.deleteQuery("ResultPerformance_SexAvg");  // the user's database lacks it
  const TemplateRefresh refresh = RefreshTemplateQueries(d, templ.path(), kEarlierQueries);
  EXPECT_EQ(refresh.rewritten, static_cast<int>(changed.size()) - 1);
  EXPECT_TRUE(refresh.left.empty());
  for (const std::string& name : t.queryNames()) {
    if (name == "ResultPerformance_SexAvg") continue;
    EXPECT_EQ(d.queryText(name), t.queryText(name)) << name;
  }
  EXPECT_FALSE(d.queryExists("ResultPerformance_SexAvg"));  // a missing query stays missing
  EXPECT_EQ(RefreshTemplateQueries(d, templ.path(), kEarlierQueries).rewritten, 0);  // nothing left to do
}

// Every text a template shipped, of every query (the run's queries as much as the result views),
// is brought to the present text; a text the user wrote is left, whatever query it is in.
TEST(TemplateQueries, EveryShippedTextIsBroughtUpToDateAndTheUsersOwnIsLeft) {
  TestDatabase templ;
  db::Database t = templ.open();
  int earlierTexts = 0;
  for (const auto& [name, text] : ShippedTexts()) {
    if (!t.queryExists(name) || t.queryText(name) == text) continue;
    SCOPED_TRACE(name);
    ++earlierTexts;
    TestDatabase earlier;
    db::Database d = earlier.open();
    d.storeQuery(name, text);
    const TemplateRefresh refresh = RefreshTemplateQueries(d, templ.path(), kEarlierQueries);
    EXPECT_EQ(refresh.rewritten, 1);
    EXPECT_EQ(d.queryText(name), t.queryText(name));
    // The same query as its user rewrote it.
    const std::string own = "SELECT 'mine' AS Mine FROM Animal";
    d.storeQuery(name, own);
    const TemplateRefresh left = RefreshTemplateQueries(d, templ.path(), kEarlierQueries);
    EXPECT_EQ(left.rewritten, 0);
    EXPECT_EQ(left.left, std::vector<std::string>{name});
    EXPECT_EQ(d.queryText(name), own);
  }
  // The result views, the user-input AFSBW queries and queries of the run have earlier texts.
  EXPECT_GT(earlierTexts, 35);
}

TEST(TemplateQueries, EditedQueriesSurviveAndTheLogNamesThemOnce) {
  TestDatabase templ, earlier;
  db::Database t = templ.open();
  db::Database d = earlier.open();
  LayEarlierTemplateQueries(d);
  const std::string notShrunk = "UPDATE Animal SET cAFSBW = Round(FinalBW * 0.95, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = False";
  const std::string penSum = "SELECT PenID, Count(*) AS Animals FROM ResultTemp GROUP BY PenID";
  d.storeQuery("UpdateAFSBWUserNotShrunk", notShrunk);
  d.storeQuery("ResultProjection_PenSum", penSum);
  const TemplateRefresh refresh = RefreshTemplateQueries(d, templ.path(), kEarlierQueries);
  EXPECT_EQ(refresh.left, (std::vector<std::string>{"ResultProjection_PenSum", "UpdateAFSBWUserNotShrunk"}));
  EXPECT_EQ(d.queryText("UpdateAFSBWUserNotShrunk"), notShrunk);
  EXPECT_EQ(d.queryText("ResultProjection_PenSum"), penSum);
  EXPECT_EQ(d.queryText("ResultProjection_PenAvg"), t.queryText("ResultProjection_PenAvg"));  // a shipped text

  EXPECT_EQ(LeftQueriesNotice(d.path(), refresh),
            "Stored queries left as the database holds them (they differ from the template's): "
            "ResultProjection_PenSum, UpdateAFSBWUserNotShrunk\r\n");
  EXPECT_EQ(LeftQueriesNotice(d.path(), RefreshTemplateQueries(d, templ.path(), kEarlierQueries)), "");
  // A change of what is left is said again; a refresh that leaves nothing says nothing.
  d.storeQuery("ResultProjection_PenSum", t.queryText("ResultProjection_PenSum"));
  EXPECT_EQ(LeftQueriesNotice(d.path(), RefreshTemplateQueries(d, templ.path(), kEarlierQueries)),
            "Stored queries left as the database holds them (they differ from the template's): "
            "UpdateAFSBWUserNotShrunk\r\n");
  EXPECT_EQ(LeftQueriesNotice(d.path(), TemplateRefresh{}), "");
}

// An earlier database holds the ResultTemp of its last allocation: what needs a ResultTemp of
// the present shape (the statements that make it, and the result views, which read its units
// and marks) waits until the table is gone, and the earlier views go on reading the earlier
// table meanwhile.
TEST(TemplateQueries, WhatNeedsThePresentResultTempWaitsUntilTheTableIsGone) {
  TestDatabase templ, earlier;
  db::Database d = earlier.open();
  db::Database t = templ.open();
  const std::set<std::string> changed = ChangedSinceTheEarlierTemplate(t);
  LayEarlierTemplateQueries(d);
  d.execute("INSERT INTO Animal (AnimalID, PenID) VALUES ('7', 3)");
  d.execute("INSERT INTO Projection (AnimalRecord, pTotalDMI) VALUES (1, 900)");
  d.executeQuery("CreateProjectionResultTemp");
  RefreshTemplateQueries(d, templ.path(), kEarlierQueries);
  for (const std::string& name : changed) {
    const bool waits = name.find("ResultTemp") != std::string::npos || name.rfind("Result", 0) == 0;
    EXPECT_EQ(d.queryText(name) == t.queryText(name), !waits) << name;
  }
  EXPECT_EQ(d.openQuery("ResultProjection_Individual").field("pTotalDMI").toDouble(), 900);
  d.execute("Drop Table ResultTemp");
  const TemplateRefresh refresh = RefreshTemplateQueries(d, templ.path(), kEarlierQueries);
  EXPECT_TRUE(refresh.left.empty());  // waiting is not the user's own text
  for (const std::string& name : t.queryNames()) EXPECT_EQ(d.queryText(name), t.queryText(name)) << name;
  // The present views read the figures of the records themselves.
  d.executeQuery("CreateProjectionResultTemp");
  d.execute("UPDATE Projection SET cTotalDMI = 850");
  EXPECT_EQ(d.openQuery("ResultProjection_Individual").field("cTotalDMI").toDouble(), 850);
}

TEST(TemplateQueries, AnUnreadableTemplateOrListChangesNothing) {
  TestDatabase templ, earlier;
  db::Database d = earlier.open();
  LayEarlierTemplateQueries(d);
  const std::string before = d.queryText("ResultProjection_Individual");
  for (const auto& [templatePath, listPath] : {std::pair{earlier.path() + ".missing", std::string(kEarlierQueries)},
                                               {templ.path(), earlier.path() + ".missing"},
                                               {earlier.path(), std::string(kEarlierQueries)}}) {  // its own template
    const TemplateRefresh refresh = RefreshTemplateQueries(d, templatePath, listPath);
    EXPECT_EQ(refresh.rewritten, 0);
    EXPECT_TRUE(refresh.left.empty());
  }
  EXPECT_EQ(d.queryText("ResultProjection_Individual"), before);
}

// Databases are made and re-created as copies of Default.MDB: it must hold the scripts' texts,
// and it is what an opened database is brought up to. The list of shipped texts beside it must
// hold the present texts too, or a database made today could not be brought up to tomorrow's.
TEST(TemplateQueries, TheProgramsTemplateAndListHoldTheScriptsTexts) {
  ui::QtTestApp();
  const std::map<std::string, std::string> script = ScriptTexts(RUVX_SOURCE_DIR "/data/template/queries.sql");
  db::Database templ = db::Database::Open(TemplateDatabasePath(), db::Database::Mode::ReadOnly);
  EXPECT_EQ(templ.queryNames().size(), script.size());
  std::set<std::pair<std::string, std::string>> shipped;
  for (const auto& entry : ShippedTexts()) shipped.insert(entry);
  for (const auto& [name, text] : script) {
    EXPECT_EQ(templ.queryText(name), text) << name;
    EXPECT_TRUE(shipped.count({name, text}))
        << name << ": its present text is missing from data/template/earlier-queries.sql; "
        << "run scripts/collect-earlier-queries";
  }
  EXPECT_EQ(db::ReadTextFile(EarlierQueriesPath()), db::ReadTextFile(kEarlierQueries));
  TestDatabase earlier;
  db::Database d = earlier.open();
  LayEarlierTemplateQueries(d);
  db::Database t = db::Database::Open(TemplateDatabasePath(), db::Database::Mode::ReadOnly);
  EXPECT_EQ(RefreshTemplateQueries(d).rewritten, static_cast<int>(ChangedSinceTheEarlierTemplate(t).size()));
}

// The shipped sample is a copy of the present template: opening it rewrites no query, and its
// fields say what the template's say (a sale price of the carcass, as the calculation prices it).
TEST(TemplateQueries, TheSampleHoldsThePresentTemplate) {
  ui::QtTestApp();
  QTemporaryDir folder;
  const std::string path = folder.filePath("SampleFeedlot.mdb").toStdString();
  std::filesystem::copy_file(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", path);
  db::Database sample = db::Database::Open(path);
  db::Database templ = db::Database::Open(TemplateDatabasePath(), db::Database::Mode::ReadOnly);
  const TemplateRefresh refresh = RefreshTemplateQueries(sample);
  EXPECT_EQ(refresh.rewritten, 0);
  EXPECT_TRUE(refresh.left.empty());
  EXPECT_EQ(sample.queryNames(), templ.queryNames());
  for (const char* field : {"Purchase", "SalePrice"})
    EXPECT_EQ(sample.fieldDescription("Animal", field), templ.fieldDescription("Animal", field)) << field;
  EXPECT_EQ(sample.fieldDescription("Animal", "SalePrice"), "Sale price, $/kg or $/lb of carcass weight");
}

}  // namespace
}  // namespace ruvx
