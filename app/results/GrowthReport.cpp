#include "app/results/GrowthReport.h"

#include <array>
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

    // Boundary weights: W[p] starts period p, W[m + 1] is the weight on day E.
    std::vector<std::array<double, 2>> W(static_cast<size_t>(m) + 2);
    W[1] = {record.DailySBW(1), record.DailyCW(1)};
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
      if (p >= 2 && p != record.DailyPeriod(day - 1)) W[static_cast<size_t>(p)] = {record.DailySBW(day), record.DailyCW(day)};
    }
    W[static_cast<size_t>(m) + 1] = {record.DailySBW(E), record.DailyCW(E)};

    report(kEndPointNames[k - 1]);
    report(Rule('=', 88));
    report("                          Shrunk Body Basis                 Carcass Basis");
    report("                  -------------------------------  -------------------------------  Feed");
    report("Per  Days   DMI   InWeight  OutWeight  Gain   FC   InWeight  OutWeight  Gain   FC   Cost");
    report(inputs.Metric
               ? "           (kg/d)   (kg)       (kg)   (kg/d) F/G     (kg)       (kg)   (kg/d)        $/d"
               : "           (lb/d)   (lb)       (lb)   (lb/d) F/G     (lb)       (lb)   (lb/d)        $/d");
    report(Rule('-', 88));

    // After the mean intake: both bases' weights, gains and feed conversions, and the cost.
    const auto figures = [&](const std::array<double, 2>& in, const std::array<double, 2>& out,
                             const std::array<double, 2>& gain, const std::array<double, 2>& fc, double cost) {
      return "  " + Fixed(pounds(in[0]), 7, 2) + "   " + Fixed(pounds(out[0]), 7, 2) + " " + Fixed(pounds(gain[0]), 6, 2) +
             " " + Fixed(fc[0], 5, 2) + "    " + Fixed(pounds(in[1]), 6, 2) + "    " + Fixed(pounds(out[1]), 6, 2) +
             "  " + Fixed(pounds(gain[1]), 5, 2) + " " + Fixed(fc[1], 5, 2) + "  " + Fixed(cost, 4, 2);
    };

    for (int p = 1; p <= m; ++p) {
      const Period& period = periods[static_cast<size_t>(p)];
      const double D = period.days;
      const double meanDMI = rt::Div(period.dmiSum, D);
      const auto& in = W[static_cast<size_t>(p)];
      const auto& out = W[static_cast<size_t>(p) + 1];
      const std::array<double, 2> gain = {rt::Div(out[0] - in[0], D), rt::Div(out[1] - in[1], D)};
      const std::array<double, 2> fc = {rt::Div(meanDMI, gain[0]), rt::Div(meanDMI, gain[1])};
      const double cost = rt::Div(period.costSum, D);
      report(Fixed(p, 3, 0) + "   " + Fixed(D, 3, 0) + "   " + Fixed(pounds(meanDMI), 5, 2) +
             figures(in, out, gain, fc, cost));
    }

    report(Rule('-', 88));
    {
      const auto& in = W[1];
      const auto& out = W[static_cast<size_t>(m) + 1];
      const double meanDMI = rt::Div(dmiTotal, E);
      const std::array<double, 2> gain = {rt::Div(out[0] - in[0], E), rt::Div(out[1] - in[1], E)};
      const std::array<double, 2> fc = {rt::Div(dmiTotal, out[0] - in[0]), rt::Div(dmiTotal, out[1] - in[1])};
      const double cost = rt::Div(costTotal, E);
      report("Total " + Fixed(E, 3, 0) + " " + Fixed(pounds(meanDMI), 7, 2) + figures(in, out, gain, fc, cost));
    }
    report("");
  }
  report("\f");
}

}  // namespace ruvx
