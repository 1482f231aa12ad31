/*
 * Drives Tivaron's daily environment routine and its unit conversion, checking which days are
 * filled and with what, how far the date moves and which message or error ends a run. EnvRun
 * carries one call's arguments: a test sets its fields, runs call(), then reads the results back
 * from the same object. TempFile and Fixture supply the daily files. Days begin at a sentinel, so
 * a day that was passed over can be told from one that was written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "growth/MousePointer.h"
#include "growth/Tivaron.h"
#include "platform/runtime/Error.h"

namespace growth {
// Reaches the private conversion routine of Tivaron.
struct ConvertUnitTestAccess {
  // This works only while Tivaron grants friendship to this exact name in namespace growth, so the
  // struct cannot move into the unnamed namespace below.
  static double Convert(const rt::Variant& value, int16_t code) {
    return Tivaron::ConvertUnit(value, code);
  }
};
}  // namespace growth

namespace {

constexpr double kJan1 = 36892;  // 1 Jan 2001
constexpr double kUntouched = -99;
const char kNoData[] =
    "There is no data for the simulation period in the environmental datafile specified.";
const char kNoFile[] = "The environmental datafile specified does not exist";

std::string Fixture(const char* name) {
  return std::string(RUVX_SOURCE_DIR) + "/growth/testdata/" + name;
}

// A file of the test's own, removed when the test ends.
class TempFile {
 public:
  explicit TempFile(const std::string& text) {
    // Test cases run as parallel processes: the process id keeps their files apart.
    static int count = 0;
    path_ = (std::filesystem::temp_directory_path() /
             ("ruvx_env_" + std::to_string(getpid()) + "_" + std::to_string(++count) + ".csv"))
                .string();
    // The temporary stream closes at the end of this statement, so the text is written out before
    // a test reads it; binary mode keeps line endings exactly as given.
    std::ofstream(path_, std::ios::binary) << text;
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// One call's arguments. Day arrays 0..days start at kUntouched; period p holds the values
// 10p+1 ... 10p+6 for Tc, Wind, Tp, Mud, RHc and HRS.
struct EnvRun {
  explicit EnvRun(std::vector<int16_t> periodOfDay, std::vector<int16_t> sources) {
    days = static_cast<int32_t>(periodOfDay.size());
    period = rt::Array<int16_t>(0, days);
    for (int32_t i = 1; i <= days; ++i) period(i) = periodOfDay[i - 1];
    // Starts at 1 so that a period number indexes its source directly. Sources 0 and 1 take the
    // period's values, 2 reads the file, and the others tested, 3 and -1, leave the day alone.
    env = rt::Array<int16_t>::of(std::vector<int16_t>(sources), 1);
    const long periods = static_cast<long>(sources.size());
    for (rt::DoubleArray* a : {&tc, &wind, &tp, &mud, &rhc, &hrs}) {
      a->redim(0, days);
      a->fill(kUntouched);
    }
    double offset = 1;
    // List order sets the offset: pMud is fourth, so period 2 gets 10 x 2 + 4 = 24. day() reads
    // the results back in this same order.
    for (rt::DoubleArray* a : {&pTc, &pWind, &pTp, &pMud, &pRHc, &pHRS}) {
      a->redim(1, periods);
      for (long p = 1; p <= periods; ++p) (*a)(p) = 10 * p + offset;
      ++offset;
    }
  }

  void call(const std::string& file = {}) {
    growth::Tivaron tivaron;
    tivaron.EnvironmentalParameters(date, metric, envMetric, file, days, env, period, tc, pTc,
                                    wind, pWind, tp, pTp, mud, pMud, rhc, pRHc, hrs, pHRS, msg);
  }

  // Tc, Wind, Tp, Mud, RHc, HRS of day i.
  std::vector<double> day(int32_t i) const {
    return {tc(i), wind(i), tp(i), mud(i), rhc(i), hrs(i)};
  }

  double date = kJan1;
  // Units of the period arrays; envMetric gives those of the daily file.
  bool metric = true;
  bool envMetric = true;
  int32_t days = 0;
  rt::Array<int16_t> env, period;
  rt::DoubleArray tc, pTc, wind, pWind, tp, pTp, mud, pMud, rhc, pRHc, hrs, pHRS;
  // A non-empty start shows that a successful run leaves the message alone instead of clearing it.
  std::string msg = "before";
};

const std::vector<double> kUntouchedDay(6, kUntouched);

// Counts the requests for the default pointer while a test runs.
class PointerCount {
 public:
  PointerCount() {
    // The handler holds this object's address, so the destructor has to reinstall the previous one
    // before count disappears.
    previous_ = growth::SetDefaultPointerHandler([this] { ++count; });
  }
  ~PointerCount() { growth::SetDefaultPointerHandler(previous_); }
  int count = 0;

 private:
  growth::PointerHandler previous_;
};

TEST(ConvertUnit, EachCodeAndValuesThatAreNotNumbers) {
  struct Case {
    rt::Variant value;
    int16_t code;
    double expected;
  };
  // Unknown codes and values that are not numbers give 0 outright, not a converted 0: "warm" with
  // code 6 would otherwise give (0 - 32) x 5 / 9 = -17.8. Numeric text converts even with blanks
  // around it: " 1.5 " with code 3 gives 1.5 x 2.54 = 3.81.
  const Case cases[] = {
      {100.0, 0, 45.36},       {100.0, 1, 220.46}, {100.0, 2, 39.37},  {100.0, 3, 254.0},
      {100.0, 4, 62.14},       {100.0, 5, 160.93}, {212.0, 6, 100.0},  {100.0, 7, 212.0},
      {50.0, 6, 10.0},         {100.0, 8, 0.0},    {100.0, -1, 0.0},   {"212", 6, 100.0},
      {" 1.5 ", 3, 3.81},      {"warm", 6, 0.0},   {"", 7, 0.0},       {rt::Variant(), 3, 0.0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(growth::ConvertUnitTestAccess::Convert(c.value, c.code), c.expected, 1e-12)
        << "value " << c.value.toText() << " code " << c.code;
}

TEST(EnvironmentalParameters, PeriodValuesMetricOrEnglish) {
  // Day 1 period 1 (source 0), day 2 period 2 (source 1), day 3 period 3 (source 3),
  // day 4 period 4 (source -1).
  EnvRun metric({1, 2, 3, 4}, {0, 1, 3, -1});
  metric.call();
  EXPECT_EQ(metric.day(1), (std::vector<double>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(metric.day(2), (std::vector<double>{21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(metric.day(3), kUntouchedDay);
  EXPECT_EQ(metric.day(4), kUntouchedDay);
  EXPECT_EQ(metric.tc(0), kUntouched);
  EXPECT_EQ(metric.date, kJan1 + 4) << "skipped days count";
  EXPECT_EQ(metric.msg, "before");

  // English: 50 F and 70 F, 1 mile per hour, 1 inch of mud; RHc and HRS unconverted.
  EnvRun english({1, 1}, {0});
  english.metric = false;
  english.pTc(1) = 70;
  english.pTp(1) = 50;
  english.pWind(1) = 1;
  english.pMud(1) = 1;
  english.call();
  // Conversions come back rounded to one decimal, which is why exact comparison works: (70 - 32) x
  // 5 / 9 = 21.11 becomes 21.1, and 2.54 becomes 2.5.
  EXPECT_EQ(english.day(1), (std::vector<double>{21.1, 1.6, 10, 2.5, 15, 16}));
  EXPECT_EQ(english.day(2), english.day(1));
}

TEST(EnvironmentalParameters, DailyFileMetricAndEnglish) {
  EnvRun metric({1, 1, 1, 1}, {2});
  PointerCount pointer;
  metric.call(Fixture("environment_metric.csv"));
  EXPECT_EQ(metric.day(1), (std::vector<double>{-1.0, 12.5, -2.5, 2, 80, 4.5}));
  EXPECT_EQ(metric.day(2), (std::vector<double>{3.2, 8, -1.0, 2.5, 75, 6}));
  EXPECT_EQ(metric.day(3), (std::vector<double>{5.5, 10.1, 3.2, 0, 70, 7}));
  EXPECT_EQ(metric.day(4), (std::vector<double>{4.0, 0, 5.5, 0, 65, 8.25}));
  EXPECT_EQ(metric.date, kJan1 + 4);
  EXPECT_EQ(metric.msg, "before");
  // One request per call, not per day. The count is read before the English run, which shares this
  // counter.
  EXPECT_EQ(pointer.count, 1);

  EnvRun english({1, 1, 1}, {2});
  english.envMetric = false;
  english.call(Fixture("environment_english.csv"));
  EXPECT_EQ(english.day(1), (std::vector<double>{21.1, 1.6, 10, 2.5, 60, 5}));
  EXPECT_EQ(english.day(2), (std::vector<double>{100, 16.1, 0, 1.3, 55, 6}));
  EXPECT_EQ(english.day(3), english.day(2)) << "days after the last record repeat it";
  EXPECT_EQ(english.msg, "before");
}

// Each case: the file, the period of each day and the sources of the periods; then what MSG
// reads, how many days CurrentDate moved, and day by day what each day holds: '1' to '4' the
// record of that file date, 'p' its period's values, 'h' the day before held, '-' untouched.
TEST(EnvironmentalParameters, FileEdgeCases) {
  const char* kRecord[] = {"2001-01-01,1,2,3,4,5,6\n", "2001-01-02,11,12,13,14,15,16\n",
                           "2001-01-03,21,22,23,24,25,26\n", "2001-01-04,31,32,33,34,35,36\n"};
  auto values = [](int fileDay) {  // Tc, Wind, Tp, Mud, RHc, HRS of a record
    // A record's columns after the date are Tp, Tc, RHc, Wind, HRS and Mud, unlike the order of
    // day(). For file day 2, b is 10, so Tc is 12 and Tp is 11.
    const double b = 10.0 * (fileDay - 1);
    return std::vector<double>{b + 2, b + 4, b + 1, b + 6, b + 3, b + 5};
  };
  struct Case {
    const char* name;
    std::string file;
    std::vector<int16_t> periods;
    std::vector<int16_t> sources;
    const char* msg;
    int advanced;
    std::string days;
  };
  // On a file day, a record of that date is used, a later one waits while the day before is
  // repeated, and an earlier one ends the run with kNoData. Day 1 has nothing to repeat, so as a
  // file day it needs a record of its own. The file advances only on file days: with "1p-", day 2
  // takes period values, so on day 3 the next record is still 2 January and the run stops after
  // two days.
  const std::vector<Case> cases = {
      {"only record on the start date", kRecord[0], {1, 1, 1}, {2}, "before", 3, "1hh"},
      {"first record a day early", "2000-12-31,1,2,3,4,5,6\n", {1, 1}, {2}, kNoData, 0, "--"},
      {"records for days 1 and 4", std::string(kRecord[0]) + kRecord[3], {1, 1, 1, 1}, {2},
       "before", 4, "1hh4"},
      {"empty file on day 1", "", {1, 1}, {2}, kNoData, 0, "--"},
      {"empty file from day 2", "", {1, 2, 2}, {0, 2}, "before", 3, "phh"},
      {"first record after day 1", kRecord[1], {1, 1}, {2}, kNoData, 0, "--"},
      {"file starts late on a later file day", kRecord[2], {1, 2, 2, 2}, {0, 2}, "before", 4,
       "ph3h"},
      {"records of other periods are not skipped", std::string(kRecord[0]) + kRecord[1] + kRecord[2],
       {1, 2, 1}, {2, 0}, kNoData, 2, "1p-"},
      {"blank lines only", "\n  \r\n\n", {1}, {2}, kNoData, 0, "-"},
      {"record across lines", "2001-01-01,1,2,3\n4,5,6\n", {1}, {2}, "before", 1, "1"},
      {"no days", kRecord[0], {}, {2}, "before", 0, ""},
  };
  for (const Case& c : cases) {
    TempFile file(c.file);
    EnvRun run(c.periods, c.sources);
    PointerCount pointer;
    run.call(file.path());
    EXPECT_EQ(run.msg, c.msg) << c.name;
    EXPECT_EQ(run.date, kJan1 + c.advanced) << c.name;
    EXPECT_EQ(pointer.count, 1) << c.name;
    // Lives outside the day loop because 'h' leaves it unchanged, so the previous day's values are
    // expected again.
    std::vector<double> expected;
    for (int32_t i = 1; i <= run.days; ++i) {
      const char what = c.days[i - 1];
      if (what == '-') {
        expected = kUntouchedDay;
      } else if (what == 'p') {
        const double b = 10.0 * c.periods[i - 1];
        expected = {b + 1, b + 2, b + 3, b + 4, b + 5, b + 6};
      } else if (what != 'h') {
        expected = values(what - '0');
      }
      EXPECT_EQ(run.day(i), expected) << c.name << ", day " << i;
    }
  }
}

TEST(EnvironmentalParameters, NoFileNamedForAFileDay) {
  EnvRun run({1, 2}, {0, 2});
  PointerCount pointer;
  // An unnamed file is reported through the message, and only once a file day is reached, so day 1
  // is filled and counted first.
  run.call("");
  EXPECT_EQ(run.msg, kNoFile);
  EXPECT_EQ(run.day(1), (std::vector<double>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(run.day(2), kUntouchedDay);
  EXPECT_EQ(run.date, kJan1 + 1);
  EXPECT_EQ(pointer.count, 1);
}

TEST(EnvironmentalParameters, DatesWithATimeOfDay) {
  struct Case {
    double start;
    const char* file;
    const char* msg;
  };
  // Time of day takes part in the comparison. A noon start matches a 12:00 record but finds a
  // date-only one too early, and a record one second past midnight is too late for a midnight
  // start.
  const Case cases[] = {
      {kJan1 + 0.5, "2001-01-01 12:00,1,2,3,4,5,6\n", "before"},
      {kJan1 + 0.5, "\"2001-01-01 12:00:00\",1,2,3,4,5,6\n", "before"},
      {kJan1 + 0.5, "2001-01-01,1,2,3,4,5,6\n", kNoData},  // midnight is earlier
      {kJan1, "2001-01-01 00:00:01,1,2,3,4,5,6\n", kNoData},
  };
  for (const Case& c : cases) {
    TempFile file(c.file);
    EnvRun run({1}, {2});
    run.date = c.start;
    run.call(file.path());
    EXPECT_EQ(run.msg, c.msg) << c.file;
  }
}

// Faults of the file are run-time errors naming the file and line; the days before stay filled.
TEST(EnvironmentalParameters, BadFilesRaise) {
  struct Case {
    std::string path;
    int number;
    std::string text;   // part of the description
    int filledDays;     // days filled before the fault
  };
  TempFile badDate("2001-01-01,1,2,3,4,5,6\n01/02/2001,1,2,3,4,5,6\n");
  TempFile dateOnly("2001-01-01,1,2,3,4,5,6\n2001-01-02\n");
  TempFile openQuote("2001-01-01,1,2,3,4,5,6\n\"2001-01-02,1,2,3,4,5,6\n");
  TempFile noSuchDay("2001-02-30,1,2,3,4,5,6\n");
  const Case cases[] = {
      {Fixture("no_such_environment.csv"), rt::kFileNotFound, "no_such_environment.csv", 0},
      {Fixture(""), rt::kPathFileAccess, "testdata", 0},
      {Fixture("environment_short.csv"), rt::kInputPastEnd, "line 2 of", 1},
      {Fixture("environment_malformed.csv"), rt::kTypeMismatch, "line 2 of", 1},
      {Fixture("environment_malformed.csv"), rt::kTypeMismatch, "Tc \"cold\" is not a number", 1},
      {badDate.path(), rt::kTypeMismatch, "\"01/02/2001\" is not a date", 1},
      {dateOnly.path(), rt::kInputPastEnd, "has no values", 1},
      {openQuote.path(), rt::kTypeMismatch, "line 2 of", 1},
      {noSuchDay.path(), rt::kTypeMismatch, "not a date", 0},
  };
  for (const Case& c : cases) {
    EnvRun run({1, 1, 1}, {2});
    PointerCount pointer;
    try {
      run.call(c.path);
      ADD_FAILURE() << c.path << " raised nothing";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), c.number) << c.path;
      EXPECT_NE(e.description().find(c.text), std::string::npos) << e.description();
    }
    EXPECT_EQ(run.msg, "before") << c.path;
    EXPECT_EQ(run.date, kJan1 + c.filledDays) << c.path;
    for (int32_t i = c.filledDays + 1; i <= run.days; ++i)
      EXPECT_EQ(run.day(i), kUntouchedDay) << c.path << ", day " << i;
    // The pointer is asked back even when the call ends by an exception.
    EXPECT_EQ(pointer.count, 1) << c.path;
  }
}

TEST(EnvironmentalParameters, MissingFileFailsEvenWhenNoDayUsesIt) {
  EnvRun run({1}, {0});
  // A named file is opened before the first day is processed, so the failure leaves even this day,
  // which needs only period values, untouched.
  EXPECT_THROW(run.call(Fixture("no_such_environment.csv")), rt::Error);
  EXPECT_EQ(run.day(1), kUntouchedDay);
}

TEST(EnvironmentalParameters, IndexAndDateRangeFaults) {
  EnvRun noPeriod({1, 5}, {0});  // period 5 has no source
  try {
    noPeriod.call();
    ADD_FAILURE() << "raised nothing";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::kSubscriptOutOfRange);
  }
  EXPECT_EQ(noPeriod.date, kJan1 + 1);

  EnvRun lastDate({1, 1}, {0});
  lastDate.date = 2958465;  // 31 Dec 9999, the platform's last day
  try {
    lastDate.call();
    ADD_FAILURE() << "raised nothing";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::kOverflow);
  }
  // The day's values are written before the date is advanced: adding 1 to the last date overflows,
  // yet day 1 is filled and the date stays put.
  EXPECT_EQ(lastDate.day(1), (std::vector<double>{11, 12, 13, 14, 15, 16}));
  EXPECT_EQ(lastDate.date, 2958465);
}

}  // namespace
