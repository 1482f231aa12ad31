/*
 * Runs the daily cattle growth model end to end and checks the three things it hands back: the day
 * table, the text and the body weight. A test describes a run as an OltjenRun, overriding the
 * fields that matter to it; go() sizes the table, turns the period rows into a matrix and calls
 * the model, which writes its results into that same object. The results are then held against
 * worked figures, against a second run that should behave the same, or against an expected
 * run-time error. Failure tests read the object after the throw, since whatever was written before
 * it is still there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "growth/Oltjen.h"

namespace {

using Row = std::vector<double>;  // days, DMI, ME, NEm, NEg, implant flag

rt::DoubleArray Periods(const std::vector<Row>& rows) {
  // Row 0 and column 0 exist but are left unfilled: the model's data start at index 1. Two periods
  // therefore fill m(1, 1) to m(2, 6), and a Row of more than six values would run past the
  // matrix.
  rt::DoubleArray m(0, static_cast<long>(rows.size()), 0, 6);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) m(static_cast<long>(r) + 1, static_cast<long>(c) + 1) = rows[r][c];
  return m;
}

// An implanted period on an ME diet, then a period on given net energies.
const std::vector<Row> kTwoPeriods = {{3, 8, 2.8, 0, 0, 1}, {2, 9, 0, 2.0, 1.3, 0}};

// Inputs, outputs and their defaults in one aggregate, so tests can name just the fields they
// change, in declaration order. BW and text are both input and output: a second go() on the same
// object would start from the first run's final weight and append to its text.
struct OltjenRun {
  double BW = 300;
  float Cond = 5;
  float FS = 5;
  int16_t Sex = 1;
  double I7 = 1;
  std::vector<Row> periods = kTwoPeriods;
  bool EmptyFat = false;
  double iEBF = 0;
  // Twice the five days of the default periods, which leaves rows 6 to 10 to show that the run
  // stops where it should. A value below the run length provokes the subscript error.
  long outputRows = 10;

  rt::DoubleArray output{};
  std::string text{};

  OltjenRun& go() {
    // Rows the model does not reach read 0, and the tests use that to tell how far a run got.
    output.redim(0, outputRows, 0, 7);
    growth::Oltjen().OltjenModel(BW, Cond, FS, Sex, I7, Periods(periods), output, text, EmptyFat, iEBF);
    return *this;
  }
  // Counts a line only once its "\r\n" is found; text after the last terminator is dropped.
  // "a\r\nb" gives just "a", and an error text without a terminator gives no lines.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      result.push_back(text.substr(at, end - at));
    return result;
  }
  // Equals the simulated days only if text was empty before the run, as a heading line would be
  // counted too.
  int days() const { return static_cast<int>(lines().size()); }
};

// Gives 0 when nothing is thrown, so a test expecting a number also fails on a run that succeeds.
// Exceptions of other types pass through to the test framework.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// The table counts columns from 1 and the expected Row from 0. The tolerance is relative, about
// 3e-7 for a weight of 300, with 1e-12 added so an expected 0 still has some room.
void ExpectRow(const rt::DoubleArray& out, long d, const Row& expected, const std::string& name) {
  for (long c = 1; c <= 7; ++c)
    EXPECT_NEAR(out(d, c), expected[c - 1], 1e-9 * std::fabs(expected[c - 1]) + 1e-12)
        << name << ", day " << d << ", column " << c;
}

// Figures worked through the model's equations by hand, independently of this code.
TEST(OltjenModel, WorkedRunsGiveTheirDailyFigures) {
  struct Case {
    const char* name;
    OltjenRun run;
    Row day1, day5;
  } cases[] = {
      {"steer, fat from condition", OltjenRun{},
       {1, 300.1881421744955, 262.68692504441276, 750, 240.845301543249, 16.48894704701289, 6.765747814706209},
       {5, 304.82572033386106, 267.65952640568014, 750, 244.1442956537838, 17.201875361876894, 6.943266965107346}},
      {"given empty-body fat 20 %, shown as EBF, I7 = 3",
       OltjenRun{.I7 = 3, .EmptyFat = true, .iEBF = 20},
       {1, 301.4898910083547, 274.09514678355185, 750, 233.46428897766114, 20.099848567481462, 8.247243449386637},
       {5, 306.4036262010715, 279.15074434429295, 750, 236.83178749019032, 20.604246954243354, 8.383080782615828}},
      {"heifer (Sex 2), frame 4", OltjenRun{.BW = 250, .Cond = 6, .FS = 4, .Sex = 2},
       {1, 250.58770633882827, 222.52556502935778, 570, 194.12341707860134, 19.976782776096638, 7.6342189112480625},
       {5, 254.95833103001118, 227.3319526414074, 570, 197.14610142166856, 20.85394476765549, 7.852632247146217}},
      {"bull (Sex 3)", OltjenRun{.Sex = 3},
       {1, 300.291717279776, 261.6572899106612, 900, 250.0049402894688, 13.77111145289726, 6.089006751771418},
       {5, 305.2054744681475, 266.9490281922339, 900, 254.34057509897957, 14.506465071420171, 6.272109802783623}},
  };
  for (auto& c : cases) {
    OltjenRun& r = c.run.go();
    // The default periods last 3 + 2 = 5 days. Stopping here on a wrong count keeps the row checks
    // below from comparing rows that were never written.
    ASSERT_EQ(r.days(), 5) << c.name;
    ExpectRow(r.output, 1, c.day1, c.name);
    ExpectRow(r.output, 5, c.day5, c.name);
    EXPECT_DOUBLE_EQ(r.BW, c.day5[1]) << c.name << ": BW holds the last day's weight";
    for (long d = 6; d <= 10; ++d) EXPECT_EQ(r.output(d, 1), 0) << c.name << ": rows past the run are left";
  }
}

TEST(OltjenModel, TextLinesAreAppendedWithTheirPatterns) {
  OltjenRun r{.iEBF = 0};
  r.text = "Oltjen run\r\n";
  r.go();
  auto lines = r.lines();
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Oltjen run");
  // The same run as the first worked case, rounded: 16.48894... prints as 16.49 with two decimals,
  // while 300.188... and 6.7657... print with one.
  EXPECT_EQ(lines[1], "1  300.2  262.7  750.0  240.8  16.49  6.8");
  EXPECT_EQ(lines[5], "5  304.8  267.7  750.0  244.1  17.20  6.9");
}

TEST(OltjenModel, PatternsWriteNoLeadingZeroAndNoPadding) {
  // A light, lean animal on a poor diet: its empty-body fat falls just below 0.
  OltjenRun r{.BW = 100, .FS = 1, .periods = {{1, 1, 0, 1, 0.01, 0}}, .EmptyFat = true, .iEBF = 0.01};
  r.go();
  ASSERT_EQ(r.days(), 1);
  EXPECT_EQ(r.lines()[0], "1  100.1  82.4  600.0  101.4  -.05  2.8");
}

// Runs that must simulate the same days on the same diets as a plainer schedule.
TEST(OltjenModel, PeriodScheduleEdgeCases) {
  struct Case {
    const char* name;
    // Both schedules must give identical results. In the rounding case 1 + 2.5 = 3.5 makes a total
    // of 4, but the periods themselves cover 1 + 2 = 3 days, so the run ends at 3.
    std::vector<Row> periods, same;
    int days;
  } cases[] = {
      {"a first period of 0 days is skipped", {{0, 5, 3.0, 0, 0, 1}, {3, 8, 2.8, 0, 0, 0}}, {{3, 8, 2.8, 0, 0, 0}}, 3},
      {"a later period of 0 days gets one day, taken from the last",
       {{2, 8, 2.8, 0, 0, 0}, {0, 5, 3.0, 0, 0, 0}, {2, 9, 2.5, 0, 0, 0}},
       {{2, 8, 2.8, 0, 0, 0}, {1, 5, 3.0, 0, 0, 0}, {1, 9, 2.5, 0, 0, 0}}, 4},
      {"period days of 2.5 are read as 2, and two of them total 4",
       {{2.5, 8, 2.8, 0, 0, 0}, {2.5, 9, 2.5, 0, 0, 0}}, {{2, 8, 2.8, 0, 0, 0}, {2, 9, 2.5, 0, 0, 0}}, 4},
      {"a total rounded above the periods' own days ends after the last period",
       {{1, 8, 2.8, 0, 0, 0}, {2.5, 9, 2.5, 0, 0, 0}}, {{1, 8, 2.8, 0, 0, 0}, {2, 9, 2.5, 0, 0, 0}}, 3},
      {"with an ME, NEm and NEg are not read", {{3, 8, 2.8, 1.7, 1.1, 0}}, {{3, 8, 2.8, 0, 0, 0}}, 3},
      {"a period not implanted ignores I7", {{3, 8, 2.8, 0, 0, 0}}, {{3, 8, 2.8, 0, 0, 0}}, 3},
  };
  for (const auto& c : cases) {
    // The two runs also differ in I7, 7 against the default 1. Equal results thus show that it has
    // no effect unless a simulated period carries the implant flag; the flagged period of 0 days
    // in the first case does not count.
    OltjenRun a{.I7 = 7, .periods = c.periods};
    OltjenRun b{.periods = c.same};
    a.go();
    b.go();
    EXPECT_EQ(a.days(), c.days) << c.name;
    EXPECT_EQ(a.text, b.text) << c.name;
    EXPECT_EQ(a.output.elements(), b.output.elements()) << c.name;
    EXPECT_EQ(a.BW, b.BW) << c.name;
  }
}

TEST(OltjenModel, ImplantScalesSynthesisByI7) {
  OltjenRun low{.I7 = 1, .periods = {{3, 8, 2.8, 0, 0, 1}}};
  OltjenRun high{.I7 = 20, .periods = {{3, 8, 2.8, 0, 0, 1}}};
  low.go();
  high.go();
  EXPECT_GT(high.output(3, 3), low.output(3, 3));  // more protein, more empty body
}

TEST(OltjenModel, EmptyFatChangesOnlyTheFatColumnAndField) {
  OltjenRun f{.EmptyFat = false};
  OltjenRun ebf{.EmptyFat = true};
  f.go();
  ebf.go();
  for (long d = 1; d <= 5; ++d) {
    for (long c : {1, 2, 3, 4, 5, 7}) EXPECT_EQ(f.output(d, c), ebf.output(d, c)) << d << "," << c;
    // On day 1 of the default run F is 16.4889, so this column shows 0.9246 * 16.4889 - 0.647 =
    // 14.5987, while column 7 stays at 0.249 * 16.4889 + 2.66 = 6.7657.
    EXPECT_DOUBLE_EQ(ebf.output(d, 6), 0.9246 * f.output(d, 6) - 0.647) << d;
    EXPECT_DOUBLE_EQ(f.output(d, 7), 0.249 * f.output(d, 6) + 2.66) << "QG always from F, day " << d;
  }
  auto a = f.lines(), b = ebf.lines();
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::istringstream sa(a[i]), sb(b[i]);
    for (int field = 1; field <= 7; ++field) {
      std::string x, y;
      sa >> x;
      sb >> y;
      if (field == 6) {
        EXPECT_NE(x, y) << "line " << i;
      } else {
        EXPECT_EQ(x, y) << "line " << i << " field " << field;
      }
    }
  }
}

TEST(OltjenModel, DaysSummingToZeroLeaveEverythingAlone) {
  // The second period's 0.4 days round to 0, so the total is 0 and no day is simulated.
  OltjenRun r{.periods = {{0, 8, 2.8, 0, 0, 0}, {0.4, 9, 2.5, 0, 0, 0}}};
  r.text = "before";
  r.go();
  EXPECT_EQ(r.text, "before");
  EXPECT_EQ(r.BW, 300);
  for (double v : r.output.elements()) EXPECT_EQ(v, 0);
}

// Every failure ends the run with the failure's number and description as the whole text,
// and the failure reaches the caller; what was written before it stays.
TEST(OltjenModel, FailuresReplaceTheTextAndReachTheCaller) {
  struct Case {
    const char* name;
    OltjenRun run;
    int number;
    const char* text;
    int rowsWritten;
  } cases[] = {
      {"output table shorter than the run", OltjenRun{.outputRows = 2}, 9, "9Subscript out of range", 2},
      {"protein past the logarithm's limit", OltjenRun{.BW = 600, .iEBF = 20}, 5,
       "5Invalid procedure call or argument", 0},
      {"zero NEm", OltjenRun{.periods = {{3, 8, 0, 0, 1.2, 0}}}, 11, "11Division by zero", 0},
  };
  for (auto& c : cases) {
    OltjenRun& r = c.run;
    r.text = "earlier text\r\n";
    const double startBW = r.BW;
    EXPECT_EQ(ErrorOf([&] { r.go(); }), c.number) << c.name;
    EXPECT_EQ(r.text, c.text) << c.name;
    for (long d = 1; d <= 2; ++d)
      EXPECT_EQ(r.output(d, 1), d <= c.rowsWritten ? d : 0) << c.name << ", row " << d;
    // Checked only where no day was completed. With the short table, BW has already moved on to
    // the failing day's weight.
    if (c.rowsWritten == 0) {
      EXPECT_EQ(r.BW, startBW) << c.name;
    }
  }
}

TEST(OltjenModel, WeightOfTheFailingDayStaysInBW) {
  // The third day's weight is written before its row is found missing.
  OltjenRun full{};
  full.go();
  OltjenRun cut{.outputRows = 2};
  EXPECT_EQ(ErrorOf([&] { cut.go(); }), 9);
  EXPECT_EQ(cut.BW, full.output(3, 2));
  EXPECT_EQ(cut.output(2, 2), full.output(2, 2));
}

TEST(OltjenModel, GrowthMatrixMustHoldTwoDimensionsAndSixColumns) {
  // One array lacks the second dimension, the other the sixth column. The model is called directly
  // because Periods() builds six columns whatever the rows hold.
  rt::DoubleArray flat(0, 6);
  rt::DoubleArray fiveColumns(0, 1, 0, 5);
  for (long j = 1; j <= 5; ++j) fiveColumns(1, j) = kTwoPeriods[0][j - 1];
  for (const rt::DoubleArray* periods : {&flat, &fiveColumns}) {
    double BW = 300;
    rt::DoubleArray out(0, 5, 0, 7);
    std::string text = "x";
    EXPECT_EQ(ErrorOf([&] { growth::Oltjen().OltjenModel(BW, 5, 5, 1, 1, *periods, out, text, false, 0); }), 9);
    EXPECT_EQ(text, "9Subscript out of range");
    EXPECT_EQ(BW, 300);
  }
}

}  // namespace
