// Simple sorts: the documented orders and work counts, lower bounds other than 1, companion
// arrays, text order, the quicksort's own-pass count, failures, and the whole-second timing.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/ErrorOf.h"
#include "numerics/MathFunc.h"
#include "numerics/SortClock.h"

namespace calvora {
namespace {

using Texts = std::vector<std::string>;
using Numbers = std::vector<double>;

using rt::ErrorOf;

// The tables hold member pointers, so one loop can run the same check on the bubble, selection and
// Shell sorts, with the name telling which one failed. Quicksort has no entry because its
// signature also takes the range l and r.
class SimpleSorts : public ::testing::Test {
 protected:
  MathFunc math;
  using NumberSort = void (MathFunc::*)(DoubleArray&, int32_t*, int32_t*);
  using TextSort = void (MathFunc::*)(TextArray&, int32_t*, int32_t*);
  struct NamedNumberSort {
    const char* name;
    NumberSort sort;
  };
  struct NamedTextSort {
    const char* name;
    TextSort sort;
  };
  const std::vector<NamedNumberSort> numberSorts = {
      {"bubble", &MathFunc::Sort_BubbleNumbers},
      {"selection", &MathFunc::Sort_SelectionNumbers},
      {"shell", &MathFunc::Sort_ShellNumbers},
  };
  const std::vector<NamedTextSort> textSorts = {
      {"bubble", &MathFunc::Sort_BubbleText},
      {"selection", &MathFunc::Sort_SelectionText},
      {"shell", &MathFunc::Sort_ShellText},
  };
};

TEST_F(SimpleSorts, DocumentedOrdersAndCounts) {
  struct Case {
    const char* name;
    NumberSort sort;
    Numbers input, sorted;
    int32_t interaction;
  };
  // The counts mean different things: exchanges for bubble, new minima for selection, shifted
  // elements for Shell. In the last case selection finds one new minimum in each of its three
  // passes, giving 3; the equal -1.5 does not count because the comparison is strict.
  const Case cases[] = {
      {"bubble 3 1 2", &MathFunc::Sort_BubbleNumbers, {3, 1, 2}, {1, 2, 3}, 2},
      {"bubble 3 2 1", &MathFunc::Sort_BubbleNumbers, {3, 2, 1}, {1, 2, 3}, 3},
      {"selection 3 2 1: two new minima, then none", &MathFunc::Sort_SelectionNumbers,
       {3, 2, 1}, {1, 2, 3}, 2},
      {"shell 3 1 2: two moves", &MathFunc::Sort_ShellNumbers, {3, 1, 2}, {1, 2, 3}, 2},
      {"bubble, sorted input", &MathFunc::Sort_BubbleNumbers, {1, 2, 3, 4}, {1, 2, 3, 4}, 0},
      {"bubble, reversed 6: every pair", &MathFunc::Sort_BubbleNumbers, {6, 5, 4, 3, 2, 1},
       {1, 2, 3, 4, 5, 6}, 15},
      {"selection, negatives and ties", &MathFunc::Sort_SelectionNumbers, {0, -1.5, 2, -1.5},
       {-1.5, -1.5, 0, 2}, 3},
  };
  for (const Case& c : cases) {
    DoubleArray data = DoubleArray::of(c.input, 1);
    // Starting at 99 proves that the sort resets the counter instead of adding to it; the sorted
    // input must bring it to 0.
    int32_t interaction = 99;
    (math.*c.sort)(data, &interaction, nullptr);
    EXPECT_EQ(data.elements(), c.sorted) << c.name;
    EXPECT_EQ(interaction, c.interaction) << c.name;
  }
}

TEST_F(SimpleSorts, OneElementIsLeftAloneWithNoWork) {
  for (const auto& [name, sort] : numberSorts) {
    // The single element sits at index 3, so a sort that assumed a lower bound of 1 would fail.
    // Bubble's inner loop starts past the end, selection's outer loop is empty and Shell gets no
    // gap, as 1 is not below a count of 1.
    DoubleArray data = DoubleArray::of({7}, 3);
    int32_t interaction = 5;
    (math.*sort)(data, &interaction, nullptr);
    EXPECT_EQ(data(3), 7) << name;
    EXPECT_EQ(interaction, 0) << name;
  }
  for (const auto& [name, sort] : textSorts) {
    TextArray data = TextArray::of({"x"}, 3);
    int32_t interaction = 5;
    (math.*sort)(data, &interaction, nullptr);
    EXPECT_EQ(data(3), "x") << name;
    EXPECT_EQ(interaction, 0) << name;
  }
}

TEST_F(SimpleSorts, EveryLowerBoundSortsAlike) {
  // Fifteen values make Shell use the gaps 13, 4 and 1, so all its passes are tried at each lower
  // bound.
  const Numbers input = {9, -3, 14, 2, 2, 0, 11, -7, 5, 1, 8, 3, 6, 12, -1};
  Numbers sorted = input;
  std::sort(sorted.begin(), sorted.end());
  for (const auto& [name, sort] : numberSorts) {
    // -1 marks that no count has been taken yet, since a real count cannot be negative. The first
    // bound's count then becomes the reference for the others: moving the bounds must not change
    // the work done.
    int32_t firstCount = -1;
    for (long lower : {0L, 1L, 5L, -4L}) {
      DoubleArray data = DoubleArray::of(input, lower);
      int32_t interaction = 0;
      (math.*sort)(data, &interaction, nullptr);
      EXPECT_EQ(data.elements(), sorted) << name << " from " << lower;
      EXPECT_EQ(data.lbound(), lower);
      if (firstCount < 0) firstCount = interaction;
      EXPECT_EQ(interaction, firstCount) << name << " from " << lower;
    }
  }
}

TEST_F(SimpleSorts, TextsSortByCharacterCodes) {
  const Texts input = {"b", "B", "a", "", "ab", "abc", "Zebra", "aB", "a b"};
  // Upper case comes before lower case and a space before both, so "a b" precedes "aB", which
  // precedes "ab". A prefix comes before the longer text, and the empty text comes first.
  const Texts sorted = {"", "B", "Zebra", "a", "a b", "aB", "ab", "abc", "b"};
  for (const auto& [name, sort] : textSorts) {
    TextArray data = TextArray::of(input, 1);
    (math.*sort)(data, nullptr, nullptr);
    EXPECT_EQ(data.elements(), sorted) << name;
  }
  TextArray documented = TextArray::of({"b", "B", "a", ""}, 1);
  math.Sort_BubbleText(documented);
  EXPECT_EQ(documented.elements(), (Texts{"", "B", "a", "b"}));
  TextArray quick = TextArray::of(input, 1);
  math.Sort_QuickText(quick, 1, 9);
  EXPECT_EQ(quick.elements(), sorted);
}

TEST_F(SimpleSorts, QuickSortCountsOnlyItsOwnPass) {
  struct Case {
    const char* name;
    Numbers input;
    int32_t l, r;
    Numbers after;
    int32_t interaction;
  };
  // In the first case the pivot is the 3 in the middle: 5 and 1 change places, then 4 and 2, then
  // 3 with itself, which makes 3. The nested calls on 1..2 and 4..5 also count, but into counters
  // of their own. In the last case the pivot is 0, and exchanging it with 3 and then -2 with 9
  // ends the outer pass at 2.
  const Case cases[] = {
      {"5 4 3 2 1", {5, 4, 3, 2, 1}, 1, 5, {1, 2, 3, 4, 5}, 3},
      {"l equal to r: the element with itself", {5, 4, 3}, 2, 2, {5, 4, 3}, 1},
      {"l above r", {5, 4, 3}, 3, 1, {5, 4, 3}, 0},
      {"a sub-range", {9, 8, 7, 6, 5, 4}, 2, 5, {9, 5, 6, 7, 8, 4}, 2},
      {"longer", {3, 9, -2, 7, 7, 0, 15, 4, 1, 8, 2}, 1, 11,
       {-2, 0, 1, 2, 3, 4, 7, 7, 8, 9, 15}, 2},
  };
  for (const Case& c : cases) {
    DoubleArray data = DoubleArray::of(c.input, 1);
    int32_t interaction = 99;
    math.Sort_QuickNumbers(data, c.l, c.r, &interaction);
    EXPECT_EQ(data.elements(), c.after) << c.name;
    EXPECT_EQ(interaction, c.interaction) << c.name;
  }
}

TEST_F(SimpleSorts, CompanionsFollowTheirKeysAndTiesKeepInputOrder) {
  // The second digit in the companion tells equal keys apart: 10 must stay before 11 and 30 before
  // 31. This holds because bubble exchanges only when the left key is strictly greater.
  DoubleArray keys = DoubleArray::of({3, 1, 2, 1, 3}, 1);
  DoubleArray second = DoubleArray::of({30, 10, 20, 11, 31}, 1);
  DoubleArray third = DoubleArray::of({-3, -1, -2, -11, -31}, 1);
  int32_t interaction = 0;
  math.Sort_BubbleNumbers3(keys, second, third, &interaction);
  EXPECT_EQ(keys.elements(), (Numbers{1, 1, 2, 3, 3}));
  EXPECT_EQ(second.elements(), (Numbers{10, 11, 20, 30, 31}));
  EXPECT_EQ(third.elements(), (Numbers{-1, -11, -2, -3, -31}));
  EXPECT_EQ(interaction, 4) << "one exchange per inversion";

  DoubleArray keys2 = DoubleArray::of({2, 2, 1}, 0);
  // Indices come from the bounds of the keys alone, so the extra 99 is never touched.
  DoubleArray tags = DoubleArray::of({0, 1, 2, 99}, 0);  // longer than the keys: fine
  math.Sort_BubbleNumbers2(keys2, tags);
  EXPECT_EQ(keys2.elements(), (Numbers{1, 2, 2}));
  EXPECT_EQ(tags.elements(), (Numbers{2, 0, 1, 99}));
}

TEST_F(SimpleSorts, ShortCompanionFailsAtTheFirstExchangeThatNeedsIt) {
  // The first pass exchanges (1, 2) then (2, 3); the companion lacks index 3.
  DoubleArray keys = DoubleArray::of({3, 2, 1}, 1);
  // The keys are exchanged before their companion, and the count is raised only after both. At the
  // second exchange the keys therefore already stand at 2, 1, 3 when reading index 3 of the
  // companion raises the error, and the count stays at 1.
  DoubleArray short_ = DoubleArray::of({30, 20}, 1);
  int32_t interaction = 0;
  EXPECT_EQ(ErrorOf([&] { math.Sort_BubbleNumbers2(keys, short_, &interaction); }), 9);
  EXPECT_EQ(short_.elements(), (Numbers{20, 30})) << "the earlier exchange stays";
  EXPECT_EQ(interaction, 1);
  EXPECT_EQ(keys(1), 2);
}

TEST_F(SimpleSorts, Failures) {
  struct Case {
    const char* name;
    std::function<void()> call;
  };
  DoubleArray empty;
  TextArray emptyTexts;
  // The cases share this array, which works because none of them changes it: both quicksort cases
  // fail on reading an index outside the bounds before their first exchange.
  DoubleArray data = DoubleArray::of({3, 2, 1}, 1);
  const Case cases[] = {
      {"bubble, no elements", [&] { math.Sort_BubbleNumbers(empty); }},
      {"bubble text, no elements", [&] { math.Sort_BubbleText(emptyTexts); }},
      {"selection, no elements", [&] { math.Sort_SelectionNumbers(empty); }},
      {"selection text, no elements", [&] { math.Sort_SelectionText(emptyTexts); }},
      {"shell, no elements", [&] { math.Sort_ShellNumbers(empty); }},
      {"shell text, no elements", [&] { math.Sort_ShellText(emptyTexts); }},
      {"quick, no elements", [&] { math.Sort_QuickNumbers(empty, 1, 1); }},
      {"quick text, no elements", [&] { math.Sort_QuickText(emptyTexts, 1, 1); }},
      {"bubble2, no elements", [&] { math.Sort_BubbleNumbers2(empty, data); }},
      {"quick, r beyond the array", [&] { math.Sort_QuickNumbers(data, 1, 4); }},
      {"quick, l below the array", [&] { math.Sort_QuickNumbers(data, 0, 3); }},
  };
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.call), 9) << c.name;
}

// Replaces the process-wide time reader with a scripted list of readings for as long as the object
// lives. The reader holds a pointer to this object, so the object must stay where it was built and
// must not be copied. One read more than the list holds throws from at().
class FakeClock {
 public:
  explicit FakeClock(std::vector<std::chrono::system_clock::time_point> readings)
      : readings_(std::move(readings)) {
    previous_ = SetSystemTimeReader([this] { return readings_.at(next_++); });
  }
  // Puts back the reader found at construction; without this, later tests would call a reader
  // whose object is gone.
  ~FakeClock() { SetSystemTimeReader(previous_); }
  std::size_t reads() const { return next_; }

 private:
  std::vector<std::chrono::system_clock::time_point> readings_;
  std::size_t next_ = 0;
  SystemTimeReader previous_;
};

std::chrono::system_clock::time_point At(double secondsSinceEpoch) {
  return std::chrono::system_clock::time_point(
      std::chrono::duration_cast<std::chrono::system_clock::duration>(
          std::chrono::duration<double>(secondsSinceEpoch)));
}

TEST_F(SimpleSorts, TimeElapsedCountsWholeSecondsOfTheClock) {
  const double minuteEnd = 1790000000.0 + 59;  // a whole minute plus 59 s
  struct Case {
    const char* name;
    double start, end;
    int32_t elapsed;
  };
  // Each reading is rounded down to a whole second before the subtraction, so the result counts
  // second boundaries, not duration. Offsets 0.9 and 1.1 become 0 and 1, giving 1 after only 0.2
  // s, while 0.75 and 3.25 become 0 and 3, giving 3 after 2.5 s.
  const Case cases[] = {
      {"short sort within a second", minuteEnd + 0.1, minuteEnd + 0.8, 0},
      {"59.9 to 00.1 of the next minute", minuteEnd + 0.9, minuteEnd + 1.1, 1},
      {"2.5 s across three boundaries", minuteEnd + 0.75, minuteEnd + 3.25, 3},
  };
  for (const Case& c : cases) {
    // Two readings are enough: one when the counters are set up and one in finish().
    FakeClock clock({At(c.start), At(c.end)});
    DoubleArray data = DoubleArray::of({2, 1}, 1);
    int32_t elapsed = -1;
    math.Sort_ShellNumbers(data, nullptr, &elapsed);
    EXPECT_EQ(elapsed, c.elapsed) << c.name;
  }
}

TEST_F(SimpleSorts, QuickSortTimesTheWholeRecursion) {
  // Outer start, then the nested calls read the clock, then the outer end.
  std::vector<std::chrono::system_clock::time_point> readings;
  for (int i = 0; i < 64; ++i) readings.push_back(At(1790000000.0 + i));
  FakeClock clock(readings);
  DoubleArray data = DoubleArray::of({5, 4, 3, 2, 1}, 1);
  int32_t elapsed = 0;
  math.Sort_QuickNumbers(data, 1, 5, nullptr, &elapsed);
  // Each read is one second later than the one before, so the outer call's time equals the number
  // of reads after its first. Here the outer call and two nested ones read twice each, which makes
  // 6 reads and 5 seconds.
  EXPECT_EQ(static_cast<std::size_t>(elapsed), clock.reads() - 1);
  EXPECT_GT(clock.reads(), 2u);
}

TEST_F(SimpleSorts, RealClockReportsTheWholeSecondsAroundTheSort) {
  DoubleArray data = DoubleArray::of({3, 1, 2}, 1);
  int32_t elapsed = -1;
  // The system clock's whole seconds read around the call bound what the sort can report, on a
  // quiet machine (0, or 1 when a second boundary falls inside) as on a loaded one.
  const int64_t before = SystemSecondsNow();
  // No fake reader is in place here, so the sort and both outer readings use the system clock. The
  // bounds hold as long as that clock is not set back during the test.
  math.Sort_BubbleNumbers(data, nullptr, &elapsed);
  const int64_t after = SystemSecondsNow();
  EXPECT_GE(elapsed, 0);
  EXPECT_LE(elapsed, after - before);
}

}  // namespace
}  // namespace calvora
