#include "app/simulation/database/MaturityDegree.h"

#include <cmath>

#include "platform/runtime/Arith.h"

namespace ruvx {

void FeefEfficiencySameMaturityDegree(const int32_t& DayCount, const double& FinalSBW, const rt::DoubleArray& DaySBW,
                                      const rt::DoubleArray& DayCW, const rt::DoubleArray& DayDMI,
                                      const rt::DoubleArray& DayFFM, const double& BeginDegree,
                                      const double& EndDegree, double& TotalDMIBetween, double& TotalFFMBetween,
                                      double& MeanFFMBetween, double& MeanDMIBetween, rt::DoubleArray& GainBetween,
                                      rt::DoubleArray& FeedEfficiencyBetween, double& KleiberRatioBetween,
                                      rt::DoubleArray& DegreeWeights, const bool& ComputeOutsideRange,
                                      const bool& OutputToInput, float& TolerancePercent) {
  if (TolerancePercent > 0 && TolerancePercent < 100)
    TolerancePercent = static_cast<float>(TolerancePercent / 100.0);
  else
    TolerancePercent = 0.01f;
  const double tolerance = TolerancePercent;

  // Row 0 the end degree, row 1 the begin degree. The targets stay apart from the weights a
  // match stores, so that a match never moves the target of a later comparison.
  const double target[2] = {EndDegree * FinalSBW, BeginDegree * FinalSBW};
  DegreeWeights(0, 0) = target[0];
  DegreeWeights(1, 0) = target[1];

  TotalDMIBetween = MeanDMIBetween = TotalFFMBetween = MeanFFMBetween = 0;
  GainBetween(0) = GainBetween(1) = 0;
  FeedEfficiencyBetween(0) = FeedEfficiencyBetween(1) = 0;
  KleiberRatioBetween = 0;
  int32_t day[2] = {0, 0};
  bool found[2] = {false, false};

  for (int32_t d = 0; d <= DayCount; ++d) {
    for (int row : {1, 0}) {
      if (found[row]) continue;
      if (std::fabs(DaySBW(d) - target[row]) < tolerance * target[row]) {
        found[row] = true;
        day[row] = d;
        DegreeWeights(row, 0) = DaySBW(d);
        DegreeWeights(row, 1) = DayCW(d);
      }
    }
  }

  if (!(found[0] && found[1]) && !ComputeOutsideRange) return;
  if (!found[0]) {
    day[0] = DayCount;
    DegreeWeights(0, 0) = DaySBW(DayCount);
    DegreeWeights(0, 1) = DayCW(DayCount);
  }
  if (!found[1]) {
    day[1] = 0;
    DegreeWeights(1, 0) = DaySBW(0);
    DegreeWeights(1, 1) = DayCW(0);
  }
  const int32_t beginDay = day[1], endDay = day[0];

  // Day d's intake makes the gain from day d - 1 to d: the stretch's intake and maintenance are
  // those of the days after the begin day up to the end day, the days its gain is counted over.
  for (int32_t d = beginDay + 1; d <= endDay; ++d) {
    TotalDMIBetween += DayDMI(d);
    TotalFFMBetween += DayFFM(d);
  }

  if (beginDay != endDay) {
    const double n = static_cast<double>(endDay) - beginDay;
    MeanDMIBetween = TotalDMIBetween / n;
    MeanFFMBetween = TotalFFMBetween / n;
    GainBetween(0) = (DegreeWeights(0, 0) - DegreeWeights(1, 0)) / n;
    GainBetween(1) = (DegreeWeights(0, 1) - DegreeWeights(1, 1)) / n;
    if (OutputToInput) {
      if (MeanDMIBetween > 0)
        for (long k : {0L, 1L}) FeedEfficiencyBetween(k) = GainBetween(k) * 1000 / MeanDMIBetween;
    } else {
      for (long k : {0L, 1L})
        if (GainBetween(k) > 0) FeedEfficiencyBetween(k) = MeanDMIBetween / GainBetween(k);
    }
  }

  const double meanWeight = (DegreeWeights(1, 0) + DegreeWeights(0, 0)) / 2;
  KleiberRatioBetween = rt::Div(GainBetween(0) * 1000, rt::Pow(meanWeight, 0.75));
}

}  // namespace ruvx
