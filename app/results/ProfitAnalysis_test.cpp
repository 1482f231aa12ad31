#include <gtest/gtest.h>

#include <cmath>

#include "app/results/ProfitAnalysis.h"
#include "platform/runtime/Error.h"

namespace {

using ruvx::ProfitInputs;
using ruvx::QuickSummaryInputs;

ProfitInputs Example() {
  ProfitInputs in;
  in.Be = 1;
  in.Step = 0.05;
  in.SalePrice = 2.80;
  in.PurchasePrice = 1.90;
  in.SoldSBW = 560;
  in.InitialSBW = 300;
  in.OtherCosts = 400;
  return in;
}

TEST(ProfitAnalysis, BreakevenEndPointAndTitleName) {
  EXPECT_EQ(ruvx::BreakevenEndPoint({false, false, true, false, false, false}), 3);
  EXPECT_EQ(ruvx::BreakevenEndPoint({false, false, false, false, false, true}), 0);
  EXPECT_EQ(ruvx::BreakevenName(3, 3.5), "YG = 3.5");
  EXPECT_EQ(ruvx::BreakevenName(4, 0), "BkGrd lot");
  ProfitInputs in = Example();
  in.Be = 0;
  EXPECT_TRUE(ruvx::ProfitAnalysisLines(in).empty());
  in.Be = 3;
  in.DesiredYG = 3.5;
  EXPECT_EQ(ruvx::ProfitAnalysisLines(in)[1], "***** PROFIT ANALYSIS ($/hd) FOR: YG = 3.5 *****");
}

TEST(ProfitAnalysis, MetricTableLayout) {
  const auto lines = ruvx::ProfitAnalysisLines(Example());
  ASSERT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "***** PROFIT ANALYSIS ($/hd) FOR: Select USDA *****");
  EXPECT_EQ(lines[2], std::string(69, '='));
  EXPECT_EQ(lines[3], "Sale                --- Purchase Price ($/kg SBW) ---");
  EXPECT_EQ(lines[4], "Price    1.75     1.80     1.85     1.90     1.95     2.00     2.05   ");
  EXPECT_EQ(lines[5], "      " + std::string(63, '-'));
  // Row 1 sells at 2.35, row 10 at the entered 2.80, row 20 at 3.30.
  EXPECT_EQ(lines[6].substr(0, 7), "2.35 | ");
  EXPECT_EQ(lines[15], "2.80 |   643.00   628.00   613.00   598.00   583.00   568.00   553.00 ");
  EXPECT_EQ(lines[25].substr(0, 7), "3.30 | ");
  for (size_t i = 4; i < lines.size(); ++i)
    if (i != 5) {
      EXPECT_EQ(lines[i].size(), 70u) << i;
    }
}

TEST(ProfitAnalysis, NeighbouringCellsDifferByOneStep) {
  const ProfitInputs in = Example();
  const auto grid = ruvx::ComputeProfitGrid(in);
  EXPECT_NEAR(grid[10][4], 2.80 * 560 - 1.90 * 300 - 400, 1e-9);
  EXPECT_NEAR(grid[7][3] - grid[7][4], 0.05 * 300, 1e-9);
  EXPECT_NEAR(grid[8][2] - grid[7][2], 0.05 * 560, 1e-9);
}

TEST(ProfitAnalysis, CarcassBasisAndUnshownEndPoint) {
  ProfitInputs in = Example();
  in.CarcassBasis = true;
  in.DressingPercent = 62.5;
  EXPECT_NEAR(ruvx::ComputeProfitGrid(in)[10][4], 2.80 * 350 - 570 - 400, 1e-9);
  // A column that is not shown holds zeros: nothing sold, no other costs.
  in.DressingPercent = 0;
  in.OtherCosts = 0;
  const auto grid = ruvx::ComputeProfitGrid(in);
  EXPECT_NEAR(grid[20][1], -1.75 * 300, 1e-9);
}

// A breakeven end point whose box is not ticked was not computed: no table of a sale of
// nothing, on either basis, but a line that says why.
TEST(ProfitAnalysis, NoTableForAnEndPointNotComputed) {
  ruvx::SimulationRecord record;
  record.SimulationDays = 10;
  record.SizeDailySeries();
  record.EndPointPrice(1) = 2.8;
  ruvx::ResultInputs inputs;
  inputs.ModelSettings = rt::DoubleArray(0, 18);
  inputs.ModelSettings(18) = 0.05;
  ruvx::SummaryColumns columns;
  columns.Shown[2] = true;
  for (int basis : {0, 1}) {
    inputs.CarcassBasis = basis;
    EXPECT_EQ(ruvx::ProfitAnalysisLines(ruvx::ProfitInputsOf(1, record, columns, inputs)),
              (std::vector<std::string>{"", "***** NO PROFIT ANALYSIS FOR: Select USDA (its end point is not ticked) *****"}))
        << basis;
    EXPECT_EQ(ruvx::ProfitAnalysisLines(ruvx::ProfitInputsOf(2, record, columns, inputs)).size(), 26u) << basis;
  }
}

// An interval that would step a price the user entered to 0 or below gives no table: nine steps
// below the sale price, three below the purchase price.
TEST(ProfitAnalysis, NoTableWhoseIntervalTakesAPriceToZero) {
  const struct {
    double step;
    const char* shown;  // empty: the table is printed
  } cases[] = {{0.05, ""}, {0.3, ""}, {0.32, "0.32"}, {0.63, "0.63"}, {1, "1.00"}};
  for (const auto& c : cases) {
    ProfitInputs in = Example();
    in.Step = c.step;
    const auto lines = ruvx::ProfitAnalysisLines(in);
    if (*c.shown == 0) {
      EXPECT_EQ(lines.size(), 26u) << c.step;
      continue;
    }
    const std::vector<std::string> told = {"", std::string("***** NO PROFIT ANALYSIS FOR: Select USDA (its price "
                                                           "interval of ") +
                                                   c.shown + " $/kg takes its prices to 0 or below) *****"};
    EXPECT_EQ(lines, told) << c.step;
  }
}

TEST(ProfitAnalysis, EnglishPricesAndFieldsThatDoNotFit) {
  rt::DoubleArray settings(1, 18);
  settings(15) = 0.4536;
  ProfitInputs in = Example();
  in.MetricUnits = false;
  in.Settings = &settings;
  const auto lines = ruvx::ProfitAnalysisLines(in);
  EXPECT_EQ(lines[3], "Sale                --- Purchase Price ($/lb SBW) ---");
  EXPECT_EQ(lines[4].substr(0, 13), "Price    0.79");  // 1.75 x 0.4536
  EXPECT_EQ(lines[15].substr(0, 16), "1.27 |   643.00 ");  // cells stay $/hd
  in.MetricUnits = true;
  in.SalePrice = 12;
  in.SoldSBW = 20000;
  const auto big = ruvx::ProfitAnalysisLines(in);
  EXPECT_EQ(big[15].substr(0, 15), " n/a |      n/a");
}

QuickSummaryInputs TwoEndPoints() {
  QuickSummaryInputs in;
  in.Id = "Lot 7";
  in.InitialWeight = "250";
  in.Age = "8";
  in.AdjustedFinalWeight = "560";
  in.ShownSlots = {1, 2};
  in.Slots[1] = {150, 1350, 1.6, 5.6, 850.5, 120.25};
  in.Slots[2] = {180, 1710, 1.5, 6.1, 930.75, -45.5};
  return in;
}

TEST(QuickSummary, ShortMetricHeadAndRunLine) {
  const QuickSummaryInputs in = TwoEndPoints();
  const std::string head = ruvx::QuickSummaryHead(in);
  EXPECT_EQ(head,
            "ID#---------- -iBW- -Age- -AFBW- ------Select----- ----Low Choice--- \r\n"
            "               kg     mo    kg   -DOF- -DMI- -ADG- -DOF- -DMI- -ADG- \r\n"
            "                                   d    kg/d  kg/d   d    kg/d  kg/d \r\n\r\n");
  const std::string line = ruvx::QuickSummaryRunLine(in);
  EXPECT_EQ(line, "Lot 7         250.0    8   560.0   150  9.00  1.60   180  9.50  1.50 \r\n");
  EXPECT_EQ(line.size(), 69u + 2);

  rt::DoubleArray settings(1, 18);
  settings(15) = 0.4536;
  QuickSummaryInputs english = TwoEndPoints();
  english.Metric = false;
  english.Settings = &settings;
  EXPECT_NE(ruvx::QuickSummaryHead(english).find("               lb     mo    lb   "), std::string::npos);
  EXPECT_EQ(ruvx::QuickSummaryRunLine(english).substr(33, 18), "  150 19.84  3.53 ");
}

// Every figure the run has is shown: a feeder's total cost of $2,117 a head, an English initial
// weight of 1,300 lb, an identifier of 20 characters. A figure too wide for its field gives up
// decimals and keeps the line's columns; only one with none left widens its field.
TEST(QuickSummary, LongFormShowsEveryFigure) {
  rt::DoubleArray settings(1, 18);
  settings(15) = 0.4536;
  QuickSummaryInputs in = TwoEndPoints();
  in.ShortForm = false;
  in.Metric = false;
  in.Settings = &settings;
  in.ShownSlots = {3};
  in.Slots[3] = {100, 1000, 1.0, 6.0, 2117.38, -133.65};
  in.Id = "Steers pen 12 lot B1";
  in.InitialWeight = "1300";
  const std::string head = ruvx::QuickSummaryHead(in);
  EXPECT_NE(head.find("-------------------YG------------------ \r\n"), std::string::npos);
  EXPECT_NE(head.find("-DOF- -DMI- -ADG- -FC-- -Cost- -Return- \r\n"), std::string::npos);
  const std::string line = ruvx::QuickSummaryRunLine(in);
  EXPECT_EQ(line, "Steers~lot B1  1300    8   560.0   100 22.05  2.20  6.00 2117.4  -133.65 \r\n");
  EXPECT_EQ(line.size(), 33u + 40 + 2);
  EXPECT_EQ(line.find("n/a"), std::string::npos);

  const struct {
    double cost, net;
    const char* figures;  // the cost and the net return with the blanks after them
  } cases[] = {
      {123456.78, -12345.67, "123457 -12345.7 "},
      {1234567.8, 99.5, "1234568    99.50 "},  // no decimals left: one character wider
  };
  for (const auto& c : cases) {
    in.Slots[3].TotalCosts = c.cost;
    in.Slots[3].NetReturn = c.net;
    const std::string wide = ruvx::QuickSummaryRunLine(in);
    EXPECT_EQ(wide.substr(57, wide.size() - 59), c.figures) << c.cost;
  }

  // An identifier of 13 characters fits as it stands; a slot of no days has no daily intake.
  in.Id = "Steers pen 12";
  in.Slots[3] = {0, 1000, 1.0, 6.0, 800, 99.5};
  EXPECT_EQ(ruvx::QuickSummaryRunLine(in), "Steers pen 12  1300    8   560.0         n/a  2.20  6.00 800.00    99.50 \r\n");
}

}  // namespace
