// A daily series read and written by day number in a loop over the days: through the array's
// own checks, or straight from its elements once the series is known to hold every day the
// loop reads (HoldsDays). A routine written once over either form does the same arithmetic;
// the checked form raises at the first day out of bounds, as plain array access does.
#pragma once

#include <cstdint>

#include "platform/runtime/Array.h"

namespace ruvx {

// `A` is the array type, const for a series only read.
template <class A>
struct CheckedDays {
  A& array;
  decltype(auto) operator()(long day) const { return array(day); }
};

template <class T>
struct DirectDays {
  T* day0;
  T& operator()(long day) const { return day0[day]; }
};

// True when `series` holds days 0 to `lastDay` (and may hold more).
template <class T>
bool HoldsDays(const rt::Array<T>& series, int32_t lastDay) {
  return lastDay >= 0 && series.rank() == 1 && series.hasElements() && series.lbound() == 0 &&
         series.ubound() >= lastDay;
}

}  // namespace ruvx
