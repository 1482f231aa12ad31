// The stages that every run of the growth model shares, whatever the mode: the daily series
// sized afresh, the ionophore factors of the first diet, the environment by calendar month, the
// day pass over the diet rows with its load and carried days, the model's arguments and call,
// and what follows the call (outputs, end points, dressing, economics, maturity degrees).
#include <cmath>

#include "app/growing/DatabaseHelpers.h"
#include "app/growing/EnvironmentSeries.h"
#include "app/growing/UnitConv.h"
#include "app/shell/DaySeries.h"
#include "app/shell/EnergyConversion.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "app/simulation/database/DatabaseEndPoints.h"
#include "app/simulation/group/EndPoints.h"
#include "growth/TivaronModel.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

constexpr char kEnvironmentMissing[] =
    "Environment information is not correct. Check for missing environment information";

// The ionophore multiplier a carried day applies to an NEm for which no ME was found; a fixed
// constant of the model, not a setting.
constexpr double kCarriedIonophoreNEm = 1.12;

}  // namespace

void DatabaseSimulation::SizeSeries(int32_t lastDay) {
  ctx_.SimulationDays = lastDay;
  ctx_.SizeDailySeries();
  dailyDate_.redim(0, lastDay);
}

void DatabaseSimulation::FirstDietFactors() {
  const bool ionophore = YesNoOf(diets_.value(0, "Ionophore"));
  const auto& s = in_.ModelSettings;
  ionophoreDMIFactor_ = ionophore ? s(4) : s(5);
  ionophoreNEmFactor_ = ionophore ? s(2) : s(3);
}

void DatabaseSimulation::FillEnvironment(int32_t lastDay) {
  // Without the environment the series stay as SizeSeries cleared them.
  if (environmentOff_) return;
  auto& c = ctx_;
  std::string errText;
  bool filled = false;
  Step([&] {
    filled = GetAllEnvironmentInfo(dailyDate_(0), lastDay, c.DailyTc, c.DailyTp, c.DailyRH, c.DailyHRS, c.DailyWind,
                                   c.DailyMud, c.DailyHairDepth, c.DailyHairCoatCode, monthlyEnvironment_,
                                   environmentOff_, errText);
  });
  if (!filled) Refuse(kEnvironmentMissing);
}

namespace {

// The daily series a day pass fills, read and written by day number (DaySeries.h).
template <class Policy>
struct DaySeries {
  typename Policy::template Series<double> Date, RelativeDMI, BCS, Activity, HideCode, ME, DietCost, NEm, NEg;
  typename Policy::template Series<int32_t> Animals;
};
struct CheckedPass {
  template <class T>
  using Series = CheckedDays<rt::Array<T>>;
};
struct DirectPass {
  template <class T>
  using Series = DirectDays<T>;
};

}  // namespace

// The day pass: which diet row is in force on each day, and whether the day takes its values
// from that row (a load day) or repeats the last load day (a carried day). Started afresh on
// every call, so that a retried step does the same again. Each value a day reads is a step of
// its own: a value that cannot be read is asked about, and Ignore loses that value alone.
void DatabaseSimulation::DayPass(RunKind kind, int32_t lastDay) {
  auto& c = ctx_;
  rt::DoubleArray* const series[] = {&dailyDate_, &c.DailyRelativeDMI, &c.DailyBCS, &c.DailyActivity,
                                     &c.DailyHideCode, &c.DailyME, &c.DailyDietCost, &c.DailyNEm, &c.DailyNEg};
  bool direct = HoldsDays(c.DailyAnimals, lastDay);
  for (const rt::DoubleArray* a : series) direct = direct && HoldsDays(*a, lastDay);
  if (direct) {
    auto at = [](rt::DoubleArray& a) { return DirectDays<double>{a.elements().data()}; };
    DayPassOver(kind, lastDay,
                DaySeries<DirectPass>{at(dailyDate_), at(c.DailyRelativeDMI), at(c.DailyBCS), at(c.DailyActivity),
                                      at(c.DailyHideCode), at(c.DailyME), at(c.DailyDietCost), at(c.DailyNEm),
                                      at(c.DailyNEg), {c.DailyAnimals.elements().data()}});
  } else {
    DayPassOver(kind, lastDay,
                DaySeries<CheckedPass>{{dailyDate_}, {c.DailyRelativeDMI}, {c.DailyBCS}, {c.DailyActivity},
                                       {c.DailyHideCode}, {c.DailyME}, {c.DailyDietCost}, {c.DailyNEm},
                                       {c.DailyNEg}, {c.DailyAnimals}});
  }
}

template <class Series>
void DatabaseSimulation::DayPassOver(RunKind kind, int32_t lastDay, const Series& c) {
  const QueryRows& diets = diets_;
  const DietColumns columns(diets);
  const int dateColumn = columns.Date;
  const long rows = diets.count();
  int32_t loadDay = 0;
  double switchDate = c.Date(0) + 1;
  if (kind == RunKind::WholeFeeding) {
    if (rows == 0) RaiseNoCurrentRecord();
    // A single diet is in force on every day of the run.
    if (rows == 1) switchDate = c.Date(0) + lastDay + 1;
  }
  long row = 0, loadedRow = -1;
  currentDiet_ = 0;
  for (int32_t d = 0; d <= lastDay; ++d) {
    if (d >= 1) c.Date(d) = c.Date(d - 1) + 1;
    const double date = c.Date(d);
    const rt::Variant& start = diets.at(row, dateColumn);
    const bool advance = !start.isEmpty() && date > start.toDouble() && rows > 1 && date >= switchDate &&
                         row < rows - 1;
    if (advance) {
      ++row;
      Step([&] { switchDate = NumberOf(diets.at(row, dateColumn)); });
      // Only learnt the next diet's start: the diet before stays in force until then.
      if (date < switchDate) --row;
    } else if (kind != RunKind::WholeFeeding) {
      switchDate = date + 1;
    }
    currentDiet_ = row;
    if (d >= 2 && date < switchDate) {
      CarryDay(d, loadDay, row, columns, c);
    } else {
      // A load day of the row the last load day read gets the same values again.
      if (row == loadedRow)
        RepeatDay(d, loadDay, c);
      else
        LoadDay(kind, d, row, columns, c);
      loadDay = d;
      loadedRow = row;
    }
  }
}

DatabaseSimulation::DietColumns::DietColumns(const QueryRows& diets)
    : Date(diets.column("Diet.iDate")),
      RDMI(diets.column("RDMI")),
      BCS(diets.column("BCS")),
      Activity(diets.column("Activity")),
      HideCode(diets.column("HideCode")),
      Metric(diets.column("Diet.Metric")),
      Me(diets.column("Me")),
      DietCost(diets.column("DietCost")),
      NEm(diets.column("NEm")),
      NEg(diets.column("NEg")),
      Ionophore(diets.column("Ionophore")) {}

template <class Series>
void DatabaseSimulation::LoadDay(RunKind kind, int32_t d, long row, const DietColumns& k, const Series& c) {
  const auto& s = in_.ModelSettings;
  const QueryRows& diets = diets_;
  c.Animals(d) = nAnimals_;
  Step([&] {
    switch (kind) {
      case RunKind::WholeFeeding:
        // The window's "Relative DMI, %" on every day. The animal's Other is a cost in $/head,
        // never its intake.
        c.RelativeDMI(d) = TextNumber(in_.Text4);
        break;
      case RunKind::PeriodProjection: {
        const rt::Variant& rdmi = diets.at(row, k.RDMI);
        const bool own = !rdmi.isEmpty() && rdmi.toDouble() > 0 && in_.Check23 == 0;
        c.RelativeDMI(d) = own ? rdmi.toDouble() : 100.0;
        break;
      }
      case RunKind::FeedRequirement: {
        const rt::Variant& rdmi = diets.at(row, k.RDMI);
        c.RelativeDMI(d) = !rdmi.isEmpty() && rdmi.toDouble() > 0 ? rdmi.toDouble() : 100.0;
        break;
      }
    }
  });
  Step([&] { c.BCS(d) = IsItNull(diets.at(row, k.BCS), 5.0).toDouble(); });
  Step([&] { c.Activity(d) = IsItNull(diets.at(row, k.Activity), 1.0).toDouble(); });
  Step([&] { c.HideCode(d) = IsItNull(diets.at(row, k.HideCode), 1.0).toDouble(); });

  // An ME that cannot be read leaves the day's ME at 0: its energies then come from the net
  // energies, as for a diet without ME.
  double me = 0;
  bool metric = false;
  Step([&] { metric = YesNoOrNo(diets.at(row, k.Metric)); });
  if (metric) {
    Step([&] { me = NumberOf(diets.at(row, k.Me)); });
    Step([&] { c.DietCost(d) = IsItNull(diets.at(row, k.DietCost), 0.0).toDouble(); });
    Step([&] {
      const rt::Variant& nem = diets.at(row, k.NEm);
      if (!nem.isEmpty()) c.NEm(d) = nem.toDouble();
    });
    Step([&] {
      const rt::Variant& neg = diets.at(row, k.NEg);
      if (!neg.isEmpty()) c.NEg(d) = neg.toDouble();
    });
  } else {
    // Values per pound of dry matter become values per kilogram.
    Step([&] { me = UnitConv(diets.at(row, k.Me), kKilogramsToPounds, s); });
    Step([&] { c.DietCost(d) = UnitConv(IsItNull(diets.at(row, k.DietCost), 0.0), kKilogramsToPounds, s); });
    Step([&] { c.NEm(d) = UnitConv(diets.at(row, k.NEm), kKilogramsToPounds, s); });
    Step([&] { c.NEg(d) = UnitConv(diets.at(row, k.NEg), kKilogramsToPounds, s); });
  }
  c.ME(d) = me;
  // A diet ME decides both net energies; stored ones count only when there is no ME.
  Step([&] {
    const double multiplier = YesNoOrNo(diets.at(row, k.Ionophore)) ? s(0) : s(1);
    if (!(c.NEm(d) > 0 && me <= 0))
      c.NEm(d) = (1.37 * me - 0.138 * std::pow(me, 2) + 0.0105 * std::pow(me, 3) - 1.12) * multiplier;
  });
  if (!(c.NEg(d) > 0 && me <= 0)) c.NEg(d) = 1.42 * me - 0.174 * std::pow(me, 2) + 0.0122 * std::pow(me, 3) - 1.65;
  if (c.ME(d) == 0) Step([&] { c.ME(d) = MEFromNE(c.NEm(d), c.NEg(d)); });
}

template <class Series>
void DatabaseSimulation::RepeatDay(int32_t d, int32_t loadDay, const Series& c) {
  c.Animals(d) = nAnimals_;
  c.RelativeDMI(d) = c.RelativeDMI(loadDay);
  c.BCS(d) = c.BCS(loadDay);
  c.Activity(d) = c.Activity(loadDay);
  c.HideCode(d) = c.HideCode(loadDay);
  c.ME(d) = c.ME(loadDay);
  c.DietCost(d) = c.DietCost(loadDay);
  c.NEm(d) = c.NEm(loadDay);
  c.NEg(d) = c.NEg(loadDay);
}

// A carried day repeats its load day; an ME it lacks comes from the net energies.
template <class Series>
void DatabaseSimulation::CarryDay(int32_t d, int32_t loadDay, long row, const DietColumns& k, const Series& c) {
  RepeatDay(d, loadDay, c);
  if (c.ME(d) == 0) {
    Step([&] { c.ME(d) = MEFromNE(c.NEm(d), c.NEg(d)); });
    Step([&] {
      if (YesNoOrNo(diets_.at(row, k.Ionophore))) c.NEm(d) = c.NEm(d) * kCarriedIonophoreNEm;
    });
  }
}

void DatabaseSimulation::BuildModelArrays(int32_t lastDay) {
  using namespace growth;
  auto& c = ctx_;
  const auto& s = in_.ModelSettings;
  for (long k = 1; k <= 5; ++k) c.EndPointDay(k) = 0;
  dataIn_.redim(0, InRow::kLast, 0, lastDay);
  dataOut_.redim(0, 34, 0, lastDay);
  const std::pair<long, const rt::DoubleArray*> rows[] = {
      {InRow::BCS, &c.DailyBCS},           {InRow::Wind, &c.DailyWind},
      {InRow::Tc, &c.DailyTc},             {InRow::RHC, &c.DailyRH},
      {InRow::HRS, &c.DailyHRS},           {InRow::Mud, &c.DailyMud},
      {InRow::ME, &c.DailyME},             {InRow::NEm, &c.DailyNEm},
      {InRow::NEg, &c.DailyNEg},           {InRow::RDMI, &c.DailyRelativeDMI},
      {InRow::HairCoat, &c.DailyHairCoatCode}, {InRow::Hair, &c.DailyHairDepth},
      {InRow::HideCode, &c.DailyHideCode}, {InRow::Activity, &c.DailyActivity},
      {InRow::DietCost, &c.DailyDietCost}, {InRow::Tp, &c.DailyTp}};
  // Filled in storage order (rows vary fastest): every series holds days 0 to lastDay.
  auto& cells = dataIn_.elements();
  const size_t height = InRow::kLast + 1;
  for (const auto& [row, series] : rows) {
    const auto& values = series->elements();
    if (values.size() != static_cast<size_t>(lastDay) + 1) rt::Raise(rt::kSubscriptOutOfRange);
    for (size_t d = 0; d < values.size(); ++d) cells[d * height + static_cast<size_t>(row)] = values[d];
  }

  settings_(Setting::Beef) = animal_.IsBeef;
  settings_(Setting::Bull) = animal_.IsBull;
  settings_(Setting::Dairy) = animal_.IsDairy;
  settings_(Setting::EBFBias) = c.BiasAdjustInitialEBF;
  settings_(Setting::EnvDMIAdjust) = environment_.adjustDMI;
  settings_(Setting::EnvNEmAdjust) = environment_.adjustNEm;
  settings_(Setting::MeanBWModel) = meanBodyWeight_;
  settings_(Setting::ObservedBW) = observedWeights_;
  settings_(Setting::CompositionNEg) = in_.Check21 == 1;
  settings_(Setting::REpPIG) = in_.Option12 == 0;
  settings_(Setting::TpAcclimatization) = environment_.tpAcclimatization;

  inVar_(InVarIndex::Days) = lastDay;
  inVar_(InVarIndex::Age) = animal_.AgeMonths;
  inVar_(InVarIndex::ImplantDMIFactor) = animal_.ImplantDMIFactor;
  inVar_(InVarIndex::HolsteinDMIFactor) = animal_.HolsteinDMIFactor;
  inVar_(InVarIndex::IonophoreDMIFactor) = ionophoreDMIFactor_;
  inVar_(InVarIndex::DressingDay) = 0;
  inVar_(InVarIndex::DressingPct) = 0;
  inVar_(InVarIndex::ObservedADG) = observedADG_;
  inVar_(InVarIndex::SRW) = s(10);
  inVar_(InVarIndex::AFSBW) = c.CurrentAFSBW;
  inVar_(InVarIndex::IonophoreNEmFactor) = ionophoreNEmFactor_;
  inVar_(InVarIndex::FixedDMI) = fixedDMI_;
  inVar_(InVarIndex::FatEfficiency) = s(11);
  inVar_(InVarIndex::ProteinEfficiency) = s(12);
  inVar_(InVarIndex::InitialEBF) = animal_.InitialEBF;
  inVar_(InVarIndex::MeanSBW) = 0;

  dataOut_(OutRow::SBW, 0) = c.InitialSBW;
  msg_.clear();
}

bool DatabaseSimulation::CallModel() {
  return Step([&] {
    ++ModelRuns;
    model_(inVar_, dataIn_, settings_, outVar_, dataOut_, bwMatrix_, msg_);
  });
}

void DatabaseSimulation::LogWarnings(const std::string& msg) {
  if (!msg.empty()) LogEntry(msg);
}

void DatabaseSimulation::CopyOutputs(int32_t lastDay) {
  using namespace growth::OutRow;
  auto& c = ctx_;
  const std::pair<long, rt::DoubleArray*> rows[] = {
      {SBW, &c.DailySBW}, {EqSBW, &c.DailyEqSBW}, {BFAF, &c.DailyBFAF}, {EqCW, &c.DailyEqCW},
      {DMI, &c.DailyDMI}, {FFM, &c.DailyFFM},     {SWG, &c.DailySWG},   {CWP, &c.DailyCWP},
      {CW, &c.DailyCW},   {EWG, &c.DailyEWG},     {EBF, &c.DailyEBF},   {YG, &c.DailyYG}};
  const auto& cells = dataOut_.elements();
  const size_t height = static_cast<size_t>(dataOut_.ubound(1)) + 1;
  if (static_cast<long>(cells.size()) < (lastDay + 1) * static_cast<long>(height)) rt::Raise(rt::kSubscriptOutOfRange);
  for (const auto& [row, series] : rows) {
    auto& values = series->elements();
    if (values.size() < static_cast<size_t>(lastDay) + 1) rt::Raise(rt::kSubscriptOutOfRange);
    for (size_t d = 0; d <= static_cast<size_t>(lastDay); ++d) values[d] = cells[d * height + static_cast<size_t>(row)];
  }
}

// What follows the model's call of one run (the model's warnings are logged already): end
// points over days 0 to `lastDay`, the dressing calibration, the economics over the same days,
// the daily economics table of a flagged animal (`tableDays` days) and the maturity degrees
// (searched on days 0 to `tableDays`).
void DatabaseSimulation::FinishRun(int32_t lastDay, int32_t tableDays, double observedHCW,
                                   const std::function<int32_t()>& backgroundDay) {
  auto& c = ctx_;
  Step([&] { CopyOutputs(lastDay); });

  if (in_.Check6[1] == 1) {
    Step([&] {
      // Every run of the animal starts from the limits the animal was read with.
      c.MinDesiredYG = animal_.MinDesiredYG;
      c.MaxDesiredYG = animal_.MaxDesiredYG;
      fatThreshold_ = ApplyYieldGradeConfidence(c, ConfidenceMultiplier(in_.Option7));
    });
  }
  Step([&] { c.EndPointDay(4) = backgroundDay(); });
  Step([&] { FindDatabaseEndPoints(c, lastDay, in_.Check6[1] == 1, fatThreshold_); });

  Step([&] {
    int cell = 0;
    int32_t day = 0;
    if (in_.Option8 == 0) {
      cell = 49;
      day = c.EndPointDay(1);
    } else if (in_.Option8 == 1) {
      cell = 50;
      day = c.EndPointDay(2);
    } else if (in_.Option8 == 2) {
      cell = 59;
      day = c.EndPointDay(5);
    }
    if (cell) CalibrateDressing(c, CellNumber(cell), day);
  });

  EconomicsArguments args;
  Step([&] {
    economics_.Size(lastDay);
    args.CW = &c.DailyCW;
    args.YG = &c.DailyYG;
    args.Days = lastDay;
    args.DressingPercent = &c.DailyCWP;
    args.ObservedHCW = observedHCW;
    args.SBW = &c.DailySBW;
    args.Animals = &c.DailyAnimals;
    args.DMI = &c.DailyDMI;
    args.DeathLossPercent = c.DeathLossPercent;
    args.DeathLossDays = c.DeathLossDays;
    args.DietCost = &c.DailyDietCost;
    args.PurchasePrice = c.PurchasePrice;
    args.YardageCharge = c.YardageCharge;
    args.FeedInterestRate = c.FeedInterestRate;
    args.CattleInterestRate = c.CattleInterestRate;
    args.TruckingCost = c.TruckingCost;
    args.ProcessingCost = c.ProcessingCost;
    args.MedicineCost = animal_.VetMedCost;
    args.OtherCost = animal_.OtherCosts;
    args.SaleCost = c.SaleCost;
    args.ApplyCarcassDiscounts = discounts_.CarcassWeight;
    args.MinCarcassWeight = c.MinCarcassWeight;
    args.MaxCarcassWeight = c.MaxCarcassWeight;
    args.UnderweightDiscount = c.UnderweightDiscount;
    args.OverweightDiscount = c.OverweightDiscount;
    args.ApplyYGDiscounts = discounts_.YieldGrade;
    args.MinDesiredYG = c.MinDesiredYG;
    args.MaxDesiredYG = c.MaxDesiredYG;
    args.LowerYGDiscount = c.LowerYGDiscount;
    args.GreaterYGDiscount = c.GreaterYGDiscount;
    args.SalePrice = animal_.SalePricePerKg;
    args.CarcassBasis = true;
    CalculateEconomics(args, economics_);
  });

  if (flag1_ && window_.ShowEconomics) {
    Step([&] {
      // The table shows both discounts; the zero discount values stand for a box not ticked.
      EconomicsArguments shown = args;
      shown.ApplyCarcassDiscounts = true;
      shown.ApplyYGDiscounts = true;
      window_.ShowEconomics(animalID_, tableDays, shown, economics_);
    });
  }

  maturity_.KleiberRatio = 0;
  if (in_.Check18 == 1) {
    Step([&] {
      maturity_.Gain.redim(0, 2);
      maturity_.FeedEfficiency.redim(0, 2);
      float tolerance = static_cast<float>(TextNumber(in_.Text7));
      FeefEfficiencySameMaturityDegree(tableDays, c.CurrentAFSBW, c.DailySBW, c.DailyCW, c.DailyDMI, c.DailyFFM,
                                       beginDegree_, endDegree_, maturity_.TotalDMI, maturity_.TotalFFM,
                                       maturity_.MeanFFM, maturity_.MeanDMI, maturity_.Gain,
                                       maturity_.FeedEfficiency, maturity_.KleiberRatio, maturity_.DegreeWeights,
                                       in_.Check20 == 1, in_.Check11 == 1, tolerance);
    });
    Step([&] {
      b_ = maturity_.Gain(0) != 0 ? (maturity_.MeanDMI - maturity_.MeanFFM) / maturity_.Gain(0) : 0.0;
    });
  }
}

}  // namespace ruvx
