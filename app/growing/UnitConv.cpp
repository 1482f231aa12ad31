#include "app/growing/UnitConv.h"

#include <cmath>

#include "app/shell/Helpers.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {
// A number, or a text that reads as one with blanks around it.
bool NumberOf(const rt::Variant& value, double& number) {
  if (value.isNumber()) {
    number = value.toDouble();
    return true;
  }
  if (value.isText()) return rt::ParseNumber(value.toText(), number);
  return false;
}
}  // namespace

double UnitConv(const rt::Variant& value, int16_t kind, const rt::DoubleArray& settings) {
  double x = 0;
  if (!NumberOf(value, x)) return 0;
  switch (kind) {
    case kPoundsToKilograms: return x * settings(15);
    case kKilogramsToPounds: return rt::Div(x, settings(15));
    case kCentimetresToInches: return rt::Div(x, settings(16));
    case kInchesToCentimetres: return x * settings(16);
    case kKilometresToMiles: return rt::Div(x, settings(17));
    case kMilesToKilometres: return x * settings(17);
    case kFahrenheitToCelsius: return (x - 32) * 5 / 9;
    case kCelsiusToFahrenheit: return x * 9 / 5 + 32;
    default: return 0;
  }
}

double RoundHalfEven(double value, int decimals) {
  const double scale = std::pow(10.0, decimals);
  return std::nearbyint(value * scale) / scale;  // the default rounding mode takes halves to even
}

const std::vector<FieldConversion>& InputFieldConversions() {
  static const std::vector<FieldConversion> fields = [] {
    const int16_t weight[] = {kPoundsToKilograms, kKilogramsToPounds};
    const int16_t length[] = {kInchesToCentimetres, kCentimetresToInches};
    const int16_t perWeight[] = {kKilogramsToPounds, kPoundsToKilograms};
    std::vector<FieldConversion> list;
    for (int field : {1, 2, 3, 4}) list.push_back({field, weight[0], weight[1]});
    list.push_back({10, length[0], length[1]});
    for (int field : {51, 52}) list.push_back({field, weight[0], weight[1]});
    list.push_back({22, perWeight[0], perWeight[1]});
    list.push_back({58, weight[0], weight[1]});
    for (int field : {30, 36, 37, 57, 35, 34, 31, 32}) list.push_back({field, perWeight[0], perWeight[1]});
    // The database projection's live body weight end point is a weight of the window's units too.
    list.push_back({8, weight[0], weight[1]});
    return list;
  }();
  return fields;
}

int16_t EnvironmentColumnKind(int column, bool toMetric) {
  switch (column) {
    case 1:
    case 2: return toMetric ? kFahrenheitToCelsius : kCelsiusToFahrenheit;
    case 5: return toMetric ? kMilesToKilometres : kKilometresToMiles;
    case 6:
    case 7: return toMetric ? kInchesToCentimetres : kCentimetresToInches;
    default: return -1;
  }
}

std::string ConvertEnvironmentText(const std::string& text, int16_t kind, const rt::DoubleArray& settings) {
  // An empty cell is a value not given, and a text no value: neither becomes a figure.
  double value = 0;
  if (!rt::ParseNumber(text, value)) return text;
  return rt::Format(UnitConv(value, kind, settings), "0.0##");
}

}  // namespace ruvx
