// The diet energy equations and their inverses. MEFromNE asks the numerical library for all
// three roots of the cubic and keeps the smallest positive real one; FindME follows one root
// by Laguerre's method in real arithmetic, as the conversion window's own inverse.
#include "app/shell/EnergyConversion.h"

#include <algorithm>
#include <cmath>

#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "numerics/MathFunc.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

double NEmFromME(double ME) { return 0.0105 * ME * ME * ME - 0.138 * ME * ME + 1.37 * ME - 1.12; }

double NEgFromME(double ME) { return 0.0122 * ME * ME * ME - 0.174 * ME * ME + 1.42 * ME - 1.65; }

double MEFromNE(const double& NEm, const double& NEg) {
  calvora::ComplexArray coefficients(0, 4), roots(0, 3);
  if (NEm > 0) {
    coefficients(1).Re = -1.12 - NEm;
    coefficients(2).Re = 1.37;
    coefficients(3).Re = -0.138;
    coefficients(4).Re = 0.0105;
  } else if (NEg > 0) {
    coefficients(1).Re = -1.65 - NEg;
    coefficients(2).Re = 1.42;
    coefficients(3).Re = -0.174;
    coefficients(4).Re = 0.0122;
  } else {
    return 0;
  }
  MathLibrary().Root_zroots(coefficients, 3, roots, true);
  // Roots come sorted by ascending real part: the first real positive one is the smallest.
  // An imaginary part that rounds to 0 at 4 decimals (half to even) counts as real.
  for (long i = 1; i <= 3; ++i)
    if (std::nearbyint(roots(i).Im * 1e4) == 0 && roots(i).Re > 0) return roots(i).Re;
  return 0;
}

double FindME(const double& NEm, const double& NEg) {
  constexpr int m = 3;
  constexpr int kMaxIterations = 800;
  constexpr double kTolerance = 2E-7;
  // Fractional steps taken every tenth iteration, to break a cycle.
  constexpr double kFraction[] = {0, 0.5, 0.25, 0.75, 0.13, 0.38, 0.62, 0.88, 1.0};

  double c[4];
  double x;
  if (NEm > 0) {
    c[0] = -NEm - 1.12, c[1] = 1.37, c[2] = -0.138, c[3] = 0.0105;
    x = NEm;
  } else if (NEg > 0) {
    c[0] = -NEg - 1.65, c[1] = 1.42, c[2] = -0.174, c[3] = 0.0122;
    x = NEg;
  } else {
    return 0;
  }

  for (int t = 1; t <= kMaxIterations; ++t) {
    // The cubic and its first two derivatives by Horner's rule, with a bound on the rounding
    // error of the value.
    double b = c[3], e = std::fabs(b), d = 0, f = 0;
    for (int j = 2; j >= 0; --j) {
      f = x * f + d;
      d = x * d + b;
      b = x * b + c[j];
      e = std::fabs(b) + std::fabs(x) * e;
    }
    e *= kTolerance;
    if (std::fabs(b) <= e) return x;

    const double G = d / b;
    const double H = G * G - 2 * f / b;
    // On the real line a negative radicand has no root; its complex root is purely imaginary,
    // whose real part 0 is what a real iteration can follow.
    const double s = std::sqrt(std::max(0.0, (m - 1) * (m * H - G * G)));
    double gp = G + s;
    const double gm = G - s;
    if (std::fabs(gp) < std::fabs(gm)) gp = gm;
    const double dx = std::max(std::fabs(G + s), std::fabs(G - s)) > 0 ? m / gp : 1 + std::fabs(x);
    const double x1 = x - dx;
    if (std::fabs(x - x1) <= kTolerance) return x;
    if (t % 10 != 0) {
      x = x1;
    } else {
      const double entry = std::nearbyint(static_cast<double>(t) / m);
      if (entry <= 8) x -= kFraction[static_cast<int>(entry)] * dx;
    }
  }
  ui::MsgBox("Too many iterations", ui::Buttons::OK, ui::Icon::Information);
  return 0;
}

namespace {

// An input box's number, or nothing when it gives no positive value.
std::optional<double> PositiveInput(const std::string& text) {
  const double value = ToDouble(text);
  if (value <= 0) return std::nullopt;
  return value;
}

}  // namespace

std::optional<std::string> ConvertNEToMEText(const std::string& neText, const EnergyOptions& options) {
  std::optional<double> input = PositiveInput(neText);
  if (!input) return std::nullopt;
  double ne = *input;
  if (options.perLb) ne *= kMcalPerLbToPerKg;
  if (options.ionophore && options.maintenance) ne /= kIonophoreNEmFactor;
  const double zero = 0;
  double me = options.maintenance ? MEFromNE(ne, zero) : MEFromNE(zero, ne);
  if (options.perLb) me /= kMcalPerLbToPerKg;
  return rt::Format(me, "0.000");
}

std::optional<NetEnergyTexts> ConvertMEToNEText(const std::string& meText, const EnergyOptions& options) {
  std::optional<double> input = PositiveInput(meText);
  if (!input) return std::nullopt;
  double me = *input;
  if (options.perLb) me *= kMcalPerLbToPerKg;
  double nem = (options.ionophore ? kIonophoreNEmFactor : 1.0) * NEmFromME(me);
  double neg = NEgFromME(me);
  if (options.perLb) {
    nem /= kMcalPerLbToPerKg;
    neg /= kMcalPerLbToPerKg;
  }
  return NetEnergyTexts{rt::Format(nem, "0.000"), rt::Format(neg, "0.000")};
}

std::string ConvertEnergyUnitText(const std::string& text, bool toPerKg) {
  if (text.empty()) return text;
  double value = 0;
  // A text that is no number is the user's to mend: rewriting it as 0.000 would lose it.
  if (!rt::ParseNumber(text, value)) return text;
  return rt::Format(toPerKg ? value * kMcalPerLbToPerKg : value / kMcalPerLbToPerKg, "0.000");
}

}  // namespace ruvx
