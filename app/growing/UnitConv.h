// Conversion between metric and English units, the one routine every part of the program
// uses (all computation is metric), and the conversion tables of the window's two unit
// switches. No window here: the switches read and write their boxes and cells through these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Array.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// Kinds of UnitConv. A quantity per unit of mass converts with the opposite kind of a mass.
enum UnitKind : int16_t {
  kPoundsToKilograms = 0,     // x ModelSettings(15)
  kKilogramsToPounds = 1,     // / ModelSettings(15)
  kCentimetresToInches = 2,   // / ModelSettings(16)
  kInchesToCentimetres = 3,   // x ModelSettings(16)
  kKilometresToMiles = 4,     // / ModelSettings(17)
  kMilesToKilometres = 5,     // x ModelSettings(17)
  kFahrenheitToCelsius = 6,
  kCelsiusToFahrenheit = 7,
};

// One value converted by `kind` with the factors of `settings` (ModelSettings). A value that is
// not a number (empty, or a text that does not read as one) and a kind outside 0 to 7 give 0.
// A division kind whose factor is 0 raises 11 (6 for 0 / 0), as the designed division did.
double UnitConv(const rt::Variant& value, int16_t kind, const rt::DoubleArray& settings);

// Rounds to `decimals` decimals, halves to the even neighbour.
double RoundHalfEven(double value, int decimals);

// A unit-bearing input box of the window: its field number and its kinds both ways.
struct FieldConversion {
  int field;
  int16_t toMetric;
  int16_t toEnglish;
};
// In the order the switch converts them.
const std::vector<FieldConversion>& InputFieldConversions();

// The kind of a column (1 to 8) of the monthly environment grid; -1 for a column not converted.
int16_t EnvironmentColumnKind(int column, bool toMetric);
// A converted environment cell: its text converted as it stands, written "0.0##"; a text that is
// no number (an empty cell among them) stays as it is.
std::string ConvertEnvironmentText(const std::string& text, int16_t kind, const rt::DoubleArray& settings);

}  // namespace ruvx
