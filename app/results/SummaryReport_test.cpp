/*
 * Checks the report by collecting its lines in a vector and comparing them by position with
 * literal text, and the returned columns with hand-computed figures. Tests that produce a report
 * first assign a made-up record to the global SimulationContext and work on a reference to it,
 * because the economics read part of their data from that global whatever record is passed. Row
 * positions are fixed: a section has 53 lines, 4 of heading and 49 of body, and "Days on feed" is
 * at index 17. Adding or moving a report row therefore means changing the indices here too.
 */
#include "app/results/SummaryReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/results/ResultFixture.h"
#include "platform/runtime/Error.h"

namespace {

using namespace ruvx;
using ruvx::fixture::BasicInputs;
using ruvx::fixture::SteadyRecord;

const std::string kBlank34(34, ' ');

// A 200-day run with prices, costs and end-point days filled in. Slots 6 and 8 are the Select day
// 120 less and plus 30, at the Select price. Slots 7 and 9 are not set here, so a test that
// computes the low Choice 30-day columns must fill them first.
SimulationRecord PricedRecord() {
  SimulationRecord r = SteadyRecord(200);
  r.PurchasePrice = 1.90;
  r.EndPointPrice(1) = 2.80;
  r.EndPointPrice(2) = 3.00;
  r.EndPointPrice(6) = r.EndPointPrice(8) = 2.80;
  r.DeathLossPercent = 2;
  r.DeathLossDays = 60;
  r.TruckingCost = 10;
  r.ProcessingCost = 15;
  r.SaleCost = 20;
  r.YardageCharge = 0.35;
  r.FeedInterestRate = 8;
  r.CattleInterestRate = 6;
  r.DesiredYG = 3.5;
  r.DesiredSaleSBW = 550;
  r.EndPointDay(1) = 120;
  r.EndPointDay(2) = 150;
  r.EndPointDay(3) = 140;
  r.EndPointDay(4) = 90;
  r.EndPointDay(5) = 200;
  r.EndPointDay(6) = 90;
  r.EndPointDay(8) = 150;
  return r;
}

// Runs the report and returns its lines, one element per call of the sink. The columns are copied
// out when a pointer is given. An exception passes through and the lines gathered so far are lost,
// which is why the error test calls the report directly.
std::vector<std::string> ReportLines(SimulationRecord& record, const ResultInputs& inputs, SummaryColumns* columns = nullptr,
                             const std::function<void(const SummaryColumns&)>& afterMain = {}) {
  std::vector<std::string> lines;
  const SummaryColumns c = SummaryReportBeef(record, inputs, [&](const std::string& l) { lines.push_back(l); }, afterMain);
  if (columns) *columns = c;
  return lines;
}

// Formats a figure as a report row does, nine characters and two blanks, so that expected rows can
// be built from computed values.
std::string Cell(double v) { return Fixed(v, 9, 2) + "  "; }

// Pins down the whole main section for one column, line by line.
TEST(SummaryReport, SelectOnlyLiveBasisMetric) {
  // Assigns into the global and binds the reference to it, so the record passed and the one the
  // economics read are the same object.
  SimulationRecord& record = (SimulationContext = PricedRecord());
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;
  SummaryColumns columns;
  const auto lines = ReportLines(record, inputs, &columns);
  ASSERT_EQ(lines.size(), 53u);
  const SummaryColumn& c = columns.Column[1];
  // Rows that follow directly from the inputs are literals. Rows that come out of the economics
  // are built from the returned columns, so for those the comparison proves the label, the place
  // and the format; the values are checked further down.
  const std::vector<std::string> head = {
      "                               -*-*- SUMMARY REPORT -*-*-              Mar/05/2024 14:07",
      "",
      std::string(88, '='),
      kBlank34 + "Select     ",
      std::string(88, '-'),
      "***** BASIC INFORMATION *****",
      "",
      "Purchase date                    Mar/01/24  ",
      "Expected sale date               Jun/29/24  ",
      "Animals purchased                   100.00  ",
      "Animals sold                         98.00  ",
      "Initial weight, kg                  300.00  ",
      "Sale weight, kg                     420.00  ",
      "Purchase price, $/100 kg            190.00  ",
      "Sale price, $/100 kg SBW            280.00  ",
      "Sale price, $/100 kg carcass        451.61  ",
      "Adjusted carcass dressing, %         62.00  ",
      "Days on feed                        120.00  ",
      "Average daily gain, kg/d         " + Cell(c.ADG),
      "Carcass ADG, kg/d                " + Cell(c.CarcassADG),
      "Total DMI, kg                    " + Cell(c.TotalDMI),
      "Daily DMI, kg/d                  " + Cell(c.TotalDMI / 120),
      "Overall feed conversion          " + Cell(c.FeedConversion),
      "Carcass overall feed conversion  " + Cell(c.CarcassFeedConversion),
      "",
      "***** COST ANALYSIS *****",
      "",
      "Animal purchase, $/hd            " + Cell(c.CostItem[1]),
      "Feed cost, $/hd                  " + Cell(c.CostItem[2]),
      "In trucking cost, $/hd               10.00  ",
      "In processing cost, $/hd             15.00  ",
      "Yardage cost, $/hd               " + Cell(c.CostItem[5]),
      "Interest on animal, $/hd         " + Cell(c.CostItem[6]),
      "Interest on feed, $/hd           " + Cell(c.CostItem[7]),
      "Sales cost, $/hd                     20.00  ",
      "Days to estimate death loss          60.00  ",
      "Death loss, $/hd                 " + Cell(c.CostItem[9]),
      std::string(88, '-'),
      "Total costs, $/hd                " + Cell(c.CostItem[13]),
      std::string(88, '-'),
      "Carcass weight discount, $/hd    " + Cell(c.CostItem[10]),
      "Yield grade discount, $/hd       " + Cell(c.CostItem[11]),
      "Gross sales, $/hd                " + Cell(c.GrossSales),
      std::string(88, '-'),
      "Net return, $/hd                 " + Cell(c.NetReturn),
      std::string(88, '-'),
      "Feed cost/gain, $/kg             " + Cell(c.CostItem[2] / 120),
      "Total cost/gain, $/kg            " + Cell((c.CostItem[13] - c.CostItem[1]) / 120),
      "Sale break even, $/100 kg        " + Cell(c.CostItem[13] * 100 / 420),
      "Purchase break even, $/100 kg    " + Cell((c.GrossSales - (c.CostItem[13] - c.CostItem[1])) * 100 / 300),
      "Annual margin for all costs, %   " + Cell((c.GrossSales - c.CostItem[13]) * 365 * 100 / (120 * c.CostItem[13])),
      "Annual turnover                       3.04  ",
      std::string(88, '='),
  };
  EXPECT_EQ(lines, head);

  // The economics behind the cells: purchase at the entered price, totals of items 1 to 9.
  EXPECT_DOUBLE_EQ(c.CostItem[1], 1.90 * 300);
  // The sum stops at 9: the two discounts, items 10 and 11, are not costs and must not be in the
  // total.
  double sum = 0;
  for (int i = 1; i <= 9; ++i) sum += c.CostItem[i];
  EXPECT_NEAR(c.CostItem[13], sum, 1e-9);
  EXPECT_DOUBLE_EQ(c.DressingPercent, 62);
  EXPECT_GT(c.TotalDMI, 0);
  // The report leaves the day of the last shown slot in the record, here that of Select.
  EXPECT_EQ(record.SimulationDays, 120);
  // A slot that is not shown keeps the zeros it was created with.
  EXPECT_FALSE(columns.Shown[2]);
  EXPECT_EQ(columns.Column[2].GrossSales, 0);
}

// The head bought are those of day 0; the head sold those of the sale day less the death loss.
// The intake of day N is that of days 1 to N: the fixture's 8 kg of day 0, the state the group
// was bought in, is eaten on no day of the feeding.
TEST(SummaryReport, HeadBoughtAndSoldAndTheDaysOfTheIntake) {
  SimulationRecord& record = (SimulationContext = PricedRecord());
  // The head count drops after day 60, so the purchase row and the sale row must read different
  // days: 50 on day 0 and 48 on day 120.
  for (int d = 61; d <= 200; ++d) record.DailyAnimals(d) = 48;
  for (int d = 0; d <= 60; ++d) record.DailyAnimals(d) = 50;
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;
  SummaryColumns columns;
  const auto lines = ReportLines(record, inputs, &columns);
  ASSERT_GT(lines.size(), 10u);
  EXPECT_EQ(lines[9], "Animals purchased                    50.00  ");
  // 48 head less 2 % is 47.04, rounded to 47.
  EXPECT_EQ(lines[10], "Animals sold                         47.00  ");
  // 8 kg a day over days 1 to 120 is 960 kg; counting day 0 as well would give 968. Over the 120
  // kg gained that is a conversion of 8, and at 0.25 per kg a feed cost of 240.
  EXPECT_DOUBLE_EQ(columns.Column[1].TotalDMI, 8.0 * 120);
  EXPECT_DOUBLE_EQ(columns.Column[1].FeedConversion, 8.0);
  EXPECT_DOUBLE_EQ(columns.Column[1].CostItem[2], 8.0 * 0.25 * 120);
  // Puts a fresh record back, so the changed head counts do not stay in the global. The reference
  // above still points to it and now sees the fresh values.
  SimulationContext = SimulationRecord();
}

// The same price of 2.80 is read as a carcass price or as a shrunk-weight price. On the carcass
// basis the first row is 280 x 0.62 = 173.60; otherwise the second is 280 / 0.62 = 451.61. The
// value 2, a greyed box, must give the same rows as 0.
TEST(SummaryReport, SalePriceRowsOnBothBases) {
  struct Case {
    int carcassBasis;
    const char* sbwRow;
    const char* carcassRow;
  };
  for (const Case& c : {Case{1, "Sale price, $/100 kg SBW            173.60  ", "Sale price, $/100 kg carcass        280.00  "},
                        Case{0, "Sale price, $/100 kg SBW            280.00  ", "Sale price, $/100 kg carcass        451.61  "},
                        Case{2, "Sale price, $/100 kg SBW            280.00  ", "Sale price, $/100 kg carcass        451.61  "}}) {
    // Names the case in a failure message, since the three share the same assertions.
    SCOPED_TRACE(c.carcassBasis);
    SimulationRecord& record = (SimulationContext = PricedRecord());
    ResultInputs inputs = BasicInputs();
    inputs.Check7[0] = 1;
    inputs.CarcassBasis = c.carcassBasis;
    const auto lines = ReportLines(record, inputs);
    EXPECT_EQ(lines[14], c.sbwRow);
    EXPECT_EQ(lines[15], c.carcassRow);
  }
}

TEST(SummaryReport, ColumnHeadsOfEveryEndPoint) {
  SimulationRecord& record = (SimulationContext = PricedRecord());
  ResultInputs inputs = BasicInputs();
  // With all five ticked, the headings and cells must follow slot order, not the order of the
  // days: 120, 150, 140, 90, 200.
  inputs.Check7 = {1, 1, 1, 1, 1};
  auto lines = ReportLines(record, inputs);
  EXPECT_EQ(lines[3], kBlank34 + "Select     Choice-    YG: 3.5   Days:  90   SBW: 550");
  EXPECT_EQ(lines[17], "Days on feed                        120.00     150.00     140.00      90.00     200.00  ");
  // Slot 5 is calculated last. Its day 200 is the last of the series and stays as it is, where a
  // sensitivity day would be moved back to 199.
  EXPECT_EQ(record.SimulationDays, 200);

  // Writes into the same global through the reference, which also undoes the SimulationDays left
  // by the first report.
  record = PricedRecord();
  record.DesiredYG = 10;
  inputs.Metric = false;
  lines = ReportLines(record, inputs);
  // A grade of 10 does not fit its three characters and shows as "n/a". The sale weight, 550 /
  // 0.4536 = 1212.5 lb, rounds to 1213 and fills its four, so no blank follows the colon.
  EXPECT_EQ(lines[3], kBlank34 + "Select     Choice-    YG: n/a   Days:  90   SBW:1213");
}

// Checks the order main section, callback, form feed, sensitivity section.
TEST(SummaryReport, SensitivitySectionFollowsTheProfitStep) {
  SimulationRecord& record = (SimulationContext = PricedRecord());
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;
  inputs.Check14 = {1, 1};
  std::vector<std::string> lines;
  SummaryReportBeef(record, inputs, [&](const std::string& l) { lines.push_back(l); },
                    [&](const SummaryColumns& c) {
                      // The 30-day columns are already computed when the callback runs, although
                      // their section is not yet written.
                      EXPECT_TRUE(c.Shown[6] && c.Shown[8]);
                      lines.push_back("<profit>");
                    });
  // 53 main lines, 1 from the callback, 53 sensitivity lines and 1 form feed. Both days lie inside
  // the run, so no note is added.
  ASSERT_EQ(lines.size(), 53u + 1u + 53u + 1u);
  EXPECT_EQ(lines[53], "<profit>");
  EXPECT_EQ(lines[54], "\f");
  EXPECT_EQ(lines[55], "                               -*-*-   SENSITIVITY  -*-*-              Mar/05/2024 14:07");
  EXPECT_EQ(lines[58], kBlank34 + "Se  -30d   Se  +30d   ");
  // The second section's title is at index 55, so adding 55 to a row's index in the main section
  // finds the same row here.
  EXPECT_EQ(lines[55 + 8], "Expected sale date               May/30/24  Jul/29/24  ");
  EXPECT_EQ(lines[55 + 17], "Days on feed                         90.00     150.00  ");
  EXPECT_EQ(lines.back(), std::string(88, '='));
  EXPECT_EQ(record.SimulationDays, 150);
}

TEST(SummaryReport, SlotsShownOnlyForTickedBoxes) {
  ResultInputs inputs = BasicInputs();
  inputs.Check14 = {1, 1};
  inputs.Check7 = {0, 2, 1, 0, 0};  // sensitivity needs Select or low Choice ticked; greyed is not
  const auto shown = SummarySlotsShown(inputs);
  // The greyed low Choice box counts as unticked, so both 30-day boxes have no end point to attach
  // to and slot 3 stands alone.
  EXPECT_EQ(shown, (std::array<bool, 10>{false, false, false, true, false, false, false, false, false, false}));
  inputs.Check7 = {0, 1, 0, 0, 0};
  inputs.Check14 = {0, 1};
  // Low Choice with the later box alone gives slots 2 and 9.
  EXPECT_EQ(SummarySlotsShown(inputs),
            (std::array<bool, 10>{false, false, true, false, false, false, false, false, false, true}));
}

// With no box ticked the economics are not run and no cell is evaluated, yet the section keeps its
// 53 lines.
TEST(SummaryReport, NoEndPointWritesTheLabelsAlone) {
  SimulationRecord& record = (SimulationContext = PricedRecord());
  // Set beforehand so that the last check can show the report left it alone.
  record.SimulationDays = 200;
  const auto lines = ReportLines(record, BasicInputs());
  ASSERT_EQ(lines.size(), 53u);
  EXPECT_EQ(lines[3], kBlank34);
  EXPECT_EQ(lines[7], "Purchase date                    ");
  // A row without cells is its label padded to 33 characters.
  EXPECT_EQ(lines[51], "Annual turnover                  ");
  EXPECT_EQ(record.SimulationDays, 200);
}

// Prints the same run in both units and compares the two. The expected English figures come from
// the metric columns and the factor 0.4536.
TEST(SummaryReport, EnglishUnits) {
  // The economics read the carcass weights and yield grades of the program's own record.
  SimulationRecord& record = (SimulationContext = PricedRecord());
  ResultInputs metric = BasicInputs();
  metric.Check7[0] = 1;
  ResultInputs english = metric;
  english.Metric = false;
  SummaryColumns c;
  const auto m = ReportLines(record, metric, &c);
  // The first report changed SimulationDays, so the second starts again from an unused record.
  record = PricedRecord();
  const auto e = ReportLines(record, english);
  ASSERT_EQ(m.size(), e.size());
  // Weights divide by the factor, 300 / 0.4536 = 661.38, and prices multiply by it, 190 x 0.4536 =
  // 86.18.
  EXPECT_EQ(e[11], "Initial weight, lb                  661.38  ");
  EXPECT_EQ(e[12], "Sale weight, lb                     925.93  ");
  EXPECT_EQ(e[13], "Purchase price, $/100 lb             86.18  ");
  EXPECT_EQ(e[14], "Sale price, $/100 lb SBW            127.01  ");
  EXPECT_EQ(e[15], "Sale price, $/100 lb carcass        204.85  ");
  EXPECT_EQ(e[18], "Average daily gain, lb/d         " + Cell(c.Column[1].ADG / 0.4536));
  EXPECT_EQ(e[21], "Daily DMI, lb/d                  " + Cell(c.Column[1].TotalDMI / 0.4536 / 120));
  // A cost per kg of gain behaves like a price and is multiplied, unlike the gain and intake rows
  // above.
  EXPECT_EQ(e[46], "Feed cost/gain, $/lb             " + Cell(c.Column[1].CostItem[2] / 120 * 0.4536));
  // Dollars per head, conversions, dressing, days and the last two rows are the same.
  for (int i : {16, 17, 22, 23, 27, 28, 38, 42, 44, 50, 51}) EXPECT_EQ(e[i], m[i]) << i;
}

// The series run to day 200, so the covered days are 1 to 199. A Select day of 20 asks for day -10
// and gets 1; one of 190 asks for 220 and gets 199. The third case shows that days inside the run
// bring no note.
TEST(SummaryReport, SensitivityDaysOutsideTheRunTakeTheNearestDayWithANote) {
  struct Case {
    const char* name;
    int select, earlier, later;  // EndPointDay 1, 6 and 8
    const char* head;
    const char* days;
    std::vector<std::string> notes;
  };
  const Case cases[] = {
      {"an early Select: 30 days before lies before day 1", 20, -10, 50, "Se  -30d   Se  +30d   ",
       "Days on feed                          1.00      50.00  ",
       {"* Se  -30d: day -10 lies before the first day of feeding; the column shows day 1."}},
      {"a late Select: 30 days after lies past the periods", 190, 160, 220, "Se  -30d   Se  +30d   ",
       "Days on feed                        160.00     199.00  ",
       {"* Se  +30d: day 220 lies after the last day of the growth periods; the column shows day 199."}},
      {"both days inside the run: no note", 120, 90, 150, "Se  -30d   Se  +30d   ",
       "Days on feed                         90.00     150.00  ", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SimulationRecord& record = (SimulationContext = PricedRecord());
    // The three days are set by hand: the report reads slots 6 and 8 from the record and does not
    // derive them from the Select day.
    record.EndPointDay(1) = c.select;
    record.EndPointDay(6) = c.earlier;
    record.EndPointDay(8) = c.later;
    ResultInputs inputs = BasicInputs();
    inputs.Check7[0] = 1;
    inputs.Check14 = {1, 1};
    const auto lines = ReportLines(record, inputs);
    // The notes follow the section's closing rule.
    const auto rule = std::find(lines.rbegin(), lines.rend(), std::string(88, '=')).base();
    // No callback writes a line here, so the form feed is at 53 and the section starts at 54, one
    // earlier than in the test with the profit step.
    EXPECT_EQ(lines[57], kBlank34 + c.head);
    EXPECT_EQ(lines[54 + 17], c.days);
    // The search runs backwards to the last line of equals signs, and base() turns that into the
    // position just after it, so the range holds the notes and nothing else. It is empty when no
    // day was moved.
    EXPECT_EQ(std::vector<std::string>(rule, lines.end()), c.notes);
    // The sensitivity days in the record stay as the run found them.
    EXPECT_EQ(record.EndPointDay(6), c.earlier);
  }
}

// A group that gains nothing, fed and kept for nothing: every ratio without a divisor prints
// "n/a" and the report is whole.
TEST(SummaryReport, RatiosWithoutADivisorPrintNotAvailable) {
  SimulationRecord& record = (SimulationContext = SteadyRecord(200));
  for (int d = 0; d <= 200; ++d) {
    // A flat weight equal to the purchase weight makes the gain 0, the divisor of both cost/gain
    // rows. Free feed, in a record given no prices, brings the total costs to 0, the divisor of
    // the annual margin.
    record.DailySBW(d) = 300;
    record.DailyDietCost(d) = 0;
  }
  record.EndPointDay(1) = 120;
  ResultInputs inputs = BasicInputs();
  inputs.Check7[0] = 1;
  const auto lines = ReportLines(record, inputs);
  ASSERT_EQ(lines.size(), 53u);
  // Finds a row by its label and returns the cells after the 33 label characters, or an empty
  // string when there is no such row, which then fails the comparison.
  const auto row = [&](const std::string& label) {
    const auto at = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(label, 0) == 0; });
    return at == lines.end() ? std::string() : at->substr(33);
  };
  EXPECT_EQ(row("Total costs, $/hd"), "     0.00  ");
  for (const char* label : {"Feed cost/gain, $/kg", "Total cost/gain, $/kg", "Annual margin for all costs, %"})
    EXPECT_EQ(row(label), "      n/a  ") << label;
  // 365 / 120 still has a divisor, so this row keeps its figure beside the "n/a" ones.
  EXPECT_EQ(row("Annual turnover"), "     3.04  ");
}

TEST(SummaryReport, ErrorsOfRealInputs) {
  {
    SCOPED_TRACE("purchase date box holds no date");
    SimulationRecord& record = (SimulationContext = PricedRecord());
    ResultInputs inputs = BasicInputs();
    inputs.Check7[0] = 1;
    inputs.FirstDateText = "soon";
    std::vector<std::string> lines;
    try {
      // Collects the lines directly, so that those written before the exception can still be
      // counted.
      SummaryReportBeef(record, inputs, [&](const std::string& l) { lines.push_back(l); });
      // Reached when nothing was thrown; without it a report that accepts the text would skip the
      // check of the error number.
      FAIL() << "no error";
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), rt::kTypeMismatch);
    }
    // Four heading lines, a rule, the block title and a blank line are out. The purchase date row
    // fails while its cell is being built, so not even its label is written.
    EXPECT_EQ(lines.size(), 7u);
  }
}

}  // namespace
