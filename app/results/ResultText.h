// The text pieces every result display shares: dates as the grid and reports write them, the
// date stamp of report titles, reading the first-date box, fixed-width figures and rules.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/runtime/DateTime.h"

namespace ruvx {

// Where a report's lines go, one call per line (the window appends CR LF to each).
using ReportSink = std::function<void(const std::string& line)>;

// A date serial as "mmm/dd/yy" ("Jul/21/24").
std::string ShortDateText(double serial);
// A date and time as "mmm/dd/yyyy hh:mm", the stamp at the end of report titles.
std::string StampText(const rt::DateTime& when);

// The first-date box's text as a date serial: "mmm/dd/yyyy" (what the window writes), the
// month as a number or a name, day first with a month name, or ISO "yyyy-mm-dd"; two-digit
// years 00 to 29 are 2000 to 2029. Nothing when the text names no date.
std::optional<double> ReadDate(const std::string& text);

// FormatFixedWidth(value, width, decimals, 0): the figure right-aligned in its field.
std::string Fixed(double value, int width, int decimals);

// A ratio of a report: nothing when the divisor is 0 (no gain, no days), so that the report
// prints "n/a" in its place rather than failing.
std::optional<double> Ratio(double numerator, double denominator);
// The figure as Fixed does, or "n/a" right-aligned in its field when there is none.
std::string FixedOrNa(const std::optional<double>& value, int width, int decimals);

// A line of `count` equals signs / hyphens.
std::string Rule(char mark, int count);

}  // namespace ruvx
