// Speed of the growth model: simulated days per second of Tivaron::TivaronModel, for the daily
// mode plain, with every environment adjustment and the kG iteration, with observed weighings,
// and for the mean-body-weight mode. Each call is complete in itself, as the callers make it.
#include <benchmark/benchmark.h>

#include <string>

#include "growth/Tivaron.h"
#include "growth/TivaronModel.h"

namespace {

using namespace growth;

enum Variant { kPlain, kEnvironmentAndComposition, kWeighings, kMeanBodyWeight };

struct Arguments {
  rt::DoubleArray InVar{0, 15};
  rt::DoubleArray DataInArray;
  rt::Array<bool> blnSettings{0, 10};
  rt::DoubleArray OutVar{0, 7};
  rt::DoubleArray DataOutArray;
  rt::DoubleArray BWMatrix;
  std::string MSG;

  Arguments(long days, Variant variant) {
    InVar(InVarIndex::Days) = days;
    InVar(InVarIndex::Age) = 14;
    InVar(InVarIndex::ImplantDMIFactor) = 1.04;
    InVar(InVarIndex::HolsteinDMIFactor) = 1;
    InVar(InVarIndex::IonophoreDMIFactor) = 0.96;
    InVar(InVarIndex::SRW) = 478;
    InVar(InVarIndex::AFSBW) = 560;
    InVar(InVarIndex::IonophoreNEmFactor) = 1.12;
    InVar(InVarIndex::FatEfficiency) = 0.75;
    InVar(InVarIndex::ProteinEfficiency) = 0.2;
    blnSettings(Setting::Beef) = true;
    DataInArray.redim(0, 16, 0, days);
    DataOutArray.redim(0, 34, 0, days);
    DataOutArray(OutRow::SBW, 0) = 300;
    for (long d = 0; d <= days; ++d) {
      // A season that cools and warms again, so that cold stress comes and goes.
      const double Tc = 12 - 20 * (d % 120) / 120.0;
      const double row[] = {0, 5, 12, Tc, 60, 7, 2, 2.9, 2.05, 1.38, 100, 2, 1, 2, 1, 0.21, Tc + 1};
      for (long r = InRow::kFirst; r <= InRow::kLast; ++r) DataInArray(r, d) = row[r];
    }
    switch (variant) {
      case kPlain:
        break;
      case kEnvironmentAndComposition:
        blnSettings(Setting::EnvDMIAdjust) = true;
        blnSettings(Setting::EnvNEmAdjust) = true;
        blnSettings(Setting::TpAcclimatization) = true;
        blnSettings(Setting::CompositionNEg) = true;
        break;
      case kWeighings: {
        blnSettings(Setting::ObservedBW) = true;
        const long weighings = days / 28 + 1;
        BWMatrix.redim(0, 2, 0, weighings - 1);
        for (long j = 0; j < weighings; ++j) {
          BWMatrix(1, j) = 28.0 * j;
          BWMatrix(2, j) = 300 + 1.5 * 28 * j - 0.001 * (28.0 * j) * (28.0 * j);
        }
        break;
      }
      case kMeanBodyWeight:
        blnSettings(Setting::MeanBWModel) = true;
        InVar(InVarIndex::MeanSBW) = 300 + 0.7 * days;
        blnSettings(Setting::EnvDMIAdjust) = true;
        blnSettings(Setting::EnvNEmAdjust) = true;
        break;
    }
  }
};

void BM_TivaronModel(benchmark::State& state, Variant variant) {
  const long days = state.range(0);
  Arguments a(days, variant);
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

BENCHMARK_CAPTURE(BM_TivaronModel, plain, kPlain)->Arg(150)->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, environment_and_composition, kEnvironmentAndComposition)
    ->Arg(150)
    ->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, weighings, kWeighings)->Arg(150)->Arg(365);
BENCHMARK_CAPTURE(BM_TivaronModel, mean_body_weight, kMeanBodyWeight)->Arg(150)->Arg(365);

}  // namespace

BENCHMARK_MAIN();
