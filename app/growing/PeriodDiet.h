// Diet net energies of a growth period from its metabolizable energy, in Mcal/kg:
// NEm = (1.37 ME - 0.138 ME^2 + 0.0105 ME^3 - 1.12) x the ionophore multiplier,
// NEg = 1.42 ME - 0.174 ME^2 + 0.0122 ME^3 - 1.65; both 0 when ME is not above 0.
#pragma once

#include "platform/runtime/Array.h"

namespace ruvx {

struct DietNetEnergies {
  double NEm = 0;
  double NEg = 0;
};

DietNetEnergies NetEnergiesFromME(double me, double nemMultiplier);

// The net energies of a period from its ME in the window's units: in English units ME is per
// lb, turned per kg by ModelSettings(15) for the equations, and the energies are turned back
// per lb. A factor of 0 raises 11 (6 for 0 / 0).
DietNetEnergies PeriodNetEnergies(double me, bool metric, double nemMultiplier, const rt::DoubleArray& modelSettings);

}  // namespace ruvx
