// Speed of reading the files a user can be handed, at their worst: a ration-information file that
// states 500,000 feeds and holds as many empty items (with no group, and with one), and the
// hostile workbooks of the exchange tests, which are refused. The tests bound what these readings
// keep and the memory they take; how long they take is measured here.
//
//   build/bin/FileReading_bench [--benchmark_filter=Ration]
#include <benchmark/benchmark.h>

#include <QTemporaryDir>

#include <fstream>
#include <string>

#include "app/exchange/WorkbookImport.h"
#include "app/growing/RationFile.h"
#include "platform/runtime/Error.h"

namespace {

using namespace ruvx;

void BM_RationFileOfEmptyItems(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  const int32_t feeds = 500000;
  QTemporaryDir dir;
  const std::string path = dir.filePath("r.Lst").toStdString();
  {
    std::ofstream file(path, std::ios::binary);
    file << groups << "," << feeds << ",#TRUE#\n";
    if (groups == 1) file << "\"G\",\"C\",1,2,3,4,5,6,7,8\n";
    file << std::string(static_cast<size_t>(feeds) * (1 + 2 * groups), ',');
  }
  for (auto _ : state) {
    RationGroupSet set;
    int32_t g = 0, f = 0;
    if (!ReadQORDAInfo(path, g, f, set)) {
      state.SkipWithError("the file was not read");
      return;
    }
    benchmark::DoNotOptimize(f);
  }
  state.counters["items"] = static_cast<double>(feeds) * (1 + 2 * groups);
}
BENCHMARK(BM_RationFileOfEmptyItems)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_HostileWorkbookRefused(benchmark::State& state, const char* file) {
  const std::string path = std::string(RUVX_SOURCE_DIR "/app/exchange/testdata/") + file;
  for (auto _ : state) {
    try {
      Workbook::Read(path);
      state.SkipWithError("the workbook was read");
      return;
    } catch (const rt::Error&) {
    }
  }
}
BENCHMARK_CAPTURE(BM_HostileWorkbookRefused, size, "hostile-size.xlsx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbookRefused, not_a_zip, "not-a-zip.xlsx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbookRefused, reference, "hostile-reference.xlsx")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HostileWorkbookRefused, open_attribute, "hostile-open-attribute.xlsx")
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
