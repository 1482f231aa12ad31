#include "app/growing/PeriodDiet.h"

#include <cmath>

#include "app/growing/UnitConv.h"

namespace ruvx {

DietNetEnergies NetEnergiesFromME(double me, double nemMultiplier) {
  if (!(me > 0)) return {};
  // The powers as such, so that the figures match the equations term by term; a small ME gives
  // negative energies, kept as they are.
  DietNetEnergies e;
  e.NEm = (1.37 * me - 0.138 * std::pow(me, 2) + 0.0105 * std::pow(me, 3) - 1.12) * nemMultiplier;
  e.NEg = 1.42 * me - 0.174 * std::pow(me, 2) + 0.0122 * std::pow(me, 3) - 1.65;
  return e;
}

DietNetEnergies PeriodNetEnergies(double me, bool metric, double nemMultiplier, const rt::DoubleArray& modelSettings) {
  if (metric) return NetEnergiesFromME(me, nemMultiplier);
  DietNetEnergies e = NetEnergiesFromME(UnitConv(me, kKilogramsToPounds, modelSettings), nemMultiplier);
  e.NEm = UnitConv(e.NEm, kPoundsToKilograms, modelSettings);
  e.NEg = UnitConv(e.NEg, kPoundsToKilograms, modelSettings);
  return e;
}

}  // namespace ruvx
