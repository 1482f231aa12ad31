// Speed of the growth model: simulated days per second of Tivaron::TivaronModel, for the daily
// mode plain, with every environment adjustment and the kG iteration, with observed weighings,
// and for the mean-body-weight mode. Each call is complete in itself, as the callers make it.
#include <benchmark/benchmark.h>

#include <string>

#include "growth/TivaronTestInputs.h"

namespace {

using namespace growth;

using testing::BenchArguments;
using testing::BenchVariant;

void BM_TivaronModel(benchmark::State& state, BenchVariant variant) {
  const long days = state.range(0);
  BenchArguments a(days, variant);
  Tivaron model;
  // Time only runs that end as a caller would want them: no warning at all.
  model.TivaronModel(a.InVar, a.DataInArray, a.blnSettings, a.OutVar, a.DataOutArray, a.BWMatrix,
                     a.MSG);
  if (!a.MSG.empty()) {
    state.SkipWithError(a.MSG.c_str());
    return;
  }
  for (auto _ : state) {
    a.MSG.clear();
    model.TivaronModel(a.InVar, a.DataInArray, a.blnSettings, a.OutVar, a.DataOutArray,
                       a.BWMatrix, a.MSG);
    benchmark::DoNotOptimize(a.OutVar(OutVarIndex::ADG));
  }
  state.SetItemsProcessed(state.iterations() * days);
  state.counters["days/s"] =
      benchmark::Counter(static_cast<double>(days), benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(BM_TivaronModel, plain, testing::kPlain)->Arg(150)->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, environment_and_composition, testing::kEnvironmentAndComposition)
    ->Arg(150)
    ->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, weighings, testing::kWeighings)->Arg(150)->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, mean_body_weight, testing::kMeanBodyWeight)->Arg(150)->Arg(365);

}  // namespace

BENCHMARK_MAIN();
