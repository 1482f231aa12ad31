// Quicksort with explicit stack and heap sorts: order, companions, untouched bounds, limits
// of n and the full-stack message.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"
#include "numerics/QuickSortStack.h"
#include "platform/runtime/MessageSink.h"

namespace {

using calvora::MathFunc;
using rt::DoubleArray;

// Returns the number of the rt::Error that f raises, or 0 when f finishes normally. An exception
// of another type is not caught here and fails the test that called it.
int ErrorOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const rt::Error& e) {
    return e.number();
  }
  return 0;
}

// Keys at 1..n inside an array of bounds 0..n+1, whose ends hold sentinels that a sort of
// 1..n must neither read into the order nor overwrite.
constexpr double kLowSentinel = 1e9;
// The large value stands at the low end and the small one at the high end, so both are out of
// ascending order: a sort that took index 0 or n+1 into its range would move them.
constexpr double kHighSentinel = -1e9;

// Allocates two elements more than there are keys, so three keys get bounds 0..4 and even an empty
// list leaves room for both sentinels.
DoubleArray Framed(const std::vector<double>& keys) {
  DoubleArray a(0, static_cast<long>(keys.size()) + 1);
  a(0) = kLowSentinel;
  for (size_t i = 0; i < keys.size(); ++i) a(static_cast<long>(i) + 1) = keys[i];
  a(a.ubound()) = kHighSentinel;
  return a;
}

// Companions derived from the key, so that they can be checked after the sort even where
// equal keys reorder them.
double First(double key) { return 2 * key + 1; }
// Doubling, adding 1 and negating are exact for the small quarter multiples used as keys, so
// companions can be compared with EXPECT_EQ.
double Second(double key) { return -key; }

// Drops the first and last stored elements, so the array needs at least two; Framed guarantees
// that.
std::vector<double> Inner(const DoubleArray& a) {
  return std::vector<double>(a.elements().begin() + 1, a.elements().end() - 1);
}

// Draws whole numbers from -range to range and divides by 4, which is exact in binary, so ties are
// true ties. Range 30 gives 61 possible keys from -7.5 to 7.5, so 1000 draws must repeat many of
// them.
std::vector<double> Random(int n, unsigned seed, int range) {
  std::mt19937 gen(seed);
  std::uniform_int_distribution<int> d(-range, range);
  std::vector<double> v(n);
  for (auto& x : v) x = d(gen) / 4.0;
  return v;
}

std::vector<double> Ascending(int n) {
  std::vector<double> v(n);
  for (int i = 0; i < n; ++i) v[i] = i;
  return v;
}

struct SortCase {
  const char* name;
  std::vector<double> keys;
};

// The sizes straddle the switch to insertion in the quicksort: seven keys give 7 - 1 = 6, below
// the limit of 7, while eight give 7 and are partitioned first.
std::vector<SortCase> Cases() {
  std::vector<double> reverse = Ascending(3000);
  std::reverse(reverse.begin(), reverse.end());
  return {
      {"two", {2, 1}},
      {"three with ties", {5, -1, 5}},
      {"seven, insertion alone", {7, 3, 9, -2, 3, 0.5, 1}},
      {"eight, one partition", {8, 7, 6, 5, 4, 3, 2, 1}},
      {"random 50", Random(50, 1, 20)},
      {"random 1000 with many ties", Random(1000, 2, 30)},
      {"all equal 4000", std::vector<double>(4000, 3.5)},
      {"ascending 3000", Ascending(3000)},
      {"descending 3000", reverse},
  };
}

class SortTest : public ::testing::Test {
 protected:
  // The handler captures this fixture, so TearDown has to put the previous one back before the
  // fixture is destroyed.
  void SetUp() override {
    previous_ = rt::SetMessageHandler(
        [this](const std::string& text, rt::MessageIcon) { messages_.push_back(text); });
  }
  void TearDown() override { rt::SetMessageHandler(previous_); }

  // Checks that the keys are sorted, the companions followed them, and the ends are intact.
  void ExpectSorted(const std::string& name, const std::vector<double>& keys, const DoubleArray& a,
                    const DoubleArray* b, const DoubleArray* c) {
    std::vector<double> expected = keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Inner(a), expected) << name;
    EXPECT_EQ(a(0), kLowSentinel) << name;
    EXPECT_EQ(a(a.ubound()), kHighSentinel) << name;
    for (const DoubleArray* companion : {b, c}) {
      if (!companion) continue;
      EXPECT_EQ((*companion)(0), kLowSentinel) << name;
      EXPECT_EQ((*companion)(companion->ubound()), kHighSentinel) << name;
    }
    // A failed ASSERT leaves only this helper, not the calling test, which goes on to the next
    // sort.
    for (long i = 1; i <= static_cast<long>(keys.size()); ++i) {
      if (b) {
        ASSERT_EQ((*b)(i), First(a(i))) << name << " first companion at " << i;
      }
      if (c) {
        ASSERT_EQ((*c)(i), Second(a(i))) << name << " second companion at " << i;
      }
    }
  }

  MathFunc math;
  std::vector<std::string> messages_;
  rt::MessageHandler previous_;
};

std::vector<double> Map(const std::vector<double>& keys, double (*f)(double)) {
  std::vector<double> v;
  for (double k : keys) v.push_back(f(k));
  return v;
}

TEST_F(SortTest, EverySortOrdersKeysAndCarriesCompanions) {
  for (const auto& c : Cases()) {
    const int32_t n = static_cast<int32_t>(c.keys.size());
    const auto first = Map(c.keys, First);
    const auto second = Map(c.keys, Second);

    // Each sort works in place, so keys and companions are framed afresh before every call.
    DoubleArray a = Framed(c.keys);
    math.Sort_Sort1(n, a);
    ExpectSorted(std::string("Sort_Sort1 ") + c.name, c.keys, a, nullptr, nullptr);

    a = Framed(c.keys);
    DoubleArray b = Framed(first);
    math.Sort_Sort2(n, a, b);
    ExpectSorted(std::string("Sort_Sort2 ") + c.name, c.keys, a, &b, nullptr);

    a = Framed(c.keys);
    b = Framed(first);
    DoubleArray d = Framed(second);
    math.Sort_Sort3(n, a, b, d);
    ExpectSorted(std::string("Sort_Sort3 ") + c.name, c.keys, a, &b, &d);

    a = Framed(c.keys);
    b = Framed(first);
    math.Sort_HeapSort2(a, b, n);
    ExpectSorted(std::string("Sort_HeapSort2 ") + c.name, c.keys, a, &b, nullptr);

    a = Framed(c.keys);
    b = Framed(first);
    d = Framed(second);
    math.Sort_HeapSort3(a, b, d, n);
    ExpectSorted(std::string("Sort_HeapSort3 ") + c.name, c.keys, a, &b, &d);
  }
  // The stack has n slots and each partition takes two. Because the smaller part is sorted first,
  // 4000 keys need at most about 24 of them.
  EXPECT_TRUE(messages_.empty()) << "ordinary input never fills the stack";
}

TEST_F(SortTest, FewerThanTwoElementsAreLeftAlone) {
  for (int32_t n : {0, 1}) {
    DoubleArray a = Framed({4, 3, 2});
    DoubleArray b = Framed({40, 30, 20});
    DoubleArray c = Framed({-4, -3, -2});
    math.Sort_Sort3(n, a, b, c);
    math.Sort_HeapSort3(a, b, c, n);
    EXPECT_EQ(Inner(a), (std::vector<double>{4, 3, 2})) << n;
    EXPECT_EQ(Inner(b), (std::vector<double>{40, 30, 20})) << n;
  }
  // Arrays without elements are not touched either.
  DoubleArray none;
  // Quicksort finds an empty insertion range and an empty stack, and heapsort returns for n below
  // 2, so neither reads an element.
  math.Sort_Sort1(0, none);
  math.Sort_HeapSort2(none, none, 1);
}

TEST_F(SortTest, QuicksortLimitsOfNFailBeforeAnyElementIsRead) {
  // For 32768 the error comes from narrowing n to 16 bits, after the stack is made; for -1 it
  // comes from the negative stack capacity.
  DoubleArray none;  // any read of an element would raise 9
  EXPECT_EQ(ErrorOf([&] { math.Sort_Sort1(32768, none); }), rt::kOverflow);
  EXPECT_EQ(ErrorOf([&] { math.Sort_Sort2(40000, none, none); }), rt::kOverflow);
  EXPECT_EQ(ErrorOf([&] { math.Sort_Sort3(-1, none, none, none); }), rt::kSubscriptOutOfRange);
}

TEST_F(SortTest, ArraysShorterThanNFailWithSubscriptError) {
  // Sorting six keys orders the five that exist and then fails on reading index 6. The keys are
  // rebuilt before the next calls because a failed sort may leave them rearranged.
  DoubleArray keys = DoubleArray::of({5, 4, 3, 2, 1}, 1);
  DoubleArray shortCompanion = DoubleArray::of({50, 40}, 1);
  EXPECT_EQ(ErrorOf([&] { math.Sort_Sort1(6, keys); }), rt::kSubscriptOutOfRange);
  keys = DoubleArray::of({5, 4, 3, 2, 1}, 1);
  EXPECT_EQ(ErrorOf([&] { math.Sort_Sort2(5, keys, shortCompanion); }), rt::kSubscriptOutOfRange);
  keys = DoubleArray::of({5, 4, 3, 2, 1}, 1);
  EXPECT_EQ(ErrorOf([&] { math.Sort_HeapSort2(keys, shortCompanion, 5); }),
            rt::kSubscriptOutOfRange);
  // Index 0 is never read, so a 0-based array of n elements misses index n.
  keys = DoubleArray::of({5, 4, 3}, 0);
  // With n = 3 the sift from the root compares keys 2 and 3, and index 3 lies beyond the bounds
  // 0..2.
  EXPECT_EQ(ErrorOf([&] { math.Sort_HeapSort2(keys, keys, 3); }), rt::kSubscriptOutOfRange);
}

TEST_F(SortTest, FullStackShowsTheMemberMessageAndLeavesTheRestUnsorted) {
  const std::vector<double> keys = Random(200, 7, 1000);
  for (const char* member : {"Sort_Sort1", "Sort_Sort2", "Sort_Sort3"}) {
    messages_.clear();
    DoubleArray a = Framed(keys);
    DoubleArray b = Framed(Map(keys, First));
    // Capacity 0 lets the first partition finish, since its pivot is placed before the stack is
    // checked; pushing the waiting part then needs slot 2, so the message is shown and the sort
    // returns.
    calvora::detail::QuickSortWithStack(200, a, &b, nullptr, member, 0);
    ASSERT_EQ(messages_.size(), 1u) << member;
    EXPECT_EQ(messages_[0], std::string(member) + " Proc: NSTACK has to be increased");

    // The first partition is done: one element stands where it belongs, nothing else is.
    const std::vector<double> got = Inner(a);
    std::vector<double> sorted = got;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_NE(got, sorted) << member;
    // Looks for a position with nothing larger before it and nothing smaller after it. Ties are
    // allowed, and an empty left side counts as satisfied, so a pivot at the first position is
    // found too.
    bool pivotFound = false;
    for (size_t p = 0; p < got.size() && !pivotFound; ++p) {
      pivotFound = std::all_of(got.begin(), got.begin() + p, [&](double x) { return x <= got[p]; }) &&
                   std::all_of(got.begin() + p, got.end(), [&](double x) { return x >= got[p]; });
    }
    EXPECT_TRUE(pivotFound) << member;
    // Stopping early must not separate rows: every companion still belongs to its key, though the
    // order is unfinished.
    for (long i = 1; i <= 200; ++i) ASSERT_EQ(b(i), First(a(i))) << member;
  }
}

}  // namespace
