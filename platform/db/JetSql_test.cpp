#include <gtest/gtest.h>

#include <filesystem>

#include "platform/db/Database.h"
#include "platform/db/JetSql.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/ErrorOf.h"

namespace fs = std::filesystem;

namespace {

TEST(JetSql, RewritesOnlyOutsideLiteralsNamesAndComments) {
  struct Case {
    const char* jet;
    const char* sqlite;
  } cases[] = {
      {"SELECT [First] & ' ' & Last FROM Owner", "SELECT [First] || ' ' || Last FROM Owner"},
      {"SELECT 'a & b', \"x&y\", [p&q] -- & here\nFROM T", "SELECT 'a & b', \"x&y\", [p&q] -- & here\nFROM T"},
      {"SELECT 'it''s & more' & x FROM T", "SELECT 'it''s & more' || x FROM T"},
      {"UPDATE Diet SET iDate = #1/15/2005# WHERE Days > 0", "UPDATE Diet SET iDate = 38367 WHERE Days > 0"},
      {"SELECT * FROM Diet WHERE iDate >= #2005-01-15 12:00#", "SELECT * FROM Diet WHERE iDate >= 38367.5"},
  };
  for (const auto& c : cases) EXPECT_EQ(db::TranslateJetSql(c.jet).sql, c.sqlite) << c.jet;
}

TEST(JetSql, DeclaredParametersBecomeBoundNames) {
  db::JetStatement s = db::TranslateJetSql(
      "PARAMETERS PenRecordID Long, [PeriodDate] DateTime;\n"
      "SELECT Animal.PenRecordID, [PenRecordID] AS p FROM Animal WHERE PenID = PenRecordID AND iDate < [periodDate]");
  EXPECT_EQ(s.parameters, (std::vector<std::string>{"PenRecordID", "PeriodDate"}));
  EXPECT_EQ(s.sql,
            "\nSELECT Animal.PenRecordID, :PenRecordID AS p FROM Animal WHERE PenID = :PenRecordID AND iDate < :periodDate");
  EXPECT_TRUE(db::TranslateJetSql("SELECT 1").parameters.empty());
  EXPECT_EQ(rt::ErrorOf([] { db::TranslateJetSql("PARAMETERS a Long SELECT 1"); }), db::kEngineError);
  EXPECT_EQ(rt::ErrorOf([] { db::TranslateJetSql("SELECT #13/45/2005#"); }), db::kEngineError);
}

TEST(JetSql, DateLiteralsReadAsSerialNumbers) {
  EXPECT_EQ(db::ParseJetDate("12/31/1899"), 1.0);
  EXPECT_EQ(db::ParseJetDate("2004-02-29"), rt::DateTime::FromParts(2004, 2, 29).serial());
  EXPECT_EQ(db::ParseJetDate("3/1/2004 6:30 PM"), rt::DateTime::FromParts(2004, 3, 1, 18, 30).serial());
  EXPECT_EQ(db::ParseJetDate("3/1/2004 12:00:30 AM"), rt::DateTime::FromParts(2004, 3, 1, 0, 0, 30).serial());
  for (const char* bad : {"2005-02-29", "1/2", "today", "1/1/2005 25:00", "1/1/2005 1:00 XM"})
    EXPECT_EQ(rt::ErrorOf([&] { db::ParseJetDate(bad); }), db::kEngineError) << bad;
}

TEST(JetSql, SplitsScriptsAtSemicolonsOutsideLiterals) {
  auto parts = db::SplitStatements(
      "-- heading; with a semicolon\nCREATE TABLE a (x TEXT DEFAULT ';');\n\n"
      "PARAMETERS p Long; SELECT [a;b] FROM a WHERE x = p;;\n/* only a comment; */\n");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], "-- heading; with a semicolon\nCREATE TABLE a (x TEXT DEFAULT ';')");
  EXPECT_EQ(parts[1], "PARAMETERS p Long; SELECT [a;b] FROM a WHERE x = p");
}

class JetFunctions : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("ruvxjet-" + std::to_string(::getpid()) + ".db")).string();
    fs::remove(path_);
    d_ = db::Database::Create(path_);
  }
  void TearDown() override {
    d_.close();
    fs::remove(path_);
  }
  rt::Variant value(const std::string& expression, const db::Params& params = {}) {
    return d_.openRecordSet("SELECT " + expression, params).field(0);
  }
  std::string path_;
  db::Database d_;
};

TEST_F(JetFunctions, RoundSendsHalvesToTheEvenNeighbour) {
  struct Case {
    const char* expression;
    double expected;
  } cases[] = {{"Round(2.5)", 2}, {"Round(3.5)", 4}, {"Round(-2.5)", -2}, {"Round(0.125, 2)", 0.12},
               {"Round(0.375, 2)", 0.38}, {"Round(1.23456, 3)", 1.235}, {"round(2.675, 0)", 3}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(value(c.expression).toDouble(), c.expected) << c.expression;
  EXPECT_TRUE(value("Round(NULL, 2)").isEmpty());
}

TEST_F(JetFunctions, NzIIfAndTextJoining) {
  EXPECT_EQ(value("Nz(NULL, 7)").toDouble(), 7);
  EXPECT_EQ(value("Nz(NULL)").toDouble(), 0);
  EXPECT_EQ(value("Nz(3, 7)").toDouble(), 3);
  EXPECT_EQ(value("IIf(2 > 1, 'yes', 'no')").toText(), "yes");
  EXPECT_EQ(value("IIf(NULL, 'yes', 'no')").toText(), "no");
  EXPECT_EQ(value("'Pen ' & 12 & ?", {"A"}).toText(), "Pen 12A");
  EXPECT_EQ(value("True + 0").toDouble(), 1);
}

TEST_F(JetFunctions, DateAddAndDateDiffOnSerialDates) {
  double jan31 = rt::DateTime::FromParts(2004, 1, 31).serial();
  db::Params p{jan31};
  EXPECT_EQ(value("DateAdd('d', 30, ?)", p).toDouble(), jan31 + 30);
  EXPECT_EQ(value("DateAdd('ww', -2, ?)", p).toDouble(), jan31 - 14);
  // A month later from the 31st is the last day of February, in a leap year the 29th.
  EXPECT_EQ(value("DateAdd('m', 1, ?)", p).toDouble(), rt::DateTime::FromParts(2004, 2, 29).serial());
  EXPECT_EQ(value("DateAdd('m', -13, ?)", p).toDouble(), rt::DateTime::FromParts(2002, 12, 31).serial());
  EXPECT_EQ(value("DateAdd('yyyy', 1, #2/29/2004#)").toDouble(), rt::DateTime::FromParts(2005, 2, 28).serial());
  EXPECT_EQ(value("DateAdd('h', 6, ?)", p).toDouble(), jan31 + 0.25);
  EXPECT_TRUE(value("DateAdd('d', NULL, ?)", p).isEmpty());
  EXPECT_EQ(value("DateDiff('d', ?, #3/1/2004#)", p).toDouble(), 30);
  EXPECT_EQ(value("DateDiff('m', ?, #3/1/2004#)", p).toDouble(), 2);
  EXPECT_EQ(value("DateDiff('yyyy', #12/31/2003#, ?)", p).toDouble(), 1);
  EXPECT_EQ(rt::ErrorOf([&] { value("DateAdd('x', 1, ?)", p); }), db::kEngineError);
}

}  // namespace
