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

struct Period {
  int32_t days = 0;
  double dmiSum = 0;
  double costSum = 0;
};

}  // namespace

void GrowthReportBeef(SimulationRecord& record, const ResultInputs& inputs, const ReportSink& report) {
  const auto pounds = [&](double kg) {
    return inputs.Metric ? kg : UnitConv(rt::Variant(kg), kKilogramsToPounds, inputs.ModelSettings);
  };
  report("                               -*-*- GROWTH REPORT -*-*-              " + StampText(inputs.Now));

  for (int k = 1; k <= 5; ++k) {
    if (!Ticked(inputs.Check7[static_cast<size_t>(k - 1)])) continue;
    const int32_t E = record.EndPointDay(k);

    // The list of periods ends before the first period of no days.
    int n = PeriodCountOf(inputs.PeriodsText);
    for (int p = 1; p <= n; ++p) {
      if (inputs.PeriodDays(p) < 1) {
        n = p - 1;
        break;
      }
    }

    // Days 1 to E given out to the periods in order; the period holding day E is the last shown.
    std::vector<Period> periods(static_cast<size_t>(n) + 1);
    int m = 0;
    int32_t d = 1;
    for (int p = 1; p <= n; ++p) {
      Period& period = periods[static_cast<size_t>(p)];
      period.days = inputs.PeriodDays(p);
      int32_t taken = 0;
      while (taken < period.days && d <= E) {
        record.DailyPeriod(d) = static_cast<int16_t>(p);
        ++d;
        ++taken;
      }
      m = p;
      if (d > E) {
        period.days = taken;
        break;
      }
    }

    // Boundary days: B[p] is the day whose weights start period p, B[m + 1] is day E.
    std::vector<int32_t> B(static_cast<size_t>(m) + 2);
    B[1] = 1;
    double dmiTotal = 0, costTotal = 0;
    for (int32_t day = 1; day <= E; ++day) {
      const int p = record.DailyPeriod(day);
      // The feed cost of a day is its intake at its diet's price per kg of dry matter.
      const double cost = record.DailyDMI(day) * record.DailyDietCost(day);
      dmiTotal += record.DailyDMI(day);
      costTotal += cost;
      // Days past the shown periods (a period of no days ended the list early) count only in
      // the totals.
      if (p < 1 || p > m) continue;
      Period& period = periods[static_cast<size_t>(p)];
      period.dmiSum += record.DailyDMI(day);
      period.costSum += cost;
      if (p >= 2 && p != record.DailyPeriod(day - 1)) B[static_cast<size_t>(p)] = day;
    }
    B[static_cast<size_t>(m) + 1] = E;

    report(kEndPointNames[k - 1]);
    report(Rule('=', 88));
    report("                          Shrunk Body Basis                 Carcass Basis");
    report("                  -------------------------------  -------------------------------  Feed");
    report("Per  Days   DMI   InWeight  OutWeight  Gain   FC   InWeight  OutWeight  Gain   FC   Cost");
    report(inputs.Metric
               ? "           (kg/d)   (kg)       (kg)   (kg/d) F/G     (kg)       (kg)   (kg/d)        $/d"
               : "           (lb/d)   (lb)       (lb)   (lb/d) F/G     (lb)       (lb)   (lb/d)        $/d");
    report(Rule('-', 88));

    // The weights of a row run from day `from` to day `to`. A row whose weights would start
    // and end on one day (an end point on the first day of a period) starts them on the day
    // before, so that it carries that day's gain as the daily grid shows it.
    struct Span {
      std::array<double, 2> in, out;
    };
    const auto spanOf = [&](int32_t from, int32_t to) {
      if (to <= from) from = std::max<int32_t>(0, to - 1);
      return Span{{record.DailySBW(from), record.DailyCW(from)}, {record.DailySBW(to), record.DailyCW(to)}};
    };
    const auto lb = [&](const std::optional<double>& kg) { return kg ? std::optional<double>(pounds(*kg)) : kg; };

    // After the mean intake: both bases' weights, gains and feed conversions, and the cost.
    // A ratio without a divisor (no days, no gain) prints "n/a".
    const auto figures = [&](const Span& w, const std::array<std::optional<double>, 2>& gain,
                             const std::array<std::optional<double>, 2>& fc, const std::optional<double>& cost) {
      return "  " + Fixed(pounds(w.in[0]), 7, 2) + "   " + Fixed(pounds(w.out[0]), 7, 2) + " " +
             FixedOrNa(lb(gain[0]), 6, 2) + " " + FixedOrNa(fc[0], 5, 2) + "    " + Fixed(pounds(w.in[1]), 6, 2) +
             "    " + Fixed(pounds(w.out[1]), 6, 2) + "  " + FixedOrNa(lb(gain[1]), 5, 2) + " " +
             FixedOrNa(fc[1], 5, 2) + "  " + FixedOrNa(cost, 4, 2);
    };
    const auto conversion = [](const std::optional<double>& intake, const std::optional<double>& gain) {
      return intake && gain ? Ratio(*intake, *gain) : std::nullopt;
    };

    for (int p = 1; p <= m; ++p) {
      const Period& period = periods[static_cast<size_t>(p)];
      const double D = period.days;
      if (D < 1) continue;  // an end point on day 0: nothing was fed
      const std::optional<double> meanDMI = Ratio(period.dmiSum, D);
      const Span w = spanOf(B[static_cast<size_t>(p)], B[static_cast<size_t>(p) + 1]);
      const std::array<std::optional<double>, 2> gain = {Ratio(w.out[0] - w.in[0], D), Ratio(w.out[1] - w.in[1], D)};
      const std::array<std::optional<double>, 2> fc = {conversion(meanDMI, gain[0]), conversion(meanDMI, gain[1])};
      report(Fixed(p, 3, 0) + "   " + Fixed(D, 3, 0) + "   " + FixedOrNa(lb(meanDMI), 5, 2) +
             figures(w, gain, fc, Ratio(period.costSum, D)));
    }

    report(Rule('-', 88));
    {
      const Span w = spanOf(B[1], B[static_cast<size_t>(m) + 1]);
      const std::array<std::optional<double>, 2> gain = {Ratio(w.out[0] - w.in[0], E), Ratio(w.out[1] - w.in[1], E)};
      const std::array<std::optional<double>, 2> fc = {Ratio(dmiTotal, w.out[0] - w.in[0]),
                                                       Ratio(dmiTotal, w.out[1] - w.in[1])};
      report("Total " + Fixed(E, 3, 0) + " " + FixedOrNa(lb(Ratio(dmiTotal, E)), 7, 2) +
             figures(w, gain, fc, Ratio(costTotal, E)));
    }
    report("");
  }
  report("\f");
}

}  // namespace ruvx
