// Feed requirement: for every weighing period of an animal, a run of the growth model from the
// animal's start to the period's date, with the gain observed over that span as its target;
// on request the intake is moved until the predicted gain meets the observed one. The
// predictions are written back into the period's own record.
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/PeriodWeighing.h"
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
constexpr char kSplineFixesTheGain[] =
    "With \"Interpolate BW data using cubic spline method?\" ticked, the weighings fix the gain of each period they "
    "drive, whatever the animal eats: the intake of such a period is computed by mean body weight on its observed "
    "gain, and the run's log names the periods.";
// The most lines the notice at the end of a run names; the log names them all.
constexpr size_t kMostToldLines = 20;

std::string Kilograms(double kg) { return rt::Format(kg, "0.0") + " kg"; }

std::string Gain(double kg) { return rt::Format(kg, "0.0000") + " kg/d"; }

// The search's history of (intake, gain) pairs cut to its latest kSearchPairs.
void KeepLatestPairs(rt::DoubleArray& rdmi, rt::DoubleArray& adg) {
  const long count = rdmi.ubound() + 1;
  if (count <= kSearchPairs) return;
  for (rt::DoubleArray* history : {&rdmi, &adg}) {
    auto& pairs = history->elements();
    pairs.erase(pairs.begin(), pairs.begin() + (count - kSearchPairs));
    history->redimPreserve(0, kSearchPairs - 1);
  }
}

}  // namespace

void DatabaseSimulation::LogEntry(const std::string& text) {
  RunLog += "Animal: " + rt::Str(animalRecord_) + "\r\n" + text + "\r\n";
}

void DatabaseSimulation::Tell(const std::string& line) {
  if (toldLines_.size() < kMostToldLines)
    toldLines_.push_back(line);
  else
    ++toldUntold_;
}

bool DatabaseSimulation::ReadAnimalWeighings(std::vector<PeriodWeighing>& weighings, std::vector<double>& dates) {
  const long count = periods_.count();
  return Step([&] {
    weighings.assign(static_cast<size_t>(count), PeriodWeighing());
    dates.assign(static_cast<size_t>(count), 0);
    std::string unreadable;
    int number = 0;
    for (long period = 0; period < count; ++period) {
      PeriodWeighing& w = weighings[static_cast<size_t>(period)];
      // The record's fields; one the record does not give cannot be read either.
      std::map<std::string, std::optional<rt::Variant>> fields;
      auto field = [&](const char* name) -> const std::optional<rt::Variant>& {
        auto& value = fields[name];
        try {
          value = PeriodValue(period, name);
        } catch (const rt::Error&) {
          value.reset();
        }
        return value;
      };
      const auto& bw = field("PerBW");
      const auto& metric = field("Period.Metric");
      const auto& shrunk = field("IspBWShrunk");
      const char* missing = !bw ? "PerBW" : !metric ? "Metric" : !shrunk ? "IspBWShrunk" : nullptr;
      rt::Variant shown;  // the value that cannot be read
      if (missing) {
        w.unreadable = missing;
      } else {
        w = ReadPeriodWeighing(*bw, *metric, *shrunk);
        if (w.unreadable) shown = *fields[std::string(w.unreadable) == "Metric" ? "Period.Metric" : w.unreadable];
      }
      // A weight is a point of the animal's curve on its date.
      if (!w.unreadable && w.weight) {
        const auto& date = field("PerDate");
        double serial = 0;
        if (date && (date->isNumber() ? (serial = date->toDouble(), true) : rt::ParseNumber(date->toText(), serial))) {
          dates[static_cast<size_t>(period)] = serial;
        } else {
          w.unreadable = "PerDate";
          if (date) shown = *date;
          else missing = w.unreadable;
        }
      }
      if (!w.unreadable) continue;
      if (!number) number = missing || shown.isEmpty() ? kInvalidUseOfNull : rt::kTypeMismatch;
      unreadable += (unreadable.empty() ? "" : "; ") + PeriodName(period) + ": its " + w.unreadable + " " +
                    (missing ? "cannot be read" : UnreadableWords(shown));
    }
    if (!unreadable.empty())
      rt::Raise(number, "",
                "Animal " + animalID_ + ", " + unreadable +
                    ". Such a weighing can be read neither as a point of the animal's growth curve nor as the "
                    "gain of its period");
  });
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

  // Every weighing of the animal read once, in one reading that its growth curve, its period's
  // gain and the period's record share. One that cannot be read is asked about once for the
  // animal; Ignore leaves it out of the curve, and its period is not calculated.
  std::vector<PeriodWeighing> weighings;
  std::vector<double> dates;
  ReadAnimalWeighings(weighings, dates);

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

  // The growth curve of all the animal's weighings, the same for each of its periods: fitted
  // once, at the first period that is run.
  bool curveFitted = false, curveRead = false, hasWeights = false;
  double growthConstant = 0;
  auto fitCurve = [&] {
    curveRead = true;
    std::vector<CurvePoint> points;
    std::vector<long> withoutWeight;
    curveFitted = Step([&] {
      points.clear();
      withoutWeight.clear();
      const double start = NumberOf(animals_.value(animal, "iDate"));
      for (long period = 0; period < count; ++period) {
        const PeriodWeighing& w = weighings[static_cast<size_t>(period)];
        if (w.unreadable) continue;
        if (!w.weight) {
          withoutWeight.push_back(period);
          continue;
        }
        points.push_back({dates[static_cast<size_t>(period)] - start, w.CurveKilograms(s)});
      }
      bwMatrix_.redim(0, 2, 0, count);
      GrowthCurveAnalysis(c.InitialSBW, points, bwMatrix_, hasWeights, growthConstant);
      // The model's spline needs every point on a day of its own: points that share one stand as
      // their mean, and the user is told. The growth constant is fitted to the weighings as
      // they were recorded.
      if (hasWeights && in_.Check19 == 1) {
        for (const JoinedDay& joined : JoinPointsOfOneDay(bwMatrix_, start)) {
          std::string weights;
          for (size_t i = 0; i < joined.kg.size(); ++i)
            weights += (i == 0 ? "" : i + 1 == joined.kg.size() ? " and " : ", ") + Kilograms(joined.kg[i]);
          // The initial point stands on the day after the start.
          const bool withStart = joined.date == std::floor(start + 1);
          const std::string line = (withStart ? "the start's weight and the weighing of " : "the weighings of ") +
                                   rt::DateText(joined.date) + " (" + weights +
                                   " shrunk) stand as one point of the growth curve, at their mean " +
                                   Kilograms(joined.meanKg);
          LogEntry(". " + std::string(1, static_cast<char>(std::toupper(line[0]))) + line.substr(1));
          Tell("Animal " + animalID_ + ": " + line + ".");
        }
        // A single point left is no curve: the weighings then do not drive the runs.
        if (bwMatrix_.ubound(2) < 1) {
          hasWeights = false;
          LogEntry(". Its weighings leave one point of the growth curve: they do not drive its runs");
          Tell("Animal " + animalID_ + ": its weighings leave one point of the growth curve, which then does not "
               "drive its runs.");
        }
      }
    });
    for (long other : withoutWeight)
      LogEntry(". " + PeriodName(other) + " left out of the growth curve: it holds no body weight");
  };

  for (long period = 0; period < count; ++period) {
    EndIfCancelled();
    growthDays_ = days[static_cast<size_t>(period)];
    const PeriodWeighing& weighing = weighings[static_cast<size_t>(period)];
    if (!dated[static_cast<size_t>(period)]) {
      LogEntry(". " + PeriodName(period) + " not calculated: its growth days cannot be read");
      continue;
    }
    if (growthDays_ <= 0) {
      LogEntry(". " + PeriodName(period) + " skipped: " + NotAfterTheStart(growthDays_));
      continue;
    }
    if (!curveRead) fitCurve();
    if (weighing.unreadable) {
      LogEntry(". " + PeriodName(period) + " not calculated: its " + weighing.unreadable + " cannot be read");
      continue;
    }
    if (!curveFitted) {
      LogEntry(". " + PeriodName(period) + " not calculated: the animal's growth curve cannot be fitted");
      continue;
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
    observedGain_ = false;
    Step([&] {
      const rt::Variant hcw = PeriodValue(period, "HCW");
      const bool periodMetric = weighing.metric;
      const double carcass = hcw.isEmpty() || !(hcw.toDouble() > 0)
                                 ? 0.0
                                 : periodMetric ? hcw.toDouble() : UnitConv(hcw, kPoundsToKilograms, s);
      if (weighing.weight)
        endSBW = weighing.ShrunkKilograms(s);
      else
        endSBW = carcass > 0 ? ConvertToShrunkBW(0, carcass, false, true, s) : 0.0;
      observedHCW = carcass;
      const rt::Variant oADG = PeriodValue(period, "oADG");
      if (!oADG.isEmpty() && oADG.toDouble() > 0 && !(endSBW > 0)) {
        double gain = ObservedADGIsShrunk ? oADG.toDouble() : oADG.toDouble() * s(13);
        if (!periodMetric) gain = UnitConv(gain, kPoundsToKilograms, s);
        observedADG_ = gain;
        observedGain_ = true;
      } else if (endSBW > 0) {
        observedADG_ = rt::Div(endSBW - c.InitialSBW, lastDay);
        observedGain_ = true;
      } else {
        observedADG_ = 0;
      }
    });

    const bool ran = ConvergeIntake(lastDay, period);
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
    WritePeriod(period, growthConstant, weighing.metric);
  }
  observedADG_ = 0;
  observedGain_ = false;
  observedWeights_ = meanBodyWeight_ = periodByMeanBodyWeight_ = false;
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

// The period's run in the model's mean-body-weight mode, as the mode "By mean body weight?"
// makes it: the energy and intake the observed gain needs at the diets' own relative intake,
// and a weight that follows that gain from the start to the period's date.
bool DatabaseSimulation::RunByMeanBodyWeight(int32_t lastDay, const rt::DoubleArray& dietsRelativeDMI) {
  periodByMeanBodyWeight_ = true;
  const bool kept = meanBodyWeight_;
  meanBodyWeight_ = true;
  const bool ran = Step([&] {
    ctx_.DailyRelativeDMI = dietsRelativeDMI;
    BuildModelArrays(lastDay);
  }) && CallModel();
  meanBodyWeight_ = kept;
  if (!ran) return false;
  if (!msg_.empty()) LogEntry(msg_);
  return true;
}

// The model's runs of one period: the first with the diets' relative intake, then, when asked,
// one common relative intake moved by the interpolation step until the predicted gain is within
// the tolerance of the observed one. An observed loss, which no intake of the search can give, a
// gain the search does not reach, and a gain the weighings' spline fixes whatever the intake, are
// computed as the mean-body-weight mode computes them: the period's figures then follow what was
// observed, with the intake its gain needs, and the user is told which periods those are.
bool DatabaseSimulation::ConvergeIntake(int32_t lastDay, long period) {
  using namespace growth;
  periodByMeanBodyWeight_ = meanBodyWeight_;
  const rt::DoubleArray dietsRelativeDMI = ctx_.DailyRelativeDMI;
  if (!Step([&] { BuildModelArrays(lastDay); }) || !CallModel()) return false;
  if (!msg_.empty()) LogEntry(msg_);
  Step([&] {
    adg_ = outVar_(OutVarIndex::ADG);
    meanDMI_ = outVar_(OutVarIndex::MeanDMI);
  });

  const bool converging = in_.Option2 == 1 && observedGain_;
  std::string byMeanBodyWeight;  // why the period is computed by mean body weight
  if (converging && !(observedADG_ > 0)) {
    byMeanBodyWeight = "the observed gain of " + Gain(observedADG_) + (observedADG_ < 0 ? " is a loss" : " is none") +
                       ", which no intake of the search can give";
    LogEntry(". " + PeriodName(period) + ": " + byMeanBodyWeight + "; computed by mean body weight");
  }
  // Along the cubic spline of the weighings a run gains what was observed whatever it eats: its
  // intake is the diets' own, which the search would take for the requirement at once.
  const bool fixedBySpline = converging && observedADG_ > 0 && observedWeights_;
  if (fixedBySpline) {
    LogEntry(". " + PeriodName(period) + ": its weighings fix its gain along the cubic spline; computed by mean body "
             "weight");
    if (!splineTold_) Tell(kSplineFixesTheGain);
    splineTold_ = true;
  }
  // The window refused a tolerance or a limit the search cannot use (CheckOptions).
  const bool search = converging && observedADG_ > 0 && !observedWeights_;
  if (search) {
    rt::DoubleArray rdmiHistory(0, 0), adgHistory(0, 0);
    if (window_.ShowSearchPicture) window_.ShowSearchPicture(2);
    int32_t method = in_.Option3 >= 0 && in_.Option3 <= 3 ? in_.Option3 + 1 : kInterpolateSecant;
    const double tolerance = TextNumber(in_.Text1), maximum = TextNumber(in_.Text2);
    double trial = 100;
    int32_t count = 0;
    for (;;) {
      EndIfCancelled();
      if (std::fabs(observedADG_ - adg_) <= tolerance) break;
      const bool exceeded = count > maximum;
      bool stepped = false;
      Step([&] { stepped = InterpolateValue(trial, adg_, observedADG_, trial, rdmiHistory, adgHistory, method); });
      // Each step interpolates through the latest pairs alone: a step through all the pairs of a
      // long search would cost more with every run, and a polynomial through them all would
      // swing far between them.
      KeepLatestPairs(rdmiHistory, adgHistory);
      if (!stepped || exceeded) {
        if (method == kInterpolateCubicSpline) {
          byMeanBodyWeight = "the search for the intake did not reach the observed gain of " + Gain(observedADG_) +
                             " (its last run gained " + Gain(adg_) + ")";
          LogEntry(std::string(kConvergenceFailed) + "; " + PeriodName(period) +
                   " is computed by mean body weight (observed ADG " + Gain(observedADG_) + ")");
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
      // Each run's own warnings: the model appends to what MSG holds, and a search that logged
      // the period's earlier warnings again with every run would grow its log by all of them.
      msg_.clear();
      if (!CallModel()) return false;
      if (!msg_.empty()) LogEntry(msg_);
      Step([&] {
        adg_ = outVar_(OutVarIndex::ADG);
        meanDMI_ = outVar_(OutVarIndex::MeanDMI);
      });
    }
  }
  if (!byMeanBodyWeight.empty())
    Tell("Animal " + animalID_ + ", " + PeriodName(period) + ": " + byMeanBodyWeight +
         "; its figures are computed by mean body weight.");
  if (!byMeanBodyWeight.empty() || fixedBySpline) {
    if (!RunByMeanBodyWeight(lastDay, dietsRelativeDMI)) return false;
  }
  Step([&] {
    adg_ = outVar_(OutVarIndex::ADG);
    meanDMI_ = outVar_(OutVarIndex::MeanDMI);
    totalDMI_ = outVar_(OutVarIndex::TotalDMI);
    totalFeedCost_ = outVar_(OutVarIndex::TotalFeedCost);
    // The model's daily mode gives a weight that falls no gain below 0: the period's gain is
    // what its weights say, so that its end weight is its start weight and its gain over its days.
    const double gained = dataOut_(OutRow::SBW, lastDay) - dataOut_(OutRow::SBW, 0);
    if (!periodByMeanBodyWeight_ && gained < 0) adg_ = rt::Div(gained, lastDay);
  });
  return true;
}

// The period's predictions into its own record; fields a pass does not write keep their values.
void DatabaseSimulation::WritePeriod(long period, double growthConstant, bool metric) {
  const int32_t n = growthDays_;
  double key = 0;
  Step([&] { key = NumberOf(periods_.value(period, "PeriodRecord")); });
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
  intake.feedCost = [&] { return periodByMeanBodyWeight_ ? totalFeedCost_ : economics_.CumulativeFeedCost(n); };
  // The period's run ends on its record's day: the run's own means are the record's.
  intake.meanFFM = [&] { return meanFFM_; };
  intake.kleiberADG = [&] { return adg_; };
  intake.breakEvenDay = economics_.BreakEvenDay;
  AddRunFigures(fields, n, metric, intake);
  Step([&] { UpdateRecord("Period", "PeriodRecord", key, fields); });
}

}  // namespace ruvx
