// The one rule by which a command reads a number box or a grid cell of the window before it
// computes anything: a text that is no number is refused (read as 0 it would give a purchase of
// $0.00/hd without a word), and so is a number outside the values its meaning allows, or an
// empty box whose value the command cannot do without. The text is read as every box is read
// (ReadNumber). No window here: the window names the box, and the database run, which checks
// the boxes its loops depend on once more, uses the same rules.
#pragma once

#include <optional>
#include <string>

namespace ruvx {

struct NumberRule {
  bool required = false;        // an empty text is refused: the command needs the value
  std::optional<double> least;  // the smallest value the meaning allows
  bool leastExcluded = false;   // the value `least` itself is refused ("above 0")
  std::optional<double> most;   // the largest
  bool whole = false;           // a whole number
};

// Any number; an empty box keeps the meaning the command gives it.
inline constexpr NumberRule kAnyNumber{};
// A number above 0, or nothing (a factor, a weight, a count of days).
inline constexpr NumberRule kAboveZero{false, 0.0, true, std::nullopt, false};

// "" when `text` passes the rule; otherwise the words that follow the name of the box (and the
// tab it stands on): `is empty, and the calculation needs its value.`, `holds "abc", which is
// not a number.`, `holds "3000"; it takes a whole number from 0 to 1000.`
std::string NumberFault(const std::string& text, const NumberRule& rule);

}  // namespace ruvx
