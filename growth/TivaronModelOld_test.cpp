/*
 * Runs TivaronModel_OLD on small argument sets built in memory and compares the arrays and MSG it
 * leaves with worked figures. OldModel holds one complete set of arguments with defaults; a test
 * changes a few of them, makes the call, then reads results by row and day. Output cells and MSG
 * start with marker values, so the tests can also tell what a call left alone. Where a failure is
 * expected, ErrorOf turns the raised runtime error into its number. The later tests switch to the
 * mean-body-weight mode, whose summary comes from a feed requirement instead of the daily sums.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "growth/Tivaron.h"
#include "platform/runtime/Error.h"

namespace {

constexpr char kDaysWarning[] = "Number of simulations days is negative or zero";
// Compared with MSG as a whole, so the spelling must stay letter for letter the same as the
// model's own constant.
constexpr char kKgWarning[] = "Could not converge kG. Tyr another kG adjustment method.";
// Fills OutVar and DataOutArray before a call; a cell that still holds it afterwards was not
// written.
constexpr double kSentinel = -7;

// DataInArray rows.
enum In { BCS = 1, Wind, Tc, RHC, HRS, Mud, ME, NEm, NEg, RDMI, HairCoat, Hair, HideCode,
          // The model addresses rows by plain number, so the order here is the contract: a name
          // inserted in the middle would shift every row after it.
          Activity, DietCost, Tp };
// DataOutArray rows.
enum Out { SBW = 1, EqSBW, BFAF, EqCW, Comp, CETI, DMIAFN, DMIAF, Mud1Adj, Mud2Adj, DMI, EI, TI,
           SA, NEmReq, RE, HE, IN, LCT, MEcs, NEmcs, FFM, FFG, EFG, SWG, CWP, CW, EWG, FIG, FAT,
           EBF, YG, FeedCostDay, HideAdj };
// InVar elements.
enum Var { Days = 0, Age, ImplantDMIFactor, HolsteinDMIFactor, IonophoreDMIFactor, DressingDay,
           DressingPct, ObservedADG, SRW, AFSBW, IonophoreNEmFactor, FixedDMI, FatEfficiency,
           ProteinEfficiency };
// blnSettings elements.
enum Setting { Beef = 0, Bull, Dairy, EBFBias, EnvDMIAdjust, EnvNEmAdjust, MeanBWModel,
               ObservedBW, CompositionNEg, REpPIG, TpAcclimatization };

// The arguments of one call, sized as the callers size them. The defaults are the worked day of
// the maintenance and gain steps: SBW 400, EqSBW 400, a fixed intake of 9, NEm 2, NEg 1.3,
// ME 2.8, Tc -10, hair coat 1, hide code 2, wind 10, hair 0.5, BCS 5.
struct OldModel {
  // The InVar length can be varied: 12 leaves out the last required input, 15 adds two elements
  // that the list of values does not fill.
  explicit OldModel(int days, long lastInVar = 13) {
    InVar.redim(0, lastInVar);
    // In the order of Var. SRW equals AFSBW, so the equivalent weight equals the weight itself
    // (400 * 400 / 400), which keeps the worked figures easy to follow.
    const double values[] = {double(days), 15, 1, 1, 1, 0, 0, 0, 400, 400, 1, 9, 0.75, 0.2};
    for (long i = 0; i <= std::min(lastInVar, 13L); ++i) InVar(i) = values[i];
    DataInArray.redim(0, 16, 0, days);
    // Indexed by row number; the leading 0 only holds the place of row 0, which the model does not
    // read.
    const double row[] = {0, 5, 10, -10, 50, 8, 0, 2.8, 2, 1.3, 100, 1, 0.5, 2, 1, 0.25, 10};
    for (int d = 0; d <= days; ++d)
      for (int r = 1; r <= 16; ++r) DataInArray(r, d) = row[r];
    blnSettings.redim(0, 10);
    set(Beef);
    OutVar.redim(0, 7);
    OutVar.fill(kSentinel);
    DataOutArray.redim(0, 34, 0, days);
    DataOutArray.fill(kSentinel);
    // The one cell of the result array that is also an input: the model takes its starting weight
    // from here.
    DataOutArray(SBW, 0) = 400;
  }

  // The array starts at 0, so the flag's number is also its position among the elements.
  void set(Setting s, bool value = true) { blnSettings.elements()[s] = value; }
  void everyDay(In row, double value) {
    for (long d = 0; d <= DataInArray.ubound(2); ++d) DataInArray(row, d) = value;
  }
  void call() {
    growth::Tivaron tivaron;
    tivaron.TivaronModel_OLD(InVar, DataInArray, blnSettings, OutVar, DataOutArray, BWMatrix, MSG);
  }
  double out(Out row, long day) const { return DataOutArray(row, day); }

  rt::DoubleArray InVar, DataInArray, OutVar, DataOutArray, BWMatrix;
  rt::Array<bool> blnSettings;
  // Not empty at the start, so a test can tell an untouched MSG from a cleared one, and
  // replacement from appending.
  std::string MSG = "x";
};

// Returns 0 when the call completes. Only rt::Error is caught; another kind of exception would
// fail the test by itself.
int ErrorOf(OldModel& model) {
  try {
    model.call();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

TEST(TivaronModelOld, DaysNotPositiveReplacesMsgAndTouchesNothing) {
  // 0.4 and 0.5 are positive but round to 0 days, the half going to the even number, so they must
  // end the same way as 0 and -3.
  for (double days : {0.4, -3.0, 0.0, 0.5}) {
    OldModel model(1);
    model.InVar(Days) = days;
    model.blnSettings.erase();  // not read
    const rt::DoubleArray dataOut = model.DataOutArray;
    model.call();
    EXPECT_EQ(model.MSG, kDaysWarning) << days;
    EXPECT_EQ(model.OutVar.elements(), std::vector<double>(8, kSentinel)) << days;
    EXPECT_EQ(model.DataOutArray.elements(), dataOut.elements()) << days;
  }
}

TEST(TivaronModelOld, ReadsFourteenInputsFirst) {
  OldModel fourteen(1, 13);
  EXPECT_NO_THROW(fourteen.call());
  EXPECT_EQ(fourteen.MSG, "x");

  // Days is 0 here, which would normally give the days warning. The missing element 13 raises
  // first, and that proves all the inputs are read before Days is judged.
  OldModel thirteen(0, 12);
  EXPECT_EQ(ErrorOf(thirteen), rt::kSubscriptOutOfRange);
  EXPECT_EQ(thirteen.MSG, "x");

  // InitialEBF and MeanSBW belong to the newer contract and change nothing here.
  OldModel sixteen(1, 15);
  sixteen.InVar(14) = 30;
  sixteen.InVar(15) = 500;
  sixteen.call();
  EXPECT_EQ(sixteen.DataOutArray.elements(), fourteen.DataOutArray.elements());
}

TEST(TivaronModelOld, DaysRoundHalfToEven) {
  struct Case {
    double days;
    long lastDay;
  };
  for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}}) {
    // Sized for five days, more than either case runs, so there is a day after the last one to
    // inspect.
    OldModel model(5);
    model.InVar(Days) = c.days;
    model.call();
    EXPECT_NE(model.out(SBW, c.lastDay), kSentinel) << c.days;
    EXPECT_EQ(model.out(SBW, c.lastDay + 1), kSentinel) << c.days << ": days beyond are left alone";
    // The intake of days 1 to the last is summed at a fixed 9 a day: 18 for two days, 36 for four.
    EXPECT_EQ(model.OutVar(5), 9.0 * c.lastDay) << c.days;
  }
}

// The worked day of the maintenance and gain steps, one day long, with the environment
// adjusting maintenance.
TEST(TivaronModelOld, DailyModeWorkedDay) {
  OldModel model(1);
  model.set(EnvNEmAdjust);
  model.OutVar(7) = 123;
  model.call();
  struct Case {
    Out row;
    long day;
    double expected;
    double tolerance;
  };
  // Cold stress is active: LCT = 39 - 0.85 * 3.5482 * 14.675 = -5.259 lies above Tc -10, so NEmcs
  // rises from 6.4399 to 7.5901. RE still uses the unstressed requirement, (9 - 3.21995) * 1.3 =
  // 7.5141, while EFG uses the stressed one. Day 1 is the last day: its LCT is carried over from
  // day 0, and its NEmcs stays 0 because no next day needs it.
  const Case cases[] = {
      {SA, 0, 4.9845, 5e-5},       {NEmReq, 0, 6.4399, 5e-5},   {RE, 1, 7.5141, 5e-5},
      {HE, 1, 3.5482, 5e-5},       {IN, 0, 14.675, 5e-5},       {LCT, 0, -5.259, 5e-4},
      {MEcs, 0, 1.6103, 5e-5},     {NEmcs, 0, 7.5901, 5e-5},    {FFM, 1, 3.7951, 5e-5},
      {FFG, 1, 5.2049, 5e-5},      {EFG, 1, 6.7664, 5e-5},      {SWG, 1, 1.32206, 2e-5},
      {EWG, 1, 1.26389, 2e-5},     {FIG, 1, 0.57839, 5e-6},     {EI, 0, 5.675, 1e-12},
      {TI, 0, 9, 1e-12},           {Mud2Adj, 0, 1, 0},          {HideAdj, 0, 1, 1e-12},
      {DMI, 0, 0, 0},              {DMI, 1, 9, 0},              {LCT, 1, -5.259, 5e-4},
      {NEmcs, 1, 0, 0},            {CETI, 0, 0, 0},             {DMIAFN, 1, 0, 0},
      {DMIAF, 0, 1, 0},            {Mud1Adj, 1, 1, 0},          {EqSBW, 0, 400, 1e-12},
      {BFAF, 0, 0.9618, 5e-5},     {Comp, 0, 1, 1e-12},         {SBW, 0, 400, 0},
      // Day 0's fat is estimated from the weight: EBW0 = 356.4.
      {FAT, 0, 81.168118, 5e-7},   {EBF, 0, 22.774444, 5e-7},   {FAT, 1, 81.89914, 5e-6},
      {FeedCostDay, 0, 0, 0},      {FeedCostDay, 1, 2.25, 1e-12},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(model.out(c.row, c.day), c.expected, c.tolerance)
        << "row " << c.row << ", day " << c.day;
  EXPECT_NEAR(model.out(SBW, 1), 400 + model.out(SWG, 1), 1e-12);
  EXPECT_NEAR(model.out(YG, 1), 0.127 * model.out(EBF, 1) - 0.604, 1e-12);
  EXPECT_NEAR(model.OutVar(1), model.out(SWG, 1), 1e-12);
  EXPECT_NEAR(model.OutVar(2), (400 + model.out(SBW, 1)) / 2, 1e-12);
  EXPECT_NEAR(model.OutVar(3), 0.25, 1e-12);
  EXPECT_EQ(model.OutVar(4), 9);
  EXPECT_EQ(model.OutVar(5), 9);
  EXPECT_NEAR(model.OutVar(6), 2.25, 1e-12);
  EXPECT_EQ(model.OutVar(7), 123) << "not written in the daily mode";
  EXPECT_EQ(model.OutVar(0), kSentinel);
  EXPECT_EQ(model.MSG, "x") << "no warning, MSG untouched";

  // Bull has no effect.
  OldModel bull(1);
  bull.set(EnvNEmAdjust);
  bull.set(Bull);
  bull.OutVar(7) = 123;
  bull.call();
  EXPECT_EQ(bull.DataOutArray.elements(), model.DataOutArray.elements());
  EXPECT_EQ(bull.OutVar.elements(), model.OutVar.elements());
}

TEST(TivaronModelOld, IntakeFactorsAndPredictedIntake) {
  struct Case {
    double tc;
    double ceti, dmiaf;  // ceti < 0: not checked
  };
  // The temperatures sit in each branch and on its limits: 25 gets the extra 0.05 given between 20
  // and 28, 20 itself already belongs to the quadratic (1.0433 - 0.088 + 0.04 = 0.9953), and -20
  // takes the constant 1.16.
  const Case cases[] = {
      {30, 33.0625, 1.009688}, {25, 28.0594, 1.059809}, {20, -1, 0.9953},
      {10, -1, 1.0093},        {-20, -1, 1.16},
  };
  for (const Case& c : cases) {
    OldModel model(1);
    model.set(EnvDMIAdjust);
    model.everyDay(Tc, c.tc);
    model.everyDay(Mud, 10);
    model.call();
    if (c.ceti >= 0) {
      EXPECT_NEAR(model.out(CETI, 0), c.ceti, 5e-5) << c.tc;
    }
    EXPECT_NEAR(model.out(DMIAF, 0), c.dmiaf, 5e-7) << c.tc;
    EXPECT_NEAR(model.out(Mud1Adj, 0), 0.9, 1e-12) << c.tc;
  }

  // SBW 400 at an equivalent weight of 350 (BFAF 1), NEm 2, every factor 1, RDMI 100.
  struct Intake {
    double age, dmi;
  };
  // Age 12 still takes the larger constant: 400^0.75 * (0.487 - 0.1864 - 0.1128) / 2 = 8.39867,
  // against 9.55695 with 0.0869 at age 15.
  for (const Intake& c : {Intake{15, 9.55695}, Intake{12, 8.39867}}) {
    OldModel model(1);
    model.InVar(FixedDMI) = 0;
    model.InVar(Age) = c.age;
    // Gives an equivalent weight of exactly 350; the BFAF curve applies only above that, so the
    // factor is 1.
    model.InVar(SRW) = 350;
    model.call();
    EXPECT_EQ(model.out(BFAF, 0), 1);
    EXPECT_NEAR(model.out(DMI, 1), c.dmi, 5e-6) << c.age;
  }
}

// With CompositionNEg the day is passed through until its NEg settles; the results are those
// of the last pass, which used the NEg of the pass before.
TEST(TivaronModelOld, CompositionNEgIteratesTheDay) {
  struct Case {
    bool repPig;
    double re, efg, swg, fig, fat1;
  };
  // The settled NEg shows in RE: 9.182328 / 5.78005 is about 1.589 instead of the diet's 1.3. More
  // retained energy means less heat, a higher LCT and more cold stress, so EFG rises by less than
  // RE does.
  const Case cases[] = {
      {false, 9.182328, 7.464163, 1.4458, 0.66441, 82.086457},
      {true, 10.551295, 7.818349, 1.508212, 0.747522, 82.245934},
  };
  for (const Case& c : cases) {
    OldModel model(1);
    model.set(EnvNEmAdjust);
    model.set(CompositionNEg);
    model.set(REpPIG, c.repPig);
    model.call();
    EXPECT_NEAR(model.out(RE, 1), c.re, 5e-6) << c.repPig;
    EXPECT_NEAR(model.out(EFG, 1), c.efg, 5e-6) << c.repPig;
    EXPECT_NEAR(model.out(SWG, 1), c.swg, 5e-6) << c.repPig;
    EXPECT_NEAR(model.out(FIG, 1), c.fig, 5e-6) << c.repPig;
    EXPECT_NEAR(model.out(FAT, 1), c.fat1, 5e-6) << c.repPig;
    // The warning is set on the eleventh pass, so an unchanged MSG means NEg settled within ten.
    EXPECT_EQ(model.MSG, "x") << c.repPig;
  }
}

TEST(TivaronModelOld, EBFBiasScalesTheEstimateAndTheDailyFat) {
  OldModel plain(2);
  plain.call();
  OldModel biased(2);
  biased.set(EBFBias);
  biased.call();
  EXPECT_NEAR(biased.out(FAT, 0), 0.85 * plain.out(FAT, 0), 1e-9);
  // The factor acts on each day's fat gain and leaves EWG and FIG alone, so the biased run's own
  // rows can be used to rebuild the difference.
  for (long d = 1; d <= 2; ++d)
    EXPECT_NEAR(biased.out(FAT, d) - biased.out(FAT, d - 1),
                0.85 * biased.out(EWG, d) * biased.out(FIG, d), 1e-9)
        << d;
}

TEST(TivaronModelOld, NEgOfZeroSetsTheKgWarningOnce) {
  OldModel model(3);
  // A day is finished when 5% of its NEg exceeds the last change. With NEg 0 that asks for 0 > 0,
  // so the day uses up its passes and warns, yet the run goes on to day 3.
  model.DataInArray(NEg, 1) = 0;
  model.DataInArray(NEg, 2) = 0;
  model.call();
  EXPECT_EQ(model.MSG, kKgWarning) << "replaced, not appended, however many days fail";
  EXPECT_NE(model.out(SBW, 3), kSentinel);
}

TEST(TivaronModelOld, ObservedWeighingsDriveTheWeight) {
  OldModel model(90);
  model.set(ObservedBW);
  model.BWMatrix.redim(0, 2, 0, 2);
  const double days[] = {0, 30, 60}, weights[] = {300, 330, 380};
  for (int j = 0; j < 3; ++j) {
    model.BWMatrix(1, j) = days[j];
    model.BWMatrix(2, j) = weights[j];
  }
  // Differs from the 300 weighed on day 0, to show which of the two starts the run.
  model.DataOutArray(SBW, 0) = 305;
  model.call();
  EXPECT_EQ(model.out(SBW, 0), 305) << "the caller's weight, not the weighing of day 0";
  EXPECT_NEAR(model.out(SBW, 30), 330, 1e-9) << "the spline passes through its knots";
  EXPECT_NEAR(model.out(SWG, 1), model.out(SBW, 1) - 305, 1e-12);
  // The spline is used only for days before the last weighing, day 60. Day 59 is therefore the
  // last interpolated weight; later gains are 0, and the 380 of day 60 shapes the curve without
  // being reached.
  for (long d = 60; d <= 90; ++d) {
    EXPECT_EQ(model.out(SWG, d), 0) << d;
    EXPECT_EQ(model.out(SBW, d), model.out(SBW, 59)) << d;
  }
  EXPECT_EQ(model.MSG, "x");
}

TEST(TivaronModelOld, FailingSplineWritesMsgAndTheRunFailsOnTheWeight) {
  OldModel model(1);
  model.set(ObservedBW);
  model.BWMatrix.redim(0, 2, 0, 0);  // one weighing: the spline cannot be set up
  model.BWMatrix(1, 0) = 5;
  model.BWMatrix(2, 0) = 320;
  const rt::DoubleArray dataOut = model.DataOutArray;
  // SBW(1) = SBW(0) + (-1E-99 - SBW(0)) comes out 0, and day 1's dressing percent divides by it.
  EXPECT_EQ(ErrorOf(model), rt::kDivisionByZero);
  // A search from the end limited to position 0 is a test for a prefix; it also shows that the
  // initial "x" no longer stands in front.
  EXPECT_EQ(model.MSG.rfind("InterpolateCubicSpline function encountered an error. Code: 9", 0), 0u)
      << model.MSG;
  EXPECT_EQ(model.DataOutArray.elements(), dataOut.elements());
  EXPECT_EQ(model.OutVar.elements(), std::vector<double>(8, kSentinel));
}

TEST(TivaronModelOld, FailuresLeaveTheResultsAlone) {
  struct Case {
    const char* name;
    void (*prepare)(OldModel&);
    int error;
  };
  const Case cases[] = {
      {"AFSBW of 0", [](OldModel& m) { m.InVar(AFSBW) = 0; }, rt::kDivisionByZero},
      {"NEm of 0 with a predicted intake",
       [](OldModel& m) {
         m.InVar(FixedDMI) = 0;
         // Day 0 is worked normally and the division fails on day 1, so this case also shows that
         // a partly finished run leaves no results behind.
         m.DataInArray(NEm, 1) = 0;
       },
       rt::kDivisionByZero},
      {"blnSettings without element 10", [](OldModel& m) { m.blnSettings.redim(0, 9); },
       rt::kSubscriptOutOfRange},
      {"DataInArray one day short", [](OldModel& m) { m.DataInArray.redim(0, 16, 0, 1); },
       rt::kSubscriptOutOfRange},
      {"BWMatrix of one dimension",
       [](OldModel& m) {
         m.set(ObservedBW);
         m.BWMatrix.redim(0, 2);
       },
       rt::kSubscriptOutOfRange},
  };
  for (const Case& c : cases) {
    OldModel model(2);
    c.prepare(model);
    // Copied after the preparation and before the call, as the state the failed call must leave.
    const rt::DoubleArray dataOut = model.DataOutArray;
    EXPECT_EQ(ErrorOf(model), c.error) << c.name;
    EXPECT_EQ(model.DataOutArray.elements(), dataOut.elements()) << c.name;
    EXPECT_EQ(model.OutVar.elements(), std::vector<double>(8, kSentinel)) << c.name;
  }
}

// The dressing percent meets DressingPct on the day DressingDay rounds to, halves to even.
TEST(TivaronModelOld, DressingCalibration) {
  OldModel plain(4);
  plain.call();
  struct Case {
    double day;
    long k;  // -1: no calibration
  };
  // The range is tested before rounding: 4.3 exceeds the 4 days and is refused although it would
  // round to 4, while 0.4 is accepted and calibrates on day 0.
  for (const Case& c : {Case{2.5, 2}, Case{3.5, 4}, Case{0.4, 0}, Case{4.3, -1}, Case{0, -1}}) {
    OldModel model(4);
    model.InVar(DressingDay) = c.day;
    model.InVar(DressingPct) = 62;
    model.call();
    // One shift, taken from the uncalibrated run on day k, is added to every day; only day k is
    // sure to show 62.
    const double shift = c.k < 0 ? 0 : 62 - plain.out(CWP, c.k);
    for (long d = 0; d <= 4; ++d) {
      EXPECT_NEAR(model.out(CWP, d), plain.out(CWP, d) + shift, 1e-9) << c.day << ", day " << d;
      EXPECT_NEAR(model.out(CW, d), model.out(SBW, d) * model.out(CWP, d) / 100, 1e-9);
    }
  }
}

// ---- the mean-body-weight mode ----

OldModel MeanBodyWeightRun(int days, double adg) {
  OldModel model(days);
  model.set(MeanBWModel);
  model.InVar(ObservedADG) = adg;
  model.InVar(SRW) = 478;
  model.InVar(AFSBW) = 550;
  model.DataOutArray(SBW, 0) = 300;
  return model;
}

TEST(TivaronModelOld, MeanBodyWeightModeRunsTheFixedGain) {
  OldModel model = MeanBodyWeightRun(10, 1.2);
  // The flag acts inside the maintenance step, which this mode does not run, so the rows checked
  // below keep the 0 they were sized with.
  model.set(EnvNEmAdjust);  // skipped in this mode all the same
  model.call();
  for (long d = 0; d <= 10; ++d) {
    EXPECT_NEAR(model.out(SBW, d), 300 + 1.2 * d, 1e-9) << d;
    if (d > 0) {
      EXPECT_EQ(model.out(SWG, d), 1.2) << d;
    }
    EXPECT_EQ(model.out(DMI, d), d == 0 ? 0 : 9) << "the day loop's fixed intake, day " << d;
    for (Out row : {Mud2Adj, EI, TI, SA, NEmReq, RE, HE, IN, LCT, MEcs, NEmcs, FFM, FFG, EFG,
                    HideAdj})
      EXPECT_EQ(model.out(row, d), 0) << "row " << row << ", day " << d;
  }
  EXPECT_NEAR(model.OutVar(1), 1.2, 1e-12);
  EXPECT_NEAR(model.OutVar(2), 306, 1e-9);
  // RE is 0 during the day loop, so only the constant of the FIG equation is left.
  EXPECT_NEAR(model.out(FIG, 1), -0.154129, 1e-12);
  EXPECT_NEAR(model.OutVar(5), 10 * model.OutVar(4), 1e-9);
  EXPECT_NEAR(model.OutVar(6), model.OutVar(3) * model.OutVar(5), 1e-9);
  EXPECT_EQ(model.MSG, "x");
}

TEST(TivaronModelOld, MeanBodyWeightFeedRequirement) {
  struct Case {
    const char* name;
    bool composition, repPig;
    double feedForGain;
  };
  // Retained energy is about 5.0365 in all three cases; only the NEg dividing it differs. The
  // diet's 1.3 gives 3.87426. In the last case REp is close to 0, so kG is nearly the fat
  // efficiency 0.75, NEg is about 0.75 * 2.8 = 2.1, and the feed drops to 2.39950.
  const Case cases[] = {
      {"NEg of the diet", false, false, 3.87426},
      {"NEg from the composition, exponential REp", true, false, 3.73100},
      {"NEg from the composition, REp from PIG", true, true, 2.39950},
  };
  for (const Case& c : cases) {
    OldModel model = MeanBodyWeightRun(100, 1.2);
    model.set(CompositionNEg, c.composition);
    model.set(REpPIG, c.repPig);
    model.call();
    EXPECT_NEAR(model.OutVar(2), 360, 1e-9) << c.name;
    EXPECT_NEAR(model.OutVar(7), 2.97529, 5e-6) << c.name;
    EXPECT_NEAR(model.OutVar(4) - model.OutVar(7), c.feedForGain, 5e-6) << c.name;
    EXPECT_NEAR(model.OutVar(5), 100 * model.OutVar(4), 1e-9) << c.name;
    // The body fat comes from the run's retained energy whatever the NEg.
    EXPECT_NEAR(model.out(FIG, 1), -0.154129, 1e-12) << c.name;
    // The summary rewrites FIG from day 2 on: 0.123212 * 5.0365 / 1.1472 - 0.154129 = 0.38681. Day
    // 1 keeps its negative value, so FAT first falls and then climbs.
    for (long d = 2; d <= 100; ++d) EXPECT_NEAR(model.out(FIG, d), 0.38681, 5e-6) << c.name;
    EXPECT_NEAR(model.out(FAT, 0), 47.8627, 5e-5) << c.name;
    EXPECT_NEAR(model.out(FAT, 1), 47.6859, 5e-5) << c.name;
    EXPECT_NEAR(model.out(FAT, 2), 48.1296, 5e-5) << c.name;
    EXPECT_NEAR(model.out(EBF, 2), model.out(FAT, 2) * 100 / (0.891 * 302.4), 1e-9) << c.name;
  }
  OldModel plain = MeanBodyWeightRun(100, 1.2);
  plain.call();
  EXPECT_NEAR(plain.OutVar(4), 6.84955, 5e-6);
  EXPECT_NEAR(plain.OutVar(5), 684.955, 5e-4);
}

TEST(TivaronModelOld, MeanBodyWeightWithoutGain) {
  OldModel model = MeanBodyWeightRun(5, 0);
  model.call();
  EXPECT_EQ(model.OutVar(1), 0);
  for (long d = 0; d <= 5; ++d) {
    EXPECT_EQ(model.out(SBW, d), 300) << d;
    EXPECT_EQ(model.out(FAT, d), model.out(FAT, 0)) << d;
  }
  // Without gain the retained energy and its feed are 0, so the mean intake is the maintenance
  // feed alone.
  EXPECT_EQ(model.OutVar(4), model.OutVar(7));

  // With the composition of gain the run's retained energy per gain is 0 / 0.
  OldModel failing = MeanBodyWeightRun(5, 0);
  failing.set(CompositionNEg);
  const rt::DoubleArray dataOut = failing.DataOutArray;
  EXPECT_EQ(ErrorOf(failing), rt::kOverflow);
  // The first three outputs are assigned before the failing division, so unlike a failure in the
  // day loop this one leaves OutVar partly written. DataOutArray is copied last and stays as it
  // was.
  EXPECT_EQ(failing.OutVar(1), 0);
  EXPECT_EQ(failing.OutVar(2), 300);
  EXPECT_NEAR(failing.OutVar(3), 0.25, 1e-12);
  for (long i = 4; i <= 7; ++i) EXPECT_EQ(failing.OutVar(i), kSentinel) << i;
  EXPECT_EQ(failing.DataOutArray.elements(), dataOut.elements());
}

TEST(TivaronModelOld, MeanBodyWeightDressingCalibration) {
  OldModel plain = MeanBodyWeightRun(10, 1.2);
  plain.call();
  OldModel model = MeanBodyWeightRun(10, 1.2);
  model.InVar(DressingDay) = 5;
  model.InVar(DressingPct) = 62;
  model.call();
  EXPECT_NEAR(model.out(CWP, 5), 62, 1e-9);
  // Calibration follows the day loop in this mode too, and the same shift must reach all days,
  // including day 0.
  for (long d = 0; d <= 10; ++d)
    EXPECT_NEAR(model.out(CWP, d) - plain.out(CWP, d), 62 - plain.out(CWP, 5), 1e-9) << d;
}

}  // namespace
