#include "app/simulation/database/GrowthCurve.h"

#include "app/growing/UnitConv.h"
#include "platform/runtime/Arith.h"

namespace ruvx {

void GrowthCurveAnalysis(double InitialSBW, double StartDate, const QueryRows& periods,
                         const rt::DoubleArray& modelSettings, rt::DoubleArray& BWMatrix, bool& HasWeights,
                         double& GrowthConstant, std::vector<long>* withoutWeight) {
  // A row without a weight would stand as a point of 0 kg and bend the curve through it.
  const int date = periods.column("PerDate"), weight = periods.column("PerBW");
  std::vector<long> weighings;
  for (long row = 0; row < periods.count(); ++row) {
    const rt::Variant& w = periods.at(row, weight);
    if (!w.isEmpty() && w.toDouble() > 0)
      weighings.push_back(row);
    else if (withoutWeight)
      withoutWeight->push_back(row);
  }
  const long n = static_cast<long>(weighings.size());
  if (n < 2) {
    GrowthConstant = kNoGrowthCurve;
    HasWeights = false;
    return;
  }
  BWMatrix.redim(0, 2, 0, n);
  BWMatrix(1, 0) = 1;  // the initial point counts as day 1
  BWMatrix(2, 0) = InitialSBW;
  for (long i = 1; i <= n; ++i) {
    const long row = weighings[static_cast<size_t>(i - 1)];
    BWMatrix(1, i) = NumberOf(periods.at(row, date)) - StartDate;
    // Each weighing in its own units and shrink.
    const bool metric = YesNoOf(periods.value(row, "Period.Metric"));
    const bool shrunk = YesNoOf(periods.value(row, "IspBWShrunk"));
    const rt::Variant& w = periods.at(row, weight);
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
