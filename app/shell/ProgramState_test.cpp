/*
 * These tests pin down the shell's process-wide state and the small start-up helpers that build a
 * caption, a command line and the disclaimer. The first two tests share the global
 * SimulationContext: one expects it untouched, the other leaves it sized for 80 days, so in one
 * process the first must run before the second. The start-up tests compare returned text with
 * literals, and the version with the one the build defines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/shell/ProgramState.h"
#include "app/shell/StartUp.h"
#include "growth/Tivaron.h"
#include "numerics/MathFunc.h"
#include "sysfolder/SystemFolder.h"

namespace {

TEST(ProgramState, EverythingStartsEmptyZeroAndFalse) {
  EXPECT_EQ(ruvx::PendingFilePath, "");
  EXPECT_EQ(ruvx::DisclaimerText, "");
  EXPECT_FALSE(ruvx::OpenByNameFlag || ruvx::BatchPrinting || ruvx::AutoStartDownload || ruvx::ObservedADGIsShrunk);
  EXPECT_FALSE(ruvx::MetricUnits || ruvx::BeefCattle || ruvx::DairyCattle || ruvx::UseImplants ||
               ruvx::HolsteinBreed || ruvx::UseIonophore);
  EXPECT_EQ(ruvx::FullToShrunkFactor, 0);
  const auto& c = ruvx::SimulationContext;
  EXPECT_EQ(c.SimulationDays, 0);
  EXPECT_EQ(c.EndPointDay.lbound(), 0);
  // Bounds are inclusive, so 0 to 9 makes ten end points, and the read of element 9 below touches
  // the last one.
  EXPECT_EQ(c.EndPointDay.ubound(), 9);
  EXPECT_EQ(c.EndPointPrice.ubound(), 9);
  EXPECT_EQ(c.EndPointDay(9), 0);
  EXPECT_FALSE(c.DailySBW.hasElements());
}

TEST(ProgramState, EachRunSizesTheDailySeriesAnew) {
  auto& c = ruvx::SimulationContext;
  c.SimulationDays = 120;
  c.SizeDailySeries();
  // SizeDailySeries does not touch this series, so the test must give it bounds before writing day
  // 5.
  c.DailyHideAdj.redim(0, 120);  // the group simulation's own
  c.DailyCETI(120) = 12.5;
  c.DailyPeriod(3) = 2;
  c.DailyHideAdj(5) = 1.1;

  // A later run of 80 days that fills no CETI: every day reads 0 and the series end at day 80.
  c.SimulationDays = 80;
  c.SizeDailySeries();
  EXPECT_EQ(c.DailyCETI.ubound(), 80);
  for (long day = 0; day <= 80; ++day) ASSERT_EQ(c.DailyCETI(day), 0) << day;
  // Day 3 lies inside both 0..120 and 0..80, so reading 0 instead of the earlier 2 shows that
  // resizing clears kept days, not just the tail.
  EXPECT_EQ(c.DailyPeriod(3), 0);
  EXPECT_EQ(c.DailyNEmAdj.ubound(), 80);
  EXPECT_EQ(c.DailyAnimals.ubound(), 80);
  EXPECT_EQ(c.DailyHideAdj.ubound(), 120);  // left to the group simulation
  EXPECT_EQ(c.DailyHideAdj(5), 1.1);
}

TEST(ProgramState, LibraryObjectsAreMadeOnceAndKept) {
  EXPECT_EQ(&ruvx::MathLibrary(), &ruvx::MathLibrary());
  EXPECT_EQ(&ruvx::GrowthModel(), &ruvx::GrowthModel());
  EXPECT_EQ(&ruvx::SystemFolders(), &ruvx::SystemFolders());
}

TEST(StartUp, CaptionFromTheProgramVersion) {
  EXPECT_EQ(ruvx::MainCaption({0, 9, 3}), "Bovalyx: BETA v. 0.9.3");
  EXPECT_EQ(ruvx::MainCaption({2, 1, 0}), "Bovalyx: v. 2.1.0");
  EXPECT_EQ(ruvx::MainCaption({1, 0, 30}), "Bovalyx: v. 1.0.30");
  const auto v = ruvx::ProgramVersion();
  EXPECT_EQ(std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.revision),
            RUVX_PROJECT_VERSION);
}

TEST(StartUp, TheWholeCommandLineIsOnePathOfTheBytesTheSystemGave) {
  // The last name is split into two literals because a hex escape swallows every hex digit after
  // it: the b of "byte" would join \xfe.
  const struct {
    std::vector<const char*> arguments;
    std::string line;
  } cases[] = {
      {{"ruvx"}, ""},
      {{"ruvx", "/data/My Pens/a.RVX"}, "/data/My Pens/a.RVX"},
      {{"ruvx", "/data/My", "Pens/a.RVX"}, "/data/My Pens/a.RVX"},
      {{"ruvx", "\"/data/a.RVX\""}, "\"/data/a.RVX\""},
      {{"ruvx", "/F'ration.Lst'"}, "/F'ration.Lst'"},
      // A name whose bytes are no text is carried whole.
      {{"ruvx", "/data/bad\xff\xfe" "byte.RVX"}, "/data/bad\xff\xfe" "byte.RVX"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ruvx::CommandLineOf(static_cast<int>(c.arguments.size()), c.arguments.data()), c.line);
    // StartedCommandLine has to follow CommandLineOf, since it returns the line from the latest
    // call.
    EXPECT_EQ(ruvx::StartedCommandLine(), c.line);
  }
}

TEST(StartUp, DisclaimerCoversEveryPointInOrder) {
  const std::string text = ruvx::kDisclaimerText;
  EXPECT_GT(text.size(), 900u);
  size_t at = 0;
  for (const char* point : {"\"as-is\"", "without any warranty", "technical judgments", "no responsibility",
                            "not guaranteed", "without notice", "merchantability", "particular purpose",
                            "non-infringement", "All rights reserved."}) {
    // Each search starts where the previous point was found, so a point that stands only earlier
    // in the text fails.
    size_t found = text.find(point, at);
    ASSERT_NE(found, std::string::npos) << point;
    at = found;
  }
}

}  // namespace
