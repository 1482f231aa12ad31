// The economics of one run of the database simulation: the arguments the run passes to
// EconomicsCalc (app/shell/Economics.h), gathered so that the daily economics table of a flagged
// animal can be shown with the same values, and the outputs, sized afresh for every run.
#pragma once

#include <cstdint>

#include "platform/runtime/Array.h"

namespace ruvx {

// Arguments 1 to 30 of EconomicsCalc; the daily series are the simulation context's.
struct EconomicsArguments {
  // The run's daily carcass weight and yield grade, of the context the run was given.
  const rt::DoubleArray* CW = nullptr;
  const rt::DoubleArray* YG = nullptr;
  int32_t Days = 0;
  const rt::DoubleArray* DressingPercent = nullptr;
  double ObservedHCW = 0;
  const rt::DoubleArray* SBW = nullptr;
  const rt::Array<int32_t>* Animals = nullptr;
  const rt::DoubleArray* DMI = nullptr;
  float DeathLossPercent = 0;
  int32_t DeathLossDays = 0;
  const rt::DoubleArray* DietCost = nullptr;
  double PurchasePrice = 0, YardageCharge = 0;
  float FeedInterestRate = 0, CattleInterestRate = 0;
  double TruckingCost = 0, ProcessingCost = 0, MedicineCost = 0, OtherCost = 0, SaleCost = 0;
  bool ApplyCarcassDiscounts = false;
  double MinCarcassWeight = 0, MaxCarcassWeight = 0, UnderweightDiscount = 0, OverweightDiscount = 0;
  bool ApplyYGDiscounts = false;
  double MinDesiredYG = 0, MaxDesiredYG = 0, LowerYGDiscount = 0, GreaterYGDiscount = 0;
  double SalePrice = 0;
  bool CarcassBasis = true;
};

// Outputs 31 to 53 of EconomicsCalc, named by their argument numbers in the comments.
struct EconomicsResults {
  rt::DoubleArray CumulativeDMI;          // 31
  rt::DoubleArray CumulativeDMIAll;       // 32
  rt::DoubleArray CumulativeFeedCost;     // 33
  rt::DoubleArray CumulativeFeedCostAll;  // 34
  rt::DoubleArray Gain;                   // 35
  rt::DoubleArray FeedEfficiency;         // 36
  rt::DoubleArray CarcassFeedEfficiency;  // 37
  rt::DoubleArray ADG;                    // 38
  rt::DoubleArray CarcassADG;             // 39
  rt::DoubleArray DeadFeedCost;           // 40
  rt::DoubleArray DeadYardage;            // 41
  rt::DoubleArray DeadFeedInterest;       // 42
  double PurchaseCost = 0;                // 43
  rt::DoubleArray Yardage;                // 44
  rt::DoubleArray CattleInterest;         // 45
  rt::DoubleArray FeedInterest;           // 46
  rt::DoubleArray DeathLossCost;          // 47
  rt::DoubleArray CarcassWeightDiscount;  // 48
  rt::DoubleArray YGDiscount;             // 49
  rt::DoubleArray TotalCost;              // 50
  rt::DoubleArray GrossSaleValue;         // 51
  rt::DoubleArray NetReturn;              // 52
  int32_t BreakEvenDay = 0;               // 53

  // Every daily output sized to days 0 to `lastDay`, all 0; the two scalars 0.
  void Size(int32_t lastDay);
};

// EconomicsCalc with these arguments and outputs (the outputs must be sized to the days).
void CalculateEconomics(const EconomicsArguments& in, EconomicsResults& out);

// Calls `call` with arguments 4 to 53 of EconomicsCalc, in their order, from `in` and `out`: the
// routine itself and the daily table of a flagged animal take the same run of them.
template <class Results, class Call>
void ForwardEconomics(const EconomicsArguments& in, Results& out, Call&& call) {
  call(*in.SBW, *in.Animals, *in.DMI, in.DeathLossPercent, in.DeathLossDays, *in.DietCost, in.PurchasePrice,
       in.YardageCharge, in.FeedInterestRate, in.CattleInterestRate, in.TruckingCost, in.ProcessingCost,
       in.MedicineCost, in.OtherCost, in.SaleCost, in.ApplyCarcassDiscounts, in.MinCarcassWeight,
       in.MaxCarcassWeight, in.UnderweightDiscount, in.OverweightDiscount, in.ApplyYGDiscounts, in.MinDesiredYG,
       in.MaxDesiredYG, in.LowerYGDiscount, in.GreaterYGDiscount, in.SalePrice, in.CarcassBasis, out.CumulativeDMI,
       out.CumulativeDMIAll, out.CumulativeFeedCost, out.CumulativeFeedCostAll, out.Gain, out.FeedEfficiency,
       out.CarcassFeedEfficiency, out.ADG, out.CarcassADG, out.DeadFeedCost, out.DeadYardage, out.DeadFeedInterest,
       out.PurchaseCost, out.Yardage, out.CattleInterest, out.FeedInterest, out.DeathLossCost,
       out.CarcassWeightDiscount, out.YGDiscount, out.TotalCost, out.GrossSaleValue, out.NetReturn, out.BreakEvenDay);
}

}  // namespace ruvx
