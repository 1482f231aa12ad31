// Speed of the growth model: simulated days per second of Tivaron::TivaronModel, for the daily
// mode plain, with every environment adjustment and the kG iteration, with observed weighings,
// and for the mean-body-weight mode. Each call is complete in itself, as the callers make it.
// The weighings are also measured by run length and by how often the animal was weighed: the
// cost of a simulated day should depend on neither.
#include <benchmark/benchmark.h>

#include <string>

#include "growth/TivaronTestInputs.h"

namespace {

using namespace growth;

using testing::BenchArguments;
using testing::BenchVariant;

void Measure(benchmark::State& state, BenchArguments& a, long days) {
  Tivaron model;
  // Time only runs that end as a caller would want them: no warning at all.
  a.run(model);
  if (!a.MSG.empty()) {
    state.SkipWithError(a.MSG.c_str());
    return;
  }
  for (auto _ : state) {
    a.MSG.clear();
    a.run(model);
    benchmark::DoNotOptimize(a.OutVar(OutVarIndex::ADG));
  }
  state.SetItemsProcessed(state.iterations() * days);
  state.counters["days/s"] =
      benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsIterationInvariantRate);
}

void BM_TivaronModel(benchmark::State& state, BenchVariant variant) {
  const long days = state.range(0);
  BenchArguments a(days, variant);
  Measure(state, a, days);
}

// Arguments: days, and days between weighings.
void BM_TivaronModelWeighings(benchmark::State& state) {
  const long days = state.range(0);
  BenchArguments a(days, testing::kWeighings, state.range(1));
  state.counters["weighings"] = static_cast<double>(a.BWMatrix.ubound(2) + 1);
  Measure(state, a, days);
}

BENCHMARK_CAPTURE(BM_TivaronModel, plain, testing::kPlain)->Arg(150)->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, environment_and_composition, testing::kEnvironmentAndComposition)
    ->Arg(150)
    ->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, weighings, testing::kWeighings)->Arg(150)->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, mean_body_weight, testing::kMeanBodyWeight)->Arg(150)->Arg(365);
BENCHMARK(BM_TivaronModelWeighings)
    ->Args({150, 28})
    ->Args({365, 28})
    ->Args({1460, 28})
    ->Args({365, 7})
    ->Args({365, 1});

}  // namespace

BENCHMARK_MAIN();
