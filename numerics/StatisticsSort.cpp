// The statistics members' sort: the bubble sort's arrangement by a stable merge sort.
//
// The bubble sort exchanges two neighbours only when the left key is strictly greater, so two
// equal keys never pass each other: it is a stable sort, and a stable sort's result is unique
// for keys that are totally ordered by <. Doubles other than NaN are (-0 and +0 are equal and
// keep their order, as in the bubble sort), so std::stable_sort on the positions gives the
// same permutation, which is then applied to the keys and their companions.
#include "numerics/StatisticsSort.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <numeric>
#include <vector>

namespace calvora {

namespace {

std::atomic<bool> gByBubble{false};

bool Covers(const DoubleArray& companion, const DoubleArray& keys) {
  return companion.hasElements() && companion.rank() == 1 && companion.lbound() <= keys.lbound() &&
         companion.ubound() >= keys.ubound();
}

// Rearranges a(lower..upper) so that its k-th element is the old element lower + order[k].
void Apply(DoubleArray& a, long lower, const std::vector<long>& order) {
  std::vector<double>& elements = a.elements();
  const size_t from = static_cast<size_t>(lower - a.lbound());
  std::vector<double> moved(order.size());
  for (size_t k = 0; k < order.size(); ++k) moved[k] = elements[from + static_cast<size_t>(order[k])];
  std::copy(moved.begin(), moved.end(), elements.begin() + static_cast<std::ptrdiff_t>(from));
}

}  // namespace

void SortLikeBubbleByBubble(bool byBubble) { gByBubble = byBubble; }

void SortLikeBubble(MathFunc& math, DoubleArray& keys, DoubleArray* companion, DoubleArray* second) {
  const std::vector<double>& values = keys.elements();
  const bool plain = !gByBubble && keys.hasElements() && keys.rank() == 1 &&
                     std::none_of(values.begin(), values.end(), [](double v) { return std::isnan(v); }) &&
                     (!companion || Covers(*companion, keys)) && (!second || Covers(*second, keys));
  if (!plain) {
    if (second) math.Sort_BubbleNumbers3(keys, *companion, *second);
    else if (companion) math.Sort_BubbleNumbers2(keys, *companion);
    else math.Sort_BubbleNumbers(keys);
    return;
  }
  if (!companion) {
    // Alone, equal keys are told apart only by the sign of a zero, which a stable sort keeps.
    std::stable_sort(keys.elements().begin(), keys.elements().end());
    return;
  }
  std::vector<long> order(values.size());
  std::iota(order.begin(), order.end(), 0L);
  std::stable_sort(order.begin(), order.end(), [&](long a, long b) {
    return values[static_cast<size_t>(a)] < values[static_cast<size_t>(b)];
  });
  const long lower = keys.lbound();
  Apply(keys, lower, order);
  Apply(*companion, lower, order);
  if (second) Apply(*second, lower, order);
}

}  // namespace calvora
