#include "app/results/GrowthReport.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "app/growing/UnitConv.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Arith.h"

namespace ruvx {

namespace {

const char* const kEndPointNames[] = {"Select", "Low Choice", "Yield grade", "Background lot", "Sale SBW"};

// The whole number of the periods box: empty text counts as 0.
int PeriodCountOf(const std::string& text) { return rt::CInt(ToDouble(text)); }

// The fed days a row covers, first to last, both included.
struct Row {
  int period = 0;
  int32_t first = 0, last = 0;
};

// The periods' days up to day E, as the run fed them: period 1 holds day 0 and its entered days
// (its length already counts day 0), each later period the days entered for it, a period of no
// days none; the day past the periods repeats the last one. Day 0 is the state the group was
// bought in, so the first row starts on day 1.
std::vector<Row> RowsUpTo(const ResultInputs& inputs, int32_t E) {
  const int n = std::min<long>(PeriodCountOf(inputs.PeriodsText), inputs.PeriodDays.ubound());
  std::vector<Row> spans;
  int32_t next = 0;  // the first day of the next period
  for (int p = 1; p <= n && next <= E; ++p) {
    const int32_t days = inputs.PeriodDays(p);
    if (days < 1) continue;
    spans.push_back({p, next, next + days - 1});
    next += days;
  }
  if (!spans.empty()) spans.back().last = std::max(spans.back().last, E);
  std::vector<Row> rows;
  for (Row span : spans) {
    span.first = std::max<int32_t>(span.first, 1);
    span.last = std::min(span.last, E);
    if (span.first <= span.last) rows.push_back(span);
  }
  return rows;
}

}  // namespace

void GrowthReportBeef(SimulationRecord& record, const ResultInputs& inputs, const ReportSink& report) {
  const auto pounds = [&](double kg) {
    return inputs.Metric ? kg : UnitConv(rt::Variant(kg), kKilogramsToPounds, inputs.ModelSettings);
  };
  report("                               -*-*- GROWTH REPORT -*-*-              " + StampText(inputs.Now));

  for (int k = 1; k <= 5; ++k) {
    if (!Ticked(inputs.Check7[static_cast<size_t>(k - 1)])) continue;
    const int32_t E = record.EndPointDay(k);
    const std::vector<Row> rows = RowsUpTo(inputs, E);
    for (const Row& row : rows)
      for (int32_t d = row.first; d <= row.last; ++d) record.DailyPeriod(d) = static_cast<int16_t>(row.period);

    report(kEndPointNames[k - 1]);
    report(Rule('=', 88));
    report("                          Shrunk Body Basis                 Carcass Basis");
    report("                  -------------------------------  -------------------------------  Feed");
    report("Per  Days   DMI   InWeight  OutWeight  Gain   FC   InWeight  OutWeight  Gain   FC   Cost");
    report(inputs.Metric
               ? "           (kg/d)   (kg)       (kg)   (kg/d) F/G     (kg)       (kg)   (kg/d)        $/d"
               : "           (lb/d)   (lb)       (lb)   (lb/d) F/G     (lb)       (lb)   (lb/d)        $/d");
    report(Rule('-', 88));

    // The figures of days `first` to `last`: day d's intake makes the gain from day d - 1 to d,
    // so the weights run from the day before the first to the last, and every mean and gain is
    // over the days counted. A ratio without a divisor (no days, no gain) prints "n/a".
    struct Figures {
      std::optional<double> meanDMI, cost;
      std::array<double, 2> in{}, out{};
      std::array<std::optional<double>, 2> gain, fc;
    };
    const auto figuresOf = [&](int32_t first, int32_t last) {
      const double days = last - first + 1;
      double dmiSum = 0, costSum = 0;
      for (int32_t d = first; d <= last; ++d) {
        dmiSum += record.DailyDMI(d);
        // The feed cost of a day is its intake at its diet's price per kg of dry matter.
        costSum += record.DailyDMI(d) * record.DailyDietCost(d);
      }
      Figures f;
      const int32_t before = std::max<int32_t>(first - 1, 0);
      f.in = {record.DailySBW(before), record.DailyCW(before)};
      f.out = {record.DailySBW(last), record.DailyCW(last)};
      f.meanDMI = Ratio(dmiSum, days);
      f.cost = Ratio(costSum, days);
      for (size_t b = 0; b < 2; ++b) {
        f.gain[b] = Ratio(f.out[b] - f.in[b], days);
        if (f.gain[b]) f.fc[b] = Ratio(dmiSum, f.out[b] - f.in[b]);
      }
      return f;
    };
    const auto lb = [&](const std::optional<double>& kg) { return kg ? std::optional<double>(pounds(*kg)) : kg; };
    // After the mean intake: both bases' weights, gains and feed conversions, and the cost.
    const auto rest = [&](const Figures& f) {
      return "  " + Fixed(pounds(f.in[0]), 7, 2) + "   " + Fixed(pounds(f.out[0]), 7, 2) + " " +
             FixedOrNa(lb(f.gain[0]), 6, 2) + " " + FixedOrNa(f.fc[0], 5, 2) + "    " + Fixed(pounds(f.in[1]), 6, 2) +
             "    " + Fixed(pounds(f.out[1]), 6, 2) + "  " + FixedOrNa(lb(f.gain[1]), 5, 2) + " " +
             FixedOrNa(f.fc[1], 5, 2) + "  " + FixedOrNa(f.cost, 4, 2);
    };

    for (const Row& row : rows) {
      const Figures f = figuresOf(row.first, row.last);
      report(Fixed(row.period, 3, 0) + "   " + Fixed(row.last - row.first + 1, 3, 0) + "   " +
             FixedOrNa(lb(f.meanDMI), 5, 2) + rest(f));
    }

    report(Rule('-', 88));
    const Figures total = figuresOf(1, E);
    report("Total " + Fixed(E, 3, 0) + " " + FixedOrNa(lb(total.meanDMI), 7, 2) + rest(total));
    report("");
  }
  report("\f");
}

}  // namespace ruvx
