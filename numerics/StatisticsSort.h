// The ascending sort of the statistics members (median, Kolmogorov-Smirnov, Shapiro-Wilk, EDF
// tests, residual analysis, Spearman, generalized concordance). They sort with the order of
// Sort_BubbleNumbers, Sort_BubbleNumbers2 and Sort_BubbleNumbers3: equal keys keep their order
// and the companion arrays travel with their keys. The bubble sort reaches that order in
// n(n - 1)/2 comparisons; a stable merge sort reaches the very same order in n log n, which
// lets the members take a million values.
#pragma once

#include "numerics/MathFunc.h"

namespace calvora {

// Sorts `keys` ascending over its bounds, moving `companion` and `second` (when given) with it,
// into exactly the arrangement the bubble sort gives. Keys holding a NaN, which is neither
// below nor above anything, and arrays the bubble sort would fail on (no elements, two
// dimensions, a companion lacking an index of the keys) are left to the bubble sort itself,
// so that they end as they always did. Unlike the bubble sort it counts nothing, so no count
// of exchanges can overflow on a large array.
void SortLikeBubble(MathFunc& math, DoubleArray& keys, DoubleArray* companion = nullptr,
                    DoubleArray* second = nullptr);

// For the tests and benchmarks that compare with the members as they were: true makes
// SortLikeBubble call the bubble sort for every array, until it is set back to false.
void SortLikeBubbleByBubble(bool byBubble);

}  // namespace calvora
