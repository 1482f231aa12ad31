// Numbers to text and back, as the designed platform wrote and read them.
// Files always hold numbers with a point, whatever the user's locale: every conversion here
// reads and writes as the C locale does, never through the process's locale, so a number means
// the same on a desk whose decimal sign is a comma.
#pragma once

#include <string>
#include <string_view>

#include <locale.h>

namespace rt {

// Number patterns: "0" a digit always written, "#" a digit written only when significant,
// "." the decimal point, "," (in the whole part) groups of thousands, a trailing "%" scales by
// 100. The value is rounded half away from zero to the decimals the pattern allows, computed on
// its 15-significant-digit decimal form; whole digits beyond the pattern's are all written; no
// pattern pads to a width. An empty pattern, and a value that is not finite, give NumberText().
std::string Format(double value, std::string_view pattern);

// The plain text of a number joined to a text: up to 15 significant digits, no trailing zeros,
// scientific form "1.5E+20" / "1E-99" for very large or small magnitudes; "NaN", "Infinity"
// and "-Infinity" for values that are not finite.
std::string NumberText(double value);

// The signed form: NumberText with a leading blank when the value is 0 or more.
std::string Str(double value);

// Reads a whole text as a number with a point (blanks around it allowed, an exponent allowed).
// False, with `out` untouched, when the text is not a number.
bool ParseNumber(std::string_view text, double& out);

// Val(): the number at the start of a text, 0 when there is none; blanks are skipped.
double Val(std::string_view text);

// strtod as the C locale reads: a point is the decimal sign whatever locale the process or the
// thread has set.
double ReadDouble(const char* text, char** end);

// printf's "%.<precision>e" and "%.<precision>g" of a value, with a point whatever the locale.
std::string ScientificText(double value, int precision);
std::string GeneralText(double value, int precision);

// For the life of the object, the calling thread's C library works in the C locale (numbers
// with a point and no groups), whatever locale the process has: for outside libraries that print
// or read numbers with printf or strtod (the workbook writer and reader), which take their texts
// as bytes.
class CNumbersScope {
 public:
  CNumbersScope();
  ~CNumbersScope();
  CNumbersScope(const CNumbersScope&) = delete;
  CNumbersScope& operator=(const CNumbersScope&) = delete;

 private:
  locale_t previous_;
};

}  // namespace rt
