/*
 * Checks the period count readers, the rule for a typed count, the feed store with its cost
 * conversion, and the net energies derived from metabolizable energy. Similar box texts go through
 * several readers so that their differences show, and expected errors are compared by number
 * through rt::ErrorOf.
 */
#include <gtest/gtest.h>

#include "app/growing/PeriodDiet.h"
#include "app/growing/PeriodGrid.h"
#include "platform/runtime/ErrorOf.h"

namespace {

using namespace ruvx;

TEST(PeriodCount, EachReaderTakesTheBoxItsOwnWay) {
  // Layout: the number at the start of the text, halves to even.
  EXPECT_EQ(LayoutPeriodCount("2.5"), 2);
  EXPECT_EQ(LayoutPeriodCount("3.5"), 4);
  EXPECT_EQ(LayoutPeriodCount("7 periods"), 7);
  EXPECT_EQ(LayoutPeriodCount("abc"), 0);
  // Reading: "0" before the text; an empty box is 0, a text that is not a number raises 13.
  EXPECT_EQ(ReadPeriodCount(""), 0);
  EXPECT_EQ(ReadPeriodCount("12"), 12);
  EXPECT_EQ(ReadPeriodCount("2.5"), 2);
  EXPECT_EQ(rt::ErrorOf([] { ReadPeriodCount("abc"); }), 13);
  // Typing: a 16-bit whole number, 0 for anything that does not convert.
  EXPECT_EQ(TypedPeriodCount("3.5"), 4);
  EXPECT_EQ(TypedPeriodCount("-2"), -2);
  // 40000 is a whole number but lies above 32767, the top of the 16-bit range, so it ends as 0
  // like a text that is no number.
  for (const char* text : {"", "abc", "40000"}) EXPECT_EQ(TypedPeriodCount(text), 0) << text;
}

TEST(PeriodCount, RuleOfATypedCount) {
  EXPECT_EQ(ActionForPeriodCount(16), PeriodCountAction::Refuse);
  EXPECT_EQ(ActionForPeriodCount(15), PeriodCountAction::LayOut);
  EXPECT_EQ(ActionForPeriodCount(1), PeriodCountAction::LayOut);
  EXPECT_EQ(ActionForPeriodCount(0), PeriodCountAction::SetToOne);
  EXPECT_EQ(ActionForPeriodCount(-2), PeriodCountAction::SetToOne);
}

TEST(PeriodFeeds, StoringBeyondTheSlotsGrowsEveryPeriodKeepingContents) {
  PeriodFeedStore feeds;
  // The periods need their bounds first, because StoreFeed asks period 0 for its slot count before
  // it writes.
  for (auto& p : feeds) p.redim(0, 3, 0, 2);
  StoreFeed(feeds, 4, 2, "Hay", "40", "0.1");
  EXPECT_EQ(FeedSlots(feeds), 2);
  StoreFeed(feeds, 3, 7, "Corn", "60", "0.2");
  EXPECT_EQ(FeedSlots(feeds), 7);
  for (const auto& p : feeds) EXPECT_EQ(p.ubound(2), 7);
  EXPECT_EQ(feeds[4](kFeedName, 2), "Hay");
  EXPECT_EQ(feeds[4](kFeedCost, 2), "0.1");
  EXPECT_EQ(feeds[3](kFeedShare, 7), "60");
  // Nothing was stored in period 15, yet its new slot 7 must exist and be empty.
  EXPECT_EQ(feeds[15](kFeedName, 7), "");
}

TEST(PeriodFeeds, CostsBetweenKilogramsAndPounds) {
  EXPECT_EQ(FeedCostForDialog("2.205", false), "1.0");
  // 0.3 / 2.205 is about 0.136, which shows as 0.14 with two decimals.
  EXPECT_EQ(FeedCostForDialog("0.3", false), "0.14");
  EXPECT_EQ(FeedCostForDialog("", false), "0.0");
  EXPECT_EQ(FeedCostForDialog("abc", true), "abc");  // metric: as kept
  EXPECT_EQ(FeedCostFromDialog("1", false), "2.205");
  EXPECT_EQ(FeedCostFromDialog("", false), "0");
  EXPECT_EQ(FeedCostFromDialog("0.25", true), "0.25");
}

TEST(PeriodNetEnergies, FromMetabolizableEnergy) {
  rt::DoubleArray settings(0, 18);
  settings(15) = 0.4536;
  struct Case {
    double me;
    bool metric;
    double multiplier, nem, neg;
  } cases[] = {
      {2.8, true, 1, 1.864576, 1.2296544},
      {2.8, true, 1.12, 2.08832512, 1.2296544},
      {0.8, true, 1, -0.106944, -0.6191136},  // negative energies are kept
      {0, true, 1.12, 0, 0},
      {-1, true, 1, 0, 0},
      {1.27, false, 1, 0.8457041, 0.5577126},  // per lb in and out
  };
  for (const Case& c : cases) {
    const DietNetEnergies e = PeriodNetEnergies(c.me, c.metric, c.multiplier, settings);
    EXPECT_NEAR(e.NEm, c.nem, 1e-7) << c.me;
    EXPECT_NEAR(e.NEg, c.neg, 1e-7) << c.me;
  }
  // With a pound factor of 0 the English case cannot be converted, and error 11, division by zero,
  // has to reach the caller.
  settings(15) = 0;
  EXPECT_EQ(rt::ErrorOf([&] { PeriodNetEnergies(1.27, false, 1, settings); }), 11);
}

}  // namespace
