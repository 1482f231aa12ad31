// The three parameter pages of the growing/finishing window's printouts: the inputs summary of
// the group-management tab, the economical parameters and the environment. They print the
// window's inputs as the user sees them (box texts, check-box states, environment grid cells
// and the period arrays); nothing is converted between units, the labels follow the unit flags.
// Their headings are printed in bold.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "app/results/Printout.h"
#include "platform/runtime/Array.h"

namespace ruvx {

// What the pages read of the window. Check boxes hold 0, 1 or 2 (greyed).
struct ParameterInputs {
  std::function<std::string(int)> InputText;              // text of InputCell(field)
  std::function<std::string(int, int)> EnvironmentCell;  // text of FG2 (row, column)
  std::array<int, 5> Check5{};  // Implants?, Holstein breed?, Ionophore?, iBW Shrunk?, AFBW Shrunk?
  int Check6Carcass = 0;        // Check6(0): profits/costs on carcass basis
  int Check9 = 0, Check10 = 0, Check13 = 0;
  bool EnvironmentMetric = true;  // Option5(0)
  int DressingChoice = 0;         // the selected Option8 item: 0 Select, 1 Choice-, 2 Live BW
  bool MetricUnits = true;
  double MinDesiredYG = 0, MaxDesiredYG = 0;
  const rt::Array<int32_t>* PeriodDays = nullptr;
  const rt::Array<int32_t>* PeriodAnimals = nullptr;
  const rt::DoubleArray *PeriodDietCost = nullptr, *PeriodME = nullptr, *PeriodRDMI = nullptr,
                        *PeriodBCS = nullptr, *PeriodActivity = nullptr, *PeriodHideCode = nullptr;
  // The window's ModelSettings: the NEm multipliers of the ionophore box and the unit factors,
  // with which the diet block works out NEm and NEg from the ME it prints.
  const rt::DoubleArray* ModelSettings = nullptr;
};

// The inputs summary; `stamp` is the date and time of the title. The pending text stays empty.
// Each diet row's NEm and NEg are those of its ME, worked out as a calculation does, so that
// the page never pairs an ME with the energies of an earlier run or document.
// A period count beyond the period arrays raises 9 after the blocks before it were written.
void PrintInputsSummary(const ParameterInputs& in, const std::string& stamp, Printout& out);

// The economics page: its heading goes out at once, the rest is returned as the pending text.
std::string PrintEconomicsPage(const ParameterInputs& in, Printout& out);

// The environment page: heading at once, the rest returned as the pending text.
std::string PrintEnvironmentPage(const ParameterInputs& in, Printout& out);

}  // namespace ruvx
