/*
 * Checks the cubic energy equations against both of their inverses, then the text conversions of
 * the window built on them. The numeric tests compare within 1e-6, since each inverse is
 * approximate, while the window tests compare exact three-decimal strings, so rounding and unit
 * factors count there.
 */
#include <gtest/gtest.h>

#include "app/shell/EnergyConversion.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using namespace ruvx;

TEST(MEFromNE, SmallestPositiveRealRootOfTheCubic) {
  struct Case {
    double nem, neg, expected;
  };
  const Case cases[] = {
      {2.0, 0, 2.961918429842},
      {2.0, 5.0, 2.961918429842},  // NEm decides whatever NEg is
      {0, 1.3, 2.896931335627},
      {-1, 1.3, 2.896931335627},
      {1.864576, 0, 2.8},
      {0, 0, 0},
      {-1, -2, 0},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(MEFromNE(c.nem, c.neg), c.expected, 1e-6) << "NEm " << c.nem << ", NEg " << c.neg;
}

// The library polishes its roots to about 1E-7.
TEST(MEFromNE, InvertsTheEnergyEquations) {
  // Each ME here must give a positive NEm and NEg, because the inverse returns 0 otherwise. At 1.5
  // NEg is still about 0.130; at 1.3 it is about -0.071 and would not come back.
  for (double me : {1.5, 2.2, 2.8, 3.3}) {
    EXPECT_NEAR(MEFromNE(NEmFromME(me), 0), me, 1e-6) << me;
    EXPECT_NEAR(MEFromNE(0, NEgFromME(me)), me, 1e-6) << me;
  }
  EXPECT_NEAR(NEmFromME(2.8), 1.864576, 1e-12);
  EXPECT_NEAR(NEgFromME(2.8), 1.2296544, 1e-12);
}

TEST(FindME, LaguerreOnTheRealLine) {
  ui::QtTestApp();
  ui::PromptScript script;
  EXPECT_NEAR(FindME(1.864576, 0), 2.8, 1e-6);
  EXPECT_NEAR(FindME(0, 1.2296544), 2.8, 1e-6);
  EXPECT_NEAR(FindME(2.0, 0), 2.961918429842, 1e-6);
  EXPECT_EQ(FindME(0, 0), 0);
  EXPECT_EQ(FindME(-1, -1), 0);
  // FindME also returns 0 after giving up with a message box, so an empty prompt list shows that
  // the zeros above came from the early return.
  EXPECT_TRUE(script.asked().empty());
}

TEST(EnergyConversionWindowFigures, METoNE) {
  struct Case {
    const char* me;
    EnergyOptions options;
    const char* nem;
    const char* neg;
  };
  // With the ionophore, 1.12 x 1.864576 = 2.0883 gives "2.088", and NEg is unchanged.
  const Case cases[] = {
      {"2.8", {}, "1.865", "1.230"},
      {"2.8", {false, true, true}, "2.088", "1.230"},
      {"1.27", {true, true, false}, "0.846", "0.558"},
      {"0.8", {}, "-0.107", "-0.619"},  // negative results stand as they are
  };
  for (const Case& c : cases) {
    std::optional<NetEnergyTexts> texts = ConvertMEToNEText(c.me, c.options);
    ASSERT_TRUE(texts) << c.me;
    EXPECT_EQ(texts->NEm, c.nem) << c.me;
    EXPECT_EQ(texts->NEg, c.neg) << c.me;
  }
  for (const char* nothing : {"", "0", "-2", "abc"}) EXPECT_FALSE(ConvertMEToNEText(nothing, {})) << nothing;
}

TEST(EnergyConversionWindowFigures, NEToME) {
  struct Case {
    const char* ne;
    EnergyOptions options;
    const char* me;
  };
  // The input is already rounded: 1.865 lies 0.000424 above the NEm of 2.8, which moves ME to
  // about 2.8005, hence "2.801".
  const Case cases[] = {
      {"1.865", {false, true, false}, "2.801"},
      {"2.088", {false, true, true}, "2.800"},
      {"1.230", {false, false, false}, "2.800"},
      {"1.230", {false, false, true}, "2.800"},  // the ionophore acts on NEm only
      {"0.846", {true, true, false}, "1.270"},
  };
  for (const Case& c : cases) {
    std::optional<std::string> me = ConvertNEToMEText(c.ne, c.options);
    ASSERT_TRUE(me) << c.ne;
    EXPECT_EQ(*me, c.me) << c.ne;
  }
  for (const char* nothing : {"", "0", "-1"}) EXPECT_FALSE(ConvertNEToMEText(nothing, {})) << nothing;
}

TEST(EnergyConversionWindowFigures, UnitSwitch) {
  // 2.8 / 2.204623 = 1.27006, and 1.270 x 2.204623 = 2.79987 rounds back to 2.800.
  EXPECT_EQ(ConvertEnergyUnitText("2.8", false), "1.270");
  EXPECT_EQ(ConvertEnergyUnitText("1.270", true), "2.800");
  EXPECT_EQ(ConvertEnergyUnitText("", true), "");
  EXPECT_EQ(ConvertEnergyUnitText("high", false), "high");
}

}  // namespace
