// TivaronModel as its callers see it: the call contract, the worked day of maintenance and gain
// reproduced by a short run, the initial body state, and the day-count warning.
#include <gtest/gtest.h>

#include <cmath>

#include "growth/TivaronTestArgs.h"

namespace growth {
namespace {

using testing::TivaronArgs;

// The worked cold day: 400 kg, 9 kg of DM a day, -10 degrees C, a clean short coat (hair-coat
// code 1, 0.5 cm of hair), a hide of code 2 and 10 km/h of wind. SRW equal to AFSBW makes the
// equivalent weight the weight itself.
TivaronArgs WorkedColdDay(long days) {
  TivaronArgs a(days);
  a.InVar(InVarIndex::SRW) = 500;
  a.InVar(InVarIndex::AFSBW) = 500;
  // With a fixed intake, maintenance and gain share exactly 9 kg: the expected FFM of 3.7951 and
  // FFG of 5.2049 add up to it.
  a.InVar(InVarIndex::FixedDMI) = 9;
  a.setRow(InRow::Tc, -10);
  a.blnSettings(Setting::EnvNEmAdjust) = true;
  return a;
}

TEST(TivaronModel, ShortRunReproducesTheWorkedDayOfMaintenanceAndGain) {
  TivaronArgs a = WorkedColdDay(3);
  a.run();
  EXPECT_EQ(a.MSG, "");

  // Where a figure was worked to a few decimals, the tolerance is half a unit of its last place;
  // the exact ones get 1e-12 or 0.
  struct Case {
    const char* name;
    long row;
    long day;
    double expected;
    double tolerance;
  };
  // Rows of day 0 set up the gain of day 1. EI and TI add up to IN (5.675 + 9 = 14.675), the NEmcs
  // of 7.5901 divided by an NEm of 2 gives the FFM of 3.7951, and SWG added to 400 gives SBW(1).
  const Case cases[] = {
      {"Mud2Adj", OutRow::Mud2Adj, 0, 1, 1e-12},
      {"HideAdj", OutRow::HideAdj, 0, 1, 1e-12},
      {"EI", OutRow::EI, 0, 5.675, 1e-12},
      {"TI", OutRow::TI, 0, 9, 1e-12},
      {"SA", OutRow::SA, 0, 4.9845, 5e-5},
      {"NEmReq", OutRow::NEmReq, 0, 6.4399, 5e-5},
      {"RE(1)", OutRow::RE, 1, 7.5141, 5e-5},
      {"HE(1)", OutRow::HE, 1, 3.5482, 5e-5},
      {"IN", OutRow::IN, 0, 14.675, 1e-12},
      {"LCT", OutRow::LCT, 0, -5.259, 5e-4},
      {"MEcs", OutRow::MEcs, 0, 1.6103, 5e-5},
      {"NEmcs", OutRow::NEmcs, 0, 7.5901, 5e-5},
      {"FFM(1)", OutRow::FFM, 1, 3.7951, 5e-5},
      {"FFG(1)", OutRow::FFG, 1, 5.2049, 5e-5},
      {"EFG(1)", OutRow::EFG, 1, 6.7664, 5e-5},
      // The worked gain was figured from EFG rounded to 6.7664, hence the wider margins.
      {"SWG(1)", OutRow::SWG, 1, 1.32206, 2e-5},
      {"EWG(1)", OutRow::EWG, 1, 1.26389, 2e-5},
      {"FIG(1)", OutRow::FIG, 1, 0.57839, 2e-5},
      {"SBW(1)", OutRow::SBW, 1, 401.32206, 2e-5},
      {"DMI(1)", OutRow::DMI, 1, 9, 0},
      {"FAT(0)", OutRow::FAT, 0, 81.1681, 5e-5},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(a.out(c.row, c.day), c.expected, c.tolerance) << c.name;

  // Day 1 carries the fat that day 0 left, and its body fat and grade follow.
  const double fat1 = a.out(OutRow::FAT, 0) + a.out(OutRow::EWG, 1) * a.out(OutRow::FIG, 1);
  // In numbers: 81.1681 + 1.26389 * 0.57839 is about 81.899.
  EXPECT_DOUBLE_EQ(a.out(OutRow::FAT, 1), fat1);
  // The factor 0.891 turns SBW into empty weight: 401.32206 becomes about 357.58, so the body fat
  // is about 22.90 percent and the grade on the next line about 2.305.
  EXPECT_DOUBLE_EQ(a.out(OutRow::EBF, 1), fat1 * 100 / (0.891 * a.out(OutRow::SBW, 1)));
  EXPECT_DOUBLE_EQ(a.out(OutRow::YG, 1), 0.127 * a.out(OutRow::EBF, 1) - 0.604);
  // For 400 kg: (356.4 - 32.39) / 1.316 is about 246.21 kg of carcass, or 61.55 percent of the
  // weight. CW must lead back to the same 246.21.
  EXPECT_DOUBLE_EQ(a.out(OutRow::CWP, 0), (0.891 * 400 - 32.39) / 1.316 * 100 / 400);
  EXPECT_DOUBLE_EQ(a.out(OutRow::CW, 0), 400 * a.out(OutRow::CWP, 0) / 100);
  EXPECT_DOUBLE_EQ(a.out(OutRow::FeedCostDay, 1), 0.2 * 9);

  // The last day: no next day to feed, LCT repeats the day before, NEmcs stays 0.
  EXPECT_EQ(a.out(OutRow::LCT, 3), a.out(OutRow::LCT, 2));
  EXPECT_EQ(a.out(OutRow::NEmcs, 3), 0);
  // Surface area is still figured on the last day, although no feeding follows it.
  EXPECT_GT(a.out(OutRow::SA, 3), 0);
  // Day 0 has no intake and no gain of its own.
  for (long row : {OutRow::DMI, OutRow::RE, OutRow::HE, OutRow::FFM, OutRow::FFG, OutRow::EFG,
                   OutRow::SWG, OutRow::EWG, OutRow::FIG, OutRow::FeedCostDay})
    EXPECT_EQ(a.out(row, 0), 0) << "row " << row;
  // Without the intake adjustment its factors are neutral.
  for (long d = 0; d <= 3; ++d) {
    EXPECT_EQ(a.out(OutRow::CETI, d), 0);
    EXPECT_EQ(a.out(OutRow::DMIAFN, d), 0);
    EXPECT_EQ(a.out(OutRow::DMIAF, d), 1);
    EXPECT_EQ(a.out(OutRow::Mud1Adj, d), 1);
  }

  // Summary values over days 1 to 3.
  const double sbw3 = a.out(OutRow::SBW, 3);
  // The gain is spread over the three days fed. AverageSBW is the midpoint of the first and last
  // weights, not a mean over the days.
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::ADG), (sbw3 - 400) / 3);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::AverageSBW), (400 + sbw3) / 2);
  // 0.2 has no exact binary form, so a sum over days may be off in the last bits; hence a small
  // margin here and for the total cost, while the intake of 9 adds up exactly.
  EXPECT_NEAR(a.OutVar(OutVarIndex::MeanDietCost), 0.2, 1e-15);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::MeanDMI), 9);
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::TotalDMI), 27);
  EXPECT_NEAR(a.OutVar(OutVarIndex::TotalFeedCost), 5.4, 1e-12);
  const double meanFFM =
      (a.out(OutRow::FFM, 1) + a.out(OutRow::FFM, 2) + a.out(OutRow::FFM, 3)) / 3;
  // Day 0 is left out of the mean, as it has no intake of its own.
  EXPECT_DOUBLE_EQ(a.OutVar(OutVarIndex::MeanFFM), meanFFM);
}

TEST(TivaronModel, ColdStressVanishesAboveTheLowerCriticalTemperature) {
  TivaronArgs a = WorkedColdDay(1);
  // 0 degrees lies above the critical temperature of -5.259, which is the same as at -10 degrees.
  // The cold-stress term is then exactly 0 and the adjusted requirement equals the plain one bit
  // for bit.
  a.setRow(InRow::Tc, 0);
  a.run();
  EXPECT_NEAR(a.out(OutRow::LCT, 0), -5.259, 5e-4);
  EXPECT_EQ(a.out(OutRow::MEcs, 0), 0);
  EXPECT_EQ(a.out(OutRow::NEmcs, 0), a.out(OutRow::NEmReq, 0));
}

TEST(TivaronModel, InitialBodyFat) {
  struct Case {
    const char* name;
    double sbw0, initialEBF;
    bool bias;
    double fat0, ebf0, tolerance;
  };
  // An initial body fat of 0 asks for the estimate. For 300 kg the empty weight is 0.891 * 300 =
  // 267.3, so 47.8627 kg of fat is 17.906 percent. The bias multiplies the estimated fat by 0.85,
  // giving 40.6833; a given 20 percent is 53.46 kg with or without it.
  const Case cases[] = {
      {"estimate", 300, 0, false, 47.8627, 17.906, 5e-4},
      {"estimate with bias", 300, 0, true, 40.6833, 40.6833 * 100 / 267.3, 5e-4},
      {"given fat, bias ignored", 300, 20, true, 0.2 * 267.3, 20, 1e-9},
  };
  for (const Case& c : cases) {
    TivaronArgs a(1);
    // The starting weight is handed in through the output array, so it must be set before the run.
    a.DataOutArray(OutRow::SBW, 0) = c.sbw0;
    a.InVar(InVarIndex::InitialEBF) = c.initialEBF;
    a.blnSettings(Setting::EBFBias) = c.bias;
    a.run();
    EXPECT_NEAR(a.out(OutRow::FAT, 0), c.fat0, c.tolerance) << c.name;
    EXPECT_NEAR(a.out(OutRow::EBF, 0), c.ebf0, c.tolerance) << c.name;
  }
}

TEST(TivaronModel, MaintenanceCoefficientByType) {
  struct Case {
    bool beef, dairy;
    double a1;
  };
  // Beef wins when both flags are set, and with neither the coefficient is 0, so there is no
  // maintenance requirement. At 400 kg the weight to the power 0.75 is about 89.443, which gives
  // 6.4399 for beef and 7.2449 for dairy.
  const Case cases[] = {{true, false, 0.072}, {true, true, 0.072}, {false, true, 0.081},
                        {false, false, 0}};
  for (const Case& c : cases) {
    TivaronArgs a(1);
    a.blnSettings(Setting::Beef) = c.beef;
    a.blnSettings(Setting::Dairy) = c.dairy;
    a.run();
    EXPECT_DOUBLE_EQ(a.out(OutRow::NEmReq, 0), std::pow(400.0, 0.75) * c.a1)
        << c.beef << c.dairy;
  }
}

TEST(TivaronModel, DayCountIsRoundedHalvesToEven) {
  struct Case {
    double in;
    long days;
  };
  // 2.5 goes down to 2 and 3.5 up to 4; plain rounding of halves upwards would give 3 for the
  // first.
  for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{1.4, 1}}) {
    TivaronArgs a(5);
    a.InVar(InVarIndex::Days) = c.in;
    // The longest run here has 4 days, so day 5 exists in the array but must keep this marker.
    a.DataOutArray(OutRow::SBW, 5) = -7;  // a day beyond the run
    a.run();
    EXPECT_NE(a.out(OutRow::SBW, c.days), 0) << c.in;
    // NEmcs is 0 on the run's last day and not on the day before, so the two checks together pin
    // where the run ended.
    EXPECT_EQ(a.out(OutRow::NEmcs, c.days), 0) << c.in;  // the run's last day
    EXPECT_NE(a.out(OutRow::NEmcs, c.days - 1), 0) << c.in;
    EXPECT_EQ(a.out(OutRow::SBW, 5), -7) << c.in;
  }
}

TEST(TivaronModel, NoDaysGivesTheWarningAndTouchesNothing) {
  // 0.4 is not zero itself but rounds to it, so the check has to follow the rounding.
  for (double days : {0.4, 0.0, -3.0}) {
    TivaronArgs a(2);
    a.InVar(InVarIndex::Days) = days;
    // With the array erased, a read of any setting before the day count is checked would fail
    // instead of giving the warning.
    a.blnSettings.erase();  // need not exist
    a.OutVar.fill(5);
    a.DataOutArray.fill(6);
    a.run();
    EXPECT_EQ(a.MSG, ". Number of simulations days is negative or zero") << days;
    for (double v : a.OutVar.elements()) EXPECT_EQ(v, 5);
    for (double v : a.DataOutArray.elements()) EXPECT_EQ(v, 6);
  }

  // The carriage return and line feed are put in only when MSG already holds text; the empty
  // messages above get the warning alone.
  TivaronArgs a(2);
  a.InVar(InVarIndex::Days) = 0;
  a.MSG = "x";
  a.run();
  EXPECT_EQ(a.MSG, "x\r\n. Number of simulations days is negative or zero");
}

TEST(TivaronModel, AllSixteenScalarsAreReadFirst) {
  for (double days : {5.0, 0.0}) {
    TivaronArgs a(5);
    // Indexes 0 to 14 hold fifteen scalars, so only the sixteenth is missing.
    rt::DoubleArray shortInVar(0, 14);
    for (long i = 0; i <= 14; ++i) shortInVar(i) = a.InVar(i);
    shortInVar(InVarIndex::Days) = days;
    a.InVar = shortInVar;
    try {
      a.run();
      ADD_FAILURE() << "no error with days " << days;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), rt::kSubscriptOutOfRange);
    }
    // Even with 0 days there is no day-count warning: the missing scalar ends the call before the
    // day count is judged.
    EXPECT_EQ(a.MSG, "");
  }
}

TEST(TivaronModel, StandardReferenceWeightNotAboveZeroMeans478) {
  TivaronArgs reference(3);
  reference.run();
  // NaN belongs here because it is not greater than zero either; a check written as "less than or
  // equal to zero" would let it through. Results are compared exactly with a run that keeps the
  // SRW set by TivaronArgs.
  for (double srw : {0.0, -5.0, std::nan("")}) {
    TivaronArgs a(3);
    a.InVar(InVarIndex::SRW) = srw;
    a.run();
    EXPECT_EQ(a.DataOutArray.elements(), reference.DataOutArray.elements()) << srw;
  }
}

TEST(TivaronModel, BullFlagAndOtherInputsOfDataOutArrayHaveNoEffect) {
  TivaronArgs reference(4);
  reference.run();
  TivaronArgs a(4);
  a.blnSettings(Setting::Bull) = true;
  // Old contents must not leak into the results. Only the starting weight, put back on the next
  // line, is read from this array.
  a.DataOutArray.fill(9);
  a.DataOutArray(OutRow::SBW, 0) = 400;
  a.run();
  // Row 0 is not the model's; every row 1 to 34 of every day is overwritten.
  for (long d = 0; d <= 4; ++d) {
    EXPECT_EQ(a.DataOutArray(0, d), 9);
    for (long r = 1; r <= 34; ++r) EXPECT_EQ(a.out(r, d), reference.out(r, d)) << r << "," << d;
  }
}

TEST(TivaronModel, FixedIntakeReplacesEveryDay) {
  TivaronArgs a(4);
  a.InVar(InVarIndex::FixedDMI) = 7.5;
  // NEm and the intake adjustment would both change a predicted intake, so their having no effect
  // shows that the fixed value is used as it stands. Day 0 still has no intake.
  a.setRow(InRow::NEm, 1.7);
  a.blnSettings(Setting::EnvDMIAdjust) = true;
  a.run();
  EXPECT_EQ(a.out(OutRow::DMI, 0), 0);
  for (long d = 1; d <= 4; ++d) EXPECT_EQ(a.out(OutRow::DMI, d), 7.5) << d;
}

TEST(TivaronModel, PredictedIntakeRestsOnTheDayBefore) {
  TivaronArgs a(2);
  a.InVar(InVarIndex::SRW) = 300;  // EqSBW below 350: BFAF 1
  a.run();
  // 400 to the power 0.75 is about 89.443; times (0.487 - 0.1864 - 0.0869) = 0.2137 and divided by
  // an NEm of 2 this gives 9.55695.
  EXPECT_NEAR(a.out(OutRow::DMI, 1), 9.55695, 5e-6);
  const double sbw1 = a.out(OutRow::SBW, 1);
  // The same formula with the weight reached on day 1, not the starting weight; 2 is NEm and 4 its
  // square.
  EXPECT_NEAR(a.out(OutRow::DMI, 2), std::pow(sbw1, 0.75) * (0.2435 * 2 - 0.0466 * 4 - 0.0869) / 2,
              1e-12);
}

TEST(TivaronModel, ArgumentsTooSmallFailWithTheSubscriptError) {
  struct Case {
    const char* name;
    void (*shrink)(TivaronArgs&);
  };
  // Each entry takes away something a 3-day run needs: day 3 or row 16 of the inputs, a setting
  // above 9, the starting weight at (1, 0), or a result above 6. BWMatrix matters only once
  // ObservedBW is on, so those two entries switch it on.
  const Case cases[] = {
      {"DataInArray one day short", [](TivaronArgs& a) { a.DataInArray.redim(0, 16, 0, 2); }},
      {"DataInArray without row 16", [](TivaronArgs& a) { a.DataInArray.redim(0, 15, 0, 3); }},
      {"blnSettings to 9", [](TivaronArgs& a) { a.blnSettings.redim(0, 9); }},
      {"DataOutArray without (1, 0)", [](TivaronArgs& a) { a.DataOutArray.redim(2, 34, 0, 3); }},
      {"OutVar to 6", [](TivaronArgs& a) { a.OutVar.redim(0, 6); }},
      {"BWMatrix not sized", [](TivaronArgs& a) { a.blnSettings(Setting::ObservedBW) = true; }},
      {"BWMatrix one dimension",
       [](TivaronArgs& a) {
         a.blnSettings(Setting::ObservedBW) = true;
         a.BWMatrix.redim(0, 4);
       }},
  };
  for (const Case& c : cases) {
    TivaronArgs a(3);
    c.shrink(a);
    try {
      a.run();
      // Reached only when the call returns without an error, which is itself a failure of the
      // case.
      ADD_FAILURE() << c.name;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), rt::kSubscriptOutOfRange) << c.name;
    }
  }
}

TEST(TivaronModel, ArithmeticFaultsEndTheCallAndLeaveTheResultsAlone) {
  struct Case {
    const char* name;
    void (*spoil)(TivaronArgs&);
    int error;
  };
  const Case cases[] = {
      {"AFSBW 0", [](TivaronArgs& a) { a.InVar(InVarIndex::AFSBW) = 0; }, rt::kDivisionByZero},
      {"SBW(0) 0", [](TivaronArgs& a) { a.DataOutArray(OutRow::SBW, 0) = 0; },
       rt::kDivisionByZero},
      {"NEm 0 with predicted intake", [](TivaronArgs& a) { a.setRow(InRow::NEm, 0); },
       rt::kDivisionByZero},
      {"ME 0 under cold stress",
       [](TivaronArgs& a) {
         // The division by ME is reached only under cold stress, so the case also needs the low
         // temperature and the environment option for maintenance.
         a.setRow(InRow::ME, 0);
         a.setRow(InRow::Tc, -30);
         a.blnSettings(Setting::EnvNEmAdjust) = true;
       },
       rt::kDivisionByZero},
  };
  for (const Case& c : cases) {
    TivaronArgs a(3);
    c.spoil(a);
    // Read after the case has spoilt its input, so that the zero starting weight of the second
    // case survives the fill.
    const double sbw0 = a.DataOutArray(OutRow::SBW, 0);
    a.OutVar.fill(5);
    a.DataOutArray.fill(6);
    a.DataOutArray(OutRow::SBW, 0) = sbw0;
    try {
      a.run();
      ADD_FAILURE() << c.name;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), c.error) << c.name;
    }
    // Results are worked out in the model's own storage and copied to the caller at the end, so a
    // fault during the days must leave the marker values in place.
    for (double v : a.OutVar.elements()) EXPECT_EQ(v, 5) << c.name;
    for (long d = 0; d <= 3; ++d) {
      for (long r = 0; r <= 34; ++r) {
        // This cell holds the starting weight put back above, not the marker.
        if (r == OutRow::SBW && d == 0) continue;
        EXPECT_EQ(a.DataOutArray(r, d), 6) << c.name;
      }
    }
  }
}

TEST(TivaronModel, WarningsBeforeAFailureStayInMSG) {
  TivaronArgs a(4);
  a.DataInArray(InRow::NEg, 1) = 0;  // day 1 cannot settle kG
  a.DataInArray(InRow::NEm, 2) = 0;  // day 2 divides by zero
  a.MSG = "x";
  try {
    a.run();
    ADD_FAILURE() << "no error";
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::kDivisionByZero);
  }
  // Unlike the numeric results, warnings reach the caller's MSG although the call fails. The text
  // is matched letter for letter, including the line break after the "x".
  EXPECT_EQ(a.MSG, "x\r\n. Could not converge kG. Tyr another kG adjustment method");
}

TEST(TivaronModel, ClassIsReachedThroughTheRegistry) {
  const auto& members = rt::Registry::instance().interface(kTivaronInterfaceId).members;
  // Asserted rather than expected, since the next line indexes into the list.
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(members[1], "TivaronModel");
  auto model = rt::CreateObject<Tivaron>(kTivaronClassId);
  TivaronArgs a(2);
  // Called on the object that the registry created, not through a.run(), so that creation by class
  // id is what gets tested. A weight above the starting 400 after two days shows that the model
  // really ran.
  model->TivaronModel(a.InVar, a.DataInArray, a.blnSettings, a.OutVar, a.DataOutArray,
                      a.BWMatrix, a.MSG);
  EXPECT_GT(a.out(OutRow::SBW, 2), 400);
}

}  // namespace
}  // namespace growth
