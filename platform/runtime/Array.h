// Arrays with their own lower and upper bound in each dimension, as the designed platform had
// them. Every access is checked: an index outside the bounds, the wrong number of indices, or
// an array with no elements raises error 9. Elements are stored with the first index varying
// fastest, so that a preserving resize of the last dimension keeps every element in place.
#pragma once

#include <cstdint>
#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/runtime/Error.h"

namespace rt {

struct Bounds {
  long lower = 0;
  long upper = -1;
  long count() const { return upper >= lower ? upper - lower + 1 : 0; }
};

// A bool held in its own byte: std::vector<bool> packs bits and cannot hand out references.
struct BoolCell {
  bool value = false;
  BoolCell() = default;
  BoolCell(bool v) : value(v) {}
  operator bool() const { return value; }
  bool operator==(const BoolCell& other) const = default;
};

template <class T>
class Array {
  using Cell = std::conditional_t<std::is_same_v<T, bool>, BoolCell, T>;

 public:
  Array() = default;  // no dimensions, no elements
  Array(long lower, long upper) { redim(lower, upper); }
  Array(long lower1, long upper1, long lower2, long upper2) { redim(lower1, upper1, lower2, upper2); }

  // A one-dimensional array holding `values` from index `lower` on.
  static Array of(std::initializer_list<T> values, long lower = 0) {
    Array a(lower, lower + static_cast<long>(values.size()) - 1);
    a.data_.assign(values.begin(), values.end());
    return a;
  }
  static Array of(const std::vector<T>& values, long lower = 0) {
    Array a(lower, lower + static_cast<long>(values.size()) - 1);
    a.data_.assign(values.begin(), values.end());
    return a;
  }

  int rank() const { return static_cast<int>(bounds_.size()); }
  bool hasElements() const { return !data_.empty(); }
  std::size_t size() const { return data_.size(); }

  // LBound/UBound: dimension 1 is the first. No elements, or no such dimension -> 9.
  long lbound(int dimension = 1) const { return bound(dimension).lower; }
  long ubound(int dimension = 1) const { return bound(dimension).upper; }

  T& operator()(long i) { return ref(data_[offset(i)]); }
  const T& operator()(long i) const { return ref(data_[offset(i)]); }
  T& operator()(long i, long j) { return ref(data_[offset(i, j)]); }
  const T& operator()(long i, long j) const { return ref(data_[offset(i, j)]); }

  // ReDim: new bounds, every element reset.
  void redim(long lower, long upper) {
    bounds_ = {Bounds{lower, upper}};
    reset(checkedCount());
  }
  void redim(long lower1, long upper1, long lower2, long upper2) {
    bounds_ = {Bounds{lower1, upper1}, Bounds{lower2, upper2}};
    reset(checkedCount());
  }
  // ReDim Preserve: only the last dimension's upper bound may change; the elements kept keep
  // their values. An array without dimensions takes the bounds given.
  void redimPreserve(long lower, long upper) {
    if (bounds_.empty()) return redim(lower, upper);
    if (rank() != 1 || bounds_[0].lower != lower) Raise(kSubscriptOutOfRange);
    bounds_[0].upper = upper;
    data_.resize(checkedCount());
  }
  void redimPreserve(long lower1, long upper1, long lower2, long upper2) {
    if (bounds_.empty()) return redim(lower1, upper1, lower2, upper2);
    if (rank() != 2 || bounds_[0].lower != lower1 || bounds_[0].upper != upper1 ||
        bounds_[1].lower != lower2)
      Raise(kSubscriptOutOfRange);
    bounds_[1].upper = upper2;
    data_.resize(checkedCount());
  }
  // Erase: no dimensions, no elements.
  void erase() {
    bounds_.clear();
    data_.clear();
  }
  void fill(const T& value) { std::fill(data_.begin(), data_.end(), Cell(value)); }

  // The elements in storage order, for bulk copies.
  const std::vector<Cell>& elements() const { return data_; }
  std::vector<Cell>& elements() { return data_; }

 private:
  // `count` elements, every one T{}: made anew in one pass (numbers and flags are cleared as
  // a block of zero bytes).
  void reset(std::size_t count) {
    data_.clear();
    data_.resize(count);
  }
  static T& ref(Cell& cell) {
    if constexpr (std::is_same_v<T, bool>) return cell.value;
    else return cell;
  }
  static const T& ref(const Cell& cell) {
    if constexpr (std::is_same_v<T, bool>) return cell.value;
    else return cell;
  }
  const Bounds& bound(int dimension) const {
    if (data_.empty() || dimension < 1 || dimension > rank()) Raise(kSubscriptOutOfRange);
    return bounds_[dimension - 1];
  }
  std::size_t checkedCount() const {
    std::size_t n = 1;
    for (const auto& b : bounds_) {
      if (b.upper < b.lower - 1) Raise(kSubscriptOutOfRange);
      n *= static_cast<std::size_t>(b.count());
    }
    return n;
  }
  std::size_t offset(long i) const {
    if (rank() != 1 || data_.empty()) Raise(kSubscriptOutOfRange);
    const Bounds& b = bounds_[0];
    if (i < b.lower || i > b.upper) Raise(kSubscriptOutOfRange);
    return static_cast<std::size_t>(i - b.lower);
  }
  std::size_t offset(long i, long j) const {
    if (rank() != 2 || data_.empty()) Raise(kSubscriptOutOfRange);
    const Bounds& a = bounds_[0];
    const Bounds& b = bounds_[1];
    if (i < a.lower || i > a.upper || j < b.lower || j > b.upper) Raise(kSubscriptOutOfRange);
    return static_cast<std::size_t>(i - a.lower) +
           static_cast<std::size_t>(j - b.lower) * static_cast<std::size_t>(a.count());
  }

  std::vector<Bounds> bounds_;
  std::vector<Cell> data_;
};

using DoubleArray = Array<double>;

}  // namespace rt
