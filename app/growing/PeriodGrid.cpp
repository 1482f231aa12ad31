/*
 * Turns the text of the period count into a number in three ways that differ on bad input, and
 * sorts a typed count into refuse, reset or lay out. It also keeps the feed store, whose slots are
 * grown on demand as feeds are written. Feed costs pass through two converters that leave metric
 * text untouched and otherwise divide or multiply by one shared factor.
 */
#include "app/growing/PeriodGrid.h"

#include <cmath>

#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

long LayoutPeriodCount(const std::string& text) { return static_cast<long>(std::nearbyint(rt::Val(text))); }

long ReadPeriodCount(const std::string& text) { return rt::CLng(rt::Variant("0" + text).toDouble()); }

int16_t TypedPeriodCount(const std::string& text) {
  try {
    return rt::CInt(rt::Variant(text).toDouble());
  } catch (const rt::Error&) {
    return 0;
  }
}

PeriodCountAction ActionForPeriodCount(int16_t count) {
  if (count > kMaxPeriods) return PeriodCountAction::Refuse;
  if (count < 1) return PeriodCountAction::SetToOne;
  return PeriodCountAction::LayOut;
}

long FeedSlots(const PeriodFeedStore& feeds) { return feeds[0].ubound(2); }

void StoreFeed(PeriodFeedStore& feeds, int period, long slot, const std::string& name, const std::string& share,
               const std::string& cost) {
  // FeedSlots looks at period 0 alone, so the periods must be resized together or its answer would
  // not hold for the others.
  if (slot > FeedSlots(feeds))
    for (auto& p : feeds) p.redimPreserve(0, 3, 0, slot);
  auto& p = feeds.at(static_cast<size_t>(period));
  p(kFeedName, slot) = name;
  p(kFeedShare, slot) = share;
  p(kFeedCost, slot) = cost;
}

std::string FeedCostForDialog(const std::string& kept, bool metric) {
  if (metric) return kept;
  return rt::Format(rt::Val("0" + kept) / kFeedCostPoundsPerKilogram, "##0.0#");
}

std::string FeedCostFromDialog(const std::string& shown, bool metric) {
  if (metric) return shown;
  return rt::NumberText(rt::Val("0" + shown) * kFeedCostPoundsPerKilogram);
}

}  // namespace ruvx
