/*
 * Turns a simulated feeding run into a fixed-width economics table, one column per ticked end
 * point, with optional columns 30 days either side of two of them. The boxes first become slot
 * numbers 1 to 9. Each shown slot then gets its own economics calculation, and the figures of its
 * day are stored in metric units. The report prints those stored columns row by row and converts
 * to English units as a cell is formatted. The slot number ties the steps together: the same k
 * selects the day, the price, the stored column and the heading. The record's SimulationDays is
 * overwritten on the way.
 */
#include "app/results/SummaryReport.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/growing/UnitConv.h"
#include "app/shell/Economics.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"

namespace ruvx {

namespace {

// Cells begin right after these 33 characters, while the column headings begin one blank further
// on, at 34.
constexpr int kLabelWidth = 33;

// The value of each shown slot of a section as one cell; a row is its label and the cells,
// each followed by two blanks.
using CellOf = std::function<std::string(int slot)>;

// Writes the rows of one section for a fixed list of slots. It holds a reference to the sink,
// which must outlive the writer, but has its own copy of the slots. With an empty list a row is
// its label alone and no cell function is called.
class SectionWriter {
 public:
  SectionWriter(const ReportSink& report, std::vector<int> slots) : report_(report), slots_(std::move(slots)) {}

  // The line goes to the sink once all its cells are built, so a cell that throws leaves nothing
  // of its own row, though the rows before it are already out.
  void Row(const std::string& label, const CellOf& cell) const {
    std::string line = label;
    for (int slot : slots_) line += cell(slot) + "  ";
    report_(line);
  }
  void Line(const std::string& text) const { report_(text); }

 private:
  const ReportSink& report_;
  std::vector<int> slots_;
};

// resize both pads and cuts, so the result is 33 characters whatever the length of the text.
std::string Label(const std::string& text) {
  std::string label = text;
  label.resize(kLabelWidth, ' ');
  return label;
}

}  // namespace

// The box array counts from 0 and the slots from 1, hence k - 1. A 30-day slot needs both its end
// point and its direction ticked: Select with the later box alone gives slots 1 and 8. Slots 3 to
// 5 have no 30-day partners.
std::array<bool, 10> SummarySlotsShown(const ResultInputs& inputs) {
  std::array<bool, 10> shown{};
  for (int k = 1; k <= 5; ++k) shown[static_cast<size_t>(k)] = Ticked(inputs.Check7[static_cast<size_t>(k - 1)]);
  const bool select = shown[1], choice = shown[2];
  const bool earlier = Ticked(inputs.Check14[0]), later = Ticked(inputs.Check14[1]);
  shown[6] = select && earlier;
  shown[7] = choice && earlier;
  shown[8] = select && later;
  shown[9] = choice && later;
  return shown;
}

// Runs EconomicsCalc once per shown slot. A slot not shown is skipped before its day or price is
// read, so its column stays zero.
SummaryColumns ComputeSummaryColumns(SimulationRecord& record, const ResultInputs& inputs) {
  SummaryColumns columns;
  columns.Shown = SummarySlotsShown(inputs);
  const bool carcassBasis = Ticked(inputs.CarcassBasis);
  const DiscountsAsked discounts = DiscountsFromBoxes(Ticked(inputs.Check3), Ticked(inputs.Check4));
  const bool weightDiscount = discounts.CarcassWeight;
  const bool ygDiscount = discounts.YieldGrade;
  // The report has no row for medicine or other costs, so they enter the calculation as 0.
  const double noCarcassWeight = 0, noMedicine = 0, noOther = 0;

  // The last day the growth periods cover: the series run one day further, repeating the last fed day.
  const int32_t lastFedDay = std::max<int32_t>(1, static_cast<int32_t>(record.DailySBW.ubound()) - 1);
  for (int k = 1; k <= 9; ++k) {
    if (!columns.Shown[static_cast<size_t>(k)]) continue;
    // With series that run to day 200, lastFedDay is 199: a sensitivity day of 220 becomes 199 and
    // one of -10 becomes 1. Slots 1 to 5 keep the requested day as it is.
    const int32_t requested = record.EndPointDay(k);
    // 30 days before an early end point or after a late one lie outside the run: the column
    // takes the nearest day of the run and says so in a note.
    const int32_t N = k >= 6 ? std::clamp(requested, int32_t{1}, lastFedDay) : requested;
    // The calculation below is given its number of days through this field, so it must be set
    // before the call.
    record.SimulationDays = N;
    // A day before the run's first has no series to reach.
    if (N < 0) rt::Raise(rt::kSubscriptOutOfRange, "SummaryReportBeef", "Subscript out of range");
    // Makes a fresh array for days 0 to N. N differs from slot to slot, so the arrays are built
    // anew on each pass and nothing carries over from one column to the next.
    const auto series = [N] { return rt::DoubleArray(0, N); };
    rt::DoubleArray cumDMI = series(), cumDMIAll = series(), cumFeedCost = series(), cumFeedCostAll = series(),
                    gain = series(), fe = series(), carcassFE = series(), adg = series(), carcassADG = series(),
                    deadFeed = series(), deadYardage = series(), deadInterest = series(), yardage = series(),
                    cattleInterest = series(), feedInterest = series(), deathLoss = series(),
                    weightDisc = series(), ygDisc = series(), totalCost = series(), gross = series(), net = series();
    double purchase = 0;
    int32_t signChangeDay = 0;
    // The price is read per slot, so the 30-day slots need prices of their own in the record. The
    // arguments after carcassBasis are the results the call fills in.
    EconomicsCalc(record.DailyCW, record.DailyYG, record.SimulationDays, record.DailyCWP, noCarcassWeight, record.DailySBW, record.DailyAnimals,
                  record.DailyDMI, record.DeathLossPercent, record.DeathLossDays, record.DailyDietCost,
                  record.PurchasePrice, record.YardageCharge, record.FeedInterestRate, record.CattleInterestRate,
                  record.TruckingCost, record.ProcessingCost, noMedicine, noOther, record.SaleCost, weightDiscount,
                  record.MinCarcassWeight, record.MaxCarcassWeight, record.UnderweightDiscount,
                  record.OverweightDiscount, ygDiscount, record.MinDesiredYG, record.MaxDesiredYG,
                  record.LowerYGDiscount, record.GreaterYGDiscount, record.EndPointPrice(k), carcassBasis, cumDMI,
                  cumDMIAll, cumFeedCost, cumFeedCostAll, gain, fe, carcassFE, adg, carcassADG, deadFeed,
                  deadYardage, deadInterest, purchase, yardage, cattleInterest, feedInterest, deathLoss, weightDisc,
                  ygDisc, totalCost, gross, net, signChangeDay);

    // Of each filled series the element for day N is kept; the arrays themselves go at the end of
    // the pass.
    SummaryColumn& c = columns.Column[static_cast<size_t>(k)];
    c.Day = N;
    c.RequestedDay = requested;
    c.TotalDMI = cumDMI(N);
    c.ADG = adg(N);
    c.CarcassADG = carcassADG(N);
    c.FeedConversion = fe(N);
    c.CarcassFeedConversion = carcassFE(N);
    c.DressingPercent = record.DailyCWP(N);
    // The position in this list is the item number the cost rows ask for, so an entry added or
    // moved in the middle would put figures under the wrong labels. Trucking, processing and sale
    // cost are copied straight from the record.
    c.CostItem = {0,
                  purchase,
                  cumFeedCost(N),
                  record.TruckingCost,
                  record.ProcessingCost,
                  yardage(N),
                  cattleInterest(N),
                  feedInterest(N),
                  record.SaleCost,
                  deathLoss(N),
                  weightDisc(N),
                  ygDisc(N),
                  0,
                  totalCost(N)};
    c.GrossSales = gross(N);
    c.NetReturn = net(N);
  }
  return columns;
}

// Both sections go through the same writeBody, so they have the same rows in the same order and
// differ in their slots and headings. An error raised while a cell is being formatted leaves the
// lines already sent standing.
SummaryColumns SummaryReportBeef(SimulationRecord& record, const ResultInputs& inputs, const ReportSink& report,
                                 const std::function<void(const SummaryColumns&)>& afterMainSection) {
  // All economics before the first line, so that a failure there writes nothing.
  const SummaryColumns columns = ComputeSummaryColumns(record, inputs);

  const bool metric = inputs.Metric;
  // A price converts the opposite way from a weight. With 0.4536 kg to the pound, $1.90 per kg
  // becomes 1.90 x 0.4536 = $0.86 per lb, while 300 kg becomes 300 / 0.4536 = 661.38 lb.
  const auto perPound = [&](double perKg) {  // a price per kg as a price per lb
    return metric ? perKg : UnitConv(rt::Variant(perKg), kPoundsToKilograms, inputs.ModelSettings);
  };
  const auto pounds = [&](double kg) {
    return metric ? kg : UnitConv(rt::Variant(kg), kKilogramsToPounds, inputs.ModelSettings);
  };
  const auto unit = [&](const std::string& metricLabel, const std::string& englishLabel) {
    return Label(metric ? metricLabel : englishLabel);
  };
  const auto column = [&](int k) -> const SummaryColumn& { return columns.Column[static_cast<size_t>(k)]; };
  const auto day = [&](int k) { return column(k).Day; };
  const auto cell = [](double figure) { return Fixed(figure, 9, 2); };
  // A ratio whose divisor is 0 (no days, no gain, no costs) prints "n/a".
  const auto ratioCell = [](const std::optional<double>& figure) { return FixedOrNa(figure, 9, 2); };
  // Passes a missing ratio through untouched, so that the cell still prints "n/a" after the unit
  // conversion.
  const auto perPoundOf = [&](const std::optional<double>& perKg) {
    return perKg ? std::optional<double>(perPound(*perKg)) : perKg;
  };
  const auto item = [&](int k, int i) { return column(k).CostItem[static_cast<size_t>(i)]; };
  // Stays in kg even for an English report: the rows that divide by it convert the finished $/kg
  // ratio, so the change of unit is applied once.
  const auto weightGain = [&](int k) { return record.DailySBW(day(k)) - record.InitialSBW; };

  // Writes the same 49 lines for whichever slots the section holds. The tests find rows by
  // position, so a new row moves the index of those after it.
  const auto writeBody = [&](const SectionWriter& section) {
    const bool carcassBasis = Ticked(inputs.CarcassBasis);
    section.Line(Rule('-', 88));
    section.Line("***** BASIC INFORMATION *****");
    section.Line("");
    // The date is read inside the cell: with no slot shown the text is not looked at, and a text
    // without a date stops the report after the section's title lines.
    section.Row(Label("Purchase date"), [&](int) {
      const auto purchaseDate = ReadDate(inputs.FirstDateText);
      if (!purchaseDate) rt::Raise(rt::kTypeMismatch, "SummaryReportBeef", "Type mismatch");
      return ShortDateText(*purchaseDate);
    });
    // Counts from FirstSimulationDate rather than from the box's text: day 120 after Mar/01/24 is
    // Jun/29/24.
    section.Row(Label("Expected sale date"), [&](int k) { return ShortDateText(inputs.FirstSimulationDate + day(k)); });
    // The head bought are those of day 0; the head on the sale day may be fewer.
    section.Row(Label("Animals purchased"), [&](int) { return cell(record.DailyAnimals(0)); });
    // The loss is taken off the head present on the sale day and rounded to whole animals: 2 % off
    // 48 head leaves 47.04, printed as 47.00.
    section.Row(Label("Animals sold"), [&](int k) {
      return cell(rt::CLng((1.0 - record.DeathLossPercent / 100.0) * record.DailyAnimals(day(k))));
    });
    section.Row(unit("Initial weight, kg", "Initial weight, lb"), [&](int) { return cell(pounds(record.InitialSBW)); });
    section.Row(unit("Sale weight, kg", "Sale weight, lb"), [&](int k) { return cell(pounds(record.DailySBW(day(k)))); });
    section.Row(unit("Purchase price, $/100 kg", "Purchase price, $/100 lb"),
                [&](int) { return cell(perPound(record.PurchasePrice) * 100); });
    // EndPointPrice is a carcass price or a shrunk-weight price depending on the basis option, and
    // this row and the next show it both ways. At 62 % dressing a carcass price of 2.80 gives 0.62
    // x 280 = 173.60 here.
    section.Row(unit("Sale price, $/100 kg SBW", "Sale price, $/100 lb SBW"), [&](int k) {
      const double price = perPound(record.EndPointPrice(k));
      return cell(carcassBasis ? column(k).DressingPercent / 100 * price * 100 : price * 100);
    });
    // The reverse step divides: 280 on shrunk weight is 280 / 0.62 = 451.61 on the carcass. A
    // dressing of 0 then prints "n/a".
    section.Row(unit("Sale price, $/100 kg carcass", "Sale price, $/100 lb carcass"), [&](int k) {
      const double price = perPound(record.EndPointPrice(k));
      return carcassBasis ? cell(price * 100) : ratioCell(Ratio(price * 100, column(k).DressingPercent / 100));
    });
    section.Row(Label("Adjusted carcass dressing, %"), [&](int k) { return cell(column(k).DressingPercent); });
    section.Row(Label("Days on feed"), [&](int k) { return cell(day(k)); });
    section.Row(unit("Average daily gain, kg/d", "Average daily gain, lb/d"), [&](int k) { return cell(pounds(column(k).ADG)); });
    section.Row(unit("Carcass ADG, kg/d", "Carcass ADG, lb/d"), [&](int k) { return cell(pounds(column(k).CarcassADG)); });
    section.Row(unit("Total DMI, kg", "Total DMI, lb"), [&](int k) { return cell(pounds(column(k).TotalDMI)); });
    section.Row(unit("Daily DMI, kg/d", "Daily DMI, lb/d"),
                [&](int k) { return ratioCell(Ratio(pounds(column(k).TotalDMI), day(k))); });
    section.Row(Label("Overall feed conversion"), [&](int k) { return cell(column(k).FeedConversion); });
    section.Row(Label("Carcass overall feed conversion"), [&](int k) { return cell(column(k).CarcassFeedConversion); });
    section.Line("");
    section.Line("***** COST ANALYSIS *****");
    section.Line("");
    const auto itemRow = [&](const char* label, int i) { section.Row(Label(label), [&, i](int k) { return cell(item(k, i)); }); };
    itemRow("Animal purchase, $/hd", 1);
    itemRow("Feed cost, $/hd", 2);
    itemRow("In trucking cost, $/hd", 3);
    itemRow("In processing cost, $/hd", 4);
    itemRow("Yardage cost, $/hd", 5);
    itemRow("Interest on animal, $/hd", 6);
    itemRow("Interest on feed, $/hd", 7);
    itemRow("Sales cost, $/hd", 8);
    section.Row(Label("Days to estimate death loss"), [&](int) { return cell(record.DeathLossDays); });
    itemRow("Death loss, $/hd", 9);
    section.Line(Rule('-', 88));
    itemRow("Total costs, $/hd", 13);
    section.Line(Rule('-', 88));
    // The discounts stand below the total because item 13 adds up items 1 to 9 and leaves them
    // out.
    itemRow("Carcass weight discount, $/hd", 10);
    itemRow("Yield grade discount, $/hd", 11);
    section.Row(Label("Gross sales, $/hd"), [&](int k) { return cell(column(k).GrossSales); });
    section.Line(Rule('-', 88));
    section.Row(Label("Net return, $/hd"), [&](int k) { return cell(column(k).NetReturn); });
    section.Line(Rule('-', 88));
    section.Row(unit("Feed cost/gain, $/kg", "Feed cost/gain, $/lb"),
                [&](int k) { return ratioCell(perPoundOf(Ratio(item(k, 2), weightGain(k)))); });
    // Taking the purchase out of the total leaves the cost of putting the gain on.
    section.Row(unit("Total cost/gain, $/kg", "Total cost/gain, $/lb"),
                [&](int k) { return ratioCell(perPoundOf(Ratio(item(k, 13) - item(k, 1), weightGain(k)))); });
    // Always on the shrunk-weight basis, whatever the carcass-basis option.
    section.Row(unit("Sale break even, $/100 kg", "Sale break even, $/100 lb"),
                [&](int k) { return ratioCell(perPoundOf(Ratio(item(k, 13) * 100, record.DailySBW(day(k))))); });
    // The purchase price at which sales would just cover costs: what sales leave after every cost
    // but the purchase, spread over the purchase weight. The other costs are held at their
    // computed figures.
    section.Row(unit("Purchase break even, $/100 kg", "Purchase break even, $/100 lb"), [&](int k) {
      return ratioCell(perPoundOf(Ratio((column(k).GrossSales - (item(k, 13) - item(k, 1))) * 100, record.InitialSBW)));
    });
    // Scales the return on costs to a year. A return of 60 on costs of 1000 over 120 days gives 60
    // x 365 x 100 / (120 x 1000) = 18.25 %.
    section.Row(Label("Annual margin for all costs, %"), [&](int k) {
      return ratioCell(Ratio((column(k).GrossSales - item(k, 13)) * 365 * 100, static_cast<double>(day(k)) * item(k, 13)));
    });
    section.Row(Label("Annual turnover"), [&](int k) { return ratioCell(Ratio(365, day(k))); });
    section.Line(Rule('=', 88));
  };

  const auto shownOf = [&](int first, int last) {
    std::vector<int> slots;
    for (int k = first; k <= last; ++k)
      if (columns.Shown[static_cast<size_t>(k)]) slots.push_back(k);
    return slots;
  };

  // Main section.
  {
    const std::vector<int> slots = shownOf(1, 5);
    report("                               -*-*- SUMMARY REPORT -*-*-              " + StampText(inputs.Now));
    report("");
    report(Rule('=', 88));
    // The YG heading takes 10 characters and the Days heading 12, so together they fill two
    // columns of 11. Slot 5 comes last and needs no trailing blanks.
    std::string head(34, ' ');
    for (int k : slots) {
      switch (k) {
        case 1: head += "Select     "; break;
        case 2: head += "Choice-    "; break;
        // A grade of 10 would need four characters, one more than the field has, and the heading
        // reads "n/a" instead.
        case 3: head += "YG: " + Fixed(record.DesiredYG, 3, 1) + "   "; break;
        case 4: head += "Days:" + Fixed(day(4), 4, 0) + "   "; break;
        default: head += "SBW:" + Fixed(pounds(record.DesiredSaleSBW), 4, 0); break;
      }
    }
    report(head);
    writeBody(SectionWriter(report, slots));
  }
  // Called here so that whatever the caller writes lands between the two tables. An empty function
  // is skipped, since calling one throws.
  if (afterMainSection) afterMainSection(columns);

  // Sensitivity section.
  const std::vector<int> slots = shownOf(6, 9);
  if (!slots.empty()) {
    // A form feed sent as a line of its own starts the section on a new page.
    report("\f");
    report("                               -*-*-   SENSITIVITY  -*-*-              " + StampText(inputs.Now));
    report("");
    report(Rule('=', 88));
    std::string head(34, ' ');
    // Indexed by slot minus 6. Each is 11 characters, the width of a cell with its two blanks.
    const char* const heads[] = {"Se  -30d   ", "Ch- -30d   ", "Se  +30d   ", "Ch- +30d   "};
    for (int k : slots) head += heads[k - 6];
    report(head);
    writeBody(SectionWriter(report, slots));
    for (int k : slots) {
      const SummaryColumn& c = column(k);
      // The two days differ when the day was moved into the run. A request below the shown day was
      // raised to day 1; otherwise it was lowered to the last covered day.
      if (c.Day == c.RequestedDay) continue;
      const std::string where = c.RequestedDay < c.Day ? "before the first day of feeding"
                                                       : "after the last day of the growth periods";
      report("* " + std::string(heads[k - 6]).substr(0, 8) + ": day " + std::to_string(c.RequestedDay) + " lies " +
             where + "; the column shows day " + std::to_string(c.Day) + ".");
    }
  }
  return columns;
}

}  // namespace ruvx
