// The table window over a very large herd: the sample feedlot with its animals copied to
// 1,000,000, and the Animal table opened as the database tab's table button opens it. Reported:
// the time until the window shows its first rows, the rows it shows, whether it said anything
// (a refusal, or rows shown only in part) and the process's peak memory.
//
//   build/bin/TableWindow_bench
//
// The database is made once in a scratch folder (it takes some 120 MB there).
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QMdiArea>
#include <QPushButton>
#include <QTemporaryDir>
#include <chrono>
#include <filesystem>
#include <string>

#include "app/shell/TableRecords.h"
#include "app/shell/frmDatabase.h"
#include "bench/PeakMemory.h"
#include "platform/db/Database.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using namespace ruvx;

constexpr long kAnimals = 1'000'000;

// The sample's animals, each copied until the table holds kAnimals.
const std::string& Herd() {
  static QTemporaryDir folder;
  static const std::string path = [] {
    const std::string p = folder.filePath("Million.mdb").toStdString();
    std::filesystem::copy_file(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", p);
    db::Database d = db::Database::Open(p);
    const long sample = static_cast<long>(d.openRecordSet("SELECT Count(*) FROM Animal").field(0).toDouble());
    std::string columns;
    for (const std::string& field : d.fieldNames("Animal"))
      if (field != "AnimalRecord") columns += (columns.empty() ? "" : ", ") + field;
    d.execute("INSERT INTO Animal (" + columns + ") WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c " +
              "WHERE x < " + std::to_string(kAnimals / sample - 1) + ") SELECT " + columns + " FROM Animal, c");
    return p;
  }();
  return path;
}

void AnimalTableWindow(benchmark::State& state) {
  const std::string& path = Herd();
  ui::QtTestApp();
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  double firstRows = 0;
  int shown = 0;
  size_t said = 0;
  for (auto _ : state) {
    ui::PromptScript prompts;
    const auto t0 = std::chrono::steady_clock::now();
    frmDatabase* viewer = frmDatabase::Open(&area, "Table name: Animal", path,
                                            "SELECT * FROM Animal ORDER BY AnimalRecord", "Million.mdb");
    QCoreApplication::processEvents();
    firstRows = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    shown = viewer->Records()->RecordCount();
    said = prompts.messages().size();
    viewer->cmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  state.counters["animals"] = static_cast<double>(kAnimals);
  state.counters["first_rows_s"] = shown > 0 ? firstRows : -1;  // -1: no row was ever shown
  state.counters["window_s"] = firstRows;
  state.counters["rows_shown"] = shown;
  state.counters["messages"] = static_cast<double>(said);
  state.counters["peak_MB"] = PeakMegabytes();
}

BENCHMARK(AnimalTableWindow)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
