// One step of the DMI-to-ADG convergence of the database simulation: given the gain that the
// growth model predicted at a trial relative intake, the next trial intake at which the gain
// should meet the target. The (intake, gain) history lives in two caller-owned arrays indexed
// from 0, which a convergence starts with the one placeholder point (0, 0); each step adds its
// pair and interpolates inversely through the whole history (gains are the abscissae).
#pragma once

#include <cstdint>

#include "platform/runtime/Array.h"

namespace ruvx {

// Interpolation methods of the step.
enum InterpolationMethod : int32_t {
  kInterpolateLagrange = 1,
  kInterpolateBarycentric = 2,
  kInterpolateNewton = 3,
  kInterpolateCubicSpline = 4,
  kInterpolateSecant = 5,  // through the last two points
};

// x: the trial intake, y: the gain predicted for it, yTarget: the gain wanted. xOut receives
// the next trial intake; the caller may pass the variable of x as xOut. X and Y are the history
// (intakes, gains), grown here by the pair when x or y is above 0. Another method code leaves
// xOut unchanged. False when the step failed: a run-time error (a division by zero in the
// proportional or secant step, a failing library call), after which xOut keeps its value, or a
// library result that is one of its failure markers (-1E-99 for a failed interpolation, +1E-99
// for a spline interval of no width), which xOut then holds. The history keeps the pair added.
bool InterpolateValue(double x, double y, double yTarget, double& xOut, rt::DoubleArray& X, rt::DoubleArray& Y,
                      int32_t method);

}  // namespace ruvx
