// Diet energy in both directions: the net energies for maintenance (NEm) and gain (NEg) of a
// metabolizable energy (ME), and the ME that yields a given NEm or NEg, all in Mcal per kg of
// dry matter:
//   NEm = 1.37 ME - 0.138 ME^2 + 0.0105 ME^3 - 1.12   (times a multiplier when an ionophore is fed)
//   NEg = 1.42 ME - 0.174 ME^2 + 0.0122 ME^3 - 1.65
// Also the computations of the ME and NE conversion window, which works in Mcal/kg or Mcal/lb.
#pragma once

#include <optional>
#include <string>

namespace ruvx {

// A per-lb energy value times this is the per-kg value.
inline constexpr double kMcalPerLbToPerKg = 2.204623;
// The ionophore multiplier of NEm in the conversion window.
inline constexpr double kIonophoreNEmFactor = 1.12;

double NEmFromME(double ME);  // without the ionophore multiplier
double NEgFromME(double ME);

// The smallest positive real ME whose NEm equals NEm when NEm > 0, otherwise whose NEg equals
// NEg when NEg > 0, from the roots of the cubic by the numerical library; 0 when neither is
// above 0 or no root qualifies. A failure of the library reaches the caller as its error.
double MEFromNE(const double& NEm, const double& NEg);

// The same inverse by Laguerre's iteration on the real line, started at the NE value itself.
// 0 when neither value is above 0, and 0 after the information box "Too many iterations" when
// 800 iterations do not settle.
double FindME(const double& NEm, const double& NEg);

// What the conversion window shows. Units: "Mcal/lb" when perLb. Texts are the window's own
// inputs; nullopt when an input is empty, unreadable, 0 or negative, and the outputs keep what
// they show.
struct EnergyOptions {
  bool perLb = false;      // "Mcal/lb" chosen
  bool maintenance = true; // NE type "Maintenance", else "Growth"
  bool ionophore = false;  // "Ionophore?" ticked
};
// The ME label's text for an NE typed into the window.
std::optional<std::string> ConvertNEToMEText(const std::string& neText, const EnergyOptions& options);
struct NetEnergyTexts {
  std::string NEm;
  std::string NEg;
};
// The NEm and NEg labels' texts for an ME typed into the window.
std::optional<NetEnergyTexts> ConvertMEToNEText(const std::string& meText, const EnergyOptions& options);
// A box's text after the unit is switched: to Mcal/kg (toPerKg) multiplies, to Mcal/lb
// divides, "0.000". An empty box stays empty; a text that is no number is left as it is.
std::string ConvertEnergyUnitText(const std::string& text, bool toPerKg);

}  // namespace ruvx
