// Working state of one TivaronModel call and the phases that fill it, private to the library.
// The member reads its arguments into a TivaronRun, runs the phases in order and copies the
// result series back. One file per phase:
//   TivaronSetup.cpp          scalars, flags, input series, weighings, initial body state
//   TivaronIntake.cpp         start of a day: equivalent weights, intake factors, next DMI
//   TivaronMaintenance.cpp    one pass: maintenance, insulation, cold stress, energy for gain
//   TivaronGain.cpp           one pass: gain, composition, fat; the kG iteration of a day
//   TivaronWeighings.cpp      observed weighings and the gain taken from them
//   TivaronMeanBodyWeight.cpp the mean-body-weight mode
//   TivaronOutputs.cpp        dressing calibration, summary outputs, the final copy
//   TivaronModel.cpp          the member itself: order of the phases, the day loop, warnings
//
// The database run calls the model hundreds of times a period, so a call allocates nothing once
// its thread has made a call at least as long: the series live in working storage that the
// thread keeps from call to call (see Workspace), and nothing of one call's values is read by
// the next.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "growth/Growth.h"
#include "platform/runtime/Arith.h"

namespace growth::tivaron_model {

// The warnings of the model, appended to MSG exactly as they stand.
inline constexpr char kDaysWarning[] = ". Number of simulations days is negative or zero";
inline constexpr char kNegativeADGWarning[] =
    ". RE cannot be computed with negative ADG: RE set to zero";
inline constexpr char kKGWarning[] = ". Could not converge kG. Tyr another kG adjustment method";

// The kG iteration of a day ends after this many passes when NEg has not settled.
inline constexpr int kMaxKGPasses = 11;

// The input series other than NEg are read where the caller keeps them: every day's rows lie
// side by side in DataInArray. NEg, which the composition of gain replaces, and the results
// live in the working storage, one record per day: NEg, the 34 results in the order of the rows
// of DataOutArray, then PIG, REp and kG. A day's results are thus one block, copied out whole,
// and the days a step reads (d-1, d and d+1) lie side by side.
inline constexpr std::ptrdiff_t kRecordNEg = 0;
inline constexpr std::ptrdiff_t kRecordResults = 1;
inline constexpr std::ptrdiff_t kRecordLength = 38;

// A series by day, 0 to Days: one value of each day's record.
class Series {
 public:
  Series() = default;
  explicit Series(double* first) : first_(first) {}
  double& operator[](int32_t d) const { return first_[d * kRecordLength]; }

 private:
  double* first_ = nullptr;
};

// An input series by day, 0 to Days, in the caller's DataInArray.
class InputSeries {
 public:
  InputSeries() = default;
  InputSeries(const double* first, std::ptrdiff_t stride) : first_(first), stride_(stride) {}
  const double& operator[](int32_t d) const { return first_[d * stride_]; }

 private:
  const double* first_ = nullptr;
  std::ptrdiff_t stride_ = 0;
};

// The guarded arithmetic of platform/runtime, inline for the model's inner loop: a finite result
// costs one test, and anything else is handed to the platform's routine, which gives the same
// value or raises the same error.
inline double Chk(double x) {
  if (std::isfinite(x)) [[likely]]
    return x;
  return rt::Chk(x);
}
inline double Div(double a, double b) {
  if (b != 0) {
    const double q = a / b;
    if (std::isfinite(q)) [[likely]]
      return q;
  }
  return rt::Div(a, b);
}
inline double Pow(double base, double exponent) {
  if (base > 0) {
    const double p = std::pow(base, exponent);
    if (std::isfinite(p)) [[likely]]
      return p;
  }
  return rt::Pow(base, exponent);
}
inline double Exp(double x) {
  const double e = std::exp(x);
  if (std::isfinite(e)) [[likely]]
    return e;
  return rt::Exp(x);
}

// The storage a thread keeps for its calls. Each call sizes and fills what it uses.
struct Workspace {
  std::vector<double> records;  // (Days + 1) x kRecordLength
  // Observed weighings in ascending order of day, and the order they are sorted into.
  rt::DoubleArray ObservedDay, ObservedSBW;
  std::vector<std::pair<double, long>> weighingOrder;
  // The spline through the weighings and the weights it gives days 1, 2, ...
  std::vector<double> knotDays, knotWeights, secondDerivatives, splineWork, curveWeights;
};
Workspace& ThreadWorkspace();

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

  // The records of days 0 to Days in the thread's working storage.
  double* records = nullptr;

  // Input series, DataInArray rows 1 to 16. NEg of a day is replaced in place by the
  // composition of gain, in a copy of its own.
  InputSeries BCS, Wind, Tc, RHC, HRS, Mud, ME, NEm;
  Series NEg;
  InputSeries RDMI, HairCoat, Hair, HideCode, Activity, DietCost, Tp;

  // Result series, DataOutArray rows 1 to 34.
  Series SBW, EqSBW, BFAF, EqCW, Comp, CETI, DMIAFN, DMIAF, Mud1Adj, Mud2Adj, DMI, EI, TI, SA,
      NEmReq, RE, HE, IN, LCT, MEcs, NEmcs, FFM, FFG, EFG, SWG, CWP, CW, EWG, FIG, FAT, EBF, YG,
      FeedCostDay, HideAdj;

  // Composition of gain.
  Series PIG, REp, kG;

  // Observed weighings, paired by column and kept in ascending order of day, in the thread's
  // working storage.
  rt::DoubleArray* ObservedDay = nullptr;
  rt::DoubleArray* ObservedSBW = nullptr;

  // The weights of the weighing curve, worked out at the first day that needs one: from one
  // spline for every day before the last weighing day (curveWeight[d] the weight of day d+1),
  // or day by day.
  enum class Curve { NotYet, Ready, DayByDay };
  Curve curve = Curve::NotYet;
  double lastWeighingDay = 0;
  const double* curveWeight = nullptr;

  // SBW(d)^0.75 of day powerDay: the intake of day d+1 and the maintenance of day d share it.
  int32_t powerDay = -1;
  double power = 0;
  // EqSBW(d)^-0.6837 of day sizeDay, for the gain of every pass of the day.
  int32_t sizeDay = -1;
  double sizeFactor = 0;

  // Running sums over days 1 to Days.
  double DMISum = 0;
  double FeedCostSum = 0;
  double DietCostSum = 0;

  // The caller's warnings text.
  std::string* MSG = nullptr;
  // The weighings could not be interpolated; said once per call.
  bool weighingCurveReported = false;
};

// Member pointers of the series in the order of the rows of DataOutArray (1 to 34).
extern Series TivaronRun::* const kOutputRows[34];

// ---- TivaronModel.cpp ----
// Appends one warning, on a line of its own when MSG already holds text.
void AddWarning(std::string& MSG, const std::string& text);
// The mean of days 1 to Days as STAT_Mean of the library's MathFunc gives it.
double MeanOfDays(const TivaronRun& run, Series series);
double MeanOfDays(const TivaronRun& run, InputSeries series);
// SBW(d)^0.75, figured once for day d.
double SBWPower(TivaronRun& run, int32_t d);

// ---- TivaronSetup.cpp ----
// Reads InVar(0) to InVar(15), all of them, and rounds Days.
void ReadScalars(TivaronRun& run, const rt::DoubleArray& InVar);
// Points NEg, the results and the composition series of the run at the thread's working
// storage, sized for days 0 to Days and set to 0.
void BindSeries(TivaronRun& run);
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
// One pass of day d: maintenance, cold stress and the energy for gain of day d+1. Later passes
// of a day leave alone what does not depend on the day's NEg, which the first pass set.
void MaintenancePass(TivaronRun& run, int32_t d, bool firstPass = true);

// ---- TivaronWeighings.cpp ----
// ObservedDay and ObservedSBW from BWMatrix, as ReadWeighings makes them, in the thread's
// working storage.
void ReadObservedWeighings(TivaronRun& run, const rt::DoubleArray& BWMatrix);
// Step A of day d with observed weighings: SWG(d+1), and SBW(d+1) up to the last weighing day.
void GainFromWeighings(TivaronRun& run, int32_t d);

// ---- TivaronGain.cpp ----
double GainFromEnergy(double EqSBW, double EFG);
double FatInGain(double RE, double EWG);
double ProteinInGain(double RE, double EWG);
double ProteinShareFromPIG(double EWG, double PIG, double RE);
double ProteinShareFromDecay(double RE, double EWG);
double GainEfficiency(double REp, double FatEfficiency, double ProteinEfficiency);
// Steps A to H of one pass of day d; returns NEg(d) as it stood before the composition step.
// Later passes of a day leave alone what does not depend on the day's NEg.
double GainPass(TivaronRun& run, int32_t d, bool firstPass = true);
// The passes of day d until NEg(d) settles, at most kMaxKGPasses.
void IterateKG(TivaronRun& run, int32_t d);

// ---- TivaronMeanBodyWeight.cpp ----
void RunMeanBodyWeightMode(TivaronRun& run, rt::DoubleArray& OutVar);

// ---- TivaronOutputs.cpp ----
void CalibrateDressing(TivaronRun& run);
void WriteDailySummary(const TivaronRun& run, rt::DoubleArray& OutVar);
void CopyResults(const TivaronRun& run, rt::DoubleArray& DataOutArray);

}  // namespace growth::tivaron_model
