// Two runs on one database, with a reason for the run to pass over an animal added between them:
// for every reason the run passes an animal over, in every mode that meets it, the animal keeps
// no figure of the first run, takes no share of its pen's feed, and its pen-mate is not given
// its feed without a word.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/allocation/FeedAllocation.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

using ui::Answer;


// Pen 10 holds N-1 and N-4, both arriving on 1 January 2024 and weighed on the same three days;
// each of its three diets records feed fed.
void TwoAnimalPen(DatabaseRunHarness& h) {
  h.execute("DELETE FROM Animal WHERE AnimalRecord IN (2, 3)");
  h.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) "
            "SELECT 4, PerDate, PerBW + 10, IspBWShrunk, Metric FROM Period WHERE AnimalRecord = 1");
  h.execute("INSERT INTO Feed (DietRecord, FeedName, DM, Price, AsFed) VALUES (2, 'Corn', 80, 0.2, 3000), "
            "(3, 'Corn', 80, 0.2, 5000)");
}

// N-4's allocated feed: that of its record that takes its share.
double AllocatedToN4(const DatabaseRunHarness& h) {
  return h.value(h.in.Option1 == 1 ? "SELECT Sum(cTotalDMI) FROM Period WHERE AnimalRecord = 4"
                                   : "SELECT Sum(cTotalDMI) FROM Projection WHERE AnimalRecord = 4 AND "
                                     "ProjectionRecord >= (SELECT FirstRecord FROM ProjectionRun)")
      .toDouble();
}

struct Reason {
  const char* name;
  std::vector<RunMode> modes;
  std::function<void(DatabaseRunHarness&)> passOver;  // done to N-1 between the runs
  // N-1's records that keep no figure; empty: all of them.
  const char* cleared = "";
  // Whether N-1 is passed over whole; else it shares by the periods the run did write.
  bool wholeAnimal = true;
};

TEST(PassedOver, AnAnimalPassedOverForAnyReasonKeepsNoFigureAndTakesNoShare) {
  const Reason reasons[] = {
      {"no adjusted final weight", {kFeedRequirement, kWholeFeeding, kPeriodByPeriod},
       [](DatabaseRunHarness& h) { h.execute("UPDATE Animal SET FinalBW = NULL WHERE AnimalRecord = 1"); }},
      {"a pen whose diets have no start", {kFeedRequirement, kWholeFeeding},
       [](DatabaseRunHarness& h) { h.execute("UPDATE Diet SET iDate = NULL WHERE PenRecord = 1"); }},
      {"a start outside the calendar", {kFeedRequirement, kWholeFeeding},
       [](DatabaseRunHarness& h) { h.execute("UPDATE Animal SET iDate = 1E7 WHERE AnimalRecord = 1"); }},
      {"a weighing outside the calendar", {kFeedRequirement, kPeriodByPeriod},
       [](DatabaseRunHarness& h) { h.execute("UPDATE Period SET PerDate = 1E7 WHERE PeriodRecord = 2"); }},
      {"a run longer than ten years", {kFeedRequirement, kPeriodByPeriod},
       [](DatabaseRunHarness& h) {
         h.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) "
                   "VALUES (1, 50000, 900, 1, 1)");
       }},
      {"an end point never reached", {kWholeFeeding, kPeriodByPeriod},
       [](DatabaseRunHarness& h) { h.execute("UPDATE Animal SET FinalBW = 5000 WHERE AnimalRecord = 1"); }},
      {"the growth model fails on every run of the animal", {kFeedRequirement, kWholeFeeding, kPeriodByPeriod},
       [](DatabaseRunHarness& h) {
         // N-1 is run first; its runs are those that start from its weight.
         long runs = 0;
         while (runs < static_cast<long>(h.model.Calls.size()) &&
                h.model.Calls[static_cast<size_t>(runs)].InitialSBW == h.model.Calls[0].InitialSBW)
           ++runs;
         // A failed run is not counted among the model's calls.
         h.model.BeforeRun = [runs, failed = std::make_shared<long>(0)](long) {
           if (++*failed <= runs) rt::Raise(rt::kDivisionByZero);
         };
       }},
      // Its last weighing passed over: it shares by the period before, and the days after that
      // period are its still.
      {"a last weighing that cannot be read", {kFeedRequirement},
       [](DatabaseRunHarness& h) { h.execute("UPDATE Period SET PerBW = 'heavy' WHERE PeriodRecord = 3"); },
       "PeriodRecord = 3"},
      // Its first two weighings before the pen's first diet: their runs find no diet.
      {"weighings without a diet", {kFeedRequirement},
       [](DatabaseRunHarness& h) {
         h.execute("UPDATE Animal SET iDate = 45000 WHERE AnimalRecord = 1");
         h.execute("UPDATE Period SET PerDate = PerDate - 292 WHERE PeriodRecord IN (1, 2)");
       },
       "PeriodRecord IN (1, 2)", false},
  };
  for (const Reason& reason : reasons) {
    for (const RunMode& mode : reason.modes) {
      SCOPED_TRACE(std::string(reason.name) + ", " + mode.name);
      DatabaseRunHarness h;
      TwoAnimalPen(h);
      h.Use(mode);
      std::vector<std::string> told;
      h.window.UpdateDataResult = [&h, &told](std::vector<std::string>& unshared) {
        AllocationOptions options;
        options.gainProjection = h.in.Option1 == 0;
        options.feedInterestRate = 9;
        AllocationHooks hooks;
        hooks.appendLog = [](const std::string&) {};
        hooks.tell = [&](const std::string& line) {
          told.push_back(line);
          unshared.push_back(line);
        };
        AllocateFeed(h.feedlot.path(), options, hooks);
      };
      const char* table = mode.option1 == 1 ? "Period" : "Projection";
      const std::string ofN1 = std::string(" FROM ") + table + " WHERE AnimalRecord = 1" +
                               (*reason.cleared ? std::string(" AND ") + reason.cleared : std::string());
      ASSERT_TRUE(h.Run());
      ASSERT_GT(h.value("SELECT Count(*)" + ofN1 + " AND cTotalDMI > 0").toDouble() +
                    h.value("SELECT Count(*)" + ofN1 + " AND pTotalDMI > 0").toDouble(),
                0);
      const double before = AllocatedToN4(h);
      ASSERT_GT(before, 0);

      reason.passOver(h);
      told.clear();
      for (int i = 0; i < 40; ++i) h.prompts.answer(Answer::Ignore);
      ASSERT_TRUE(h.Run());
      EXPECT_EQ(h.value("SELECT Count(*)" + ofN1 +
                        " AND (pTotalDMI IS NOT NULL OR cTotalDMI IS NOT NULL OR pPercentDMI > 0 OR NetReturn IS "
                        "NOT NULL OR DOF IS NOT NULL)")
                    .toDouble(),
                0);
      if (!reason.wholeAnimal) continue;
      // N-1 was in the pen on every day N-4 was: N-4 is given none of its feed, and the run's
      // notice names the feed that went to no animal, and N-1 (or that no animal of the pen was
      // calculated).
      EXPECT_LE(AllocatedToN4(h), before + 0.01);
      bool named = false;
      for (const std::string& line : told)
        named = named || (line.find("Pen 10: ") == 0 &&
                          ((line.find("passed over were in the pen") != std::string::npos &&
                            line.find("N-1") != std::string::npos) ||
                           line.find("none of its animals has a record") != std::string::npos));
      EXPECT_TRUE(named) << (told.empty() ? std::string("nothing told") : told[0]);
      ASSERT_FALSE(h.prompts.messages().empty());
      EXPECT_TRUE(h.prompts.messages().back().contains("Some of the feed fed went to no animal:\r\n\r\nPen 10: "));
    }
  }
}

}  // namespace
}  // namespace ruvx
