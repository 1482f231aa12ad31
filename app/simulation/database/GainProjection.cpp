// Gain projection: one run of the growth model over the animal's whole feeding, or one run per
// weighing period (each from the animal's start date), and one Projection record per run at
// the end point the window names (or, period by period, on the period's date).
#include "app/growing/DatabaseHelpers.h"
#include "app/growing/PeriodWeighing.h"
#include "app/growing/UnitConv.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"

namespace ruvx {

std::string DatabaseSimulation::OpenDiets(const char* query, const db::Params& params) {
  bool read = false;
  Step([&] {
    read = false;
    diets_ = QueryRows();
    // What the run reads of an animal's diets: the schedule, the day values, the weighing a
    // period ends with, the identity of the projection.
    static const std::vector<std::string> kFields = {
        "Days",        "Animal.iDate", "Diet.iDate", "RDMI",          "BCS",           "Activity",
        "HideCode",    "Diet.Metric",  "Me",         "DietCost",      "NEm",           "NEg",
        "Ionophore",   "PerDate",      "oDMI",       "PerBW",         "HCW",           "IspBWShrunk",
        "oADG",        "Period.Metric", "animal.metric", "OwnerRecord", "Sex"};
    diets_ = ReadStored(query, params, &kFields);
    read = true;
    // A run without diets has nothing to feed: asked about as the move to its first diet.
    if (diets_.empty()) RaiseNoCurrentRecord();
  });
  if (diets_.empty()) return read ? "there is no diet" : "the diets cannot be read";
  const bool inRange = Step([&] {
    const int date = diets_.column("Diet.iDate"), start = diets_.column("Animal.iDate");
    for (long row = 0; row < diets_.count(); ++row) {
      if (start >= 0) CheckDate(diets_.at(row, start), "The start date");
      if (date >= 0) CheckDate(diets_.at(row, date), "The start date of a diet");
    }
  });
  if (inRange) return "";
  diets_ = QueryRows();
  return kDateOutsideCalendar;
}

std::string DatabaseSimulation::OpenPeriodDiets(long period) {
  double periodDate = 0;
  Step([&] { periodDate = NumberOf(periods_.value(period, "PerDate")); });
  return OpenDiets("SelectPenAnimalPeriodDiet", db::Params()
                                             .set("PenRecordID", currentPenID_)
                                             .set("AnimalRecordID", animalRecord_)
                                             .set("PeriodDate", periodDate));
}

int32_t DatabaseSimulation::SumDietDays() {
  int days = -1;
  Step([&] { days = diets_.column("Days"); });
  int32_t sum = 0;
  for (long r = 0; r < diets_.count(); ++r) Step([&] { sum = rt::CLng(sum + NumberOf(diets_.at(r, days))); });
  return sum;
}

bool DatabaseSimulation::ReadGrowthDays(long animal, long period) {
  // Nothing of an earlier period or animal stands for days that cannot be read.
  growthDays_ = 0;
  return Step([&] {
    growthDays_ = rt::CLng(NumberOf(periods_.value(period, "PerDate")) - StartDate(animal, period));
  });
}

bool DatabaseSimulation::RunModel(int32_t lastDay) {
  if (!Step([&] { BuildModelArrays(lastDay); }) || !CallModel()) return false;
  LogWarnings(msg_);
  return true;
}

void DatabaseSimulation::ProjectWholeFeeding(long animal) {
  auto& c = ctx_;
  meanBodyWeight_ = observedWeights_ = false;
  observedADG_ = fixedDMI_ = 0;
  if (!AnimalDatesInRange(animal, false)) return;
  c.SimulationDays = 0;
  const std::string missing =
      OpenDiets("SelectPenAnimalDiet", db::Params().set("PenRecordID", currentPenID_).set("AnimalRecordID", animalRecord_));
  if (!missing.empty()) {
    LogEntry(". Feeding not calculated: " + missing);
    return;
  }
  const int32_t sum = SumDietDays();
  Step([&] { c.SimulationDays = rt::CLng(MaxOf(static_cast<double>(sum), TextNumber(in_.Text3))); });
  const int32_t lastDay = c.SimulationDays;
  // A start that cannot be read leaves day 0 at 0, as the cleared series hold it.
  double start = 0;
  const bool started = Step([&] {
    const rt::Variant& date = diets_.value(0, "Animal.iDate");
    start = date.isEmpty() ? rt::DateTime::Now().dayNumber() : NumberOf(date);
  });
  const RunSpan run{lastDay, started ? std::optional<double>(start) : std::nullopt};
  if (!Step([&] { CheckRun(run); })) {
    LogEntry(std::string(". Feeding not calculated: ") + RunBeyondBounds(run));
    return;
  }
  Step([&] { SizeSeries(lastDay); });
  Step([&] { dailyDate_(0) = start; });
  Step([&] { FirstDietFactors(); });
  FillEnvironment(lastDay);
  Step([&] { DayPass(RunKind::WholeFeeding, lastDay); });
  if (!RunModel(lastDay)) {
    LogEntry(std::string(". Feeding not calculated: ") + kModelDidNotRun);
    return;
  }
  FinishRun(lastDay, lastDay, 0, [&] {
    const double v = CellNumber(7);
    return v < lastDay ? rt::CLng(v) : lastDay;
  });
  int32_t recordDay = 0;
  Step([&] { recordDay = ctx_.EndPointDay(RecordEndPoint()); });
  WriteProjection(recordDay, diets_, currentDiet_);
}

void DatabaseSimulation::ProjectPeriods(long animal) {
  auto& c = ctx_;
  meanBodyWeight_ = observedWeights_ = false;
  observedADG_ = 0;
  if (!AnimalDatesInRange(animal, true)) return;

  // Every period's run is read and measured before any is simulated: one too long, or past the
  // calendar, passes over the whole animal before anything of it is laid out or written. The
  // diets read for the measure are kept for the run, but for an animal whose diets would take
  // much memory, whose runs read them again.
  struct PeriodRun {
    std::string passedOver;  // the log's line for a period that is not run
    int32_t growthDays = 0;
    RunSpan span;
    std::optional<QueryRows> diets;
  };
  constexpr long kMostKeptDietValues = 1L << 20;
  long keptDietValues = 0;
  std::vector<PeriodRun> runs(static_cast<size_t>(periods_.count()));
  for (long period = 0; period < periods_.count(); ++period) {
    EndIfCancelled();
    PeriodRun& run = runs[static_cast<size_t>(period)];
    c.SimulationDays = 0;
    const bool dated = ReadGrowthDays(animal, period);
    run.growthDays = growthDays_;
    // Recorded on the period's date, a weighing on or before the start (an arrival weight)
    // has no day to record: passed over, before its run.
    if (dated && in_.Check22 == 1 && growthDays_ <= 0) {
      run.passedOver = ". " + PeriodName(period) + " skipped: " + NotAfterTheStart(growthDays_);
      continue;
    }
    if (const std::string missing = OpenPeriodDiets(period); !missing.empty()) {
      run.passedOver = ". " + PeriodName(period) + " not calculated: " + missing;
      // A date outside the calendar passes over the whole animal.
      if (missing == kDateOutsideCalendar) {
        LogEntry(run.passedOver);
        return;
      }
      continue;
    }
    const int32_t sum = SumDietDays();
    Step([&] {
      // Every period's run reaches at least the period's date.
      c.SimulationDays = rt::CLng(
          MaxOf(MaxOf(static_cast<double>(growthDays_) + 1, static_cast<double>(sum)), TextNumber(in_.Text3)));
    });
    run.span.lastDay = c.SimulationDays;
    double start = 0;
    if (Step([&] { start = StartDate(animal, period); })) run.span.start = start;
    const long values = diets_.count() * (diets_.empty() ? 0 : diets_.row(0).fieldCount());
    if (keptDietValues + values <= kMostKeptDietValues) {
      keptDietValues += values;
      run.diets = std::move(diets_);
    }
    diets_ = QueryRows();
  }
  std::vector<RunSpan> spans;
  for (const PeriodRun& run : runs)
    if (run.passedOver.empty()) spans.push_back(run.span);
  if (!AnimalRunsWithinBounds(spans)) return;

  for (long period = 0; period < periods_.count(); ++period) {
    EndIfCancelled();
    PeriodRun& run = runs[static_cast<size_t>(period)];
    if (!run.passedOver.empty()) {
      LogEntry(run.passedOver);
      continue;
    }
    growthDays_ = run.growthDays;
    if (run.diets) {
      diets_ = std::move(*run.diets);
      run.diets.reset();
    } else if (const std::string missing = OpenPeriodDiets(period); !missing.empty()) {
      LogEntry(". " + PeriodName(period) + " not calculated: " + missing);
      if (missing == kDateOutsideCalendar) return;
      continue;
    }
    const int32_t lastDay = c.SimulationDays = run.span.lastDay;
    Step([&] { SizeSeries(lastDay); });
    // Day 0 of the run; 0 for a start that cannot be read.
    Step([&] { dailyDate_(0) = run.span.start.value_or(0); });
    Step([&] { FirstDietFactors(); });
    FillEnvironment(lastDay);
    Step([&] { DayPass(RunKind::PeriodProjection, lastDay); });
    fixedDMI_ = 0;
    Step([&] {
      if (in_.Check24 != 1) return;
      // The period's own observed intake, in the period's own units.
      const rt::Variant observed = PeriodValue(period, "oDMI");
      if (observed.isEmpty()) return;
      fixedDMI_ = PeriodIsMetric(PeriodValue(period, "Period.Metric"))
                      ? observed.toDouble()
                      : UnitConv(observed, kPoundsToKilograms, in_.ModelSettings);
    });
    const bool ran = RunModel(lastDay);
    fixedDMI_ = 0;
    if (!ran) {
      LogEntry(". " + PeriodName(period) + " not calculated: " + kModelDidNotRun);
      continue;
    }
    FinishRun(lastDay, growthDays_, 0, [&] {
      const int32_t v = rt::CLng(CellNumber(7));
      return v < lastDay ? v : lastDay;
    });
    int32_t recordDay = 0;
    Step([&] {
      recordDay = ctx_.EndPointDay(RecordEndPoint());
      if (in_.Check22 == 1 && growthDays_ <= lastDay) recordDay = growthDays_;
    });
    WriteProjection(recordDay, periods_, period);
  }
}

// The end point whose day a Projection record holds.
int DatabaseSimulation::RecordEndPoint() const {
  switch (in_.Option11) {
    case 0: return 1;
    case 1: return 2;
    case 2: return 3;
    case 3: return 4;
    default: return 5;
  }
}

void DatabaseSimulation::WriteProjection(int32_t r, const QueryRows& identity, long identityRow) {
  // An end point the run did not reach gives no record; the run's end names the animal.
  if (r < 1) {
    if (noEndPoint_.empty() || noEndPoint_.back() != animalID_) noEndPoint_.push_back(animalID_);
    return;
  }
  const auto& e = economics_;
  Fields fields;
  fields.emplace_back("AnimalRecord", static_cast<double>(animalRecord_));
  fields.emplace_back("PenID", static_cast<double>(currentPenID_));
  Step([&] { fields.emplace_back("OwnerRecord", identity.value(identityRow, "OwnerRecord")); });
  Step([&] { fields.emplace_back("Sex", identity.value(identityRow, "Sex")); });
  AddFatFigures(fields, r);

  bool metric = false;
  Step([&] { metric = YesNoOrNo(identity.value(identityRow, "animal.metric")); });
  fields.emplace_back("Metric", metric ? 1.0 : 0.0);
  Intake intake;
  intake.meanDMI = [&] { return rt::Div(e.CumulativeDMI(r), r); };
  intake.totalDMI = [&] { return e.CumulativeDMI(r); };
  intake.adg = [&] { return e.ADG(r); };
  intake.feedEfficiency = [&] {
    const double ratio = e.FeedEfficiency(r);
    return in_.Check11 == 1 && ratio != 0 ? 1000 / ratio : ratio;
  };
  intake.feedCost = [&] { return e.CumulativeFeedCost(r); };
  // A run lasts at least "Minimum simulation days", mostly past the record's day: what the
  // record says of the animal's maintenance, growth rate and break-even is taken over its own
  // days, 1 to r (the gain from day 0), as the model takes its run's over days 1 to its last, so
  // that a longer run leaves a record alone.
  intake.meanFFM = [&] {
    double sum = 0;
    for (int32_t d = 1; d <= r; ++d) sum = rt::Chk(sum + ctx_.DailyFFM(d));
    return rt::Div(sum, r);
  };
  intake.kleiberADG = [&] {
    const double gain = rt::Div(rt::Chk(ctx_.DailySBW(r) - ctx_.DailySBW(0)), r);
    return gain >= 0 ? gain : 0.0;
  };
  // The first day whose net return changes its sign; none when that day lies after the record's.
  intake.breakEvenDay = e.BreakEvenDay <= r ? e.BreakEvenDay : 0;
  AddRunFigures(fields, r, metric, intake);
  Step([&] { InsertRecord("Projection", fields); });
}

}  // namespace ruvx
