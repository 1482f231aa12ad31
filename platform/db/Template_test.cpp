// The template database as the build makes it: its tables, fields, defaults and stored queries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "platform/db/Database.h"
#include "platform/db/Template.h"
#include "platform/runtime/ErrorOf.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own copy of the built template, so rows and results written by one test
// never reach the next.
class TemplateDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time from sharing a file.
    path_ = (fs::temp_directory_path() / ("ruvxtemplate-" + std::to_string(::getpid()) + ".mdb")).string();
    // Clears what an interrupted run may have left, because copy_file fails when the target
    // exists.
    fs::remove(path_);
    // A working database is a byte copy of the template.
    fs::copy_file(RUVX_TEMPLATE_DATABASE, path_);
    d_ = db::Database::Open(path_);
  }
  void TearDown() override {
    // The database lets go of the file before it is removed.
    d_.close();
    fs::remove(path_);
  }

  // Two pens of owner 1; pen 12 holds a metric steer with two weighings, an English heifer and
  // a metric bull, fed two diets with their feeds; pen 14 holds nothing.
  void Fixture() {
    // The order of the rows matters: the database numbers records from 1, and later rows refer to
    // those numbers. AnimalRecord 1 is the steer '101', PenRecord 1 is pen 12, and DietRecord 1 is
    // the diet of 1/1/2004. Animal rows name their pen by PenID (12), Diet rows by PenRecord (1).
    // It must therefore run on a fresh copy, before other inserts into these tables.
    const char* rows[] = {
        "INSERT INTO Owner (OwnerName) VALUES ('Owner One')",
        "INSERT INTO Pen (PenID, PenName, OwnerRecord) VALUES (12, 'North', 1)",
        "INSERT INTO Pen (PenID, PenName, OwnerRecord) VALUES (14, 'South', 1)",
        "INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Metric, Age, iDate, iBW, HipHeight, HCW, BackFat, LMA, "
        "KPH, YG, Marbling, IMF, FinalBW) VALUES ('101', 12, 1, 'S', True, 14, #1/1/2004#, 300, 120, 350, 1.2, 85, 2, 3, "
        "'small', 4.2, 560)",
        "INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Metric, Age, iDate, iBW, HipHeight, HCW, BackFat, LMA, "
        "KPH, Marbling) VALUES ('102', 12, 1, 'H', False, 12, #1/1/2004#, 600, 46, 700, 0.5, NULL, 2, 'Slight')",
        "INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, Metric, Age, iDate, iBW, HCW, BackFat, LMA, KPH) "
        "VALUES ('103', 12, 1, 'B', True, 10, #1/1/2004#, 280, 330, 0.8, 90, 2)",
        "INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, Me, Metric) VALUES (1, #1/1/2004#, 60, 3, 100, 2.8, True)",
        "INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, Me, Metric, DietCost) VALUES (1, #3/1/2004#, 90, 3, 100, "
        "3.0, True, 0.2)",
        "INSERT INTO Feed (DietRecord, FeedName, DM, Price, AsFed) VALUES (1, 'Corn', 88, 0.15, 1000)",
        "INSERT INTO Feed (DietRecord, FeedName, DM, Price, AsFed) VALUES (1, 'Silage', 35, 0.04, 800)",
        "INSERT INTO Feed (DietRecord, FeedName, DM, Price, AsFed) VALUES (2, 'Corn', 88, 0.15, 2000)",
        "INSERT INTO Period (AnimalRecord, PerDate, PerBW, oADG, Metric, pTotalDMI, pFeedCost, DOF, StartBW, EndBW) "
        "VALUES (1, #2/15/2004#, 360, 1.3, True, 400, 70, 45, 290, 350)",
        "INSERT INTO Period (AnimalRecord, PerDate, PerBW, oADG, Metric, pTotalDMI, pFeedCost, DOF, StartBW, EndBW) "
        "VALUES (1, #4/15/2004#, 440, 1.4, True, 1000, 170, 105, 290, 430)",
        "INSERT INTO Projection (AnimalRecord, PenID, OwnerRecord, Sex, Metric, pTotalDMI, pFeedCost, DOF, StartBW, "
        "EndBW) VALUES (1, 12, 1, 'S', True, 1500, 250, 150, 290, 560)",
    };
    for (const char* row : rows) d_.execute(row);
  }

  // Reads the first field of the first row, so the query should give a single value. Dates come
  // back as numbers too, which lets them be compared or bound as parameters.
  double Number(const std::string& sql) { return d_.openRecordSet(sql).field(0).toDouble(); }

  std::string path_;
  db::Database d_;
};

TEST_F(TemplateDatabase, HoldsEveryTableWithItsKeyFirstAndComputedFieldsInTheirPlaces) {
  // Vectors are compared, so the order of the tables counts as well as their names.
  EXPECT_EQ(d_.tableNames(), (std::vector<std::string>{"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Marbling",
                                                       "Projection"}));
  std::map<std::string, std::string> keys = {{"Owner", "OwnerRecord"}, {"Pen", "PenRecord"},   {"Animal", "AnimalRecord"},
                                             {"Diet", "DietRecord"},   {"Feed", "FeedRecord"}, {"Period", "PeriodRecord"},
                                             {"Marbling", "MrbRecord"}, {"Projection", "ProjectionRecord"}};
  for (const auto& [table, key] : keys) {
    auto fields = d_.fieldNames(table);
    EXPECT_EQ(fields[0], key) << table;
    // Descriptions come from the comments in the schema script, so a field added there without a
    // comment on its line fails here.
    for (const auto& field : fields) EXPECT_FALSE(d_.fieldDescription(table, field).empty()) << table << "." << field;
  }
  auto animal = d_.fieldNames("Animal");
  // ASSERT ends the test on a wrong count, before the indexes below could reach past the end.
  ASSERT_EQ(animal.size(), 39u);
  // Positions count from 0, so this is the 29th field. A field inserted before it in the schema
  // shifts the numbers checked here.
  EXPECT_EQ(animal[28], "cAFSBW");
  EXPECT_EQ(animal[30], "EBF");
  EXPECT_EQ(animal[31], "CF");
  EXPECT_EQ(d_.fieldNames("Pen").size(), 5u);
  EXPECT_EQ(d_.fieldNames("Period")[7], "HCW");
  EXPECT_EQ(d_.fieldNames("Feed")[6], "DMFed");
  EXPECT_EQ(d_.fieldNames("Diet")[14], "DietCost");

  // The fields every routine names, with the types it reads them as.
  struct Field {
    const char* table;
    const char* name;
    db::FieldType type;
  } named[] = {
      {"Pen", "PenID", db::FieldType::Long},           {"Animal", "AnimalID", db::FieldType::Text},
      {"Animal", "iDate", db::FieldType::Date},        {"Animal", "IsiBWShrunk", db::FieldType::Boolean},
      {"Animal", "cAFSBW", db::FieldType::Double},     {"Animal", "Flag1", db::FieldType::Boolean},
      {"Diet", "Ionophore", db::FieldType::Boolean},   {"Diet", "DietCost", db::FieldType::Double},
      {"Period", "PerDate", db::FieldType::Date},      {"Period", "SRu Body ADG", db::FieldType::Double},
      {"Period", "cFeedCost", db::FieldType::Double},  {"Projection", "DOF", db::FieldType::Long},
      {"Projection", "SRu KR", db::FieldType::Double}, {"Projection", "PurchaseBrkEven", db::FieldType::Double},
  };
  for (const auto& f : named) {
    // The brackets are needed for names with blanks, such as "SRu Body ADG". The tables hold no
    // rows at this point, so the type has to come from the column and not from a value.
    db::RecordSet rs = d_.openRecordSet(std::string("SELECT [") + f.name + "] FROM " + f.table);
    EXPECT_EQ(rs.fieldType(0), f.type) << f.table << "." << f.name;
  }
}

TEST_F(TemplateDatabase, NewRowsTakeTheDefaults) {
  d_.execute("INSERT INTO Animal (AnimalID) VALUES ('new')");
  d_.execute("INSERT INTO Animal (AnimalID) VALUES ('second')");
  // Sorted by the record number, so the first row is 'new' and the one after moveNext is 'second'.
  db::RecordSet rs = d_.openRecordSet("SELECT * FROM Animal ORDER BY AnimalRecord");
  EXPECT_EQ(rs.field("AnimalRecord").toDouble(), 1);  // numbered by the database
  EXPECT_EQ(rs.field("Beef").toDouble(), 1);
  EXPECT_EQ(rs.field("Metric").toDouble(), 1);
  for (const char* no : {"Holstein", "Implants", "IsiBWShrunk", "IsFinalBWShrunk", "Flag1"})
    EXPECT_EQ(rs.field(no).toDouble(), 0) << no;
  // Fields without a default stay empty, which is not the same as 0: the adjusted weight and body
  // fat count as not yet known.
  for (const char* empty : {"cAFSBW", "iBW", "EBF", "Age", "iDate"}) EXPECT_TRUE(rs.field(empty).isEmpty()) << empty;
  rs.moveNext();
  EXPECT_EQ(rs.field("AnimalRecord").toDouble(), 2);
  d_.execute("INSERT INTO Period (AnimalRecord) VALUES (1)");
  // One number checks two defaults: Metric on and IspBWShrunk off give 1 + 2 * 0 = 1, while the
  // other pairs of on and off give 0, 2 or 3.
  EXPECT_EQ(Number("SELECT Metric + 2 * IspBWShrunk FROM Period"), 1);
  // The marbling grades come with the template itself; no row was inserted here.
  EXPECT_EQ(Number("SELECT Count(*) FROM Marbling"), 9);
}

// Runs the stored queries in a working order, since many read what earlier ones wrote. Both
// helpers note each name in `ran`, and the end of the test compares that set with the names in the
// database, so a query added to the script must also be run here.
TEST_F(TemplateDatabase, EveryStoredQueryRunsInTheOrderOfItsRoad) {
  Fixture();
  std::set<std::string> ran;
  auto action = [&](const std::string& name) {
    // The program binds the window's factor from full to shrunk weight where a query asks for it.
    db::Params params;
    // Every parameter gets 0.96, whatever its name, so `action` suits only queries whose
    // parameters are this factor. Those that take a pen, an animal or a date go through `rows`
    // with their own values.
    for (const std::string& parameter : d_.queryParameters(name)) params.set(parameter, 0.96);
    d_.executeQuery(name, params);
    ran.insert(name);
  };
  // Steps through to the end and counts, so each row is really fetched and not just the first.
  auto rows = [&](const std::string& name, const db::Params& p = {}) {
    int n = 0;
    for (db::RecordSet rs = d_.openQuery(name, p); !rs.eof(); rs.moveNext()) ++n;
    ran.insert(name);
    return n;
  };

  // The AFSBW computation, every method.
  for (const char* q : {"DeletepADG", "DeleteEBFandCF", "ComputeMarblingScores", "ComputeMrbfromIMF"}) action(q);
  for (const char* q : {"UpdateEBFCarcassEnglish", "UpdateEBFCarcassEnglishBulls", "UpdateEBFUSEnglishBulls",
                        "UpdateEBFCarcassEnglish_noLMA", "UpdateEBFCarcassMetric", "UpdateEBFCarcassMetricBulls",
                        "UpdateEBFUSMetricBulls", "UpdateEBFCarcassMetric_noLMA", "UpdateEBFfromHCWandYGEnglish",
                        "UpdateEBFfromHCWandYGMetric"})
    action(q);
  for (const char* q : {"UpdateAFSBWUserShrunk", "UpdateAFSBWUserNotShrunk", "UpdateAFSBWCarcassMetricConditional",
                        "UpdateAFSBWCarcassEnglishConditional", "UpdateAFSBWHipHeightMaleEnglishConditional",
                        "UpdateAFSBWHipHeightFemaleEnglishConditional", "UpdateAFSBWHipHeightMaleMetricConditional",
                        "UpdateAFSBWHipHeightFemaleMetricConditional", "UpdateAFSBWHipHeightMaleEnglish",
                        "UpdateAFSBWHipHeightFemaleEnglish", "UpdateAFSBWHipHeightMaleMetric",
                        "UpdateAFSBWHipHeightFemaleMetric", "UpdateAFSBWCarcassMetric", "UpdateAFSBWCarcassEnglish",
                        "UpdateEBFandCFfromAFSBWEnglish", "UpdateEBFandCFfromAFSBWMetric"})
    action(q);

  // A calculation's preparation: the scratch table TEMP is dropped where the program drops it.
  action("ComputeDietCost1");
  action("ComputeDietCost2");
  d_.execute("Drop Table TEMP");
  action("ComputeDietCost3");
  action("ComputeDietCost4");
  action("UpdateDietCostConditional");
  action("UpdateDietCost");
  d_.execute("Drop Table TEMP");
  // Corn gives 1000 * 88 % = 880 of dry matter for 150, silage 800 * 35 % = 280 for 32. The cost
  // is 182 / 1160 = 0.1569 per unit of dry matter; the tolerance leaves room for rounding.
  EXPECT_NEAR(Number("SELECT DietCost FROM Diet WHERE DietRecord = 1"), (150 + 32) / (880 + 280.0), 1e-4);
  // Corn's share is 880 / 1160 = 75.862 %. The narrow tolerance around 75.86 means the stored
  // value is rounded to two decimals.
  EXPECT_NEAR(Number("SELECT DMPercent FROM Feed WHERE FeedRecord = 1"), 75.86, 1e-9);

  EXPECT_EQ(rows("SelectPen"), 1);  // pen 14 holds no animal
  // PenRecordID is given the PenID 12 here, not the PenRecord 1, despite the parameter's name.
  EXPECT_EQ(rows("SelectPenAnimal", db::Params().set("PenRecordID", 12)), 3);
  db::Params animal = db::Params().set("PenRecordID", 12).set("AnimalRecordID", 1);
  EXPECT_EQ(rows("SelectPenAnimalPeriod", animal), 2);
  // Both diets, of 1/1 and 3/1, had begun by the steer's last weighing on 4/15.
  EXPECT_EQ(rows("SelectPenAnimalDiet", animal), 2);
  double feb15 = Number("SELECT #2/15/2004#");
  // On 2/15 only the diet of 1/1 had begun; the one of 3/1 comes later, so one row is left.
  EXPECT_EQ(rows("SelectPenAnimalPeriodDiet",
                 db::Params().set("PenRecordID", 12).set("AnimalRecordID", 1).set("PeriodDate", feb15)),
            1);
  // One row for each weighing of the steer; the other two animals of the pen have none.
  EXPECT_EQ(rows("SelectDistinctPenAnimalPeriodDiet", db::Params().set("PenRecordID", 12)), 2);
  action("DeleteProjection");
  EXPECT_EQ(Number("SELECT Count(*) FROM Projection"), 0);
  // Puts back a row after the deletion above, so that the projection views further down have
  // something to show.
  d_.execute("INSERT INTO Projection (AnimalRecord, PenID, OwnerRecord, Sex, pTotalDMI, pFeedCost) VALUES (1, 12, 1, 'S', 1, 2)");

  // The allocation, for each mode, with every result view of the mode.
  action("UpdateFeedFedAndCost");
  action("UpdateFeedFedCost");
  action("UpdateFeedFed");
  d_.execute("Drop Table TEMP");
  EXPECT_EQ(rows("DietFedCostSummary", db::Params().set("PenRecordID", 12)), 1);
  EXPECT_EQ(rows("DietFedCostSummary", db::Params().set("PenRecordID", 14)), 0);
  for (const char* kind : {"Projection", "Performance"}) {
    // Both modes build a table of the same name, so the one left by the mode before has to go
    // first. The check covers the first pass, when there may be none.
    if (d_.tableExists("ResultTemp")) d_.execute("Drop Table ResultTemp");
    action(std::string("Create") + kind + "ResultTemp");
    for (const std::string& name : d_.queryNames())
      if (name.rfind(std::string("Result") + kind + "_", 0) == 0) {
        EXPECT_GE(rows(name), 1) << name;
      }
  }
  // These read the ResultTemp of the loop's last pass, so "Performance" must stay the last mode.
  // The steer gives one row for itself and two over all its weighings.
  EXPECT_EQ(rows("ResultPerformance_Individual"), 1);
  EXPECT_EQ(rows("ResultPerformance_Individual_AllPeriods"), 2);

  std::vector<std::string> all = d_.queryNames();
  // The count catches a query that was lost from the script, which the loop below cannot notice;
  // it changes whenever a query is added or removed.
  EXPECT_EQ(all.size(), 80u);
  for (const std::string& name : all) EXPECT_TRUE(ran.count(name)) << name << " never ran";
}

TEST_F(TemplateDatabase, JoinedQueriesNameSharedFieldsWithTheirTable) {
  Fixture();
  double feb15 = Number("SELECT #2/15/2004#");
  db::RecordSet rs = d_.openQuery("SelectPenAnimalPeriodDiet",
                                  db::Params().set("PenRecordID", 12).set("AnimalRecordID", 1).set("PeriodDate", feb15));
  // Animal and Diet both have an iDate, so the table name is part of the field's name in the
  // result. Both dates are 1/1/2004 in the fixture.
  EXPECT_EQ(rs.field("Animal.iDate").toDouble(), Number("SELECT #1/1/2004#"));
  EXPECT_EQ(rs.field("Diet.iDate").toDouble(), Number("SELECT #1/1/2004#"));
  // Written in lower case on purpose of the check: the lookup of "Table.Field" ignores case.
  EXPECT_EQ(rs.field("animal.metric").toDouble(), 1);
  EXPECT_EQ(rs.field("Period.Metric").toDouble(), 1);
  EXPECT_EQ(rs.field("Diet.Metric").toDouble(), 1);
  // The steer's Animal row has an HCW of 350, so an empty value shows that the plain name gives
  // the Period field.
  EXPECT_TRUE(rs.field("HCW").isEmpty());  // the weighing's own carcass: none
  EXPECT_EQ(rs.field("PerBW").toDouble(), 360);

  db::RecordSet periods = d_.openQuery("SelectDistinctPenAnimalPeriodDiet", db::Params().set("PenRecordID", 12));
  // The record number 1 and the AnimalID '101' are different keys of the same steer.
  EXPECT_EQ(periods.field("Animal.AnimalRecord").toDouble(), 1);
  EXPECT_EQ(periods.field("Animal.AnimalID").toText(), "101");
  EXPECT_EQ(periods.field("animal.metric").toDouble(), 1);

  db::RecordSet diets = d_.openQuery("SelectPenAnimalDiet", db::Params().set("PenRecordID", 12).set("AnimalRecordID", 1));
  EXPECT_EQ(diets.field("PerDate").toDouble(), Number("SELECT #4/15/2004#"));  // the last weighing
  // The first row is the diet of 1/1 with 60 days; the one of 3/1 has 90.
  EXPECT_EQ(diets.field("Days").toDouble(), 60);
}

TEST_F(TemplateDatabase, DietsAreChosenByTheirStartDates) {
  Fixture();
  // A diet of an earlier lot, begun and over before the animals' start on 1/1/2004, and a second
  // weighing of the steer on 2/15/2004, without results yet.
  d_.execute("INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, Me, Metric) VALUES (1, #12/1/2003#, 10, 3, 100, "
             "2.6, True)");
  // Leaves pTotalDMI and pFeedCost unset; that is what makes it a weighing without results.
  d_.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, Metric) VALUES (1, #2/15/2004#, 365, True)");
  auto rows = [&](const std::string& name, const db::Params& p) {
    long n = 0;
    for (db::RecordSet rs = d_.openQuery(name, p); !rs.eof(); rs.moveNext()) ++n;
    return n;
  };
  db::Params animal = db::Params().set("PenRecordID", 12).set("AnimalRecordID", 1);
  // Built from a copy, so `animal` keeps only its two parameters for the queries that take no
  // date.
  const db::Params weighing = db::Params(animal).set("PeriodDate", Number("SELECT #2/15/2004#"));
  // The diet begun on the start date is in force; the earlier lot's diet is left out.
  EXPECT_EQ(d_.openQuery("SelectPenAnimalDiet", animal).field("Me").toDouble(), 2.8);
  // The pen now has three diets, and two are expected: 1/1 and 3/1.
  EXPECT_EQ(rows("SelectPenAnimalDiet", animal), 2);
  // Each diet once, whatever the weighings of the date.
  EXPECT_EQ(rows("SelectPenAnimalPeriodDiet", weighing), 1);
  // The weighing without results has no share of the pen's feed.
  EXPECT_EQ(rows("SelectDistinctPenAnimalPeriodDiet", db::Params().set("PenRecordID", 12)), 2);

  // Without a diet on the start date, the one begun before it is in force, whatever its Days.
  d_.execute("DELETE FROM Diet WHERE iDate = #1/1/2004#");
  EXPECT_EQ(d_.openQuery("SelectPenAnimalDiet", animal).field("Me").toDouble(), 2.6);
  // The diets with Me 2.6 and 3.0.
  EXPECT_EQ(rows("SelectPenAnimalDiet", animal), 2);
  EXPECT_EQ(d_.openQuery("SelectPenAnimalPeriodDiet", weighing).field("Me").toDouble(), 2.6);
}

TEST_F(TemplateDatabase, AdjustedFinalWeightQueriesFollowTheirEquations) {
  Fixture();
  // The steer of 14 months and 120 cm: frame score 3.40 and 479.78 kg.
  d_.executeQuery("UpdateAFSBWHipHeightMaleMetric");
  // Compared exactly, since the query stores the weight rounded to two decimals.
  EXPECT_EQ(Number("SELECT cAFSBW FROM Animal WHERE AnimalID = '101'"), 479.78);
  EXPECT_EQ(Number("SELECT cFrameScore FROM Animal WHERE AnimalID = '101'"), 3.4);
  // The bull has Sex 'B' and no hip height, and this query leaves its weight empty.
  EXPECT_TRUE(d_.openRecordSet("SELECT cAFSBW FROM Animal WHERE AnimalID = '103'").field(0).isEmpty());

  // Carcass rule: (1.316 HCW + 32.29 + (28 - EBF) 14.26) / 0.891.
  d_.execute("UPDATE Animal SET EBF = 26, cAFSBW = Null");
  d_.executeQuery("UpdateAFSBWCarcassMetric");
  d_.executeQuery("UpdateAFSBWCarcassEnglish");
  // (1.316 * 350 + 32.29 + 2 * 14.26) / 0.891 = 521.41 / 0.891 = 585.196, stored as 585.2.
  EXPECT_EQ(Number("SELECT cAFSBW FROM Animal WHERE AnimalID = '101'"), 585.2);
  // The heifer is in pounds: 700 * 0.4536 = 317.52 kg goes into the same rule, and the result is
  // divided by 0.4536 to give pounds again, about 1184, rounded to two decimals like the stored
  // value.
  EXPECT_EQ(Number("SELECT cAFSBW FROM Animal WHERE AnimalID = '102'"),
            std::nearbyint((((1.316 * (700 * 0.4536) + 32.29) + 2 * 14.26) / 0.891) / 0.4536 * 100) / 100);
  // And back: the fat that this weight and carcass give is the fat it came from.
  d_.executeQuery("UpdateEBFandCFfromAFSBWMetric");
  // The weight was rounded before it is turned back into fat, so 26 returns only within a small
  // tolerance.
  EXPECT_NEAR(Number("SELECT EBF FROM Animal WHERE AnimalID = '101'"), 26, 0.01);
  EXPECT_NEAR(Number("SELECT CF FROM Animal WHERE AnimalID = '101'"), (26 + 0.647) / 0.9246, 0.01);

  d_.executeQuery("ComputeMarblingScores");
  d_.executeQuery("ComputeMrbfromIMF");
  EXPECT_EQ(Number("SELECT MrbScore FROM Animal WHERE AnimalID = '101'"), 5);  // "small", any case
  EXPECT_EQ(Number("SELECT MrbIMF FROM Animal WHERE AnimalID = '101'"), 5);    // 4.2 % reaches Small
  // The heifer's 'Slight' is one grade below the steer's 'small', hence 4 after 5.
  EXPECT_EQ(Number("SELECT MrbScore FROM Animal WHERE AnimalID = '102'"), 4);
}

TEST(TemplateScripts, FieldNotesAndQueryBlocks) {
  auto notes = db::FieldDescriptionsOf(
      "CREATE TABLE Pen (\n  PenRecord INTEGER PRIMARY KEY, -- Key\n  [Two Words] DOUBLE, -- With blanks\n"
      "  Plain TEXT\n);\n-- a note\n");
  // Three fields are defined, but Plain has no comment, and the note after ")" stands outside the
  // table.
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_EQ(notes[1].table, "Pen");
  EXPECT_EQ(notes[1].field, "Two Words");
  EXPECT_EQ(notes[1].description, "With blanks");

  auto queries = db::QueriesOf("-- header\n-- note\n-- @query A\nSELECT 1;\n\n-- @query B\nPARAMETERS p Long;\nSELECT p;\n");
  ASSERT_EQ(queries.size(), 2u);
  EXPECT_EQ(queries[1].first, "B");
  // A PARAMETERS clause and the SELECT after it count as one statement, although a semicolon parts
  // them; the closing semicolon is dropped.
  EXPECT_EQ(queries[1].second, "PARAMETERS p Long;\nSELECT p");
  // The names differ only in case, which counts as given twice.
  EXPECT_EQ(rt::ErrorOf([] { db::QueriesOf("-- @query A\nSELECT 1;\n-- @query a\nSELECT 2;"); }), db::kEngineError);
  EXPECT_EQ(rt::ErrorOf([] { db::QueriesOf("-- @query A\nSELECT 1; SELECT 2;"); }), db::kEngineError);
}

}  // namespace
