// For tests: a copy of the shipped sample feedlot, and a run of the program's own growth model on
// it, in the window's design with adjusted final weights from the carcass traits.
#pragma once

#include <QTemporaryDir>
#include <filesystem>
#include <string>
#include <vector>

#include "app/allocation/FeedAllocation.h"
#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {

inline constexpr char kSample[] = RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb";

// A copy of the shipped sample, so that a run does not change it.
inline std::string CopyOfSample(const QTemporaryDir& folder) {
  const std::string path = folder.filePath("SampleFeedlot.mdb").toStdString();
  std::filesystem::copy_file(kSample, path);
  return path;
}

// Questions take their default answers unless the test queues others. With `allocate` the run
// ends with the feed allocation, as the window's run does.
struct SampleRun {
  struct App {
    App() { ui::QtTestApp(); }
  } app;
  QTemporaryDir folder;
  DatabaseRunInputs in = DesignInputs(CopyOfSample(folder));
  ui::PromptScript prompts;
  std::string log;
  bool allocate = false;

  SampleRun() { in.AdjustedFinalWeight.method = AFSBWMethod::CarcassTraits; }
  const std::string& path() const { return in.Cells.at(40); }
  db::Database open() const { return db::Database::Open(path()); }
  void execute(const std::string& sql) const { open().execute(sql); }
  bool run() {
    DatabaseRunWindow window;
    if (allocate)
      window.UpdateDataResult = [this](std::vector<std::string>& told) {
        AllocationOptions options;
        options.gainProjection = in.Option1 == 0;
        options.feedInterestRate = 9;
        AllocationHooks hooks;
        hooks.appendLog = [](const std::string&) {};
        hooks.tell = [&told](const std::string& line) { told.push_back(line); };
        AllocateFeed(path(), options, hooks);
      };
    DatabaseSimulation simulation(in, window, SimulationContext);
    const bool done = simulation.Run();
    log = simulation.RunLog;
    return done;
  }
  // Every field of every row the statement gives.
  std::vector<std::vector<rt::Variant>> rows(const std::string& sql) const {
    std::vector<std::vector<rt::Variant>> all;
    for (db::RecordSet rs = open().openRecordSet(sql); !rs.eof(); rs.moveNext()) {
      all.emplace_back();
      for (int i = 0; i < rs.fieldCount(); ++i) all.back().push_back(rs.field(i));
    }
    return all;
  }
  // The one value the statement gives.
  rt::Variant value(const std::string& sql) const { return rows(sql).at(0).at(0); }
};

}  // namespace ruvx
