// The growth-model class Williams: a state-variable model of growth and body composition for
// one animal whose weight gain is prescribed period by period. WilliamsModel runs a whole
// simulation; the other members are its steps and work on the object's data members, which
// hold the model's state between member calls and are set up afresh by every WilliamsModel.
#pragma once

#include <cstdint>
#include <string>

#include "growth/Growth.h"

namespace growth {

class Williams : public rt::Object {
 public:
  // Day-end bookkeeping: writes the output points that the output variable has reached, adds
  // the day to the maintenance and energy sums, sets the gain of a quadratic period and makes
  // the composition phase switch.
  void Daily();
  // Derivatives of the state (fat-free mass, lagged gain, fat-free fractions) from Y and Time;
  // the weight's own rate DY(2) is set by the periods, never here.
  virtual void Derivs();
  // Fills in the end weight, length and cumulative end day of every period, then Initial.
  void Inputs();
  // Resets state, flags, sums and phase, takes period 1's gain, then Daily and Derivs.
  void Initial();
  // 1 when var1 and var2 agree (ncon 1: equal whole-day parts; ncon 2: var1 strictly within
  // tol of var2), else 0; the 16-bit value is returned as a value of any type.
  rt::Variant Kon(double var1, double var2, double ncon, double tol);
  // A copy of a when a > b (Min: a < b), else of b: a tie gives b.
  rt::Variant Max(const rt::Variant& a, const rt::Variant& b);
  rt::Variant Min(const rt::Variant& a, const rt::Variant& b);
  // Appends the output point's text line to ReportText and its row to ResultTable.
  void Output();
  // Runs one simulation from its arguments to the end point. Coefficients(1 to 19) and
  // vAnimal(1 to 13) hold the run's constants, vGrowth(p, 1 to 6) the periods and vOutput(j, 1)
  // the output points; vDataResultOutput and vResultTextOutput are written at the normal end
  // only. Any failure, among them an end point not reached within kMaxDays days, reaches the
  // caller as a run-time error.
  void WilliamsModel(const rt::DoubleArray& Coefficients, const rt::DoubleArray& vAnimal,
                     const rt::DoubleArray& vGrowth, const rt::DoubleArray& vOutput,
                     rt::DoubleArray& vDataResultOutput, std::string& vResultTextOutput,
                     const std::string& NumberFormat);
  // Completes the period CurrentPeriod: end weight, length (truncated) and cumulative end day.
  void Startval();
  // Day-end conditions: fat percentage and mass, end of the current period, end point.
  void Statecon();
  // Acts on the conditions: next period and its gain, or the stop flag; clears every flag.
  void Statevnt();
  // @members

  // Bounds on loops that the model's arithmetic alone would let run without end.
  static constexpr int32_t kMaxDays = 100000;           // days of one run
  static constexpr int kMaxHalvingsPerDay = 40;         // the step stays above 2^-40 of the day's first
  static constexpr int32_t kMaxStepsPerDay = 100000;    // accepted steps of one day

 protected:
  // Advances the state over one day: England's fourth-order Runge-Kutta process with step
  // halving, calling Derivs at every stage.
  void IntegrateDay();
  // Sizes the integrator's work arrays to 0 to WorkSize.
  void CreateWorkArrays();

  // From Coefficients.
  int32_t WorkSize = 0;
  int32_t FlagCount = 0;
  double Time = 0;
  double DayStartStep = 0;
  double StateCount = 0;
  double StopFlag = 0;
  double RelativeTolerance = 0;
  double AbsoluteTolerance = 0;
  double ToleranceScale = 0;
  double CompositionScale = 0;
  double CompositionFloor = 0;
  double LagRate = 0;
  double MaintenanceScale = 0;
  double MaintenanceWeightDivisor = 0;
  int16_t LongTextFlag = 0;
  double FatFreeEnergy = 0;
  double FatEnergy = 0;
  double FatFreeEnergyShare = 0;

  // From vAnimal.
  double MatureWeight = 0;
  double CompositionExponent = 0;
  std::string AnimalId;
  double InitialWeight = 0;
  double FatPercent = 0;
  double OutputVariable = 0;
  double OutputWindow = 0;
  double EndVariable = 0;
  double EndValue = 0;
  double EndTolerance = 0;
  double PeriodCount = 0;
  double CurrentPeriod = 0;
  double OutputCount = 0;

  // Periods (0 to the number of rows copied) and output points (0 to OutputCount).
  rt::DoubleArray PeriodType, PeriodEndWeight, PeriodLength, PeriodGain, PeriodLinear,
      PeriodQuadratic, PeriodEndDay;
  rt::DoubleArray OutputPoint;

  // State, its derivatives and their copies at the start of a step (0 to StateCount).
  rt::DoubleArray Y, DY, Y0, DY0;

  double MatureFatFree = 0;
  double FatMass = 0;
  double Maturity = 0;
  double FatFreeMaturity = 0;
  double TargetFatFree = 0;
  double CompositionFactor = 0;
  double ApproachRate = 0;
  double PhaseSwitch = 0;
  double SwitchMaturity = 0;
  double QuadraticDayCount = 0;
  double MaintenanceSum = 0;
  double EnergySum = 0;
  int32_t SumDays = 0;
  rt::DoubleArray OutputPending, ConditionFlag;  // 0 to FlagCount
  std::string ReportText;
  std::string NumberFormatText;  // the run's copy of NumberFormat
  int32_t OutputRow = 0;
  rt::DoubleArray ResultTable;  // rows 0 to OutputCount, columns 0 to 7

  // Integrator.
  double StepStartTime = 0;
  double Step = 0;
  rt::DoubleArray K1, K2, K3, K4, K5, K6, K7, K8, K9, YHalf;  // 0 to WorkSize

 private:
  // @private
};

}  // namespace growth
