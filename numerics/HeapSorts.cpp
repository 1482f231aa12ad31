// Quicksort with an explicit stack (Sort_Sort1..3) and heapsort (Sort_HeapSort2, _3), after
// the published Numerical Recipes routines. Both sort keys 1..n ascending in place, whatever
// the arrays' own bounds, and carry up to two companion arrays that are moved, never compared.
// Neither method is stable: equal keys may reorder their companions.
#include <string>
#include <utility>

#include "numerics/MathFunc.h"
#include "numerics/QuickSortStack.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/MessageSink.h"

namespace calvora {
namespace {

// A key array with its companions: every move of a key moves the companion elements at the
// same index the same way.
class KeyedRows {
 public:
  struct Row {
    double key = 0, first = 0, second = 0;
  };

  KeyedRows(DoubleArray& keys, DoubleArray* first, DoubleArray* second)
      : keys_(keys), first_(first), second_(second) {}

  double key(long i) const { return keys_(i); }

  Row take(long i) const {
    Row row{keys_(i)};
    if (first_) row.first = (*first_)(i);
    if (second_) row.second = (*second_)(i);
    return row;
  }
  void put(const Row& row, long i) {
    keys_(i) = row.key;
    if (first_) (*first_)(i) = row.first;
    if (second_) (*second_)(i) = row.second;
  }
  void move(long from, long to) { put(take(from), to); }
  void exchange(long i, long j) {
    Row held = take(i);
    move(j, i);
    put(held, j);
  }

 private:
  DoubleArray& keys_;
  DoubleArray* first_;
  DoubleArray* second_;
};

// Sub-ranges shorter than this plus one are finished by straight insertion.
constexpr int kInsertionLimit = 7;

void HeapSort(KeyedRows rows, int32_t n) {
  // The sift below needs two elements; it would walk below index 1 otherwise.
  if (n < 2) return;
  int64_t l = rt::CLng(n / 2.0 + 1);
  int64_t ir = n;
  for (;;) {
    KeyedRows::Row r;
    if (l > 1) {
      --l;
      r = rows.take(l);  // still building the heap
    } else {
      r = rows.take(ir);  // the largest goes to the end of the shrinking heap
      rows.move(1, ir);
      if (--ir == 1) {
        rows.put(r, 1);
        return;
      }
    }
    int64_t i = l;
    int64_t j = 2 * l;
    while (j <= ir) {
      if (j < ir && rows.key(j) < rows.key(j + 1)) ++j;
      if (!(r.key < rows.key(j))) break;
      rows.move(j, i);
      i = j;
      j = 2 * j;
    }
    rows.put(r, i);
  }
}

}  // namespace

namespace detail {

void QuickSortWithStack(int32_t n, DoubleArray& arr, DoubleArray* brr, DoubleArray* idx,
                        const char* member, int32_t stackCapacity) {
  // The stack is made before n is narrowed: a negative n fails here (9), one above 32767 in
  // the narrowing (6), both before any element is read.
  if (stackCapacity < 0) rt::Raise(rt::kSubscriptOutOfRange);
  rt::Array<int16_t> stack(0, stackCapacity);
  const int16_t count = rt::CInt(n);

  KeyedRows rows(arr, brr, idx);
  int jstack = 0;
  int l = 1;
  int ir = count;
  for (;;) {
    if (ir - l < kInsertionLimit) {
      for (int j = l + 1; j <= ir; ++j) {
        const KeyedRows::Row a = rows.take(j);
        int i = j - 1;
        for (; i >= l; --i) {
          if (!(rows.key(i) > a.key)) break;
          rows.move(i, i + 1);
        }
        rows.put(a, i + 1);
      }
      if (jstack == 0) return;
      ir = stack(jstack);
      l = stack(jstack - 1);
      jstack -= 2;
      continue;
    }

    // Median of three to l, l + 1 and ir: afterwards arr(l) <= a <= arr(ir), so both scans
    // below stop inside the range without bounds tests.
    const int k = rt::CInt((l + ir) / 2.0);
    rows.exchange(k, l + 1);
    if (rows.key(l) > rows.key(ir)) rows.exchange(l, ir);
    if (rows.key(l + 1) > rows.key(ir)) rows.exchange(l + 1, ir);
    if (rows.key(l) > rows.key(l + 1)) rows.exchange(l, l + 1);
    int i = l + 1;
    int j = ir;
    const KeyedRows::Row a = rows.take(l + 1);
    for (;;) {
      do ++i; while (rows.key(i) < a.key);
      do --j; while (rows.key(j) > a.key);
      if (j < i) break;
      rows.exchange(i, j);
    }
    rows.move(j, l + 1);
    rows.put(a, j);

    jstack += 2;
    if (jstack > stackCapacity) {
      rt::ShowMessage(std::string(member) + " Proc: NSTACK has to be increased");
      return;
    }
    // The larger part waits on the stack, which keeps its depth logarithmic.
    if (ir - i + 1 >= j - l) {
      stack(jstack) = static_cast<int16_t>(ir);
      stack(jstack - 1) = static_cast<int16_t>(i);
      ir = j - 1;
    } else {
      stack(jstack) = static_cast<int16_t>(j - 1);
      stack(jstack - 1) = static_cast<int16_t>(l);
      l = i;
    }
  }
}

}  // namespace detail

void MathFunc::Sort_Sort1(int32_t n, DoubleArray& arr) {
  detail::QuickSortWithStack(n, arr, nullptr, nullptr, "Sort_Sort1", n);
}

void MathFunc::Sort_Sort2(int32_t n, DoubleArray& arr, DoubleArray& brr) {
  detail::QuickSortWithStack(n, arr, &brr, nullptr, "Sort_Sort2", n);
}

void MathFunc::Sort_Sort3(int32_t n, DoubleArray& arr, DoubleArray& brr, DoubleArray& idx) {
  detail::QuickSortWithStack(n, arr, &brr, &idx, "Sort_Sort3", n);
}

void MathFunc::Sort_HeapSort2(DoubleArray& a, DoubleArray& b, int32_t n) {
  HeapSort(KeyedRows(a, &b, nullptr), n);
}

void MathFunc::Sort_HeapSort3(DoubleArray& a, DoubleArray& b, DoubleArray& c, int32_t n) {
  HeapSort(KeyedRows(a, &b, &c), n);
}

}  // namespace calvora
