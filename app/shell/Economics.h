// The economics of one simulated animal (or of the average animal of a group), day by day:
// what it has eaten and cost so far, what it would bring if sold that day, and the first day on
// which its net return changes sign. The group summary report calls it once per end point it
// reports; the database simulation once for every animal it projects.
//
// Arguments stand in their fixed order, inputs first. Every daily array runs from day 0 to the
// number of days and is created and sized by the caller, outputs included (zero-filled); the
// routine fills the outputs in place and allocates nothing. Values are metric: weights in kg,
// prices per kg of the weight they apply to, discounts per 100 kg.
//
// Day d's intake makes the gain from day d - 1 to d: the intake and feed cost to day t are those
// of days 1 to t, the days its gain, yardage and interest count; day 0, the state the cattle
// were bought in, adds none. A death loss is never negative.
//
// The daily carcass weight and yield grade come first: the DailyCW and DailyYG of the simulation
// record the caller ran (a run may be given a record other than the program-wide one), filled
// for the same animal and run. An array shorter than the days raises error 9 to the caller.
#pragma once

#include <cstdint>

#include "platform/runtime/Array.h"

namespace ruvx {

// The discounts a window's two boxes ask for: "Compute carcass discounts ?" (Check3) switches the
// carcass-weight discount, "Compute yield grade discounts ?" (Check4) the yield-grade discount.
// Both the group and the database run read the boxes through this one rule.
struct DiscountsAsked {
  bool CarcassWeight = false;
  bool YieldGrade = false;
};
inline DiscountsAsked DiscountsFromBoxes(bool check3Ticked, bool check4Ticked) {
  return {check3Ticked, check4Ticked};
}

void EconomicsCalc(
    // ---- the run's daily carcass weight (kg) and yield grade ----
    const rt::DoubleArray& DailyCW, const rt::DoubleArray& DailyYG,
    // ---- inputs ----
    const int32_t& Days,                      // 1  number of days D
    const rt::DoubleArray& DressingPercent,   // 2  carcass dressing percent by day
    const double& ObservedHCW,                // 3  observed hot carcass weight; 0 or less: none
    const rt::DoubleArray& SBW,               // 4  shrunk body weight by day
    const rt::Array<int32_t>& Animals,        // 5  number of animals by day
    const rt::DoubleArray& DMI,               // 6  dry-matter intake per head by day, kg/d
    const float& DeathLossPercent,            // 7  expected death loss, %
    const int32_t& DeathLossDays,             // 8  days to estimate death loss
    const rt::DoubleArray& DietCost,          // 9  diet cost by day, per kg DM
    const double& PurchasePrice,              // 10 per kg SBW
    const double& YardageCharge,              // 11 per head per day
    const float& FeedInterestRate,            // 12 % per year
    const float& CattleInterestRate,          // 13 % per year
    const double& TruckingCost,               // 14 per head
    const double& ProcessingCost,             // 15 per head
    const double& MedicineCost,               // 16 veterinary and medicine, per head
    const double& OtherCost,                  // 17 per head
    const double& SaleCost,                   // 18 per head
    const bool& ApplyCarcassDiscounts,        // 19
    const double& MinCarcassWeight,           // 20 kg
    const double& MaxCarcassWeight,           // 21 kg
    const double& UnderweightDiscount,        // 22 per 100 kg
    const double& OverweightDiscount,         // 23 per 100 kg
    const bool& ApplyYGDiscounts,             // 24
    const double& MinDesiredYG,               // 25
    const double& MaxDesiredYG,               // 26
    const double& LowerYGDiscount,            // 27 per 100 kg
    const double& GreaterYGDiscount,          // 28 per 100 kg
    const double& SalePrice,                  // 29 per kg of carcass (carcass basis) or of SBW
    const bool& CarcassBasis,                 // 30 prices and discounts apply to carcass weight
    // ---- outputs, per head unless said otherwise ----
    rt::DoubleArray& CumulativeDMI,           // 31 kg
    rt::DoubleArray& CumulativeDMIAll,        // 32 kg, all animals
    rt::DoubleArray& CumulativeFeedCost,      // 33
    rt::DoubleArray& CumulativeFeedCostAll,   // 34 all animals
    rt::DoubleArray& Gain,                    // 35 kg since day 0
    rt::DoubleArray& FeedEfficiency,          // 36 cumulative DMI per kg of gain
    rt::DoubleArray& CarcassFeedEfficiency,   // 37 cumulative DMI per kg of carcass gain
    rt::DoubleArray& ADG,                     // 38 kg/d to date
    rt::DoubleArray& CarcassADG,              // 39 kg/d to date
    rt::DoubleArray& DeadFeedCost,            // 40 feed cost of one dead animal
    rt::DoubleArray& DeadYardage,             // 41 yardage of one dead animal
    rt::DoubleArray& DeadFeedInterest,        // 42 feed interest of one dead animal
    double& PurchaseCost,                     // 43
    rt::DoubleArray& Yardage,                 // 44 cumulative
    rt::DoubleArray& CattleInterest,          // 45
    rt::DoubleArray& FeedInterest,            // 46
    rt::DoubleArray& DeathLossCost,           // 47 carried by each sold animal
    rt::DoubleArray& CarcassWeightDiscount,   // 48
    rt::DoubleArray& YGDiscount,              // 49
    rt::DoubleArray& TotalCost,               // 50
    rt::DoubleArray& GrossSaleValue,          // 51
    rt::DoubleArray& NetReturn,               // 52
    int32_t& SignChangeDay);                  // 53 first day the net return changes sign; 0: never

}  // namespace ruvx
