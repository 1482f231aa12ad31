// Williams: the state-variable growth model and its steps. The weight follows the gain each
// period prescribes (linear to an end weight, or a quadratic curve in time); each day's gain is
// split into fat-free and fat tissue by the degree of maturity, with a lagged composition that
// switches phase once the composition factor falls below 0.53. Maintenance and energy terms
// are summed between output points; the run stops at its end point. The day's integration is
// in WilliamsIntegrator.cpp.
#include <string>

#include "growth/Williams.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace growth {

namespace {

using rt::Div;

long Index(double value) { return rt::CLng(value); }

// The variable an output or end-point code selects: 1 Time, 2 weight, 3 fat mass, 4 fat %.
double Chosen(double code, double time, double weight, double fatMass, double fatPercent) {
  if (code == 1) return time;
  if (code == 2) return weight;
  if (code == 3) return fatMass;
  if (code == 4) return fatPercent;
  return 0;
}

// The general comparison of two values of any type: numbers numerically (empty as 0), texts
// by their characters (empty as ""), and a number below any text. Negative, 0 or positive.
int Compare(const rt::Variant& a, const rt::Variant& b) {
  if (a.isText() && b.isText()) return a.toText().compare(b.toText());
  if (a.isText() && b.isEmpty()) return a.toText().compare("");
  if (a.isEmpty() && b.isText()) return std::string().compare(b.toText());
  if (a.isText()) return 1;
  if (b.isText()) return -1;
  const double x = a.toDouble(), y = b.toDouble();
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace

rt::Variant Williams::Kon(double var1, double var2, double ncon, double tol) {
  if (ncon == 1) return rt::Fix(var1) == rt::Fix(var2) ? 1 : 0;
  if (ncon == 2) return (var2 - tol < var1 && var1 < var2 + tol) ? 1 : 0;
  return 0;
}

rt::Variant Williams::Max(const rt::Variant& a, const rt::Variant& b) { return Compare(a, b) > 0 ? a : b; }

rt::Variant Williams::Min(const rt::Variant& a, const rt::Variant& b) { return Compare(a, b) < 0 ? a : b; }

void Williams::WilliamsModel(const rt::DoubleArray& Coefficients, const rt::DoubleArray& vAnimal,
                             const rt::DoubleArray& vGrowth, const rt::DoubleArray& vOutput,
                             rt::DoubleArray& vDataResultOutput, std::string& vResultTextOutput,
                             const std::string& NumberFormat) {
  ReportText.clear();
  ResultTable.erase();
  NumberFormatText = NumberFormat;

  MatureWeight = vAnimal(1);
  CompositionExponent = vAnimal(2);
  AnimalId = rt::NumberText(vAnimal(3));
  InitialWeight = vAnimal(4);
  FatPercent = vAnimal(5);
  OutputVariable = vAnimal(6);
  OutputWindow = vAnimal(7);
  EndVariable = vAnimal(8);
  EndValue = vAnimal(9);
  EndTolerance = vAnimal(10);
  PeriodCount = vAnimal(11);
  CurrentPeriod = vAnimal(12);
  OutputCount = vAnimal(13);

  WorkSize = rt::CLng(Coefficients(1));
  FlagCount = rt::CLng(Coefficients(2));
  Time = Coefficients(3);
  DayStartStep = Coefficients(4);
  (void)Coefficients(5);  // read and not used
  StateCount = Coefficients(6);
  StopFlag = Coefficients(7);
  RelativeTolerance = Coefficients(8);
  AbsoluteTolerance = Coefficients(9);
  ToleranceScale = Coefficients(10);
  CompositionScale = Coefficients(11);
  CompositionFloor = Coefficients(12);
  LagRate = Coefficients(13);
  MaintenanceScale = Coefficients(14);
  MaintenanceWeightDivisor = Coefficients(15);
  LongTextFlag = rt::CInt(Coefficients(16));
  FatFreeEnergy = Coefficients(17);
  FatEnergy = Coefficients(18);
  FatFreeEnergyShare = Coefficients(19);

  const long periodRows = Index(CurrentPeriod);
  const long outputPoints = Index(OutputCount);
  ResultTable.redim(0, outputPoints, 0, 7);
  for (rt::DoubleArray* a : {&PeriodType, &PeriodEndWeight, &PeriodLength, &PeriodGain, &PeriodLinear,
                             &PeriodQuadratic, &PeriodEndDay})
    a->redim(0, periodRows);
  OutputPoint.redim(0, outputPoints);
  const long states = Index(StateCount);
  for (rt::DoubleArray* a : {&Y, &DY, &Y0, &DY0}) a->redim(0, states);
  OutputPending.redim(0, FlagCount);
  ConditionFlag.redim(0, FlagCount);
  CreateWorkArrays();

  for (long p = 1; p <= periodRows; ++p) {
    PeriodType(p) = vGrowth(p, 1);
    PeriodEndWeight(p) = vGrowth(p, 2);
    PeriodLength(p) = vGrowth(p, 3);
    PeriodGain(p) = vGrowth(p, 4);
    PeriodLinear(p) = vGrowth(p, 5);
    PeriodQuadratic(p) = vGrowth(p, 6);
  }
  for (long j = 1; j <= outputPoints; ++j) OutputPoint(j) = vOutput(j, 1);

  // The steps use plain arithmetic beside the guarded operations; the guard turns an overflow
  // anywhere in them into the run's failure before a day's results are used.
  rt::FpGuard guard;
  OutputRow = 1;
  Inputs();
  guard.check();

  int32_t days = 0;
  do {
    // The model itself has no limit: an end point it never meets would keep it running.
    if (++days > kMaxDays)
      rt::Raise(rt::kOverflow, kLibrarySource,
                "The end point was not reached within " + std::to_string(kMaxDays) + " days");
    IntegrateDay();
    Statecon();
    for (long i = 1; i <= FlagCount; ++i)
      if (ConditionFlag(i) == 1) Statevnt();
    guard.check();
    Daily();
    guard.check();
  } while (StopFlag != 1);

  vDataResultOutput = ResultTable;
  vResultTextOutput = ReportText;
}

void Williams::Inputs() {
  const long periods = Index(PeriodCount);
  for (long p = 1; p <= periods; ++p) {
    CurrentPeriod = p;
    Startval();
  }
  Initial();
}

void Williams::Startval() {
  const long p = Index(CurrentPeriod);
  double W0 = 0;
  if (CurrentPeriod == 1) W0 = InitialWeight;
  if (CurrentPeriod > 1) W0 = PeriodEndWeight(p - 1);
  const double d = W0 - PeriodEndWeight(p);

  if (PeriodType(p) == 1) {
    if (PeriodEndWeight(p) == 0) PeriodEndWeight(p) = rt::Chk(W0 + PeriodGain(p) * PeriodLength(p));
    if (PeriodLength(p) == 0) PeriodLength(p) = Div(PeriodEndWeight(p) - W0, PeriodGain(p));
  } else {
    const double D = PeriodLength(p), b = PeriodLinear(p), c = PeriodQuadratic(p);
    if (PeriodEndWeight(p) == 0) PeriodEndWeight(p) = rt::Chk(c * D * D + (W0 + b * D));
    // The day at which the curve meets the end weight: the positive root of c t^2 + b t + d.
    if (PeriodLength(p) == 0) PeriodLength(p) = Div(rt::Pow(rt::Chk(b * b - 4 * c * d), 0.5) - b, 2 * c);
  }

  PeriodLength(p) = rt::Fix(PeriodLength(p));
  PeriodEndDay(p) = PeriodLength(p);
  if (p > 1) PeriodEndDay(p) += PeriodEndDay(p - 1);
}

void Williams::Initial() {
  PhaseSwitch = 0;
  CurrentPeriod = 1;
  QuadraticDayCount = 0;
  const long states = Index(StateCount);
  for (long i = 1; i <= states; ++i) {
    Y(i) = 0;
    DY(i) = 0;
  }
  for (long i = 1; i <= FlagCount; ++i) {
    ConditionFlag(i) = 0;
    OutputPending(i) = 1;
  }

  Y(2) = InitialWeight;
  Y(4) = Y(2);
  MatureFatFree = 0.749 * MatureWeight;
  FatMass = FatPercent / 100 * Y(2);
  Y(1) = Y(2) - FatMass;
  FatFreeMaturity = Div(Y(1), MatureFatFree);
  Y(5) = Div(Y(1), Y(2));

  if (PeriodType(1) == 1) DY(2) = Div(PeriodEndWeight(1) - Y(2), PeriodLength(1));
  else if (PeriodType(1) == 2) DY(2) = PeriodLinear(1);
  DY(4) = DY(2);
  Y(3) = DY(2);

  const double z = CompositionExponent * rt::Exp(-Y(3));
  CompositionFactor = rt::Chk((1 - rt::Pow(FatFreeMaturity, z)) * CompositionScale);

  EnergySum = 0;
  MaintenanceSum = 0;
  SumDays = 0;

  Daily();
  Derivs();
  StepStartTime = Time;
}

void Williams::Derivs() {
  FatFreeMaturity = Div(Y(1), MatureFatFree);
  Y(5) = Div(Y(1), Y(2));
  const double u = Div(Y(2), MatureWeight);
  Maturity = u;

  // Target fat %: a smooth step from about 3 % in the immature animal towards 41.9 u - 16.8,
  // centred at 60 % of mature weight.
  const double up = rt::Exp(10 * (u - 0.6)), down = rt::Exp(-10 * (u - 0.6));
  const double F = Div(rt::Chk((41.9 * u - 16.8) * up + 3 * down), rt::Chk(up + down));
  TargetFatFree = (1 - F / 100) * Y(2);

  const double z = CompositionExponent * rt::Exp(-Y(3));
  CompositionFactor =
      Max(rt::Chk((1 - rt::Pow(FatFreeMaturity, z)) * CompositionScale), CompositionFloor).toDouble();

  DY(3) = rt::Chk((DY(2) - Y(3)) * LagRate);

  double g = 0;  // fat-free fraction of the day's gain
  if (PhaseSwitch == 0) {
    ApproachRate = 0.001;
    g = Y(5) * CompositionFactor;
  } else {
    ApproachRate = 0.001 + 0.002 * Div(Min(u, 1.0).toDouble() - SwitchMaturity, 1 - SwitchMaturity);
    DY(5) = -0.419 * Div(DY(2), MatureWeight);
    const double s =
        Max(Div(rt::Chk((Y(2) + DY(2)) * (Y(5) + DY(5)) - Y(2) * Y(5)), DY(2)), CompositionFloor).toDouble();
    DY(6) = rt::Chk((s - Y(6)) * LagRate);
    g = Min(s, Y(6)).toDouble();
  }

  DY(1) = rt::Chk(g * DY(2) + (TargetFatFree - Y(1)) * ApproachRate);
  DY(5) = Div(Y(1) + DY(1), rt::Chk(Y(2) + DY(2))) - Div(Y(1), Y(2));
}

void Williams::Statecon() {
  // The fat mass is still the previous day end's: the reported fat % lags the weight by a day.
  FatPercent = Div(FatMass, Y(2)) * 100;
  FatMass = Y(2) - Y(1);
  const double x = Chosen(EndVariable, Time, Y(2), FatMass, FatPercent);

  ConditionFlag(Index(CurrentPeriod)) = Kon(PeriodEndDay(Index(CurrentPeriod)), Time, 1, 0).toDouble();
  // In the last period this overwrites the period-end flag: only the end point stops the run.
  ConditionFlag(Index(PeriodCount)) = Kon(EndValue, x, 2, EndTolerance).toDouble();
}

void Williams::Statevnt() {
  if (ConditionFlag(Index(CurrentPeriod)) == 1 && CurrentPeriod < PeriodCount) {
    CurrentPeriod += 1;
    const long p = Index(CurrentPeriod);
    // A quadratic period's gain is set day by day in Daily.
    if (PeriodType(p) == 1) DY(2) = Div(PeriodEndWeight(p) - Y(2), PeriodLength(p));
  }
  if (ConditionFlag(Index(PeriodCount)) == 1) StopFlag = 1;
  for (long i = 1; i <= FlagCount; ++i) ConditionFlag(i) = 0;
}

void Williams::Daily() {
  const double x = Chosen(OutputVariable, Time, Y(2), FatMass, FatPercent);
  const long points = Index(OutputCount);
  for (long i = 1; i <= points; ++i) {
    if (OutputPending(i) == 1 && OutputPoint(i) - OutputWindow < x && x < OutputPoint(i) + OutputWindow) {
      OutputPending(i) = 0;
      Output();
      MaintenanceSum = 0;
      EnergySum = 0;
      SumDays = 0;
    }
  }

  if (Time > 0) {
    SumDays = rt::AddL(SumDays, 1);
    EnergySum = rt::Chk(EnergySum + DY(1) * FatFreeEnergyShare * FatFreeEnergy + (DY(2) - DY(1)) * FatEnergy);
    MaintenanceSum =
        rt::Chk(MaintenanceSum + 0.077 * MaintenanceScale * rt::Pow(Div(Y(2), MaintenanceWeightDivisor), 0.75));
  }

  const long p = Index(CurrentPeriod);
  if (PeriodType(p) == 2 && Time > 0.1) {
    // Counted from the run's start, not the period's: later quadratic periods go on counting.
    QuadraticDayCount += 1;
    DY(2) = rt::Chk(PeriodLinear(p) + 2 * PeriodQuadratic(p) * QuadraticDayCount);
    DY(4) = DY(2);
  }

  if (PhaseSwitch == 0 && CompositionFactor < 0.53) {
    Y(6) = Y(5) * CompositionFactor;
    PhaseSwitch = 1;
    SwitchMaturity = Div(Y(2), MatureWeight);
  }
}

void Williams::Output() {
  // Each figure goes through its general text first, then through the caller's pattern.
  auto text = [this](double v) {
    const std::string general = rt::NumberText(v);
    if (NumberFormatText.empty()) return general;
    double parsed = v;
    rt::ParseNumber(general, parsed);
    return rt::Format(parsed, NumberFormatText);
  };
  const double W = Y(2);
  const double meanMaintenance = Div(MaintenanceSum, SumDays);
  const double meanEnergy = Div(EnergySum, SumDays);

  std::string line = AnimalId + "   " + text(Time) + "   " + text(W) + "   " + text(FatPercent) + "   " +
                     text(meanMaintenance);
  if (LongTextFlag == 0)
    line += "   " + text(meanEnergy) + "\r\n";
  else
    line += " (" + text(MaintenanceSum) + ")   " + text(meanEnergy) + " (" + text(EnergySum) + ") \r\n";
  ReportText += line;

  const double values[] = {Time, W, FatPercent, meanMaintenance, MaintenanceSum, meanEnergy, EnergySum};
  for (long c = 1; c <= 7; ++c) ResultTable(OutputRow, c) = values[c - 1];
  OutputRow = rt::AddL(OutputRow, 1);
}

}  // namespace growth
