// Gain, intake and feed efficiency between two degrees of maturity: the stretch of a run from
// the day the shrunk body weight reaches one fraction of the adjusted final weight to the day it
// reaches another, so that animals of different sizes compare at the same stage of growth.
#pragma once

#include <cstdint>

#include "platform/runtime/Array.h"

namespace ruvx {

// Searches days 0 to DayCount for the first day within the tolerance of BeginDegree x FinalSBW
// (row 1 of DegreeWeights) and of EndDegree x FinalSBW (row 0); a day found stores that day's
// shrunk and carcass weight in columns 0 and 1 of its row. Day 0 counts as found like any other
// day, and the search always compares against the targets. Unless both days are found or
// ComputeOutsideRange is set, every result is 0. A day not found is the last day (end) or day 0
// (begin). The sums, means and gains cover the days after the begin day up to the end day, the
// days whose intake makes the gain between the two weights.
// TolerancePercent outside (0, 100) means 1 %, and receives the fraction used (single precision).
// An index beyond a series, and a mean weight of 0 in the Kleiber ratio, raise to the caller.
void FeefEfficiencySameMaturityDegree(const int32_t& DayCount, const double& FinalSBW, const rt::DoubleArray& DaySBW,
                                      const rt::DoubleArray& DayCW, const rt::DoubleArray& DayDMI,
                                      const rt::DoubleArray& DayFFM, const double& BeginDegree,
                                      const double& EndDegree, double& TotalDMIBetween, double& TotalFFMBetween,
                                      double& MeanFFMBetween, double& MeanDMIBetween, rt::DoubleArray& GainBetween,
                                      rt::DoubleArray& FeedEfficiencyBetween, double& KleiberRatioBetween,
                                      rt::DoubleArray& DegreeWeights, const bool& ComputeOutsideRange,
                                      const bool& OutputToInput, float& TolerancePercent);

// The results a run keeps of one call.
struct MaturityDegreeResults {
  double TotalDMI = 0, TotalFFM = 0, MeanFFM = 0, MeanDMI = 0, KleiberRatio = 0;
  rt::DoubleArray Gain{0, 2};            // (0) body, (1) carcass daily gain, kg/d
  rt::DoubleArray FeedEfficiency{0, 2};  // (0) body, (1) carcass
  rt::DoubleArray DegreeWeights{0, 2, 0, 2};  // (1, 0) weight at the begin degree, (0, 0) at the end
};

}  // namespace ruvx
