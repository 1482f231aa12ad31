// The end points of one run of the database simulation: the first day on which the animal
// grades USDA Select, low Choice, reaches the desired yield grade and, after that, the desired
// sale weight. One end point at most is set per day, in that order of tests.
#pragma once

#include <cstdint>

namespace ruvx {

struct SimulationRecord;

// Fills EndPointDay(1), (2), (3) and (5) from the daily series of days 0 to `lastDay`; (4), the
// backgrounding day, is the caller's. An end point already set (not 0) is not searched again.
// With `useCI` the yield-grade end point is the first day whose empty-body fat reaches
// `fatThreshold`; without it, the first day whose yield grade reaches DesiredYG. The sale weight
// is only looked for on days after the yield-grade end point was found.
void FindDatabaseEndPoints(SimulationRecord& ctx, int32_t lastDay, bool useCI, double fatThreshold);

}  // namespace ruvx
