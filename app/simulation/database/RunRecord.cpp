// The record a run writes: the figures a Projection and a Period record hold alike, and the
// statements that insert or update one record with them.
#include <cstring>

#include "app/allocation/FeedAllocation.h"
#include "app/growing/DatabaseHelpers.h"
#include "app/growing/UnitConv.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace ruvx {

void DatabaseSimulation::AddFigure(Fields& fields, const char* name, const std::function<double()>& value) {
  Step([&] {
    const double figure = value();
    fields.emplace_back(name, figure);
  });
}

void DatabaseSimulation::AddFatFigures(Fields& fields, int32_t n) {
  auto& c = ctx_;
  // No fat or yield grade below 0 is stored: the equations give such a figure only to cattle
  // they were not made for (an adjusted final weight far above the animal's), and it is left
  // empty, the log naming it.
  auto fat = [&](const char* name, const std::function<double()>& value) {
    Step([&] {
      const double figure = value();
      if (figure < 0) {
        fields.emplace_back(name, rt::Variant());
        LogEntry(std::string(". ") + name + " of " + rt::Format(figure, "0.00") + " lies below 0; it is left empty");
      } else {
        fields.emplace_back(name, figure);
      }
    });
  };
  fat("iEBF", [&] { return c.DailyEBF(0); });
  fat("fEBF", [&] { return c.DailyEBF(n); });
  fat("PredYG", [&] { return c.DailyYG(n); });
}

void DatabaseSimulation::AddRunFigures(Fields& fields, int32_t n, bool metric, const Intake& intake) {
  auto& c = ctx_;
  const auto& e = economics_;
  const auto& s = in_.ModelSettings;
  auto conv = [&](double kg) { return metric ? kg : UnitConv(kg, kKilogramsToPounds, s); };
  auto set = [&](const char* name, const std::function<double()>& value) { AddFigure(fields, name, value); };
  set("pDMI", [&] { return conv(intake.meanDMI()); });
  set("pFFM", [&] { return conv(intake.meanFFM()); });
  set("pTotalDMI", [&] { return conv(intake.totalDMI()); });
  set("pADG", [&] { return conv(intake.adg()); });
  set("StartBW", [&] { return conv(c.DailySBW(0)); });
  set("EndBW", [&] { return conv(c.DailySBW(n)); });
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
  if (intake.feedEfficiency) set("pFeedEff", intake.feedEfficiency);
  set("pKR", [&] { return rt::Div(intake.kleiberADG() * 1000, rt::Pow((c.DailySBW(0) + c.DailySBW(n)) / 2, 0.75)); });
  set("SRu KR", [&] { return maturity_.KleiberRatio; });
  set("k", [&] { return intake.growthConstant; });
  set("pFeedCost", intake.feedCost);
  fields.emplace_back("DOF", static_cast<double>(n));
  set("PurchaseCost", [&] { return e.PurchaseCost; });
  set("VetMedProcCost", [&] { return animal_.VetMedCost + c.ProcessingCost; });
  set("OtherCost", [&] { return animal_.OtherCosts; });
  set("FreightSaleCost", [&] { return c.SaleCost; });
  set("YardageCost", [&] { return e.Yardage(n); });
  set("IntAnimal", [&] { return e.CattleInterest(n); });
  set("IntFeed", [&] { return e.FeedInterest(n); });
  set("TotalCost", [&] { return e.TotalCost(n); });
  set("CarcassDisc", [&] { return e.CarcassWeightDiscount(n); });
  set("YGDisc", [&] { return e.YGDiscount(n); });
  set("grosssale", [&] { return e.GrossSaleValue(n); });
  set("NetReturn", [&] { return e.NetReturn(n); });
  double gain = 0;
  Step([&] { gain = c.DailySBW(n) - c.DailySBW(0); });
  if (gain > 0) {
    const double g = conv(gain);
    set("FeedCostperGain", [&] { return e.CumulativeFeedCost(n) / g; });
    set("TotalCostperGain", [&] { return (e.TotalCost(n) - e.PurchaseCost) / g; });
  }
  fields.emplace_back("BrkEven", static_cast<double>(intake.breakEvenDay));
  set("SaleBrkEven", [&] { return rt::Div(e.TotalCost(n) * 100, c.DailySBW(n)); });
  set("PurchaseBrkEven",
      [&] { return rt::Div((e.GrossSaleValue(n) - (e.TotalCost(n) - e.PurchaseCost)) * 100, c.InitialSBW); });
}

namespace {

// The fields' values, in order, and then `key` when there is one.
db::Params ValuesOf(const std::vector<std::pair<const char*, rt::Variant>>& fields, const rt::Variant* key = nullptr) {
  db::Params params;
  for (const auto& field : fields) params.add(field.second);
  if (key) params.add(*key);
  return params;
}

}  // namespace

bool DatabaseSimulation::RecordStatement::writes(const char* of, const Fields& fields) const {
  if (std::strcmp(of, table) != 0 || fields.size() != names.size()) return false;
  for (size_t i = 0; i < fields.size(); ++i)
    if (std::strcmp(fields[i].first, names[i]) != 0) return false;
  return true;
}

void DatabaseSimulation::DeletePreviousProjections() {
  if (!deleteProjectionsPending_) return;
  CheckANDExecuteDB(Db(), "DeleteProjection");
  deleteProjectionsPending_ = false;
}

void DatabaseSimulation::InsertRecord(const char* table, const Fields& fields) {
  DeletePreviousProjections();
  // The allocation tells the Projection records this run adds from those kept of earlier runs.
  // The mark goes with the first of them, in its pen's transaction: a run that stores nothing
  // leaves the mark, and the shares, of the run before.
  if (!projectionRunMarked_ && std::strcmp(table, "Projection") == 0) {
    MarkProjectionRun(Db());
    projectionRunMarked_ = true;
  }
  // The animals passed over before the first record lose their earlier projections with it.
  if (projectionRunMarked_ && !passedOverPending_.empty()) DeleteProjectionsOfPassedOver();
  if (!insert_.writes(table, fields)) {
    std::string names, marks;
    insert_.table = table;
    insert_.names.clear();
    for (size_t i = 0; i < fields.size(); ++i) {
      names += (i ? ", [" : "[") + std::string(fields[i].first) + "]";
      marks += i ? ", ?" : "?";
      insert_.names.push_back(fields[i].first);
    }
    insert_.text = std::string("INSERT INTO ") + table + " (" + names + ") VALUES (" + marks + ")";
  }
  // A table whose own rules pass a row over on a conflict adds nothing, and says nothing of it.
  if (Db().executeOnRecord(insert_.text, ValuesOf(fields)) != 1)
    rt::Raise(db::kEngineError, db::kErrorSource,
              std::string("The record was not added to ") + table + ": the table passed it over");
  ++recordsWritten_;
  calculatedAnimals_.insert(animalRecord_);
}

void DatabaseSimulation::UpdateRecord(const char* table, const char* keyField, double key, const Fields& fields) {
  if (!update_.writes(table, fields)) {
    std::string assignments;
    update_.table = table;
    update_.names.clear();
    for (const auto& field : fields) {
      assignments += (assignments.empty() ? "[" : ", [") + std::string(field.first) + "] = ?";
      update_.names.push_back(field.first);
    }
    update_.text = std::string("UPDATE ") + table + " SET " + assignments + " WHERE [" + keyField + "] = ?";
  }
  DeletePreviousProjections();
  const rt::Variant record(key);
  const db::Params params = ValuesOf(fields, &record);
  // A record deleted since the run read it, or one whose change its table passed over. One the
  // file holds twice is changed in neither.
  if (Db().executeOnRecord(update_.text, params) == 0) RaiseNoCurrentRecord();
  ++recordsWritten_;
  calculatedAnimals_.insert(animalRecord_);
  if (std::strcmp(table, "Period") == 0) writtenPeriods_.insert(key);
}

}  // namespace ruvx
