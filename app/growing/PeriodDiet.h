// Diet net energies of a growth period from its metabolizable energy, in Mcal/kg:
// NEm = (1.37 ME - 0.138 ME^2 + 0.0105 ME^3 - 1.12) x the ionophore multiplier,
// NEg = 1.42 ME - 0.174 ME^2 + 0.0122 ME^3 - 1.65; both 0 when ME is not above 0.
#pragma once

namespace ruvx {

struct DietNetEnergies {
  double NEm = 0;
  double NEg = 0;
};

DietNetEnergies NetEnergiesFromME(double me, double nemMultiplier);

}  // namespace ruvx
