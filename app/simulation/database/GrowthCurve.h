// The observed weighings of one animal as the growth model's observed-weight matrix, and the
// rate constant k of its weight curve fitted to the last three points.
#pragma once

#include "app/simulation/database/QueryRows.h"
#include "platform/runtime/Array.h"

namespace ruvx {

// The constant of fewer than two weighings, and of three points that cannot be fitted.
inline constexpr double kNoGrowthCurve = 1E-99;
inline constexpr double kGrowthCurveNotFitted = -1E+99;

// `periods`: the animal's period rows (PerDate, PerBW, and from the first row alone
// Period.Metric and IspBWShrunk, which hold for every row). With two rows or more BWMatrix
// (0 To 2, 0 To n, sized by the caller) gets the initial point (day 1, InitialSBW) in column 0
// and each weighing in the next column: row 1 the days from StartDate, row 2 the shrunk weight
// in kg; HasWeights is then true. k is fitted to the last three columns: -ln(r) / dt for equal
// spacing and a ratio r of the later mean gain to the earlier one above 0, else
// 2 (dt2 - r dt1) / (dt2^2 + r dt1^2). An empty date, a metric row's empty weight or an empty flag
// of the first row raises to the caller, as does a matrix with too few columns.
void GrowthCurveAnalysis(double InitialSBW, double StartDate, const QueryRows& periods,
                         const rt::DoubleArray& modelSettings, rt::DoubleArray& BWMatrix, bool& HasWeights,
                         double& GrowthConstant);

}  // namespace ruvx
