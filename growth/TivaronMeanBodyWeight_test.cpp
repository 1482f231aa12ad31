// The mean-body-weight mode: the worked projection and feed requirement, the rows it fills and
// leaves 0, the negative-gain warning and the failures it lets through.
#include <gtest/gtest.h>

#include <cmath>

#include "growth/TivaronTestArgs.h"
#include "platform/runtime/Error.h"

namespace growth {
namespace {

using testing::TivaronArgs;

// AddWarning puts this text alone into an empty MSG and after a CR LF when MSG already holds
// something; the leading full stop is part of the text.
constexpr char kNegativeADGLine[] = ". RE cannot be computed with negative ADG: RE set to zero";

// A MeanSBW above 0 selects the projection. At 400 kg it equals the day 0 weight, so the intake
// matches the worked 400 kg figure of the intake equation.
TivaronArgs Projection(long days) {
  TivaronArgs a(days);
  a.InVar(InVarIndex::MeanSBW) = 400;
  a.blnSettings(Setting::MeanBWModel) = true;
  return a;
}

// 300 kg growing at 1.2 kg/d over 100 days.
TivaronArgs FeedRequirement() {
  // MeanSBW is left at its starting value: the mode takes the feed requirement only when it is 0
  // or less, and then works out the mean weight itself.
  TivaronArgs a(100);
  // Day 0 of the weight row is an input, although it sits in the output array.
  a.DataOutArray(OutRow::SBW, 0) = 300;
  a.InVar(InVarIndex::ObservedADG) = 1.2;
  a.blnSettings(Setting::MeanBWModel) = true;
  return a;
}

TEST(TivaronMeanBodyWeight, WorkedProjection) {
  TivaronArgs a = Projection(10);
  a.run();
  EXPECT_EQ(a.MSG, "");
  const double DMI = a.OutVar(OutVarIndex::MeanDMI);
  const double FFM = a.OutVar(OutVarIndex::MeanFFM);
  const double ADG = a.OutVar(OutVarIndex::ADG);
  EXPECT_NEAR(DMI, 9.55695, 5e-6);
  // The requirement 89.443 x 0.072 = 6.440 over an NEm of 2 gives 3.21994. The remaining 6.33702
  // kg at an NEg of 1.3 give an EFG of 8.238, from which the gain of 1.74112 follows.
  EXPECT_NEAR(FFM, 3.21994, 5e-6);
  EXPECT_NEAR(DMI - FFM, 6.33702, 5e-6);
  EXPECT_NEAR(ADG, 1.74112, 5e-6);
  // This is the MeanSBW passed in, not the average of the filled days, which climb from 400 to
  // about 417.4.
  EXPECT_EQ(a.OutVar(OutVarIndex::AverageSBW), 400);
  EXPECT_NEAR(a.OutVar(OutVarIndex::MeanDietCost), 0.2, 1e-15);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::TotalDMI), 10 * DMI);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::TotalFeedCost),
                   a.OutVar(OutVarIndex::MeanDietCost) * 10 * DMI);
  EXPECT_NEAR(a.out(OutRow::EqSBW, 0), 347.636, 5e-4);  // of day 0's 400 kg, as the mode's

  // The fill loop writes fat in gain for day d + 1 only, so day 0 stays 0.
  EXPECT_EQ(a.out(OutRow::FIG, 0), 0);
  for (long d = 0; d <= 10; ++d) {
    const double SBW = 400 + d * ADG;
    if (d >= 1) {
      // 0.123212 x 8.238 / (0.956 x 1.74112) - 0.154129 = 0.45568, the same on each day because
      // gain and EFG are constant.
      EXPECT_NEAR(a.out(OutRow::FIG, d), 0.45568, 5e-6) << d;
      EXPECT_DOUBLE_EQ(a.out(OutRow::FAT, d),
                       a.out(OutRow::FAT, d - 1) + 0.956 * ADG * a.out(OutRow::FIG, d));
    }
    EXPECT_DOUBLE_EQ(a.out(OutRow::SBW, d), SBW) << d;
    EXPECT_EQ(a.out(OutRow::DMI, d), DMI) << d;  // day 0 as well
    EXPECT_DOUBLE_EQ(a.out(OutRow::EBF, d), a.out(OutRow::FAT, d) * 100 / (0.891 * SBW)) << d;
    EXPECT_DOUBLE_EQ(a.out(OutRow::YG, d), 0.127 * a.out(OutRow::EBF, d) - 0.604) << d;
    const double EqSBW = 478 * SBW / 550;
    EXPECT_DOUBLE_EQ(a.out(OutRow::EqSBW, d), EqSBW) << d;
    // On day 0 the carcass is 210.755 of 347.636, or 60.6 %. The share creeps up with weight
    // because the 32.39 taken off is fixed.
    EXPECT_DOUBLE_EQ(a.out(OutRow::CWP, d), (0.891 * EqSBW - 32.39) / 1.316 * 100 / EqSBW) << d;
    EXPECT_DOUBLE_EQ(a.out(OutRow::CW, d), SBW * a.out(OutRow::CWP, d) / 100) << d;
  }
}

TEST(TivaronMeanBodyWeight, RowsOfTheDailyModeStayZero) {
  TivaronArgs a = Projection(5);
  // Both adjustments are on, so the factors are computed, but they stay in local variables of the
  // mode and never reach the daily rows.
  a.blnSettings(Setting::EnvDMIAdjust) = true;
  a.blnSettings(Setting::EnvNEmAdjust) = true;
  // Filling with 7 shows that the run sets these rows to 0 rather than leaving what the caller had
  // there. Day 0's weight has to be put back afterwards, being an input.
  a.DataOutArray.fill(7);
  a.DataOutArray(OutRow::SBW, 0) = 400;
  a.run();
  for (long row : {3, 5, 6, 7, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                   28, 33, 34})
    for (long d = 0; d <= 5; ++d) EXPECT_EQ(a.out(row, d), 0) << "row " << row << " day " << d;
}

TEST(TivaronMeanBodyWeight, OnlyDaysOneToDaysEnterTheMeans) {
  TivaronArgs reference = Projection(4);
  reference.run();
  TivaronArgs a = Projection(4);
  // If day 0 counted, the mean NEm of the four-day run would be (5 + 4 x 2) / 5 = 2.6 instead of
  // 2, and the mean cost 1.96 instead of 0.2.
  a.DataInArray(InRow::NEm, 0) = 5;
  a.DataInArray(InRow::DietCost, 0) = 9;
  a.run();
  for (long i = 1; i <= 7; ++i) EXPECT_EQ(a.OutVar(i), reference.OutVar(i)) << i;
}

TEST(TivaronMeanBodyWeight, ProjectionIgnoresFixedIntakeDressingAndWeighings) {
  TivaronArgs reference = Projection(4);
  reference.run();
  TivaronArgs a = Projection(4);
  a.InVar(InVarIndex::FixedDMI) = 3;
  a.InVar(InVarIndex::DressingDay) = 2;
  a.InVar(InVarIndex::DressingPct) = 70;
  a.setWeighings({{0, 300}, {2, 310}});
  a.run();
  // Exact equality of the whole array is right here: the projection reads none of these inputs, so
  // not even rounding may differ.
  EXPECT_EQ(a.DataOutArray.elements(), reference.DataOutArray.elements());
}

TEST(TivaronMeanBodyWeight, ProjectionsRequirementHasNoAcclimatizationTerm) {
  TivaronArgs reference = Projection(4);
  reference.blnSettings(Setting::EnvNEmAdjust) = true;
  reference.run();
  TivaronArgs a = Projection(4);
  a.blnSettings(Setting::EnvNEmAdjust) = true;
  a.blnSettings(Setting::TpAcclimatization) = true;
  // In the requirement, a previous temperature of 0 would add 0.011426 x 89.443 = 1.022, about
  // 0.51 kg of feed, so a term that slipped in would show clearly.
  a.setRow(InRow::Tp, 0);
  a.run();
  EXPECT_EQ(a.OutVar(OutVarIndex::MeanFFM), reference.OutVar(OutVarIndex::MeanFFM));
}

TEST(TivaronMeanBodyWeight, ProjectionUnderColdStress) {
  TivaronArgs warm = Projection(4);
  warm.blnSettings(Setting::EnvNEmAdjust) = true;
  warm.run();
  TivaronArgs cold = Projection(4);
  cold.blnSettings(Setting::EnvNEmAdjust) = true;
  cold.setRow(InRow::Tc, -30);
  cold.run();
  EXPECT_NEAR(warm.OutVar(OutVarIndex::MeanFFM), 3.21994, 5e-6);  // no cold stress at 20 degrees
  EXPECT_GT(cold.OutVar(OutVarIndex::MeanFFM), warm.OutVar(OutVarIndex::MeanFFM));
  EXPECT_LT(cold.OutVar(OutVarIndex::ADG), warm.OutVar(OutVarIndex::ADG));
  // The intake adjustment is off, so the cold acts through maintenance alone: the same feed is
  // eaten and less of it goes to gain.
  EXPECT_EQ(cold.OutVar(OutVarIndex::MeanDMI), warm.OutVar(OutVarIndex::MeanDMI));
}

TEST(TivaronMeanBodyWeight, WorkedFeedRequirement) {
  TivaronArgs a = FeedRequirement();
  a.run();
  EXPECT_EQ(a.MSG, "");
  const double DMI = a.OutVar(OutVarIndex::MeanDMI);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::ADG), 1.2);
  // The weight ends at 300 + 100 x 1.2 = 420, and the mean of the two ends is 360. Maintenance
  // rests on that: 360 to the power 0.75, times 0.072, over 2 gives 2.97529.
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::AverageSBW), 360);
  EXPECT_NEAR(a.OutVar(OutVarIndex::MeanFFM), 2.97529, 5e-6);
  // The EFG of 5.03654 that the gain needs, divided by an NEg of 1.3.
  EXPECT_NEAR(DMI - a.OutVar(OutVarIndex::MeanFFM), 3.87426, 5e-6);
  EXPECT_NEAR(DMI, 6.84955, 5e-6);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::TotalDMI), 100 * DMI);
  EXPECT_DOUBLE_EQ(a.out(OutRow::SBW, 100), 420);
  for (long d = 0; d <= 100; ++d) EXPECT_EQ(a.out(OutRow::DMI, d), DMI) << d;
  // Fat in gain from EFG 5.03654 of 0.956 x 1.2 kg of empty-body gain.
  EXPECT_NEAR(a.out(OutRow::FIG, 1), 0.123212 * 5.03654 / (0.956 * 1.2) - 0.154129, 5e-6);
  EXPECT_NEAR(a.out(OutRow::FIG, 100), 0.38681, 5e-6);
}

TEST(TivaronMeanBodyWeight, FeedRequirementWithCompositionOfGain) {
  // The protein form takes its energy per gram here: 5.686 / 1000.
  struct Case {
    bool REpPIG;
    double FFG;
  };
  // Here x = 5.03654 / 1.1472 = 4.390. The decay form gives a protein share of about 0.202 and,
  // through the efficiencies, an NEg near 1.350; the protein form gives about 0.00017 and an NEg
  // near 2.099, hence less feed for gain.
  for (const Case& c : {Case{false, 3.73100}, Case{true, 2.39950}}) {
    TivaronArgs a = FeedRequirement();
    a.blnSettings(Setting::CompositionNEg) = true;
    a.blnSettings(Setting::REpPIG) = c.REpPIG;
    a.run();
    EXPECT_NEAR(a.OutVar(OutVarIndex::MeanDMI) - a.OutVar(OutVarIndex::MeanFFM), c.FFG, 5e-6)
        << c.REpPIG;
    // The computed NEg replaces the diet's value only for gain, so maintenance feed is the same as
    // without the setting.
    EXPECT_NEAR(a.OutVar(OutVarIndex::MeanFFM), 2.97529, 5e-6) << c.REpPIG;
  }
}

TEST(TivaronMeanBodyWeight, FeedRequirementUnderColdStressAndAcclimatization) {
  // At 20 degrees there is no cold stress: the intake loop settles on the plain requirement.
  TivaronArgs warm = FeedRequirement();
  warm.blnSettings(Setting::EnvNEmAdjust) = true;
  warm.run();
  // The loop starts from an intake of 0, so one pass always runs; it finds no cold stress,
  // reproduces 6.84955 and ends at the next comparison.
  EXPECT_NEAR(warm.OutVar(OutVarIndex::MeanDMI), 6.84955, 5e-6);

  TivaronArgs acclimatized = FeedRequirement();
  acclimatized.blnSettings(Setting::EnvNEmAdjust) = true;
  acclimatized.blnSettings(Setting::TpAcclimatization) = true;
  acclimatized.setRow(InRow::Tp, 0);
  acclimatized.run();
  // The acclimatization term enters only inside the loop, so this also shows that a pass ran:
  // 82.647 x 0.083426 / 2 = 3.447.
  EXPECT_DOUBLE_EQ(acclimatized.OutVar(OutVarIndex::MeanFFM),
                   std::pow(360.0, 0.75) * (0.072 + 0.011426) / 2);

  TivaronArgs cold = FeedRequirement();
  cold.blnSettings(Setting::EnvNEmAdjust) = true;
  cold.setRow(InRow::Tc, -30);
  cold.run();
  EXPECT_GT(cold.OutVar(OutVarIndex::MeanFFM), warm.OutVar(OutVarIndex::MeanFFM));
  // Reaching the limit of five passes adds no warning, so MSG stays empty whether or not the
  // intake has settled.
  EXPECT_EQ(cold.MSG, "");
}

TEST(TivaronMeanBodyWeight, NoObservedGainGivesTheWarningAndGoesOn) {
  for (double ADG : {0.0, -0.5}) {
    TivaronArgs a = FeedRequirement();
    a.InVar(InVarIndex::ObservedADG) = ADG;
    a.MSG = "x";
    a.run();
    // Earlier text in MSG is kept, and the warning follows it on a line of its own.
    EXPECT_EQ(a.MSG, std::string("x\r\n") + kNegativeADGLine) << ADG;
    EXPECT_EQ(a.OutVar(OutVarIndex::ADG), ADG);  // not limited below
    // The mean of 300 and 300 + 100 x ADG; a loss of 0.5 kg a day gives 275.
    EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::AverageSBW), 300 + 50 * ADG);
    EXPECT_NEAR(a.OutVar(OutVarIndex::MeanDMI), a.OutVar(OutVarIndex::MeanFFM), 1e-12);
    for (long d = 1; d <= 100; ++d) {
      EXPECT_EQ(a.out(OutRow::FIG, d), 0);
      // With no fat in the gain nothing is added from day to day, and a loss of weight takes no
      // fat away either.
      EXPECT_EQ(a.out(OutRow::FAT, d), a.out(OutRow::FAT, 0));
    }
  }
}

TEST(TivaronMeanBodyWeight, NegativeGainWithTheDecayFormGoesOn) {
  TivaronArgs a = FeedRequirement();
  a.InVar(InVarIndex::ObservedADG) = -0.5;
  a.blnSettings(Setting::CompositionNEg) = true;
  a.run();
  EXPECT_EQ(a.MSG, kNegativeADGLine);
  // x = 0 / EBG is 0, so the share is 1.7493; with no energy for gain there is no feed for
  // gain, whatever the efficiency.
  EXPECT_EQ(a.OutVar(OutVarIndex::MeanDMI), a.OutVar(OutVarIndex::MeanFFM));
}

TEST(TivaronMeanBodyWeight, FailuresLeaveTheResultsAndKeepTheWarning) {
  struct Case {
    const char* name;
    void (*set)(TivaronArgs&);
    int error;
    const char* msg;
  };
  const Case cases[] = {
      {"projection short of maintenance",
       [](TivaronArgs& a) {
         // An RDMI of 10 cuts intake to about 0.956 kg against 3.220 kg for maintenance. EFG turns
         // negative, and raising it to the power 0.9116 fails.
         a.InVar(InVarIndex::MeanSBW) = 400;
         a.setRow(InRow::RDMI, 10);
       },
       rt::kInvalidCall, ""},
      {"no gain, composition",
       [](TivaronArgs& a) {
         // EFG and the empty-body gain are both 0, and Div reports 0 / 0 as an overflow rather
         // than as a division by zero.
         a.InVar(InVarIndex::ObservedADG) = 0;
         a.blnSettings(Setting::CompositionNEg) = true;
       },
       rt::kOverflow, kNegativeADGLine},
      {"negative gain, protein form",
       [](TivaronArgs& a) {
         // The empty-body gain is -0.478, so x is still defined; the protein form then divides a
         // nonzero amount by an EFG of 0.
         a.InVar(InVarIndex::ObservedADG) = -0.5;
         a.blnSettings(Setting::CompositionNEg) = true;
         a.blnSettings(Setting::REpPIG) = true;
       },
       rt::kDivisionByZero, kNegativeADGLine},
      {"mean NEm 0", [](TivaronArgs& a) { a.setRow(InRow::NEm, 0); }, rt::kDivisionByZero, ""},
      {"mean NEg 0", [](TivaronArgs& a) { a.setRow(InRow::NEg, 0); }, rt::kDivisionByZero, ""},
  };
  for (const Case& c : cases) {
    TivaronArgs a = FeedRequirement();
    c.set(a);
    // The fills come after the case's own settings and before the run, so a surviving 5 or 6
    // proves that the failed call wrote nothing there. The starting weight is then restored
    // because the run reads it.
    a.OutVar.fill(5);
    a.DataOutArray.fill(6);
    a.DataOutArray(OutRow::SBW, 0) = 300;
    try {
      a.run();
      ADD_FAILURE() << c.name;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
    }
    // MSG is the exception among the outputs: a warning added before the failure remains.
    EXPECT_EQ(a.MSG, c.msg) << c.name;
    for (double v : a.OutVar.elements()) EXPECT_EQ(v, 5) << c.name;
    // FeedRequirement sets the last day's weight in the run before the later steps can fail, yet
    // the caller's array still holds 6, so results reach the caller only when the run succeeds.
    EXPECT_EQ(a.out(OutRow::SBW, 100), 6) << c.name;
    EXPECT_EQ(a.out(OutRow::FAT, 0), 6) << c.name;
  }
}

}  // namespace
}  // namespace growth
