// Feed requirement: for every weighing period of an animal, a run of the growth model from the
// animal's start to the period's date, with the gain observed over that span as its target;
// on request the intake is moved until the predicted gain meets the observed one. The
// predictions are written back into the period's own record.
#include <cmath>

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/UnitConv.h"
#include "app/shell/Helpers.h"
#include "app/shell/InterpolationStep.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "app/simulation/database/GrowthCurve.h"
#include "growth/TivaronModel.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

constexpr char kSwitchedToSpline[] = ". Could not converge DMI to a given ADG: switched to cubic spline automatically";
constexpr char kConvergenceFailed[] = ". Could not converge DMI to a given ADG: convergence failed";
constexpr char kClosestRunKept[] = "; the run whose ADG came closest to the observed ADG is kept (ADG ";

}  // namespace

void DatabaseSimulation::LogEntry(const std::string& text) {
  RunLog += "Animal: " + rt::Str(animalRecord_) + "\r\n" + text + "\r\n";
}

void DatabaseSimulation::CalculateFeedRequirement(long animal) {
  auto& c = ctx_;
  const auto& s = in_.ModelSettings;
  ReadAnimalIdentity(animal);
  OpenPeriods();
  ReadPenAnimalCount();
  if (!AnimalDatesInRange(animal, true)) return;
  fixedDMI_ = 0;
  meanBodyWeight_ = in_.Option2 == 0;

  // The growth days of every period first. A weighing before the start cannot be simulated, nor
  // a gain over no day: such a period (an arrival weight among them) is passed over with a line
  // in the log. It stays a point of the growth curve of the animal's other weighings, which is
  // always fitted to all the animal's weighings; a period without a weight is no point of it,
  // told once in the log.
  const long count = periods_.count();
  std::vector<int32_t> days(static_cast<size_t>(count), 0);
  std::vector<char> dated(static_cast<size_t>(count), 0);
  for (long period = 0; period < count; ++period) {
    dated[static_cast<size_t>(period)] = ReadGrowthDays(animal, period);
    days[static_cast<size_t>(period)] = growthDays_;
  }
  if (!AnimalRunsWithinBounds(days)) return;

  bool curveTold = false;
  for (long period = 0; period < count; ++period) {
    EndIfCancelled();
    growthDays_ = days[static_cast<size_t>(period)];
    if (!dated[static_cast<size_t>(period)]) {
      LogEntry(". " + PeriodName(period) + " not calculated: its growth days cannot be read");
      continue;
    }
    if (growthDays_ <= 0) {
      LogEntry(". " + PeriodName(period) + " skipped: " + NotAfterTheStart(growthDays_));
      continue;
    }
    // The growth curve of all the animal's weighings, the same for each of its periods.
    bool hasWeights = false;
    double growthConstant = 0;
    std::vector<long> withoutWeight;
    const bool fitted = Step([&] {
      withoutWeight.clear();
      bwMatrix_.redim(0, 2, 0, periods_.count());
      GrowthCurveAnalysis(c.InitialSBW, NumberOf(animals_.value(animal, "iDate")), periods_, s, bwMatrix_,
                          hasWeights, growthConstant, &withoutWeight);
    });
    if (fitted && !curveTold) {
      curveTold = true;
      for (long other : withoutWeight)
        LogEntry(". " + PeriodName(other) + " left out of the growth curve: it holds no body weight");
    }
    observedWeights_ = hasWeights && in_.Check19 == 1;

    ++PeriodsCalculated;
    if (const std::string missing = OpenPeriodDiets(period); !missing.empty()) {
      LogEntry(". " + PeriodName(period) + " not calculated: " + missing);
      // A date outside the calendar passes over the whole animal.
      if (missing == kDateOutsideCalendar) break;
      continue;
    }
    const int32_t lastDay = growthDays_;
    Step([&] { SizeSeries(lastDay); });
    Step([&] { dailyDate_(0) = StartDate(animal, period); });
    Step([&] { FirstDietFactors(); });
    FillEnvironment(lastDay);
    Step([&] { DayPass(RunKind::FeedRequirement, lastDay); });

    // What the period observed, in kg of shrunk weight: the period's own weight, carcass and
    // gain, each in the period's own units.
    double endSBW = 0, observedHCW = 0;
    observedADG_ = 0;
    Step([&] {
      const rt::Variant bw = PeriodValue(period, "PerBW");
      const rt::Variant hcw = PeriodValue(period, "HCW");
      const bool periodMetric = YesNoOrNo(PeriodValue(period, "Period.Metric"));
      const double carcass = hcw.isEmpty() || !(hcw.toDouble() > 0)
                                 ? 0.0
                                 : periodMetric ? hcw.toDouble() : UnitConv(hcw, kPoundsToKilograms, s);
      if (!bw.isEmpty() && bw.toDouble() > 0) {
        endSBW = ConvertToShrunkBW(bw.toDouble(), 0, YesNoOf(PeriodValue(period, "IspBWShrunk")), false, s);
        if (!periodMetric) endSBW = UnitConv(endSBW, kPoundsToKilograms, s);
      } else {
        endSBW = carcass > 0 ? ConvertToShrunkBW(0, carcass, false, true, s) : 0.0;
      }
      observedHCW = carcass;
      const rt::Variant oADG = PeriodValue(period, "oADG");
      if (!oADG.isEmpty() && oADG.toDouble() > 0 && !(endSBW > 0)) {
        double gain = ObservedADGIsShrunk ? oADG.toDouble() : oADG.toDouble() * s(13);
        if (!periodMetric) gain = UnitConv(gain, kPoundsToKilograms, s);
        observedADG_ = gain;
      } else if (endSBW > 0) {
        observedADG_ = rt::Div(endSBW - c.InitialSBW, lastDay);
      } else {
        observedADG_ = 0;
      }
    });

    const bool ran = ConvergeIntake(lastDay);
    if (window_.ShowSearchPicture) window_.ShowSearchPicture(1);
    if (!ran) {
      // Nothing of another run stands for the period's results: its record keeps what it held.
      LogEntry(". " + PeriodName(period) + " not calculated: " + kModelDidNotRun);
      continue;
    }
    // An intake that is not above 0 (weighings whose curve the animal cannot have grown along)
    // would be a negative feed requirement, share of the pen's feed and cost: the period is
    // asked about naming the animal, and after Ignore keeps what its record held.
    if (!Step([&] { CheckIntake(period); })) {
      LogEntry(". " + PeriodName(period) + " not calculated: " + kNoPositiveIntake);
      continue;
    }
    Step([&] { meanFFM_ = outVar_(growth::OutVarIndex::MeanFFM); });
    // Day 0 is the animal's state at the start: the intake the model gives it (its mean-weight
    // mode does) is eaten on no day of the period. The economics then count days 1 to the last,
    // as the period's predicted total intake and feed cost do.
    Step([&] { dataOut_(growth::OutRow::DMI, 0) = 0; });
    FinishRun(lastDay, lastDay, observedHCW, [&] { return DesiredDaysOnFeed(lastDay); });
    WritePeriod(period, growthConstant);
  }
  observedADG_ = 0;
  observedWeights_ = meanBodyWeight_ = false;
  bwMatrix_.erase();
}

void DatabaseSimulation::CheckIntake(long period) {
  if (meanDMI_ > 0 && totalDMI_ > 0) return;
  rt::Raise(rt::kInvalidCall, "",
            "Animal " + animalID_ + ", " + PeriodName(period) + ": the predicted intake of " +
                rt::Format(meanDMI_, "0.00") + " kg/d is not positive; check the animal's weighings and their units");
}

// "Desired days on feed" (InputCell 38): the backgrounding day of a period, or the period's last
// day when the box asks for more. An empty box reads 0; a text that is no number is a type
// mismatch, asked about once in a run.
int32_t DatabaseSimulation::DesiredDaysOnFeed(int32_t lastDay) {
  if (desiredDaysUnreadable_) return ctx_.EndPointDay(4);
  const std::string text = in_.Cell(38);
  double days = 0;
  if (!text.empty() && !rt::ParseNumber(text, days)) {
    desiredDaysUnreadable_ = true;
    rt::Raise(rt::kTypeMismatch);
  }
  const int32_t whole = rt::CLng(days);
  return whole < lastDay ? whole : lastDay;
}

void DatabaseSimulation::KeepIfClosest(ClosestRun& closest, int32_t lastDay) {
  const double gap = std::fabs(observedADG_ - adg_);
  if (closest.gap >= 0 && !(gap < closest.gap)) return;
  Step([&] {
    closest.outVar = outVar_;
    closest.dataOut = dataOut_;
    closest.relativeDMI.redim(0, lastDay);
    for (int32_t d = 0; d <= lastDay; ++d) closest.relativeDMI(d) = ctx_.DailyRelativeDMI(d);
    closest.gap = gap;
  });
}

void DatabaseSimulation::RestoreRun(const ClosestRun& closest, int32_t lastDay) {
  if (closest.gap < 0) return;
  Step([&] {
    outVar_ = closest.outVar;
    dataOut_ = closest.dataOut;
    for (int32_t d = 0; d <= lastDay; ++d) {
      ctx_.DailyRelativeDMI(d) = closest.relativeDMI(d);
      dataIn_(growth::InRow::RDMI, d) = closest.relativeDMI(d);
    }
    adg_ = outVar_(growth::OutVarIndex::ADG);
    meanDMI_ = outVar_(growth::OutVarIndex::MeanDMI);
  });
}

// The model's runs of one period: the first with the diets' relative intake, then, when asked,
// one common relative intake moved by the interpolation step until the predicted gain is within
// the tolerance of the observed one. A search that fails keeps the run whose gain came closest
// to the observed one: its intake, not that of the last try, is the period's requirement.
bool DatabaseSimulation::ConvergeIntake(int32_t lastDay) {
  using namespace growth;
  if (!Step([&] { BuildModelArrays(lastDay); }) || !CallModel()) return false;
  if (!msg_.empty()) LogEntry(msg_);
  Step([&] {
    adg_ = outVar_(OutVarIndex::ADG);
    meanDMI_ = outVar_(OutVarIndex::MeanDMI);
  });

  const bool search = in_.Option2 == 1 && !in_.Text1.empty() && !in_.Text2.empty() && observedADG_ > 0;
  if (search) {
    rt::DoubleArray rdmiHistory(0, 0), adgHistory(0, 0);
    if (window_.ShowSearchPicture) window_.ShowSearchPicture(2);
    int32_t method = in_.Option3 >= 0 && in_.Option3 <= 3 ? in_.Option3 + 1 : kInterpolateSecant;
    double trial = 100;
    int32_t count = 0;
    ClosestRun closest;
    KeepIfClosest(closest, lastDay);
    for (;;) {
      EndIfCancelled();
      double tolerance = 0, maximum = 0;
      bool converged = false;
      Step([&] {
        tolerance = BoxNumber(in_.Text1);
        converged = std::fabs(observedADG_ - adg_) <= tolerance;
      });
      if (converged) break;
      Step([&] { maximum = BoxNumber(in_.Text2); });
      const bool exceeded = count > maximum;
      bool stepped = false;
      Step([&] { stepped = InterpolateValue(trial, adg_, observedADG_, trial, rdmiHistory, adgHistory, method); });
      if (!stepped || exceeded) {
        if (method == kInterpolateCubicSpline) {
          RestoreRun(closest, lastDay);
          LogEntry(std::string(kConvergenceFailed) + kClosestRunKept + rt::Format(adg_, "0.0000") + " kg/d, observed " +
                   rt::Format(observedADG_, "0.0000") + " kg/d)");
          break;
        }
        method = kInterpolateCubicSpline;
        count = 0;
        trial = 100;
        rdmiHistory.redim(0, 0);
        adgHistory.redim(0, 0);
        LogEntry(kSwitchedToSpline);
      }
      ++count;
      Step([&] {
        for (int32_t d = 0; d <= lastDay; ++d) {
          ctx_.DailyRelativeDMI(d) = trial;
          dataIn_(InRow::RDMI, d) = trial;
        }
      });
      // The model appends to its warnings of the period's earlier runs.
      if (!CallModel()) return false;
      if (!msg_.empty()) LogEntry(msg_);
      Step([&] {
        adg_ = outVar_(OutVarIndex::ADG);
        meanDMI_ = outVar_(OutVarIndex::MeanDMI);
      });
      KeepIfClosest(closest, lastDay);
    }
  }
  Step([&] {
    adg_ = outVar_(OutVarIndex::ADG);
    meanDMI_ = outVar_(OutVarIndex::MeanDMI);
    totalDMI_ = outVar_(OutVarIndex::TotalDMI);
    totalFeedCost_ = outVar_(OutVarIndex::TotalFeedCost);
  });
  return true;
}

// The period's predictions into its own record; fields a pass does not write keep their values.
void DatabaseSimulation::WritePeriod(long period, double growthConstant) {
  const int32_t n = growthDays_;
  double key = 0;
  bool metric = false;
  Step([&] {
    key = NumberOf(periods_.value(period, "PeriodRecord"));
    // The record's units as the period's row read them in this pen's transaction, else as the
    // record holds them.
    metric = YesNoOrNo(PeriodValue(period, "Period.Metric"));
  });
  Fields fields;
  AddFatFigures(fields, n);
  Intake intake;
  intake.meanDMI = [&] { return meanDMI_; };
  intake.totalDMI = [&] { return totalDMI_; };
  intake.adg = [&] { return adg_; };
  if (adg_ > 0)
    intake.feedEfficiency = [&] {
      return in_.Check11 == 1 && meanDMI_ > 0 ? 1000 * adg_ / meanDMI_ : meanDMI_ / adg_;
    };
  intake.growthConstant = growthConstant;
  intake.feedCost = [&] { return in_.Option2 == 0 ? totalFeedCost_ : economics_.CumulativeFeedCost(n); };
  AddRunFigures(fields, n, metric, intake);
  Step([&] { UpdateRecord("Period", "PeriodRecord", key, fields); });
}

}  // namespace ruvx
