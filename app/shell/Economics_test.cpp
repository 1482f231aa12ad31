#include <gtest/gtest.h>

#include <vector>

#include "app/shell/Economics.h"
#include "app/shell/ProgramState.h"

namespace {

using ruvx::EconomicsCalc;
using ruvx::SimulationContext;
using ruvx::SimulationRecord;

rt::DoubleArray Series(std::vector<double> values) { return rt::DoubleArray::of(values, 0); }

// One animal's inputs and the zero-filled outputs, as a caller prepares them. The defaults are
// the worked case below; each test changes what it is about.
struct Economics {
  int32_t days = 2;
  rt::DoubleArray dressing = Series({60, 60, 60});
  double observedHCW = 0;
  rt::DoubleArray sbw = Series({300, 301.5, 303});
  rt::Array<int32_t> animals = rt::Array<int32_t>::of({10, 10, 10}, 0);
  rt::DoubleArray dmi = Series({8, 9, 10});
  float deathLoss = 10;
  int32_t deathLossDays = 20;
  rt::DoubleArray dietCost = Series({0.2, 0.2, 0.25});
  double purchasePrice = 2.0, yardage = 0.3;
  float feedRate = 8, cattleRate = 10;
  double trucking = 5, processing = 6, medicine = 2, other = 1, saleCost = 4;
  bool carcassDiscounts = false;
  double minCW = 0, maxCW = 0, under = 0, over = 0;
  bool ygDiscounts = false;
  double minYG = 0, maxYG = 0, lowerYG = 0, greaterYG = 0;
  double salePrice = 3.5;
  bool carcassBasis = true;
  std::vector<double> cw = {180, 181, 182};
  std::vector<double> yg = {2, 2, 2};

  rt::DoubleArray cumDMI, cumDMIAll, cumCost, cumCostAll, gain, fe, cfe, adg, cadg, deadFeed, deadYard,
      deadInterest, yard, cattleInterest, feedInterest, deathLossCost, cwDiscount, ygDiscount, total, gross, net;
  double purchaseCost = 0;
  int32_t signChange = -1;

  void Run() {
    const rt::DoubleArray cwSeries = Series(cw), ygSeries = Series(yg);
    for (rt::DoubleArray* out : {&cumDMI, &cumDMIAll, &cumCost, &cumCostAll, &gain, &fe, &cfe, &adg, &cadg, &deadFeed,
                                 &deadYard, &deadInterest, &yard, &cattleInterest, &feedInterest, &deathLossCost,
                                 &cwDiscount, &ygDiscount, &total, &gross, &net})
      out->redim(0, days);
    EconomicsCalc(cwSeries, ygSeries, days, dressing, observedHCW, sbw, animals, dmi, deathLoss, deathLossDays, dietCost, purchasePrice,
                  yardage, feedRate, cattleRate, trucking, processing, medicine, other, saleCost, carcassDiscounts,
                  minCW, maxCW, under, over, ygDiscounts, minYG, maxYG, lowerYG, greaterYG, salePrice, carcassBasis,
                  cumDMI, cumDMIAll, cumCost, cumCostAll, gain, fe, cfe, adg, cadg, deadFeed, deadYard, deadInterest,
                  purchaseCost, yard, cattleInterest, feedInterest, deathLossCost, cwDiscount, ygDiscount, total,
                  gross, net, signChange);
  }
};

// Day d's intake makes the gain from day d - 1 to d: the 8 kg the series holds for day 0, the
// state the cattle were bought in, is eaten on no day of the feeding and counts nowhere.
TEST(EconomicsCalc, WorkedCaseDayByDay) {
  Economics e;
  e.Run();
  struct Expected {
    const char* name;
    const rt::DoubleArray& series;
    std::vector<double> values;  // days 0, 1, 2
  };
  const Expected table[] = {
      {"cumulative DMI", e.cumDMI, {0, 9, 19}},
      {"cumulative DMI, all animals", e.cumDMIAll, {0, 90, 190}},
      {"cumulative feed cost", e.cumCost, {0, 1.8, 4.3}},
      {"cumulative feed cost, all animals", e.cumCostAll, {0, 18, 43}},
      {"gain", e.gain, {0, 1.5, 3}},
      {"feed efficiency", e.fe, {0, 6, 19 / 3.0}},
      {"carcass feed efficiency", e.cfe, {0, 9, 9.5}},
      {"ADG", e.adg, {0, 1.5, 1.5}},
      {"carcass ADG", e.cadg, {0, 1, 1}},
      {"dead animal's feed cost", e.deadFeed, {0, 36, 43}},
      {"dead animal's yardage", e.deadYard, {0, 6, 6}},
      {"dead animal's feed interest", e.deadInterest, {0, 0.00394520548, 0.00942465753}},
      {"yardage", e.yard, {0, 0.3, 0.6}},
      {"interest on cattle", e.cattleInterest, {0, 0.16438356164, 0.32876712329}},
      {"interest on feed", e.feedInterest, {0, 0.00019726027, 0.00094246575}},
      {"death-loss cost", e.deathLossCost, {0, 72.90759208524, 73.70424353120}},
      {"carcass-weight discount", e.cwDiscount, {0, 0, 0}},
      {"yield-grade discount", e.ygDiscount, {0, 0, 0}},
      {"total cost", e.total, {0, 693.17217290715, 696.93395312024}},
      {"gross sale value", e.gross, {0, 633.15, 636.3}},
      {"net return", e.net, {0, -60.02217290715, -60.63395312024}},
  };
  for (const Expected& row : table)
    for (long t = 0; t <= 2; ++t) EXPECT_NEAR(row.series(t), row.values[t], 1e-9) << row.name << ", day " << t;
  EXPECT_DOUBLE_EQ(e.purchaseCost, 600);
  EXPECT_EQ(e.signChange, 0);
}

TEST(EconomicsCalc, DeathLossAndSoldHead) {
  // No death loss with a constant head count: nothing to carry.
  Economics none;
  none.deathLoss = 0;
  none.Run();
  EXPECT_EQ(none.deathLossCost(1), 0);
  EXPECT_EQ(none.deathLossCost(2), 0);

  // Everything dies: one head still carries the nine dead animals' costs.
  Economics all;
  all.deathLoss = 100;
  all.Run();
  const double deadCosts = 36 + 600 + 6 + 0.00394520547945 + 5 + 6 + 2 + 1 + 0.16438356164384;
  EXPECT_NEAR(all.deathLossCost(1), deadCosts * 9, 1e-9);

  // 25 % of 10 head leaves 7.5, which rounds to the even 8 sold head.
  Economics quarter;
  quarter.deathLoss = 25;
  quarter.Run();
  EXPECT_NEAR(quarter.deathLossCost(1), deadCosts * 2 / 8, 1e-9);
}

// The head that die are those a day holds beyond the head sold; their costs are carried by the
// head sold and never turn into a credit: an empty head count (0), a head count rising between
// periods or a negative death loss gives no death loss rather than one below 0.
TEST(EconomicsCalc, DeathLossOfTheHeadCountsAUserGives) {
  struct Case {
    const char* what;
    std::vector<int32_t> head;  // days 0, 1, 2
    float percent;
    double share1, share2;  // death loss = the dead animal's costs x share, days 1 and 2
  };
  const Case cases[] = {
      {"0 head, 0 %", {0, 0, 0}, 0, 0, 0},
      {"0 head, 2 %", {0, 0, 0}, 2, 0, 0},
      {"1 head, 0 %", {1, 1, 1}, 0, 0, 0},
      {"1 head, 2 %: 0.98 head sold rounds to 1", {1, 1, 1}, 2, 0, 0},
      {"100 head, 0 %", {100, 100, 100}, 0, 0, 0},
      {"100 head, 2 %: 98 sold carry 2 dead", {100, 100, 100}, 2, 2.0 / 98, 2.0 / 98},
      {"50 bought, 48 on the sale day, 2 %: 47 sold", {50, 50, 48}, 2, 3.0 / 47, 1.0 / 47},
      {"40 head, then 50, 2 %: 49 sold", {40, 40, 50}, 2, 0, 1.0 / 49},
      {"100 head, -2 %", {100, 100, 100}, -2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Economics e, none;
    e.animals = none.animals = rt::Array<int32_t>::of(c.head, 0);
    e.deathLoss = c.percent;
    none.deathLoss = 0;
    e.Run();
    none.Run();
    const double share[] = {0, c.share1, c.share2};
    for (long t = 1; t <= 2; ++t) {
      const double deadCosts =
          e.deadFeed(t) + 600 + e.deadYard(t) + e.deadInterest(t) + 5 + 6 + 2 + 1 + e.cattleInterest(t);
      EXPECT_NEAR(e.deathLossCost(t), deadCosts * share[t], 1e-9) << "day " << t;
      EXPECT_GE(e.deathLossCost(t), 0) << "day " << t;
      EXPECT_LE(e.net(t), none.net(t)) << "day " << t;
    }
  }
}

TEST(EconomicsCalc, NoEfficiencyWithoutGain) {
  Economics e;
  e.sbw = Series({300, 299, 300});
  e.cw = {180, 179, 180};
  e.Run();
  for (long t = 1; t <= 2; ++t) {
    EXPECT_EQ(e.fe(t), 0) << "day " << t;
    EXPECT_EQ(e.cfe(t), 0) << "day " << t;
  }
  EXPECT_DOUBLE_EQ(e.adg(1), -1);
  EXPECT_DOUBLE_EQ(e.cadg(1), -1);
}

TEST(EconomicsCalc, DiscountsOutsideTheLimitsOnly) {
  struct Case {
    const char* name;
    bool carcassBasis;
    double day1CW, day2CW;  // against the limits 181 and 181.5
    double day1YG, day2YG;  // against the limits 2 and 3
    double cwDiscount1, cwDiscount2, ygDiscount1, ygDiscount2;
  };
  const Case cases[] = {
      // Carcass basis: discounts on SBW x dressing (180.9 and 181.8 kg).
      {"at the limits, then above", true, 181, 182, 2, 3.5, 0, 181.8 * 0.20, 0, 181.8 * 0.15},
      {"below the limits", true, 180, 181.5, 1.9, 3, 180.9 * 0.10, 0, 180.9 * 0.05, 0},
      // Live basis: discounts on SBW.
      {"live basis", false, 180, 182, 1.9, 3.5, 301.5 * 0.10, 303 * 0.20, 301.5 * 0.05, 303 * 0.15},
  };
  for (const Case& c : cases) {
    Economics e;
    e.carcassBasis = c.carcassBasis;
    e.carcassDiscounts = e.ygDiscounts = true;
    e.minCW = 181, e.maxCW = 181.5, e.under = 10, e.over = 20;
    e.minYG = 2, e.maxYG = 3, e.lowerYG = 5, e.greaterYG = 15;
    e.cw = {180, c.day1CW, c.day2CW};
    e.yg = {2, c.day1YG, c.day2YG};
    e.Run();
    EXPECT_NEAR(e.cwDiscount(1), c.cwDiscount1, 1e-9) << c.name;
    EXPECT_NEAR(e.cwDiscount(2), c.cwDiscount2, 1e-9) << c.name;
    EXPECT_NEAR(e.ygDiscount(1), c.ygDiscount1, 1e-9) << c.name;
    EXPECT_NEAR(e.ygDiscount(2), c.ygDiscount2, 1e-9) << c.name;
    const double weight1 = c.carcassBasis ? 180.9 : 301.5;
    EXPECT_NEAR(e.gross(1), weight1 * 3.5 - c.cwDiscount1 - c.ygDiscount1, 1e-9) << c.name;
  }
}

TEST(EconomicsCalc, SaleWeight) {
  // Switches off: sale weight times price; live basis sells SBW.
  Economics live;
  live.carcassBasis = false;
  live.salePrice = 1.2;
  live.Run();
  EXPECT_NEAR(live.gross(1), 301.5 * 1.2, 1e-9);
  EXPECT_NEAR(live.gross(2), 303 * 1.2, 1e-9);

  // An observed hot carcass weight is what is sold, every day, less the day's discounts.
  Economics observed;
  observed.observedHCW = 200;
  observed.carcassDiscounts = true;
  observed.minCW = 181.5, observed.maxCW = 300, observed.under = 10;
  observed.Run();
  EXPECT_NEAR(observed.gross(1), 700 - 180.9 * 0.10, 1e-9);
  EXPECT_NEAR(observed.gross(2), 700, 1e-9);
}

TEST(EconomicsCalc, FirstDayTheNetReturnChangesSign) {
  // Free feed and no costs but the purchase and the sale: the net return is SBW x price less
  // 300 and the sale cost, growing by 1 a day.
  auto run = [](double saleCost) {
    Economics e;
    e.days = 120;
    e.dressing = rt::DoubleArray(0, 120);
    e.sbw = rt::DoubleArray(0, 120);
    e.animals = rt::Array<int32_t>(0, 120);
    e.dmi = rt::DoubleArray(0, 120);
    e.dietCost = rt::DoubleArray(0, 120);
    e.cw.assign(121, 0);
    e.yg.assign(121, 0);
    for (long t = 0; t <= 120; ++t) {
      e.sbw(t) = 300 + t;
      e.animals(t) = 1;
    }
    e.deathLoss = 0;
    e.purchasePrice = 1, e.yardage = 0, e.feedRate = 0, e.cattleRate = 0;
    e.trucking = e.processing = e.medicine = e.other = 0;
    e.saleCost = saleCost;
    e.salePrice = 1;
    e.carcassBasis = false;
    e.Run();
    return e.signChange;
  };
  EXPECT_EQ(run(79.5), 80);  // negative to day 79, positive from day 80
  EXPECT_EQ(run(0.5), 0);    // positive from day 1 on: day 0 holds 0, no change of sign
  EXPECT_EQ(run(200), 0);    // negative throughout
}

// The carcass weight and yield grade are the caller's run's: the program-wide record, empty
// or holding another animal's, changes nothing.
TEST(EconomicsCalc, TheCarcassSeriesAreTheCallersNotTheProgramWideRecord) {
  Economics expected;
  expected.carcassDiscounts = expected.ygDiscounts = true;
  expected.minCW = 181.5, expected.maxCW = 300, expected.under = 10;
  expected.minYG = 1, expected.maxYG = 1.5, expected.greaterYG = 5;
  expected.Run();
  for (const std::vector<double>& global : {std::vector<double>{}, std::vector<double>{999, 999, 999}}) {
    SimulationContext.DailyCW = global.empty() ? rt::DoubleArray() : Series(global);
    SimulationContext.DailyYG = global.empty() ? rt::DoubleArray() : Series(global);
    Economics e = expected;
    e.Run();
    for (long t = 0; t <= 2; ++t) {
      EXPECT_DOUBLE_EQ(e.cwDiscount(t), expected.cwDiscount(t)) << t;
      EXPECT_DOUBLE_EQ(e.ygDiscount(t), expected.ygDiscount(t)) << t;
      EXPECT_DOUBLE_EQ(e.net(t), expected.net(t)) << t;
    }
  }
  EXPECT_GT(expected.cwDiscount(1), 0);  // the discounts did read the series
  EXPECT_GT(expected.ygDiscount(1), 0);
  SimulationContext = SimulationRecord();
}

TEST(EconomicsCalc, ShortOutputArrayRaises) {
  Economics e;
  e.Run();
  e.days = 3;  // one day more than the series hold
  EXPECT_THROW(e.Run(), rt::Error);
}

}  // namespace
