// The simple sorts of MathFunc: bubble, selection, Shell and recursive quicksort, for double
// and text arrays. Each sorts the caller's array in place, counts its work in Interaction and
// reports its running time in whole seconds in TimeElapsed.
//
// The bubble sort has no early end: every pass runs, so its count of exchanges and its time
// depend on the size alone. The counters are the caller's own variables, so a failure part-way
// leaves the count reached so far.
#include <string>
#include <utility>
#include <vector>

#include "numerics/MathFunc.h"
#include "numerics/SortClock.h"
#include "platform/runtime/Arith.h"

namespace calvora {

namespace {

SystemTimeReader& TimeReader() {
  static SystemTimeReader reader;
  return reader;
}

// The caller's counters when given, otherwise local ones; Interaction starts at 0 and the
// start time is read before any work.
class SortCounters {
 public:
  SortCounters(int32_t* interaction, int32_t* timeElapsed)
      : interaction_(interaction ? *interaction : ownInteraction_),
        timeElapsed_(timeElapsed ? *timeElapsed : ownTimeElapsed_),
        start_(SystemSecondsNow()) {
    interaction_ = 0;
  }
  void count() { interaction_ = rt::AddL(interaction_, 1); }
  // Called after a sort that ran to its end; a failed sort leaves TimeElapsed as it was.
  void finish() {
    int64_t seconds = SystemSecondsNow() - start_;
    if (seconds < INT32_MIN || seconds > INT32_MAX) rt::Raise(rt::kOverflow);
    timeElapsed_ = static_cast<int32_t>(seconds);
  }

 private:
  int32_t ownInteraction_ = 0;
  int32_t ownTimeElapsed_ = 0;
  int32_t& interaction_;
  int32_t& timeElapsed_;
  int64_t start_;
};

template <class T>
void Exchange(rt::Array<T>& a, long i, long j) {
  T held = a(i);
  a(i) = a(j);
  a(j) = held;
}

template <class T>
void BubbleSort(rt::Array<T>& keys, std::vector<DoubleArray*> companions, SortCounters& counters) {
  const long lower = keys.lbound();
  for (long i = keys.ubound(); i >= lower; --i) {
    for (long j = lower + 1; j <= i; ++j) {
      if (keys(j - 1) > keys(j)) {
        Exchange(keys, j - 1, j);
        for (DoubleArray* companion : companions) Exchange(*companion, j - 1, j);
        counters.count();
      }
    }
  }
}

template <class T>
void SelectionSort(rt::Array<T>& a, SortCounters& counters) {
  const long lower = a.lbound();
  const long upper = a.ubound();
  for (long i = lower; i <= upper - 1; ++i) {
    long k = i;
    for (long j = i + 1; j <= upper; ++j) {
      if (a(j) < a(k)) {
        k = j;
        counters.count();
      }
    }
    Exchange(a, k, i);  // also when k is i
  }
}

// Gaps 1, 4, 13, 40, ... below the number of elements, largest first.
template <class T>
void ShellSort(rt::Array<T>& a, SortCounters& counters) {
  const long lower = a.lbound();
  const long upper = a.ubound();
  const long count = upper - lower + 1;
  std::vector<long> gaps;
  for (long h = 1; h < count; h = 3 * h + 1) gaps.push_back(h);
  for (auto gap = gaps.rbegin(); gap != gaps.rend(); ++gap) {
    const long h = *gap;
    for (long i = lower + h; i <= upper; ++i) {
      T v = a(i);
      long j = i;
      // The bound is tested first so that no comparison reads below the lower bound.
      while (j - h >= lower && a(j - h) > v) {
        a(j) = a(j - h);
        counters.count();
        j -= h;
      }
      a(j) = v;
    }
  }
}

// One partitioning pass over l..r; returns the ends (i, j) of the two sub-ranges left to sort.
template <class T>
std::pair<int32_t, int32_t> Partition(rt::Array<T>& a, int32_t l, int32_t r,
                                      SortCounters& counters) {
  int32_t i = l;
  int32_t j = r;
  const T p = a(rt::CLng(rt::AddL(l, r) / 2.0));
  while (i <= j) {
    while (a(i) < p && i < r) i = rt::AddL(i, 1);
    while (p < a(j) && j > l) j = rt::SubL(j, 1);
    if (i <= j) {
      Exchange(a, i, j);
      counters.count();
      i = rt::AddL(i, 1);
      j = rt::SubL(j, 1);
    }
  }
  return {i, j};
}

}  // namespace

SystemTimeReader SetSystemTimeReader(SystemTimeReader reader) {
  return std::exchange(TimeReader(), std::move(reader));
}

int64_t SystemSecondsNow() {
  const SystemTimeReader& reader = TimeReader();
  auto now = reader ? reader() : std::chrono::system_clock::now();
  return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

void MathFunc::Sort_BubbleNumbers(DoubleArray& Matrix, int32_t* Interaction,
                                  int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  BubbleSort(Matrix, {}, counters);
  counters.finish();
}

void MathFunc::Sort_BubbleText(TextArray& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  BubbleSort(Matrix, {}, counters);
  counters.finish();
}

void MathFunc::Sort_BubbleNumbers2(DoubleArray& Matrix1, DoubleArray& Matrix2,
                                   int32_t* Interaction, int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  BubbleSort(Matrix1, {&Matrix2}, counters);
  counters.finish();
}

void MathFunc::Sort_BubbleNumbers3(DoubleArray& Matrix1, DoubleArray& Matrix2,
                                   DoubleArray& Matrix3, int32_t* Interaction,
                                   int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  BubbleSort(Matrix1, {&Matrix2, &Matrix3}, counters);
  counters.finish();
}

void MathFunc::Sort_SelectionNumbers(DoubleArray& Matrix, int32_t* Interaction,
                                     int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  SelectionSort(Matrix, counters);
  counters.finish();
}

void MathFunc::Sort_SelectionText(TextArray& Matrix, int32_t* Interaction,
                                  int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  SelectionSort(Matrix, counters);
  counters.finish();
}

void MathFunc::Sort_ShellNumbers(DoubleArray& Matrix, int32_t* Interaction,
                                 int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  ShellSort(Matrix, counters);
  counters.finish();
}

void MathFunc::Sort_ShellText(TextArray& Matrix, int32_t* Interaction, int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  ShellSort(Matrix, counters);
  counters.finish();
}

// The nested calls get counters of their own, which are dropped: Interaction tells only this
// call's own pass, while TimeElapsed covers the nested calls too.
void MathFunc::Sort_QuickNumbers(DoubleArray& Matrix, int32_t l, int32_t r,
                                 int32_t* Interaction, int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  auto [i, j] = Partition(Matrix, l, r, counters);
  if (l < j) Sort_QuickNumbers(Matrix, l, j);
  if (i < r) Sort_QuickNumbers(Matrix, i, r);
  counters.finish();
}

void MathFunc::Sort_QuickText(TextArray& Matrix, int32_t l, int32_t r, int32_t* Interaction,
                              int32_t* TimeElapsed) {
  SortCounters counters(Interaction, TimeElapsed);
  auto [i, j] = Partition(Matrix, l, r, counters);
  if (l < j) Sort_QuickText(Matrix, l, j);
  if (i < r) Sort_QuickText(Matrix, i, r);
  counters.finish();
}

}  // namespace calvora
