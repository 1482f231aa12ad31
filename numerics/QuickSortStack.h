// The quicksort behind Sort_Sort1, Sort_Sort2 and Sort_Sort3, with the capacity of its pending
// stack as an argument. The members pass n, which real input never fills; tests pass less to
// reach the full-stack message. Internal to the library.
#pragma once

#include <cstdint>

#include "platform/runtime/Array.h"

namespace calvora::detail {

// Sorts arr(1..n) ascending, moving brr and idx (either may be null) with their keys. When a
// push would take the stack past `stackCapacity` entries, shows "<member> Proc: NSTACK has to
// be increased" and returns with the pending sub-ranges unsorted.
void QuickSortWithStack(int32_t n, rt::DoubleArray& arr, rt::DoubleArray* brr,
                        rt::DoubleArray* idx, const char* member, int32_t stackCapacity);

}  // namespace calvora::detail
