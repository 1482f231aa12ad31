#include "app/growing/AdjustedFinalWeight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <QTemporaryDir>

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

// The window's estimate only for the cattle the equations were fitted on, within their scale.
TEST(ComputeFrame, OutsideTheEquationsCattleOrScaleGivesNAAndSaysWhy) {
  struct Case {
    const char *hh, *age;
    Gender gender;
    std::string refusal;
  };
  const double tall = FrameScore(FrameEquation::Male, 165 / 2.54, 12);
  for (const Case& c : {Case{"120", "30", Gender::Heifer,
                             "the frame score equations are made for cattle of 5 to 21 months, not for a heifer of 30 months"},
                        Case{"100", "4.5", Gender::Bull,
                             "the frame score equations are made for cattle of 5 to 21 months, not for a bull of 4.5 months"},
                        Case{"165", "12", Gender::Steer,
                             "its frame score of " + rt::Format(tall, "0.00") + " lies outside the scale of 1 to 9"}}) {
    FrameEstimate e = ComputeFrame(c.hh, c.age, c.gender, true, Settings());
    EXPECT_EQ(e.frameText, "N/A") << c.refusal;
    EXPECT_EQ(e.afsbwText, "N/A");
    EXPECT_EQ(e.refusal, c.refusal);
    EXPECT_FALSE(CopyAFSBWToInput(e.afsbwText, false, Settings()));
  }
  EXPECT_GT(tall, 9);
  // The ends of the ages belong to the equations.
  for (const char* age : {"5", "21"}) EXPECT_TRUE(ComputeFrame("120", age, Gender::Steer, true, Settings()).refusal.empty());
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

// Ordered: a weight an earlier computation left, zero or not, is no input: each is given afresh.
TEST_F(AFSBWInDatabase, OrderedGivesEveryWeightAfresh) {
  db::Database d = t_.open();
  d.execute("UPDATE Animal SET cAFSBW = 0 WHERE AnimalID = '1'");
  d.execute("UPDATE Animal SET cAFSBW = 500 WHERE AnimalID = '3'");
  d.close();
  AFSBWOptions o = Options(t_.path(), AFSBWMethod::CarcassTraits, true, false, "1");
  ComputeAFSBWInDatabase(o);
  // The steer has no carcass traits but a hip height; the heifer has user input.
  EXPECT_DOUBLE_EQ(afsbw("1").toDouble(), 479.78);
  EXPECT_DOUBLE_EQ(afsbw("2").toDouble(), 1152);
  // The bull has neither (its fat was no carcass trait), so the 500 left before is gone.
  EXPECT_TRUE(afsbw("3").isEmpty());
}

// The fat the carcass traits give: EBF = 17.76207 + 4.68142 fat thickness (cm) + 0.01945 HCW (kg)
// + 0.81855 marbling score - 0.06754 loin muscle area (cm2), rounded as the queries round it.
double CarcassEBF(double backFat, double hcw, double marbling, double lma) {
  return std::nearbyint((17.76207 + 4.68142 * backFat + 0.01945 * hcw + 0.81855 * marbling - 0.06754 * lma) * 100) /
         100;
}

// Ordered: the user's final weight gives the weight afresh on every computation, the carcass
// comes next and hip height last, and the factor applies once to what the computation gave.
// So also in a database made from an earlier template, whose user-input queries filled only
// empty weights with a fixed 0.96.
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
          // a weight an earlier computation gave, and carcass traits that give another
          "INSERT INTO Animal (AnimalID, Sex, Metric, HCW, BackFat, LMA, Marbling, cAFSBW) VALUES "
          "('B', 'S', True, 350, 1.3, 85, 'Small', 480)",
          // nothing yet: the carcass gives it
          "INSERT INTO Animal (AnimalID, Sex, Metric, HCW, BackFat, LMA, Marbling) VALUES ('C', 'S', True, 330, 1.1, "
          "90, 'Modest')",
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
      EXPECT_DOUBLE_EQ(weight("B").toDouble(), Rule(350, CarcassEBF(1.3, 350, 5, 85)) * 1.05);
      EXPECT_DOUBLE_EQ(weight("C").toDouble(), Rule(330, CarcassEBF(1.1, 330, 6, 90)) * 1.05);
      EXPECT_DOUBLE_EQ(weight("D").toDouble(), 950 * 1.05);
      EXPECT_TRUE(weight("E").isEmpty());  // Null stays Null
    }
    // A corrected final weight takes effect on the next computation.
    base.open().execute("UPDATE Animal SET FinalBW = 650 WHERE AnimalID = 'A'");
    ComputeAFSBWInDatabase(o);
    EXPECT_DOUBLE_EQ(weight("A").toDouble(), 650 * 1.05);
  }
}

// The caption's order on the sample feedlot, for every method the frame may show and after a
// hip-height computation as on a fresh copy: animal 1 by its own final weight, animal 2 (its
// final weight taken away) by its carcass traits, animal 3 (final weight and carcass taken away)
// by its hip height. Hip height alone gave animal 2 the 475.27 that an ordered computation kept.
TEST(AFSBWOrdered, FollowsTheCaptionWhateverTheMethodAndAnEarlierComputation) {
  ui::QtTestApp();
  const double hip3 = std::nearbyint(AFSBWFromFrameScore(FrameEquation::Male,
                                                         FrameScore(FrameEquation::Male, 119.0 / 2.54, 10)) * 100) / 100;
  for (AFSBWMethod method : {AFSBWMethod::HipHeight, AFSBWMethod::CarcassTraits, AFSBWMethod::UserInput,
                             AFSBWMethod::EBFAndHCW, AFSBWMethod::YGAndHCW}) {
    for (bool afterHipHeight : {false, true}) {
      SCOPED_TRACE(std::to_string(static_cast<int>(method)) + (afterHipHeight ? " after hip height" : " fresh"));
      QTemporaryDir folder;
      const std::string path = folder.filePath("SampleFeedlot.mdb").toStdString();
      std::filesystem::copy_file(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", path);
      {
        db::Database d = db::Database::Open(path);
        d.execute("UPDATE Animal SET FinalBW = Null WHERE AnimalRecord IN (2, 3)");
        d.execute("UPDATE Animal SET HCW = Null, BackFat = Null, LMA = Null WHERE AnimalRecord = 3");
      }
      auto weight = [&path](int record) {
        return db::Database::Open(path).openRecordSet("SELECT cAFSBW FROM Animal WHERE AnimalRecord = ?", {record}).field(0);
      };
      if (afterHipHeight) {
        ComputeAFSBWInDatabase(Options(path, AFSBWMethod::HipHeight, false, false, "1"));
        ASSERT_DOUBLE_EQ(weight(2).toDouble(), 475.27);
      }
      ComputeAFSBWInDatabase(Options(path, method, true, false, "1"));
      EXPECT_DOUBLE_EQ(weight(1).toDouble(), 565.73);  // 589.3 full x 0.96
      EXPECT_DOUBLE_EQ(weight(2).toDouble(), 458.73);
      EXPECT_NEAR(weight(3).toDouble(), hip3, 1e-9);
    }
  }
}

// Hip height gives a weight only to the cattle its equations were fitted on (bulls, steers and
// heifers of 5 to 21 months) and only within the scale of 1 to 9; the others get none, by hip
// height alone or last in the order, and the words name each with its reason. The cow of 72
// months and 135 cm was given a frame score of 39.86 and 1357.4 kg.
TEST(AFSBWKinds, HipHeightOnlyForTheCattleOfItsEquations) {
  ui::QtTestApp();
  struct Animal {
    const char *id, *sex;
    double age, hipCm;
    const char* finalBW;  // shrunk, or "Null"
    bool hipWeight;       // hip height gives it a weight
    std::string refusal;  // the words' reason when it does not and has a hip height
  };
  const double tall = FrameScore(FrameEquation::Male, 165 / 2.54, 12);
  const double small = FrameScore(FrameEquation::Female, 90 / 2.54, 12);
  const std::string forAges = "the frame score equations are made for cattle of 5 to 21 months, not for ";
  const Animal animals[] = {
      {"cow-1", "C", 72, 135, "Null", false, "the frame score equations are made for bulls, steers and heifers, not for a cow"},
      {"heifer-30", "H", 30, 130, "Null", false, forAges + "a heifer of 30 months"},
      {"calf-3", "S", 3, 100, "Null", false, forAges + "a steer of 3 months"},
      {"bull-12", "B", 12, 130, "Null", true, ""},
      {"tall-12", "S", 12, 165, "Null", false, "its frame score of " + rt::Format(tall, "0.00") + " lies outside the scale of 1 to 9"},
      {"small-12", "h", 12, 90, "Null", false, "its frame score of " + rt::Format(small, "0.00") + " lies outside the scale of 1 to 9"},
      {"cow-2", "C", 72, 135, "560", false, "the frame score equations are made for bulls, steers and heifers, not for a cow"},
  };
  for (bool ordered : {false, true}) {
    SCOPED_TRACE(ordered ? "ordered" : "hip height");
    TestDatabase base;
    {
      db::Database d = base.open();
      for (const Animal& a : animals)
        d.execute("INSERT INTO Animal (AnimalID, Sex, Metric, Age, HipHeight, HCW, FinalBW, IsFinalBWShrunk) VALUES (?, "
                  "?, True, ?, ?, 300, " + std::string(a.finalBW) + ", True)",
                  {a.id, a.sex, a.age, a.hipCm});
      // A frame score the old queries left stays no longer.
      d.execute("UPDATE Animal SET cFrameScore = 39.86, cAFSBW = 1357.4 WHERE AnimalID = 'cow-1'");
    }
    std::vector<std::string> told;
    AFSBWOptions o = Options(base.path(), ordered ? AFSBWMethod::CarcassTraits : AFSBWMethod::HipHeight, ordered, false, "1");
    o.passedOver = [&told](const std::string& text) { told.push_back(text); };
    EXPECT_TRUE(ComputeAFSBWInDatabase(o));

    std::vector<std::string> expected;
    for (const Animal& a : animals) {
      SCOPED_TRACE(a.id);
      const rt::Variant weight = base.value("SELECT cAFSBW FROM Animal WHERE AnimalID = ?", {a.id});
      const rt::Variant frame = base.value("SELECT cFrameScore FROM Animal WHERE AnimalID = ?", {a.id});
      const bool userWeight = ordered && std::string(a.finalBW) != "Null";
      if (userWeight) {
        EXPECT_DOUBLE_EQ(weight.toDouble(), 560);
      } else if (a.hipWeight) {
        const FrameEquation male = FrameEquation::Male;
        EXPECT_NEAR(weight.toDouble(), AFSBWFromFrameScore(male, FrameScore(male, a.hipCm / 2.54, a.age)), 0.005);
        EXPECT_GE(frame.toDouble(), 1);
        EXPECT_LE(frame.toDouble(), 9);
      } else {
        EXPECT_TRUE(weight.isEmpty());
        EXPECT_TRUE(frame.isEmpty());
        expected.push_back("Animal " + std::string(a.id) + ": no AFSBW from hip height: " + a.refusal + ".");
      }
    }
    EXPECT_EQ(told, expected);
    // No fat below 0 from the weights that were given.
    EXPECT_EQ(base.value("SELECT Count(*) FROM Animal WHERE EBF < 0 OR CF < 0 OR cYG < 0").toDouble(), 0);
  }
}

// No EBF, CF or yield grade below 0 stays in the table: a final weight far above what the carcass
// holds gives a fat below 0, left empty with CF and the yield grade; a fat below 4.76 % gives a
// yield grade below 0, left empty alone. Each is named in words.
TEST(AFSBWKinds, NoFatOrYieldGradeBelowZeroIsLeft) {
  ui::QtTestApp();
  TestDatabase base;
  {
    db::Database d = base.open();
    d.execute("INSERT INTO Animal (AnimalID, Sex, Metric, HCW, FinalBW, IsFinalBWShrunk) VALUES ('heavy', 'S', True, "
              "150, 900, False)");
    d.execute("INSERT INTO Animal (AnimalID, Sex, Metric, HCW, FinalBW, IsFinalBWShrunk) VALUES ('lean', 'S', True, "
              "150, 658, True)");
    d.execute("INSERT INTO Animal (AnimalID, Sex, Metric, HCW, FinalBW, IsFinalBWShrunk) VALUES ('plain', 'S', True, "
              "330, 560, True)");
  }
  std::vector<std::string> told;
  AFSBWOptions o = Options(base.path(), AFSBWMethod::UserInput, false, false, "1");
  o.passedOver = [&told](const std::string& text) { told.push_back(text); };
  EXPECT_TRUE(ComputeAFSBWInDatabase(o));
  auto fat = [&base](const char* field, const char* id) {
    return base.value(std::string("SELECT ") + field + " FROM Animal WHERE AnimalID = ?", {id});
  };
  const auto ebf = [](double shrunk, double hcw) { return 28 - (0.891 * shrunk - (1.316 * hcw + 32.29)) / 14.26; };
  const double heavy = ebf(864, 150), lean = ebf(658, 150);
  ASSERT_LT(heavy, 0);
  for (const char* field : {"EBF", "CF", "cYG"}) EXPECT_TRUE(fat(field, "heavy").isEmpty()) << field;
  EXPECT_NEAR(fat("EBF", "lean").toDouble(), lean, 0.005);
  EXPECT_TRUE(fat("cYG", "lean").isEmpty());
  EXPECT_NEAR(fat("cYG", "plain").toDouble(), 0.127 * ebf(560, 330) - 0.604, 0.01);
  EXPECT_DOUBLE_EQ(fat("cAFSBW", "heavy").toDouble(), 864);  // the weight itself stands
  ASSERT_EQ(told.size(), 2u);
  const double heavyEBF = std::nearbyint(heavy * 100) / 100;
  EXPECT_EQ(told[0], "Animal heavy: the empty body fat of " + rt::Format(heavyEBF, "0.00") + " %, carcass fat of " +
                         rt::Format(std::nearbyint((heavy + 0.647) / 0.9246 * 100) / 100, "0.00") +
                         " % and yield grade of " + rt::Format(std::nearbyint((0.127 * heavy - 0.604) * 100) / 100, "0.00") +
                         " computed for it lie below 0; they are left empty.");
  EXPECT_EQ(told[1].rfind("Animal lean: the yield grade of -0.", 0), 0u) << told[1];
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
