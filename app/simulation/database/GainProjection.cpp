// Gain projection: one run of the growth model over the animal's whole feeding, or one run per
// weighing period (each from the animal's start date), and one Projection record per run at
// the end point the window names (or, period by period, on the period's date).
#include "app/growing/DatabaseHelpers.h"
#include "app/growing/UnitConv.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "growth/TivaronModel.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/DateTime.h"

namespace ruvx {

namespace {

// The sum of the diets' days, each partial sum taken to a whole number.
int32_t DietDays(const QueryRows& diets) {
  const int days = diets.column("Days");
  int32_t sum = 0;
  for (long r = 0; r < diets.count(); ++r) sum = rt::CLng(sum + NumberOf(diets.at(r, days)));
  return sum;
}

}  // namespace

void DatabaseSimulation::OpenDiets(const char* query, const db::Params& params) {
  Step([&] {
    diets_ = QueryRows();
    diets_ = ReadStored(query, params);
  });
}

void DatabaseSimulation::RunModel(int32_t lastDay) {
  Step([&] { BuildModelArrays(lastDay); });
  CallModel();
  LogWarnings(msg_);
}

void DatabaseSimulation::ProjectWholeFeeding(long animal) {
  auto& c = ctx_;
  meanBodyWeight_ = observedWeights_ = false;
  observedADG_ = fixedDMI_ = 0;
  Step([&] {
    // The animal's Other is its relative intake: a fraction of 1 or less is read as tenths.
    float value = static_cast<float>(CheckOn(animals_.row(animal), "Other", 1.0).toDouble());
    if (value <= 1) value = value * 10;
    rdmiOverride_ = value;
  });
  OpenDiets("SelectPenAnimalDiet",
            db::Params().set("PenRecordID", currentPenID_).set("AnimalRecordID", animalRecord_));
  Step([&] {
    c.SimulationDays = 0;
    const int32_t sum = DietDays(diets_);
    c.SimulationDays = rt::CLng(MaxOf(static_cast<double>(sum), TextNumber(in_.Text3)));
  });
  const int32_t lastDay = c.SimulationDays;
  Step([&] { SizeSeries(lastDay); });
  Step([&] {
    const rt::Variant& start = diets_.value(0, "Animal.iDate");
    dailyDate_(0) = start.isEmpty() ? rt::DateTime::Now().dayNumber() : NumberOf(start);
  });
  Step([&] { FirstDietFactors(); });
  FillEnvironment(lastDay);
  Step([&] { DayPass(RunKind::WholeFeeding, lastDay); });
  RunModel(lastDay);
  Step([&] {
    adg_ = outVar_(growth::OutVarIndex::ADG);
    meanFFM_ = outVar_(growth::OutVarIndex::MeanFFM);
  });
  FinishRun(lastDay, lastDay, 0, [&] {
    const double v = CellNumber(7);
    return v < lastDay ? rt::CLng(v) : lastDay;
  });
  int32_t recordDay = 0;
  Step([&] { recordDay = ctx_.EndPointDay(RecordEndPoint()); });
  WriteProjection(recordDay, diets_, currentDiet_);
}

void DatabaseSimulation::ProjectPeriods() {
  auto& c = ctx_;
  meanBodyWeight_ = observedWeights_ = false;
  observedADG_ = 0;
  for (long period = 0; period < periods_.count(); ++period) {
    double periodDate = 0;
    Step([&] { periodDate = NumberOf(periods_.value(period, "PerDate")); });
    OpenDiets("SelectPenAnimalPeriodDiet", db::Params()
                                               .set("PenRecordID", currentPenID_)
                                               .set("AnimalRecordID", animalRecord_)
                                               .set("PeriodDate", periodDate));
    Step([&] {
      const int32_t sum = DietDays(diets_);
      const long last = diets_.count() - 1;
      growthDays_ = rt::CLng(NumberOf(diets_.value(last, "PerDate")) - NumberOf(diets_.value(last, "Animal.iDate")));
      // Every period's run reaches at least the period's date.
      c.SimulationDays = rt::CLng(
          MaxOf(MaxOf(static_cast<double>(growthDays_) + 1, static_cast<double>(sum)), TextNumber(in_.Text3)));
    });
    const int32_t lastDay = c.SimulationDays;
    Step([&] { SizeSeries(lastDay); });
    Step([&] { dailyDate_(0) = NumberOf(diets_.value(0, "Animal.iDate")); });
    Step([&] { FirstDietFactors(); });
    FillEnvironment(lastDay);
    Step([&] { DayPass(RunKind::PeriodProjection, lastDay); });
    Step([&] {
      fixedDMI_ = 0;
      if (in_.Check24 != 1) return;
      const rt::Variant& observed = diets_.value(currentDiet_, "oDMI");
      if (observed.isEmpty()) return;
      fixedDMI_ = YesNoOrNo(diets_.value(currentDiet_, "Period.Metric"))
                      ? observed.toDouble()
                      : UnitConv(observed, kPoundsToKilograms, in_.ModelSettings);
    });
    RunModel(lastDay);
    fixedDMI_ = 0;
    Step([&] {
      adg_ = outVar_(growth::OutVarIndex::ADG);
      meanFFM_ = outVar_(growth::OutVarIndex::MeanFFM);
    });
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
  // An end point the run did not reach gives no record.
  if (r < 1) return;
  auto& c = ctx_;
  const auto& e = economics_;
  const auto& s = in_.ModelSettings;
  std::vector<std::pair<std::string, rt::Variant>> fields;
  auto set = [&](const char* name, auto&& value) {
    Step([&] { fields.emplace_back(name, rt::Variant(static_cast<double>(value()))); });
  };

  fields.emplace_back("AnimalRecord", rt::Variant(animalRecord_));
  fields.emplace_back("PenID", rt::Variant(currentPenID_));
  Step([&] { fields.emplace_back("OwnerRecord", identity.value(identityRow, "OwnerRecord")); });
  Step([&] { fields.emplace_back("Sex", identity.value(identityRow, "Sex")); });
  set("iEBF", [&] { return c.DailyEBF(0); });
  set("fEBF", [&] { return c.DailyEBF(r); });
  set("PredYG", [&] { return c.DailyYG(r); });

  bool metric = false;
  Step([&] { metric = YesNoOrNo(identity.value(identityRow, "animal.metric")); });
  auto conv = [&](double kg) { return metric ? kg : UnitConv(kg, kKilogramsToPounds, s); };
  fields.emplace_back("Metric", rt::Variant(metric ? 1 : 0));
  set("pDMI", [&] { return conv(rt::Div(e.CumulativeDMI(r), r)); });
  set("pFFM", [&] { return conv(meanFFM_); });
  set("pTotalDMI", [&] { return conv(e.CumulativeDMI(r)); });
  set("pADG", [&] { return conv(e.ADG(r)); });
  set("StartBW", [&] { return conv(c.DailySBW(0)); });
  set("EndBW", [&] { return conv(c.DailySBW(r)); });
  if (in_.Check18 == 1) {
    set("SRu Body ADG", [&] { return conv(maturity_.Gain(0)); });
    set("SRu Carcass ADG", [&] { return conv(maturity_.Gain(1)); });
    set("SRu pDMI", [&] { return conv(maturity_.MeanDMI); });
    set("SRu Body feed efficiency", [&] { return maturity_.FeedEfficiency(0); });
    set("SRu Carcass feed efficiency", [&] { return maturity_.FeedEfficiency(1); });
    set("SRu StartBW", [&] { return conv(maturity_.DegreeWeights(1, 0)); });
    set("SRu EndBW", [&] { return conv(maturity_.DegreeWeights(0, 0)); });
    set("b", [&] { return b_; });
  }
  set("pFeedEff", [&] {
    const double ratio = e.FeedEfficiency(r);
    return in_.Check11 == 1 && ratio != 0 ? 1000 / ratio : ratio;
  });
  set("pKR", [&] { return rt::Div(adg_ * 1000, rt::Pow((c.DailySBW(0) + c.DailySBW(r)) / 2, 0.75)); });
  set("SRu KR", [&] { return maturity_.KleiberRatio; });
  set("k", [&] { return 0.0; });
  set("pFeedCost", [&] { return e.CumulativeFeedCost(r); });
  fields.emplace_back("DOF", rt::Variant(r));
  set("PurchaseCost", [&] { return e.PurchaseCost; });
  set("VetMedProcCost", [&] { return animal_.VetMedCost + c.ProcessingCost; });
  set("OtherCost", [&] { return animal_.OtherCosts; });
  set("FreightSaleCost", [&] { return c.SaleCost; });
  set("YardageCost", [&] { return e.Yardage(r); });
  set("IntAnimal", [&] { return e.CattleInterest(r); });
  set("IntFeed", [&] { return e.FeedInterest(r); });
  set("TotalCost", [&] { return e.TotalCost(r); });
  set("CarcassDisc", [&] { return e.CarcassWeightDiscount(r); });
  set("YGDisc", [&] { return e.YGDiscount(r); });
  set("grosssale", [&] { return e.GrossSaleValue(r); });
  set("NetReturn", [&] { return e.NetReturn(r); });
  double gain = 0;
  Step([&] { gain = c.DailySBW(r) - c.DailySBW(0); });
  if (gain > 0) {
    const double g = conv(gain);
    set("FeedCostperGain", [&] { return e.CumulativeFeedCost(r) / g; });
    set("TotalCostperGain", [&] { return (e.TotalCost(r) - e.PurchaseCost) / g; });
  }
  fields.emplace_back("BrkEven", rt::Variant(e.BreakEvenDay));
  set("SaleBrkEven", [&] { return rt::Div(e.TotalCost(r) * 100, c.DailySBW(r)); });
  set("PurchaseBrkEven", [&] { return rt::Div((e.GrossSaleValue(r) - (e.TotalCost(r) - e.PurchaseCost)) * 100, c.InitialSBW); });
  Step([&] { InsertRecord("Projection", fields); });
}

void DatabaseSimulation::InsertRecord(const std::string& table,
                                      const std::vector<std::pair<std::string, rt::Variant>>& fields) {
  std::string names, marks;
  db::Params params;
  for (size_t i = 0; i < fields.size(); ++i) {
    names += (i ? ", [" : "[") + fields[i].first + "]";
    marks += i ? ", ?" : "?";
    params.add(fields[i].second);
  }
  Db().execute("INSERT INTO " + table + " (" + names + ") VALUES (" + marks + ")", params);
}

}  // namespace ruvx
