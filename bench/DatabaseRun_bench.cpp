// Speed of the database run on a generated feedlot of 10,000 animals in 100 pens (three diets
// of 60 days and three weighings each, 180 days on feed): the projection over the whole feeding
// with the feed allocation, the projection period by period, and the feed requirement with the
// DMI-to-ADG convergence. Each benchmark runs once on a fresh copy of the database and reports
// the share of the time spent outside the growth model, the model runs per period and the
// process's peak memory.
//
//   build/bin/DatabaseRun_bench [--benchmark_filter=...]
//
// RUVX_BENCH_PENS=<n> makes a smaller feedlot (for a profile); RUVX_BENCH_KEEP=<folder> keeps
// each run's database there, named after its benchmark, to compare the figures of two builds.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/allocation/FeedAllocation.h"
#include "app/shell/ProgramState.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "app/simulation/database/TestFeedlot.h"
#include "bench/PeakMemory.h"
#include "growth/Tivaron.h"
#include "platform/db/Template.h"

namespace {

using namespace ruvx;

constexpr int kAnimalsPerPen = 100;
// 100 pens; fewer through RUVX_BENCH_PENS, for a profile.
const int kPens = std::getenv("RUVX_BENCH_PENS") ? std::atoi(std::getenv("RUVX_BENCH_PENS")) : 100;
constexpr int kStart = 45292;  // 1 January 2024

// The generated feedlot, made once and copied for every benchmark.
const std::string& Feedlot() {
  static QTemporaryDir folder;
  static const std::string path = [] {
    const std::string p = folder.filePath("Generated.mdb").toStdString();
    db::BuildDatabase(p, db::ReadTextFile(RUVX_SOURCE_DIR "/data/template/schema.sql"),
                      db::ReadTextFile(RUVX_SOURCE_DIR "/data/template/queries.sql"));
    db::Database d = db::Database::Open(p);
    d.execute("BEGIN");
    d.execute("INSERT INTO Owner (OwnerRecord, OwnerName) VALUES (1, 'Bench')");
    long animal = 0;
    for (int pen = 1; pen <= kPens; ++pen) {
      d.execute("INSERT INTO Pen (PenRecord, PenID, PenName, OwnerRecord) VALUES (?, ?, 'Pen', 1)", {pen, 1000 + pen});
      const double me[] = {2.7, 2.95, 3.1};
      for (int k = 0; k < 3; ++k) {
        d.execute("INSERT INTO Diet (PenRecord, iDate, Days, Animals, RDMI, BCS, Activity, HideCode, Me, Ionophore, "
                  "Metric, FeedFed, FeedFedCost) VALUES (?, ?, 60, ?, 100, 5, 1, 1, ?, ?, 1, ?, ?)",
                  {pen, kStart + 60 * k, kAnimalsPerPen, me[k], k > 0 ? 1 : 0, 8.5 * 60 * kAnimalsPerPen,
                   8.5 * 60 * kAnimalsPerPen * (0.2 + 0.02 * k)});
        d.execute("INSERT INTO Feed (DietRecord, FeedName, DM, Price, AsFed) VALUES (last_insert_rowid(), 'Ration', "
                  "85, ?, ?)",
                  {0.17 + 0.02 * k, 10.0 * 60 * kAnimalsPerPen});
      }
      for (int a = 0; a < kAnimalsPerPen; ++a) {
        ++animal;
        const bool steer = a % 2 == 0;
        const double initial = (steer ? 300 : 280) + (a % 13) * 3;
        const double final = (steer ? 560 : 490) + (a % 7) * 6;
        d.execute("INSERT INTO Animal (AnimalRecord, AnimalID, PenID, OwnerRecord, Sex, Beef, Holstein, Implants, "
                  "Metric, Age, iDate, iBW, IsiBWShrunk, FinalBW, IsFinalBWShrunk, Purchase, SalePrice, VetMed, Other, "
                  "FreightSale, Flag1) VALUES (?, ?, ?, 1, ?, 1, 0, 1, 1, 10, ?, ?, 0, ?, 1, 2.8, 2.2, 15, 0, 10, 0)",
                  {animal, std::to_string(animal), 1000 + pen, std::string(steer ? "S" : "H"), kStart, initial, final});
        const double gain = steer ? 1.45 : 1.25;
        for (int w = 1; w <= 3; ++w)
          d.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, IspBWShrunk, Metric) VALUES (?, ?, ?, 0, 1)",
                    {animal, kStart + 60 * w, initial + gain * 60 * w + (a % 5) - 2});
      }
    }
    d.execute("COMMIT");
    return p;
  }();
  return path;
}

enum Mode { kWholeFeeding, kPeriodByPeriod, kFeedRequirement };
const char* const kModeNames[] = {"WholeFeeding", "PeriodByPeriod", "FeedRequirement"};

void DatabaseRun(benchmark::State& state, Mode mode) {
  ui::QtTestApp();
  ui::PromptScript prompts;  // the run asks nothing of a user here
  QTemporaryDir folder;
  const std::string path = folder.filePath("Run.mdb").toStdString();
  std::filesystem::copy_file(Feedlot(), path);

  DatabaseRunInputs in = DesignInputs(path);
  in.Text3 = "0";  // the runs last the diets' 180 days
  in.Check15[2] = 1;
  in.Option1 = mode == kFeedRequirement ? 1 : 0;
  in.Check8 = mode == kPeriodByPeriod ? 0 : 1;
  in.Option2 = 1;  // feed requirement by converging the ADG
  in.Option3 = 0;

  std::chrono::steady_clock::duration modelTime{};
  GrowthModelCall model = [&modelTime](const rt::DoubleArray& InVar, const rt::DoubleArray& In,
                                       const rt::Array<bool>& Settings, rt::DoubleArray& OutVar, rt::DoubleArray& Out,
                                       const rt::DoubleArray& BW, std::string& MSG) {
    const auto t0 = std::chrono::steady_clock::now();
    GrowthModel().TivaronModel(InVar, In, Settings, OutVar, Out, BW, MSG);
    modelTime += std::chrono::steady_clock::now() - t0;
  };
  DatabaseRunWindow window;
  double allocation = 0;
  if (!std::getenv("RUVX_BENCH_NO_ALLOCATION")) window.UpdateDataResult = [&](std::vector<std::string>&) {
    const auto t0 = std::chrono::steady_clock::now();
    AllocationOptions options;
    options.gainProjection = mode != kFeedRequirement;
    options.feedInterestRate = 9;
    AllocateFeed(path, options, AllocationHooks{[](const std::string&) {}, [] {}, [](double) {}});
    allocation = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };

  long runs = 0, periods = 0;
  double wall = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    DatabaseSimulation run(in, window, SimulationContext, model);
    if (!run.Run()) state.SkipWithError("the run did not complete");
    wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    runs = run.ModelRuns;
    periods = run.PeriodsCalculated;
  }
  const double inModel = std::chrono::duration<double>(modelTime).count();
  state.counters["wall_s"] = wall;
  state.counters["allocation_s"] = allocation;
  state.counters["model_s"] = inModel;
  state.counters["model_runs"] = static_cast<double>(runs);
  state.counters["outside_model_share"] = wall > 0 ? (wall - inModel) / wall : 0;
  if (periods > 0) state.counters["runs_per_period"] = static_cast<double>(runs) / periods;
  state.counters["peak_MB"] = PeakMegabytes();
  if (const char* keep = std::getenv("RUVX_BENCH_KEEP"))
    std::filesystem::copy_file(path, std::string(keep) + "/" + kModeNames[mode] + ".mdb",
                               std::filesystem::copy_options::overwrite_existing);
}

BENCHMARK_CAPTURE(DatabaseRun, WholeFeedingAndAllocation, kWholeFeeding)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(DatabaseRun, PeriodByPeriod, kPeriodByPeriod)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK_CAPTURE(DatabaseRun, FeedRequirementConverging, kFeedRequirement)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
