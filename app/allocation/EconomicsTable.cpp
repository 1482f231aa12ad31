// Lines of the daily economics table.
#include "app/allocation/EconomicsTable.h"

#include <array>

#include "app/shell/Helpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

struct Column {
  const char* title;
  int32_t width;
};

// A title and its value are matched by position alone, so a column added, removed or moved here
// needs the same change in the values array of EconomicsTableLine. A column's offset is the sum of
// the widths before it: DMI starts at 4 + 6 = 10.
constexpr std::array<Column, 22> kColumns{{{"d", 4},         {"Feed$", 6},    {"DMI", 6},      {"Ac.DMI", 9},
                                           {"Ac.Feed$", 9},  {"FER", 6},      {"ADG", 6},      {"ADCG", 6},
                                           {"Fd$Death", 9},  {"Y$Death", 9},  {"IntFd$Dth", 9}, {"Purchase$", 9},
                                           {"Yd$", 7},       {"IntAn$", 9},   {"IntFeed$", 9}, {"DthLoss$", 9},
                                           {"Carcass$", 9},  {"YG$", 9},      {"Total$", 9},   {"Sale", 9},
                                           {"NetRet", 9},    {"BrkEn", 5}}};

// Every field left-aligned; the day has no decimals, every other value two.
std::string Field(const rt::Variant& value, size_t column) {
  int16_t align = 1;
  return FormatFixedWidth(value, kColumns[column].width, column == 0 ? 0 : 2, align);
}

}  // namespace

// Titles pass through Field as the values do, so both take their widths from kColumns. A title as
// wide as its column leaves no gap: IntFd$Dth fills its 9 characters and touches Purchase$.
std::string EconomicsTableHeader() {
  std::string line;
  for (size_t c = 0; c < kColumns.size(); ++c) line += Field(kColumns[c].title, c);
  return line + "\r\n";
}

std::string EconomicsTableLine(const EconomicsTableColumns& k, int32_t d) {
  // The whole array is read before any text is built, so a series too short for the day raises
  // before a partial line exists. The purchase cost and the break-even day take no index and
  // repeat on every line.
  const std::array<double, 22> values{static_cast<double>(d), k.DailyDietCost(d), k.DailyDMI(d), k.AccumDMI(d),
                                      k.AccumFeedCost(d), k.FeedConversion(d), k.AverageDailyGain(d),
                                      k.AverageCarcassGain(d), k.DeadFeedCost(d), k.DeadYardageCost(d),
                                      k.DeadFeedInterest(d), k.PurchaseCostPerHead, k.YardageToDate(d),
                                      k.CattleInterest(d), k.FeedInterest(d), k.DeathLossCost(d),
                                      k.WeightDiscount(d), k.YGDiscount(d), k.TotalCostToDate(d), k.SaleValue(d),
                                      k.NetReturnToDate(d), static_cast<double>(k.BreakEvenDay)};
  std::string line;
  for (size_t c = 0; c < values.size(); ++c) line += Field(values[c], c);
  return line + "\r\n";
}

// The number is printed, not the text given. Str puts a space where a minus would stand, so "123"
// gives two spaces after the # and "-7" gives one.
std::string EconomicsTableCaption(const std::string& animalID) {
  double id = 0;
  if (!rt::ParseNumber(animalID, id)) rt::Raise(rt::kTypeMismatch, "ShowEconomicsProc", "Type mismatch");
  return "Economic Summary for Animal ID# " + rt::Str(id);
}

}  // namespace ruvx
