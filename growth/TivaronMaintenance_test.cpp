// Maintenance, insulation and cold stress: the factor tables, the acclimatization term, and
// which flags let them into a run.
#include <gtest/gtest.h>

#include <cmath>

#include "growth/TivaronRun.h"
#include "growth/TivaronTestArgs.h"

namespace growth::tivaron_model {
namespace {

using growth::testing::TivaronArgs;

// The two branches of the hair coat factor meet at code 2 with 0.8; beyond it the slope steepens
// from 0.2 to 0.3 per code, so code 4 gives 0.8 - 0.6 = 0.2.
TEST(TivaronMaintenance, HairCoatAndHideFactors) {
  struct Case {
    double code, factor;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 0.8}, Case{3, 0.5}, Case{4, 0.2}})
    EXPECT_NEAR(HairCoatFactor(c.code), c.factor, 1e-12) << c.code;
  for (const Case& c : {Case{1, 0.8}, Case{2, 1}, Case{3, 1.2}})
    EXPECT_NEAR(HideFactor(c.code), c.factor, 1e-12) << c.code;
}

TEST(TivaronMaintenance, AcclimatizationFromPreviousTemperature) {
  struct Case {
    double Tp, a2;
  };
  // At 10 degrees: 88.426 - 7.85 + 1.16 - 77 = 4.736, divided by 1000. The term turns negative in
  // warmth, so a previous temperature of 30 lowers the requirement.
  for (const Case& c : {Case{10, 0.004736}, Case{30, -0.001684}, Case{0, 0.011426}})
    EXPECT_NEAR(Acclimatization(c.Tp), c.a2, 1e-12) << c.Tp;
}

TEST(TivaronMaintenance, InsulationOfTheWorkedDayAndNegativeExternalInsulation) {
  // 7.36 - 2.96 + 1.275 = 5.675, with both factors 1. Tissue insulation at score 5 is 5.25 + 3.75
  // = 9, which makes the total 14.675.
  const double EI = ExternalInsulation(10, 0.5, HairCoatFactor(1), HideFactor(2));
  EXPECT_NEAR(EI, 5.675, 1e-12);
  EXPECT_NEAR(TotalInsulation(TissueInsulation(5), EI), 14.675, 1e-12);
  // High wind and no hair: the coat adds nothing, and takes nothing away.
  const double bare = ExternalInsulation(40, 0, 1, 1);
  EXPECT_LT(bare, 0);
  EXPECT_EQ(TotalInsulation(9, bare), 9);
  // A critical temperature below the air temperature costs nothing, and with no cold stress the
  // next call hands the requirement back unchanged.
  EXPECT_EQ(ColdStressME(-5.259, 0, 4.9845, 14.675), 0);
  EXPECT_EQ(NEmWithColdStress(2, 2.8, 0, 6.44), 6.44);
}

TEST(TivaronMaintenance, AcclimatizationNeedsBothFlags) {
  struct Case {
    bool env, tp;
    double a2;
  };
  const double a2 = Acclimatization(0);
  for (const Case& c : {Case{true, true, a2}, Case{true, false, 0}, Case{false, true, 0}}) {
    TivaronArgs a(1);
    a.setRow(InRow::Tp, 0);
    a.blnSettings(Setting::EnvNEmAdjust) = c.env;
    a.blnSettings(Setting::TpAcclimatization) = c.tp;
    a.run();
    // 400 kg to the power 0.75 is 89.443, so the requirement is 6.440 without the term and 7.462
    // with a2 = 0.011426. The temperature flag alone adds nothing.
    EXPECT_DOUBLE_EQ(a.out(OutRow::NEmReq, 0), std::pow(400.0, 0.75) * (0.072 + c.a2))
        << c.env << c.tp;
  }
}

TEST(TivaronMaintenance, WithoutEnvironmentNoInsulationNorColdStress) {
  TivaronArgs a(2);
  // Cold enough to cause stress if the environment flag were set, so the zeros below come from the
  // flag and not from mild weather.
  a.setRow(InRow::Tc, -30);
  a.run();
  for (long d = 0; d <= 2; ++d) {
    for (long row : {OutRow::Mud2Adj, OutRow::HideAdj, OutRow::EI, OutRow::TI, OutRow::IN,
                     OutRow::LCT, OutRow::MEcs})
      EXPECT_EQ(a.out(row, d), 0) << "row " << row << " day " << d;
    // The last day has no following day to feed, and MaintenancePass writes NEmcs only where there
    // is one.
    if (d < 2) {
      EXPECT_EQ(a.out(OutRow::NEmcs, d), a.out(OutRow::NEmReq, d)) << d;
    }
  }
}

TEST(TivaronMaintenance, ColdStressRaisesTheFeedForMaintenance) {
  TivaronArgs warm(1), cold(1);
  cold.setRow(InRow::Tc, -30);
  warm.blnSettings(Setting::EnvNEmAdjust) = true;
  cold.blnSettings(Setting::EnvNEmAdjust) = true;
  warm.run();
  cold.run();
  EXPECT_EQ(warm.out(OutRow::MEcs, 0), 0);
  EXPECT_GT(cold.out(OutRow::MEcs, 0), 0);
  // Cold stress is in metabolizable energy; NEm / ME = 2 / 2.8 turns it into net energy before it
  // joins the requirement.
  const double expected = cold.out(OutRow::NEmReq, 0) + 2 / 2.8 * cold.out(OutRow::MEcs, 0);
  EXPECT_DOUBLE_EQ(cold.out(OutRow::NEmcs, 0), expected);
  EXPECT_DOUBLE_EQ(cold.out(OutRow::FFM, 1), expected / 2);
  // Intake is the same in both runs because the intake adjustment is off, so the extra maintenance
  // feed comes straight out of the feed for gain.
  EXPECT_LT(cold.out(OutRow::EFG, 1), warm.out(OutRow::EFG, 1));
  // RE rests on the thermoneutral requirement only.
  EXPECT_EQ(cold.out(OutRow::RE, 1), warm.out(OutRow::RE, 1));
}

TEST(TivaronMaintenance, IonophoreFactorEntersREAndFeedForMaintenance) {
  TivaronArgs a(1);
  a.InVar(InVarIndex::IonophoreNEmFactor) = 1.1;
  a.run();
  const double factor = static_cast<double>(1.1f);  // held in single precision
  const double NEmReq = a.out(OutRow::NEmReq, 0);
  // The factor raises the diet's maintenance energy, here from 2 to about 2.2, so less feed covers
  // the same requirement and more is left for RE.
  EXPECT_DOUBLE_EQ(a.out(OutRow::FFM, 1), NEmReq / (factor * 2));
  EXPECT_DOUBLE_EQ(a.out(OutRow::RE, 1), (a.out(OutRow::DMI, 1) - NEmReq / (factor * 2)) * 1.3);
}

}  // namespace
}  // namespace growth::tivaron_model
