// The observed weighings of one animal as the growth model's observed-weight matrix, and the
// rate constant k of its weight curve fitted to the last three points.
#pragma once

#include <vector>

#include "platform/runtime/Array.h"

namespace ruvx {

// The constant of fewer than two weighings, and of three points that cannot be fitted.
inline constexpr double kNoGrowthCurve = 1E-99;
inline constexpr double kGrowthCurveNotFitted = -1E+99;

// A weighing of the curve: its day after the animal's start (fractions kept) and its shrunk
// weight in kg, each weighing read in its own units and shrink (PeriodWeighing).
struct CurvePoint {
  double day = 0;
  double kg = 0;
};

// With two weighings or more, BWMatrix is sized (0 To 2, 0 To n) for the n weighings and gets
// the initial point (day 1, InitialSBW) in column 0 and each weighing in the next column, in the
// given order: row 1 the day, row 2 the shrunk weight in kg; HasWeights is then true. With fewer,
// BWMatrix is left as it was. k is fitted to the last three columns: -ln(r) / dt for equal
// spacing and a ratio r of the later mean gain to the earlier one above 0, else
// 2 (dt2 - r dt1) / (dt2^2 + r dt1^2); -1E+99 when two of them share a day or the earlier two
// share a weight.
void GrowthCurveAnalysis(double InitialSBW, const std::vector<CurvePoint>& weighings, rt::DoubleArray& BWMatrix,
                         bool& HasWeights, double& GrowthConstant);

// Points of a matrix that fall on one calendar day (two weighings on one date, or a weighing on
// the day after the start, where the initial point stands) give the model's spline a gap of no
// day, through which it gives no weight at all. They become one point: on their mean day, at
// their mean weight, in the place of the first. `startDate` is the date of day 0. Returns what
// was joined, in the matrix's order; none when no points share a day, and BWMatrix is left as
// it was.
struct JoinedDay {
  double date = 0;          // the calendar day (a whole date serial)
  std::vector<double> kg;   // the weights joined
  double meanKg = 0;
};
std::vector<JoinedDay> JoinPointsOfOneDay(rt::DoubleArray& BWMatrix, double startDate);

}  // namespace ruvx
