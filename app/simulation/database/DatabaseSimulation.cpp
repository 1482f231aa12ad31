// The spine of the database run: the run options, the environment, the preparation of the
// database, the walk over pens and animals with the mode of each animal, the closing, the
// allocation and the clean-up. The modes are in the files beside this one.
#include "app/simulation/database/DatabaseSimulation.h"

#include <algorithm>
#include <cctype>

#include "app/allocation/FeedAllocation.h"
#include "app/growing/DatabaseHelpers.h"
#include "app/growing/DatabaseKeys.h"
#include "app/growing/EnvironmentFile.h"
#include "app/growing/EnvironmentSeries.h"
#include "app/growing/UnitConv.h"
#include "app/shell/FileLocation.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "growth/Tivaron.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"
#include "sysfolder/SystemFolder.h"

namespace ruvx {

namespace {

constexpr char kMaturityRangeMessage[] = "Maturity degree range has to be from 0 up to 1. Request aborted.";
constexpr char kUnderConstructionMessage[] =
    "The Environment option you selected is under construction. Please select 'Use monthly average across year "
    "for environment information'";
constexpr char kEnvironmentNotCorrect[] = "Environment information is not correct";
constexpr char kNullAFSBWNotice[] =
    "A null cAFSBW was found. All animals having null cAFSBW will be ignored.\r\n\r\n"
    "You may change the method of calculating AFSBW in the Simulation Setting/Options.";
constexpr char kRunCancelled[] = "The calculation was cancelled. The animals calculated before keep their records.";
constexpr char kPenTakenBack[] =
    " The records the run had not stored yet (those of the pen in hand) were taken back with it; the pens stored "
    "before keep theirs.";
constexpr char kDietCostsTakenBack[] = "The database engine took back with it what this group of diet costs had written.";
constexpr char kToldHeading[] = "Some records were not calculated as the options ask:\r\n";
// The fields of a Period record that a calculation and its allocation write, from the initial
// body fat on; the observed fields before them are the user's.
constexpr const char* kPeriodResultFields[] = {
    "iEBF", "fEBF", "PredYG", "pDMI", "pFFM", "pTotalDMI", "pADG", "StartBW", "EndBW", "SRu Body ADG",
    "SRu Carcass ADG", "SRu pDMI", "SRu Body feed efficiency", "SRu Carcass feed efficiency", "SRu StartBW",
    "SRu EndBW", "b", "pFeedEff", "pKR", "SRu KR", "k", "pFeedCost", "DOF", "PurchaseCost", "VetMedProcCost",
    "OtherCost", "FreightSaleCost", "YardageCost", "IntAnimal", "IntFeed", "TotalCost", "CarcassDisc", "YGDisc",
    "grosssale", "NetReturn", "FeedCostperGain", "TotalCostperGain", "BrkEven", "SaleBrkEven", "PurchaseBrkEven",
    "pPercentDMI", "cTotalDMI", "pPercentFeedCost", "cFeedCost"};
// The end points of "Project to which end point?", by `Option11`.
constexpr const char* kEndPointNames[] = {"Select", "low Choice", "YG", "Bkgnd d", "Live BW"};
constexpr char kNAnimalsQuery[] =
    "SELECT MAX(Animals) AS NAnimals FROM Pen INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Pen.PenID = ?";

void Notice(const std::string& text, ui::Icon icon) {
  ui::MsgBox(QString::fromStdString(text), ui::Buttons::OK, icon);
}

}  // namespace

std::string DatabaseRunInputs::Cell(int field) const {
  const auto it = Cells.find(field);
  return it == Cells.end() ? std::string() : it->second;
}

DatabaseSimulation::DatabaseSimulation(const DatabaseRunInputs& inputs, DatabaseRunWindow& window,
                                       SimulationRecord& context, GrowthModelCall model)
    : in_(inputs), window_(window), ctx_(context), model_(std::move(model)) {
  if (!model_)
    model_ = [](const rt::DoubleArray& InVar, const rt::DoubleArray& DataInArray, const rt::Array<bool>& blnSettings,
                rt::DoubleArray& OutVar, rt::DoubleArray& DataOutArray, const rt::DoubleArray& BWMatrix,
                std::string& MSG) {
      GrowthModel().TivaronModel(InVar, DataInArray, blnSettings, OutVar, DataOutArray, BWMatrix, MSG);
    };
}

// ---- error handling ----

// Trap 1, while the database is prepared: the database engine's last error, number and
// description, in a message of its own; the run goes on with the next step. A failure that is
// not the engine's shows the engine's last error again, or nothing when there was none.
template <class F>
void DatabaseSimulation::PrepareStep(const std::string& step, F&& operation) {
  // A group whose transaction the engine ended runs no more of its steps.
  auto groupEnded = [this] { return database_ && database_->isOpen() && database_->transactionEnded(); };
  if (groupEnded()) return;
  try {
    operation();
    return;
  } catch (const rt::Error& e) {
    if (db::IsCancelled(e)) {
      // The user stopped a statement: the run stops with it.
      Notice(CalculationCancelledText(e), ui::Icon::Information);
      EndRun();
    }
    // The layer's refusals and bounds name the query and what it would have done; the engine's
    // own failures ("no such table: TEMP") are told with the step they stopped, and what the
    // engine took back with them.
    if (e.source() == db::kErrorSource) {
      std::string description = e.number() == db::kEngineError ? step + " failed: " + e.description() : e.description();
      if (groupEnded())
        description += (description.empty() || description.back() == '.' ? " " : ". ") + std::string(kDietCostsTakenBack);
      lastEngineError_ = rt::Error(e.number(), description, e.source());
    }
  } catch (const std::bad_alloc&) {
  }
  if (lastEngineError_)
    ui::MsgBox(QString::fromStdString("Error number: " + std::to_string(lastEngineError_->number()) + "\r" +
                                      lastEngineError_->description()));
}

void DatabaseSimulation::EndRun() {
  // The pen in hand keeps what it stored before the end.
  CommitPen(false);
  throw RunEnded{};
}

void DatabaseSimulation::EndIfCancelled() {
  if (!window_.CancelPressed || !window_.CancelPressed()) return;
  // Ended as a cancelled statement ends the run: the animals already stored keep their records,
  // those of the pen in hand among them.
  Notice(kRunCancelled, ui::Icon::Information);
  EndRun();
}

void DatabaseSimulation::EndTakenBack(const rt::Error& failure) {
  Notice((db::IsCancelled(failure) ? CalculationCancelledText(failure)
                                   : CalculationErrorText(failure) + "\r\n\r\nThe calculation ends here.") +
             kPenTakenBack,
         db::IsCancelled(failure) ? ui::Icon::Information : ui::Icon::Critical);
  EndRun();
}

StepEnd DatabaseSimulation::CommitPen(bool waitOnIgnore) {
  if (!penTransaction_) return StepEnd::Done;
  // The engine took the pen's records back: there is nothing to store, and the user was told.
  if (penTransaction_->ended()) {
    penTransaction_.reset();
    return StepEnd::Done;
  }
  const StepEnd end = TrapCalculationStep([&] { penTransaction_->commit(); });
  if (end == StepEnd::Ignored && waitOnIgnore) return end;
  // Committed, or given up after the user was told: a transaction whose commit failed is
  // rolled back as it ends.
  penTransaction_.reset();
  return end;
}

void DatabaseSimulation::Refuse(const std::string& text) {
  Notice(text, ui::Icon::Critical);
  EndRun();
}

db::Database& DatabaseSimulation::Db() {
  if (!database_ || !database_->isOpen()) rt::Raise(rt::kObjectNotSet);
  return *database_;
}

double DatabaseSimulation::CellNumber(int field) {
  auto it = cellNumbers_.find(field);
  if (it == cellNumbers_.end()) it = cellNumbers_.emplace(field, ToDouble(in_.Cell(field))).first;
  return it->second;
}

double DatabaseSimulation::TextNumber(const std::string& box) {
  auto it = textNumbers_.find(&box);
  if (it == textNumbers_.end()) it = textNumbers_.emplace(&box, ToDouble(box)).first;
  return it->second;
}

QueryRows DatabaseSimulation::ReadStored(const std::string& name, const db::Params& params,
                                         const std::vector<std::string>* fields) {
  auto it = storedQueries_.find(name);
  if (it == storedQueries_.end()) it = storedQueries_.emplace(name, StoredQuery{Db().queryText(name), nullptr}).first;
  return QueryRows::Read(Db().openRecordSet(it->second.text, params, name), &it->second.layout, fields);
}

// ---- the run ----

bool DatabaseSimulation::Run() {
  runStart_ = rt::DateTime::Now();
  if (!CheckOptions()) return false;
  bool completed = false;
  try {
    PrepareEnvironment();
    Prepare();
    WalkPens();
    Close();
    Finish();
    completed = true;
  } catch (const RunEnded&) {
  }
  CleanUp();
  return completed;
}

bool DatabaseSimulation::CheckOptions() {
  discounts_ = DiscountsFromBoxes(in_.Check3 == 1, in_.Check4 == 1);
  ObservedADGIsShrunk = in_.Check33 == 1;
  if (in_.Check16[0] == 0 && in_.Check16[1] == 0 && in_.Check16[2] == 0 && in_.Check16[3] == 0 &&
      window_.TickFirstSortBox)
    window_.TickFirstSortBox();
  beginDegree_ = rt::Val(in_.Text5);
  endDegree_ = rt::Val(in_.Text6);
  if (in_.Check18 == 1 && (beginDegree_ >= endDegree_ || endDegree_ > 1 || beginDegree_ > 1 || endDegree_ < 0 ||
                           beginDegree_ < 0)) {
    Notice(kMaturityRangeMessage, ui::Icon::Critical);
    return false;
  }
  // The values the run's loops cannot do without, by the rules the window checks them by: an
  // empty intake would feed every animal nothing, an empty end point end every projection on
  // its second day, and a search without a tolerance or with a limit beyond its bound would not
  // do what its option says.
  std::vector<std::pair<std::string, std::string>> faults;  // what, and its fault
  if (in_.Option1 == 0) {
    faults.emplace_back("\"Relative DMI, %\"", NumberFault(in_.Text4, kRelativeIntakeRule));
    const int chosen = in_.Option11;
    if (chosen >= 2 && chosen <= 4)
      faults.emplace_back(std::string("the value of the end point \"") + kEndPointNames[chosen] + "\"",
                          NumberFault(in_.Cell(chosen + 4), EndPointValueRule(chosen)));
  } else if (in_.Option2 == 1) {
    faults.emplace_back("\"Error, kg/d\"", NumberFault(in_.Text1, kSearchToleranceRule));
    faults.emplace_back("\"Max iterations\"", NumberFault(in_.Text2, kSearchStepsRule));
  }
  for (const auto& [what, fault] : faults) {
    if (fault.empty()) continue;
    Notice("The calculation cannot start: " + what + " " + fault, ui::Icon::Critical);
    return false;
  }
  return true;
}

void DatabaseSimulation::PrepareEnvironment() {
  environment_ = EnvironmentInUse(in_.Check9, in_.Check10, in_.Check12, in_.Check13, in_.Check25);
  if (!environment_.used) {
    if (in_.Check28 == 1) Notice(kEnvironmentNotUsedNotice, ui::Icon::Information);
    environmentOff_ = true;
    return;
  }
  if (in_.Check13 != 1) Refuse(kUnderConstructionMessage);
  std::string path = in_.Cell(21);  // a copy: the window's box keeps its text
  std::string errText;
  if (!FileExistsOrFind(path, true, errText))
    Refuse(std::string(kEnvironmentNotCorrect) + ". " + EnvironmentFileNotFound(in_.Cell(21)));
  ReadAllEnvironmentInfo(in_.Environment, in_.EnvironmentMetric, in_.ModelSettings, monthlyEnvironment_);
}

void DatabaseSimulation::Prepare() {
  if (window_.SetBusyPointer) window_.SetBusyPointer(true);
  // Opened to be written, never created: a missing file is an error, not a new file. A database
  // refused there, or one that can only be read, ends the run with those words alone, before
  // anything is computed.
  PrepareStep("Opening the database",
              [&] { database_ = db::Database::Open(in_.Cell(40), db::Database::Mode::Write); });
  if (!database_ || !database_->isOpen()) EndRun();
  RefuseKeysHeldTwice();
  // The animals the computation gives no weight (or fat figure) for, and why, stand in the run's
  // log; the run then passes over those without a weight with its notice.
  AFSBWOptions afsbw = in_.AdjustedFinalWeight;
  afsbw.passedOver = [this, told = in_.AdjustedFinalWeight.passedOver](const std::string& text) {
    RunLog += text + "\r\n";
    if (told) told(text);
  };
  PrepareStep("The AFSBW computation", [&] { ComputeAFSBWInDatabase(afsbw); });
  auto query = [this](const std::string& name) {
    PrepareStep("The stored query " + name, [&] { CheckANDExecuteDB(Db(), name); });
  };
  auto dropTemp = [this] { PrepareStep("Dropping the table TEMP", [&] { Db().execute("Drop Table TEMP"); }); };
  // Each group that makes the scratch table TEMP, reads it and drops it is one transaction (the
  // engine's table statements are part of one): a run killed or cancelled in the middle of a
  // group leaves the database as it was before the group, without TEMP. A database holds no
  // TEMP between operations, so one found before a group was left by an operation cut short; it
  // would stand in for the table the group makes, and is dropped first.
  auto group = [this](const std::function<void()>& statements) {
    std::optional<db::Transaction> transaction;
    if (database_ && database_->isOpen()) {
      PrepareStep("Beginning the diet costs",
                  [&] { transaction.emplace(Db(), db::Transaction::Unwind::RollBack, "the diet costs"); });
      PrepareStep("Dropping the table TEMP left before", [&] {
        if (Db().tableExists("TEMP")) Db().execute("Drop Table TEMP");
      });
    }
    statements();
    if (transaction) PrepareStep("Storing the diet costs", [&] { transaction->commit(); });
  };
  group([&] {
    query("ComputeDietCost1");
    query("ComputeDietCost2");
    dropTemp();
  });
  group([&] {
    query("ComputeDietCost3");
    query("ComputeDietCost4");
    query(in_.Check2 == 1 ? "UpdateDietCost" : "UpdateDietCostConditional");
    dropTemp();
  });
  deleteProjectionsPending_ = in_.Check15[2] == 1;
}

void DatabaseSimulation::RefuseKeysHeldTwice() {
  std::optional<rt::Error> heldTwice;
  try {
    CheckKeysNameOneRow(Db());
  } catch (const rt::Error& e) {
    // A database that cannot be opened or read is told by the steps that need it.
    if (e.number() == kKeyHeldTwice) heldTwice = e;
  }
  if (heldTwice) Refuse(heldTwice->description());
}

void DatabaseSimulation::PassOverAnimalsWithoutAPen() {
  struct Stray {
    double record = 0;
    std::string id;
    rt::Variant pen;
  };
  std::vector<Stray> strays;
  Step([&] {
    strays.clear();
    for (db::RecordSet rs = Db().openRecordSet(
             "SELECT AnimalRecord, AnimalID, PenID FROM Animal WHERE PenID IS NULL OR PenID NOT IN "
             "(SELECT PenID FROM Pen WHERE PenID IS NOT NULL) ORDER BY AnimalRecord");
         !rs.eof(); rs.moveNext())
      strays.push_back({rs.field(0).toDouble(), rs.field(1).toText(), rs.field(2)});
  });
  if (strays.empty()) return;
  // What an earlier run computed for them belongs to a pen they are no longer in: it is taken out
  // of the figures this mode writes, so that no pen's feed and no result counts it.
  const bool periods = in_.Option1 != 0;
  std::string cleared;
  if (periods) Step([&] { cleared = PeriodResultsCleared(); });
  std::string statement;
  if (!periods)
    statement = "DELETE FROM Projection WHERE AnimalRecord = ?";
  else if (!cleared.empty())
    statement = "UPDATE Period SET " + cleared + " WHERE AnimalRecord = ?";
  const bool clearedAll = statement.empty() || Step([&] {
    db::Transaction transaction(Db(), db::Transaction::Unwind::RollBack,
                                "the clearing of the earlier figures of the animals without a pen");
    for (const Stray& stray : strays) Db().execute(statement, {stray.record});
    transaction.commit();
  });
  const std::string earlier = clearedAll ? "any figures an earlier calculation gave it were cleared"
                                         : "the figures an earlier calculation gave it could not be cleared";
  for (const Stray& stray : strays) {
    const std::string pen = stray.pen.isEmpty()
                                ? std::string("names no pen")
                                : "names pen " + stray.pen.toText() + ", which the Pen table does not hold";
    RunLog += "Animal: " + rt::Str(stray.record) + "\r\n. Not calculated: it " + pen + "; " + earlier + "\r\n";
    Tell("The animal " + stray.id + " (record " + rt::NumberText(stray.record) + ") " + pen +
         ": it was not calculated, and " + earlier + ".");
  }
}

const std::string& DatabaseSimulation::PeriodResultsCleared() {
  if (!periodResultsCleared_) {
    std::string cleared;
    for (const std::string& field : Db().fieldNames("Period"))
      for (const char* result : kPeriodResultFields)
        if (SameFieldName(field, result)) cleared += (cleared.empty() ? "[" : ", [") + field + "] = NULL";
    periodResultsCleared_ = cleared;
  }
  return *periodResultsCleared_;
}

void DatabaseSimulation::ClearPeriodsNotWritten() {
  std::set<double> passedOver;  // animals of the pen with earlier figures and none of this run
  const bool cleared = Step([&] {
    passedOver.clear();
    const std::string& fields = PeriodResultsCleared();
    if (fields.empty()) return;
    std::vector<double> keys;
    db::RecordSet rs = Db().openRecordSet(
        "SELECT Period.* FROM Period INNER JOIN Animal ON Animal.AnimalRecord = Period.AnimalRecord WHERE "
        "Animal.PenID = ? ORDER BY Period.PeriodRecord",
        {currentPenID_});
    const int key = rs.fieldIndex("PeriodRecord"), animal = rs.fieldIndex("AnimalRecord");
    const int intake = rs.fieldIndex("pTotalDMI");
    for (; !rs.eof(); rs.moveNext()) {
      if (writtenPeriods_.count(rs.field(key).toDouble())) continue;
      keys.push_back(rs.field(key).toDouble());
      const int32_t of = rt::CLng(rs.field(animal).toDouble());
      if (intake >= 0 && !rs.field(intake).isEmpty() && !calculatedAnimals_.count(of)) passedOver.insert(of);
    }
    for (const double k : keys) Db().execute("UPDATE Period SET " + fields + " WHERE PeriodRecord = ?", {k});
  });
  if (cleared) clearedAnimals_ += static_cast<long>(passedOver.size());
  writtenPeriods_.clear();
}

void DatabaseSimulation::PassOverUnprojectedAnimals() {
  Step([&] {
    for (db::RecordSet rs = Db().openRecordSet(
             "SELECT DISTINCT Projection.AnimalRecord FROM Projection INNER JOIN Animal ON Animal.AnimalRecord = "
             "Projection.AnimalRecord WHERE Animal.PenID = ?",
             {currentPenID_});
         !rs.eof(); rs.moveNext()) {
      const int32_t animal = rt::CLng(rs.field(0).toDouble());
      if (!calculatedAnimals_.count(animal) &&
          std::find(passedOverPending_.begin(), passedOverPending_.end(), animal) == passedOverPending_.end())
        passedOverPending_.push_back(animal);
    }
  });
  if (projectionRunMarked_) Step([&] { DeleteProjectionsOfPassedOver(); });
}

void DatabaseSimulation::DeleteProjectionsOfPassedOver() {
  long deleted = 0;
  for (const int32_t animal : passedOverPending_)
    if (Db().execute("DELETE FROM Projection WHERE AnimalRecord = ?", {animal}) > 0) ++deleted;
  clearedAnimals_ += deleted;
  passedOverPending_.clear();
}

bool DatabaseSimulation::PenHasDiets() {
  db::RecordSet count = Db().openRecordSet(
      "SELECT Count(*) FROM Pen INNER JOIN Diet ON Pen.PenRecord = Diet.PenRecord WHERE Pen.PenID = ? AND "
      "Diet.iDate IS NOT NULL",
      {currentPenID_});
  return count.field(0).toDouble() > 0;
}

void DatabaseSimulation::WalkPens() {
  Step([&] { pens_ = ReadStored("SelectPen"); });
  Step([&] {
    // The table the projection modes add to must be there before the first pen.
    Db().fieldNames("Projection");
  });
  PassOverAnimalsWithoutAPen();
  for (long pen = 0; pen < pens_.count(); ++pen) {
    EndIfCancelled();
    double penID = 0;
    Step([&] {
      penID = NumberOf(pens_.value(pen, "PenID"));
      currentPenID_ = rt::CLng(penID);
    });
    Step([&] {
      // A pen whose commit failed and was ignored leaves its records to the next pen's commit.
      if (penTransaction_) {
        penTransaction_->setStores("the records calculated for pens " + unstoredFromPen_ + " to " +
                                   rt::NumberText(penID));
        return;
      }
      penTransaction_.emplace(Db(), db::Transaction::Unwind::Commit,
                              "the records calculated for pen " + rt::NumberText(penID));
      unstoredFromPen_ = rt::NumberText(penID);
    });
    penCountRead_ = false;
    Step([&] {
      // A failed open leaves no rows, as a record set already walked to its end would.
      animals_ = QueryRows();
      animals_ = ReadStored("SelectPenAnimal", db::Params().set("PenRecordID", currentPenID_));
    });
    penAnimalCount_ = static_cast<double>(animals_.count());
    if (window_.SetProgress) window_.SetProgress(0);
    if (window_.ShowProgressText) window_.ShowProgressText("Pen:" + rt::Str(penID));
    // A pen without a diet has nothing to feed its animals: named once, not asked about for each.
    bool diets = true;
    if (animals_.count() > 0) Step([&] { diets = PenHasDiets(); });
    if (!diets) {
      const std::string held = std::to_string(animals_.count()) + (animals_.count() == 1 ? " animal" : " animals");
      RunLog += "Pen: " + rt::Str(penID) + "\r\n. Not calculated: it holds " + held + " but no diet\r\n";
      Tell("Pen " + rt::NumberText(penID) + " holds " + held + " but no diet: " +
           (animals_.count() == 1 ? "its animal was" : "its animals were") + " not calculated.");
    }

    for (long animal = 0; diets && animal < animals_.count(); ++animal) {
      EndIfCancelled();
      // An animal without an adjusted final weight is passed over; the pen's others go on.
      if (!ReadAnimalInputs(animal)) continue;
      if (in_.Option1 == 0) {
        ReadAnimalIdentity(animal);
        // The weighings only choose the projection period by period, which "Simulate complete
        // period only?" rules out.
        periods_ = QueryRows();
        if (in_.Check8 == 0) OpenPeriods();
        ReadPenAnimalCount();
        if (periods_.count() > 0 && in_.Check8 == 0)
          ProjectPeriods(animal);
        else
          ProjectWholeFeeding(animal);
      } else {
        CalculateFeedRequirement(animal);
      }
    }
    if (in_.Option1 == 0)
      PassOverUnprojectedAnimals();
    else
      ClearPeriodsNotWritten();
    if (CommitPen(true) == StepEnd::Aborted) EndRun();
  }
}

void DatabaseSimulation::Close() {
  // Every failure here is passed over, but for a commit that failed at the last pen and was
  // ignored: it is tried once more, and asked about again.
  if (CommitPen(false) == StepEnd::Aborted) EndRun();
  diets_ = QueryRows();
  periods_ = QueryRows();
  animals_ = QueryRows();
  pens_ = QueryRows();
  if (database_) database_->close();
  database_.reset();
}

void DatabaseSimulation::Finish() {
  // The last pen is stored: a Cancel now ends the run before its allocation.
  EndIfCancelled();
  if (clearedAnimals_ > 0) {
    const std::string cleared =
        "The figures earlier calculations gave " + std::to_string(clearedAnimals_) +
        (clearedAnimals_ == 1 ? " animal this one passed over were cleared: no pen's feed counts it."
                              : " animals this one passed over were cleared: no pen's feed counts them.");
    RunLog += cleared + "\r\n";
    Tell(cleared);
  }
  // One notice ends the run, after its allocation: what it did not do, what it passed over, then
  // the feed its allocation gave no animal.
  std::string notice = WhatWasNotDone();
  if (!toldLines_.empty()) notice += (notice.empty() ? "" : "\r\n\r\n") + ToldText();
  if (!RunLog.empty() && window_.ShowRunLog) Step([&] { window_.ShowRunLog(RunLog); });
  if (window_.ClearNeedsCalculation) window_.ClearNeedsCalculation();
  std::vector<std::string> unshared;
  if (window_.UpdateDataResult)
    Step([&] {
      unshared.clear();
      window_.UpdateDataResult(unshared);
    });
  if (!unshared.empty()) notice += (notice.empty() ? "" : "\r\n\r\n") + AllocationNotice(unshared);
  if (!notice.empty()) Notice(notice, recordsWritten_ > 0 ? ui::Icon::Information : ui::Icon::Exclamation);
  const rt::DateTime stop = rt::DateTime::Now();
  if (in_.Check15[4] == 1)
    ui::MsgBox(QString::fromStdString("Time elapsed: " + SystemFolders().ElapsedTime(runStart_, stop, false, true)));
  if (window_.ProcessEvents) window_.ProcessEvents();
}

std::string DatabaseSimulation::EndPointWords() const {
  const int index = RecordEndPoint() == 5 ? 4 : RecordEndPoint() - 1;
  std::string words = std::string("the end point \"") + kEndPointNames[index] + "\"";
  // A value end point holds its value: the run does not start without it (CheckOptions).
  if (index >= 2) {
    words += " of " + in_.Cell(6 + index - 2) + (index == 3 ? " days" : "");
    if (index == 4) words += in_.MetricUnits ? " kg" : " lb";
  }
  return words;
}

std::string DatabaseSimulation::WhatWasNotDone() {
  // The animals without a record stand in the run's log, which the window shows at the end; a
  // run that wrote nothing says so in the run's last notice as well, with why.
  std::string unreached;
  if (!noEndPoint_.empty()) {
    const size_t n = noEndPoint_.size();
    unreached = std::to_string(n) + (n == 1 ? " animal reached " : " animals reached ") + EndPointWords() +
                (n == 1 ? " on no day of its feeding and has no record: "
                        : " on no day of their feeding and have no record: ");
    for (size_t i = 0; i < n; ++i) unreached += (i ? ", " : "") + noEndPoint_[i];
    unreached += ".";
    RunLog += unreached + "\r\n";
  }
  if (recordsWritten_ > 0) return {};
  std::string nothing = "The calculation wrote no records.";
  if (deleteProjectionsPending_) nothing += " The projections of the previous calculation are kept.";
  RunLog += nothing + "\r\n";
  return unreached.empty() ? nothing : unreached + "\r\n\r\n" + nothing;
}

std::string DatabaseSimulation::ToldText() const {
  return NoticeOfLines(kToldHeading, toldLines_, static_cast<size_t>(toldUntold_), "the calculation's log");
}

void DatabaseSimulation::CleanUp() {
  penTransaction_.reset();
  if (database_) database_->close();
  database_.reset();
  if (window_.UnloadProgress) window_.UnloadProgress();
  if (window_.SetBusyPointer) window_.SetBusyPointer(false);
}

// ---- the animal ----

bool DatabaseSimulation::ReadAnimalInputs(long animal) {
  auto& ctx = ctx_;
  const auto& s = in_.ModelSettings;
  const QueryRows& rows = animals_;
  if (window_.SetProgress)
    window_.SetProgress(static_cast<float>((animal + 1) / (penAnimalCount_ > 0 ? penAnimalCount_ : 1)));
  // A value of the animal's record that cannot be read is asked about once: after Ignore nothing
  // of the animal is read or run further, so that no value of another animal, nor a weight of 0,
  // stands in for it and fails again in a later step.
  bool whole = true;
  auto read = [&](auto&& operation) {
    if (whole && !Step(operation)) whole = false;
  };

  bool metric = false;
  read([&] { metric = YesNoOrNo(rows.value(animal, "Metric")); });
  read([&] {
    const rt::Variant& iBW = rows.value(animal, "iBW");
    const double weight = metric ? NumberOf(iBW) : UnitConv(iBW, kPoundsToKilograms, s);
    ctx.InitialSBW = ConvertToShrunkBW(weight, 0, YesNoOf(rows.value(animal, "IsiBWShrunk")), false, s);
  });
  read([&] {
    animal_.InitialEBF = in_.Check30 == 1 ? 0.0 : CheckOn(rows.row(animal), "iEBFo", 0.0).toDouble();
  });

  bool nullWeight = false;
  read([&] {
    const rt::Variant& afsbw = rows.value(animal, "cAFSBW");
    nullWeight = afsbw.isEmpty();
    if (!nullWeight) ctx.CurrentAFSBW = metric ? afsbw.toDouble() : UnitConv(afsbw, kPoundsToKilograms, s);
  });
  if (!whole) return PassOverUnreadAnimal(animal);
  if (nullWeight) {
    if (!nullAFSBWNoticeShown_) {
      Notice(kNullAFSBWNotice, ui::Icon::Information);
      nullAFSBWNoticeShown_ = true;
    }
    return false;
  }

  // The window's values follow the window's units.
  const bool metricWindow = in_.MetricUnits;
  auto windowWeight = [&](int field) {
    const double v = CellNumber(field);
    return metricWindow ? v : UnitConv(v, kPoundsToKilograms, s);
  };
  auto windowPrice = [&](int field) {
    const double v = CellNumber(field);
    return metricWindow ? v : UnitConv(v, kKilogramsToPounds, s);
  };
  read([&] { ctx.MinCarcassWeight = windowWeight(3); });
  read([&] { ctx.MaxCarcassWeight = windowWeight(4); });
  read([&] {
    ctx.UnderweightDiscount = discounts_.CarcassWeight ? windowPrice(31) : 0.0;
    ctx.OverweightDiscount = discounts_.CarcassWeight ? windowPrice(32) : 0.0;
  });
  read([&] {
    ctx.LowerYGDiscount = discounts_.YieldGrade ? windowPrice(35) : 0.0;
    ctx.GreaterYGDiscount = discounts_.YieldGrade ? windowPrice(34) : 0.0;
  });
  read([&] {
    const rt::Variant price = IsItNull(rows.value(animal, "Purchase"), 0.0);
    double p = metric ? price.toDouble() : UnitConv(price, kKilogramsToPounds, s);
    if (p > 10) p = p / 100;  // a price typed in cents
    if (p == 0) p = windowPrice(22);
    ctx.PurchasePrice = p;
  });
  read([&] {
    const rt::Variant price = IsItNull(rows.value(animal, "SalePrice"), 0.0);
    double p = metric ? price.toDouble() : UnitConv(price, kKilogramsToPounds, s);
    if (p == 0) {
      // A metric window reads its box as currency, "0" in front so that an empty box reads 0.
      p = metricWindow ? RoundHalfEven(rt::Variant("0" + in_.Cell(36)).toDouble(), 4)
                       : UnitConv(CellNumber(36), kKilogramsToPounds, s);
    }
    animal_.SalePricePerKg = p;
  });
  read([&] {
    ctx.DesiredYG = CellNumber(6);
    ctx.DesiredSaleSBW = windowWeight(8);
    ctx.MinDesiredYG = animal_.MinDesiredYG = CellNumber(56);
    ctx.MaxDesiredYG = animal_.MaxDesiredYG = CellNumber(55);
  });
  read([&] {
    const rt::Variant& age = rows.value(animal, "Age");
    animal_.AgeMonths = !age.isEmpty() && age.toDouble() > 0 ? age.toDouble() : CellNumber(48);
  });
  read([&] {
    animal_.IsBeef = YesNoOf(rows.value(animal, "Beef"));
    animal_.IsDairy = !animal_.IsBeef;
  });
  read([&] { animal_.ImplantDMIFactor = YesNoOf(rows.value(animal, "Implants")) ? s(6) : s(7); });
  read([&] { animal_.HolsteinDMIFactor = YesNoOf(rows.value(animal, "Holstein")) ? s(8) : s(9); });
  read([&] {
    const rt::Variant& sex = rows.value(animal, "Sex");
    if (sex.isEmpty()) rt::Raise(kInvalidUseOfNull);
    const std::string text = sex.toText();
    animal_.IsBull = !text.empty() && std::toupper(static_cast<unsigned char>(text[0])) == 'B';
  });
  ctx.BiasAdjustInitialEBF = in_.Check6[2] == 1;
  read([&] {
    animal_.VetMedCost = IsItNull(rows.value(animal, "VetMed"), 0.0).toDouble();
    animal_.OtherCosts = IsItNull(rows.value(animal, "Other"), 0.0).toDouble();
    ctx.SaleCost = IsItNull(rows.value(animal, "FreightSale"), 0.0).toDouble();
  });
  ctx.ProcessingCost = CellNumber(24);
  ctx.TruckingCost = 0;  // the window's in-trucking cost is the group run's alone
  ctx.CattleInterestRate = static_cast<float>(CellNumber(25));
  ctx.FeedInterestRate = static_cast<float>(CellNumber(26));
  ctx.YardageCharge = CellNumber(27);
  ctx.DeathLossPercent = static_cast<float>(CellNumber(29));
  read([&] { ctx.DeathLossDays = rt::CLng(CellNumber(33)); });
  return whole || PassOverUnreadAnimal(animal);
}

bool DatabaseSimulation::PassOverUnreadAnimal(long animal) {
  rt::Variant record;
  try {
    record = animals_.value(animal, "AnimalRecord");
  } catch (const rt::Error&) {
    // Named by its place in the pen instead.
  }
  const std::string name = record.isNumber() ? rt::Str(record.toDouble())
                                             : " " + std::to_string(animal + 1) + " of pen" + rt::Str(currentPenID_);
  RunLog += "Animal: " + name + "\r\n. Not calculated: a value of its record cannot be read\r\n";
  return false;
}

void DatabaseSimulation::ReadAnimalIdentity(long animal) {
  Step([&] { animalRecord_ = rt::CLng(NumberOf(animals_.value(animal, "AnimalRecord"))); });
  Step([&] { animalID_ = animals_.value(animal, "AnimalID").toText(); });
  Step([&] {
    // A database without the field, or with the field empty, shows no table.
    const rt::Variant flag = CheckOn(animals_.row(animal), "Flag1", 0.0);
    flag1_ = flag.isNumber() && flag.toDouble() != 0;
  });
}

void DatabaseSimulation::OpenPeriods() {
  periodRecord_ = QueryRows();
  periodRecordOf_ = -1;
  Step([&] {
    periods_ = QueryRows();
    // What the run reads of an animal's weighings: the periods and what each observed (read
    // from the period's own row, so that two weighings on one date keep their own), the growth
    // curve, the identity of a period's projection.
    static const std::vector<std::string> kFields = {
        "PerDate", "PeriodRecord", "PerBW",         "IspBWShrunk", "Period.Metric", "oADG", "oDMI",
        "HCW",     "Animal.iDate", "animal.metric", "OwnerRecord", "Sex"};
    periods_ = ReadStored("SelectPenAnimalPeriod",
                          db::Params().set("PenRecordID", currentPenID_).set("AnimalRecordID", animalRecord_),
                          &kFields);
  });
}

const rt::Variant& DatabaseSimulation::PeriodValue(long period, const char* field) {
  if (const int column = periods_.column(field); column >= 0) return periods_.at(period, column);
  // A user's own period query may return only the weighing's key, date, weights and units.
  if (periodRecordOf_ != period) {
    periodRecord_ = QueryRows();
    periodRecordOf_ = -1;
    const double key = NumberOf(periods_.value(period, "PeriodRecord"));
    periodRecord_ = QueryRows::Read(Db().openRecordSet("SELECT * FROM Period WHERE PeriodRecord = ?", {key}));
    periodRecordOf_ = period;
  }
  // The record's own fields need no table in front.
  const std::string name = field;
  return periodRecord_.value(0, name.rfind("Period.", 0) == 0 ? name.substr(7) : name);
}

double DatabaseSimulation::StartDate(long animal, long period) {
  if (const int column = periods_.column("Animal.iDate"); column >= 0) return NumberOf(periods_.at(period, column));
  return NumberOf(animals_.value(animal, "iDate"));
}

void DatabaseSimulation::CheckDate(const rt::Variant& value, const char* what) const {
  if (value.isEmpty()) return;
  double serial = 0;
  if (value.isNumber() ? IsCalendarDate(serial = value.toDouble())
                       : rt::ParseNumber(value.toText(), serial) && IsCalendarDate(serial))
    return;
  // A text naming a day of the years (earlier versions kept typed dates as text) lies within them,
  // but the run reads a date only as its number.
  const bool textOfADay = !value.isNumber() && rt::ParseDateText(value.toText(), serial) && IsCalendarDate(serial);
  rt::Raise(rt::kInvalidCall, "",
            std::string(what) + " of animal " + animalID_ + " (" + value.toText() +
                (textOfADay ? ") is a text; the run reads a date only as its number"
                            : ") lies outside the years 100 to 9999"));
}

bool DatabaseSimulation::AnimalDatesInRange(long animal, bool weighings) {
  const bool inRange = Step([&] {
    if (const int start = animals_.column("iDate"); start >= 0) CheckDate(animals_.at(animal, start), "The start date");
    if (!weighings) return;
    const int date = periods_.column("PerDate"), start = periods_.column("Animal.iDate");
    for (long period = 0; period < periods_.count(); ++period) {
      if (start >= 0) CheckDate(periods_.at(period, start), "The start date");
      if (date >= 0) CheckDate(periods_.at(period, date), "A weighing date");
    }
  });
  if (!inRange) LogEntry(std::string(". Not calculated: ") + kDateOutsideCalendar);
  return inRange;
}

const char* DatabaseSimulation::RunBeyondBounds(const RunSpan& run) {
  if (run.start && !IsCalendarDate(*run.start + run.lastDay)) return kRunPastCalendar;
  if (run.lastDay > kMostRunDays) return kRunTooLong;
  return nullptr;
}

void DatabaseSimulation::CheckRun(const RunSpan& run) const {
  const char* beyond = RunBeyondBounds(run);
  if (!beyond) return;
  const std::string days =
      std::to_string(run.lastDay) + " days" + (run.start ? " from " + rt::DateText(*run.start) : "");
  if (beyond == kRunPastCalendar)
    rt::Raise(rt::kInvalidCall, "", "The run of animal " + animalID_ + " would end after the year 9999: " + days);
  rt::Raise(rt::kInvalidCall, "",
            "The run of animal " + animalID_ + " would last " + days + ", longer than the " +
                std::to_string(kMostRunDays) + " days (ten years) a run of one animal may last");
}

bool DatabaseSimulation::AnimalRunsWithinBounds(const std::vector<RunSpan>& runs) {
  const auto beyond = std::find_if(runs.begin(), runs.end(), [](const RunSpan& run) { return RunBeyondBounds(run); });
  if (beyond == runs.end()) return true;
  // The question names the first run beyond the bounds; Retry asks it again.
  Step([&] { CheckRun(*beyond); });
  LogEntry(std::string(". Not calculated: ") + RunBeyondBounds(*beyond));
  return false;
}

bool DatabaseSimulation::AnimalRunsWithinBounds(const std::vector<int32_t>& lastDays) {
  std::vector<RunSpan> runs;
  for (const int32_t lastDay : lastDays)
    if (lastDay > 0) runs.push_back({lastDay, std::nullopt});
  return AnimalRunsWithinBounds(runs);
}

std::string DatabaseSimulation::PeriodName(long period) {
  try {
    const rt::Variant& date = periods_.value(period, "PerDate");
    if (!date.isEmpty()) return "Period of " + rt::DateText(date.toDouble());
  } catch (const rt::Error&) {
    // Named by its place instead.
  }
  return "Period " + std::to_string(period + 1);
}

std::string DatabaseSimulation::NotAfterTheStart(int32_t growthDays) {
  return growthDays < 0 ? "it is dated before the animal's start" : "it is dated on the animal's start";
}

void DatabaseSimulation::ReadPenAnimalCount() {
  // The largest diet head count of the pen; the diets do not change during the run, so the
  // count is read once per pen.
  if (penCountRead_) return;
  Step([&] {
    db::RecordSet count = Db().openRecordSet(kNAnimalsQuery, {currentPenID_});
    nAnimals_ = rt::CLng(IsItNull(count.field("NAnimals"), 1.0).toDouble());
    penCountRead_ = true;
  });
}

}  // namespace ruvx
