/*
 * These tests pin down how the dialect's SQL is rewritten for SQLite and how its registered
 * functions compute. The first group calls the translator, the date reader and the script splitter
 * directly and compares text, serial numbers or error numbers. The second group goes through a
 * database file made anew for each test: an expression is put into a SELECT, translated, run by
 * the engine, and its first column compared. Failures are compared by error number, where 0 stands
 * for no error. For LIKE the expected value comes from a second, plain SQLite connection, so the
 * two implementations are held against each other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <sqlite3.h>

#include "platform/db/Database.h"
#include "platform/db/JetSql.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/ErrorOf.h"

namespace fs = std::filesystem;

namespace {

// Literals, quoted names and comments must come through byte for byte, so every kind holds an "&"
// that has to survive. The doubled quote in 'it''s & more' must not end the literal early, or the
// "&" inside it would be rewritten. Dates turn into plain numbers: noon on 15 January 2005 is day
// 38367 plus half a day, 38367.5.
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

// The program's statements round with the dialect's Round; the text of a table, view, index or
// trigger is the file's and keeps the engine's round, as every other program reads it.
TEST(JetSql, RoundIsTheDialectsInStatementsAndTheEnginesInTheFilesOwnText) {
  // The deciding point for CREATE TABLE is what follows the name: AS means a select that the file
  // does not keep, so Round is rewritten, while an opening parenthesis means a definition, whose
  // text stays. The quoted name "a b" is skipped whole during that search. Round after a dot, in
  // brackets or inside a literal is no call of the dialect's function and is copied as it stands.
  const struct {
    const char* jet;
    const char* sqlite;
  } cases[] = {
      {"UPDATE Animal SET cAFSBW = Round(FinalBW * 0.96, 2)", "UPDATE Animal SET cAFSBW = ruvx_round(FinalBW * 0.96, 2)"},
      {"SELECT round (x), Animal.Round, [Round](x), 'Round(x)' FROM t", "SELECT ruvx_round (x), Animal.Round, [Round](x), 'Round(x)' FROM t"},
      {"CREATE TABLE Copy AS SELECT Round(x) AS r FROM t", "CREATE TABLE Copy AS SELECT ruvx_round(x) AS r FROM t"},
      {"CREATE VIEW v AS SELECT Round(x) AS r FROM t", "CREATE VIEW v AS SELECT Round(x) AS r FROM t"},
      {"create unique index i ON t (Round(x))", "create unique index i ON t (Round(x))"},
      {"CREATE TEMP TRIGGER r AFTER UPDATE ON t BEGIN SELECT Round(1); END",
       "CREATE TEMP TRIGGER r AFTER UPDATE ON t BEGIN SELECT Round(1); END"},
      {"CREATE TABLE IF NOT EXISTS \"a b\" (x REAL, y AS (Round(x)))", "CREATE TABLE IF NOT EXISTS \"a b\" (x REAL, y AS (Round(x)))"},
      {"ALTER TABLE t ADD COLUMN y AS (Round(x))", "ALTER TABLE t ADD COLUMN y AS (Round(x))"},
  };
  for (const auto& c : cases) EXPECT_EQ(db::TranslateJetSql(c.jet).sql, c.sqlite) << c.jet;
}

// A use is matched to its declaration without regard to letter case, and a name after a dot stays
// a column, which is how Animal.PenRecordID and the parameter PenRecordID can stand in one
// statement.
TEST(JetSql, DeclaredParametersBecomeBoundNames) {
  db::JetStatement s = db::TranslateJetSql(
      "PARAMETERS PenRecordID Long, [PeriodDate] DateTime;\n"
      "SELECT Animal.PenRecordID, [PenRecordID] AS p FROM Animal WHERE PenID = PenRecordID AND iDate < [periodDate]");
  // The list keeps the spelling and order of the declaration, with the brackets taken off.
  EXPECT_EQ(s.parameters, (std::vector<std::string>{"PenRecordID", "PeriodDate"}));
  // The text starts with a line break because translation resumes right after the clause's
  // semicolon. The bound name takes the spelling of its use, so [periodDate] gives :periodDate
  // although PeriodDate was declared.
  EXPECT_EQ(s.sql,
            "\nSELECT Animal.PenRecordID, :PenRecordID AS p FROM Animal WHERE PenID = :PenRecordID AND iDate < :periodDate");
  EXPECT_TRUE(db::TranslateJetSql("SELECT 1").parameters.empty());
  // With no semicolon there is no telling where the clause ends and the statement begins, so the
  // translation fails instead of guessing.
  EXPECT_EQ(rt::ErrorOf([] { db::TranslateJetSql("PARAMETERS a Long SELECT 1"); }), db::kEngineError);
  EXPECT_EQ(rt::ErrorOf([] { db::TranslateJetSql("SELECT #13/45/2005#"); }), db::kEngineError);
}

TEST(JetSql, DateLiteralsReadAsSerialNumbers) {
  // Day 0 is 30 December 1899, so the last day of that year is 1.
  EXPECT_EQ(db::ParseJetDate("12/31/1899"), 1.0);
  EXPECT_EQ(db::ParseJetDate("2004-02-29"), rt::DateTime::FromParts(2004, 2, 29).serial());
  EXPECT_EQ(db::ParseJetDate("3/1/2004 6:30 PM"), rt::DateTime::FromParts(2004, 3, 1, 18, 30).serial());
  // Twelve o'clock AM is hour 0, so this is half a minute past midnight and not past noon.
  EXPECT_EQ(db::ParseJetDate("3/1/2004 12:00:30 AM"), rt::DateTime::FromParts(2004, 3, 1, 0, 0, 30).serial());
  // Each text fails at a different step: a day the month lacks, a missing third part, no number at
  // all, an hour above 23, and a suffix that is neither AM nor PM.
  for (const char* bad : {"2005-02-29", "1/2", "today", "1/1/2005 25:00", "1/1/2005 1:00 XM"})
    EXPECT_EQ(rt::ErrorOf([&] { db::ParseJetDate(bad); }), db::kEngineError) << bad;
}

// The heading stays with the CREATE TABLE after it, since a piece is dropped only when it holds
// nothing but comments or is empty. The second of the two semicolons closes an empty piece and the
// last comment stands alone, so neither counts. The semicolon after the PARAMETERS clause does not
// split, because the clause is useless without its statement.
TEST(JetSql, SplitsScriptsAtSemicolonsOutsideLiterals) {
  auto parts = db::SplitStatements(
      "-- heading; with a semicolon\nCREATE TABLE a (x TEXT DEFAULT ';');\n\n"
      "PARAMETERS p Long; SELECT [a;b] FROM a WHERE x = p;;\n/* only a comment; */\n");
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_EQ(parts[0], "-- heading; with a semicolon\nCREATE TABLE a (x TEXT DEFAULT ';')");
  EXPECT_EQ(parts[1], "PARAMETERS p Long; SELECT [a;b] FROM a WHERE x = p");
}

// Holds one database per test, so that tables or views made by one test are not there for the
// next.
class JetFunctions : public ::testing::Test {
 protected:
  // The process number in the name keeps test processes that run at the same time off each other's
  // file; a file left by an earlier run that did not reach its end is removed first.
  void SetUp() override {
    path_ = (fs::temp_directory_path() / ("ruvxjet-" + std::to_string(::getpid()) + ".db")).string();
    fs::remove(path_);
    d_ = db::Database::Create(path_);
  }
  // The connection is closed before its file is removed, so nothing still holds the file open.
  void TearDown() override {
    d_.close();
    fs::remove(path_);
  }
  // The expression is simply put after SELECT, so it may bring its own FROM and WHERE, as the
  // tests that count rows do. Errors of the translation, the engine or the functions pass through
  // to the caller.
  rt::Variant value(const std::string& expression, const db::Params& params = {}) {
    return d_.openRecordSet("SELECT " + expression, params).field(0);
  }
  std::string path_;
  db::Database d_;
};

// The halves 0.125 and 0.375 are exact in binary: scaled by 100 they are 12.5 and 37.5, which go
// to 12 and 38. A decimal such as 2.675 has no exact form, so it is rounded here to a whole
// number, where no half is involved.
TEST_F(JetFunctions, RoundSendsHalvesToTheEvenNeighbour) {
  struct Case {
    const char* expression;
    double expected;
  } cases[] = {{"Round(2.5)", 2}, {"Round(3.5)", 4}, {"Round(-2.5)", -2}, {"Round(0.125, 2)", 0.12},
               {"Round(0.375, 2)", 0.38}, {"Round(1.23456, 3)", 1.235}, {"round(2.675, 0)", 3}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(value(c.expression).toDouble(), c.expected) << c.expression;
  EXPECT_TRUE(value("Round(NULL, 2)").isEmpty());
  // A value past the range of a double once scaled, or with no fraction to round, is its own rounding.
  const struct {
    // The last two cases lie on either side of 2^52 = 4503599627370496. Above it the value is
    // returned untouched; 4503599627370495.5 is just below, still has a half, and goes to the even
    // neighbour 4503599627370496.
    const char* expression;
    double expected;
  } whole[] = {{"Round(1e308, 15)", 1e308},
               {"Round(-1e308, 2)", -1e308},
               {"Round(1.7976931348623157e308, 1)", 1.7976931348623157e308},
               {"Round(1e300, 2)", 1e300},
               {"Round(4503599627370497, 15)", 4503599627370497.0},
               {"Round(4503599627370495.5, 0)", 4503599627370496.0}};
  for (const auto& c : whole) EXPECT_EQ(value(c.expression).toDouble(), c.expected) << c.expression;
}

// The same values round differently by where the call is written: the engine takes 2.5 and 3.5 to
// 3 and 4, the dialect to 2 and 4, so the sums are 7 and 6.
TEST_F(JetFunctions, TheFilesViewsAndIndexesRoundAsTheEngineDoes) {
  d_.execute("CREATE TABLE Weights (w REAL)");
  d_.execute("CREATE INDEX WeightsRounded ON Weights (Round(w))");
  d_.execute("CREATE VIEW Rounded AS SELECT Round(w) AS r FROM Weights");
  d_.execute("INSERT INTO Weights VALUES (2.5), (3.5)");
  EXPECT_EQ(d_.openRecordSet("SELECT Sum(r) FROM Rounded").field(0).toDouble(), 3 + 4);
  EXPECT_EQ(d_.openRecordSet("SELECT Sum(Round(w)) FROM Weights").field(0).toDouble(), 2 + 4);
  // The update has to find the old index entry by its rounded key and write a new one. If Round
  // meant something else than when the index was built, table and index would part, and the
  // integrity check below would report it.
  EXPECT_EQ(d_.execute("UPDATE Weights SET w = 4.5 WHERE w = 2.5"), 1);
  EXPECT_EQ(d_.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
  // The dialect's own is no function of the file's: the engine refuses it there, and the layer
  // before it.
  EXPECT_EQ(rt::ErrorOf([&] { d_.execute("CREATE INDEX WeightsOwn ON Weights (ruvx_round(w))"); }), db::kTooLarge);
  // Making the view succeeds because SQLite does not resolve the functions in a view's select
  // until the view is read; the refusal comes with the first read, below.
  EXPECT_EQ(rt::ErrorOf([&] { d_.execute("CREATE VIEW Own AS SELECT ruvx_round(w) AS r FROM Weights"); }), 0);
  EXPECT_EQ(rt::ErrorOf([&] { d_.openRecordSet("SELECT * FROM Own"); }), db::kEngineError);
}

// Nz with one argument gives 0 for Null, and IIf takes a Null condition as false. Joining with "&"
// turns the number 12 into text on the way.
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
  // Counting back past January needs a division that rounds down: month index 0 - 13 = -13 gives
  // two years back, 2002, and (-13 mod 12, made positive) + 1 = 12, December, which has a 31st to
  // keep.
  EXPECT_EQ(value("DateAdd('m', -13, ?)", p).toDouble(), rt::DateTime::FromParts(2002, 12, 31).serial());
  EXPECT_EQ(value("DateAdd('yyyy', 1, #2/29/2004#)").toDouble(), rt::DateTime::FromParts(2005, 2, 28).serial());
  EXPECT_EQ(value("DateAdd('h', 6, ?)", p).toDouble(), jan31 + 0.25);
  EXPECT_TRUE(value("DateAdd('d', NULL, ?)", p).isEmpty());
  EXPECT_EQ(value("DateDiff('d', ?, #3/1/2004#)", p).toDouble(), 30);
  // Months and years are counted by the calendar, not by elapsed time: 31 January to 1 March is 30
  // days but two months on, and 31 December to 31 January is already one year.
  EXPECT_EQ(value("DateDiff('m', ?, #3/1/2004#)", p).toDouble(), 2);
  EXPECT_EQ(value("DateDiff('yyyy', #12/31/2003#, ?)", p).toDouble(), 1);
  EXPECT_EQ(rt::ErrorOf([&] { value("DateAdd('x', 1, ?)", p); }), rt::kInvalidCall);
}

// A year of one or two digits is one of 1930 to 2029, in a literal and in a text a date function
// reads; a longer year stands as written, and one outside 100 to 9999 fails as an invalid call.
TEST_F(JetFunctions, ShortYearsOfDateLiteralsLieIn1930To2029) {
  // What makes a year short is how it is written, not its value: 99 becomes 1999, while 099 has
  // three digits, stays the year 99 and is refused, and +5 stays 5 because of its sign. The window
  // ends between 29 and 30, so 1/1/30 to 1/1/29 spans 99 years.
  const struct {
    const char* expression;
    double serial;  // -1: error 5; -2: not a date (the engine's 3000)
  } cases[] = {
      {"#1/1/99#", 36161},
      {"#12/31/29#", 47483},
      {"#1/1/30#", 10959},
      {"#1/1/0#", 36526},
      {"#02/29/00#", 36585},
      {"#2/29/30#", -2},  // 1930 was no leap year
      {"#99-1-1#", 36161},
      {"#29-12-31 6:00 PM#", 47483.75},
      {"#1/1/1999#", 36161},
      {"#12/31/2029#", 47483},
      {"#1/1/1930#", 10959},
      {"#1/1/1929#", 10594},
      {"#1/1/2030#", 47484},
      {"#1/1/100#", rt::DateTime::kFirstSerial},
      {"#1/1/0100#", rt::DateTime::kFirstSerial},
      {"#12/31/9999#", rt::DateTime::kEndSerial - 1},
      {"#1/1/099#", -1},
      {"#1/1/0099#", -1},
      {"#1/1/-5#", -1},
      {"#1/1/+5#", -1},
      {"#1/1/10000#", -1},
      {"DateAdd('d', 1, '12/31/29')", 47484},
      {"DateDiff('yyyy', '1/1/30', '1/1/29')", 99},
      {"DateAdd('d', 1, '1/1/099')", -1},
  };
  for (const auto& c : cases) {
    rt::Variant result;
    const int error = rt::ErrorOf([&] { result = value(c.expression); });
    // The two markers are serial numbers themselves, 29 and 28 December 1899, so no case in this
    // table can expect one of those dates.
    if (c.serial == -1) {
      EXPECT_EQ(error, rt::kInvalidCall) << c.expression;
    } else if (c.serial == -2) {
      EXPECT_EQ(error, db::kEngineError) << c.expression;
    } else {
      EXPECT_EQ(error, 0) << c.expression;
      EXPECT_EQ(result.toDouble(), c.serial) << c.expression;
    }
  }
  // The statement of the stored queries that failed on every animal.
  db::RecordSet both = d_.openRecordSet("SELECT #1/1/99#, #12/31/29#");
  EXPECT_EQ(both.field(0).toDouble(), 36161);
  EXPECT_EQ(both.field(1).toDouble(), 47483);
}

// A date function whose argument or result lies outside the years 100 to 9999 fails as the
// designed platform's did, whatever the size of the numbers it is given.
TEST_F(JetFunctions, DatesOutsideTheProgramsYearsAreAnInvalidCall) {
  const double first = rt::DateTime::FromParts(100, 1, 1).serial();
  // This is midnight at the start of the last day; times later on that day are still within the
  // years, as the checks at the end of the test show.
  const double last = rt::DateTime::FromParts(9999, 12, 31).serial();
  // SQLite stores a bound NaN as Null, so the function is given Null and not a number.
  const double nan = std::nan("");
  // Counts of months, quarters or years above 12 * 9900 = 118800 are refused before they become
  // integers, which a value such as 1e300 could not. 9e999 is read by the engine as infinity and
  // must fail the range check too. Cases exactly on the first and last day show that both ends
  // belong to the range.
  const struct {
    const char* expression;
    db::Params params;
    // -2 stands for a call that succeeds and gives Null.
    double expected;  // -1: error 5
  } cases[] = {
      {"DateAdd('yyyy', 200000000, 0)", {}, -1},
      {"DateAdd('yyyy', -200000000, 0)", {}, -1},
      {"DateAdd('m', 1, 1e300)", {}, -1},
      {"DateAdd('m', 1, -1e300)", {}, -1},
      {"DateAdd('m', ?, 0)", {-2147483648.0}, -1},
      {"DateAdd('q', 1e10, 0)", {}, -1},
      {"DateAdd('d', 1e10, 0)", {}, -1},
      {"DateAdd('d', -1e10, 0)", {}, -1},
      {"DateAdd('ww', 2e8, 0)", {}, -1},
      {"DateAdd('s', 1e300, 0)", {}, -1},
      {"DateAdd('d', 9e999, 0)", {}, -1},
      {"DateAdd('d', 1, 9e999)", {}, -1},
      {"DateAdd('d', 1, '12/1/2147483647')", {}, -1},
      {"DateAdd('m', 1, #12/1/9999#)", {}, -1},
      {"DateAdd('d', -1, #1/1/100#)", {}, -1},
      {"DateAdd('yyyy', 8099, #1/1/1900#)", {}, rt::DateTime::FromParts(9999, 1, 1).serial()},
      {"DateAdd('m', -1, #2/1/100#)", {}, first},
      {"DateAdd('d', 1, ?)", {last - 1}, last},
      {"DateAdd('d', 1, ?)", {nan}, -2},  // NaN is no value in the engine: Null
      {"DateAdd('d', ?, 0)", {nan}, -2},
      {"DateDiff('d', 0, 1e300)", {}, -1},
      {"DateDiff('d', -1e300, 0)", {}, -1},
      {"DateDiff('s', 0, 9e999)", {}, -1},
      {"DateDiff('m', 0, ?)", {-2147483648.0}, -1},
      {"DateDiff('yyyy', #1/1/100#, #12/31/9999#)", {}, 9899},
      {"DateDiff('d', ?, ?)", {first, last}, last - first},
      {"DateDiff('s', ?, ?)", {last, first}, (first - last) * 86400},
  };
  for (const auto& c : cases) {
    rt::Variant result;
    const int error = rt::ErrorOf([&] { result = value(c.expression, c.params); });
    if (c.expected == -1) {
      EXPECT_EQ(error, rt::kInvalidCall) << c.expression;
    } else if (c.expected == -2) {
      EXPECT_TRUE(error == 0 && result.isEmpty()) << c.expression;
    } else {
      EXPECT_EQ(error, 0) << c.expression;
      EXPECT_EQ(result.toDouble(), c.expected) << c.expression;
    }
  }
  // A literal outside the years is the same error, found before the engine reads the statement.
  for (const char* literal : {"#12/1/2147483647#", "#1/1/10000#", "#99999999999-1-1#"})
    EXPECT_EQ(rt::ErrorOf([&] { value(literal); }), rt::kInvalidCall) << literal;
  // The last second of the last year is accepted, both as a literal and as a text given to a
  // function; adding 0 seconds must return the very same number.
  EXPECT_EQ(value("#12/31/9999 23:59:59#").toDouble(), rt::DateTime::FromParts(9999, 12, 31, 23, 59, 59).serial());
  EXPECT_EQ(value("DateAdd('s', 0, '9999-12-31 23:59:59')").toDouble(),
            rt::DateTime::FromParts(9999, 12, 31, 23, 59, 59).serial());
  // Round takes 0 to 15 digits, so 16 is the first count above the range.
  EXPECT_EQ(rt::ErrorOf([&] { value("Round(1.5, 16)"); }), rt::kInvalidCall);
}

// LIKE compares as the engine's own LIKE does, value for value.
TEST_F(JetFunctions, LikeComparesAsTheEnginesOwn) {
  // When the escape character is itself "%" or "_", the function first rewrites the pattern with
  // another escape character; 'a%%c' with ESCAPE '%' then matches 'a%c' but not 'abc'. A pattern
  // that ends in its escape character matches nothing. Null operands and escapes of no or two
  // characters are here so that Null and errors are compared as well as matches.
  const char* const cases[] = {
      "'abc' LIKE 'A%'",      "'abc' LIKE 'a_c'",         "'abc' NOT LIKE 'a_'",   "'a%c' LIKE 'a!%c' ESCAPE '!'",
      "'abc' LIKE 'a!%c' ESCAPE '!'", "'a%c' LIKE 'a%%c' ESCAPE '%'", "'abc' LIKE 'a%%c' ESCAPE '%'",
      "'a_c' LIKE 'a__c' ESCAPE '_'", "'abc' LIKE 'a__c' ESCAPE '_'", "'a%' LIKE 'a%%' ESCAPE '%'",
      "'abc' LIKE 'abc%' ESCAPE '%'", "'abc' LIKE 'abc!' ESCAPE '!'", "'xÃ©y' LIKE 'x_y'",
      "'Ã' LIKE 'Ã¤'", "'aÃ©' LIKE 'aÃ©%' ESCAPE 'Ã©'", "5 LIKE '5'",
      "NULL LIKE 'a'",        "'a' LIKE NULL",            "'a' LIKE 'a' ESCAPE NULL", "'a' LIKE 'a' ESCAPE 'ab'",
      "'' LIKE ''",           "'a' LIKE 'a' ESCAPE ''",   "'Bull' LIKE 'B%'",      "'steer' LIKE 'S%'",
  };
  // None of the dialect's functions are registered on this connection, so LIKE here is SQLite's
  // own.
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  auto engines = [raw](const std::string& expression) {
    sqlite3_stmt* statement = nullptr;
    std::string result;
    // A bad ESCAPE may be reported while preparing or while stepping, so both count as the same
    // outcome.
    if (sqlite3_prepare_v2(raw, ("SELECT " + expression).c_str(), -1, &statement, nullptr) != SQLITE_OK) {
      result = "error";
    } else if (sqlite3_step(statement) != SQLITE_ROW) {
      result = "error";
    } else {
      result = sqlite3_column_type(statement, 0) == SQLITE_NULL ? "Null" : std::to_string(sqlite3_column_int(statement, 0));
    }
    // Reached on the failing paths too; finalizing a null statement does nothing.
    sqlite3_finalize(statement);
    return result;
  };
  for (const char* c : cases) {
    // Only the fact of an error is compared, not its number or wording; Null is kept apart from 0,
    // which is a plain mismatch.
    std::string ours;
    try {
      const rt::Variant v = value(c);
      ours = v.isEmpty() ? "Null" : std::to_string(static_cast<int>(v.toDouble()));
    } catch (const rt::Error&) {
      ours = "error";
    }
    EXPECT_EQ(ours, engines(c)) << c;
  }
  sqlite3_close(raw);
}

// One LIKE works on its text for as long as the text's length times the pattern's, where the
// engine calls no watch: a comparison that could run for minutes is refused in words.
TEST_F(JetFunctions, ALikeThatCouldRunLongIsRefused) {
  // The sizes sit around the two bounds. Length is checked first, so 8 KB patterns and the one of
  // 1001 bytes get the first message, whatever the text. 1,000,000 bytes times 200 is 200 million
  // and over the work bound; 16,000,000 times 2 is 32 million and runs; 100,000 times 1000 is
  // exactly 100 million and still runs, since only more than the bound is refused.
  const std::string eight(8 * 1024 * 1024, 'a'), pattern(8 * 1024, 'a'), sixteen(16'000'000, 'B');
  const std::string longPattern =
      "A LIKE pattern longer than 1000 bytes is refused, far longer than any query of this program uses";
  const struct {
    const char* what;
    std::string expression;
    db::Params params;
    std::string refusal;  // "" when it runs
  } cases[] = {
      {"8 MB with a pattern of 8 KB", "NOT (? LIKE '%' || ? || 'b')", {eight, pattern}, longPattern},
      {"the three-argument form", "? LIKE ? ESCAPE '!'", {eight, "%" + pattern + "!%"}, longPattern},
      {"a pattern of 1001 bytes", "'a' LIKE ?", {std::string(1001, '%')}, longPattern},
      {"1 MB with a pattern of 200 bytes", "? LIKE '%' || ? || 'b'", {std::string(1'000'000, 'a'), std::string(198, 'a')},
       "A LIKE of a text of 1000000 bytes with a pattern of 200 bytes is refused: comparing them could keep the "
       "database engine busy for minutes, and no query of this program compares so much"},
      {"16 MB with the template's pattern", "? LIKE 'B%'", {sixteen}, ""},
      {"a pattern of 1000 bytes", "? LIKE ?", {std::string(100'000, 'a'), std::string(999, '%') + "b"}, ""},
  };
  for (const auto& c : cases) {
    // Stays 0 and empty when nothing is thrown, which is what a case with an empty refusal
    // expects.
    std::pair<int, std::string> failure{0, ""};
    try {
      value(c.expression, c.params);
    } catch (const rt::Error& e) {
      failure = {e.number(), e.description()};
    }
    EXPECT_EQ(failure, std::make_pair(c.refusal.empty() ? 0 : int(db::kTooLarge), c.refusal)) << c.what;
  }
  // In a table's rows as well, and the template's own comparisons go on.
  d_.execute("CREATE TABLE Animal (Sex TEXT, Note TEXT)");
  d_.execute("INSERT INTO Animal VALUES ('Bull', ?), ('Steer', 'x')", {eight});
  // The pattern is 102 bytes long, within the length bound, but against the 8 MB note the work is
  // over 800 million, so this row alone fails the whole statement.
  EXPECT_EQ(rt::ErrorOf([&] { value("Count(*) FROM Animal WHERE Note LIKE '%' || ? || 'b'", {pattern.substr(0, 100)}); }),
            db::kTooLarge);
  // The same note against the two bytes of 'a%' is about 17 million and runs; only the Bull row
  // fits both conditions.
  EXPECT_EQ(value("Count(*) FROM Animal WHERE Nz(Sex, '') LIKE 'B%' AND Note LIKE 'a%'").toDouble(), 1);
}

// Every other function a statement may call works through a value once: each call on values
// of 16 MB ends, with its value or a refusal in words.
TEST_F(JetFunctions, EveryPermittedFunctionEndsOnLongValues) {
  const std::string digits(16'000'000, '7');
  // ?1 is numbered so that one bound value serves at every place in an expression. As a number the
  // digits overflow to infinity, which Round returns as it is; as a date they are no date, so the
  // date functions give Null. With a single row group_concat never places its separator, but
  // joining two rows with one would take 48 million bytes, and that is refused.
  const struct {
    const char* expression;
    int error;  // 0 when it gives its value
  } cases[] = {
      {"Trim(?1) = ?1", 0},
      {"Nz(?1, ?1) = ?1", 0},
      {"Round(?1, 2) > 1e300", 0},
      {"Round(?1) > 1e300", 0},
      {"DateAdd('d', ?1, ?1) IS NULL", 0},
      {"DateDiff('d', ?1, ?1) IS NULL", 0},
      {"IIf(?1 > '', 1, 0)", 0},
      {"Max(?1) = Min(?1)", 0},
      {"Sum(?1) > 1e300 AND Avg(?1) > 1e300", 0},
      {"Count(?1)", 0},
      {"group_concat(?1, ?1) = ?1", 0},
      {"group_concat(?1) = ?1", 0},
      {"Count(*) FROM (SELECT ?1 AS v UNION ALL SELECT ?1) WHERE v LIKE '7%'", 0},
      {"group_concat(v, ?1) IS NULL FROM (SELECT ?1 AS v UNION ALL SELECT ?1)", db::kTooLarge},
      {"last_insert_rowid() + (?1 > '')", 0},
  };
  for (const auto& c : cases) {
    rt::Variant result;
    const int error = rt::ErrorOf([&] { result = value(c.expression, {digits}); });
    EXPECT_EQ(error, c.error) << c.expression;
    if (c.error == 0) {
      // Each expression that succeeds is written to come out as 1 or more when its value is right,
      // so one check serves for all of them.
      EXPECT_GE(result.toDouble(), 1) << c.expression;
    }
  }
}

}  // namespace
