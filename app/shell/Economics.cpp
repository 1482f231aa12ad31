// Per-animal economics. The daily outputs of day 0 that the routine does not name (costs,
// discounts, sale value, net return) keep the caller's values, so the earliest sign change that
// can be found is on day 2.
#include "app/shell/Economics.h"

#include <algorithm>
#include <cmath>

#include "app/shell/DaySeries.h"

namespace ruvx {

void EconomicsCalc(const rt::DoubleArray& DailyCW, const rt::DoubleArray& DailyYG, const int32_t& Days, const rt::DoubleArray& DressingPercent, const double& ObservedHCW,
                   const rt::DoubleArray& SBW, const rt::Array<int32_t>& Animals, const rt::DoubleArray& DMI,
                   const float& DeathLossPercent, const int32_t& DeathLossDays, const rt::DoubleArray& DietCost,
                   const double& PurchasePrice, const double& YardageCharge, const float& FeedInterestRate,
                   const float& CattleInterestRate, const double& TruckingCost, const double& ProcessingCost,
                   const double& MedicineCost, const double& OtherCost, const double& SaleCost,
                   const bool& ApplyCarcassDiscounts, const double& MinCarcassWeight,
                   const double& MaxCarcassWeight, const double& UnderweightDiscount,
                   const double& OverweightDiscount, const bool& ApplyYGDiscounts, const double& MinDesiredYG,
                   const double& MaxDesiredYG, const double& LowerYGDiscount, const double& GreaterYGDiscount,
                   const double& SalePrice, const bool& CarcassBasis, rt::DoubleArray& CumulativeDMI,
                   rt::DoubleArray& CumulativeDMIAll, rt::DoubleArray& CumulativeFeedCost,
                   rt::DoubleArray& CumulativeFeedCostAll, rt::DoubleArray& Gain, rt::DoubleArray& FeedEfficiency,
                   rt::DoubleArray& CarcassFeedEfficiency, rt::DoubleArray& ADG, rt::DoubleArray& CarcassADG,
                   rt::DoubleArray& DeadFeedCost, rt::DoubleArray& DeadYardage, rt::DoubleArray& DeadFeedInterest,
                   double& PurchaseCost, rt::DoubleArray& Yardage, rt::DoubleArray& CattleInterest,
                   rt::DoubleArray& FeedInterest, rt::DoubleArray& DeathLossCost,
                   rt::DoubleArray& CarcassWeightDiscount, rt::DoubleArray& YGDiscount, rt::DoubleArray& TotalCost,
                   rt::DoubleArray& GrossSaleValue, rt::DoubleArray& NetReturn, int32_t& SignChangeDay) {
  const rt::DoubleArray& CW = DailyCW;
  const rt::DoubleArray& YG = DailyYG;
  const int32_t D = Days;

  // The days' arithmetic, reading and writing the daily series by day number.
  auto days = [&](auto DressingPercent, auto SBW, auto Animals, auto DMI, auto DietCost, auto CW, auto YG,
                  auto CumulativeDMI, auto CumulativeDMIAll, auto CumulativeFeedCost, auto CumulativeFeedCostAll,
                  auto Gain, auto FeedEfficiency, auto CarcassFeedEfficiency, auto ADG, auto CarcassADG,
                  auto DeadFeedCost, auto DeadYardage, auto DeadFeedInterest, auto Yardage, auto CattleInterest,
                  auto FeedInterest, auto DeathLossCost, auto CarcassWeightDiscount, auto YGDiscount, auto TotalCost,
                  auto GrossSaleValue, auto NetReturn) {
    // Intake, feed cost and gain to date. Day d's intake makes the gain from day d - 1 to d, so
    // the totals of day N cover days 1 to N, the days the gain and the yardage count. Day 0 is
    // the state the cattle were bought in: an intake the model gives it (its mean-weight mode
    // does) is eaten on no day of the feeding.
    CumulativeDMI(0) = 0;
    CumulativeDMIAll(0) = 0;
    CumulativeFeedCost(0) = 0;
    CumulativeFeedCostAll(0) = 0;
    Gain(0) = 0;
    FeedEfficiency(0) = 0;
    CarcassFeedEfficiency(0) = 0;
    ADG(0) = 0;
    CarcassADG(0) = 0;
    for (int32_t t = 1; t <= D; ++t) {
      CumulativeDMI(t) = DMI(t) + CumulativeDMI(t - 1);
      CumulativeDMIAll(t) = Animals(t) * DMI(t) + CumulativeDMIAll(t - 1);
      CumulativeFeedCost(t) = DietCost(t) * DMI(t) + CumulativeFeedCost(t - 1);
      CumulativeFeedCostAll(t) = DietCost(t) * DMI(t) * Animals(t) + CumulativeFeedCostAll(t - 1);
      Gain(t) = SBW(t) - SBW(0);
      ADG(t) = Gain(t) / t;
      FeedEfficiency(t) = Gain(t) > 0 ? CumulativeDMI(t) / Gain(t) : 0;
      const double carcassGain = CW(t) - CW(0);
      CarcassADG(t) = carcassGain / t;
      CarcassFeedEfficiency(t) = carcassGain > 0 ? CumulativeDMI(t) / carcassGain : 0;
    }

    // The head left to sell after the expected death loss; the dead animals' costs are spread
    // over them, so there is always at least one.
    double soldHead = std::nearbyint(Animals(D) * (1.0 - static_cast<double>(DeathLossPercent) / 100.0));
    if (soldHead <= 0) soldHead = 1;
    // The head that die are those a day holds beyond the head sold. A day holding fewer (no head
    // count, a negative death loss) has no dead animals: their costs would be a credit that
    // raises the net return.
    const auto deadHead = [&](int32_t s) { return std::max(0.0, Animals(s) - soldHead); };

    PurchaseCost = SBW(0) * PurchasePrice;
    const double feedRate = static_cast<double>(FeedInterestRate) / 100.0;

    for (int32_t s = 1; s <= D; ++s) {
      DeadFeedCost(s) = DeathLossDays * CumulativeFeedCost(s) / s;
      DeadYardage(s) = DeathLossDays * YardageCharge;
      DeadFeedInterest(s) = CumulativeFeedCost(s) * feedRate / 730.0 * DeathLossDays;
      Yardage(s) = s * YardageCharge;
      CattleInterest(s) = s * (CattleInterestRate * PurchaseCost) / 365.0 / 100.0;
      // The feed bill grows through the feeding: on average it is owed for half the days.
      FeedInterest(s) = s * CumulativeFeedCost(s) * feedRate / 730.0;
      DeathLossCost(s) = (DeadFeedCost(s) + PurchaseCost + DeadYardage(s) + DeadFeedInterest(s) + TruckingCost +
                          ProcessingCost + MedicineCost + OtherCost + CattleInterest(s)) *
                         deadHead(s) / soldHead;

      const double carcass = SBW(s) * DressingPercent(s) / 100.0;
      const double discountWeight = CarcassBasis ? carcass : SBW(s);
      if (ApplyCarcassDiscounts) {
        if (CW(s) < MinCarcassWeight)
          CarcassWeightDiscount(s) = discountWeight * UnderweightDiscount / 100.0;
        else if (CW(s) > MaxCarcassWeight)
          CarcassWeightDiscount(s) = discountWeight * OverweightDiscount / 100.0;
      }
      if (ApplyYGDiscounts) {
        if (YG(s) < MinDesiredYG)
          YGDiscount(s) = discountWeight * LowerYGDiscount / 100.0;
        else if (YG(s) > MaxDesiredYG)
          YGDiscount(s) = discountWeight * GreaterYGDiscount / 100.0;
      }

      TotalCost(s) = CumulativeFeedCost(s) + PurchaseCost + TruckingCost + ProcessingCost + MedicineCost + OtherCost +
                     Yardage(s) + CattleInterest(s) + FeedInterest(s) + SaleCost + DeathLossCost(s);
      const double saleWeight = CarcassBasis ? (ObservedHCW > 0 ? ObservedHCW : carcass) : SBW(s);
      GrossSaleValue(s) = saleWeight * SalePrice - CarcassWeightDiscount(s) - YGDiscount(s);
      NetReturn(s) = GrossSaleValue(s) - TotalCost(s);
    }

    SignChangeDay = 0;
    for (int32_t t = 1; t <= D; ++t) {
      if ((NetReturn(t - 1) < 0 && NetReturn(t) > 0) || (NetReturn(t - 1) > 0 && NetReturn(t) < 0)) {
        SignChangeDay = t;
        break;
      }
    }
  };
  auto withSeries = [&](auto&& f) {
    f(DressingPercent, SBW, Animals, DMI, DietCost, CW, YG, CumulativeDMI, CumulativeDMIAll, CumulativeFeedCost,
      CumulativeFeedCostAll, Gain, FeedEfficiency, CarcassFeedEfficiency, ADG, CarcassADG, DeadFeedCost, DeadYardage,
      DeadFeedInterest, Yardage, CattleInterest, FeedInterest, DeathLossCost, CarcassWeightDiscount, YGDiscount,
      TotalCost, GrossSaleValue, NetReturn);
  };
  // Once every series is known to hold days 0 to D, the days read the elements directly; else
  // each access is checked and the first one out of bounds raises, as it always did.
  bool direct = false;
  withSeries([&](const auto&... series) { direct = (HoldsDays(series, D) && ...); });
  if (direct)
    withSeries([&](auto&... series) { days(DirectDays{series.elements().data()}...); });
  else
    withSeries([&](auto&... series) { days(CheckedDays{series}...); });
}

}  // namespace ruvx
