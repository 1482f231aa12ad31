// The ration-information file, its command-line option and the texts a group gives the window.
#include "app/growing/RationFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QTemporaryDir>
#include <sys/resource.h>

#include <fstream>

namespace ruvx {
namespace {

// Reads ration files, some from the test data and some written on the spot, and checks what the
// reader stores in a RationGroupSet and what it leaves alone when it fails. ReadQORDAInfo fills
// the two counts and the set; the period cells, the report and the feed copy then draw on that set
// by a group number that starts at 1. Most refusals are checked by loading TwoGroups.Lst first and
// looking for its values afterwards. Written texts share one file name per folder, so each must be
// read before the next is written.
std::string Fixture(const char* name) { return std::string(RUVX_SOURCE_DIR) + "/app/growing/testdata/" + name; }

TEST(RationFile, TwoGroupsThreeFeeds) {
  RationGroupSet set;
  int32_t g = -1, f = -1;
  ASSERT_TRUE(ReadQORDAInfo(Fixture("TwoGroups.Lst"), g, f, set));
  EXPECT_EQ(g, 2);
  EXPECT_EQ(f, 3);
  EXPECT_TRUE(set.Metric);
  EXPECT_EQ(set.GroupNames(1), "Starter");
  EXPECT_EQ(set.GroupCodes(2), "F2");
  EXPECT_EQ(set.GroupValues[kGroupDays](2), 90);
  EXPECT_DOUBLE_EQ(set.GroupValues[kGroupHideCode](1), 2);
  EXPECT_DOUBLE_EQ(set.GroupValues[kGroupME](2), 3.1);
  // A group's feed table is indexed by row and then by feed slot, both used from 1: row 1 holds
  // the name, row 2 the % as DM and row 3 the cost. The names stand once in the file and are
  // repeated in each group's table.
  for (int group : {1, 2}) {
    EXPECT_EQ(set.GroupFeeds[group](1, 1), "Corn");
    EXPECT_EQ(set.GroupFeeds[group](1, 3), "Supplement");
  }
  EXPECT_EQ(set.GroupFeeds[1](2, 1), "65.5");
  EXPECT_EQ(set.GroupFeeds[1](3, 3), "0.4");
  EXPECT_EQ(set.GroupFeeds[2](2, 1), "80");
  EXPECT_EQ(set.GroupFeeds[2](3, 2), "0.08");
  // Tables are kept by group number, so with two groups only 1 and 2 are allocated.
  EXPECT_FALSE(set.GroupFeeds[0].hasElements());
  EXPECT_FALSE(set.GroupFeeds[3].hasElements());
}

// Binary mode keeps the line ends exactly as the case spells them. The stream is a temporary that
// closes at the end of its statement, so the file is complete before its path is returned.
std::string Write(const QTemporaryDir& dir, const std::string& text) {
  const std::string path = dir.filePath("r.Lst").toStdString();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

// Builds a metric file with one feed: 3 items in the head, 10 for each group, 1 feed name and 2
// figures for each group. Two groups thus give 3 + 20 + 1 + 4 = 28 items.
std::string Groups(int count) {
  std::string text = std::to_string(count) + ",1,#TRUE#\n";
  for (int k = 1; k <= count; ++k) text += "\"G" + std::to_string(k) + "\",\"C\",28,120,0.21,100,2.9,5,1.1,2\n";
  text += "\"Corn\"\n";
  for (int k = 1; k <= count; ++k) text += "\"100\",\"0.1\"\n";
  return text;
}

TEST(RationFile, FailuresLeaveTheSetAsItWas) {
  QTemporaryDir dir;
  struct Case {
    const char* name;
    std::string text;
  };
  // "Ends early" holds 17 of the 19 items its counts call for. In "huge counts" 2000000000 still
  // fits an int32_t, but the figures alone would be 15 * 2 * 2000000000 = 60000000000 items, so
  // the totals must not be worked out in 32 bits.
  const Case cases[] = {
      {"count not a number", "two,1,#TRUE#\n"},
      {"ends early", "1,2,#TRUE#\n\"A\",\"a\",1,2,3,4,5,6,7,8\n\"Corn\",\"Hay\"\n\"70\",\"0.05\"\n"},
      {"sixteen groups", Groups(16)},
      {"negative feeds", "0,-1,#TRUE#\n"},
      {"huge counts", "15,2000000000,#TRUE#\n"},
      {"empty file", ""},
  };
  for (const Case& c : cases) {
    // Each case starts from a freshly loaded set, so damage done by one refusal cannot hide in or
    // spoil the next.
    RationGroupSet set;
    int32_t g = 0, f = 0;
    ASSERT_TRUE(ReadQORDAInfo(Fixture("TwoGroups.Lst"), g, f, set));
    EXPECT_FALSE(ReadQORDAInfo(Write(dir, c.text), g, f, set)) << c.name;
    EXPECT_EQ(set.GroupNames(1), "Starter") << c.name;
    EXPECT_EQ(set.GroupFeeds[2](2, 1), "80") << c.name;
  }
  RationGroupSet set;
  int32_t g = 0, f = 0;
  EXPECT_FALSE(ReadQORDAInfo(Fixture("Short.Lst"), g, f, set));
  EXPECT_EQ(g, 1);  // both counts were read before the failure
  EXPECT_EQ(f, 2);
  EXPECT_FALSE(ReadQORDAInfo(Fixture("NoSuch.Lst"), g, f, set));
  // A pipe that no program writes, or a device that never ends, is refused before it is read.
  const std::string pipe = dir.filePath("Pipe.Lst").toStdString();
  // Opening a pipe for reading normally waits until a writer appears, so a reader that did not
  // look at the kind of file first would hang here instead of failing.
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // Both reads into this set failed, so it is filled now to give the loop a name to look for.
  ASSERT_TRUE(ReadQORDAInfo(Fixture("TwoGroups.Lst"), g, f, set));
  for (const std::string& path : {pipe, std::string("/dev/zero")}) {
    EXPECT_FALSE(ReadQORDAInfo(path, g, f, set)) << path;
    EXPECT_EQ(set.GroupNames(1), "Starter") << path;
  }
}

TEST(RationFile, FifteenGroupsAndZeroGroupsRead) {
  QTemporaryDir dir;
  RationGroupSet set;
  int32_t g = 0, f = 0;
  ASSERT_TRUE(ReadQORDAInfo(Write(dir, Groups(15)), g, f, set));
  EXPECT_EQ(set.GroupNames(15), "G15");
  EXPECT_EQ(set.GroupFeeds[15](2, 1), "100");
  // The same set goes from fifteen groups to none: a successful read replaces what was there, and
  // the upper bound of the names drops to 0.
  ASSERT_TRUE(ReadQORDAInfo(Write(dir, "0,2,#FALSE#\n\"Corn\",\"Hay\"\n"), g, f, set));
  EXPECT_EQ(g, 0);
  EXPECT_EQ(set.GroupNames.ubound(), 0);
  EXPECT_FALSE(set.Metric);
}

// A small file that states a huge feed count and holds that many unnamed feeds of 0 %: what is
// kept, and the peak of the memory taken while reading, grow with what the file holds, not with
// the sixteen groups the feed table could have. (The reading time is measured in
// bench/FileReading_bench.)
TEST(RationFile, AFileOfEmptyItemsTakesMemoryInProportionToItsSize) {
  QTemporaryDir dir;
  const int32_t feeds = 500000;
  for (int groups : {0, 1}) {
    std::string text = std::to_string(groups) + "," + std::to_string(feeds) + ",#TRUE#\n";
    if (groups == 1) text += "\"G\",\"C\",1,2,3,4,5,6,1,2\n";
    // One comma fewer than there are feeds gives that many empty names: two commas make three
    // items.
    text += std::string(static_cast<size_t>(feeds) - 1, ',') + "\n";
    for (int g = 0; g < groups; ++g) {
      for (int32_t k = 0; k < 2 * feeds; ++k) text += k == 0 ? "0" : ",0";
      text += "\n";
    }
    RationGroupSet set;
    int32_t g = 0, f = 0;
    const std::string path = Write(dir, text);
    // ru_maxrss is the highest use since the process began, in kilobytes on Linux, and never
    // falls. The text is therefore built and written before this first sample, so that only a new
    // peak reached while reading counts towards the limit of 300 * 1024.
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    ASSERT_TRUE(ReadQORDAInfo(path, g, f, set)) << groups;
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    // Sixteen feed tables of the stated size would take more than a gigabyte.
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 300 * 1024) << groups << ": kilobytes more at the peak";
    EXPECT_EQ(f, feeds);
    size_t kept = 0;
    for (const auto& table : set.GroupFeeds) kept += table.hasElements() ? table.size() : 0;
    // Rows run from 0 to 3 and slots from 0 to the feed count, so one group keeps 4 * 500001 =
    // 2000004 elements.
    EXPECT_EQ(kept, groups == 0 ? 0u : 4u * (feeds + 1)) << groups;
  }
}

// Cutting off the fraction would turn 1.5 into 1, and rounding halves up would turn 0.5 into 1;
// having both values as group count and as feed count rules out either way.
TEST(RationFile, CountsRoundHalfToEven) {
  QTemporaryDir dir;
  RationGroupSet set;
  int32_t g = 0, f = 0;
  // 0.5 rounds to 0 groups and 1.5 to 2 feeds, whose names are read and not kept.
  ASSERT_TRUE(ReadQORDAInfo(Write(dir, "0.5,1.5,#TRUE#\n\"Corn\",\"Hay\"\n"), g, f, set));
  EXPECT_EQ(g, 0);
  EXPECT_EQ(f, 2);
  ASSERT_TRUE(ReadQORDAInfo(Write(dir, "1.5,0.5,#TRUE#\n\"A\",\"a\",28,120,0.21,100,2.9,5,1.1,2\n"
                                       "\"B\",\"b\",1,1,1,1,1,1,1,1\n"),
                            g, f, set));
  EXPECT_EQ(g, 2);
  EXPECT_EQ(f, 0);
  EXPECT_EQ(set.GroupValues[kGroupDays](1), 28);
  EXPECT_EQ(set.GroupValues[kGroupDietCost](2), 1);
}

// A file is read item by item, however its items stand on lines; one that does not hold what it
// should is refused whole, in words that name the item and its line, and the window's set stays
// as it was.
TEST(RationFile, ItemsAreReadWhateverTheirLinesAndAFaultNamesTheItem) {
  QTemporaryDir dir;
  const std::string head = "1,2,#TRUE#\n";
  const std::string group = "\"A\",\"a\",28,120,0.21,100,2.9,5,1.1,2\n";
  const std::string names = "\"Corn\",\"Hay\"\n";
  const std::string figures = "\"70\",\"0.05\",\"30\",\"0.04\"\n";
  std::string oneALine = head + group + names + figures, oneLine = oneALine;
  // No item of these texts holds a comma, so swapping separators moves the items to other lines
  // without changing them.
  for (char& c : oneALine)
    if (c == ',') c = '\n';
  for (char& c : oneLine)
    if (c == '\n') c = ',';
  // The last line end is put back, since a comma there would open one more item.
  oneLine.back() = '\n';
  // The count is 3 for the head, 10 for the group, 2 names and 2 figures for each of the 2 feeds:
  // 3 + 10 + 2 + 4 = 19.
  const std::string nineteen = "; it should hold 19 items for its 1 group and 2 feeds";
  struct Case {
    std::string text;
    std::string fault;
  };
  // An empty fault marks a text that must be accepted. Items 4 to 13 are the group, 14 and 15 the
  // names, 16 to 19 the figures. A fault names the place where reading stops, not where the slip
  // was made: with only "Corn" given, "70" is taken as the second name, the figures move up by one
  // and item 19 is missing.
  const Case cases[] = {
      {head + group + names + figures, ""},
      {oneALine, ""},
      {oneLine, ""},
      {"\xEF\xBB\xBF" + head + "\r\n" + group + "\r\n" + names + figures, ""},
      {head + group + names + figures + "\n\r\n  \n", ""},  // empty lines at the end are no items
      {"two,1,#TRUE#\n", "item 1 (the group count) on line 1: \"two\" is not a count"},
      {"1,2,#TRUE#,4\n", "the file ends before item 5 (group 1's code)" + nineteen},
      {"1,2,metric\n",
       "item 3 (the units flag) on line 1: \"metric\" is no units flag (#TRUE# for metric figures, #FALSE# for English "
       "ones)"},
      // A value too many shifts the later ones until one cannot stand where it lands.
      {head + "\"A\",\"a\",28,120,0.21,100,2.9,5,1.1,2,9\n" + names + figures,
       "item 16 (group 1's % as DM of feed 1) on line 3: \"Hay\" is not a number"},
      {head + "\"A\",\"a\",many,120,0.21,100,2.9,5,1.1,2\n" + names + figures,
       "item 6 (group 1's days) on line 2: \"many\" is not a number"},
      {head + "\"A\",\"a\",28,,0.21,100,2.9,5,1.1,2\n" + names + figures,
       "item 7 (group 1's animals) on line 2: \"\" is not a number"},
      {head + "\"A\",\"a\",28,120,0.21,100,2.9,12,1.1,2\n" + names + figures,
       "item 11 (group 1's BCS) on line 2: \"12\" lies outside 1 to 9"},
      {head + "\"A\",\"a\",28,120,-0.21,100,2.9,5,1.1,2\n" + names + figures,
       "item 8 (group 1's diet cost) on line 2: \"-0.21\" is below 0"},
      {head + group + "\"Corn\"\n" + figures, "the file ends before item 19 (group 1's cost of feed 2)" + nineteen},
      {head + group + names + "\"170\",\"0.05\",\"30\",\"0.04\"\n",
       "item 16 (group 1's % as DM of feed 1) on line 4: \"170\" lies outside 0 to 100"},
      {head + group + names + "\"70\",\"0.05\",\"30\"\n", "the file ends before item 19 (group 1's cost of feed 2)" + nineteen},
      {head + group + names, "the file ends before item 16 (group 1's % as DM of feed 1)" + nineteen},
      {head + group + names + figures + "\"70\"\n", "item 20 on line 5 is one more than the 19 items of the file's groups and feeds"},
      {head + group + names + "\"70\",\"0.05\"x,\"30\",\"0.04\"\n",
       "item 17 (group 1's cost of feed 1) on line 4 is a quoted text without its closing quote or with text after it"},
      {"17,1,#TRUE#\n", "item 1 (the group count): the file holds 17 groups; at most 15 fit"},
      {"", "the file is empty"},
  };
  for (const Case& c : cases) {
    RationGroupSet set;
    int32_t g = 0, f = 0;
    ASSERT_TRUE(ReadQORDAInfo(Fixture("TwoGroups.Lst"), g, f, set));
    // The placeholder shows that a successful read clears the fault text rather than leaving it
    // untouched.
    std::string fault = "?";
    EXPECT_EQ(ReadQORDAInfo(Write(dir, c.text), g, f, set, fault), c.fault.empty()) << c.text;
    EXPECT_EQ(fault, c.fault) << c.text;
    if (c.fault.empty()) {
      EXPECT_EQ(set.GroupNames(1), "A") << c.text;
      EXPECT_EQ(set.GroupFeeds[1](1, 2), "Hay") << c.text;
      EXPECT_EQ(set.GroupFeeds[1](3, 2), "0.04") << c.text;
      EXPECT_DOUBLE_EQ(set.GroupValues[kGroupHideCode](1), 2) << c.text;
    } else {
      EXPECT_EQ(set.GroupNames(1), "Starter") << c.text;
    }
  }
}

TEST(RationFile, FileNameFromTheCommandLine) {
  // The name runs from /F' to the next quote, and the first such option wins. The capital F
  // matters, an option without its closing quote gives an empty name, and quotes elsewhere in the
  // line are ignored.
  const struct {
    const char* line;
    const char* name;
  } cases[] = {
      {"", ""},
      {"/data/a.RVX /F'C:\\rations\\pen 1.Lst'", "C:\\rations\\pen 1.Lst"},
      {"/F'x.Lst' /F'y.Lst'", "x.Lst"},
      {"/F''", ""},
      {"/data/a.RVX /F'C:\\rations\\pen 1.Lst", ""},
      {"/f'x.Lst'", ""},
      {"it's 'quoted' text", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(GetQORDAFileNameFromCommand(c.line), c.name) << c.line;
}

TEST(RationFile, PeriodCellsAndFeedsOfAGroup) {
  RationGroupSet set;
  int32_t g = 0, f = 0;
  ASSERT_TRUE(ReadQORDAInfo(Fixture("TwoGroups.Lst"), g, f, set));
  // The cells follow the columns of the period grid, not the order of the file: days, animals,
  // BCS, activity, hide code, relative DMI, energy and diet cost. The file has diet cost third,
  // here it comes last.
  const std::array<std::string, 8> expected = {"90", "118", "5.5", "1", "2", "98", "3.1", "0.18"};
  EXPECT_EQ(RationGroupPeriodCells(set, 2), expected);

  // A period of four slots takes the three feeds and has its fourth emptied; a period of two
  // grows to three, and every other period with it, keeping what it holds.
  PeriodFeedStore periods;
  for (auto& period : periods) period.redim(0, 3, 0, 4);
  // A leftover in the slot after the three feeds shows whether the copy clears what it does not
  // fill.
  periods[2](1, 4) = "Old feed";
  CopyRationGroupFeeds(set, 2, periods, 2);
  EXPECT_EQ(periods[2](1, 1), "Corn");
  EXPECT_EQ(periods[2](2, 1), "80");
  EXPECT_EQ(periods[2](3, 3), "0.4");
  EXPECT_EQ(periods[2](1, 4), "");
  EXPECT_EQ(FeedSlots(periods), 4);

  for (auto& period : periods) period.redim(0, 3, 0, 2);
  // Period 5 is not the target of the copy, so this entry survives only if growing the store
  // preserves the contents of the other periods.
  periods[5](1, 2) = "Kept";
  CopyRationGroupFeeds(set, 1, periods, 1);
  EXPECT_EQ(FeedSlots(periods), 3);
  for (const auto& period : periods) EXPECT_EQ(period.ubound(2), 3);
  EXPECT_EQ(periods[1](1, 3), "Supplement");
  EXPECT_EQ(periods[1](2, 3), "4.5");
  EXPECT_EQ(periods[5](1, 2), "Kept");
  EXPECT_EQ(RationGroupFeedCount(set, 1), 3);
}

TEST(RationFile, ReportOfAGroup) {
  RationGroupSet set;
  int32_t g = 0, f = 0;
  ASSERT_TRUE(ReadQORDAInfo(Fixture("TwoGroups.Lst"), g, f, set));
  set.GroupFeeds[1](1, 2) = "";  // a slot without a name is left out
  const std::vector<std::string> lines = RationGroupReport(set, 1);
  // The group's figures drop a leading zero, so 0.21 is written ".21", while the feed table uses
  // two fixed decimals and keeps it: 65.5 becomes "65.50" and 0.4 becomes "0.40".
  const std::vector<std::string> expected = {
      "Animal Information",
      "Metric unit",
      "Group Name            : Starter",
      "Group Code            : S1",
      "Days                  :  28",
      "Animals               :  120",
      "Diet cost, $/kg       :  .21",
      "Relative DMI          :  100",
      "Met. Energy, Mcal/kg  :  2.9",
      "Body Condition Score  :  5",
      "Physical Activity     :  1.1",
      "Hide code             :  2",
      "Diet Information",
      "Feed                % as DM  $/kg",
      std::string(35, '-'),
      "Corn                  65.50   0.12",
      "Supplement             4.50   0.40",
      std::string(35, '-'),
  };
  EXPECT_EQ(lines, expected);

  RationGroupSet english;
  ASSERT_TRUE(ReadQORDAInfo(Fixture("OneGroupEnglish.Lst"), g, f, english));
  // The lines keep their places in either units, so the fixed indexes below pick the unit line,
  // the diet cost, the energy and the head of the feed table; the set's units flag decides between
  // kg and lb in their labels.
  const std::vector<std::string> e = RationGroupReport(english, 1);
  EXPECT_EQ(e[1], "English unit");
  EXPECT_EQ(e[6], "Diet cost, $/lb       :  .09");
  EXPECT_EQ(e[8], "Met. Energy, Mcal/lb  :  1.3");
  EXPECT_EQ(e[13], "Feed                % as DM  $/lb");
}

}  // namespace
}  // namespace ruvx
