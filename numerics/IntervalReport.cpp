// The regression interval report: for a fitted straight line, the confidence interval of the
// mean response and the prediction interval of a new observation at every point, marked where
// an interval leaves out 0, with counts, the residual sum of squares and both intervals at the
// mean of x; and the two fixed-width field formatters the report is built with.
//
// Nothing here traps errors: a line that cannot be computed ends the report, with the text
// built so far left in the caller's string.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <string>

#include "numerics/MathFunc.h"
#include "numerics/ReportField.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace calvora {
namespace {

// The guarded arithmetic of platform/runtime, with its common case inline: a report of a
// million points checks some thirty million results.
inline double Chk(double x) { return std::isfinite(x) ? x : rt::Chk(x); }
inline double Div(double a, double b) {
  if (b != 0) {
    const double q = a / b;
    if (std::isfinite(q)) return q;
  }
  return rt::Div(a, b);
}

constexpr char kLineEnd[] = "\r\n";
const std::string kRule(115, '-');
const std::string kHeading1 = std::string(52, ' ') + "Confidence Interval" + std::string(15, ' ') +
                              "Prediction Interval" + std::string(9, ' ');
const std::string kHeading2 =
    std::string(45, ' ') + std::string(32, '-') + "  " + std::string(36, '-');
const std::string kHeading3 =
    "    X          Y       Predicted  Residue    s(Yh)  Lower CI  Upper CI  P(CI)  s(Yh New)  Lower PI  Upper PI  P(PI)";
// Marks under P(CI) and P(PI): the asterisk stands in the middle of each label.
constexpr char kConfidenceMark[] = "   *    ";
constexpr char kNoConfidenceMark[] = "        ";
constexpr char kPredictionMark[] = "   *";
constexpr char kNoPredictionMark[] = "    ";

std::string LeftTrimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : text.substr(first);
}

// The decimal digits of a magnitude as the platform's number patterns take them: the value
// to 15 significant digits (0.digits x 10^point), then rounded half away from zero to a number
// of decimals.
struct Digits {
  char digit[24];
  int count = 0;
  int point = 0;

  void setZero() {
    digit[0] = '0';
    count = 1;
    point = 1;
  }

  explicit Digits(double magnitude) {
    if (magnitude == 0) {
      setZero();
      return;
    }
    // d.dddddddddddddde+x: correctly rounded to 15 significant digits, as printf's %.14e.
    char text[32];
    const auto end =
        std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14).ptr;
    const char* e = static_cast<const char*>(std::memchr(text, 'e', end - text));
    for (const char* c = text; c < e; ++c)
      if (*c != '.') digit[count++] = *c;
    int exponent = 0;
    for (const char* c = e + 2; c < end; ++c) exponent = exponent * 10 + (*c - '0');
    point = (e[1] == '-' ? -exponent : exponent) + 1;
  }

  void roundTo(int decimals) {
    const int keep = point + decimals;
    if (keep >= count) return;
    if (keep < 0) {
      setZero();
      return;
    }
    const bool up = digit[keep] >= '5';
    count = keep;
    if (up) {
      int i = keep - 1;
      while (i >= 0 && digit[i] == '9') digit[i--] = '0';
      if (i < 0) {
        std::memmove(digit + 1, digit, count);
        digit[0] = '1';
        ++count;
        ++point;
      } else {
        ++digit[i];
      }
    }
    if (count == 0) setZero();
  }

  char at(int i) const { return i >= 0 && i < count ? digit[i] : '0'; }
};

// A field of 4 decimals from the value rounded to a whole number of ten-thousandths: the same
// text as the general steps below give, written from the right.
bool WriteRoundedField(bool negative, uint64_t tenThousandths, int32_t size, char* out) {
  const bool minus = negative && tenThousandths != 0;
  uint64_t whole = tenThousandths / 10000;
  int wholeDigits = 0;  // T1 has no digit before the point when the whole part is 0
  for (uint64_t w = whole; w != 0; w /= 10) ++wholeDigits;
  if ((minus ? 1 : 0) + wholeDigits + 5 > size) {
    std::memset(out, ' ', size - 3);
    std::memcpy(out + size - 3, "n/a", 3);
    return true;
  }
  const int length = (minus ? 1 : 0) + (wholeDigits == 0 ? 1 : wholeDigits) + 5;
  if (length > size) return false;  // T2 one wider than the field: the general steps cut it
  char* p = out + size;
  uint32_t fraction = static_cast<uint32_t>(tenThousandths % 10000);
  for (int i = 0; i < 4; ++i, fraction /= 10) *--p = static_cast<char>('0' + fraction % 10);
  *--p = '.';
  do {
    *--p = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  if (minus) *--p = '-';
  std::memset(out, ' ', p - out);
  return true;
}

// FormatOutput's steps for a right-aligned field: T1 is the value with `decimals` decimals and
// no leading zero; when it is longer than the field the field says n/a; otherwise the field is
// T2, the same with at least one digit before the point, right-aligned (or cut to the field).
bool WriteField(double value, int32_t size, int32_t decimals, char* out) {
  if (!std::isfinite(value) || decimals < 1 || decimals > 15 || size < decimals + 2 || size > 64)
    return false;
  const double magnitude = std::fabs(value);
  if (decimals == 4 && magnitude < 1e5) {
    // The report's fields, short cut: |value| x 10^4 in double lies within 5.2E-6 of the
    // 15-digit value x 10^4 (both errors are relative, below 5E-15 and 1.2E-16, of a number
    // below 1E9). So unless it lies within 1E-5 of a half, both round half up to the same
    // whole number of ten-thousandths, on whichever side of a whole number they lie.
    constexpr double margin = 1e-5;
    const double scaled = magnitude * 1e4;
    const double whole = std::floor(scaled);
    const double part = scaled - whole;
    if (std::fabs(part - 0.5) > margin &&
        WriteRoundedField(value < 0, static_cast<uint64_t>(whole) + (part > 0.5 ? 1 : 0), size,
                          out))
      return true;
  }
  Digits d(magnitude);
  d.roundTo(decimals);
  // The whole part without leading zeros, and the decimals.
  int first = 0;
  while (first < d.point && d.at(first) == '0') ++first;
  const int wholeLength = d.point > first ? d.point - first : 0;
  bool zero = true;
  for (int i = first; i < d.point && zero; ++i) zero = d.at(i) == '0';
  for (int i = d.point; i < d.point + decimals && zero; ++i) zero = d.at(i) == '0';
  const bool minus = value < 0 && !zero;

  const int lengthT1 = (minus ? 1 : 0) + wholeLength + 1 + decimals;
  if (lengthT1 > size) {
    std::memset(out, ' ', size - 3);
    std::memcpy(out + size - 3, "n/a", 3);
    return true;
  }
  char t2[80];
  int n = 0;
  if (minus) t2[n++] = '-';
  if (wholeLength == 0) t2[n++] = '0';
  for (int i = first; i < d.point; ++i) t2[n++] = d.at(i);
  t2[n++] = '.';
  for (int i = d.point; i < d.point + decimals; ++i) t2[n++] = d.at(i);
  if (n > size) {
    std::memcpy(out, t2, size);
  } else {
    std::memset(out, ' ', size - n);
    std::memcpy(out + size - n, t2, n);
  }
  return true;
}

}  // namespace

bool WriteReportField(double value, int32_t size, int32_t decimals, char* out) {
  return WriteField(value, size, decimals, out);
}

void MathFunc::STAT_CPI(double a, double b, int32_t n, const DoubleArray& x, const DoubleArray& y,
                        double& Prob, std::string& t) {
  double xbar = 0, xvar = 0;
  STAT_AveVar(x, n, xbar, xvar);
  if (n < 0) rt::Raise(rt::kSubscriptOutOfRange);  // no work arrays over 0..n
  DoubleArray predicted(0, n), residual(0, n);
  double SSE = 0, Sxx = 0;
  for (int32_t i = 1; i <= n; ++i) {
    predicted(i) = Chk(Chk(x(i) * b) + a);
    residual(i) = Chk(y(i) - predicted(i));
    SSE = Chk(SSE + Chk(residual(i) * residual(i)));
    const double dx = Chk(x(i) - xbar);
    Sxx = Chk(Sxx + Chk(dx * dx));
  }
  const double MSE = Div(SSE, n - 2.0);
  if (Prob > 1) Prob = Prob / 100;
  // A temporary, so that the caller's Prob is not rewritten by the quantile.
  double level = 1 - (1 - Prob) / 2;
  const double tc = STAT_TINV(level, n - 2.0);

  // Every field is right-aligned, without the probability mode.
  auto field = [this](double value, int32_t size, int32_t decimals) {
    Variant v(value);
    int16_t alignment = 0;
    return FormatOutput(v, size, decimals, &alignment);
  };

  t = kRule + kLineEnd + kHeading1 + kLineEnd + kHeading2 + kLineEnd + kHeading3 + kLineEnd +
      kRule + kLineEnd;
  const double nn = n;
  int32_t confidenceCount = 0, predictionCount = 0;
  // Every point's line is 113 characters and its line end; room for them all is taken at once
  // when it can be, rather than by doubling as the report grows.
  try {
    t.reserve(t.size() + (static_cast<std::size_t>(n) + 12) * 120);
  } catch (const std::exception&) {
  }
  // A point's line is put together here and joined to t whole, so that a failure leaves t
  // ending with a complete line.
  std::string line;
  auto put = [&](double value, int32_t size) {
    char text[64];
    if (WriteField(value, size, 4, text)) {
      line.append(text, size);
    } else {
      line += field(value, size, 4);
    }
    line += ' ';
  };
  for (int32_t i = 1; i <= n; ++i) {
    const double dx = Chk(x(i) - xbar);
    const double share = Div(Chk(dx * dx), Sxx);
    const double vc = Chk(Chk(share + Div(1, nn)) * MSE);
    const double vp = Chk(Chk(share + Chk(Div(1, nn) + 1)) * MSE);
    const double sc = rt::Sqrt(vc);
    const double halfC = Chk(sc * tc);
    const double sp = rt::Sqrt(vp);
    const double halfP = Chk(sp * tc);
    const double lc = Chk(predicted(i) - halfC), uc = Chk(predicted(i) + halfC);
    const double lp = Chk(predicted(i) - halfP), up = Chk(predicted(i) + halfP);
    // An interval that does not contain 0 is marked and counted.
    const bool confidenceMarked = lc >= 0 || uc <= 0;
    const bool predictionMarked = lp >= 0 || up <= 0;
    if (confidenceMarked) confidenceCount = rt::AddL(confidenceCount, 1);
    if (predictionMarked) predictionCount = rt::AddL(predictionCount, 1);
    line.clear();
    put(x(i), 10);
    put(y(i), 10);
    put(predicted(i), 10);
    put(residual(i), 8);
    put(sc, 8);
    put(lc, 9);
    put(uc, 9);
    line += confidenceMarked ? kConfidenceMark : kNoConfidenceMark;
    line += ' ';
    put(sp, 8);
    put(lp, 9);
    put(up, 9);
    line += predictionMarked ? kPredictionMark : kNoPredictionMark;
    line += kLineEnd;
    t += line;
  }
  t += kRule + kLineEnd + kLineEnd;
  t += "Number of CI intervals different from zero: " + field(confidenceCount, 5, 0) + " (" +
       field(Div(rt::MulL(100, confidenceCount), nn), 6, 2) + "%)" + kLineEnd;
  t += "Number of PI intervals different from zero: " + field(predictionCount, 5, 0) + " (" +
       field(Div(rt::MulL(100, predictionCount), nn), 6, 2) + "%)" + kLineEnd + kLineEnd;
  t += "Sum of squared residuals: " + field(SSE, 10, 5) + kLineEnd;

  const double y0 = Chk(Chk(xbar * b) + a);
  const double halfC0 = Chk(rt::Sqrt(Div(MSE, nn)) * tc);
  const double halfP0 = Chk(rt::Sqrt(Chk(Chk(Div(1, nn) + 1) * MSE)) * tc);
  t += kLineEnd;
  t += "Confidence Interval of the X mean: " + field(Chk(y0 - halfC0), 10, 5) + " to " +
       field(Chk(y0 + halfC0), 10, 5) + kLineEnd;
  t += "Prediction Interval of the X mean: " + field(Chk(y0 - halfP0), 10, 5) + " to " +
       field(Chk(y0 + halfP0), 10, 5) + kLineEnd;
}

std::string MathFunc::FormatOutput(Variant& value, int32_t size, int32_t Dec, int16_t* Alignment,
                                   bool Prob) {
  int16_t omitted = 0;
  int16_t& alignment = Alignment ? *Alignment : omitted;
  if (alignment == 0) alignment = 3;
  if (Prob) {
    // A probability never prints as 0: it is raised by one unit of the last decimal.
    if (value.toDouble() < 0) value = Variant(0.0);
    const double unit = rt::Pow(10, -Dec);
    if (rt::Int(Chk(value.toDouble() * rt::Pow(10, Dec))) == 0) value = Variant(value.toDouble() + unit);
  }
  const double number = value.toDouble();
  if (Dec < 0) rt::Raise(rt::kInvalidCall);
  const std::string first = rt::Format(number, Dec == 0 ? "#" : "#." + std::string(Dec, '0'));
  if (static_cast<int64_t>(first.size()) > size) return FormatText("n/a", size, &alignment);
  if (first == ".") {
    return FormatText(size >= 3 ? "0.0" : size == 2 ? ".0" : "0", size, &alignment);
  }
  if (first.empty()) {
    if (size < 0) rt::Raise(rt::kInvalidCall);
    return std::string(size, ' ');
  }
  const int32_t optional = Dec == 0 ? size - 1 : size - Dec - 2;
  if (optional < 0) rt::Raise(rt::kInvalidCall);
  std::string pattern(optional, '#');
  if (Dec > 0) pattern += "0." + std::string(Dec, '0');
  return FormatText(rt::Format(number, pattern), size, &alignment);
}

std::string MathFunc::FormatText(const std::string& Text, int32_t TextSize, int16_t* Alignment) {
  if (Text.empty()) return {};
  if (TextSize < 0) rt::Raise(rt::kInvalidCall);
  if (static_cast<int64_t>(Text.size()) > TextSize) return Text.substr(0, TextSize);
  int16_t omitted = 0;
  int16_t& alignment = Alignment ? *Alignment : omitted;
  if (alignment < 1 || alignment > 3) alignment = 1;
  const int32_t k = TextSize - static_cast<int32_t>(Text.size());
  switch (alignment) {
    case 1:
      return LeftTrimmed(Text) + std::string(k, ' ');
    case 2:
      return std::string(k / 2, ' ') + Text + std::string(k - k / 2, ' ');
    default:
      return std::string(k, ' ') + LeftTrimmed(Text);
  }
}

}  // namespace calvora
