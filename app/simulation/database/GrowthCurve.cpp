#include "app/simulation/database/GrowthCurve.h"

#include "app/growing/UnitConv.h"
#include "platform/runtime/Arith.h"

namespace ruvx {

void GrowthCurveAnalysis(double InitialSBW, double StartDate, const QueryRows& periods,
                         const rt::DoubleArray& modelSettings, rt::DoubleArray& BWMatrix, bool& HasWeights,
                         double& GrowthConstant) {
  const long n = periods.count();
  const bool metric = YesNoOf(periods.value(0, "Period.Metric"));
  const bool shrunk = YesNoOf(periods.value(0, "IspBWShrunk"));
  if (n < 2) {
    GrowthConstant = kNoGrowthCurve;
    HasWeights = false;
    return;
  }
  BWMatrix(1, 0) = 1;  // the initial point counts as day 1
  BWMatrix(2, 0) = InitialSBW;
  const int date = periods.column("PerDate"), weight = periods.column("PerBW");
  for (long i = 1; i <= n; ++i) {
    BWMatrix(1, i) = NumberOf(periods.at(i - 1, date)) - StartDate;
    const rt::Variant& w = periods.at(i - 1, weight);
    double kg = metric ? NumberOf(w) : UnitConv(w, kPoundsToKilograms, modelSettings);
    if (!shrunk) kg = kg * modelSettings(13);
    BWMatrix(2, i) = kg;
  }
  HasWeights = true;

  auto d = [&](long j) { return BWMatrix(1, j); };
  auto w = [&](long j) { return BWMatrix(2, j); };
  const double dt1 = d(n - 1) - d(n - 2), dt2 = d(n) - d(n - 1);
  if (dt1 <= 0 || dt2 <= 0 || w(n - 1) == w(n - 2)) {
    GrowthConstant = kGrowthCurveNotFitted;
    return;
  }
  const double r = rt::Div(rt::Div(w(n) - w(n - 1), dt2), rt::Div(w(n - 1) - w(n - 2), dt1));
  if (r > 0 && dt1 == dt2)
    GrowthConstant = -rt::Log(r) / dt1;
  else
    GrowthConstant = rt::Div(2 * (dt2 - r * dt1), dt2 * dt2 + r * dt1 * dt1);
}

}  // namespace ruvx
