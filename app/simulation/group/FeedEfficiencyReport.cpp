#include "app/simulation/group/FeedEfficiencyReport.h"

#include "app/growing/UnitConv.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

namespace {

struct MaturityBand {
  double fraction;
  const char* label;
  int32_t reachDay = 0;  // 0 while not yet reached
  double reachSBW = 0;
  double reachCW = 0;
};

std::string Field(const rt::Variant& value, int32_t width, int32_t decimals) {
  int16_t align = 0;
  return FormatFixedWidth(value, width, decimals, align);
}

std::string Blanks(size_t n) { return std::string(n, ' '); }

}  // namespace

std::vector<std::string> FeedEfficiencyReportLines(const SimulationRecord& ctx, bool metric,
                                                   const rt::DoubleArray& settings, const std::string& stamp) {
  auto shown = [&](double kg) { return metric ? kg : UnitConv(kg, kKilogramsToPounds, settings); };
  std::vector<std::string> lines;

  double last = ctx.EndPointDay(1);
  for (long k = 2; k <= 5; ++k) last = MaxOf(last, ctx.EndPointDay(k));
  const int32_t lastDay = rt::CLng(last);

  // Index 1 is 100 %: it only closes the 90-100 % row.
  MaturityBand band[7] = {{0, ""},       {1.0, "100%"},  {0.9, "90-100%"}, {0.8, "80-90%"},
                          {0.7, "70-80%"}, {0.6, "60-70%"}, {0.5, "50-60%"}};
  for (int l = 1; l <= 6; ++l) band[l].reachSBW = band[l].fraction * ctx.CurrentAFSBW;

  // Day 0 doubles as "not reached": a threshold met on day 0 becomes the day-0 weight and is
  // taken again on the next day that weight is met.
  for (int32_t d = 0; d <= lastDay; ++d) {
    for (int l = 6; l >= 1; --l) {
      if (band[l].reachDay == 0 && ctx.DailySBW(d) >= band[l].reachSBW) {
        band[l].reachDay = d;
        band[l].reachSBW = ctx.DailySBW(d);
        band[l].reachCW = ctx.DailyCW(d);
      }
    }
  }

  lines.push_back("                 -*-*- ADJUSTED FEED EFFICIENCY REPORT -*-*-              " + stamp);
  lines.push_back("");

  // A band's days follow the day its lower threshold is reached, up to the day its upper one
  // is: day d's intake makes the gain from day d - 1 to d, so the band's intake is that of the
  // days its gain is counted over.
  double dmiSum[7] = {}, costSum[7] = {};
  for (int l = 6; l >= 2; --l) {
    for (int32_t d = band[l].reachDay + 1; d <= band[l - 1].reachDay; ++d) {
      dmiSum[l] += ctx.DailyDMI(d);
      // The feed cost of a day: its intake at its diet's price per kg of dry matter.
      costSum[l] += ctx.DailyDMI(d) * ctx.DailyDietCost(d);
    }
  }

  const std::string hyphens(91, '-');
  lines.push_back(std::string(91, '='));
  lines.push_back("                             Shrunk Body Basis                 Carcass Basis");
  lines.push_back("                     -------------------------------  -------------------------------      ");
  lines.push_back("Maturity Days  DMI   InWeight  OutWeight  Gain   FC   InWeight  OutWeight  Gain   FC   Cost");
  lines.push_back(metric
                      ? "Degree       (kg/d)   (kg)       (kg)   (kg/d)  F/G    (kg)       (kg)   (kg/d)        $/d"
                      : "Degree       (lb/d)   (lb)       (lb)   (lb/d)  F/G    (lb)       (lb)   (lb/d)        $/d");
  lines.push_back(hyphens);

  for (int l = 6; l >= 2; --l) {
    const MaturityBand& from = band[l];
    const MaturityBand& to = band[l - 1];
    if (!(from.reachDay < to.reachDay)) continue;
    const double n = to.reachDay - from.reachDay;
    const double meanDMI = dmiSum[l] / n;
    const double gain = (to.reachSBW - from.reachSBW) / n;
    const double carcassGain = (to.reachCW - from.reachCW) / n;
    // A gain of exactly 0 has no feed conversion: the column says so instead of failing.
    auto conversion = [&](double g) { return g == 0 ? rt::Variant("n/a") : rt::Variant(meanDMI / g); };
    std::string label = from.label;
    label = Blanks(7 - label.size()) + label;
    lines.push_back(label + "  " + Field(n, 3, 0) + "  " + Field(shown(meanDMI), 5, 2) + "  " +
                    Field(shown(from.reachSBW), 7, 2) + "   " + Field(shown(to.reachSBW), 7, 2) + "  " +
                    Field(shown(gain), 6, 2) + " " + Field(conversion(gain), 5, 2) + "   " +
                    Field(shown(from.reachCW), 6, 2) + "    " + Field(shown(to.reachCW), 6, 2) + "  " +
                    Field(shown(carcassGain), 6, 2) + " " + Field(conversion(carcassGain), 5, 2) + "  " +
                    Field(costSum[l] / n, 4, 2));
  }
  lines.push_back(hyphens);

  std::string predicted = metric ? "Predicted kg at 50, 60, 70, 80, 90, 100% are:"
                                 : "Predicted lb at 50, 60, 70, 80, 90, 100% are:";
  const double fractions[] = {0.5, 0.6, 0.7, 0.8, 0.9, 1.0};
  const int32_t widths[] = {6, 6, 6, 7, 7, 7};
  for (int i = 0; i < 6; ++i) {
    if (i > 0) predicted += ",";
    predicted += Field(shown(fractions[i] * ctx.CurrentAFSBW), widths[i], 1);
  }
  lines.push_back(predicted);
  lines.push_back("");
  lines.push_back("\f");
  return lines;
}

}  // namespace ruvx
