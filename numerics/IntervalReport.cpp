// The regression interval report: for a fitted straight line, the confidence interval of the
// mean response and the prediction interval of a new observation at every point, marked where
// an interval leaves out 0, with counts, the residual sum of squares and both intervals at the
// mean of x; and the two fixed-width field formatters the report is built with.
//
// Nothing here traps errors: a line that cannot be computed ends the report, with the text
// built so far left in the caller's string.
#include <cmath>
#include <string>

#include "numerics/MathFunc.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace calvora {
namespace {

using rt::Chk;
using rt::Div;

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

}  // namespace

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
  for (int32_t i = 1; i <= n; ++i) {
    const double dx = Chk(x(i) - xbar);
    const double share = Div(Chk(dx * dx), Sxx);
    const double vc = Chk(Chk(share + Div(1, nn)) * MSE);
    const double vp = Chk(Chk(share + Chk(Div(1, nn) + 1)) * MSE);
    const double halfC = Chk(rt::Sqrt(vc) * tc);
    const double halfP = Chk(rt::Sqrt(vp) * tc);
    const double lc = Chk(predicted(i) - halfC), uc = Chk(predicted(i) + halfC);
    const double lp = Chk(predicted(i) - halfP), up = Chk(predicted(i) + halfP);
    // An interval that does not contain 0 is marked and counted.
    const bool confidenceMarked = lc >= 0 || uc <= 0;
    const bool predictionMarked = lp >= 0 || up <= 0;
    if (confidenceMarked) confidenceCount = rt::AddL(confidenceCount, 1);
    if (predictionMarked) predictionCount = rt::AddL(predictionCount, 1);
    t += field(x(i), 10, 4) + " " + field(y(i), 10, 4) + " " + field(predicted(i), 10, 4) + " " +
         field(residual(i), 8, 4) + " " + field(rt::Sqrt(vc), 8, 4) + " " + field(lc, 9, 4) + " " +
         field(uc, 9, 4) + " " + (confidenceMarked ? kConfidenceMark : kNoConfidenceMark) + " " +
         field(rt::Sqrt(vp), 8, 4) + " " + field(lp, 9, 4) + " " + field(up, 9, 4) + " " +
         (predictionMarked ? kPredictionMark : kNoPredictionMark) + kLineEnd;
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
