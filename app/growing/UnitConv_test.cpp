/*
 * Checks the unit conversions against figures worked by hand, with no window and no settings file.
 * Tests of UnitConv and of the cell text hand in a small array of factors, while others compare
 * the field and column tables with expected lists. Kinds are written as bare numbers, so
 * renumbering UnitKind makes these tests fail.
 */
#include <gtest/gtest.h>

#include "app/growing/UnitConv.h"
#include "platform/runtime/ErrorOf.h"

namespace {

using namespace ruvx;

// Bounds 0 to 18 match the settings array, but UnitConv reads only elements 15, 16 and 17, so the
// others are left as constructed.
rt::DoubleArray Factors(double lb = 0.4536, double in = 2.54, double mi = 1.609344) {
  rt::DoubleArray s(0, 18);
  s(15) = lb;
  s(16) = in;
  s(17) = mi;
  return s;
}

TEST(UnitConv, EveryKindByItsFactorOrFormula) {
  const rt::DoubleArray s = Factors();
  const struct {
    double value;
    int16_t kind;
    double expected;
  } cases[] = {
      {100, 0, 45.36},        {45.36, 1, 100},   {2.54, 2, 1},  {10, 3, 25.4},
      {1.609344, 4, 1},        {10, 5, 16.09344}, {50, 6, 10},   {100, 7, 212},
      {-40, 6, -40},           {0, 7, 32},        {123, 8, 0},   {123, -1, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(UnitConv(c.value, c.kind, s), c.expected, 1e-12) << "value " << c.value << " kind " << c.kind;
}

TEST(UnitConv, TextsAreNumbersOnlyWhenTheyReadAsNumbers) {
  const rt::DoubleArray s = Factors();
  EXPECT_EQ(UnitConv("abc", 0, s), 0);
  EXPECT_EQ(UnitConv("", 6, s), 0);  // not -17.78
  EXPECT_EQ(UnitConv(rt::Variant(), 7, s), 0);
  EXPECT_DOUBLE_EQ(UnitConv(" 50 ", 6, s), 10);
  EXPECT_DOUBLE_EQ(UnitConv("-3.5", 3, s), -8.89);
}

// A zero factor raises division by zero for 10 / 0 but overflow for 0 / 0. A text that is no
// number returns 0 before the division is reached.
TEST(UnitConv, DivisionKindsWithoutTheirFactorRaiseAsADivisionDid) {
  const rt::DoubleArray zero(0, 18);  // a missing settings file
  EXPECT_EQ(rt::ErrorOf([&] { UnitConv(10, 1, zero); }), rt::kDivisionByZero);
  EXPECT_EQ(rt::ErrorOf([&] { UnitConv(10, 2, zero); }), rt::kDivisionByZero);
  EXPECT_EQ(rt::ErrorOf([&] { UnitConv(0, 4, zero); }), rt::kOverflow);
  EXPECT_EQ(UnitConv(10, 0, zero), 0);  // multiplications give 0
  EXPECT_EQ(UnitConv("x", 1, zero), 0);  // no number, no division
}

// 1.125 and 1.375 are exact in binary, so scaling by 100 gives true halves: 112.5 goes to 112 and
// 137.5 to 138.
TEST(UnitConv, RoundingTakesHalvesToTheEvenNeighbour) {
  EXPECT_DOUBLE_EQ(RoundHalfEven(2.5, 0), 2);
  EXPECT_DOUBLE_EQ(RoundHalfEven(3.5, 0), 4);
  EXPECT_DOUBLE_EQ(RoundHalfEven(1.125, 2), 1.12);
  EXPECT_DOUBLE_EQ(RoundHalfEven(1.375, 2), 1.38);
  EXPECT_DOUBLE_EQ(RoundHalfEven(2.80049, 3), 2.8);
}

TEST(UnitConv, InputBoxesConvertInTheDesignedOrderAndForm) {
  std::vector<int> order;
  for (const FieldConversion& f : InputFieldConversions()) order.push_back(f.field);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 10, 51, 52, 22, 58, 30, 36, 37, 57, 35, 34, 31, 32, 8}));
  for (const FieldConversion& f : InputFieldConversions()) {
    // Packs both kinds into one figure, metric first: inches to centimetres (3) and back (2) give
    // 32, a weight (0, 1) gives 1, a quantity per weight (1, 0) gives 10.
    const int kinds = f.toMetric * 10 + f.toEnglish;
    if (f.field == 10) EXPECT_EQ(kinds, 32);
    else if (f.field < 22 || f.field == 51 || f.field == 52 || f.field == 58) EXPECT_EQ(kinds, 1) << f.field;
    else EXPECT_EQ(kinds, 10) << f.field;
  }
}

TEST(UnitConv, EnvironmentColumnsConvertByTheirOwnKinds) {
  // Element 0 is filler, since the grid's columns count from 1.
  const int16_t toMetric[] = {-1, 6, 6, -1, -1, 5, 3, 3, -1};
  const int16_t toEnglish[] = {-1, 7, 7, -1, -1, 4, 2, 2, -1};
  for (int c = 1; c <= 8; ++c) {
    EXPECT_EQ(EnvironmentColumnKind(c, true), toMetric[c]) << c;
    EXPECT_EQ(EnvironmentColumnKind(c, false), toEnglish[c]) << c;
  }
  const rt::DoubleArray s = Factors();
  // A value not given, or a text, is no temperature: it stays as it is.
  EXPECT_EQ(ConvertEnvironmentText("", 7, s), "");
  EXPECT_EQ(ConvertEnvironmentText("warm", 7, s), "warm");
  EXPECT_EQ(ConvertEnvironmentText("10", 7, s), "50.0");
  EXPECT_EQ(ConvertEnvironmentText("1", 2, s), "0.394");
  EXPECT_EQ(ConvertEnvironmentText("12.5", 5, s), "20.117");
}

}  // namespace
