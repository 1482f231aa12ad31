// Gain, body composition and the kG iteration: the worked gain and composition figures, the
// pass limit and its warning, fat with the bias, and the gain taken from observed weighings.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "growth/TivaronRun.h"
#include "growth/TivaronTestArgs.h"
#include "platform/runtime/Error.h"

namespace growth::tivaron_model {
namespace {

using growth::testing::TivaronArgs;

// Spelled out here instead of using kKGWarning, so a change to the model's wording makes these
// tests fail. The comparison is exact to the character.
constexpr char kKGLine[] = ". Could not converge kG. Tyr another kG adjustment method";

TEST(TivaronGain, WorkedGainAndFatInGain) {
  const double SWG = GainFromEnergy(400, 6.7664);
  EXPECT_NEAR(SWG, 1.32206, 5e-6);
  // 0.956 turns shrunk gain into empty-body gain; the result, 1.26389, is the EWG of the next
  // check: 0.123212 * 7.5141 / 1.26389 - 0.154129 = 0.57839.
  EXPECT_NEAR(0.956 * SWG, 1.26389, 5e-6);
  EXPECT_NEAR(FatInGain(7.5141, 1.26389), 0.57839, 5e-6);
  // No energy for gain, or no equivalent weight: no gain.
  for (double EFG : {0.0, -1.0}) EXPECT_EQ(GainFromEnergy(400, EFG), 0);
  for (double EqSBW : {0.0, -1.0}) EXPECT_EQ(GainFromEnergy(EqSBW, 6.7664), 0);
}

TEST(TivaronGain, WorkedCompositionOfGain) {
  const double RE = 7.5141, EWG = 1.26389, ME = 2.8;
  // From the exponential decay of the protein share.
  const double REpDecay = ProteinShareFromDecay(RE, EWG);
  // 0.75 is the efficiency of fat and 0.2 that of protein: 0.75 * 0.2 / (0.55 * 0.117054 + 0.2) =
  // 0.567366. A smaller protein share moves the result towards 0.75, which is why the
  // protein-in-gain route below ends higher.
  const double kGDecay = GainEfficiency(REpDecay, 0.75, 0.2);
  EXPECT_NEAR(REpDecay, 0.117054, 5e-6);
  EXPECT_NEAR(kGDecay, 0.567366, 5e-6);
  EXPECT_NEAR(kGDecay * ME, 1.588626, 5e-6);
  // From the protein in gain.
  const double PIG = ProteinInGain(RE, EWG);
  const double REpPIG = ProteinShareFromPIG(EWG, PIG, RE);
  const double kGPIG = GainEfficiency(REpPIG, 0.75, 0.2);
  EXPECT_NEAR(PIG, 0.092753, 5e-7);
  EXPECT_NEAR(REpPIG, 0.088709, 5e-7);
  EXPECT_NEAR(kGPIG, 0.602918, 1e-6);  // figured from REp rounded to six decimals
  EXPECT_NEAR(kGPIG * ME, 1.688169, 5e-6);
}

// The worked cold day of maintenance, set up as a run, with the composition option. The run
// reads its inputs from the arguments, which it keeps.
struct WorkedRun {
  // The run reads from these arguments and its MSG points into them, so they must live as long as
  // it does. A copied WorkedRun would still point at the original's MSG.
  TivaronArgs a{2};
  TivaronRun run;
  explicit WorkedRun(bool REpPIG) {
    // With SRW equal to AFSBW the equivalent weight is the weight itself: 500 * 400 / 500 = 400,
    // the figure used in the worked gain.
    a.InVar(InVarIndex::SRW) = 500;
    a.InVar(InVarIndex::AFSBW) = 500;
    // A FixedDMI other than 0 bypasses the intake equation, so day 1 gets exactly 9.
    a.InVar(InVarIndex::FixedDMI) = 9;
    a.setRow(InRow::Tc, -10);
    a.blnSettings(Setting::EnvNEmAdjust) = true;
    a.blnSettings(Setting::CompositionNEg) = true;
    a.blnSettings(Setting::REpPIG) = REpPIG;
    ReadScalars(run, a.InVar);
    SetUpRun(run, a.DataInArray, a.blnSettings, a.DataOutArray, a.BWMatrix);
    run.MSG = &a.MSG;
  }
};

TEST(TivaronGain, FirstPassSetsTheDietNEgFromTheComposition) {
  struct Case {
    bool REpPIG;
    double NEg;
  };
  for (const Case& c : {Case{false, 1.588626}, Case{true, 1.688169}}) {
    WorkedRun worked(c.REpPIG);
    TivaronRun& run = worked.run;
    std::string msg;
    run.MSG = &msg;
    // The order matters: StartDay sets the equivalent weight and the intake of day 1, and GainPass
    // reads EFG and RE of day 1, which StartDay does not fill.
    StartDay(run, 0);
    MaintenancePass(run, 0);
    const double before = GainPass(run, 0);
    // GainPass returns the NEg the pass began with, here the diet's 1.3, before overwriting it
    // with kG * ME. IterateKG needs that old value for its convergence test.
    EXPECT_EQ(before, 1.3);
    // The worked figures rest on RE and EWG rounded to four and five decimals.
    EXPECT_NEAR(run.NEg[0], c.NEg, 2e-4) << c.REpPIG;
    EXPECT_DOUBLE_EQ(run.NEg[0], run.kG[0] * 2.8);
    EXPECT_EQ(run.DMI[1], 9);
  }
}

TEST(TivaronGain, IterationSettlesNEgWithinFivePercent) {
  for (bool REpPIG : {false, true}) {
    WorkedRun worked(REpPIG);
    TivaronRun& run = worked.run;
    std::string msg;
    run.MSG = &msg;
    StartDay(run, 0);
    // One pass is not enough: in the decay case NEg goes from 1.3 to about 1.5886, a change of
    // 0.2886 against the allowed 0.05 * 1.5886 = 0.0794.
    IterateKG(run, 0);
    EXPECT_EQ(msg, "") << REpPIG;
    // The NEg the last pass ran with, read back from RE, and the one its composition gives.
    const double used = run.RE[1] / (run.DMI[1] - run.NEmReq[0] / 2);
    const double REp = REpPIG ? ProteinShareFromPIG(run.EWG[1], ProteinInGain(run.RE[1], run.EWG[1]),
                                                    run.RE[1])
                              : ProteinShareFromDecay(run.RE[1], run.EWG[1]);
    const double settled = GainEfficiency(REp, 0.75, 0.2) * 2.8;
    // The stored NEg is the one worked out at the end of the last pass, not the one that pass used
    // for its energy, so the two may still differ by less than five percent.
    EXPECT_DOUBLE_EQ(run.NEg[0], settled) << REpPIG;
    EXPECT_LT(std::fabs(settled - used), 0.05 * settled) << REpPIG;
    EXPECT_GT(std::fabs(used - 1.3), 0.05) << REpPIG;  // more than one pass was needed
  }
}

TEST(TivaronGain, AnNEgThatCannotSettleCostsElevenPassesAndOneWarningPerDay) {
  struct Case {
    const char* name;
    std::vector<long> zeroDays;
    const char* before;
    std::string expected;
  };
  const std::string line = kKGLine;
  const Case cases[] = {
      {"none", {}, "", ""},
      {"one day", {1}, "", line},
      {"the last day too", {1, 3}, "", line + "\r\n" + line},
      {"after a caller's text", {2}, "x", "x\r\n" + line},
  };
  for (const Case& c : cases) {
    TivaronArgs a(3);
    // An NEg of 0 that stays 0 cannot meet the strict test 0.05 * NEg > change, since 0 > 0 is
    // false. The day therefore runs to the pass limit and adds its warning, even on the last day,
    // where no next-day gain is figured.
    for (long d : c.zeroDays) a.DataInArray(InRow::NEg, d) = 0;
    a.MSG = c.before;
    a.run();
    EXPECT_EQ(a.MSG, c.expected) << c.name;
  }
}

TEST(TivaronGain, BiasScalesEachDaysFatGain) {
  TivaronArgs plain(2), biased(2);
  plain.InVar(InVarIndex::InitialEBF) = 20;
  biased.InVar(InVarIndex::InitialEBF) = 20;
  biased.blnSettings(Setting::EBFBias) = true;
  plain.run();
  biased.run();
  // Both runs must start from the same fat: the 0.85 applies to what is gained from day 1 on, not
  // to the initial amount.
  ASSERT_EQ(biased.out(OutRow::FAT, 0), plain.out(OutRow::FAT, 0));
  for (long d = 1; d <= 2; ++d) {
    // EWG and FIG of day d were left by the passes of day d-1; they become fat when day d starts
    // its own first pass.
    const double gain = biased.out(OutRow::EWG, d) * biased.out(OutRow::FIG, d);
    EXPECT_DOUBLE_EQ(biased.out(OutRow::FAT, d), biased.out(OutRow::FAT, d - 1) + 0.85 * gain);
  }
  // The bias touches FAT and what is derived from it, not the gain, so the weights must match
  // exactly.
  EXPECT_EQ(biased.out(OutRow::SBW, 2), plain.out(OutRow::SBW, 2));
}

TEST(TivaronGain, NoEnergyForGainLeavesWeightAndFatInGain) {
  TivaronArgs a(2);
  a.InVar(InVarIndex::FixedDMI) = 2;  // below maintenance
  a.run();
  EXPECT_LT(a.out(OutRow::EFG, 1), 0);
  for (long d = 1; d <= 2; ++d) {
    EXPECT_EQ(a.out(OutRow::SWG, d), 0) << d;
    EXPECT_EQ(a.out(OutRow::SBW, d), 400) << d;
    // FIG is assigned only when the empty-body gain is positive, so here it keeps its initial 0
    // and the fat carried forward does not change.
    EXPECT_EQ(a.out(OutRow::FIG, d), 0) << d;
    EXPECT_EQ(a.out(OutRow::FAT, d), a.out(OutRow::FAT, 0)) << d;
  }
  EXPECT_EQ(a.OutVar(OutVarIndex::ADG), 0);
}

// ---- gain from observed weighings ----

std::vector<double> SBWSeries(const TivaronArgs& a) {
  std::vector<double> s;
  for (long d = 0; d <= a.DataOutArray.ubound(2); ++d) s.push_back(a.out(OutRow::SBW, d));
  return s;
}

TEST(TivaronGain, WeighingsDriveTheWeightUpToTheLastWeighingDay) {
  TivaronArgs a(90);
  a.setWeighings({{0, 395}, {30, 430}, {60, 470}});
  a.run();
  EXPECT_EQ(a.MSG, "");
  EXPECT_EQ(a.out(OutRow::SBW, 0), 400);  // the caller's weight, not the weighing of day 0

  const rt::DoubleArray days = rt::DoubleArray::of({0, 30, 60});
  const rt::DoubleArray weights = rt::DoubleArray::of({395, 430, 470});
  // Stops at 59 because the curve is followed only on days before the last weighing, day 60.
  for (long d = 1; d <= 59; ++d) {
    const double spline =
        Math().Interpolate_CubicSplineBase0(days, weights, 3, d, 0, 0).toDouble();
    EXPECT_NEAR(a.out(OutRow::SBW, d), spline, 1e-9) << d;
    // A day's gain is the step to the curve's value from the weight reached so far. Day 1
    // therefore also absorbs the gap between the caller's 400 and the curve through 395.
    EXPECT_NEAR(a.out(OutRow::SWG, d), a.out(OutRow::SBW, d) - a.out(OutRow::SBW, d - 1), 1e-12);
  }
  EXPECT_NEAR(a.out(OutRow::SBW, 30), 430, 1e-9);
  // From the last weighing day on the weight stays; that weighing itself is never taken.
  for (long d = 60; d <= 90; ++d) {
    EXPECT_EQ(a.out(OutRow::SWG, d), 0) << d;
    EXPECT_EQ(a.out(OutRow::SBW, d), a.out(OutRow::SBW, 59)) << d;
  }
  EXPECT_NE(a.out(OutRow::SBW, 90), 470);
}

TEST(TivaronGain, EveryDaysWeightIsTheSplinesToTheLastBit) {
  using Weighings = std::vector<std::pair<double, double>>;
  struct Case {
    const char* name;
    long days;
    Weighings weighings;
  };
  Weighings daily, many;
  for (int d = 0; d <= 120; ++d) daily.push_back({d, 400 + 1.3 * d + 2 * std::sin(d / 3.0)});
  // Weighings a quarter of a day apart; the last falls on day 0.25 * 619 = 154.75, beyond the
  // 150-day run, so every simulated day is compared.
  for (int j = 0; j < 620; ++j) many.push_back({0.25 * j, 400 + 0.4 * j - 0.0003 * j * j});
  const Case cases[] = {
      {"two weighings", 50, {{0, 401}, {45, 455}}},
      {"first weighing after day 1", 80, {{12.5, 415}, {40, 440}, {71, 472.5}}},
      {"irregular, on and between days", 100, {{0, 398}, {7, 410}, {7.5, 409}, {33.25, 441}, {60, 470}, {99, 509}}},
      {"before day 0 and past the run", 30, {{-10, 385}, {14, 416}, {45, 447}}},
      {"shuffled columns", 60, {{50, 462}, {0, 400}, {25, 431}, {12, 414}}},
      {"a weighing every day", 120, daily},
      {"620 weighings", 150, many},
  };
  for (const Case& c : cases) {
    TivaronArgs a(c.days);
    a.blnSettings(Setting::ObservedBW) = true;
    // One column per weighing, numbered from 0: two weighings need columns 0 and 1.
    a.BWMatrix.redim(0, 2, 0, static_cast<long>(c.weighings.size()) - 1);
    for (std::size_t j = 0; j < c.weighings.size(); ++j) {
      a.BWMatrix(WeighingRow::Day, j) = c.weighings[j].first;
      a.BWMatrix(WeighingRow::Weight, j) = c.weighings[j].second;
    }
    a.run();
    EXPECT_EQ(a.MSG, "") << c.name;

    Weighings sorted = c.weighings;
    // The reference spline gets its days in ascending order, while the model receives the columns
    // as listed and has to order them itself.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    // Copying days gives weights the same bounds; the loop below overwrites the contents of both.
    rt::DoubleArray days(0, static_cast<long>(sorted.size()) - 1), weights = days;
    for (std::size_t j = 0; j < sorted.size(); ++j) {
      days(j) = sorted[j].first;
      weights(j) = sorted[j].second;
    }
    const int32_t n = static_cast<int32_t>(sorted.size());
    // Ends at the run's last day or just before the last weighing, whichever comes first: day 44
    // for weighings on 0 and 45, day 119 for the daily series.
    for (long d = 1; d <= c.days && d < sorted.back().first; ++d) {
      const double spline = Math().Interpolate_CubicSplineBase0(days, weights, n, d, 0, 0).toDouble();
      const double weight = a.out(OutRow::SBW, d);
      // Compares the bytes, so even a difference in the last bit fails, for example from adding
      // the same terms in another order.
      EXPECT_EQ(std::memcmp(&weight, &spline, sizeof weight), 0)
          << c.name << " day " << d << ": " << weight << " against " << spline;
    }
  }
}

TEST(TivaronGain, WeighingsInAnyColumnOrderKeepEachWeightWithItsDay) {
  TivaronArgs sorted(70), shuffled(70);
  sorted.setWeighings({{0, 395}, {30, 430}, {60, 470}});
  shuffled.setWeighings({{60, 470}, {0, 395}, {30, 430}});
  // Copied before the run, to show afterwards that sorting did not touch the caller's matrix.
  const std::vector<double> callerColumns = shuffled.BWMatrix.elements();
  sorted.run();
  shuffled.run();
  EXPECT_EQ(SBWSeries(shuffled), SBWSeries(sorted));
  EXPECT_EQ(shuffled.BWMatrix.elements(), callerColumns);  // the caller's matrix is not sorted
}

TEST(TivaronGain, WeighingsThatGiveNoCurveLeaveTheWeightAndAddTheReasonOnce) {
  const std::string subscript = std::string(
      "InterpolateCubicSpline function encountered an error. Code: 9. Description: ") +
      rt::StandardDescription(rt::kSubscriptOutOfRange) + ".";
  const std::string division = std::string(
      "InterpolateCubicSpline function encountered an error. Code: 11. Description: ") +
      rt::StandardDescription(rt::kDivisionByZero) + ".";

  TivaronArgs one(40);
  one.setWeighings({{30, 430}});
  // Placed late in the run to fix the order of messages: the caller's text, then the spline's
  // reason, once for all 40 days, then this day's warning.
  one.DataInArray(InRow::NEg, 35) = 0;  // a kG warning after the spline's
  one.MSG = "earlier";
  one.run();
  EXPECT_EQ(one.MSG, "earlier\r\n" + subscript + "\r\n" + kKGLine);
  for (long d = 0; d <= 40; ++d) EXPECT_EQ(one.out(OutRow::SBW, d), 400) << d;

  TivaronArgs sameDay(40);
  // Two weighings on day 20 leave an interval of zero length, which the spline divides by. The
  // weight then stays at the starting 400.
  sameDay.setWeighings({{0, 400}, {20, 420}, {20, 425}, {30, 430}});
  sameDay.run();
  EXPECT_EQ(sameDay.MSG, division);
  EXPECT_EQ(sameDay.out(OutRow::SBW, 40), 400);
}

TEST(TivaronGain, ProteinShareFromPIGFailsWithoutRetainedEnergy) {
  TivaronArgs a(40);
  // These weighings ask for a gain from day 1 whatever the diet supplies, so EWG is positive
  // although RE is 0. The protein-in-gain route divides by RE, and the error travels through the
  // day loop to the caller.
  a.setWeighings({{0, 400}, {30, 430}});
  a.setRow(InRow::NEg, 0);  // RE of 0 while the weighings give a gain
  a.blnSettings(Setting::CompositionNEg) = true;
  a.blnSettings(Setting::REpPIG) = true;
  try {
    a.run();
    // Reached only when the run returns normally, which would otherwise let the test pass without
    // checking anything.
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::kDivisionByZero);
  }
}

}  // namespace
}  // namespace growth::tivaron_model
