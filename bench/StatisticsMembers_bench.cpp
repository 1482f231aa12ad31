// Speed of the statistics members that sort (median, moments, resistant R2, Kolmogorov-Smirnov
// with one and two samples, Shapiro-Wilk, EDF tests, residual analysis, Spearman's correlation)
// at 10^4, 10^5 and 10^6 values, before and after their sort became a stable merge sort, in one
// run. "before" is the same member with the bubble sort it had (SortLikeBubbleByBubble), timed at
// 10^4 only: its n(n - 1)/2 comparisons make 10^5 a hundred and 10^6 ten thousand times longer
// (the counters before_1e5_s and before_1e6_s), and past 2^31 exchanges (some 65,000 values in
// reverse order, 93,000 in random order) its count overflowed and the member failed with 6.
// The generalized concordance's own work is n^2 pairs: it is timed at 10^4 alone.
//
//   build/bin/StatisticsMembers_bench [--benchmark_filter=Median]
//
// The samples are normal values rounded to two decimals (many ties) in random order; the
// one-sample Kolmogorov-Smirnov test gets distribution values in [0, 1] with four decimals.
#include <benchmark/benchmark.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"

namespace {

using namespace calvora;

struct Samples {
  DoubleArray x, y, uniform;
  explicit Samples(int32_t n) : x(0, n), y(0, n), uniform(0, n) {
    std::mt19937 random(20240601);
    std::normal_distribution<double> normal(100, 15);
    std::uniform_int_distribution<int> tenThousandths(1, 9999);
    for (int32_t i = 0; i <= n; ++i) {
      x(i) = std::round(normal(random) * 100) / 100;
      y(i) = std::round((x(i) + normal(random) / 5 - 20) * 100) / 100;
      uniform(i) = tenThousandths(random) / 10000.0;
    }
  }
};

using Member = std::function<void(MathFunc&, const Samples&, int32_t n)>;

void Measure(benchmark::State& state, const Member& member) {
  const auto n = static_cast<int32_t>(state.range(0));
  const bool before = state.range(1) == 1;
  const Samples samples(n);
  MathFunc math;
  SortLikeBubbleByBubble(before);
  for (auto _ : state) member(math, samples, n);
  SortLikeBubbleByBubble(false);
  state.SetLabel(before ? "before (bubble sort)" : "after");
  if (before) {
    // The processor time of one call, grown with the square of n.
    const auto perCall = [&](double growth) {
      return benchmark::Counter(static_cast<double>(state.iterations()) / growth,
                                benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    };
    state.counters["before_1e5_s"] = perCall(100);
    state.counters["before_1e6_s"] = perCall(1e4);
  }
}

void Median(MathFunc& m, const Samples& s, int32_t) { benchmark::DoNotOptimize(m.STAT_Median(s.x)); }

void Moments(MathFunc& m, const Samples& s, int32_t n) {
  double ave, med, adev, sdev, var, skew, kurt;
  m.STAT_Moments(s.x, n, ave, med, adev, sdev, var, skew, kurt);
  benchmark::DoNotOptimize(med);
}

void ResistantR2(MathFunc& m, const Samples& s, int32_t n) {
  double r2 = 0, adjusted = 0;
  m.STAT_ResistantR2(n, s.x, 100, s.y, r2, adjusted);
  benchmark::DoNotOptimize(r2);
}

void KolmogorovSmirnov1(MathFunc& m, const Samples& s, int32_t n) {
  double ks = 0, p = 0;
  m.STAT_KolmogorovSmirnov1(s.uniform, n, ks, p);
  benchmark::DoNotOptimize(ks);
}

void KolmogorovSmirnov2(MathFunc& m, const Samples& s, int32_t n) {
  double ks = 0, en = 0, p = 0;
  m.STAT_KolmogorovSmirnov2(s.x, n, s.y, n, ks, en, p);
  benchmark::DoNotOptimize(ks);
}

void ShapiroWilk(MathFunc& m, const Samples& s, int32_t n) {
  bool init = false;
  DoubleArray a(1, n / 2);
  double w = 0, p = 0;
  int32_t fault = 0;  // 2 above 5,000 values, the algorithm's limit
  m.STAT_ShapiroWilk(init, s.x, n, n, n / 2, a, w, p, fault);
  benchmark::DoNotOptimize(w);
}

void EDFGOF(MathFunc& m, const Samples& s, int32_t n) {
  DoubleArray z(0, n);
  double xbar, s2, D, V, W2, W2P, U2, U2P, A2, A2P;
  int16_t fault = 0;
  m.STAT_EDFGOF(s.x, z, n, xbar, s2, D, V, W2, W2P, U2, U2P, A2, A2P, fault, 2, true);
  benchmark::DoNotOptimize(A2);
}

void Residue(MathFunc& m, const Samples& s, int32_t n) {
  double mse = 0;
  std::vector<DoubleArray> a(13, DoubleArray(0, n));
  m.STAT_Residue(-20, 1, s.x, s.y, 225, 100, 80, n, mse, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9],
                 a[10], a[11], a[12]);
  benchmark::DoNotOptimize(mse);
}

void Spearman(MathFunc& m, const Samples& s, int32_t n) {
  DoubleArray w1, w2, idx;
  double D, zd, pD, rs, t, prs;
  m.Rank_Spearman(s.x, s.y, n, w1, false, w2, false, idx, D, zd, pD, rs, t, prs);
  benchmark::DoNotOptimize(rs);
}

void GeneralizedConcordance(MathFunc& m, const Samples& s, int32_t n) {
  double rg, se, z, sez, zl, zu, l, u;
  m.STAT_GCCC(n, s.x, s.y, rg, se, z, sez, zl, zu, l, u, 4, 2);  // truncated squared: it sorts
  benchmark::DoNotOptimize(rg);
}

void Sizes(benchmark::internal::Benchmark* b) {
  b->Args({10000, 1})->Args({10000, 0})->Args({100000, 0})->Args({1000000, 0})->Unit(benchmark::kMillisecond);
}

BENCHMARK_CAPTURE(Measure, STAT_Median, Median)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_Moments, Moments)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_ResistantR2, ResistantR2)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_KolmogorovSmirnov1, KolmogorovSmirnov1)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_KolmogorovSmirnov2, KolmogorovSmirnov2)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_ShapiroWilk, ShapiroWilk)->Args({5000, 1})->Args({5000, 0})->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_EDFGOF, EDFGOF)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_Residue, Residue)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, Rank_Spearman, Spearman)->Apply(Sizes);
BENCHMARK_CAPTURE(Measure, STAT_GCCC, GeneralizedConcordance)
    ->Args({10000, 1})
    ->Args({10000, 0})
    ->Iterations(1)
    ->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
