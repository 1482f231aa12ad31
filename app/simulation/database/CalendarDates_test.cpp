// Dates of a database past the program's calendar (the years 100 to 9999), and runs longer than
// any feeding: the run asks about the animal whose start, weighing or diet is so dated, or whose
// run would last longer than ten years, before it turns any of them into days, and Ignore passes
// over that animal alone.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/simulation/database/TestFeedlot.h"
#include "platform/runtime/Format.h"

namespace ruvx {
namespace {

using ui::Answer;

// N-1 in a pen of its own, fed the diets of its old pen, so that its diets are its alone; no
// animal without an adjusted final weight.
void Arrange(DatabaseRunHarness& h, const RunMode& mode) {
  h.execute("INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (4, 40, 'West', 1)");
  h.execute("INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, Metric, "
            "DietCost) SELECT 4, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, Metric, DietCost "
            "FROM Diet WHERE PenRecord = 1");
  h.execute("UPDATE Animal SET PenID = 40 WHERE AnimalRecord = 1");
  h.execute("UPDATE Animal SET FinalBW = 540 WHERE FinalBW IS NULL");
  // N-2 finishes at a weight it reaches, so that each animal reaches its end point: the log holds
  // only what the dates give it.
  h.execute("UPDATE Animal SET FinalBW = 480 WHERE AnimalRecord = 2");
  h.Use(mode);
}

// Every field of the records the run writes, but for N-1's.
std::vector<std::vector<rt::Variant>> OthersFigures(const DatabaseRunHarness& h) {
  std::vector<std::vector<rt::Variant>> all;
  for (const char* sql : {"SELECT * FROM Projection WHERE AnimalRecord <> 1 ORDER BY ProjectionRecord",
                          "SELECT * FROM Period WHERE AnimalRecord <> 1 ORDER BY PeriodRecord"})
    for (auto rs = h.open().openRecordSet(sql); !rs.eof(); rs.moveNext()) {
      all.emplace_back();
      for (int i = 0; i < rs.fieldCount(); ++i) all.back().push_back(rs.field(i));
    }
  return all;
}

QString Question(const std::string& description) {
  return QString::fromStdString("There was an error in the calculation\r\n   Code:  5\r\n   Description: " +
                                description + "\r\n   Source: RUVX");
}

TEST(CalendarDates, ADateOutsideTheCalendarIsAskedAboutAndIgnorePassesOverTheAnimal) {
  const struct {
    const char* date;
    rt::Variant value;
    const char* shown;
  } dates[] = {
      {"1e300", 1e300, "1E+300"},
      {"-1e300", -1e300, "-1E+300"},
      {"a text", std::string("NaN"), "NaN"},
      {"99-12-31", rt::DateTime::FromParts(100, 1, 1).serial() - 1, "-657435"},
      {"10000-01-01", rt::DateTime::FromParts(9999, 12, 31).serial() + 1, "2958466"},
  };
  const struct {
    const char* field;
    const char* update;
    const char* what;
    std::vector<const RunMode*> modes;
  } fields[] = {
      {"start", "UPDATE Animal SET iDate = ? WHERE AnimalRecord = 1", "The start date",
       {&kWholeFeeding, &kPeriodByPeriod, &kFeedRequirement}},
      {"weighing", "UPDATE Period SET PerDate = ? WHERE PeriodRecord = 2", "A weighing date",
       {&kPeriodByPeriod, &kFeedRequirement}},
      // The first diet, in force from the start.
      {"diet", "UPDATE Diet SET iDate = ? WHERE PenRecord = 4 AND iDate = 45292", "The start date of a diet",
       {&kWholeFeeding, &kPeriodByPeriod, &kFeedRequirement}},
  };
  for (const RunMode* mode : {&kWholeFeeding, &kPeriodByPeriod, &kFeedRequirement}) {
    std::vector<std::vector<rt::Variant>> plain;
    {
      DatabaseRunHarness h;
      Arrange(h, *mode);
      ASSERT_TRUE(h.Run()) << mode->name;
      ASSERT_TRUE(h.prompts.messages().empty()) << mode->name;
      ASSERT_TRUE(h.runLog.empty()) << mode->name;
      plain = OthersFigures(h);
      ASSERT_FALSE(plain.empty()) << mode->name;
    }
    for (const auto& field : fields) {
      for (const RunMode* of : field.modes) {
        if (of != mode) continue;
        for (const auto& date : dates) {
          const std::string name = std::string(mode->name) + ", " + field.field + " " + date.date;
          // A diet that begins after every weighing is no diet of a period: the period modes
          // never read it (nor a diet dated by a text, which the query's comparisons leave out).
          const bool read = mode == &kWholeFeeding || std::string(field.field) != "diet" ||
                            (date.value.isNumber() && date.value.toDouble() < 0);
          DatabaseRunHarness h;
          Arrange(h, *mode);
          h.open().execute(field.update, {date.value});
          h.prompts.answer(Answer::Ignore);
          ASSERT_TRUE(h.Run()) << name;
          EXPECT_EQ(OthersFigures(h), plain) << name;
          if (!read) {
            EXPECT_TRUE(h.prompts.messages().empty()) << name;
            continue;
          }
          EXPECT_EQ(h.prompts.messages(),
                    std::vector<QString>{Question(std::string(field.what) + " of animal N-1 (" + date.shown +
                                                  ") lies outside the years 100 to 9999")})
              << name;
          EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1"), 0) << name;
          EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE AnimalRecord = 1 AND (DOF IS NOT NULL OR pADG IS NOT "
                            "NULL OR k IS NOT NULL)"),
                    0)
              << name;
          const std::string line = std::string(field.field) != "diet" ? ". Not calculated"
                                   : mode == &kWholeFeeding            ? ". Feeding not calculated"
                                                                       : ". Period of Mar/01/2024 not calculated";
          EXPECT_EQ(h.runLog, "Animal:  1\r\n" + line + ": a date lies outside the years 100 to 9999 or is a text\r\n") << name;
        }
      }
    }
  }
}

// A text in a date field is no date the run reads, though it may name a day of the years: the
// question says which it is.
TEST(CalendarDates, ATextNamingADayIsNotSaidToLieOutsideTheYears) {
  const struct {
    const char* text;
    const char* description;
  } cases[] = {
      {"9999-12-31 23:59:59", "(9999-12-31 23:59:59) is a text; the run reads a date only as its number"},
      {"Mar/01/2024", "(Mar/01/2024) is a text; the run reads a date only as its number"},
      {"10000-01-01", "(10000-01-01) lies outside the years 100 to 9999"},
      {"99-12-31", "(99-12-31) lies outside the years 100 to 9999"},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    Arrange(h, kWholeFeeding);
    h.open().execute("UPDATE Animal SET iDate = ? WHERE AnimalRecord = 1", {std::string(c.text)});
    h.prompts.answer(Answer::Ignore);
    ASSERT_TRUE(h.Run()) << c.text;
    EXPECT_EQ(h.prompts.messages(),
              std::vector<QString>{Question(std::string("The start date of animal N-1 ") + c.description)})
        << c.text;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1"), 0) << c.text;
    EXPECT_EQ(h.runLog, "Animal:  1\r\n. Not calculated: a date lies outside the years 100 to 9999 or is a text\r\n")
        << c.text;
  }
}

// The question is the run's question about any failed step: Retry asks again, Abort ends the run
// before the allocation and keeps what the pens before wrote.
TEST(CalendarDates, RetryAsksAgainAndAbortEndsTheRun) {
  DatabaseRunHarness h;
  Arrange(h, kFeedRequirement);
  h.execute("UPDATE Animal SET iDate = 1e300 WHERE AnimalRecord = 1");
  h.prompts.answer(Answer::Retry);
  h.prompts.answer(Answer::Abort);
  EXPECT_FALSE(h.Run());
  EXPECT_EQ(h.prompts.messages(),
            std::vector<QString>(2, Question("The start date of animal N-1 (1E+300) lies outside the years 100 to 9999")));
  // S-1's pen came before N-1's and stays written.
  EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE DOF IS NOT NULL AND AnimalRecord = 1"), 0);
  EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE DOF IS NOT NULL AND AnimalRecord = 5"), 1);
  EXPECT_EQ(h.allocations, 0);
}

// A run whose days would pass the calendar's last day is asked about before its days are laid
// out: a diet of two thousand million days, an animal started late in the year 9999.
TEST(CalendarDates, ARunPastTheCalendarIsAskedAbout) {
  const struct {
    const char* name;
    const RunMode* mode;
    const char* update;
    std::string question;
    size_t asked;
    const char* log;
  } cases[] = {
      {"a long diet", &kWholeFeeding, "UPDATE Diet SET Days = 2e9 WHERE PenRecord = 4 AND iDate = 45292",
       "The run of animal N-1 would end after the year 9999: 2000000160 days from Jan/01/2024", 1,
       "Animal:  1\r\n. Feeding not calculated: the run would end after the year 9999\r\n"},
      {"a late start", &kWholeFeeding, "UPDATE Animal SET iDate = 2958435 WHERE AnimalRecord = 1",
       "The run of animal N-1 would end after the year 9999: 500 days from Dec/01/9999", 1,
       "Animal:  1\r\n. Feeding not calculated: the run would end after the year 9999\r\n"},
      // Each weighing before the start is a run of its own: the first is asked about, before
      // any period is simulated, and passes over the animal.
      {"a late start, period by period", &kPeriodByPeriod, "UPDATE Animal SET iDate = 2958435 WHERE AnimalRecord = 1",
       "The run of animal N-1 would end after the year 9999: 500 days from Dec/01/9999", 1,
       "Animal:  1\r\n. Not calculated: the run would end after the year 9999\r\n"},
  };
  for (const auto& c : cases) {
    DatabaseRunHarness h;
    Arrange(h, *c.mode);
    h.execute(c.update);
    for (size_t i = 0; i < c.asked; ++i) h.prompts.answer(Answer::Ignore);
    ASSERT_TRUE(h.Run()) << c.name;
    EXPECT_EQ(h.prompts.messages(), std::vector<QString>(c.asked, Question(c.question))) << c.name;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1"), 0) << c.name;
    EXPECT_EQ(h.runLog, c.log) << c.name;
  }
}

// A run of an animal longer than ten years (a diet of thousands of days; an animal started in
// the year 100 and weighed in the years 2024 and 9999) is asked about by animal, before any of
// its days are laid out or any period simulated; Ignore passes over the animal, and the others
// are calculated as before.
TEST(RunDays, ARunLongerThanTenYearsIsAskedAboutAndIgnorePassesOverTheAnimal) {
  const double year100 = rt::DateTime::FromParts(100, 1, 1).serial();
  const std::string fromYear100 = "UPDATE Animal SET iDate = " + rt::NumberText(year100) + " WHERE AnimalRecord = 1";
  const std::string lastWeighingIn9999 =
      "UPDATE Period SET PerDate = " + rt::NumberText(rt::DateTime::FromParts(9999, 12, 31).serial()) +
      " WHERE PeriodRecord = 3";
  const auto days = [&](int year, int month, int day) {
    return std::to_string(static_cast<long>(rt::DateTime::FromParts(year, month, day).serial() - year100));
  };
  const struct {
    const RunMode* mode;
    std::vector<std::string> updates;
    std::string question;
    const char* log;
  } cases[] = {
      // The diets' 30 + 60 + 100 days, the first made 3500 days longer.
      {&kWholeFeeding,
       {"UPDATE Diet SET Days = 3530 WHERE PenRecord = 4 AND iDate = 45292"},
       "The run of animal N-1 would last 3690 days from Jan/01/2024, longer than the 3653 days (ten years) a run of "
       "one animal may last",
       "Animal:  1\r\n. Feeding not calculated: the run would last longer than ten years\r\n"},
      // Ten years to the day is within the bound.
      {&kWholeFeeding, {"UPDATE Diet SET Days = 3493 WHERE PenRecord = 4 AND iDate = 45292"}, "", ""},
      // The first period's run, to its weighing and a day past it, is the first too long.
      {&kPeriodByPeriod,
       {fromYear100, lastWeighingIn9999},
       "The run of animal N-1 would last " + std::to_string(std::stol(days(2024, 3, 1)) + 1) +
           " days from Jan/01/100, longer than the 3653 days (ten years) a run of one animal may last",
       "Animal:  1\r\n. Not calculated: the run would last longer than ten years\r\n"},
      {&kFeedRequirement,
       {fromYear100, lastWeighingIn9999},
       "The run of animal N-1 would last " + days(2024, 3, 1) +
           " days, longer than the 3653 days (ten years) a run of one animal may last",
       "Animal:  1\r\n. Not calculated: the run would last longer than ten years\r\n"},
  };
  for (const auto& c : cases) {
    const std::string name = std::string(c.mode->name) + ", " + c.updates.front();
    std::vector<std::vector<rt::Variant>> plain;
    {
      DatabaseRunHarness h;
      Arrange(h, *c.mode);
      ASSERT_TRUE(h.Run()) << name;
      plain = OthersFigures(h);
    }
    DatabaseRunHarness h;
    Arrange(h, *c.mode);
    for (const std::string& update : c.updates) h.execute(update);
    h.prompts.answer(Answer::Ignore);
    ASSERT_TRUE(h.Run()) << name;
    EXPECT_EQ(OthersFigures(h), plain) << name;
    EXPECT_EQ(h.runLog, c.log) << name;
    if (c.question.empty()) {
      EXPECT_TRUE(h.prompts.messages().empty()) << name;
      EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1"), 1) << name;
      continue;
    }
    EXPECT_EQ(h.prompts.messages(), std::vector<QString>{Question(c.question)}) << name;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Projection WHERE AnimalRecord = 1"), 0) << name;
    EXPECT_EQ(h.count("SELECT Count(*) FROM Period WHERE AnimalRecord = 1 AND (DOF IS NOT NULL OR pADG IS NOT NULL OR "
                      "k IS NOT NULL)"),
              0)
        << name;
    // Not one day of the animal was laid out: the model ran for the other animals alone.
    for (const auto& call : h.model.Calls) EXPECT_LE(call.RDMI.size(), 1000u) << name;
  }
}

}  // namespace
}  // namespace ruvx
