// Daily environment series from the monthly environment grid.
#include "app/growing/EnvironmentSeries.h"

#include <array>
#include <cmath>
#include <limits>

#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {
// The kind that takes an English value of column v (1 to 8) to metric; -1 for none.
int16_t ToMetricKind(int v) {
  // Columns 3, 4 and 8 (humidity, hours of sunlight, hair-coat code) read the same in both unit
  // systems, so they fall to -1 and callers take the value as it stands.
  switch (v) {
    case 1:
    case 2: return kFahrenheitToCelsius;
    case 5: return kMilesToKilometres;
    case 6:
    case 7: return kInchesToCentimetres;
    default: return -1;
  }
}

// Raises instead of returning a flag, so a bad text leaves GetEnvironmentInfo's loop at once and
// its catch turns the error into errText.
double StrictNumber(const std::string& text) {
  double number = 0;
  if (!rt::ParseNumber(text, number)) rt::Raise(rt::kTypeMismatch, "GetEnvironmentInfo");
  return number;
}
}  // namespace

void ReadAllEnvironmentInfo(const EnvironmentCells& cells, bool metric, const rt::DoubleArray& settings,
                            rt::DoubleArray& table) {
  // m and v count from 1 like the table's indices, while the cells count from 0: March's wind is
  // table(3, 5) but cells[2][4].
  for (int m = 1; m <= 12; ++m)
    for (int v = 1; v <= 8; ++v) {
      double x = 0;
      // A value not given is no 0 (nor 0 °F): the month is marked, and a run that needs it stops.
      if (!ReadNumber(cells[static_cast<size_t>(m - 1)][static_cast<size_t>(v - 1)], x)) {
        table(m, v) = std::numeric_limits<double>::quiet_NaN();
        // Without this skip the store below would overwrite the NaN mark with a figure.
        continue;
      }
      // For an English grid, 50 in column 1 becomes 10 °C, while 70 in column 3 has kind -1 and
      // stays 70.
      const int16_t kind = ToMetricKind(v);
      table(m, v) = metric || kind < 0 ? x : UnitConv(x, kind, settings);
    }
}

bool GetAllEnvironmentInfo(double startDate, int32_t days, rt::DoubleArray& tc, rt::DoubleArray& tp,
                           rt::DoubleArray& rh, rt::DoubleArray& hrs, rt::DoubleArray& wind, rt::DoubleArray& mud,
                           rt::DoubleArray& hairDepth, rt::DoubleArray& hairCoatCode, const rt::DoubleArray& table,
                           bool noEnvironment, std::string& errText) {
  // The order must match the table's columns, because value v goes to series[v - 1].
  const std::array<rt::DoubleArray*, 8> series = {&tc, &tp, &rh, &hrs, &wind, &mud, &hairDepth, &hairCoatCode};
  try {
    const int32_t first = rt::DateTime(startDate).dayNumber();
    // `days` is included, so days + 1 entries are written: 0 fills entry 0 alone.
    for (int32_t i = 0; i <= days; ++i) {
      if (noEnvironment) {
        // Zeros are stored entry by entry, so a series that is too short still raises here and
        // gives false.
        for (auto* s : series) (*s)(i) = 0;
        continue;
      }
      const int m = rt::DateTime(static_cast<double>(first) + i).month();
      for (int v = 1; v <= 8; ++v) {
        const double value = table(m, v);
        // Checked before the store, so the NaN itself never reaches a series. Earlier days, and
        // this day's earlier columns, are already written by then.
        if (!std::isfinite(value)) {
          errText = std::string(kMonthNames[static_cast<size_t>(m - 1)]) + ": a value of the environment grid is missing";
          return false;
        }
        (*series[static_cast<size_t>(v - 1)])(i) = value;
      }
    }
    return true;
  } catch (const rt::Error& e) {
    // An index outside a series or the table raises, and ends here as false with its description.
    errText = e.description();
    return false;
  }
}

bool GetEnvironmentInfo(const rt::Variant& date, double& tc, double& tp, double& rh, double& hrs, double& wind,
                        double& mud, double& hairDepth, double& hairCoatCode, bool noEnvironment,
                        std::string& errText, const EnvironmentCells& cells, bool metric,
                        const rt::DoubleArray& settings) {
  // errText is left as it was here, and this test comes before noEnvironment: a date that is no
  // number fails even when zeros are wanted.
  if (!date.isNumber()) return false;
  const std::array<double*, 8> outputs = {&tc, &tp, &rh, &hrs, &wind, &mud, &hairDepth, &hairCoatCode};
  if (noEnvironment) {
    for (double* o : outputs) *o = 0;
    return true;
  }
  try {
    const int m = rt::DateTime(date.toDouble()).month();
    const auto& row = cells[static_cast<size_t>(m - 1)];
    // Outputs are filled one at a time, so a bad text in column 4 gives false with the first three
    // already replaced.
    for (int v = 1; v <= 8; ++v) {
      const std::string& text = row[static_cast<size_t>(v - 1)];
      const int16_t kind = ToMetricKind(v);
      // Read strictly in either units: an empty English cell is no 0 °F.
      const double value = StrictNumber(text);
      *outputs[static_cast<size_t>(v - 1)] = metric || kind < 0 ? value : UnitConv(value, kind, settings);
    }
    return true;
  } catch (const rt::Error& e) {
    errText = e.description();
    return false;
  }
}

}  // namespace ruvx
