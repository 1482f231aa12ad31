#include "app/growing/AdjustedFinalWeight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "app/allocation/EarlierTemplate.h"
#include "app/growing/TestDatabase.h"
#include "app/shell/TestStatusUser.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/Format.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

rt::DoubleArray Settings() {
  rt::DoubleArray s;
  s.redim(0, 18);
  s(13) = 0.96;   // full to shrunk
  s(14) = 0.891;  // shrunk to empty
  s(15) = 0.4536; // pounds to kilograms
  s(16) = 2.54;   // inches to centimetres
  return s;
}

TEST(ComputeFrame, SteerOfFourteenMonthsAndOneHundredTwentyCentimetres) {
  FrameEstimate e = ComputeFrame("120", "14", Gender::Steer, true, Settings());
  double HH = 120 / 2.54, d = 425.6;
  EXPECT_DOUBLE_EQ(e.frameScore, -11.548 + 0.4878 * HH - 0.0289 * d + 0.00001947 * d * d + 0.0000334 * HH * d);
  EXPECT_NEAR(e.frameScore, 3.40, 0.005);
  EXPECT_NEAR(e.afsbwKg, 479.78, 0.005);
  EXPECT_EQ(e.frameText, "3");
  EXPECT_EQ(e.afsbwText, "479.8");
  // The same animal in an English window: inches in, pounds out.
  FrameEstimate english = ComputeFrame(rt::Format(HH, "0.000000000000"), "14", Gender::Bull, false, Settings());
  EXPECT_NEAR(english.afsbwKg, 479.78, 0.005);
  EXPECT_EQ(english.afsbwText, rt::Format(english.afsbwKg / 0.4536, "0.0"));
}

TEST(ComputeFrame, HeifersUseTheFemaleEquationsAndNoGenderGivesZero) {
  FrameEstimate e = ComputeFrame("48", "12", Gender::Heifer, false, Settings());
  double HH = 48, d = 12 * 30.4;
  double FS = -11.7086 + 0.4723 * HH - 0.0239 * d + 0.0000146 * d * d + 0.0000759 * HH * d;
  EXPECT_DOUBLE_EQ(e.frameScore, FS);
  EXPECT_DOUBLE_EQ(e.afsbwKg, 293.2 + 26.7 * FS);
  FrameEstimate none = ComputeFrame("48", "12", Gender::None, false, Settings());
  EXPECT_EQ(none.frameText, "0");
  EXPECT_EQ(none.afsbwText, "0.0");
}

TEST(ComputeFrame, MissingHipHeightOrAgeShowsNA) {
  for (auto [hh, age] : {std::pair{"", "14"}, {"120", ""}, {"0", "14"}, {"120", "-3"}, {"abc", "14"}}) {
    FrameEstimate e = ComputeFrame(hh, age, Gender::Steer, true, Settings());
    EXPECT_EQ(e.frameText, "N/A") << hh << "/" << age;
    EXPECT_EQ(e.afsbwText, "N/A");
    // And nothing is copied from such a label.
    EXPECT_FALSE(CopyAFSBWToInput(e.afsbwText, false, Settings()));
  }
  rt::DoubleArray noFactor = Settings();
  noFactor(16) = 0;
  EXPECT_EQ(rt::ErrorOf([&] { ComputeFrame("120", "14", Gender::Steer, true, noFactor); }), 11);
}

TEST(CopyAFSBWToInput, ShrunkEstimateBecomesAFullWeightUnlessTheBoxIsShrunk) {
  EXPECT_EQ(CopyAFSBWToInput("550.0", false, Settings()), "572.9");
  EXPECT_EQ(CopyAFSBWToInput("550.0", true, Settings()), "550.0");
  rt::DoubleArray noFactor = Settings();
  noFactor(13) = 0;
  EXPECT_FALSE(CopyAFSBWToInput("550.0", false, noFactor));
}

TEST(ConvertToShrunkBW, EmptyShrunkFullOrFromTheCarcass) {
  rt::DoubleArray s = Settings();
  EXPECT_NEAR(ConvertToShrunkBW(0, 300, false, false, s), (408 + 30.26) / 0.891, 1e-12);
  EXPECT_NEAR(ConvertToShrunkBW(0, 300, false, false, s), 491.87, 0.005);
  EXPECT_DOUBLE_EQ(ConvertToShrunkBW(400, 300, false, false, s), 384);
  EXPECT_DOUBLE_EQ(ConvertToShrunkBW(400, 0, true, false, s), 400);
  EXPECT_DOUBLE_EQ(ConvertToShrunkBW(400, 0, true, true, s), 400 / 0.891);  // empty wins
  EXPECT_EQ(ConvertToShrunkBW(-5, 0, false, false, s), 0);
  s(14) = 0;
  EXPECT_EQ(ConvertToShrunkBW(0, 300, false, false, s), 0);
  EXPECT_EQ(ConvertToShrunkBW(400, 0, false, true, s), 0);
}

AFSBWOptions Options(const std::string& path, AFSBWMethod method, bool ordered, bool ribFat, const char* factor) {
  AFSBWOptions o;
  o.databasePath = path;
  o.method = method;
  o.ordered = ordered;
  o.ribFat = ribFat;
  o.factorText = factor;
  return o;
}

class AFSBWInDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    db::Database d = t_.open();
    // 1: metric steer with hip height; 2: English heifer; 3: metric bull, carcass only;
    // 4: metric steer without HCW; 5: metric steer with EBF 0.
    const char* rows[] = {
        "INSERT INTO Animal (AnimalID, Sex, Metric, Age, HipHeight, HCW, EBF) VALUES ('1', 'S', True, 14, 120, 350, 26)",
        "INSERT INTO Animal (AnimalID, Sex, Metric, Age, HipHeight, HCW, EBF, FinalBW, IsFinalBWShrunk) "
        "VALUES ('2', 'H', False, 12, 48, 700, 27, 1200, False)",
        "INSERT INTO Animal (AnimalID, Sex, Metric, HCW, EBF, rFAT) VALUES ('3', 'B', True, 330, 24, 30)",
        "INSERT INTO Animal (AnimalID, Sex, Metric, HCW, EBF) VALUES ('4', 'S', True, 0, 25)",
        "INSERT INTO Animal (AnimalID, Sex, Metric, HCW, EBF) VALUES ('5', 'S', True, 320, 0)",
    };
    for (const char* row : rows) d.execute(row);
  }
  rt::Variant afsbw(const char* id) { return t_.value("SELECT cAFSBW FROM Animal WHERE AnimalID = ?", {id}); }
  static double Rule(double hcwKg, double ebf) {
    return std::nearbyint(((1.316 * hcwKg + 32.29) + (28 - ebf) * 14.26) / 0.891 * 100) / 100;
  }
  TestDatabase t_;
};

TEST_F(AFSBWInDatabase, EBFAndHCWFillsOnlyAnimalsWithBoth) {
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::EBFAndHCW, false, false, "1");
  EXPECT_TRUE(ComputeAFSBWInDatabase(o));
  EXPECT_DOUBLE_EQ(afsbw("1").toDouble(), Rule(350, 26));
  EXPECT_DOUBLE_EQ(afsbw("3").toDouble(), Rule(330, 24));
  EXPECT_DOUBLE_EQ(afsbw("2").toDouble(), std::nearbyint(((1.316 * (700 * 0.4536) + 32.29) + 14.26) / 0.891 / 0.4536 * 100) / 100);
  EXPECT_TRUE(afsbw("4").isEmpty());
  EXPECT_TRUE(afsbw("5").isEmpty());
  // EBF was entered, not cleared, with this method.
  EXPECT_EQ(t_.value("SELECT EBF FROM Animal WHERE AnimalID = '1'").toDouble(), 26);
}

TEST_F(AFSBWInDatabase, RibFatGivesCarcassFatAndThenBodyFat) {
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::EBFAndHCW, false, true, "1");
  ComputeAFSBWInDatabase(o);
  double cf = 3.49 + 0.74 * 30, ebf = 0.9246 * cf - 0.647;
  EXPECT_DOUBLE_EQ(t_.value("SELECT CF FROM Animal WHERE AnimalID = '3'").toDouble(), cf);
  EXPECT_DOUBLE_EQ(t_.value("SELECT EBF FROM Animal WHERE AnimalID = '3'").toDouble(), ebf);
  EXPECT_DOUBLE_EQ(afsbw("3").toDouble(), Rule(330, ebf));
}

TEST_F(AFSBWInDatabase, HipHeightFillsMalesAndFemalesInTheirUnits) {
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::HipHeight, false, false, "1");
  ComputeAFSBWInDatabase(o);
  EXPECT_DOUBLE_EQ(afsbw("1").toDouble(), 479.78);
  FrameEstimate heifer = ComputeFrame("48", "12", Gender::Heifer, false, Settings());
  EXPECT_NEAR(afsbw("2").toDouble(), heifer.afsbwKg / 0.4536, 0.005);
  EXPECT_TRUE(afsbw("3").isEmpty());  // no hip height
  // EBF and CF follow from the weight and the carcass.
  EXPECT_NEAR(t_.value("SELECT EBF FROM Animal WHERE AnimalID = '1'").toDouble(),
              28 - (0.891 * 479.78 - (1.316 * 350 + 32.29)) / 14.26, 0.005);
}

TEST_F(AFSBWInDatabase, OrderedKeepsPresentValuesAndRecomputesZeros) {
  db::Database d = t_.open();
  d.execute("UPDATE Animal SET cAFSBW = 0 WHERE AnimalID = '1'");
  d.execute("UPDATE Animal SET cAFSBW = 500 WHERE AnimalID = '3'");
  d.close();
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::CarcassTraits, true, false, "1");
  ComputeAFSBWInDatabase(o);
  // The steer has no carcass EBF inputs but a hip height; the heifer has user input.
  EXPECT_DOUBLE_EQ(afsbw("1").toDouble(), 479.78);
  EXPECT_DOUBLE_EQ(afsbw("2").toDouble(), 1152);
  EXPECT_DOUBLE_EQ(afsbw("3").toDouble(), 500);
}

// Ordered: the user's final weight gives the weight afresh on every computation, a kept weight
// of an animal without one stays, the Conditional queries fill only what is empty, and the
// factor applies once to what the computation gave. So also in a database made from an earlier
// template, whose user-input queries filled only empty weights with a fixed 0.96.
TEST_F(AFSBWInDatabase, OrderedTakesFinalWeightsAfreshAndTheFactorOnce) {
  for (bool earlierTemplate : {false, true}) {
    SCOPED_TRACE(earlierTemplate ? "earlier template" : "present template");
    TestDatabase base;
    {
      db::Database d = base.open();
      if (earlierTemplate) LayEarlierTemplateQueries(d);
      const char* rows[] = {
          // a user's shrunk final weight over a weight an earlier computation gave
          "INSERT INTO Animal (AnimalID, Sex, Metric, FinalBW, IsFinalBWShrunk, cAFSBW) VALUES ('A', 'S', True, 600, True, 500)",
          // a kept weight without a final weight
          "INSERT INTO Animal (AnimalID, Sex, Metric, HCW, EBF, cAFSBW) VALUES ('B', 'S', True, 350, 26, 480)",
          // nothing yet: the carcass gives it
          "INSERT INTO Animal (AnimalID, Sex, Metric, HCW, EBF) VALUES ('C', 'S', True, 330, 24)",
          // a full final weight, shrunk by the window's factor
          "INSERT INTO Animal (AnimalID, Sex, Metric, FinalBW, IsFinalBWShrunk) VALUES ('D', 'H', True, 1000, False)",
          // no weight at all
          "INSERT INTO Animal (AnimalID, Sex, Metric) VALUES ('E', 'S', True)",
      };
      for (const char* row : rows) d.execute(row);
    }
    auto weight = [&base](const char* id) { return base.value("SELECT cAFSBW FROM Animal WHERE AnimalID = ?", {id}); };
    AFSBWOptions o = Options(base.path(), AFSBWMethod::EBFAndHCW, true, false, "1.05");
    o.fullToShrunkBW = 0.95;
    for (int computation = 1; computation <= 3; ++computation) {
      SCOPED_TRACE(computation);
      EXPECT_TRUE(ComputeAFSBWInDatabase(o));
      EXPECT_DOUBLE_EQ(weight("A").toDouble(), 600 * 1.05);
      EXPECT_DOUBLE_EQ(weight("B").toDouble(), 480);
      EXPECT_DOUBLE_EQ(weight("C").toDouble(), Rule(330, 24) * 1.05);
      EXPECT_DOUBLE_EQ(weight("D").toDouble(), 950 * 1.05);
      EXPECT_TRUE(weight("E").isEmpty());  // Null stays Null
    }
    // A corrected final weight takes effect on the next computation.
    base.open().execute("UPDATE Animal SET FinalBW = 650 WHERE AnimalID = 'A'");
    ComputeAFSBWInDatabase(o);
    EXPECT_DOUBLE_EQ(weight("A").toDouble(), 650 * 1.05);
    EXPECT_DOUBLE_EQ(weight("B").toDouble(), 480);
  }
}

// The user-input method recomputes every weight; the full weight is shrunk by the window's
// factor, and a user's own text of the query is run as it stands.
TEST_F(AFSBWInDatabase, UserInputShrinksByTheWindowsFactorAndRunsTheUsersOwnQuery) {
  TestDatabase base;
  db::Database d = base.open();
  d.execute("INSERT INTO Animal (AnimalID, Sex, Metric, FinalBW, IsFinalBWShrunk, cAFSBW) VALUES ('9', 'S', True, 600, False, 500)");
  d.close();
  AFSBWOptions o = Options(base.path(), AFSBWMethod::UserInput, false, false, "1");
  o.fullToShrunkBW = 0.97;
  ComputeAFSBWInDatabase(o);
  EXPECT_DOUBLE_EQ(base.value("SELECT cAFSBW FROM Animal").toDouble(), 582);

  const std::string own = "UPDATE Animal SET cAFSBW = Round(FinalBW * 0.9, 2) WHERE FinalBW > 0 AND IsFinalBWShrunk = False";
  base.open().storeQuery("UpdateAFSBWUserNotShrunk", own);
  std::string log;
  o.appendLog = [&log](const std::string& text) { log += text; };
  ComputeAFSBWInDatabase(o);
  ComputeAFSBWInDatabase(o);
  EXPECT_DOUBLE_EQ(base.value("SELECT cAFSBW FROM Animal").toDouble(), 540);
  EXPECT_EQ(base.open().queryText("UpdateAFSBWUserNotShrunk"), own);
  EXPECT_EQ(log, "Stored queries left as the database holds them (they differ from the template's): "
                 "UpdateAFSBWUserNotShrunk\r\n");
}

TEST_F(AFSBWInDatabase, NoMethodShowsTheMessageAndMissingQueriesAreSkipped) {
  {
    ui::PromptScript script;
    AFSBWOptions o = Options(t_.path(), AFSBWMethod::None, false, false, "2");
    EXPECT_FALSE(ComputeAFSBWInDatabase(o));
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], kNoAFSBWMethodMessage);
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
    EXPECT_TRUE(afsbw("1").isEmpty());  // step 10 did not run on the cleared values
  }
  db::Database d = t_.open();
  d.deleteQuery("UpdateAFSBWCarcassMetric");
  d.execute("UPDATE Animal SET BackFat = 0.5, LMA = 12, Marbling = 'Small' WHERE AnimalID IN ('1', '2')");
  d.close();
  ui::PromptScript script;
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::CarcassTraits, false, false, "1");
  EXPECT_TRUE(ComputeAFSBWInDatabase(o));
  // The metric rows lack their query; the English heifer gets hers from the carcass EBF.
  EXPECT_TRUE(afsbw("1").isEmpty());
  double ebf = t_.value("SELECT EBF FROM Animal WHERE AnimalID = '2'").toDouble();
  EXPECT_GT(ebf, 0);
  EXPECT_DOUBLE_EQ(afsbw("2").toDouble(),
                   std::nearbyint(((1.316 * (700 * 0.4536) + 32.29) + (28 - ebf) * 14.26) / 0.891 / 0.4536 * 100) / 100);
  EXPECT_TRUE(script.messages().empty());
  // No database at all: the computation stops there, saying so.
  EXPECT_EQ(rt::DescriptionOf([&] {
              ComputeAFSBWInDatabase(Options("/nowhere/none.mdb", AFSBWMethod::CarcassTraits, false, false, "1"));
            }),
            "Could not find file '/nowhere/none.mdb'.");
}


// A query of the file that would change the animals otherwise than the program's is not run,
// and the log says which and why, besides naming it among the user's own texts.
TEST_F(AFSBWInDatabase, ARefusedQueryIsLoggedWithWhatItWouldHaveChanged) {
  t_.open().storeQuery(
      "ComputeMarblingScores",
      "INSERT OR REPLACE INTO Animal (AnimalRecord, AnimalID, Sex, Metric) VALUES (1, 'X', 'S', True)");
  std::string log;
  std::vector<std::string> refused;
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::EBFAndHCW, false, false, "1");
  o.appendLog = [&log](const std::string& text) { log += text; };
  o.refused = [&refused](const std::string& text) { refused.push_back(text); };
  EXPECT_TRUE(ComputeAFSBWInDatabase(o));
  EXPECT_EQ(log, "Stored queries left as the database holds them (they differ from the template's): "
                 "ComputeMarblingScores\r\n"
                 "The stored query ComputeMarblingScores would insert rows into Animal, which the program's query of "
                 "that name does not do; it was not run.\r\n");
  // Told for the message at the end, too.
  EXPECT_EQ(refused, std::vector<std::string>{"The stored query ComputeMarblingScores would insert rows into Animal, "
                                              "which the program's query of that name does not do; it was not run."});
  EXPECT_EQ(t_.value("SELECT AnimalID FROM Animal WHERE AnimalRecord = 1").toText(), "1");
  EXPECT_DOUBLE_EQ(afsbw("1").toDouble(), Rule(350, 26));
}

// A statement the user cancels, or his Cancel between two steps, ends the computation: nothing
// it did stays, and the caller hears of the cancel.
TEST_F(AFSBWInDatabase, ACancelledStatementEndsTheComputationAndUndoesIt) {
  t_.open().execute("UPDATE Animal SET cAFSBW = 123, FinalBW = 600, IsFinalBWShrunk = True");
  // Each sets the column its template's query sets.
  const std::string endless = " = (WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT Max(x) FROM c)";
  struct Case {
    const char* query;
    const char* column;
    AFSBWMethod method;
    bool ordered;
  };
  for (const Case& c : {Case{"ComputeMrbfromIMF", "MrbIMF", AFSBWMethod::EBFAndHCW, false},
                        Case{"UpdateAFSBWUserShrunk", "cAFSBW", AFSBWMethod::UserInput, false},
                        Case{"UpdateAFSBWUserShrunk", "cAFSBW", AFSBWMethod::UserInput, true}}) {
    SCOPED_TRACE(std::string(c.query) + (c.ordered ? ", ordered" : ""));
    TestDatabase copy;
    ASSERT_TRUE(std::filesystem::copy_file(t_.path(), copy.path(), std::filesystem::copy_options::overwrite_existing));
    copy.open().storeQuery(c.query, "UPDATE Animal SET " + std::string(c.column) + endless);
    test::ScriptedCancel cancel;
    std::string log;
    AFSBWOptions o = Options(copy.path(), c.method, c.ordered, false, "1");
    o.appendLog = [&log](const std::string& text) { log += text; };
    EXPECT_EQ(rt::ErrorOf([&] { ComputeAFSBWInDatabase(o); }), db::kCanceled);
    EXPECT_EQ(copy.value("SELECT Count(*) FROM Animal WHERE cAFSBW = 123").toDouble(), 5);
  }
  // Cancel before the sixth step: the weights were cleared by then.
  int asked = 0;
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::UserInput, false, false, "1");
  o.cancelPressed = [&asked] { return ++asked == 6; };
  try {
    ComputeAFSBWInDatabase(o);
    ADD_FAILURE() << "not cancelled";
  } catch (const rt::Error& e) {
    EXPECT_TRUE(db::IsCancelled(e));
    EXPECT_EQ(AFSBWEndedText(e),
              "The operation was cancelled. The AFSBW computation ends here; the database is as it was before it.");
  }
  EXPECT_EQ(t_.value("SELECT Count(*) FROM Animal WHERE cAFSBW = 123").toDouble(), 5);
}

}  // namespace
}  // namespace ruvx
