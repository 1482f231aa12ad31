// The statistics members' sort against the bubble sort it stands in for: the same arrangement
// to the last bit (ties, signed zeros, infinities, companions, NaN, lower bounds, failures), the
// same figures from every member that sorts, and a sample the bubble sort's count of exchanges
// could not take.
#include "numerics/StatisticsSort.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/runtime/Error.h"

namespace calvora {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// Everything a call left, bit for bit: the figures and arrays it wrote and the error it raised.
class Trace {
 public:
  // The bits are kept rather than the number, because == on doubles would call 0.0 and -0.0 equal
  // and a NaN unequal to itself. As bits, a swapped pair of signed zeros shows, and the same NaN
  // in both traces matches.
  void add(double v) { bits_.push_back(std::bit_cast<uint64_t>(v)); }
  void add(const DoubleArray& a) {
    // The lower bound goes in ahead of the elements, so two arrays with equal values but shifted
    // bounds give different traces.
    bits_.push_back(a.hasElements() ? static_cast<uint64_t>(a.lbound()) : 0xE);
    for (double v : a.elements()) add(v);
  }
  void add(std::initializer_list<double> values) {
    for (double v : values) add(v);
  }
  // Entries the call added before it failed stay in the trace, and the error number follows them:
  // error 9 ends it with 0xE0009. An exception other than rt::Error is not caught here and fails
  // the test.
  template <class Call>
  static Trace Of(Call&& call) {
    Trace trace;
    try {
      call(trace);
    } catch (const rt::Error& error) {
      trace.bits_.push_back(0xE0000 + static_cast<uint64_t>(error.number()));
    }
    return trace;
  }
  bool operator==(const Trace&) const = default;
  // Lets a failed EXPECT_EQ print both traces as hexadecimal words; the stream is put back to
  // decimal for whatever is printed next.
  friend std::ostream& operator<<(std::ostream& out, const Trace& t) {
    for (uint64_t b : t.bits_) out << std::hex << b << ' ';
    return out << std::dec;
  }

 private:
  std::vector<uint64_t> bits_;
};

// The members with the bubble sort itself, as they were, for as long as it lives.
class BubbleSortInMembers {
 public:
  // The switch lies outside the object, so the destructor has to turn it back even when the
  // guarded call throws. It sets false, not the earlier value, so these guards must not be nested:
  // the inner one would end the effect of the outer one.
  BubbleSortInMembers() { SortLikeBubbleByBubble(true); }
  ~BubbleSortInMembers() { SortLikeBubbleByBubble(false); }
};

// A call made the old way and the new way.
template <class Call>
std::pair<Trace, Trace> BeforeAndAfter(Call&& call) {
  // Declared outside the block so that the guard is gone before the second run starts. The
  // callable runs twice and must therefore set up its outputs itself on each run, or the second
  // would start from the results of the first.
  Trace before;
  {
    BubbleSortInMembers bubble;
    before = Trace::Of(call);
  }
  return {before, Trace::Of(call)};
}

DoubleArray From(long lower, const std::vector<double>& values) { return DoubleArray::of(values, lower); }

TEST(StatisticsSort, ArrangesKeysAndCompanionsAsTheBubbleSortToTheLastBit) {
  struct Case {
    const char* name;
    DoubleArray keys;
    std::vector<DoubleArray> companions;
  };
  // With marks as companion, a stable sort must give the marks 8, 2, 4, 7, 10, 3, 6, 1, 5, 9: the
  // 0.5 from position 8, then the four ones in their old order 2, 4, 7, 10, then the twos and the
  // threes.
  const std::vector<double> ties = {3, 1, 2, 1, 3, 2, 1, 0.5, 3, 1};
  const std::vector<double> marks = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  const std::vector<double> others = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10};
  // Long enough that a sort that is not stable shows it: sixty keys of five values (the zeros
  // of either sign), in a scrambled order.
  std::vector<double> many, positions;
  for (int i = 0; i < 60; ++i) {
    const double values[] = {2, 0.0, -1, -0.0, 2.5};
    // Modulo 5 the index is 2i + 1, which runs 1, 3, 0, 2, 4 and repeats, so each of the five
    // values occurs twelve times and equal keys are never neighbours at the start.
    many.push_back(values[(i * 37 + 11) % 5]);
    positions.push_back(i);
  }
  // In the case of the wider companion the keys span 2 to 4 and the companion 0 to 5. Only the
  // elements at the indexes of the keys may move, so 10 to 15 must become 10, 11, 13, 14, 12, 15.
  const std::vector<Case> cases = {
      {"sixty keys of five values alone", From(1, many), {}},
      {"sixty keys of five values with a companion", From(1, many), {From(1, positions)}},
      {"ties alone", From(1, ties), {}},
      {"ties with one companion", From(1, ties), {From(1, marks)}},
      {"ties with two companions from index 0", From(0, ties), {From(0, marks), From(0, others)}},
      {"lower bound 5", From(5, ties), {From(5, marks)}},
      {"signed zeros keep their order", From(1, {0.0, -0.0, 1, -0.0, 0.0, -1}), {From(1, {1, 2, 3, 4, 5, 6})}},
      {"infinities", From(1, {kInf, 2, -kInf, kInf, -kInf, 0}), {From(1, {1, 2, 3, 4, 5, 6})}},
      {"sorted and reversed runs", From(1, {1, 2, 3, 4, 9, 8, 7, 6, 5, 5}), {From(1, marks)}},
      {"every key equal", From(1, {2, 2, 2, 2}), {From(1, {4, 3, 2, 1})}},
      {"one key", From(1, {7}), {From(1, {1})}},
      {"a NaN stays where the bubble sort leaves it", From(1, {3, kNaN, 1, 2, kNaN, 0}), {From(1, {1, 2, 3, 4, 5, 6})}},
      {"a companion wider than the keys", From(2, {3, 1, 2}), {From(0, {10, 11, 12, 13, 14, 15})}},
      {"a companion lacking an index fails with 9", From(1, {3, 2, 1}), {From(1, {1, 2})}},
      {"no elements fail with 9", DoubleArray(), {}},
  };
  MathFunc math;
  for (const Case& c : cases) {
    auto run = [&](bool bubble) {
      return Trace::Of([&](Trace& t) {
        // Both sorts work in place, so each run takes its own copies and the case stays as it was
        // for the other run.
        DoubleArray keys = c.keys;
        std::vector<DoubleArray> companions = c.companions;
        try {
          DoubleArray* first = companions.empty() ? nullptr : &companions[0];
          DoubleArray* second = companions.size() < 2 ? nullptr : &companions[1];
          // The bubble sorts are called directly here, without the switch, and the number of
          // companions picks which of the three is the reference.
          if (!bubble) SortLikeBubble(math, keys, first, second);
          else if (second) math.Sort_BubbleNumbers3(keys, *first, *second);
          else if (first) math.Sort_BubbleNumbers2(keys, *first);
          else math.Sort_BubbleNumbers(keys);
        } catch (...) {
          // What a failing sort moved stays moved.
          t.add(keys);
          for (const DoubleArray& companion : companions) t.add(companion);
          // Rethrown so that Trace::Of adds the error number after the arrays; a failing case is
          // thus compared in both its leftovers and its error.
          throw;
        }
        t.add(keys);
        for (const DoubleArray& companion : companions) t.add(companion);
      });
    };
    EXPECT_EQ(run(false), run(true)) << c.name;
  }
}

TEST(StatisticsSort, EveryMemberThatSortsGivesTheFiguresItGaveWithTheBubbleSort) {
  struct Sample {
    const char* name;
    std::vector<double> x, y;
  };
  const std::vector<Sample> samples = {
      {"ties in both", {2, 1, 2, 3, 1, 2, 3, 3, 1, 2, 4, 0}, {1, 1, 2, 2, 3, 3, 1, 2, 3, 1, 2, 3}},
      {"repeated values with companions in reverse",
       {5, 5, 4, 4, 3, 3, 2, 2, 1, 1, 0, 0},
       {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1}},
      {"distribution values with ties",
       {.9, .1, .5, .5, .3, .7, .1, .9, .5, .2, .8, .4, .6, .5},
       {.2, .2, .4, .4, .6, .6, .8, .8, .5, .5, .1, .9, .3, .7}},
      {"signed zeros",
       {0.0, -0.0, 1, -1, -0.0, 0.0, 2, -2, 0.0, -0.0, 3, -3},
       {-0.0, 0.0, 0.0, -0.0, 1, 1, -1, -1, 2, 2, -2, -2}},
      {"already sorted", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
      {"twenty-one values, some far out",
       {10, 12, 9, 11, 10, 13, 8, 10, 11, 9, 12, 10, 40, 10, 11, 9, 10, 12, 11, -20, 10},
       {11, 12, 10, 11, 9, 14, 8, 11, 10, 9, 13, 10, 35, 11, 11, 8, 10, 12, 12, -18, 9}},
      {"a NaN", {3, 1, kNaN, 2, 2, 1, 4, 0, 5, 3, 2, 1}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  MathFunc m;
  for (const Sample& s : samples) {
    // The count is taken from x alone and passed for y as well, so a new sample needs as many
    // values in y as in x.
    const int32_t n = static_cast<int32_t>(s.x.size());
    std::vector<double> x1 = s.x, y1 = s.y;
    x1.insert(x1.begin(), 0.25);  // element 0, outside the sample of the members that start at 1
    y1.insert(y1.begin(), 0.75);
    const DoubleArray x = From(0, x1), y = From(0, y1);
    // Each entry makes its call and records the outputs afterwards. If the member raises an error,
    // the recording is skipped and the trace holds just the error number, which must then be the
    // same with either sort.
    const std::vector<std::pair<const char*, std::function<void(Trace&)>>> members = {
        {"STAT_Median", [&](Trace& t) { t.add({m.STAT_Median(x, false), m.STAT_Median(x, true)}); }},
        {"STAT_Moments",
         [&](Trace& t) {
           double ave, med, adev, sdev, var, skew, kurt;
           m.STAT_Moments(x, n, ave, med, adev, sdev, var, skew, kurt);
           t.add({ave, med, adev, sdev, var, skew, kurt});
         }},
        {"STAT_ResistantR2",
         [&](Trace& t) {
           // The outputs start from a fixed value, so one that the member leaves unwritten is
           // equal in both traces, and one written in only one of the two runs shows up.
           double r = -1, adjusted = -1;
           m.STAT_ResistantR2(n, x, 2.5, y, r, adjusted);
           t.add({r, adjusted});
         }},
        {"STAT_KolmogorovSmirnov1",
         [&](Trace& t) {
           double ks = -1, p = -1;
           m.STAT_KolmogorovSmirnov1(x, n, ks, p);
           t.add({ks, p});
         }},
        {"STAT_KolmogorovSmirnov2",
         [&](Trace& t) {
           double ks = -1, en = -1, p = -1;
           // The second sample is taken two values shorter, so the two counts differ.
           m.STAT_KolmogorovSmirnov2(x, n, y, n - 2, ks, en, p);
           t.add({ks, en, p});
         }},
        {"STAT_ShapiroWilk",
         [&](Trace& t) {
           for (int32_t observed : {n, n - 2}) {
             // Set anew in each round, like the array below, so that the round with n - 2 takes
             // nothing over from the round with n.
             bool init = false;
             DoubleArray a(1, n / 2);
             double w = 0, p = -1;
             int32_t fault = -1;
             m.STAT_ShapiroWilk(init, x, n, observed, n / 2, a, w, p, fault);
             t.add({w, p, static_cast<double>(fault)});
             t.add(a);
           }
         }},
        {"STAT_EDFGOF",
         [&](Trace& t) {
           for (int16_t test : {1, 2, 3}) {
             DoubleArray z(0, n);
             double xbar = -1, s2 = -1, D = -1, V = -1, W2 = -1, W2P = -1, U2 = -1, U2P = -1, A2 = -1, A2P = -1;
             int16_t fault = -1;
             // The last argument is true for tests 1 and 3 and false for test 2, so both of its
             // settings are run on every sample.
             m.STAT_EDFGOF(x, z, n, xbar, s2, D, V, W2, W2P, U2, U2P, A2, A2P, fault, test, test != 2);
             t.add({xbar, s2, D, V, W2, W2P, U2, U2P, A2, A2P, static_cast<double>(fault)});
             t.add(z);
           }
         }},
        {"STAT_Residue",
         [&](Trace& t) {
           double mse = -1;
           std::vector<DoubleArray> a(13, DoubleArray(0, n));
           m.STAT_Residue(0.5, 0.9, x, y, 2.0, 1.0, 1.5, n, mse, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8],
                          a[9], a[10], a[11], a[12]);
           t.add(mse);
           for (const DoubleArray& e : a) t.add(e);
         }},
        {"Rank_Spearman",
         [&](Trace& t) {
           // The two low bits are the two flags: 0 sets neither, 1 the first, 2 the second and 3
           // both.
           for (int invert = 0; invert < 4; ++invert) {
             // Handed over without elements; the member gives them their size.
             DoubleArray w1, w2, idx;
             double D = -1, zd = -1, pD = -1, rs = -1, tt = -1, prs = -1;
             m.Rank_Spearman(x, y, n, w1, invert & 1, w2, invert & 2, idx, D, zd, pD, rs, tt, prs);
             t.add({D, zd, pD, rs, tt, prs});
             t.add(w1);
             t.add(w2);
             t.add(idx);
           }
         }},
        {"STAT_GCCC and STAT_GCCC2",
         [&](Trace& t) {
           for (int32_t code : {4, 5, 6}) {
             double o[8] = {-3, -3, -3, -3, -3, -3, -3, -3};
             m.STAT_GCCC(n, x, y, o[0], o[1], o[2], o[3], o[4], o[5], o[6], o[7], code, 1.5);
             for (double v : o) t.add(v);
           }
           std::vector<DoubleArray> a(8, DoubleArray(1, 7));
           m.STAT_GCCC2(n, x, y, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], 0.5);
           for (const DoubleArray& e : a) t.add(e);
         }},
    };
    for (const auto& [member, call] : members) {
      // The first trace comes from the bubble sort and is the expected one. The comparison is
      // exact, so even a sum added up in another order, differing in its last bit, would fail.
      const auto [before, after] = BeforeAndAfter(call);
      EXPECT_EQ(after, before) << member << ", " << s.name;
    }
  }
}

// 70,000 values in descending order: the bubble sort would count 2,449,965,000 exchanges, more
// than its 32-bit count holds, and failed with 6 after minutes; the members now sort them.
TEST(StatisticsSort, ASampleBeyondTheBubbleSortsCountIsSorted) {
  // The size must stay above 65,536: that many descending values need 2,147,450,880 exchanges,
  // which still fits 32 signed bits, while 65,537 need 2,147,516,416, which does not.
  const int32_t n = 70000;
  DoubleArray descending(1, n);
  for (int32_t i = 1; i <= n; ++i) descending(i) = n + 1 - i;
  MathFunc m;
  // The values are 1 to 70,000, so the median is the mean of the middle two, 35,000 and 35,001,
  // which a double holds exactly.
  EXPECT_EQ(m.STAT_Median(descending), 35000.5);
  DoubleArray w1, w2, idx;
  double D = -1, zd = -1, pD = -1, rs = -1, t = -1, prs = -1;
  // The same array serves as both samples, so the two rankings agree pair by pair: the rank
  // differences are all zero and the correlation is exactly 1.
  m.Rank_Spearman(descending, descending, n, w1, false, w2, false, idx, D, zd, pD, rs, t, prs);
  EXPECT_EQ(D, 0);
  EXPECT_EQ(rs, 1);
  // In the order of data2: the pair with the smallest value, which came last, and rank 1 first.
  EXPECT_EQ(idx(1), n);
  EXPECT_EQ(w1(1), 1);
  EXPECT_EQ(w2(n), n);
}

}  // namespace
}  // namespace calvora
