// Observed weighings of a TivaronModel call: reading them from BWMatrix in ascending order of
// day, and the gain of each day taken from the cubic spline through them (step A of a pass).
//
// The weight of day d+1 is Interpolate_CubicSplineBase0 of the weighings at d+1 with both end
// slopes 0, for every day before the last weighing day. A spline's value at a point does not
// depend on which other points are asked for, so the spline is set up once a call and all the
// days it reaches are worked out in one walk, each in the interval the member's bisection would
// find: with ascending weighing days that is the last interval starting on or before the day.
// The set-up and the value are the member's own steps, operation for operation, so that every
// weight comes out as the member gives it. Weighings the walk cannot take (a day that is not a
// number, fewer than two weighings, two on one day, a fault on the way) go day by day through
// the member itself, which reports what went wrong as it always did.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "growth/TivaronRun.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"

namespace growth::tivaron_model {

void ReadObservedWeighings(TivaronRun& run, const rt::DoubleArray& BWMatrix) {
  Workspace& work = ThreadWorkspace();
  run.ObservedDay = &work.ObservedDay;
  run.ObservedSBW = &work.ObservedSBW;
  const long last = BWMatrix.ubound(2);
  std::vector<std::pair<double, long>>& order = work.weighingOrder;
  order.clear();
  bool numbers = true;
  for (long j = 0; j <= last; ++j) {
    const double day = BWMatrix(1, j);
    BWMatrix(2, j);  // both rows of every column, as ReadWeighings reads them
    numbers = numbers && !std::isnan(day);
    order.emplace_back(day, j);
  }
  // Without a day that is not a number, sorting on (day, column) gives the order a stable sort
  // on the day gives, with no buffer to allocate; with one, ReadWeighings decides the order.
  if (!numbers) {
    ReadWeighings(BWMatrix, work.ObservedDay, work.ObservedSBW);
    return;
  }
  std::sort(order.begin(), order.end());
  work.ObservedDay.redim(0, last);
  work.ObservedSBW.redim(0, last);
  for (long j = 0; j <= last; ++j) {
    work.ObservedDay(j) = order[j].first;
    work.ObservedSBW(j) = BWMatrix(2, order[j].second);
  }
}

namespace {

// The spline through knots 0 to last of X and Y with both end slopes 0: its second derivatives
// y2, as Interpolate_CubicSplineBase0 sets them up.
void SetUpSpline(const std::vector<double>& X, const std::vector<double>& Y,
                 std::vector<double>& y2, std::vector<double>& u) {
  const double dY1 = 0;
  const double dYn = 0;
  const std::size_t l = X.size() - 1;
  y2.assign(l + 1, 0.0);
  u.assign(l + 1, 0.0);
  y2[0] = -0.5;
  const double h0 = Chk(X[1] - X[0]);
  u[0] = Chk(Div(3, h0) * Chk(Div(Chk(Y[1] - Y[0]), h0) - dY1));
  for (std::size_t i = 1; i + 1 <= l; ++i) {
    const double sig = Div(Chk(X[i] - X[i - 1]), Chk(X[i + 1] - X[i - 1]));
    const double p = Chk(Chk(sig * y2[i - 1]) + 2);
    y2[i] = Div(sig - 1, p);
    const double slopeRight = Div(Chk(Y[i + 1] - Y[i]), Chk(X[i + 1] - X[i]));
    const double slopeLeft = Div(Chk(Y[i] - Y[i - 1]), Chk(X[i] - X[i - 1]));
    const double curvature = Div(Chk(6 * Chk(slopeRight - slopeLeft)), Chk(X[i + 1] - X[i - 1]));
    u[i] = Div(Chk(curvature - Chk(sig * u[i - 1])), p);
  }
  const double qn = 0.5;
  const double hn = Chk(X[l] - X[l - 1]);
  const double un = Chk(Div(3, hn) * Chk(dYn - Div(Chk(Y[l] - Y[l - 1]), hn)));
  y2[l] = Div(Chk(un - Chk(qn * u[l - 1])), Chk(Chk(qn * y2[l - 1]) + 1));
  for (std::size_t k = l; k-- > 0;) y2[k] = Chk(Chk(y2[k] * y2[k + 1]) + u[k]);
}

// The spline's value at x in the interval lo, lo + 1. The powers go through the platform's
// routine, as the member's do: a compiler may not turn them into products there.
double SplineValue(const std::vector<double>& X, const std::vector<double>& Y,
                   const std::vector<double>& y2, std::size_t lo, double x) {
  const std::size_t hi = lo + 1;
  const double h = Chk(X[hi] - X[lo]);
  if (h == 0) rt::Raise(rt::kDivisionByZero);  // the member gives no weight here: go day by day
  const double a = Div(Chk(X[hi] - x), h);
  const double b = Div(Chk(x - X[lo]), h);
  const double linear = Chk(Chk(a * Y[lo]) + Chk(b * Y[hi]));
  const double bend =
      Chk(Chk(Chk(rt::Pow(a, 3) - a) * y2[lo]) + Chk(Chk(rt::Pow(b, 3) - b) * y2[hi]));
  return Chk(linear + Div(Chk(bend * rt::Pow(h, 2)), 6));
}

// Sets run.curve: Ready with the weights of the days before the last weighing day, or DayByDay.
void WeighingCurve(TivaronRun& run) {
  run.curve = TivaronRun::Curve::DayByDay;
  const rt::DoubleArray& days = *run.ObservedDay;
  const rt::DoubleArray& weights = *run.ObservedSBW;
  const long last = days.ubound();
  if (last < 1) return;
  for (long j = 0; j <= last; ++j) {
    if (std::isnan(days(j)) || (j > 0 && days(j - 1) > days(j))) return;
  }
  // MaxMatrix sorts the days, which are in order, and gives the last.
  run.lastWeighingDay = days(last);
  int32_t points = 0;
  while (points < run.Days && points + 1 < run.lastWeighingDay) ++points;

  Workspace& work = ThreadWorkspace();
  work.knotDays.assign(days.elements().begin(), days.elements().end());
  work.knotWeights.assign(weights.elements().begin(), weights.elements().end());
  work.curveWeights.resize(static_cast<std::size_t>(points));
  const std::vector<double>& X = work.knotDays;
  try {
    if (points > 0) SetUpSpline(X, work.knotWeights, work.secondDerivatives, work.splineWork);
    std::size_t lo = 0;
    for (int32_t i = 0; i < points; ++i) {
      const double x = i + 1;
      while (lo + 2 <= static_cast<std::size_t>(last) && !(X[lo + 1] > x)) ++lo;
      work.curveWeights[i] = SplineValue(X, work.knotWeights, work.secondDerivatives, lo, x);
    }
  } catch (const rt::Error&) {
    return;
  }
  run.curveWeight = work.curveWeights.data();
  run.curve = TivaronRun::Curve::Ready;
}

// Day d the old way: MaxMatrix and a spline of its own for the day.
void GainFromWeighingsDayByDay(TivaronRun& run, int32_t d) {
  const double lastDay = Math().MaxMatrix(*run.ObservedDay);
  if (!(d + 1 < lastDay)) {
    run.SWG[d + 1] = 0;
    return;
  }
  const int32_t n = static_cast<int32_t>(run.ObservedDay->ubound() + 1);
  std::string failure;
  const double weight =
      Math().Interpolate_CubicSplineBase0(*run.ObservedDay, *run.ObservedSBW, n, d + 1, 0, 0,
                                          &failure).toDouble();
  if (failure.empty()) {
    run.SBW[d + 1] = weight;
    run.SWG[d + 1] = Chk(run.SBW[d + 1] - run.SBW[d]);
    return;
  }
  // Weighings that give no curve (one weighing, two on one day) yield the failure marker, not a
  // weight: the weight stays, and the reason joins the other warnings once.
  run.SWG[d + 1] = 0;
  if (!run.weighingCurveReported) {
    AddWarning(*run.MSG, failure);
    run.weighingCurveReported = true;
  }
}

}  // namespace

void GainFromWeighings(TivaronRun& run, int32_t d) {
  if (run.curve == TivaronRun::Curve::NotYet) WeighingCurve(run);
  if (run.curve == TivaronRun::Curve::DayByDay) {
    GainFromWeighingsDayByDay(run, d);
    return;
  }
  // Up to the last weighing day the weight is on the curve; from that day on it stays.
  if (!(d + 1 < run.lastWeighingDay)) {
    run.SWG[d + 1] = 0;
    return;
  }
  run.SBW[d + 1] = run.curveWeight[d];
  run.SWG[d + 1] = Chk(run.SBW[d + 1] - run.SBW[d]);
}

}  // namespace growth::tivaron_model
