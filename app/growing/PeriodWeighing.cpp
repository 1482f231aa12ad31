/*
 * Turns the raw fields of a record into a weight, its units and its shrink, or the name of the
 * first field that cannot be read. The units are read first, then the weight, and the shrink flag
 * only once a weight above 0 is found. Both kilogram methods work from that result.
 */
#include "app/growing/PeriodWeighing.h"

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/UnitConv.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

// A value that reads as a number: a number, or a text that is one.
bool ReadsAsNumber(const rt::Variant& value, double& number) {
  if (value.isNumber()) {
    number = value.toDouble();
    return true;
  }
  return value.isText() && rt::ParseNumber(value.toText(), number);
}

}  // namespace

bool PeriodIsMetric(const rt::Variant& metric) { return !metric.isEmpty() && metric.toDouble() != 0; }

PeriodWeighing ReadPeriodWeighing(const rt::Variant& perBW, const rt::Variant& metric, const rt::Variant& shrunk) {
  PeriodWeighing weighing;
  double number = 0;
  if (!metric.isEmpty()) {
    if (!ReadsAsNumber(metric, number)) {
      weighing.unreadable = "Metric";
      return weighing;
    }
    weighing.metric = number != 0;
  }
  if (perBW.isEmpty()) return weighing;
  if (!ReadsAsNumber(perBW, number)) {
    weighing.unreadable = "PerBW";
    return weighing;
  }
  // Negated so that a NaN, for which the comparison is false, also counts as no weight.
  if (!(number > 0)) return weighing;
  weighing.weight = number;
  double flag = 0;
  if (shrunk.isEmpty() || !ReadsAsNumber(shrunk, flag)) {
    // The weight is already set here while shrunk is still false, so the kilogram methods would
    // take it as full; check unreadable before calling them.
    weighing.unreadable = "IspBWShrunk";
    return weighing;
  }
  weighing.shrunk = flag != 0;
  return weighing;
}

double PeriodWeighing::ShrunkKilograms(const rt::DoubleArray& modelSettings) const {
  if (!weight) return 0;
  const double shrunkWeight = ConvertToShrunkBW(*weight, 0, shrunk, false, modelSettings);
  return metric ? shrunkWeight : UnitConv(shrunkWeight, kPoundsToKilograms, modelSettings);
}

double PeriodWeighing::CurveKilograms(const rt::DoubleArray& modelSettings) const {
  if (!weight) return 0;
  const double kg = metric ? *weight : UnitConv(*weight, kPoundsToKilograms, modelSettings);
  return shrunk ? kg : kg * modelSettings(13);
}

const char* UnreadableWords(const rt::Variant& value) { return value.isEmpty() ? "is empty" : "holds no number"; }

}  // namespace ruvx
