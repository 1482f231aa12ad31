/*
 * Checks the table's text character by character against a small set of series that are zero
 * except where a test sets them. Each test fills a Series, passes its columns() to
 * EconomicsTableLine and compares substrings at offsets added up from the column widths. The
 * header and caption are compared whole.
 */
#include "app/allocation/EconomicsTable.h"

#include <gtest/gtest.h>

#include "platform/runtime/Error.h"

namespace ruvx {
namespace {

// Twenty daily series of days 0 to 3, all zero but the net return; one purchase cost and one
// break-even day.
struct Series {
  std::array<rt::DoubleArray, 19> arrays;
  double purchase = 0;
  int32_t breakEven = 0;
  Series() {
    for (auto& a : arrays) a.redim(0, 3);
  }
  // The result refers to this object's members, so the Series must outlive it. The purchase cost
  // sits between a[9] and a[10], which puts later arrays one column further on: a[10] is Yd$, the
  // thirteenth column.
  EconomicsTableColumns columns() const {
    const auto& a = arrays;
    return {a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], purchase,
            a[10], a[11], a[12], a[13], a[14], a[15], a[16], a[17], a[18], breakEven};
  }
};

TEST(EconomicsTable, HeaderHoldsTheTitlesInTheirColumns) {
  const std::string header = EconomicsTableHeader();
  EXPECT_EQ(header,
            "d   Feed$ DMI   Ac.DMI   Ac.Feed$ FER   ADG   ADCG  Fd$Death Y$Death  IntFd$DthPurchase$Yd$    "
            "IntAn$   IntFeed$ DthLoss$ Carcass$ YG$      Total$   Sale     NetRet   BrkEn\r\n");
  // The widths add up to 172, and CR LF makes 174.
  EXPECT_EQ(header.size(), 174u);
}

TEST(EconomicsTable, ValuesAreLeftAlignedWithTwoDecimals) {
  Series s;
  s.arrays[0](2) = 0.25;     // Feed$
  s.arrays[1](2) = 9.5;      // DMI
  s.arrays[18](2) = -123.45; // NetRet
  s.purchase = 850;
  s.breakEven = 45;
  const std::string line = EconomicsTableLine(s.columns(), 2);
  EXPECT_EQ(line.size(), 174u);
  EXPECT_EQ(line.substr(0, 16), "2   0.25  9.50  ");
  EXPECT_EQ(line.substr(16, 9), "0.00     ");
  EXPECT_EQ(line.substr(88, 7), "0.00   ");   // Yd$
  EXPECT_EQ(line.substr(79, 9), "850.00   "); // Purchase$
  EXPECT_EQ(line.substr(158, 9), "-123.45  ");
  EXPECT_EQ(line.substr(167), "45.00\r\n");
}

// BrkEn is 5 wide: "45.00" just fits, while "100.00" needs 6 characters and gives way to n/a,
// padded to the width.
TEST(EconomicsTable, TooWideValuesPrintNotAvailable) {
  Series s;
  s.breakEven = 0;
  EXPECT_EQ(EconomicsTableLine(s.columns(), 1).substr(167), "0.00 \r\n");
  s.breakEven = 100;
  EXPECT_EQ(EconomicsTableLine(s.columns(), 1).substr(167), "n/a  \r\n");
  EXPECT_THROW(EconomicsTableLine(s.columns(), 4), rt::Error);  // beyond the arrays
}

TEST(EconomicsTable, CaptionReadsTheIdentifierAsANumber) {
  EXPECT_EQ(EconomicsTableCaption("123"), "Economic Summary for Animal ID#  123");
  EXPECT_EQ(EconomicsTableCaption("-7"), "Economic Summary for Animal ID# -7");
  try {
    EconomicsTableCaption("A12");
    FAIL();
  } catch (const rt::Error& e) {
    EXPECT_EQ(e.number(), rt::kTypeMismatch);
  }
}

}  // namespace
}  // namespace ruvx
