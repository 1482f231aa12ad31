/*
 * Pins down the three parameter pages character by character: labels, units, column positions and
 * bold headings. A test fills a Fixture with box texts and flags, passes its inputs to a page
 * builder together with a Printout, and compares the result with literal text, usually split into
 * lines first. The inputs summary puts everything into the Printout, so its tests read Text(). The
 * economics and environment builders put only their heading there and return the body, so their
 * tests read the return value. Changing a label or a field width therefore means changing the
 * literals and line indexes here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "app/results/ParameterSummary.h"
#include "app/results/Printout.h"
#include "platform/runtime/Error.h"

namespace {

using ruvx::ParameterInputs;
using ruvx::Printout;

// Blank lines between two breaks are kept as empty entries, because the tests address lines by
// index. Text after the last break is added only when there is some, so "a\r\n\r\nb\r\n" gives
// "a", "", "b" with no fourth entry.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
    lines.push_back(text.substr(start, at - start));
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

// The inputs point at this object's own arrays and the text callback captures its address, so a
// Fixture must stay where it was built; a copy would still read the original's members.
struct Fixture {
  std::map<int, std::string> texts;
  // The period arrays run from 1 to 2, which leaves room for two growth periods; a larger count is
  // how the error test gets past their end.
  rt::Array<int32_t> days{1, 2}, animals{1, 2};
  rt::DoubleArray cost{1, 2}, me{1, 2}, rdmi{1, 2}, bcs{1, 2}, act{1, 2}, hide{1, 2};
  rt::DoubleArray settings{0, 18};
  ParameterInputs in;
  Fixture() {
    settings(0) = 1.12;  // NEm multiplier with an ionophore
    settings(1) = 1;
    settings(15) = 0.4536;
    in.ModelSettings = &settings;
    // A box that a test did not set reads as empty text. The lookup goes through count first so
    // that reading a box never adds an entry to the map.
    in.InputText = [this](int f) { return texts.count(f) ? texts[f] : std::string(); };
    // Column 0 is the row's label and other cells hold row plus column, so a value printed from
    // the wrong cell of a row shows up as a different number.
    in.EnvironmentCell = [](int r, int c) { return c == 0 ? "M" + std::to_string(r) : std::to_string(r + c); };
    in.PeriodDays = &days;
    in.PeriodAnimals = &animals;
    in.PeriodDietCost = &cost;
    in.PeriodME = &me;
    in.PeriodRDMI = &rdmi;
    in.PeriodBCS = &bcs;
    in.PeriodActivity = &act;
    in.PeriodHideCode = &hide;
    // Only period 1 is given figures, so tests that print a period row ask for one period.
    days(1) = 100;
    animals(1) = 50;
    cost(1) = 0.15;
    me(1) = 2.8;
    rdmi(1) = 100;
    bcs(1) = 5;
    act(1) = 1;
    hide(1) = 1;
  }
};

TEST(InputsSummary, MetricLayoutWithOnePeriod) {
  Fixture f;
  f.texts = {{0, "Jan/05/2026"}, {48, "7"}, {1, "250"}, {2, "550"}, {3, "300"}, {4, "400"},
             {51, "500"}, {52, "600"}, {5, "1"}};
  f.in.Check5 = {1, 0, 2, 1, 0};
  Printout out;
  ruvx::PrintInputsSummary(f.in, "Jan/05/2026 10:30", out);
  const auto lines = Lines(out.Text());
  // The time ends where the diet table's rule does (84 characters), so it fits a portrait line.
  EXPECT_EQ(lines[0], std::string(20, ' ') + "GROWING/FINISHING ANIMALS" + std::string(22, ' ') + "Jan/05/2026 10:30");
  // The title is 20 + 25 + 22 + 17 = 84 characters, the last 17 being the stamp.
  EXPECT_EQ(lines[0].size(), 84u);
  EXPECT_EQ(lines[1], "");
  EXPECT_EQ(lines[2], "***** BASIC INPUTS *****");
  EXPECT_EQ(lines[3], std::string(47, '-'));
  EXPECT_EQ(lines[4], "Initial Date                      : Jan/05/2026");
  EXPECT_EQ(lines[5], "Initial Age, months               :        7.0");
  // The colons of the block line up.
  EXPECT_EQ(lines[6], "Initial Shrunk Body Weight, kg    :     250.00");
  EXPECT_EQ(lines[7], "Final Full Body Weight, kg        :     550.00");
  EXPECT_EQ(lines[10], "Minimum Shrunk Body Weight, kg    :     500.00");
  EXPECT_EQ(lines[12], "Number of Growth Periods          : 1");
  EXPECT_EQ(lines[13], "Implants ?                        : Yes");
  EXPECT_EQ(lines[14], "Holstein breed ?                  : No");
  EXPECT_EQ(lines[15], "Diet ionophore ?                  : Yes");  // greyed counts as ticked
  for (int i = 4; i <= 15; ++i) EXPECT_EQ(lines[i].find(':'), 34u) << lines[i];
  EXPECT_EQ(lines[16], std::string(47, '-'));
  EXPECT_EQ(lines[17], "");
  EXPECT_EQ(lines[18], "***** DIET *****");
  EXPECT_EQ(lines[21], "                             ($/Kg DM)  (Mcal/kg)  (Mcal/kg)  (Mcal/kg)      (%)");
  // The ionophore box is greyed here and NEm prints as 1.86; with the box at 1, the same ME gives
  // 2.09 in the next test.
  EXPECT_EQ(lines[23], "  1         100        50      0.15        2.80       1.86       1.23      100.00");
  EXPECT_EQ(lines[23].size(), 81u);
  EXPECT_EQ(lines[24], std::string(84, '-'));
  EXPECT_EQ(lines[26], "***** ANIMAL *****");
  EXPECT_EQ(lines[28], "Period   BCS  Activity   Hide Code Comp Growth");
  EXPECT_EQ(lines[30], "  1     5.00    1.00          1    No");
  EXPECT_EQ(lines[31], std::string(46, '-'));
}

// The diet block's NEm and NEg are those of the ME it prints, worked out as a calculation does
// (the ionophore raises NEm), whatever the window last computed.
TEST(InputsSummary, NetEnergiesAreThoseOfThePrintedME) {
  struct Case {
    bool metric;
    int ionophore;
    double me;
    const char* row;  // ME, NEm and NEg as printed
  } cases[] = {
      {true, 1, 2.55, "   2.55       1.85       1.04"},  {true, 1, 2.80, "   2.80       2.09       1.23"},
      {true, 1, 3.05, "   3.05       2.32       1.41"},  {true, 0, 2.55, "   2.55       1.65       1.04"},
      {false, 1, 1.16, "   1.16       0.84       0.48"}, {true, 1, 0, "   0.00       0.00       0.00"}};
  for (const Case& c : cases) {
    Fixture f;
    f.texts[5] = "1";
    f.in.MetricUnits = c.metric;
    f.in.Check5[2] = c.ionophore;
    f.me(1) = c.me;
    Printout out;
    ruvx::PrintInputsSummary(f.in, "x", out);
    const auto lines = Lines(out.Text());
    // The search takes the first line that starts with "  1 ". That is the diet row, since the
    // animal block, whose row starts the same way, is printed after it.
    const auto row = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("  1 ", 0) == 0; });
    ASSERT_NE(row, lines.end());
    // The 29 characters from column 40 span the ME, NEm and NEg figures, leaving out the diet cost
    // before them and the relative DMI after them.
    EXPECT_EQ(row->substr(40, 29), c.row) << c.me << (c.metric ? " metric" : " English");
  }
}

// Box 5 holds the number of periods; left unset, it counts as none, and the page still finishes
// without an error.
TEST(InputsSummary, EnglishDropsShrunkLimitsAndEmptyCountPrintsHeadersOnly) {
  Fixture f;
  f.in.MetricUnits = false;
  Printout out;
  ruvx::PrintInputsSummary(f.in, "x", out);
  const std::string& t = out.Text();
  EXPECT_EQ(t.find("Shrunk Body Weight, kg"), std::string::npos);
  EXPECT_NE(t.find("Initial date                      : \r\n"), std::string::npos);
  EXPECT_NE(t.find("Initial Full Body Weight, lb      : "), std::string::npos);
  EXPECT_NE(t.find("($/lb DM)  (Mcal/lb)"), std::string::npos);
  EXPECT_EQ(t.find("  1   "), std::string::npos);  // no period rows
}

TEST(InputsSummary, PeriodCountBeyondTheArraysStopsAfterTheInputsBlock) {
  Fixture f;
  f.texts[5] = "3";
  Printout out;
  // Only the error's type is checked, not its number. The diet heading is already in the Printout
  // when the count of 3 fails, and the animal block's text must not follow.
  EXPECT_THROW(ruvx::PrintInputsSummary(f.in, "x", out), rt::Error);
  EXPECT_NE(out.Text().find("***** DIET *****"), std::string::npos);
  EXPECT_EQ(out.Text().find("Relative DMI"), std::string::npos);
  // Text that is no number also raises, but the basic inputs, down to the ionophore line, have
  // been printed by then.
  f.texts[5] = "abc";
  Printout other;
  EXPECT_THROW(ruvx::PrintInputsSummary(f.in, "x", other), rt::Error);
  EXPECT_NE(other.Text().find("Diet ionophore"), std::string::npos);
}

// Each label names the unit of its figure as the window's captions do: prices per kg or per lb
// of carcass or of shrunk weight, interest rates in % a year.
TEST(EconomicsPage, LabelsNameTheUnitsOfTheWindow) {
  Fixture f;
  f.texts = {{22, "1.9"}, {23, "7"},  {24, "30"}, {25, "9"},  {26, "8"},  {27, ".45"}, {28, "7"},  {29, "2"},
             {33, "18"},  {38, "100"}, {39, "3.5"}, {58, "600"}, {30, "2.9"}, {36, "3"},  {37, "2"},  {60, "3"},
             {57, "2.1"}, {49, "62"}, {50, "63"}, {59, "64"}, {35, "10"}, {34, "12"}, {56, "2"},  {55, "4"},
             {31, "15"},  {32, "20"}};
  // These differ from boxes 56 and 55, which hold 2 and 4, so the discount labels reveal which
  // source was used: 2.5 and 3.8 on the shrunk-weight basis, 2.0 and 4.0 on the carcass basis.
  f.in.MinDesiredYG = 2.5;
  f.in.MaxDesiredYG = 3.8;
  Printout out;
  const auto sbw = Lines(ruvx::PrintEconomicsPage(f.in, out));
  EXPECT_EQ(out.Text(), "***** ECONOMICAL PARAMETERS *****\r\n");
  const std::vector<std::string> expected = {
      std::string(81, '-'),
      "Purchase, $/kg                 :   1.90     Daily yardage charge, $/hd/d :   0.45",
      "In trucking cost, $/hd         :   7.00     Sale cost, $/hd              :   7.00",
      "In processing cost, $/hd       :  30.00     Expected death loss, %       :   2.00",
      "Interest rate on cattle, %/year:   9.00     Days to estimate death loss  :  18.00",
      "Interest rate on feed, %/year  :   8.00",
      std::string(81, '-'),
      "Background lot/stocker days    : 100.00     Yield grade end point        :   3.50",
      "Live SBW, kg                   :  600.0",
      "Select price, $/kg SBW         :   2.90     Choice price, $/kg SBW       :   3.00",
      "Bkgnd lot/stocker, $/kg SBW    :   2.00     Yield grade, $/kg SBW        :   3.00",
      "Sale SBW, $/kg SBW             :   2.10     Expected dressing, %         :  62.00",
      "",
      "Discounts: ",
      // On the shrunk-weight basis the thresholds are those of the window's last run.
      "YG < 2.5, $/cwt SBW            :  10.00     YG >= 3.8, $/cwt SBW         :  12.00",
      "Underweight, $/cwt SBW         :  15.00     Overweight, $/cwt SBW        :  20.00",
      std::string(81, '-')};
  EXPECT_EQ(sbw, expected);
  // Lines with two label and figure pairs must have their colons in columns 31 and 73. The length
  // test passes over single-pair lines and the "Discounts: " title. Checking the expected text is
  // enough, as the page was just found equal to it.
  for (size_t i = 1; i < expected.size(); ++i)
    if (expected[i].find(": ") != std::string::npos && expected[i].size() > 60) {
      EXPECT_EQ(expected[i].find(':'), 31u) << i;
      EXPECT_EQ(expected[i].rfind(':'), 73u) << i;
    }

  // English on the carcass basis (greyed counts as ticked), Choice- dressing.
  f.in.MetricUnits = false;
  f.in.Check6Carcass = 2;
  // Dressing choice 1 takes its percentage from box 50, so 63 replaces the 62 that choice 0 took
  // from box 49.
  f.in.DressingChoice = 1;
  Printout carcass;
  const auto c = Lines(ruvx::PrintEconomicsPage(f.in, carcass));
  ASSERT_EQ(c.size(), expected.size());
  const std::pair<size_t, std::string> changed[] = {
      {1, "Purchase, $/lb                 :   1.90     Daily yardage charge, $/hd/d :   0.45"},
      {8, "Live SBW, lb                   :  600.0"},
      {9, "Select price, $/lb carcass     :   2.90     Choice price, $/lb carcass   :   3.00"},
      {10, "Bkgnd lot/stocker, $/lb carcass:   2.00     Yield grade, $/lb carcass    :   3.00"},
      {11, "Sale SBW, $/lb carcass         :   2.10     Expected dressing, %         :  63.00"},
      // On the carcass basis the thresholds are the window's boxes.
      {14, "YG < 2.0, $/cwt carcass        :  10.00     YG >= 4.0, $/cwt carcass     :  12.00"},
      {15, "Underweight, $/cwt carcass     :  15.00     Overweight, $/cwt carcass    :  20.00"}};
  std::vector<std::string> english = expected;
  // Only the listed lines are replaced, so the rest must read the same in both unit systems. The
  // figures do not change either: a purchase price of 1.90 stays 1.90 under $/lb.
  for (const auto& [i, line] : changed) english[i] = line;
  EXPECT_EQ(c, english);
}

TEST(EnvironmentPage, WeatherFileAndMonthlyTable) {
  Fixture f;
  Printout out;
  auto lines = Lines(ruvx::PrintEnvironmentPage(f.in, out));
  // With no file name in box 13 the page shrinks to four lines, the name giving way to "N/A" on
  // the first.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Weather data - Environment file (Metric): N/A");
  EXPECT_EQ(lines[1], std::string(89, '-'));
  EXPECT_EQ(lines[2], "Adjust NEm to heat/cold stress: No");
  EXPECT_EQ(lines[3], "Adjust DMI due to environment effect: No");

  f.texts[13] = "/home/user/data/weather/station/2025/daily-observations.wth";
  f.in.EnvironmentMetric = false;
  lines = Lines(ruvx::PrintEnvironmentPage(f.in, out));
  EXPECT_EQ(lines[0], "Weather data - Environment file (English):");
  EXPECT_EQ(lines[1], "ther/station/2025/daily-observations.wth");  // the last 40 characters

  // Check13 switches from the weather file to the monthly table, whose file name comes from box
  // 21.
  f.in.Check13 = 1;
  f.in.Check9 = 1;
  // A path of more than 89 characters leaves out whole folders to fit, its letters as they are.
  f.texts[21] = "/home/User/" + std::string(40, 'a') + "/" + std::string(40, 'B') + "/env.txt";
  lines = Lines(ruvx::PrintEnvironmentPage(f.in, out));
  EXPECT_EQ(lines[0], "Monthly Average - Environment file (English):");
  EXPECT_EQ(lines[1], "/home/.../" + std::string(40, 'B') + "/env.txt");
  EXPECT_EQ(lines[3], "Month  Tc, oF  Tp, oF  RH, %   HRS, h  Wind, mph  Mud, in  Hair Depth, in  Hair Coat Code");
  EXPECT_EQ(lines[5], "M1      2.00    3.00    4.00    5.00       6.00     7.00            8.00            9.00  ");
  EXPECT_EQ(lines[17], std::string(89, '-'));
  EXPECT_EQ(lines[18], "Adjust NEm to heat/cold stress: Yes");
}

}  // namespace

namespace {

// Neighbouring bold prints merge into one run, so the title, the blank line and the first heading
// are expected as a single entry. A regular print between them would split it.
TEST(ParameterPages, HeadingsAreTheBoldRuns) {
  Fixture f;
  f.texts = {{0, "Jan/05/2026"}, {5, "1"}};
  Printout inputs;
  ruvx::PrintInputsSummary(f.in, "Mar/05/2024 14:07", inputs);
  Printout economics;
  ruvx::PrintEconomicsPage(f.in, economics);
  Printout environment;
  ruvx::PrintEnvironmentPage(f.in, environment);
  std::vector<std::string> bold, all;
  for (const Printout* out : {&inputs, &economics, &environment}) {
    std::string joined;
    for (const Printout::Run& run : out->Runs()) {
      if (run.Bold) bold.push_back(run.Text);
      joined += run.Text;
    }
    // Joining the runs guards against text that reaches only one of the Printout's two stores.
    EXPECT_EQ(joined, out->Text());  // the runs hold the whole text, in order
  }
  EXPECT_EQ(bold, (std::vector<std::string>{
                      std::string(20, ' ') + "GROWING/FINISHING ANIMALS" + std::string(22, ' ') +
                          "Mar/05/2024 14:07\r\n\r\n***** BASIC INPUTS *****\r\n",
                      "***** DIET *****\r\n", "***** ANIMAL *****\r\n", "***** ECONOMICAL PARAMETERS *****\r\n",
                      "***** ENVIRONMENT *****\r\n"}));
}

}  // namespace
