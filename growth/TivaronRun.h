// Working state of one TivaronModel call and the phases that fill it, private to the library.
// The member reads its arguments into a TivaronRun, runs the phases in order and copies the
// result series back; nothing outlives the call. One file per phase:
//   TivaronSetup.cpp          scalars, flags, input series, weighings, initial body state
//   TivaronIntake.cpp         start of a day: equivalent weights, intake factors, next DMI
//   TivaronMaintenance.cpp    one pass: maintenance, insulation, cold stress, energy for gain
//   TivaronGain.cpp           one pass: gain, composition, fat; the kG iteration of a day
//   TivaronMeanBodyWeight.cpp the mean-body-weight mode
//   TivaronOutputs.cpp        dressing calibration, summary outputs, the final copy
//   TivaronModel.cpp          the member itself: order of the phases, the day loop, warnings
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "growth/Growth.h"

namespace growth::tivaron_model {

// The warnings of the model, appended to MSG exactly as they stand.
inline constexpr char kDaysWarning[] = ". Number of simulations days is negative or zero";
inline constexpr char kNegativeADGWarning[] =
    ". RE cannot be computed with negative ADG: RE set to zero";
inline constexpr char kKGWarning[] = ". Could not converge kG. Tyr another kG adjustment method";

// The kG iteration of a day ends after this many passes when NEg has not settled.
inline constexpr int kMaxKGPasses = 11;

// A series by day, 0 to Days.
using Series = std::vector<double>;

struct TivaronRun {
  // InVar. Age and the three factors marked are held in single precision.
  int32_t Days = 0;
  double Age = 0;                 // single
  double ImplantDMIFactor = 0;
  double HolsteinDMIFactor = 0;   // single
  double IonophoreDMIFactor = 0;  // single
  double DressingDay = 0;
  double DressingPct = 0;
  double ObservedADG = 0;
  double SRW = 0;
  double AFSBW = 0;
  double IonophoreNEmFactor = 0;  // single
  double FixedDMI = 0;
  double FatEfficiency = 0;
  double ProteinEfficiency = 0;
  double InitialEBF = 0;
  double MeanSBW = 0;

  // blnSettings (Bull has no effect and is not read).
  bool Beef = false;
  bool Dairy = false;
  bool EBFBias = false;
  bool EnvDMIAdjust = false;
  bool EnvNEmAdjust = false;
  bool MeanBWModel = false;
  bool ObservedBW = false;
  bool CompositionNEg = false;
  bool REpPIG = false;
  bool TpAcclimatization = false;

  // Maintenance coefficient, Mcal per kg of SBW^0.75 per day.
  double a1 = 0;

  // Input series, DataInArray rows 1 to 16. NEg of a day is replaced in place by the
  // composition of gain.
  Series BCS, Wind, Tc, RHC, HRS, Mud, ME, NEm, NEg, RDMI, HairCoat, Hair, HideCode, Activity,
      DietCost, Tp;

  // Result series, DataOutArray rows 1 to 34.
  Series SBW, EqSBW, BFAF, EqCW, Comp, CETI, DMIAFN, DMIAF, Mud1Adj, Mud2Adj, DMI, EI, TI, SA,
      NEmReq, RE, HE, IN, LCT, MEcs, NEmcs, FFM, FFG, EFG, SWG, CWP, CW, EWG, FIG, FAT, EBF, YG,
      FeedCostDay, HideAdj;

  // Composition of gain.
  Series PIG, REp, kG;

  // Observed weighings, paired by column and kept in ascending order of day.
  rt::DoubleArray ObservedDay, ObservedSBW;

  // Running sums over days 1 to Days.
  double DMISum = 0;
  double FeedCostSum = 0;
  double DietCostSum = 0;

  // The caller's warnings text.
  std::string* MSG = nullptr;
  // The weighings could not be interpolated; said once per call.
  bool weighingCurveReported = false;
};

// Member pointers of the series in the order of the rows of DataInArray (1 to 16) and of
// DataOutArray (1 to 34).
extern Series TivaronRun::* const kInputRows[16];
extern Series TivaronRun::* const kOutputRows[34];

// ---- TivaronModel.cpp ----
// Appends one warning, on a line of its own when MSG already holds text.
void AddWarning(std::string& MSG, const std::string& text);
// STAT_Mean of the library's MathFunc: the plain mean of days 1 to Days.
double MeanOfDays(const Series& series);

// ---- TivaronSetup.cpp ----
// Reads InVar(0) to InVar(15), all of them, and rounds Days.
void ReadScalars(TivaronRun& run, const rt::DoubleArray& InVar);
// Flags, SRW, weighings, working series and the body state of day 0.
void SetUpRun(TivaronRun& run, const rt::DoubleArray& DataInArray,
              const rt::Array<bool>& blnSettings, const rt::DoubleArray& DataOutArray,
              const rt::DoubleArray& BWMatrix);

// ---- TivaronIntake.cpp ----
double EquivalentSBW(double SRW, double SBW, double AFSBW);
double EquivalentCW(double EqSBW);
double BodyFatDMIFactor(double EqSBW);
struct IntakeEnvironment {
  double CETI = 0;
  double DMIAFN = 0;
  double DMIAF = 1;
  double Mud1Adj = 1;
};
IntakeEnvironment EnvironmentDMIFactors(double Tc, double RHC, double Wind, double HRS,
                                        double Mud);
double CompensationIndex(double BCS);
double PredictedDMI(double SBW, double NEm, double Age, double BFAF, double DMIAF,
                    double Mud1Adj, double ImplantDMIFactor, double HolsteinDMIFactor,
                    double IonophoreDMIFactor, double RDMI);
// Steps 1 to 6 of day d: weights, factors and DMI(d+1).
void StartDay(TivaronRun& run, int32_t d);

// ---- TivaronMaintenance.cpp ----
double HairCoatFactor(double HairCoat);
double HideFactor(double HideCode);
double ExternalInsulation(double Wind, double Hair, double Mud2Adj, double HideAdj);
double TissueInsulation(double BCS);
double Acclimatization(double Tp);
double SurfaceArea(double SBW);
double TotalInsulation(double TI, double EI);
double LowerCriticalTemperature(double HE, double IN);
double ColdStressME(double LCT, double Tc, double SA, double IN);
double NEmWithColdStress(double NEm, double ME, double MEcs, double NEmReq);
// One pass of day d: maintenance, cold stress and the energy for gain of day d+1.
void MaintenancePass(TivaronRun& run, int32_t d);

// ---- TivaronGain.cpp ----
double GainFromEnergy(double EqSBW, double EFG);
double FatInGain(double RE, double EWG);
double ProteinInGain(double RE, double EWG);
double ProteinShareFromPIG(double EWG, double PIG, double RE);
double ProteinShareFromDecay(double RE, double EWG);
double GainEfficiency(double REp, double FatEfficiency, double ProteinEfficiency);
// Steps A to H of one pass of day d; returns NEg(d) as it stood before the composition step.
double GainPass(TivaronRun& run, int32_t d);
// The passes of day d until NEg(d) settles, at most kMaxKGPasses.
void IterateKG(TivaronRun& run, int32_t d);

// ---- TivaronMeanBodyWeight.cpp ----
void RunMeanBodyWeightMode(TivaronRun& run, rt::DoubleArray& OutVar);

// ---- TivaronOutputs.cpp ----
void CalibrateDressing(TivaronRun& run);
void WriteDailySummary(const TivaronRun& run, rt::DoubleArray& OutVar);
void CopyResults(const TivaronRun& run, rt::DoubleArray& DataOutArray);

}  // namespace growth::tivaron_model
