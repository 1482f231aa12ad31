// The observed weighings of one animal as the growth model's observed-weight matrix, and the
// rate constant k of its weight curve fitted to the last three points.
#pragma once

#include <vector>

#include "app/simulation/database/QueryRows.h"
#include "platform/runtime/Array.h"

namespace ruvx {

// The constant of fewer than two weighings, and of three points that cannot be fitted.
inline constexpr double kNoGrowthCurve = 1E-99;
inline constexpr double kGrowthCurveNotFitted = -1E+99;

// `periods`: the animal's period rows (PerDate, PerBW, Period.Metric, IspBWShrunk). Each row
// with a weight (PerBW above 0) is a weighing, read in its own units and shrink: a mixed
// animal's kg and lb weighings all become kg of shrunk weight. A row without a weight is no
// weighing; its index is added to `withoutWeight` when given. With two weighings or more,
// BWMatrix is sized (0 To 2, 0 To n) for the n weighings and gets the initial point (day 1,
// InitialSBW) in column 0 and each weighing in the next column, in the rows' order: row 1 the
// days from StartDate, row 2 the shrunk weight in kg; HasWeights is then true. With fewer,
// BWMatrix is left as it was. k is fitted to the last three columns: -ln(r) / dt for equal
// spacing and a ratio r of the later mean gain to the earlier one above 0, else
// 2 (dt2 - r dt1) / (dt2^2 + r dt1^2). A weighing's empty date or empty flag raises to the caller.
void GrowthCurveAnalysis(double InitialSBW, double StartDate, const QueryRows& periods,
                         const rt::DoubleArray& modelSettings, rt::DoubleArray& BWMatrix, bool& HasWeights,
                         double& GrowthConstant, std::vector<long>* withoutWeight = nullptr);

}  // namespace ruvx
