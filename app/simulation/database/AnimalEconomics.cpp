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
  EconomicsCalc(in.Days, *in.DressingPercent, in.ObservedHCW, *in.SBW, *in.Animals, *in.DMI, in.DeathLossPercent,
                in.DeathLossDays, *in.DietCost, in.PurchasePrice, in.YardageCharge, in.FeedInterestRate,
                in.CattleInterestRate, in.TruckingCost, in.ProcessingCost, in.MedicineCost, in.OtherCost, in.SaleCost,
                in.ApplyCarcassDiscounts, in.MinCarcassWeight, in.MaxCarcassWeight, in.UnderweightDiscount,
                in.OverweightDiscount, in.ApplyYGDiscounts, in.MinDesiredYG, in.MaxDesiredYG, in.LowerYGDiscount,
                in.GreaterYGDiscount, in.SalePrice, in.CarcassBasis, out.CumulativeDMI, out.CumulativeDMIAll,
                out.CumulativeFeedCost, out.CumulativeFeedCostAll, out.Gain, out.FeedEfficiency,
                out.CarcassFeedEfficiency, out.ADG, out.CarcassADG, out.DeadFeedCost, out.DeadYardage,
                out.DeadFeedInterest, out.PurchaseCost, out.Yardage, out.CattleInterest, out.FeedInterest,
                out.DeathLossCost, out.CarcassWeightDiscount, out.YGDiscount, out.TotalCost, out.GrossSaleValue,
                out.NetReturn, out.BreakEvenDay);
}

}  // namespace ruvx
