// The individual-management calculation: every animal of every pen of an allocation database
// run through the growth model, in one of three modes the window chooses (projection over the
// whole feeding, projection period by period, feed requirement with known gain), the results
// written to Projection or back into the Period records, and the feed allocation at the end.
//
// No widgets here. The window hands the run a snapshot of its options and input boxes (the run
// processes no window events, so the snapshot stays true to the window) and answers the few
// requests of DatabaseRunWindow; every question goes through the prompt service. The run talks
// to the database only through bound parameters and the database's own stored queries, reads
// each query's rows into memory, and keeps one transaction per pen: a run that is killed
// leaves the database as it was after its last finished pen.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/EnvironmentFile.h"
#include "app/growing/NumberRule.h"
#include "app/growing/PeriodWeighing.h"
#include "app/shell/Economics.h"
#include "app/simulation/CalculationStep.h"
#include "app/simulation/EnvironmentUse.h"
#include "app/simulation/database/AnimalEconomics.h"
#include "app/simulation/database/MaturityDegree.h"
#include "app/simulation/database/QueryRows.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/DateTime.h"

namespace ruvx {

struct SimulationRecord;

// The most days one run of the growth model lays out for an animal: ten years, far above any
// feeding, while the daily series of such a run take a few megabytes. A run that would last
// longer (an animal started in the year 100, a diet of a million days) is asked about before its
// days are laid out, so that no animal's dates take the program's memory or hold it for long.
inline constexpr int32_t kMostRunDays = 3653;

// The most runs of the growth model each method of the intake search makes ("Max iterations").
// A period's search then takes at most 2 x 1000 + 3 runs, each step interpolating through the
// latest kSearchPairs runs alone: a few seconds for the longest run an animal may have, and the
// user's Cancel is asked between the runs.
inline constexpr int kMostSearchSteps = 1000;
inline constexpr long kSearchPairs = 32;

// The rules of the boxes whose values the run cannot do without (NumberRule): the window checks
// them with every other box before a run starts, and the run once more before it writes
// anything. The relative intake of the whole-feeding projection ("Relative DMI, %"); the search's
// tolerance ("Error, kg/d") and limit ("Max iterations"); the value of the end point the
// projection is made to (YG, Bkgnd d or Live BW, `Option11` 2 to 4).
inline constexpr NumberRule kRelativeIntakeRule{true, 0.0, true, std::nullopt, false};
inline constexpr NumberRule kSearchToleranceRule{true, 0.0, false, std::nullopt, false};
inline constexpr NumberRule kSearchStepsRule{true, 0.0, false, static_cast<double>(kMostSearchSteps), true};
inline constexpr NumberRule EndPointValueRule(int option11) {
  // A yield grade; days or a weight above 0.
  return option11 == 2 ? NumberRule{true, std::nullopt, false, std::nullopt, false}
                       : NumberRule{true, 0.0, true, std::nullopt, false};
}

// What the run reads of its window. Check boxes hold 0 clear, 1 ticked, 2 greyed (only 1 counts
// as ticked); an option group holds the index of its selected button, -1 when none is. The
// window's own units and the environment grid's units are the window's, never the program's.
struct DatabaseRunInputs {
  std::map<int, std::string> Cells;  // InputCell texts by field number
  std::string Cell(int field) const;
  std::string Text1, Text2, Text3, Text4, Text5, Text6, Text7;

  int Check2 = 0, Check3 = 0, Check4 = 0, Check8 = 0, Check9 = 0, Check10 = 0, Check11 = 0, Check12 = 0,
      Check13 = 0, Check18 = 0, Check19 = 0, Check20 = 0, Check21 = 0, Check22 = 0, Check23 = 0, Check24 = 0,
      Check25 = 0, Check28 = 0, Check30 = 0, Check33 = 0;
  int Check6[6] = {};   // (1) CI for the yield grade, (2) bias adjustment of the initial EBF
  int Check15[5] = {};  // (2) delete earlier projections, (4) show the time elapsed
  int Check16[4] = {};  // sort by animal, pen, owner, sex
  int Option1 = -1;     // gain projection, feed requirement
  int Option2 = -1;     // by mean body weight, by converging ADG
  int Option3 = -1;     // Lagrange, Barycentric, Newton, Cubic spline, Linear
  int Option7 = -1;     // confidence 80 %, 90 %, 95 %
  int Option8 = -1;     // dressing basis: Select, Choice-, Live BW
  int Option11 = -1;    // record day: Select, low Choice, YG, Bkgnd d, Live BW
  int Option12 = -1;    // (0) REp = f(RE, PIG)

  bool MetricUnits = true;       // the window's Unit(0)
  bool EnvironmentMetric = true; // the environment grid's Option5(0)
  EnvironmentCells Environment;  // the monthly environment grid's cells
  rt::DoubleArray ModelSettings{0, 18};
  AFSBWOptions AdjustedFinalWeight;  // the window's method of computing cAFSBW
};

// The growth model's call, argument for argument (the contract of Tivaron::TivaronModel).
using GrowthModelCall = std::function<void(const rt::DoubleArray& InVar, const rt::DoubleArray& DataInArray,
                                           const rt::Array<bool>& blnSettings, rt::DoubleArray& OutVar,
                                           rt::DoubleArray& DataOutArray, const rt::DoubleArray& BWMatrix,
                                           std::string& MSG)>;

// What the run asks of its window, each in the order the run asks. Any left empty is skipped.
struct DatabaseRunWindow {
  std::function<void()> TickFirstSortBox;  // Check16(0) := 1
  std::function<void(bool hourglass)> SetBusyPointer;
  // The progress window: its text line, its bar (0 to 1), the picture of a running search
  // (image 2) or of none (image 1), and its unloading at the end.
  std::function<void(const std::string& text)> ShowProgressText;
  std::function<void(double fraction)> SetProgress;
  std::function<void(int image)> ShowSearchPicture;
  std::function<void()> UnloadProgress;
  // The daily economics table of a flagged animal, in a new window.
  std::function<void(const std::string& animalID, int32_t dayCount, const EconomicsArguments& in,
                     const EconomicsResults& out)>
      ShowEconomics;
  // The run's log, shown in a new information window at the end of a completed run.
  std::function<void(const std::string& text)> ShowRunLog;
  std::function<void()> ClearNeedsCalculation;
  // The feed allocation; its errors reach the run. It adds to `told` each line of feed that went
  // to no animal, which the run's notice names.
  std::function<void(std::vector<std::string>& told)> UpdateDataResult;
  // The pending events, once at the end: painting and the status window's input, never the
  // user's input to another window, which would start a command inside the run.
  std::function<void()> ProcessEvents;
  // Asked between pens, between animals and between the runs of the model an animal needs
  // (its periods, the steps of a search): true once the user pressed "Cancel", which ends the run.
  std::function<bool()> CancelPressed;
};

class DatabaseSimulation {
 public:
  // `model` empty: the program's growth model.
  DatabaseSimulation(const DatabaseRunInputs& inputs, DatabaseRunWindow& window, SimulationRecord& context,
                     GrowthModelCall model = {});

  // CalculateDatabase: the whole run. True when it reached its end (the allocation ran);
  // false after a refusal, an environment failure or Abort.
  bool Run();

  // Left after the run, for the window and for tests.
  std::string RunLog;       // the text of the run's log window
  long ModelRuns = 0;       // growth-model calls made
  long PeriodsCalculated = 0;  // periods run in feed-requirement mode

 private:
  struct RunEnded {};
  enum class RunKind { WholeFeeding, PeriodProjection, FeedRequirement };

  // True when the operation ran to its end (at once or after Retry), false after Ignore.
  template <class F> bool Step(F&& operation);
  // `step` names what the step does ("The stored query ComputeDietCost1"): an engine failure's
  // own text says what failed, not in which step.
  template <class F> void PrepareStep(const std::string& step, F&& operation);
  [[noreturn]] void EndRun();
  // Ends the run after a failure with which the engine ended the pen's transaction, taking back
  // what the run had not yet stored: told once, in place of the question.
  [[noreturn]] void EndTakenBack(const rt::Error& failure);
  // Ends the run when the user pressed Cancel, as a cancelled statement ends it: the animals
  // already stored keep their records, those of the pen in hand among them, and the user is told.
  void EndIfCancelled();
  // Stores what the pen in hand holds. A failed commit is asked about like any failed step:
  // Retry tries it again; otherwise the records are given up (rolled back), but for an Ignore
  // with `waitOnIgnore`, which leaves them waiting for the next pen's commit. Returns the
  // answer; the caller ends the run on Abort.
  StepEnd CommitPen(bool waitOnIgnore);
  [[noreturn]] void Refuse(const std::string& text);  // a critical message, then the exit clean-up
  db::Database& Db();  // the run's database; not open -> 91
  // The rows of a stored query of the run's database; its text and its fields are looked up
  // once a run (nothing changes the tables' fields while the run walks them). `fields`: the
  // only fields the run reads of the rows (QueryRows::Read), the same at every reading.
  QueryRows ReadStored(const std::string& name, const db::Params& params = {},
                       const std::vector<std::string>* fields = nullptr);

  // The run, in order.
  bool CheckOptions();
  void PrepareEnvironment();
  void Prepare();
  // Before anything is written (the AFSBW computation first): a database in which a key the run
  // looks rows up by names more than one row (a pen number held by two pens) is refused in words.
  void RefuseKeysHeldTwice();
  // Animals whose pen is gone (no PenID, or one the Pen table does not hold) are named once, and
  // what an earlier run computed for them in this mode is cleared: no pen's feed counts it.
  void PassOverAnimalsWithoutAPen();
  // "[field] = NULL" for each result field of Period the database holds, joined by commas: what
  // clears the figures a feed requirement gave a period. Looked up once a run.
  const std::string& PeriodResultsCleared();
  // Feed requirement, as a pen ends: the figures an earlier calculation gave the periods of its
  // animals that this one did not write (it passed them over, for any reason) are cleared, so
  // that they keep none and take no share of the pen's feed.
  void ClearPeriodsNotWritten();
  // Gain projection, as a pen ends: the projections earlier calculations gave each of its
  // animals that this one gave none (it passed them over, for any reason) are deleted with the
  // first record this calculation stores, as the earlier projections are when it is asked to;
  // a calculation that stores nothing keeps them.
  void PassOverUnprojectedAnimals();
  void DeleteProjectionsOfPassedOver();
  // True when the pen in hand has a diet with a start date.
  bool PenHasDiets();
  void WalkPens();
  // The notice that ends a run that told lines (Tell).
  std::string ToldText() const;
  void Close();
  void Finish();
  void CleanUp();

  // The animal.
  bool ReadAnimalInputs(long animal);
  // Logs that the animal is not calculated, a value of its record having been ignored; false.
  bool PassOverUnreadAnimal(long animal);
  void ReadAnimalIdentity(long animal);
  void OpenPeriods();
  void ReadPenAnimalCount();
  // A field of the weighing `period`: from the period query's row when the query returns it,
  // else from the Period record that the row's PeriodRecord names.
  const rt::Variant& PeriodValue(long period, const char* field);
  // The animal's start date: from the period query's row when the query returns it, else from
  // the animal's own row.
  double StartDate(long animal, long period);
  // The period as the log names it: by its date, else by its place among the animal's periods.
  std::string PeriodName(long period);
  // The dates the run reads of the animal's records are days of the program's calendar: a value
  // outside it (past the years 100 to 9999, or a text that is no number) is error 5, which names
  // the animal and the date. An empty value is left to the steps that read it. `what` names the
  // date ("The start date").
  void CheckDate(const rt::Variant& value, const char* what) const;
  // The animal's start date and, with `weighings`, the dates of its periods, checked in one step
  // before anything of the animal is run. False when the animal is passed over after Ignore:
  // nothing is run or written for it.
  bool AnimalDatesInRange(long animal, bool weighings);
  // One run of the model an animal needs: over days 0 to `lastDay` from `start` (none: a start
  // that cannot be read).
  struct RunSpan {
    int32_t lastDay = 0;
    std::optional<double> start;
  };
  // Why the run cannot be laid out, in the log's words: it would end after the calendar, or last
  // longer than kMostRunDays; nullptr when it can.
  static const char* RunBeyondBounds(const RunSpan& run);
  // Error 5, naming the animal and the run, when RunBeyondBounds gives a reason.
  void CheckRun(const RunSpan& run) const;
  // The runs the animal needs, all checked in one step before any of them is laid out. False
  // when the animal is passed over after Ignore: nothing is run or written for it.
  bool AnimalRunsWithinBounds(const std::vector<RunSpan>& runs);
  // The same for runs from the animal's start to each of its weighings (`lastDays`, a period not
  // run 0 or below).
  bool AnimalRunsWithinBounds(const std::vector<int32_t>& lastDays);

  // The modes.
  void ProjectWholeFeeding(long animal);
  void ProjectPeriods(long animal);
  void CalculateFeedRequirement(long animal);

  // Stages of one run of the model.
  // The diets of a run. A query that gives no row is asked about (3021): there is nothing to
  // run. Returns the reason the run cannot be made, "" when the diets are there.
  std::string OpenDiets(const char* query, const db::Params& params);
  // The diets of the animal up to the date of its period `period`.
  std::string OpenPeriodDiets(long period);
  // The sum of the diets' days, each partial sum taken to a whole number; a day count that
  // cannot be read is asked about and, ignored, left out of the sum.
  int32_t SumDietDays();
  // The whole days from the animal's start to the date of its period `period`, from the
  // period's own row; false (and 0 days) when they cannot be read.
  bool ReadGrowthDays(long animal, long period);
  void SizeSeries(int32_t lastDay);
  void FirstDietFactors();
  void FillEnvironment(int32_t lastDay);
  // The diet columns a day reads, found once for a day pass.
  struct DietColumns {
    explicit DietColumns(const QueryRows& diets);
    int Date, RDMI, BCS, Activity, HideCode, Metric, Me, DietCost, NEm, NEg, Ionophore;
  };
  void DayPass(RunKind kind, int32_t lastDay);
  // The pass over the daily series `c` (DaySeries in ModelRun.cpp) that DayPass fills.
  template <class Series>
  void DayPassOver(RunKind kind, int32_t lastDay, const Series& c);
  template <class Series>
  void LoadDay(RunKind kind, int32_t day, long row, const DietColumns& columns, const Series& c);
  template <class Series>
  void CarryDay(int32_t day, int32_t loadDay, long row, const DietColumns& columns, const Series& c);
  template <class Series>
  void RepeatDay(int32_t day, int32_t loadDay, const Series& c);
  void BuildModelArrays(int32_t lastDay);
  // False when the model did not run (its error was ignored): its outputs are not this run's.
  bool CallModel();
  bool RunModel(int32_t lastDay);
  void LogWarnings(const std::string& msg);
  void CopyOutputs(int32_t lastDay);
  void FinishRun(int32_t lastDay, int32_t tableDays, double observedHCW,
                 const std::function<int32_t()>& backgroundDay);
  int RecordEndPoint() const;
  void LogEntry(const std::string& text);  // "Animal: " and the record, the text, line breaks
  // Why a run writes nothing: the log's words.
  static constexpr char kModelDidNotRun[] = "the growth model did not run";
  static constexpr char kDateOutsideCalendar[] = "a date lies outside the years 100 to 9999 or is a text";
  static constexpr char kRunPastCalendar[] = "the run would end after the year 9999";
  static constexpr char kNoPositiveIntake[] = "its predicted intake is not positive";
  static constexpr char kRunTooLong[] = "the run would last longer than ten years";
  static std::string NotAfterTheStart(int32_t growthDays);  // a weighing on or before the start
  // A box of the window read as a number (ToDouble), the same for every animal: read once.
  double CellNumber(int field);
  double TextNumber(const std::string& box);
  // False when a run of the model failed: the period has no results of its own.
  bool ConvergeIntake(int32_t lastDay, long period);
  // The period's run by mean body weight, from the diets' own relative intake; false when the
  // model did not run.
  bool RunByMeanBodyWeight(int32_t lastDay, const rt::DoubleArray& dietsRelativeDMI);
  // The weighing of each of the animal's periods (PeriodWeighing) and the date of each weight,
  // read once; those that cannot be read are asked about once for the animal, naming the animal,
  // the periods and the fields, and are marked unreadable. False after Ignore.
  bool ReadAnimalWeighings(std::vector<PeriodWeighing>& weighings, std::vector<double>& dates);
  int32_t DesiredDaysOnFeed(int32_t lastDay);
  // A feed requirement is an intake above 0: error 5, naming the animal and its period, when the
  // run predicts none.
  void CheckIntake(long period);
  // `metric`: the record's units, as its weighing was read.
  void WritePeriod(long period, double growthConstant, bool metric);
  // A line of the notice that ends the run: what it computed otherwise than asked, or passed over.
  void Tell(const std::string& line);
  void WriteProjection(int32_t recordDay, const QueryRows& identity, long identityRow);

  // The record a run writes (RunRecord.cpp): its fields by name, in the order they are written,
  // each figure worked out in a step of its own.
  using Fields = std::vector<std::pair<const char*, rt::Variant>>;
  void AddFigure(Fields& fields, const char* name, const std::function<double()>& value);
  // The figures a Projection and a Period record hold alike, of day `day` of the run: the
  // empty body fat and yield grade first, then, in the record's units, the intake, weights,
  // efficiencies and economics. What the two modes take differently is given in `Intake`.
  struct Intake {
    std::function<double()> meanDMI, totalDMI, adg;
    std::function<double()> feedEfficiency;  // empty: none written
    double growthConstant = 0;
    std::function<double()> feedCost;
    // The mean feed for maintenance, the gain of the Kleiber ratio and the break-even day, all of
    // the record's own days.
    std::function<double()> meanFFM, kleiberADG;
    int32_t breakEvenDay = 0;
  };
  void AddFatFigures(Fields& fields, int32_t day);
  void AddRunFigures(Fields& fields, int32_t day, bool metric, const Intake& intake);
  void InsertRecord(const char* table, const Fields& fields);
  void UpdateRecord(const char* table, const char* keyField, double key, const Fields& fields);
  // "Delete previous projection calculation": the earlier projections go with the run's first
  // record, in its pen's transaction, so that a run that has nothing to write keeps them.
  void DeletePreviousProjections();
  // What the run did not do, for the notice at its end (empty when it wrote records): the
  // animals that reached no end point, and a run that wrote no record.
  std::string WhatWasNotDone();
  std::string EndPointWords() const;  // the end point the window names, in the words of the tab
  // The text of the last statement that wrote a record, kept while the fields it names stay.
  struct RecordStatement {
    const char* table = "";
    std::vector<const char*> names;
    std::string text;
    bool writes(const char* table, const Fields& fields) const;
  };
  RecordStatement insert_, update_;

  const DatabaseRunInputs& in_;
  DatabaseRunWindow& window_;
  SimulationRecord& ctx_;
  GrowthModelCall model_;

  // Run state.
  rt::DateTime runStart_;
  DiscountsAsked discounts_;
  bool environmentOff_ = false;
  EnvironmentUse environment_;
  rt::DoubleArray monthlyEnvironment_{0, 12, 0, 8};
  std::optional<db::Database> database_;
  std::optional<rt::Error> lastEngineError_;
  struct StoredQuery {
    std::string text;
    std::shared_ptr<const QueryRows::Layout> layout;
  };
  std::map<std::string, StoredQuery> storedQueries_;
  // The pen in hand; what it stored stays when the run ends early. Declared after the database,
  // so that it ends first.
  std::optional<db::Transaction> penTransaction_;
  std::string unstoredFromPen_;  // the first pen whose records it holds
  std::map<int, double> cellNumbers_;
  std::map<const std::string*, double> textNumbers_;
  QueryRows pens_, animals_, periods_, diets_;
  // The Period record of a weighing whose query row lacks a field (PeriodValue), and its row.
  QueryRows periodRecord_;
  long periodRecordOf_ = -1;
  int32_t currentPenID_ = 0;
  double penAnimalCount_ = 0;
  bool penCountRead_ = false;
  int32_t nAnimals_ = 0;
  int32_t animalRecord_ = 0;
  std::string animalID_;
  bool flag1_ = false;
  bool nullAFSBWNoticeShown_ = false;
  bool deleteProjectionsPending_ = false;
  bool projectionRunMarked_ = false;
  std::optional<std::string> periodResultsCleared_;
  std::set<int32_t> calculatedAnimals_;    // those given a record by this run
  std::set<double> writtenPeriods_;        // of the pen in hand
  std::vector<int32_t> passedOverPending_;  // whose earlier projections go with the first record
  long clearedAnimals_ = 0;                // passed over, their earlier figures cleared
  long recordsWritten_ = 0;
  std::vector<std::string> noEndPoint_;  // the animals without a record for want of an end point
  bool desiredDaysUnreadable_ = false;
  bool splineTold_ = false;  // the notice that the weighings fix the periods' gains
  std::vector<std::string> toldLines_;  // the notice at the end of the run
  long toldUntold_ = 0;                 // its lines beyond the most it names
  double beginDegree_ = 0, endDegree_ = 0;

  // The animal's inputs that are not the simulation context's.
  struct AnimalInputs {
    double InitialEBF = 0, SalePricePerKg = 0, AgeMonths = 0;
    bool IsBeef = false, IsDairy = false, IsBull = false;
    double ImplantDMIFactor = 0, HolsteinDMIFactor = 0, VetMedCost = 0, OtherCosts = 0;
    double MinDesiredYG = 0, MaxDesiredYG = 0;  // as read, before a confidence shift
  } animal_;

  // One run of the model.
  double ionophoreDMIFactor_ = 0, ionophoreNEmFactor_ = 0;
  rt::DoubleArray dailyDate_;
  long currentDiet_ = 0;  // the diet row in force on the run's last day
  int32_t growthDays_ = 0;
  double fixedDMI_ = 0, observedADG_ = 0;
  bool observedGain_ = false;  // the period observed a gain (a weight, a carcass or a recorded gain)
  bool meanBodyWeight_ = false, observedWeights_ = false;
  bool periodByMeanBodyWeight_ = false;  // the period's last run was made by mean body weight
  rt::DoubleArray inVar_{0, 15}, outVar_{0, 7}, dataIn_, dataOut_, bwMatrix_;
  rt::Array<bool> settings_{0, 10};
  std::string msg_;

  // Results of the run.
  double adg_ = 0, meanFFM_ = 0, meanDMI_ = 0, totalDMI_ = 0, totalFeedCost_ = 0;
  double fatThreshold_ = 0;
  EconomicsResults economics_;
  MaturityDegreeResults maturity_;
  double b_ = 0;
};

// Trap 2: the calculation-error question over one step of the run. Abort ends the run; the
// records of the pen in hand are kept, as everything stored before the failure is. A failure
// with which the engine took the pen's records back ends the run without the question: nothing
// is left to retry or to go on with.
template <class F>
bool DatabaseSimulation::Step(F&& operation) {
  const StepEnd end = TrapCalculationStep([&] {
    try {
      operation();
    } catch (const rt::Error& e) {
      if (penTransaction_ && penTransaction_->ended()) EndTakenBack(e);
      throw;
    }
  });
  if (end == StepEnd::Aborted) EndRun();
  return end == StepEnd::Done;
}

}  // namespace ruvx
