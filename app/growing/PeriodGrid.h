// The growth periods of a window without its widgets: the period count as each reader takes it
// from the "Periods" box, the rule for a count the user types, the costs of the period feeds
// between $/kg (as kept) and the diet dialog's $/lb, and the feed store PeriodFeeds, whose slot
// count grows for every period at once.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/Array.h"

namespace ruvx {

inline constexpr int kMaxPeriods = 15;
inline constexpr char kTooManyPeriods[] =
    "Feed collection cannot be resized for more than 15 periods. Operation cancelled.";
inline constexpr char kSelectAPeriod[] = "You have to select a period";
inline constexpr char kReplaceDietCost[] =
    "The diet cost entered is different from that computed. Do you want to replace it?";
// Pounds per kilogram as the feed costs have always been converted.
inline constexpr double kFeedCostPoundsPerKilogram = 2.205;

// PeriodFeeds[period](field, slot): periods 0 to 15, fields 0 to 3 (1 name, 2 % of DM, 3 cost
// in $/kg DM), slots 0 to S, the same S for every period. Period 0, field 0 and slot 0 unused.
using PeriodFeedStore = std::array<rt::Array<std::string>, 16>;
inline constexpr int kFeedName = 1;
inline constexpr int kFeedShare = 2;
inline constexpr int kFeedCost = 3;

// The count the grid is laid out for: the number at the start of the text, halves to even.
long LayoutPeriodCount(const std::string& text);
// The count the grid is read with: "0" followed by the text as a whole number, halves to even
// (an empty box gives 0); a text that is not a number raises 13, one beyond the range 6.
long ReadPeriodCount(const std::string& text);
// The count a typed text asks for: a 16-bit whole number, halves to even; 0 when the text does
// not convert (empty, not a number, beyond the 16-bit range).
int16_t TypedPeriodCount(const std::string& text);

enum class PeriodCountAction {
  Refuse,    // 16 or more: the message, nothing changes
  SetToOne,  // below 1: the box becomes "1"
  LayOut,    // 1 to 15
};
PeriodCountAction ActionForPeriodCount(int16_t count);

// The most slots the feed store takes, as many as a document keeps.
inline constexpr long kMostPeriodFeedSlots = 32767;

// The slot count S.
long FeedSlots(const PeriodFeedStore& feeds);
// Stores one feed into `slot` of `period`, first growing every period's slots to `slot` when
// it lies beyond S (contents kept).
void StoreFeed(PeriodFeedStore& feeds, int period, long slot, const std::string& name, const std::string& share,
               const std::string& cost);

// A kept cost ($/kg) as the diet dialog shows it: as kept in metric units, else in $/lb
// ("##0.0#"). Text that is not a number counts as 0.
std::string FeedCostForDialog(const std::string& kept, bool metric);
// The dialog's cost as kept: as typed in metric units, else converted back to $/kg.
std::string FeedCostFromDialog(const std::string& shown, bool metric);

}  // namespace ruvx
