// For tests: the small feedlot database of testdata/Feedlot.sql made from the template's
// scripts, the window's design options as a run's inputs, and a harness that runs the database
// simulation with the stand-in growth model and records what the run asks of its window.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestDatabase.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "app/simulation/database/TestGrowthModel.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {

// Runs the statements of a script, one a line; "--" lines are notes.
inline void RunScript(db::Database& database, const std::string& path) {
  std::ifstream file(path);
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line.rfind("--", 0) == 0) continue;
    database.execute(line);
  }
}

class TestFeedlot : public TestDatabase {
 public:
  TestFeedlot() {
    db::Database d = open();
    RunScript(d, RUVX_SOURCE_DIR "/app/simulation/database/testdata/Feedlot.sql");
  }
};

// Diet 1 fed as the sample feedlot's first diet (grass hay, corn silage, supplement), with three
// times its hay: each feed's share of the diet's dry matter (DMPercent, in the order of the
// feeds' records) is then 75, 19.89 and 5.11 %.
inline void FeedTripledHay(db::Database& d) {
  d.execute("DELETE FROM Feed");
  d.execute("INSERT INTO Feed (FeedRecord, DietRecord, FeedName, DM, Price, AsFed) VALUES "
            "(1, 1, 'Grass hay', 88, 0.14, 3024), (2, 1, 'Corn silage', 35, 0.05, 2016), "
            "(3, 1, 'Supplement', 90, 0.45, 201.6)");
}
inline const std::vector<double> kTripledHayShares = {75, 19.89, 5.11};

// The window as it is designed, on the database `path`, in gain projection over the whole
// feeding; the adjusted final weight taken from the user's final weight.
inline DatabaseRunInputs DesignInputs(const std::string& path) {
  DatabaseRunInputs in;
  const std::pair<int, const char*> cells[] = {
      {3, "270"},  {4, "380"}, {6, "4"},  {7, "100"}, {8, "530"}, {22, "1.50"}, {24, "30"}, {25, "9"},
      {26, "9"},   {27, "0.40"}, {29, "2"}, {31, "22"}, {32, "33"}, {33, "18"}, {34, "22"}, {35, "0"},
      {36, "2.65"}, {38, "100"}, {48, "10"}, {49, "62"}, {50, "63"}, {55, "3.9"}, {56, "3.2"}, {59, "60"}};
  for (const auto& [field, text] : cells) in.Cells[field] = text;
  in.Cells[40] = path;
  in.Text1 = "0.01";
  in.Text2 = "100";
  in.Text3 = "500";
  in.Text4 = "100";
  in.Text5 = "0.7";
  in.Text6 = "0.9";
  in.Text7 = "1.0";
  in.Check3 = in.Check4 = 1;
  in.Check8 = 1;
  in.Check16[0] = 1;
  in.Check15[0] = 1;
  in.Option1 = 0;
  in.Option2 = 0;
  in.Option3 = 0;
  in.Option7 = 0;
  in.Option8 = 1;
  in.Option11 = 1;
  in.Option12 = 0;
  in.MetricUnits = true;
  in.EnvironmentMetric = true;
  in.ModelSettings = NewModelSettings();
  const double settings[] = {1.12, 1, 1.12, 1, .96, 1, 1.04, 1, 1.08, 1, 478, .75, .2, .96, .891, .4536, 2.54, 1.609344, .05};
  for (long i = 0; i <= 18; ++i) in.ModelSettings(i) = settings[i];
  in.AdjustedFinalWeight.databasePath = path;
  in.AdjustedFinalWeight.method = AFSBWMethod::UserInput;
  return in;
}

// The run's three modes, as the window's options choose them.
struct RunMode {
  const char* name;
  int option1, check8;
};
inline constexpr RunMode kWholeFeeding{"whole feeding", 0, 1}, kPeriodByPeriod{"period by period", 0, 0},
    kFeedRequirement{"feed requirement", 1, 1};

// One run with the stand-in model, and what it asked of its window.
struct DatabaseRunHarness {
  TestFeedlot feedlot;
  DatabaseRunInputs in = DesignInputs(feedlot.path());
  TestGrowthModel model;
  ui::PromptScript prompts;
  DatabaseRunWindow window;
  int allocations = 0, needsCleared = 0, sortBoxTicked = 0;
  std::vector<std::string> shownLogs, progressTexts;
  struct Table {
    std::string animalID;
    int32_t days;
    bool carcassFlag, ygFlag;
    double purchasePrice, salePrice;
  };
  std::vector<Table> economicsTables;
  std::string runLog;
  long modelRuns = 0;

  DatabaseRunHarness() {
    ui::QtTestApp();
    window.TickFirstSortBox = [this] { ++sortBoxTicked; };
    window.ShowProgressText = [this](const std::string& text) { progressTexts.push_back(text); };
    window.ShowEconomics = [this](const std::string& id, int32_t days, const EconomicsArguments& a,
                                  const EconomicsResults&) {
      economicsTables.push_back({id, days, a.ApplyCarcassDiscounts, a.ApplyYGDiscounts, a.PurchasePrice, a.SalePrice});
    };
    window.ShowRunLog = [this](const std::string& text) { shownLogs.push_back(text); };
    window.ClearNeedsCalculation = [this] { ++needsCleared; };
    window.UpdateDataResult = [this](std::vector<std::string>&) { ++allocations; };
  }

  void Use(const RunMode& mode) {
    in.Option1 = mode.option1;
    in.Check8 = mode.check8;
  }

  bool Run() {
    DatabaseSimulation run(in, window, SimulationContext, model.Bind());
    const bool done = run.Run();
    runLog = run.RunLog;
    modelRuns = run.ModelRuns;
    return done;
  }

  db::Database open() const { return feedlot.open(); }
  void execute(const std::string& sql) const { open().execute(sql); }
  // Only this animal is left in the database.
  void KeepOnly(int animalRecord) const {
    execute("DELETE FROM Animal WHERE AnimalRecord <> " + std::to_string(animalRecord));
  }
  rt::Variant value(const std::string& sql, const db::Params& params = {}) const {
    return feedlot.value(sql, params);
  }
  long count(const std::string& sql, const db::Params& params = {}) const {
    return static_cast<long>(value(sql, params).toDouble());
  }
};

// The diet ME of each day as the model received it, by runs of equal values: {first day, ME}.
inline std::vector<std::pair<int, double>> DietRuns(const std::vector<double>& me) {
  std::vector<std::pair<int, double>> runs;
  for (size_t d = 0; d < me.size(); ++d)
    if (runs.empty() || runs.back().second != me[d]) runs.emplace_back(static_cast<int>(d), me[d]);
  return runs;
}

}  // namespace ruvx
