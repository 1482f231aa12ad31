/*
 * Builds a matrix of days and weights from an animal's start weight and weighings, fits a growth
 * constant to its last three columns, and merges columns that fall on one calendar day. The merge
 * rewrites the matrix in place but leaves a constant fitted earlier unchanged.
 */
#include "app/simulation/database/GrowthCurve.h"

#include <cmath>

#include "platform/runtime/Arith.h"

namespace ruvx {

void GrowthCurveAnalysis(double InitialSBW, const std::vector<CurvePoint>& weighings, rt::DoubleArray& BWMatrix,
                         bool& HasWeights, double& GrowthConstant) {
  const long n = static_cast<long>(weighings.size());
  // Two weighings suffice, since the initial point supplies the third point of the fit.
  if (n < 2) {
    GrowthConstant = kNoGrowthCurve;
    HasWeights = false;
    return;
  }
  BWMatrix.redim(0, 2, 0, n);
  BWMatrix(1, 0) = 1;  // the initial point counts as day 1
  BWMatrix(2, 0) = InitialSBW;
  for (long i = 1; i <= n; ++i) {
    BWMatrix(1, i) = weighings[static_cast<size_t>(i - 1)].day;
    BWMatrix(2, i) = weighings[static_cast<size_t>(i - 1)].kg;
  }
  HasWeights = true;

  auto d = [&](long j) { return BWMatrix(1, j); };
  auto w = [&](long j) { return BWMatrix(2, j); };
  const double dt1 = d(n - 1) - d(n - 2), dt2 = d(n) - d(n - 1);
  // Keeps the divisors below from being zero, and also rejects days that run backwards.
  if (dt1 <= 0 || dt2 <= 0 || w(n - 1) == w(n - 2)) {
    GrowthConstant = kGrowthCurveNotFitted;
    return;
  }
  const double r = rt::Div(rt::Div(w(n) - w(n - 1), dt2), rt::Div(w(n - 1) - w(n - 2), dt1));
  // The logarithm needs r above 0. Days 1, 51, 101 at 300, 400, 450 kg give r = 0.5 and k = 0.693
  // / 50, about 0.0139.
  if (r > 0 && dt1 == dt2)
    GrowthConstant = -rt::Log(r) / dt1;
  else
    GrowthConstant = rt::Div(2 * (dt2 - r * dt1), dt2 * dt2 + r * dt1 * dt1);
}

std::vector<JoinedDay> JoinPointsOfOneDay(rt::DoubleArray& BWMatrix, double startDate) {
  const long last = BWMatrix.ubound(2);
  struct Group {
    double date = 0, daySum = 0;
    std::vector<double> kg;
  };
  std::vector<Group> groups;
  for (long j = 0; j <= last; ++j) {
    // The start's time of day counts: from 100.5, days 1.2 and 1.6 fall on dates 101 and 102.
    const double date = std::floor(startDate + BWMatrix(1, j));
    Group* group = nullptr;
    for (Group& g : groups)
      if (g.date == date) group = &g;
    if (!group) group = &groups.emplace_back(Group{date, 0, {}});
    group->daySum += BWMatrix(1, j);
    group->kg.push_back(BWMatrix(2, j));
  }
  std::vector<JoinedDay> joined;
  if (static_cast<long>(groups.size()) == last + 1) return joined;
  // Rows 1 and 2 are already copied into the groups, so the old columns are no longer needed.
  BWMatrix.redim(0, 2, 0, static_cast<long>(groups.size()) - 1);
  for (size_t i = 0; i < groups.size(); ++i) {
    const Group& g = groups[i];
    double sum = 0;
    for (double kg : g.kg) sum += kg;
    const double count = static_cast<double>(g.kg.size());
    BWMatrix(1, static_cast<long>(i)) = g.daySum / count;
    BWMatrix(2, static_cast<long>(i)) = sum / count;
    if (g.kg.size() > 1) joined.push_back({g.date, g.kg, sum / count});
  }
  return joined;
}

}  // namespace ruvx
