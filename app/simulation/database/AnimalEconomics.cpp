/*
 * Clears the outputs of an economics run for its days and then lets EconomicsCalc fill them; Size
 * must come first.
 */
#include "app/simulation/database/AnimalEconomics.h"

#include "app/shell/Economics.h"

namespace ruvx {

void EconomicsResults::Size(int32_t lastDay) {
  for (rt::DoubleArray* a : {&CumulativeDMI, &CumulativeDMIAll, &CumulativeFeedCost, &CumulativeFeedCostAll, &Gain,
                             &FeedEfficiency, &CarcassFeedEfficiency, &ADG, &CarcassADG, &DeadFeedCost, &DeadYardage,
                             &DeadFeedInterest, &Yardage, &CattleInterest, &FeedInterest, &DeathLossCost,
                             &CarcassWeightDiscount, &YGDiscount, &TotalCost, &GrossSaleValue, &NetReturn})
    a->redim(0, lastDay);
  PurchaseCost = 0;
  BreakEvenDay = 0;
}

void CalculateEconomics(const EconomicsArguments& in, EconomicsResults& out) {
  ForwardEconomics(in, out, [&](auto&... rest) {
    // The first five arguments are given here because ForwardEconomics begins at SBW; the rest
    // arrive by reference, so results land in `out`.
    EconomicsCalc(*in.CW, *in.YG, in.Days, *in.DressingPercent, in.ObservedHCW, rest...);
  });
}

}  // namespace ruvx
