#include "platform/runtime/Format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <stdlib.h>

#include "platform/runtime/Text.h"

namespace rt {
namespace {

// The C locale, made once and kept: what the conversions read with, whatever locale the process
// or the thread uses.
locale_t CLocale() {
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return c;
}

// printf's forms of a value, written by std::to_chars, which never looks at a locale.
std::string CharsText(double value, std::chars_format form, int precision) {
  char text[400];  // the longest "%.17g" and "%.20e" forms fit well within
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, value, form, precision);
  return written.ec == std::errc() ? std::string(text, written.ptr) : std::string();
}

// |value| as decimal digits with the position of the point: value = 0.digits x 10^point.
struct Decimal {
  std::string digits;  // no leading zeros unless the value is 0
  int point = 0;
};

Decimal ToDecimal(double magnitude) {
  Decimal d;
  if (magnitude == 0.0) {
    d.digits = "0";
    d.point = 1;
    return d;
  }
  const std::string s = ScientificText(magnitude, 14);  // 15 significant digits
  auto e = s.find('e');
  std::string mantissa = s.substr(0, e);
  int exponent = std::atoi(s.c_str() + e + 1);
  for (char c : mantissa)
    if (c != '.') d.digits += c;
  d.point = exponent + 1;
  return d;
}

// Rounds half away from zero, keeping `decimals` digits after the point.
void RoundTo(Decimal& d, int decimals) {
  int keep = d.point + decimals;  // digits kept
  if (keep >= static_cast<int>(d.digits.size())) return;
  if (keep < 0) {
    d.digits = "0";
    d.point = 1;
    return;
  }
  bool up = d.digits[keep] >= '5';
  d.digits.resize(keep);
  if (up) {
    int i = keep - 1;
    while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
    if (i < 0) {
      d.digits.insert(d.digits.begin(), '1');
      d.point += 1;
    } else {
      d.digits[i] += 1;
    }
  }
  if (d.digits.empty()) {
    d.digits = "0";
    d.point = 1;
  }
}

std::string WholePart(const Decimal& d) {
  std::string whole;
  for (int i = 0; i < d.point; ++i) whole += i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
  auto first = whole.find_first_not_of('0');
  return first == std::string::npos ? std::string() : whole.substr(first);
}

std::string FractionPart(const Decimal& d, int decimals) {
  std::string fraction;
  for (int i = d.point; i < d.point + decimals; ++i)
    fraction += (i >= 0 && i < static_cast<int>(d.digits.size())) ? d.digits[i] : '0';
  return fraction;
}

}  // namespace

std::string Format(double value, std::string_view pattern) {
  // No pattern has digits for these: they keep their plain text whatever the pattern.
  if (pattern.empty() || !std::isfinite(value)) return NumberText(value);
  std::string_view p = pattern;
  bool percent = !p.empty() && p.back() == '%';
  if (percent) {
    p.remove_suffix(1);
    value *= 100.0;
  }
  auto dot = p.find('.');
  std::string_view wholePattern = p.substr(0, dot);
  std::string_view fractionPattern = dot == std::string_view::npos ? std::string_view() : p.substr(dot + 1);
  int minWhole = 0;
  bool grouping = false;
  for (char c : wholePattern) {
    if (c == '0') ++minWhole;
    if (c == ',') grouping = true;
  }
  int minDecimals = 0, maxDecimals = 0;
  for (char c : fractionPattern) {
    if (c == '0') minDecimals = ++maxDecimals;
    else if (c == '#') ++maxDecimals;
  }

  Decimal d = ToDecimal(std::fabs(value));
  RoundTo(d, maxDecimals);
  std::string whole = WholePart(d);
  std::string fraction = FractionPart(d, maxDecimals);
  while (static_cast<int>(fraction.size()) > minDecimals && fraction.back() == '0') fraction.pop_back();
  while (static_cast<int>(whole.size()) < minWhole) whole.insert(whole.begin(), '0');
  if (grouping) {
    for (int i = static_cast<int>(whole.size()) - 3; i > 0; i -= 3) whole.insert(i, ",");
  }
  bool zero = whole.find_first_not_of("0,") == std::string::npos &&
              fraction.find_first_not_of('0') == std::string::npos;
  std::string text = (value < 0 && !zero) ? "-" : "";
  text += whole;
  if (dot != std::string_view::npos) text += "." + fraction;
  if (percent) text += "%";
  return text;
}

std::string NumberText(double value) {
  if (value == 0.0) return "0";
  if (!std::isfinite(value)) return value != value ? "NaN" : (value > 0 ? "Infinity" : "-Infinity");
  Decimal d = ToDecimal(std::fabs(value));
  while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
  std::string text = value < 0 ? "-" : "";
  int exponent = d.point - 1;
  if (exponent >= 15 || exponent < -14 || (exponent < -4 && static_cast<int>(d.digits.size()) - exponent > 15 + 4)) {
    text += d.digits.substr(0, 1);
    if (d.digits.size() > 1) text += "." + d.digits.substr(1);
    char buf[16];
    std::snprintf(buf, sizeof buf, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    return text + buf;
  }
  std::string whole = WholePart(d);
  std::string fraction = FractionPart(d, std::max(0, static_cast<int>(d.digits.size()) - d.point));
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  text += whole.empty() ? "0" : whole;
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string Str(double value) { return (value >= 0 ? " " : "") + NumberText(value); }

bool ParseNumber(std::string_view text, double& out) {
  const std::string s = Trim(text);
  if (s.empty()) return false;
  const char* begin = s.c_str();
  char* end = nullptr;
  double v = ReadDouble(begin, &end);
  if (end == begin || *end != '\0') return false;
  // strtod takes hexadecimal, "inf" and "nan"; the designed platform did not.
  for (char c : s)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  out = v;
  return true;
}

double Val(std::string_view text) {
  std::string s;
  for (char c : text)
    if (c != ' ' && c != '\t') s += c;
  const char* begin = s.c_str();
  char* end = nullptr;
  // Only plain decimal forms: cut at the first character that cannot continue a number.
  std::size_t n = 0;
  if (n < s.size() && (s[n] == '-' || s[n] == '+')) ++n;
  while (n < s.size() && (std::isdigit(static_cast<unsigned char>(s[n])) || s[n] == '.')) ++n;
  if (n < s.size() && (s[n] == 'e' || s[n] == 'E')) {
    std::size_t m = n + 1;
    if (m < s.size() && (s[m] == '-' || s[m] == '+')) ++m;
    if (m < s.size() && std::isdigit(static_cast<unsigned char>(s[m]))) {
      while (m < s.size() && std::isdigit(static_cast<unsigned char>(s[m]))) ++m;
      n = m;
    }
  }
  s.resize(n);
  begin = s.c_str();
  double v = ReadDouble(begin, &end);
  return end == begin ? 0.0 : v;
}

double ReadDouble(const char* text, char** end) { return strtod_l(text, end, CLocale()); }

std::string ScientificText(double value, int precision) {
  return CharsText(value, std::chars_format::scientific, precision);
}

std::string GeneralText(double value, int precision) { return CharsText(value, std::chars_format::general, precision); }

// A thread locale, so that no other thread sees a change; the C library's own C locale object,
// so that nothing is made or freed.
CNumbersScope::CNumbersScope() : previous_(uselocale(CLocale())) {}

CNumbersScope::~CNumbersScope() {
  if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
}

}  // namespace rt
