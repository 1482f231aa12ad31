// The daily economics table of one animal: a header of 22 column titles and one fixed-width
// line per day with the day, the diet cost, the intake and the economics results of that day,
// every field left-aligned in its column (172 characters a line). The values are shown as the
// economics routine left them, without unit conversion.
#pragma once

#include <cstdint>
#include <string>

#include "platform/runtime/Array.h"

namespace ruvx {

// The series the table reads, by reference to the caller's arrays.
struct EconomicsTableColumns {
  const rt::DoubleArray& DailyDietCost;
  const rt::DoubleArray& DailyDMI;
  const rt::DoubleArray& AccumDMI;
  const rt::DoubleArray& AccumFeedCost;
  const rt::DoubleArray& FeedConversion;
  const rt::DoubleArray& AverageDailyGain;
  const rt::DoubleArray& AverageCarcassGain;
  const rt::DoubleArray& DeadFeedCost;
  const rt::DoubleArray& DeadYardageCost;
  const rt::DoubleArray& DeadFeedInterest;
  const double& PurchaseCostPerHead;
  const rt::DoubleArray& YardageToDate;
  const rt::DoubleArray& CattleInterest;
  const rt::DoubleArray& FeedInterest;
  const rt::DoubleArray& DeathLossCost;
  const rt::DoubleArray& WeightDiscount;
  const rt::DoubleArray& YGDiscount;
  const rt::DoubleArray& TotalCostToDate;
  const rt::DoubleArray& SaleValue;
  const rt::DoubleArray& NetReturnToDate;
  const int32_t& BreakEvenDay;
};

// The title line, ended by CR LF.
std::string EconomicsTableHeader();
// The line of day `day`, ended by CR LF. An array that does not reach the day raises 9.
std::string EconomicsTableLine(const EconomicsTableColumns& columns, int32_t day);
// "Economic Summary for Animal ID# " and the identifier read as a number with its sign
// position; an identifier that is not a number raises 13.
std::string EconomicsTableCaption(const std::string& animalID);

}  // namespace ruvx
