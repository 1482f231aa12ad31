/*
 * Carries one group run from the window's texts to its results. Run checks the three inputs the
 * model cannot start without, then calls five stages in a fixed order: load, spread over the days,
 * model, end points, results. The stages pass data through the shared SimulationRecord, Periods
 * and the matrix dataOut_, so each relies on what the one before it left there. Work that may
 * raise an error goes through Step, which lets the user retry, ignore or abort. EndRun leaves any
 * depth of the run by throwing RunEnded, which Run turns into false.
 */
#include "app/simulation/group/GroupSimulation.h"

#include <algorithm>
#include <optional>

#include <QString>

#include "app/growing/EnvironmentFile.h"
#include "app/growing/UnitConv.h"
#include "app/results/ResultText.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/CalculationStep.h"
#include "app/simulation/EnvironmentUse.h"
#include "app/simulation/group/EndPoints.h"
#include "growth/Tivaron.h"
#include "growth/TivaronModel.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

// Has only an OK button and drops the answer; a caller that wants to stop must call EndRun itself
// afterwards.
void Notice(const std::string& text, ui::Icon icon) {
  ui::MsgBox(QString::fromStdString(text), ui::Buttons::OK, icon);
}

// "0" put in front of a box's text, so that an empty box reads 0; a text that is then no
// number raises 13.
double ZeroPrefixed(const std::string& text) { return rt::Variant("0" + text).toDouble(); }

// Day `to` takes every input series value of day `from`.
void RepeatDay(SimulationRecord& ctx, long from, long to) {
  // Period and head count are integer arrays, so they cannot join the list of double series below.
  // A new daily input series must be added to that list, or the extra last day would keep its
  // initial value for it.
  ctx.DailyPeriod(to) = ctx.DailyPeriod(from);
  ctx.DailyAnimals(to) = ctx.DailyAnimals(from);
  for (rt::DoubleArray* series :
       {&ctx.DailyRelativeDMI, &ctx.DailyBCS, &ctx.DailyActivity, &ctx.DailyHideCode, &ctx.DailyTc, &ctx.DailyTp,
        &ctx.DailyRH, &ctx.DailyHRS, &ctx.DailyWind, &ctx.DailyMud, &ctx.DailyHairDepth, &ctx.DailyHairCoatCode,
        &ctx.DailyME, &ctx.DailyDietCost, &ctx.DailyNEm, &ctx.DailyNEg})
    (*series)(to) = (*series)(from);
}

}  // namespace

std::string HeadCountRefusal(const GroupPeriods& periods, int32_t periodCount) {
  // The count comes from a text box and may be larger than the grid's arrays, so the loop also
  // stops at the shorter upper bound of the two arrays it reads. A count of 0 checks no period and
  // gives no refusal.
  const long last = std::min<long>(periodCount, std::min(periods.Days.ubound(), periods.Animals.ubound()));
  for (long p = 1; p <= last; ++p) {
    // Period 1 holds day 0, the head bought, whatever its length; a later period of no days
    // feeds no one.
    if (periods.Animals(p) >= 1 || (p > 1 && periods.Days(p) < 1)) continue;
    // An empty grid cell and a typed 0 both arrive as 0 and cannot be told apart, so the text
    // names both; a negative count is shown as it is, for example -3.
    const std::string count = periods.Animals(p) == 0 ? "empty or 0" : std::to_string(periods.Animals(p));
    return "The number of animals of growth period " + std::to_string(p) + " is " + count +
           " (column \"Animals\" of the period grid).\r\nThe economics of the summary report need at least one "
           "animal in every period.";
  }
  return {};
}

// Looks the field up with find because the map is const and must not grow; a field the window did
// not supply reads as an empty text.
std::string GroupRunInputs::Cell(int field) const {
  const auto it = Cells.find(field);
  return it == Cells.end() ? std::string() : it->second;
}

// ReadDate answers an unreadable text with an empty optional. It becomes a raised error here so
// that the Step around the call can put its question to the user.
double DateFromText(const std::string& text) {
  const std::optional<double> date = ReadDate(text);
  if (!date) rt::Raise(rt::kTypeMismatch);
  return *date;
}

// Inputs, window and context are kept as references, so the three must outlive this object.
GroupSimulation::GroupSimulation(const GroupRunInputs& inputs, GroupRunWindow& window,
                                 SimulationRecord& context)
    : in_(inputs), window_(window), ctx_(context) {}

// One operation of the run under the calculation-error question; Abort ends the run.
template <class F>
void GroupSimulation::Step(F&& operation) {
  // On Retry the operation runs again from its beginning, so it must give the same result when
  // repeated after a partial run. EndRun is called after the trap has returned, and for that
  // reason operations only store flags such as `found` or `filled`, which are judged outside their
  // Step.
  if (TrapCalculationStep(operation) == StepEnd::Aborted) EndRun();
}

// Does not return: statements after a call to it are not reached. The pointer function is tested
// first because calling an empty std::function would itself throw.
void GroupSimulation::EndRun() {
  if (window_.SetBusyPointer) window_.SetBusyPointer(false);
  throw RunEnded{};
}

// Returns false both for missing inputs and for a run ended early. Only RunEnded is caught;
// another exception raised outside a Step passes on to the caller.
bool GroupSimulation::Run() {
  // Nothing is changed until the three inputs without which the model cannot start are there.
  if (!(ToDouble(in_.Cell(1)) > 0) || !(ToDouble(in_.Cell(2)) > 0) || !(ToDouble(in_.Cell(5)) > 0)) {
    Notice("The model requires:\r\n   (1) Initial weight,\r\n   (2) Final weight,\r\n   (3) at least one growth period",
           ui::Icon::Critical);
    return false;
  }
  try {
    if (!LoadInputs()) return false;
    FillDailySeries();
    CallModel();
    FinishEndPoints();
    ShowResults();
    return true;
  } catch (const RunEnded&) {
    return false;
  }
}

bool GroupSimulation::LoadInputs() {
  auto& ctx = ctx_;
  const auto& s = in_.ModelSettings;
  const bool metric = in_.MetricUnits;
  // Weights are multiplied by the pound factor, while prices and energies per unit of weight go
  // the other way: with 0.4536 kg to the pound, 1000 lb become 453.6 kg, but 1.10 $/lb becomes
  // about 2.425 $/kg.
  auto toKg = [&](const std::string& t) { return metric ? ToDouble(t) : UnitConv(ToDouble(t), kPoundsToKilograms, s); };
  auto perKg = [&](const std::string& t) { return metric ? ToDouble(t) : UnitConv(ToDouble(t), kKilogramsToPounds, s); };

  // Comes first because the head count check and the day count below both read Periods.
  Step([&] { window_.ReadPeriods(Periods); });

  // The summary report's economics spread the dead animals' costs over the head sold and show
  // the head bought: a period fed to no animal has no head to spread them over. They are
  // computed for the end points ticked.
  const bool economicsAsked = in_.Check6[5] != 0 && std::count(std::begin(in_.Check7), std::end(in_.Check7), 1) > 0;
  if (economicsAsked) {
    // The count goes into a local, not yet into periodCount_. If its error is ignored it stays 0,
    // and then no period is checked.
    int32_t count = 0;
    Step([&] { count = rt::CLng(ZeroPrefixed(in_.Cell(5))); });
    const std::string refusal = HeadCountRefusal(Periods, count);
    if (!refusal.empty()) {
      Notice(refusal, ui::Icon::Critical);
      EndRun();
    }
  }

  // Three outcomes follow: in use with the monthly file, which must be found; in use with another
  // source, which ends the run; or not in use, where environmentOff_ makes the window answer with
  // zero values.
  environment_ = EnvironmentInUse(in_.Check9, in_.Check10, in_.Check12, in_.Check13, in_.Check25);
  const bool envOn = environment_.used;
  if (envOn && in_.Check13 == 1) {
    bool found = false;
    Step([&] {
      std::string path = in_.Cell(21);  // the box keeps its text, found elsewhere or not
      found = window_.FindEnvironmentFile(path);
    });
    if (!found) {
      Notice("Environment information is not correct. " + EnvironmentFileNotFound(in_.Cell(21)), ui::Icon::Critical);
      EndRun();
    }
  } else if (envOn) {
    Notice("The Environment option you selected is under construction. Please select 'Use monthly average "
           "across year for environment information'",
           ui::Icon::Critical);
    EndRun();
  } else {
    if (in_.Check28 == 1) Notice(kEnvironmentNotUsedNotice, ui::Icon::Information);
    environmentOff_ = true;
  }

  // The flag is set after the date in the same step, so a text that raises leaves DateRead false
  // even when the user chooses to ignore the error.
  Step([&] {
    FirstSimulationDate = DateFromText(in_.Cell(0));
    DateRead = true;
  });

  // A weight not ticked as already shrunk is multiplied by entry 13: 300 kg at 0.96 gives 288 kg.
  // Assigning before multiplying keeps a retry from shrinking the weight twice.
  Step([&] {
    ctx.InitialSBW = toKg(in_.Cell(1));
    if (in_.Check5[3] != 1) ctx.InitialSBW *= s(13);
  });
  Step([&] {
    ctx.CurrentAFSBW = toKg(in_.Cell(2));
    if (in_.Check5[4] != 1) ctx.CurrentAFSBW *= s(13);
  });
  Step([&] { ctx.MinCarcassWeight = toKg(in_.Cell(3)); });
  Step([&] { ctx.MaxCarcassWeight = toKg(in_.Cell(4)); });
  Step([&] { periodCount_ = rt::CLng(ZeroPrefixed(in_.Cell(5))); });
  ctx.InitialAge = ToDouble(in_.Cell(48));

  ctx.ImplantDMIMultiplier = in_.UseImplants ? s(6) : s(7);
  ctx.HolsteinDMIMultiplier = in_.HolsteinBreed ? s(8) : s(9);
  ctx.IonophoreDMIMultiplier = in_.UseIonophore ? s(4) : s(5);
  ctx.IonophoreNEmMultiplier = in_.UseIonophore ? s(2) : s(3);
  ctx.BiasAdjustInitialEBF = in_.Check6[2] == 1;

  Step([&] { ctx.PurchasePrice = perKg(in_.Cell(22)); });
  Step([&] { ctx.UnderweightDiscount = perKg(in_.Cell(31)); });
  Step([&] { ctx.OverweightDiscount = perKg(in_.Cell(32)); });
  Step([&] { ctx.LowerYGDiscount = perKg(in_.Cell(35)); });
  Step([&] { ctx.GreaterYGDiscount = perKg(in_.Cell(34)); });
  // Box numbers of end-point prices 1 to 5 in that order; they are not consecutive, so the
  // position in this list is what ties a box to its price.
  const int priceCells[] = {30, 36, 60, 37, 57};
  for (int k = 1; k <= 5; ++k) {
    Step([&] {
      const std::string text = in_.Cell(priceCells[k - 1]);
      // Metric prices are read as currency: four decimals.
      ctx.EndPointPrice(k) = metric ? RoundHalfEven(ZeroPrefixed(text), 4)
                                    : UnitConv(ToDouble(text), kKilogramsToPounds, s);
    });
  }
  Step([&] { ctx.DesiredSaleSBW = toKg(in_.Cell(58)); });
  // End points 6 and 8 lie 30 days before and after end point 1 and so take its price; 7 and 9
  // take that of end point 2. The copies must follow the loop above. If a price's error was
  // ignored, its old value is copied too.
  ctx.EndPointPrice(6) = ctx.EndPointPrice(1);
  ctx.EndPointPrice(7) = ctx.EndPointPrice(2);
  ctx.EndPointPrice(8) = ctx.EndPointPrice(1);
  ctx.EndPointPrice(9) = ctx.EndPointPrice(2);

  ctx.TruckingCost = ToDouble(in_.Cell(23));
  ctx.ProcessingCost = ToDouble(in_.Cell(24));
  ctx.CattleInterestRate = static_cast<float>(ToDouble(in_.Cell(25)));
  ctx.FeedInterestRate = static_cast<float>(ToDouble(in_.Cell(26)));
  ctx.YardageCharge = ToDouble(in_.Cell(27));
  ctx.SaleCost = ToDouble(in_.Cell(28));
  ctx.DeathLossPercent = static_cast<float>(ToDouble(in_.Cell(29)));
  Step([&] { ctx.DeathLossDays = rt::CLng(ToDouble(in_.Cell(33))); });
  // The day of end point 4 is typed in by the user, whereas the others are searched for after the
  // model has run.
  Step([&] { ctx.EndPointDay(4) = rt::CLng(ZeroPrefixed(in_.Cell(38))); });
  ctx.DesiredYG = ToDouble(in_.Cell(39));
  ctx.MinDesiredYG = ToDouble(in_.Cell(56));
  ctx.MaxDesiredYG = ToDouble(in_.Cell(55));

  Step([&] { window_.SetResultGridLabels(); });
  window_.SetBusyPointer(true);

  // Clears the days left by an earlier run, since 0 means not reached. Number 4 is left out
  // because it was just read from its box.
  for (int k : {1, 2, 3, 5, 6, 7, 8, 9}) ctx.EndPointDay(k) = 0;

  ctx.SimulationDays = 0;
  // Day 0, the group's starting state, belongs to period 1.
  Step([&] { Periods.Days(1) = rt::AddL(Periods.Days(1), 1); });
  for (long p = 1; p <= periodCount_; ++p)
    Step([&] { ctx.SimulationDays = rt::AddL(ctx.SimulationDays, Periods.Days(p)); });

  if (ctx.SimulationDays < 1) {
    Notice("There is no growth period", ui::Icon::Critical);
    EndRun();
  }
  if (ctx.EndPointDay(4) > ctx.SimulationDays) {
    Notice("The number of days for 'Backgrouding lot' in the Economics tab exceeds the number of days of the periods",
           ui::Icon::Critical);
    EndRun();
  }
  // One title row and a row for each of days 0 to SimulationDays: 181 days need 183 rows.
  Step([&] { window_.SetResultGridRows(rt::AddL(ctx.SimulationDays, 2)); });
  Step([&] {
    ctx.SizeDailySeries();
    ctx.DailyHideAdj.redim(0, ctx.SimulationDays);
  });
  return true;
}

// Numbers the days straight through the periods. With lengths 101 and 80, days 0 to 100 carry
// period 1, days 101 to 180 period 2, and `day` ends at 181, the index the last line fills.
void GroupSimulation::FillDailySeries() {
  auto& ctx = ctx_;
  const auto& s = in_.ModelSettings;
  const bool metric = in_.MetricUnits;
  long day = 0;
  for (long p = 1; p <= periodCount_; ++p) {
    int32_t length = 0;
    // If reading the length fails and the user ignores it, the length stays 0 and the period is
    // skipped.
    Step([&] { length = Periods.Days(p); });
    if (length < 1) continue;
    for (int32_t k = 1; k <= length; ++k) {
      // Days 0 and 1 share the first date; the date only chooses the month of the environment.
      const double date = FirstSimulationDate + (day == 0 ? 0 : day - 1);
      Step([&] {
        ctx.DailyPeriod(day) = rt::CInt(static_cast<double>(p));
        ctx.DailyAnimals(day) = Periods.Animals(p);
        ctx.DailyRelativeDMI(day) = Periods.RDMI(p);
        ctx.DailyBCS(day) = Periods.BCS(p);
        ctx.DailyActivity(day) = Periods.Activity(p);
        ctx.DailyHideCode(day) = Periods.HideCode(p);
      });
      if (in_.Check13 == 1) {
        DayEnvironment env;
        std::string errorText;
        bool filled = false;
        // Asked even when the environment is not in use, then with the flag that calls for zero
        // values. A false answer ends the run, since the day would have no valid weather.
        Step([&] { filled = window_.GetEnvironmentInfo(date, env, environmentOff_, errorText); });
        if (!filled) {
          Notice("Environment information is not correct", ui::Icon::Critical);
          EndRun();
        }
        Step([&] {
          ctx.DailyTc(day) = env.Tc;
          ctx.DailyTp(day) = env.Tp;
          ctx.DailyRH(day) = env.RH;
          ctx.DailyHRS(day) = env.HRS;
          ctx.DailyWind(day) = env.Wind;
          ctx.DailyMud(day) = env.Mud;
          ctx.DailyHairDepth(day) = env.HairDepth;
          ctx.DailyHairCoatCode(day) = env.HairCoat;
        });
      }
      Step([&] {
        if (metric) {
          ctx.DailyME(day) = Periods.ME(p);
          ctx.DailyDietCost(day) = Periods.DietCost(p);
          ctx.DailyNEm(day) = Periods.NEm(p);
          ctx.DailyNEg(day) = Periods.NEg(p);
        } else {
          // Every digit typed is kept, as in metric units: a diet cost or an energy rounded here
          // would make the same pen cost another sum in English units.
          ctx.DailyME(day) = UnitConv(Periods.ME(p), kKilogramsToPounds, s);
          ctx.DailyDietCost(day) = UnitConv(Periods.DietCost(p), kKilogramsToPounds, s);
          ctx.DailyNEm(day) = UnitConv(Periods.NEm(p), kKilogramsToPounds, s);
          ctx.DailyNEg(day) = UnitConv(Periods.NEg(p), kKilogramsToPounds, s);
        }
      });
      ++day;
    }
  }
  // The model simulates days 0 to SimulationDays, one day past the last fed day, and that day's
  // intake comes from the last fed day's diet. Left at 0 it would be a day without energy, on
  // which the model reports a kG iteration that cannot converge; it keeps the last day's values.
  if (day == ctx.SimulationDays && day >= 1) Step([&] { RepeatDay(ctx, day - 1, day); });
}

// Packs the daily series into one matrix with a row for each quantity and a column for each day,
// sets the single values and switches, and calls the model once. The output matrix is a member
// because FinishEndPoints reads it later.
void GroupSimulation::CallModel() {
  using namespace growth;
  auto& ctx = ctx_;
  const auto& s = in_.ModelSettings;
  const long last = ctx.SimulationDays;
  rt::DoubleArray inVar(0, 15), dataIn(0, InRow::kLast, 0, last), outVar(0, 7), bwMatrix;
  rt::Array<bool> settings(0, 11);
  dataOut_ = rt::DoubleArray(0, OutRow::kLast, 0, last);
  std::string msg;

  Step([&] {
    const std::pair<long, const rt::DoubleArray*> rows[] = {
        {InRow::BCS, &ctx.DailyBCS},           {InRow::Wind, &ctx.DailyWind},
        {InRow::Tc, &ctx.DailyTc},             {InRow::RHC, &ctx.DailyRH},
        {InRow::HRS, &ctx.DailyHRS},           {InRow::Mud, &ctx.DailyMud},
        {InRow::ME, &ctx.DailyME},             {InRow::NEm, &ctx.DailyNEm},
        {InRow::NEg, &ctx.DailyNEg},           {InRow::RDMI, &ctx.DailyRelativeDMI},
        {InRow::HairCoat, &ctx.DailyHairCoatCode}, {InRow::Hair, &ctx.DailyHairDepth},
        {InRow::HideCode, &ctx.DailyHideCode}, {InRow::Activity, &ctx.DailyActivity},
        {InRow::DietCost, &ctx.DailyDietCost}, {InRow::Tp, &ctx.DailyTp}};
    for (long d = 0; d <= last; ++d)
      for (const auto& [row, series] : rows) dataIn(row, d) = (*series)(d);
  });

  settings(Setting::Beef) = in_.BeefCattle;
  settings(Setting::Dairy) = in_.DairyCattle;
  settings(Setting::EBFBias) = ctx.BiasAdjustInitialEBF;
  settings(Setting::EnvDMIAdjust) = environment_.adjustDMI;
  settings(Setting::EnvNEmAdjust) = environment_.adjustNEm;
  settings(Setting::MeanBWModel) = in_.Check32 == 1;
  settings(Setting::TpAcclimatization) = environment_.tpAcclimatization;

  inVar(InVarIndex::Days) = last;
  inVar(InVarIndex::Age) = ctx.InitialAge;
  inVar(InVarIndex::ImplantDMIFactor) = ctx.ImplantDMIMultiplier;
  inVar(InVarIndex::HolsteinDMIFactor) = ctx.HolsteinDMIMultiplier;
  inVar(InVarIndex::IonophoreDMIFactor) = ctx.IonophoreDMIMultiplier;
  inVar(InVarIndex::SRW) = s(10);
  inVar(InVarIndex::AFSBW) = ctx.CurrentAFSBW;
  inVar(InVarIndex::IonophoreNEmFactor) = ctx.IonophoreNEmMultiplier;
  inVar(InVarIndex::FatEfficiency) = s(11);
  inVar(InVarIndex::ProteinEfficiency) = s(12);
  // The mean-weight model needs a sale weight and a feeding length to average over.
  Step([&] {
    if (in_.Check32 == 1 && in_.Check7[4] == 1 && ToDouble(in_.Cell(38)) > 0) {
      // The weights are averaged as typed and the mean is converted once: 300 and 500 kg give 400
      // kg.
      const double mean = (ToDouble(in_.Cell(58)) + ToDouble(in_.Cell(1))) / 2;
      inVar(InVarIndex::MeanSBW) = in_.MetricUnits ? mean : UnitConv(mean, kPoundsToKilograms, s);
    }
  });

  // The output matrix also carries an input: the model starts from the weight in column 0, so it
  // must be set after the matrix is created and before the call.
  dataOut_(OutRow::SBW, 0) = ctx.InitialSBW;
  Step([&] { GrowthModel().TivaronModel(inVar, dataIn, settings, outVar, dataOut_, bwMatrix, msg); });
  // A model message is a warning, not an error: it is shown and the run goes on.
  if (!msg.empty()) window_.ShowModelWarnings(msg + "\r\n");
}

// The order matters: the outputs must be in the record before the end points are searched, the
// confidence step supplies the body fat the yield-grade search uses, and the dressing basis needs
// the days found.
void GroupSimulation::FinishEndPoints() {
  auto& ctx = ctx_;
  Step([&] { CopyModelOutputs(dataOut_, ctx); });

  double desiredEBF = 0;
  if (in_.Check6[1] == 1) Step([&] { desiredEBF = ApplyYieldGradeConfidence(ctx, ConfidenceMultiplier(in_.Option7)); });

  Step([&] { FindEndPoints(ctx, in_.Check6[1], desiredEBF, in_.Check14[0] == 1, in_.Check14[1] == 1); });

  if (EndPointsMissing(ctx, in_.Check7)) {
    const ui::Answer answer = ui::MsgBox(QString::fromStdString(PeriodsTooShortQuestion()), ui::Buttons::YesNo,
                                         ui::Icon::Critical);
    // Only Yes goes on, and then the missing end points are given days; any other answer ends the
    // run before results are shown.
    if (answer != ui::Answer::Yes) EndRun();
    std::string notice;
    Step([&] { notice = ForceMissingEndPoints(ctx, in_.Check7, in_.Check14[0] == 1, in_.Check14[1] == 1); });
    Notice(notice, ui::Icon::Information);
  }

  // The dressing basis: the historical percentage of one end point and that end point's day.
  int cell = 0;
  // Read after the forcing above, so a forced end point supplies its forced day. With no option
  // selected, both the percentage and the day stay 0.
  int32_t dressingDay = 0;
  if (in_.Option8 == 0) {
    cell = 49;
    dressingDay = ctx.EndPointDay(1);
  } else if (in_.Option8 == 1) {
    cell = 50;
    dressingDay = ctx.EndPointDay(2);
  } else if (in_.Option8 == 2) {
    cell = 59;
    dressingDay = ctx.EndPointDay(5);
  }
  const double dressingPct = cell ? ToDouble(in_.Cell(cell)) : 0;
  Step([&] { CalibrateDressing(ctx, dressingPct, dressingDay); });
}

// Each display call has its own Step, so an ignored error in one report does not keep the next
// from being made. ClearReport stands before the reports because it would otherwise wipe them. The
// pointer is not reset here: a run that reaches its end leaves that to the window's SetResults.
void GroupSimulation::ShowResults() {
  Step([&] { window_.SetResults(); });
  Step([&] { window_.ClearReport(); });
  if (in_.Check6[3] != 0) Step([&] { window_.GrowthReport(); });
  if (in_.Check6[4] != 0) Step([&] { window_.FeedEfficiencyReport(); });
  if (in_.Check6[5] != 0) Step([&] { window_.SummaryReport(); });
  if (in_.Check27 == 0) window_.ShowReportTab();
}

}  // namespace ruvx
