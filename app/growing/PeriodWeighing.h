// What a Period record observed, read one way for every use: the growth curve of the animal's
// weighings, the period's own calculation and write-back, a period's observed intake in the
// projection period by period, and the allocation. So an empty flag means the same thing in
// each. An empty unit flag (Metric) reads as No, pounds, as the record's own calculation has
// always read it. An empty shrink flag (IspBWShrunk) on a record that holds a weight cannot be
// read: the weight may be a full or a shrunk one, so the record is asked about, never guessed.
#pragma once

#include <optional>

#include "platform/runtime/Array.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// The units of a Period record: Yes kg, No or empty lb. A text that is no number is a type
// mismatch (13).
bool PeriodIsMetric(const rt::Variant& metric);

struct PeriodWeighing {
  bool metric = false;
  std::optional<double> weight;  // PerBW above 0, as recorded; none: the record holds no weight
  bool shrunk = false;           // IspBWShrunk, read only with a weight
  // The field that cannot be read, by its name ("IspBWShrunk"); none when every field can.
  const char* unreadable = nullptr;

  // The weight in kg of shrunk weight, as the period's gain takes it: shrunk by ModelSettings(13)
  // when it is full, then taken from pounds by ModelSettings(15) when the record is not metric. A
  // record without a weight gives 0.
  double ShrunkKilograms(const rt::DoubleArray& modelSettings) const;
  // The same weight as the growth curve places it: taken from pounds first, then shrunk. The two
  // orders differ at most in the last bit; each use keeps its own, so that no stored figure moves.
  double CurveKilograms(const rt::DoubleArray& modelSettings) const;
};

// The record's weight, units and shrink from its fields PerBW, Metric and IspBWShrunk.
PeriodWeighing ReadPeriodWeighing(const rt::Variant& perBW, const rt::Variant& metric, const rt::Variant& shrunk);

// What the field `unreadable` of a weighing holds that cannot be read, in words ("is empty").
const char* UnreadableWords(const rt::Variant& value);

}  // namespace ruvx
