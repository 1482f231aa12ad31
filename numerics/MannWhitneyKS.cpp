// Distribution-free comparisons of MathFunc: the Mann-Whitney rank-sum test of two samples
// (midranks for ties, tie-corrected variance, continuity-corrected normal approximation), the
// two-sample and one-sample Kolmogorov-Smirnov tests, and the Kolmogorov-Smirnov significance
// series Q(lambda) = 2 sum (-1)^(j-1) exp(-2 j^2 lambda^2) that both use.
//
// None of them changes the caller's samples: each works on copies. Run-time errors (a short
// array, an empty second sample) reach the caller; what was written before stays written.
#include <cmath>

#include "numerics/MathFunc.h"
#include "numerics/StatisticsSort.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {

namespace {

using rt::Chk;

// The rank-sum test works on fixed work arrays of this many positions.
constexpr int32_t kMannWhitneyCapacity = 1999;

// data(1..n) copied into an array of exactly n elements; no elements for n of 0 or below.
DoubleArray Sample(const DoubleArray& data, int32_t n) {
  DoubleArray copy;
  if (n < 1) return copy;
  copy.redim(1, n);
  for (int32_t i = 1; i <= n; ++i) copy(i) = data(i);
  return copy;
}

// The sample sorted ascending in the bubble sort's order.
void SortSample(MathFunc& math, DoubleArray& sample) {
  if (sample.hasElements()) SortLikeBubble(math, sample);
}

}  // namespace

void MathFunc::STAT_MannWhitney(const DoubleArray& ix1, const DoubleArray& ix2, double& D,
                                double& rv, double& Var, double& sig, bool* larger) {
  const int32_t n1 = static_cast<int32_t>(ix1.ubound());
  const int32_t n2 = static_cast<int32_t>(ix2.ubound());
  bool absentLarger = false;
  bool& isLarger = larger ? *larger : absentLarger;
  isLarger = false;
  sig = 1.0;

  const int32_t N = rt::AddL(n1, n2);
  if (N > kMannWhitneyCapacity) {
    rt::ShowMessage("STAT_MannWhitney: Over 2000 points", rt::MessageIcon::Critical);
    return;
  }

  // Pooled values with a group flag: 0 for the first sample, 1 for the second.
  DoubleArray values(1, kMannWhitneyCapacity), group(1, kMannWhitneyCapacity);
  const double x0 = ix1(1);
  bool allEqual = true;
  for (int32_t i = 1; i <= n1; ++i) {
    values(i) = ix1(i);
    group(i) = 0;
    if (values(i) != x0) allEqual = false;
  }
  for (int32_t i = 1; i <= n2; ++i) {
    values(n1 + i) = ix2(i);
    group(n1 + i) = 1;
    if (values(n1 + i) != x0) allEqual = false;
  }
  if (allEqual) return;

  Sort_HeapSort2(values, group, N);

  // Runs of equal values share the mean of the positions they occupy; each run of t adds
  // t^3 - t to the tie correction.
  double rankSum = 0, ties = 0;
  for (int32_t j = 1; j <= N;) {
    int32_t l = j;
    while (l < N && values(l + 1) == values(j)) ++l;
    const double rank = (j + l) / 2.0;
    const double t = l - j + 1;
    if (t >= 2) ties += t * t * t - t;
    for (int32_t k = j; k <= l; ++k) {
      if (group(k) == 1) rankSum += rank;
    }
    j = l + 1;
  }

  const double total = N;
  const double expected = n2 * (total + 1) / 2;
  const double deviation = rankSum - expected;
  D = rankSum >= expected ? deviation - 0.5 : deviation + 0.5;
  isLarger = D > 0;
  Var = static_cast<double>(n1) * n2 / (total * (total - 1)) *
        (total * total * total - total - ties) / 12;
  rv = rt::Div(std::fabs(D), rt::Sqrt(Var));
  sig = STAT_NormProb1(rv, true);
}

void MathFunc::STAT_KolmogorovSmirnov2(const DoubleArray& data1, int32_t n1,
                                       const DoubleArray& data2, int32_t n2, double& KS,
                                       double& en, double& ProbKS) {
  DoubleArray w1 = Sample(data1, n1);
  DoubleArray w2 = Sample(data2, n2);
  // A NaN is neither below nor above anything, so the walk below would never pass it. Refused
  // before the sorts, it costs no sort of its own.
  for (const DoubleArray* sample : {&w1, &w2})
    for (double v : sample->elements()) Chk(v);
  SortSample(*this, w1);
  SortSample(*this, w2);
  KS = 0;
  int32_t j1 = 1, j2 = 1;
  double fn1 = 0, fn2 = 0;
  // Both empirical distribution functions step at every value; at a tie both step before the
  // distance is taken.
  while (j1 <= n1 && j2 <= n2) {
    const double d1 = w1(j1), d2 = w2(j2);
    if (d1 <= d2) {
      fn1 = static_cast<double>(j1) / n1;
      ++j1;
    }
    if (d2 <= d1) {
      fn2 = static_cast<double>(j2) / n2;
      ++j2;
    }
    if (std::fabs(fn2 - fn1) > KS) KS = std::fabs(fn2 - fn1);
  }
  en = rt::Div(static_cast<double>(n2) * n1, static_cast<double>(n2) + n1);
  const double s = std::sqrt(en);
  const double lambda = Chk((s + 0.12 + rt::Div(0.11, s)) * KS);
  ProbKS = STAT_ProbKS(lambda);
}

// The hypothesised distribution is the uniform one on [0, 1]: the caller passes the values
// F(x) of the distribution to be tested (the probability integral transform), so any fully
// specified distribution can be tested through the unchanged interface. Values outside [0, 1]
// take the uniform distribution function's limits 0 and 1.
void MathFunc::STAT_KolmogorovSmirnov1(const DoubleArray& data, int32_t n, double& KS,
                                       double& ProbKS) {
  DoubleArray x = Sample(data, n);
  SortSample(*this, x);
  KS = 0;
  double fo = 0;
  for (int32_t j = 1; j <= n; ++j) {
    const double fn = static_cast<double>(j) / n;
    const double ff = x(j) < 0 ? 0 : (x(j) > 1 ? 1 : x(j));
    const double dt = Max(std::fabs(fo - ff), std::fabs(fn - ff));
    if (dt > KS) KS = dt;
    fo = fn;
  }
  const double s = std::sqrt(static_cast<double>(n));
  const double lambda = Chk((s + 0.12 + rt::Div(0.11, s)) * KS);
  ProbKS = STAT_ProbKS(lambda);
}

// The alternating series is summed until a term is negligible against the one before it or
// against the sum; a series that does not settle (lambda near 0) gives 1.
double MathFunc::STAT_ProbKS(double alam) {
  const double q = -2 * alam * alam;
  double fac = 2, sum = 0, previous = 0;
  for (int j = 1; j <= 100; ++j) {
    const double term = fac * std::exp(q * j * j);
    sum += term;
    if (std::fabs(term) <= 0.001 * previous || std::fabs(term) <= 1e-8 * sum) return sum;
    fac = -fac;
    previous = std::fabs(term);
  }
  return 1.0;
}

}  // namespace calvora
