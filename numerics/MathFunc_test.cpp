// Conventions every member of MathFunc shares: creation through the registry, the interface
// order under both identifiers, failures of a called member arriving in the caller, and absent
// optional arguments reading as 0, false or an empty text.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "numerics/MathFunc.h"
#include "platform/runtime/Registry.h"

namespace calvora {
namespace {

// Turns the outcome of a call into one number that a single expectation can compare: the number of
// a thrown rt::Error, or 0 when the call returns normally. An exception of another type leaves
// this helper and fails the test, so it cannot pass for a 0.
int ErrorNumberOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const rt::Error& error) {
    return error.number();
  }
  return 0;
}

TEST(MathFuncClass, IsCreatedByItsClassIdentifier) {
  auto first = CreateMathFunc();
  auto second = CreateMathFunc();
  ASSERT_TRUE(first);
  EXPECT_NE(first, second) << "each client gets an object of its own";
  EXPECT_EQ(rt::Registry::instance().className(kMathFuncClassId), "MathFunc");
}

TEST(MathFuncClass, BothInterfaceIdentifiersGiveTheSame159Members) {
  auto& registry = rt::Registry::instance();
  const rt::InterfaceInfo& current = registry.interface(kMathFuncInterfaceId);
  const rt::InterfaceInfo& earlier = registry.interface(kMathFuncEarlierInterfaceId);
  EXPECT_EQ(current.name, "_MathFunc");
  ASSERT_EQ(current.members.size(), 159u);
  EXPECT_EQ(earlier.name, current.name);
  EXPECT_EQ(earlier.members, current.members);
  EXPECT_EQ(current.members, MathFuncMembers());
  struct Position {
    const char* member;
    int position;
  };
  // Positions count from 1, so the last entry, 159, equals the member count asserted above. Moving
  // a member ahead of a listed one shifts that entry's number and fails here, even while the two
  // identifiers still agree with each other.
  const Position positions[] = {
      {"Complex_Add", 1},         {"Interpolate_CubicSplineBase0", 27},
      {"Sort_BubbleNumbers", 67}, {"Sort_HeapSort2", 78},
      {"STAT_Distance", 79},      {"STAT_Mean", 80},
      {"STAT_MeanVarCoVar", 82},  {"STAT_AveVar", 93},
      {"Min", 125},               {"MaxMatrix", 130},
      {"LogY", 134},              {"Poly_value", 144},
      {"Sort_BubbleNumbers2", 157}, {"Sort_BubbleNumbers3", 158},
      {"Sort_HeapSort3", 159},
  };
  for (const Position& p : positions) {
    EXPECT_EQ(registry.memberPosition(kMathFuncInterfaceId, p.member), p.position) << p.member;
    EXPECT_EQ(registry.memberPosition(kMathFuncEarlierInterfaceId, p.member), p.position)
        << p.member << " through the earlier identifier";
  }
}

// A two-dimensional array passes the bound test of MaxMatrix but fails at the sort's first
// element access, so the failure arises inside the sort.
TEST(MathFuncClass, FailureInsideTheSortGivesMaxMatrixItsFixedValue) {
  MathFunc math;
  for (long upper : {600L, 5L}) {
    DoubleArray table(1, upper, 1, 1);
    EXPECT_EQ(ErrorNumberOf([&] { math.Sort_ShellNumbers(table); }), 9);
    EXPECT_EQ(ErrorNumberOf([&] { math.Sort_BubbleNumbers(table); }), 9);
    // The same table that raises 9 when sorted directly gives an ordinary return value here: the
    // error stops inside these two members. The maximum falls back to the tiny value and the
    // minimum to the huge one.
    EXPECT_EQ(math.MaxMatrix(table), 1E-99) << upper;
    EXPECT_EQ(math.MinMatrix(table), 1E+99) << upper;
  }
}

TEST(MathFuncClass, FailureInsideAveVarFailsMeanVarCoVarWithTheSameNumber) {
  MathFunc math;
  const DoubleArray x = DoubleArray::of({1, 2, 3}, 1);
  struct Case {
    const char* name;
    DoubleArray y;
    int error;
  };
  // x has elements 1 to 3. The shorter y ends at 2, so its third element is out of range and gives
  // 9. In the other case 1E308 + 1E308 exceeds the largest double, about 1.8E308, and gives 6.
  const Case cases[] = {
      {"y shorter than x", DoubleArray::of({1, 2}, 1), 9},
      {"the sum of y overflows", DoubleArray::of({1E308, 1E308, 1E308}, 1), 6},
  };
  for (const Case& c : cases) {
    int32_t n = 0;
    // Starting at -1 shows how far the member got before it failed: meanX becomes (1 + 2 + 3) / 3
    // = 2, varY has already been set to 0, and coVarXY still holds its -1.
    double meanX = -1, meanY = -1, varX = -1, varY = -1, meanXY = -1, varXY = -1;
    double coVarXY = -1;
    EXPECT_EQ(ErrorNumberOf([&] {
                math.STAT_MeanVarCoVar(x, c.y, n, meanX, meanY, varX, varY, meanXY, varXY,
                                       coVarXY);
              }),
              c.error)
        << c.name;
    EXPECT_EQ(meanX, 2) << c.name << ": the first call finished";
    EXPECT_EQ(varY, 0) << c.name << ": the second call had started";
    EXPECT_EQ(coVarXY, -1) << c.name << ": nothing after the failing call";
  }
}

TEST(MathFuncClass, AbsentOptionalArgumentsReadAsZeroFalseOrEmpty) {
  MathFunc math;
  const DoubleArray data = DoubleArray::of({9, 4, 1E-99, 2, 7}, 0);
  // The pointer arguments get separate variables, so a value written through one cannot change
  // what another argument or a later call reads.
  int32_t zero1 = 0, zero2 = 0, zero3 = 0, zero4 = 0;
  EXPECT_EQ(math.STAT_Mean(data), math.STAT_Mean(data, &zero1, &zero2, false));
  EXPECT_EQ(math.STAT_Var(data), math.STAT_Var(data, &zero3, &zero4, false, false));

  const DoubleArray X = DoubleArray::of({0, 1, 2.5, 4}, 0);
  const DoubleArray Y = DoubleArray::of({1, 3, 2, 5}, 0);
  std::string empty;
  EXPECT_EQ(math.Interpolate_CubicSplineBase0(X, Y, 4, 1.7),
            math.Interpolate_CubicSplineBase0(X, Y, 4, 1.7, 0, 0, &empty));
  EXPECT_EQ(math.Interpolate_CubicSplineBase1(X, Y, 3, 1.7),
            math.Interpolate_CubicSplineBase1(X, Y, 3, 1.7, 0, 0, &empty));
  EXPECT_EQ(math.Interpolate_CubicSplineBase0(X, Y, 1, 1.7), Variant(-1E-99))
      << "a failure without Msg still returns its value";

  DoubleArray absent = DoubleArray::of({3, 1, 2}, 1);
  // Copied before either sort, so both calls start from 3, 1, 2. The final comparison proves that
  // the two calls agree, not that the result is in order.
  DoubleArray given = absent;
  int32_t interaction = 0, elapsed = 0;
  math.Sort_ShellNumbers(absent);
  math.Sort_ShellNumbers(given, &interaction, &elapsed);
  EXPECT_EQ(absent.elements(), given.elements());
}

}  // namespace
}  // namespace calvora
