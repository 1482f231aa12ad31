/*
 * Runs the growth model on one standard steer and variations of it, and checks the output table,
 * the text lines, the state left in the model and the errors raised. A WilliamsRun holds the
 * inputs; a test changes them through set or directly, calls go, and then reads table, text and
 * model. On the way in, OneBased and Table move the zero-based vectors to arrays whose data starts
 * at index 1. ModelProbe makes inherited state readable, and ErrorOf turns a raised rt::Error into
 * its number, so failing runs can be compared like any other result.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "growth/Williams.h"

namespace {

using Row = std::vector<double>;

// A Williams object whose state can be read after a run.
class ModelProbe : public growth::Williams {
 public:
  using Williams::CurrentPeriod;
  using Williams::PeriodEndDay;
  using Williams::PeriodEndWeight;
  using Williams::PeriodLength;
  using Williams::PhaseSwitch;
  using Williams::SwitchMaturity;
  using Williams::Time;
  using Williams::Y;
};

// The leading 0 fills index 0, so that the first value lands at index 1: {10, 5} becomes {0, 10,
// 5} with bounds 0 to 2.
rt::DoubleArray OneBased(const std::vector<double>& values) {
  std::vector<double> all{0};
  all.insert(all.end(), values.begin(), values.end());
  return rt::DoubleArray::of(all, 0);
}

// The data starts at (1, 1); row 0 and column 0 exist but are not assigned. A row may be shorter
// than columns but must not be longer, because columns is the upper bound of the second dimension.
rt::DoubleArray Table(const std::vector<Row>& rows, long columns) {
  rt::DoubleArray t(0, static_cast<long>(rows.size()), 0, columns);
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (std::size_t c = 0; c < rows[r].size(); ++c) t(static_cast<long>(r) + 1, static_cast<long>(c) + 1) = rows[r][c];
  return t;
}

// A steer of 250 kg and 15 % fat, mature at 600 kg: 60 days of linear gain at 1.2 kg/d, then
// 100 days on the curve 1.0 t + 0.002 t^2, run until it weighs 450 +- 1 kg; output points at
// days 30, 90 and 500.
struct WilliamsRun {
  // Counted from 1, as set does: index 3 is the starting Time, 4 the step, 8 and 9 the tolerances,
  // and 16 selects the long text lines.
  std::vector<double> coefficients = {10, 5, 0, 1, 0, 6, 0, 1e-4, 1e-4, 1, 4.5, 0.3, 0.1, 1, 1, 0, 5, 9, 0.5};
  // Counted from 1: index 1 is the mature weight, 3 the figure that opens each text line, 4 the
  // starting weight, 9 the end weight and 11 the number of periods, which may be less than the
  // rows in periods but not more.
  std::vector<double> animal = {600, 1, 17, 250, 15, 1, 0.5, 2, 450, 1.0, 2, 2, 3};
  // Columns are the kind (1 linear, 2 curve), end weight, days, linear gain, and the curve's
  // factors of t and t^2. An end weight or a number of days given as 0 is worked out from the
  // other columns.
  std::vector<Row> periods = {{1, 0, 60, 1.2, 0, 0}, {2, 0, 100, 0, 1.0, 0.002}};
  std::vector<double> points = {30, 90, 500};
  std::string format{};

  ModelProbe model{};
  rt::DoubleArray table{};
  std::string text{};

  // The index counts from 1 and must lie within the vector, since the access is unchecked. Any
  // kind other than 'C' selects animal. Returning the run lets changes be chained.
  WilliamsRun& set(char kind, int index, double value) {
    (kind == 'C' ? coefficients : animal)[index - 1] = value;
    return *this;
  }
  WilliamsRun& go() { return go(model, table, text); }
  // Runs these inputs on `on`, writing its outputs to `results` and `report`.
  WilliamsRun& go(growth::Williams& on, rt::DoubleArray& results, std::string& report) {
    std::vector<Row> pointRows;
    for (double p : points) pointRows.push_back({p});
    on.WilliamsModel(OneBased(coefficients), OneBased(animal), Table(periods, 6), Table(pointRows, 1), results,
                     report, format);
    return *this;
  }
  // Only text closed by a line break counts as a line, so a last line without its "\r\n" would be
  // missing from the result and fail the size checks.
  std::vector<std::string> lines() const {
    std::vector<std::string> result;
    for (std::size_t at = 0, end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
      result.push_back(text.substr(at, end - at));
    return result;
  }
};

// Returns 0 when f raises nothing, and leaves description alone in that case. Only rt::Error is
// caught; another exception passes through and fails the test.
int ErrorOf(const std::function<void()>& f, std::string* description = nullptr) {
  try {
    f();
  } catch (const rt::Error& e) {
    if (description) *description = e.description();
    return e.number();
  }
  return 0;
}

// Figures of runs worked through the model's equations independently of this code.
TEST(WilliamsModel, WorkedRunsGiveTheirOutputRows) {
  struct Case {
    const char* name;
    std::function<void(WilliamsRun&)> change;
    std::vector<Row> rows;  // output rows 1 and 2; row 3 (day 500) is never reached
    // The run stops at the first day end within 1 kg of 450. The steer weighs 447.84 kg on day 164
    // and 449.26 kg on day 165. With days of 1.2 the gain stays linear, so the stop comes at 250 +
    // 1.2 x 166.8 = 450.16 kg.
    double endTime;
    double endPeriod;
  } cases[] = {
      {"steer", [](WilliamsRun&) {},
       {{30, 286.0000000000011, 16.271795601989595, 5.099582736878469, 147.8878993694756, 5.040522570502403,
         146.1751545445697},
        {90, 353.86000000000223, 20.363541152088672, 5.827145156690433, 349.62870940142597, 5.603671222457648,
         336.2202733474589}},
       165, 2},
      {"tolerances of 1E-6: steps halved up to six times a day",
       [](WilliamsRun& r) { r.set('C', 8, 1e-6).set('C', 9, 1e-6); },
       {{30, 286.0000000000011, 16.271795601989595, 5.099582736878469, 147.8878993694756, 5.040522570502403,
         146.1751545445697},
        {90, 353.860000000003, 20.363661953083312, 5.827145156690435, 349.6287094014261, 5.602804320921235,
         336.1682592552741}},
       165, 2},
      {"steps of 0.3: days of 1.2 step over day 60, so period 1 never ends",
       [](WilliamsRun& r) { r.set('C', 4, 0.3); },
       {{30.00000000000005, 286.00000000000136, 16.24552315888676, 5.099592334847983, 122.39021603635159,
         5.040621143447919, 120.97490744275005},
        {89.9999999999995, 358.0000000000041, 21.108968860902582, 5.84094108214901, 292.0470541074505,
         6.166805544347035, 308.34027721735174}},
       166.8000000000006, 1},
      {"start at Time 0.25: the first Daily already counts a day", [](WilliamsRun& r) { r.set('C', 3, 0.25); },
       {{30.25, 286.0000000000011, 16.271795601989595, 5.090967269125164, 152.72901807375493, 5.232505151485655,
         156.97515454456965},
        {90.25, 353.86000000000223, 20.363541152088672, 5.827145156690433, 349.62870940142597, 5.603671222457648,
         336.2202733474589}},
       165.25, 2},
  };
  for (const auto& c : cases) {
    WilliamsRun r;
    c.change(r);
    r.go();
    ASSERT_EQ(r.table.lbound(1), 0) << c.name;
    ASSERT_EQ(r.table.ubound(1), 3) << c.name;
    ASSERT_EQ(r.table.ubound(2), 7) << c.name;
    for (long row = 0; row <= 3; ++row)
      for (long col = 0; col <= 7; ++col) {
        // Row 0, column 0 and the unreached row 3 are expected to be 0. The tolerance is relative,
        // so for them it shrinks to 0 and the cells must match exactly.
        double expected = (row >= 1 && row <= 2 && col >= 1) ? c.rows[row - 1][col - 1] : 0;
        EXPECT_NEAR(r.table(row, col), expected, 1e-9 * std::fabs(expected)) << c.name << " (" << row << ", " << col << ")";
      }
    EXPECT_NEAR(r.model.Time, c.endTime, 1e-9) << c.name;
    EXPECT_EQ(r.model.CurrentPeriod, c.endPeriod) << c.name;
    // One text line is written for each output point that was met; day 500 adds none.
    EXPECT_EQ(r.lines().size(), 2u) << c.name;
  }
}

TEST(WilliamsModel, EndOfTheLastPeriodDoesNotStopTheRun) {
  WilliamsRun r;
  r.go();
  EXPECT_EQ(r.model.PeriodEndDay(2), 160);
  EXPECT_EQ(r.model.Time, 165);  // five more days on the curve until 450 +- 1 kg
  // The curve adds up day by day: 322 kg plus the sum of 1.0 + 0.004 d over its days 1 to 105
  // gives 449.26. Putting t = 105 into the formula would give 449.05, so this figure also pins the
  // daily summing.
  EXPECT_NEAR(r.model.Y(2), 449.26, 1e-9);
  EXPECT_EQ(r.model.PhaseSwitch, 1);
  // 0.64474 of the mature 600 kg is 386.844 kg, the weight after 58 days on the curve, that is on
  // day 118.
  EXPECT_NEAR(r.model.SwitchMaturity, 0.6447400000000036, 1e-12);
}

TEST(WilliamsModel, TextLines) {
  struct Case {
    const char* name;
    // Goes into coefficient 16. With 1, the fifth and seventh table columns follow the fourth and
    // sixth in parentheses, as 147.888 does in "5.1 (147.9)", and the line ends with a space.
    double longText;
    const char* format;
    const char* first;
    const char* second;
  } cases[] = {
      {"short, 0.00", 0, "0.00", "17   30.00   286.00   16.27   5.10   5.04", "17   90.00   353.86   20.36   5.83   5.60"},
      {"long, 0.0", 1, "0.0", "17   30.0   286.0   16.3   5.1 (147.9)   5.0 (146.2) ",
       "17   90.0   353.9   20.4   5.8 (349.6)   5.6 (336.2) "},
      {"short, whole numbers", 0, "#", "17   30   286   16   5   5", "17   90   354   20   6   6"},
  };
  for (const auto& c : cases) {
    WilliamsRun r;
    r.set('C', 16, c.longText);
    r.format = c.format;
    // Old text must be replaced, not appended to; otherwise it would show up at the start of the
    // first line.
    r.text = "not kept";
    r.go();
    auto lines = r.lines();
    ASSERT_EQ(lines.size(), 2u) << c.name;
    EXPECT_EQ(lines[0], c.first) << c.name;
    EXPECT_EQ(lines[1], c.second) << c.name;
    EXPECT_EQ(r.text.substr(r.text.size() - 2), "\r\n") << c.name;
  }

  // No pattern: each figure's general text, up to 15 significant digits.
  WilliamsRun general;
  general.set('A', 3, 1234.5);
  general.go();
  // The table holds 286.0000000000011, which at 15 digits becomes 286.000000000001, so the
  // rounding residue stays visible in the text.
  const std::string start = "1234.5   30   286.000000000001   16.2717956019896   ";
  EXPECT_EQ(general.lines()[0].substr(0, start.size()), start);
}

TEST(WilliamsModel, PeriodsAreFilledInByStartval) {
  struct Case {
    const char* name;
    std::vector<Row> periods;
    // One figure for each period. In the second case (321 - 250) / 1.2 = 59.17 gives 59 days and
    // (450 - 321) / 1.1 = 117.27 gives 117, ending on day 176. In the third, 0.002 t^2 + t = 440 -
    // 322 has its root at 98.57, cut to 98.
    Row endWeight, length, endDay;
  } cases[] = {
      {"end weights from gain x days and from the curve",
       {{1, 0, 60, 1.2, 0, 0}, {2, 0, 100, 0, 1.0, 0.002}}, {322, 442}, {60, 100}, {60, 160}},
      {"days from the weight difference and the gain, truncated",
       {{1, 321, 0, 1.2, 0, 0}, {1, 450, 0, 1.1, 0, 0}}, {321, 450}, {59, 117}, {59, 176}},
      {"days of a curve from its root, truncated", {{1, 322, 60, 0, 0, 0}, {2, 440, 0, 0, 1.0, 0.002}},
       {322, 440}, {60, 98}, {60, 158}},
      {"given end weight and days are kept, days truncated", {{1, 330, 61.9, 5, 0, 0}, {1, 460, 80.5, 5, 0, 0}},
       {330, 460}, {61, 80}, {61, 141}},
  };
  for (const auto& c : cases) {
    WilliamsRun r;
    r.periods = c.periods;
    r.go();
    for (long p = 1; p <= 2; ++p) {
      EXPECT_NEAR(r.model.PeriodEndWeight(p), c.endWeight[p - 1], 1e-9) << c.name << ", period " << p;
      EXPECT_EQ(r.model.PeriodLength(p), c.length[p - 1]) << c.name << ", period " << p;
      EXPECT_EQ(r.model.PeriodEndDay(p), c.endDay[p - 1]) << c.name << ", period " << p;
    }
  }
}

TEST(WilliamsModel, KonMaxMin) {
  growth::Williams w;
  struct KonCase {
    // With ncon 1 the rows compare whole parts cut toward zero, so -0.5 and 0.5 agree. With ncon 2
    // the difference must be strictly below tol: 0.4 passes against 0.5, but 0.5 does not. The row
    // with ncon 3 gives 0 even for equal values.
    double var1, var2, ncon, tol;
    double result;
  } kon[] = {
      {3.9, 3.2, 1, 0, 1},   {5, 5, 2, 0, 0},      {-0.5, 0.5, 1, 0, 1}, {4, 5, 1, 0, 0},
      {5.4, 5, 2, 0.5, 1},   {5.5, 5, 2, 0.5, 0},  {4.5, 5, 2, 0.5, 0},  {5, 5, 3, 10, 0},
  };
  for (const auto& c : kon)
    EXPECT_EQ(w.Kon(c.var1, c.var2, c.ncon, c.tol), rt::Variant(c.result))
        << "Kon(" << c.var1 << ", " << c.var2 << ", " << c.ncon << ", " << c.tol << ")";

  EXPECT_EQ(w.Max(2, 2.0), rt::Variant(2.0));
  EXPECT_EQ(w.Max(3, 2), rt::Variant(3));
  EXPECT_EQ(w.Min(3, 2), rt::Variant(2));
  EXPECT_EQ(w.Min(-1, 2), rt::Variant(-1));
  // A tie gives the second argument: an empty value equals 0.
  EXPECT_TRUE(w.Max(rt::Variant(), 0).isNumber());
  EXPECT_TRUE(w.Min(0, rt::Variant()).isEmpty());
  // Texts compare by their characters, and a number is below any text.
  EXPECT_EQ(w.Max("b", "a"), rt::Variant("b"));
  EXPECT_EQ(w.Max(100, "1"), rt::Variant("1"));
}

TEST(WilliamsModel, FailuresReachTheCallerAndLeaveTheOutputsUnwritten) {
  struct Case {
    const char* name;
    std::function<void(WilliamsRun&)> change;
    // 9 is a subscript out of range, 11 a division by zero, 6 an overflow and 5 an invalid
    // argument. The curve case gives 5 because t - 0.002 t^2 peaks at 125 kg, short of the 178 kg
    // from 322 to 500, so its root would be that of a negative number.
    int number;
  } cases[] = {
      {"Coefficients short of index 19", [](WilliamsRun& r) { r.coefficients.pop_back(); }, 9},
      {"vAnimal short of index 13", [](WilliamsRun& r) { r.animal.pop_back(); }, 9},
      {"FlagCount below OutputCount", [](WilliamsRun& r) { r.set('C', 2, 2); }, 9},
      {"StateCount below 6", [](WilliamsRun& r) { r.set('C', 6, 5).set('C', 1, 5); }, 9},
      {"WorkSize below StateCount", [](WilliamsRun& r) { r.set('C', 1, 5); }, 9},
      {"PeriodCount above the period rows", [](WilliamsRun& r) { r.set('A', 11, 3); }, 9},
      {"vGrowth with fewer rows than stated", [](WilliamsRun& r) { r.periods.pop_back(); }, 9},
      {"an output point met by the first Daily", [](WilliamsRun& r) { r.points = {0, 90, 500}; }, 6},
      {"two output points met at one day end", [](WilliamsRun& r) { r.points = {30, 30.2, 500}; }, 6},
      {"a linear period with no gain to find its days",
       [](WilliamsRun& r) { r.periods[0] = {1, 322, 0, 0, 0, 0}; }, 11},
      {"a curve that never reaches its end weight",
       [](WilliamsRun& r) { r.periods[1] = {2, 500, 0, 0, 1.0, -0.002}; }, 5},
      {"a mature weight of 0", [](WilliamsRun& r) { r.set('A', 1, 0); }, 11},
  };
  for (const auto& c : cases) {
    WilliamsRun r;
    c.change(r);
    // A shape that no successful run here leaves behind: the upper bound of 1 would become 3 if
    // the outputs were written before the failure.
    r.table.redim(0, 1);
    r.text = "untouched";
    EXPECT_EQ(ErrorOf([&] { r.go(); }), c.number) << c.name;
    EXPECT_EQ(r.text, "untouched") << c.name;
    EXPECT_EQ(r.table.ubound(1), 1) << c.name;
  }
}

TEST(WilliamsModel, EndPointNeverMetEndsWithAnError) {
  // The weight stays at 250 kg, so an end weight of 1000 kg is never met.
  WilliamsRun r;
  // A gain of 0 is accepted here because end weight and days are both given, so no division by the
  // gain is needed to fill in the period.
  r.periods = {{1, 250, 10, 0, 0, 0}, {1, 250, 10, 0, 0, 0}};
  r.set('A', 9, 1000);
  r.text = "untouched";
  std::string description;
  EXPECT_EQ(ErrorOf([&] { r.go(); }, &description), 6);
  // Number 6 is also what an overflow gives, so the description is what identifies the day limit.
  EXPECT_EQ(description, "The end point was not reached within 100000 days");
  EXPECT_EQ(r.text, "untouched");
  EXPECT_EQ(r.model.Time, growth::Williams::kMaxDays);
}

TEST(WilliamsModel, EachRunStartsAfresh) {
  WilliamsRun steer;
  steer.go();

  // One object, created as callers create it, runs another animal first and then the steer.
  auto model = rt::CreateObject<growth::Williams>(growth::kWilliamsClassId);
  rt::DoubleArray table;
  std::string text;
  WilliamsRun other;
  // Step, text form, starting weight and number of periods all differ from the steer's, so that
  // anything carried over in the object, table or text could show in the next run.
  other.set('C', 4, 0.3).set('C', 16, 1).set('A', 4, 300).set('A', 11, 1);
  other.go(*model, table, text);
  // If both animals gave the same text, the comparison after the second run would prove nothing.
  ASSERT_NE(text, steer.text);
  WilliamsRun again;
  again.go(*model, table, text);
  EXPECT_EQ(table.elements(), steer.table.elements());
  EXPECT_EQ(text, steer.text);
}

}  // namespace
