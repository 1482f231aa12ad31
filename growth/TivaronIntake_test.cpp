// The intake side of a day: body-fat factor, environment index and factors, compensation index
// and the intake equation, alone and inside a run.
#include <gtest/gtest.h>

#include <cmath>

#include "growth/TivaronRun.h"
#include "growth/TivaronTestArgs.h"

namespace growth::tivaron_model {
namespace {

using growth::testing::TivaronArgs;

// Exactly 350 belongs to the flat side, where the factor is 1, so an animal at or below it eats
// the unreduced intake. At 400 the factor 0.9618 takes about 3.8 % off.
TEST(TivaronIntake, BodyFatFactorAboveEquivalentWeight350) {
  struct Case {
    double EqSBW, BFAF;
  };
  for (const Case& c : {Case{350, 1}, Case{200, 1}, Case{400, 0.9618}})
    EXPECT_NEAR(BodyFatDMIFactor(c.EqSBW), c.BFAF, 1e-12) << c.EqSBW;
}

TEST(TivaronIntake, EnvironmentIndexAndTemperatureFactors) {
  // RHC 50 %, wind 10 km/h, 8 hours of sunshine; NaN: not among the worked figures.
  const double none = std::nan("");
  struct Case {
    double Tc, CETI, DMIAFN, DMIAF, tolerance;
  };
  // The last two rows ask for exact equality (tolerance 0), because the factor is held at 1.16
  // from -20 degrees down: -35 gives the same number as -20. The other tolerances follow the
  // digits of the worked figures.
  const Case cases[] = {
      {30, 33.0625, 0.875229, 1.009688, 5e-7},
      {25, 28.0594, none, 1.059809, 5e-7},
      {20, none, none, 0.9953, 1e-12},
      {10, none, none, 1.0093, 1e-12},
      {-20, none, none, 1.16, 0},
      {-35, none, none, 1.16, 0},
  };
  for (const Case& c : cases) {
    const IntakeEnvironment f = EnvironmentDMIFactors(c.Tc, 50, 10, 8, 0);
    if (!std::isnan(c.CETI)) {
      EXPECT_NEAR(f.CETI, c.CETI, 5e-5) << c.Tc;
    }
    if (!std::isnan(c.DMIAFN)) {
      EXPECT_NEAR(f.DMIAFN, c.DMIAFN, 5e-7) << c.Tc;
    }
    EXPECT_NEAR(f.DMIAF, c.DMIAF, c.tolerance) << c.Tc;
    // Ties the two outputs together for each temperature, including rows with no worked DMIAFN. At
    // 30 degrees: (119.62 - 0.9708 x 33.0625) / 100 = 0.875229.
    EXPECT_DOUBLE_EQ(f.DMIAFN, (119.62 - 0.9708 * f.CETI) / 100) << c.Tc;
  }
  EXPECT_DOUBLE_EQ(EnvironmentDMIFactors(10, 50, 10, 8, 10).Mud1Adj, 0.9);
  // Just above 20 degrees the factor jumps to about 1.06, and falls to about 1.01 at 28.
  EXPECT_NEAR(EnvironmentDMIFactors(20.001, 50, 10, 8, 0).DMIAF, 1.06, 0.002);
  EXPECT_NEAR(EnvironmentDMIFactors(28, 50, 10, 8, 0).DMIAF, 1.01, 0.002);
}

TEST(TivaronIntake, CompensationIndexFromBodyCondition) {
  EXPECT_DOUBLE_EQ(CompensationIndex(5), 1.0);
  EXPECT_DOUBLE_EQ(CompensationIndex(1), 0.8);
}

TEST(TivaronIntake, IntakeEquationAdultAndCalf) {
  struct Case {
    double Age, DMI;
  };
  // Age 12 itself takes the calf form and 12.5 the adult form; within each form age has no further
  // effect, so 6 and 12 agree.
  for (const Case& c : {Case{20, 9.55695}, Case{12.5, 9.55695}, Case{12, 8.39867}, Case{6, 8.39867}})
    EXPECT_NEAR(PredictedDMI(400, 2, c.Age, 1, 1, 1, 1, 1, 1, 100), c.DMI, 5e-6) << c.Age;
  // A diet too poor for the equation gives a negative intake, which stands.
  EXPECT_LT(PredictedDMI(400, 0.3, 20, 1, 1, 1, 1, 1, 1, 100), 0);
}

TEST(TivaronIntake, AgeAndTwoFactorsAreHeldInSinglePrecision) {
  TivaronArgs reference(1);
  // An SRW of 300 gives an equivalent weight of 300 x 400 / 550 = 218.2, well under 350, so the
  // body-fat factor stays 1 and the intake is the plain equation's.
  reference.InVar(InVarIndex::SRW) = 300;
  reference.run();
  const double adult = reference.out(OutRow::DMI, 1);
  EXPECT_NEAR(adult, 9.55695, 5e-6);

  TivaronArgs calf(1);
  calf.InVar(InVarIndex::SRW) = 300;
  // Near 12, neighbouring single-precision values lie about 1e-6 apart, so the extra 1e-7 rounds
  // away. Compared in double precision this age would exceed 12 and give 9.55695.
  calf.InVar(InVarIndex::Age) = 12.0000001;  // 12 in single precision: the calf form
  calf.run();
  EXPECT_NEAR(calf.out(OutRow::DMI, 1), 8.39867, 5e-6);

  TivaronArgs holstein(1);
  holstein.InVar(InVarIndex::SRW) = 300;
  holstein.InVar(InVarIndex::HolsteinDMIFactor) = 0.9;
  holstein.run();
  EXPECT_NEAR(holstein.out(OutRow::DMI, 1), adult * static_cast<double>(0.9f), 1e-12);
  // 0.9f is about 2.4e-8 below 0.9, which shifts an intake of 9.557 by about 2.3e-7. That is far
  // more than 1e-9, so a factor kept in double precision would fail here.
  EXPECT_GT(std::fabs(holstein.out(OutRow::DMI, 1) - adult * 0.9), 1e-9);
}

TEST(TivaronIntake, EnvironmentAdjustsIntakeOnlyWhenAsked) {
  TivaronArgs a(2);
  a.setRow(InRow::Tc, 30);
  a.setRow(InRow::Mud, 10);
  a.InVar(InVarIndex::SRW) = 300;
  a.blnSettings(Setting::EnvDMIAdjust) = true;
  a.run();
  for (long d = 0; d <= 2; ++d) {
    EXPECT_NEAR(a.out(OutRow::CETI, d), 33.0625, 5e-5) << d;
    EXPECT_NEAR(a.out(OutRow::DMIAFN, d), 0.875229, 5e-7) << d;
    EXPECT_NEAR(a.out(OutRow::DMIAF, d), 1.009688, 5e-7) << d;
    EXPECT_DOUBLE_EQ(a.out(OutRow::Mud1Adj, d), 0.9) << d;
  }
  // Day 1's intake takes the factors of day 0: 9.556953 x 1.009688 x 0.9 = 8.6846.
  EXPECT_NEAR(a.out(OutRow::DMI, 1), 9.556953 * a.out(OutRow::DMIAF, 0) * 0.9, 1e-5);
}

TEST(TivaronIntake, EquivalentWeightsAndCarcass) {
  TivaronArgs a(1);
  a.run();
  const double EqSBW = 478.0 * 400 / 550;
  EXPECT_DOUBLE_EQ(a.out(OutRow::EqSBW, 0), EqSBW);
  EXPECT_NEAR(a.out(OutRow::EqSBW, 0), 347.636, 5e-4);
  // With 347.636 this is (309.744 - 32.39) / 1.316 = 210.755.
  EXPECT_DOUBLE_EQ(a.out(OutRow::EqCW, 0), (0.891 * EqSBW - 32.39) / 1.316);
  EXPECT_EQ(a.out(OutRow::BFAF, 0), 1);
  EXPECT_DOUBLE_EQ(a.out(OutRow::Comp, 0), 1);
}

}  // namespace
}  // namespace growth::tivaron_model
