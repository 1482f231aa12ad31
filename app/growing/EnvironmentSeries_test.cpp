// Daily environment series from the monthly grid: month steps, the year end, English to metric,
// the no-environment flag and the strict reading of one date's values.
#include "app/growing/EnvironmentSeries.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/growing/ModelSettings.h"
#include "platform/runtime/DateTime.h"

namespace ruvx {
namespace {

double Date(int y, int m, int d) { return rt::DateTime::FromParts(y, m, d).serial(); }

// A table whose month m row holds m * 10 + v for value v.
rt::DoubleArray NumberedTable() {
  // Each entry tells its own month and column, so a wrong row or column shows in the figure: 53
  // can only be May's value 3, and 121 December's value 1.
  rt::DoubleArray table(0, 12, 0, 8);
  for (int m = 1; m <= 12; ++m)
    for (int v = 1; v <= 8; ++v) table(m, v) = m * 10 + v;
  return table;
}

// Eight series with entries 0 to `days`, s[v - 1] holding value v. Fill takes its own day count,
// so a test can ask for more days than the arrays hold.
struct Series {
  std::array<rt::DoubleArray, 8> s;
  explicit Series(int32_t days) {
    for (auto& a : s) a.redim(0, days);
  }
  bool Fill(double start, int32_t days, const rt::DoubleArray& table, bool none, std::string& err) {
    return GetAllEnvironmentInfo(start, days, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], table, none, err);
  }
};

TEST(EnvironmentSeries, TwentyDaysFromTwentiethJanuaryCrossIntoFebruary) {
  Series x(20);
  std::string err;
  ASSERT_TRUE(x.Fill(Date(2024, 1, 20), 20, NumberedTable(), false, err));
  // Entry 11 is 31 January and entry 12 is 1 February, so value 1 steps from 11 to 21 between
  // them.
  for (int i = 0; i <= 20; ++i)
    for (int v = 1; v <= 8; ++v) EXPECT_EQ(x.s[static_cast<size_t>(v - 1)](i), (i <= 11 ? 10 : 20) + v) << i;
}

TEST(EnvironmentSeries, ARunOverTheYearEndTakesJanuaryFromTheFirst) {
  Series x(30);
  std::string err;
  ASSERT_TRUE(x.Fill(Date(2023, 12, 15), 30, NumberedTable(), false, err));
  EXPECT_EQ(x.s[0](16), 121);  // 31 December
  EXPECT_EQ(x.s[0](17), 11);   // 1 January
  // Entry 30 is 14 January, so the hair-coat code comes from row 1: 1 * 10 + 8.
  EXPECT_EQ(x.s[7](30), 18);
}

TEST(EnvironmentSeries, ZeroDaysFillsOneEntryAndNoEnvironmentNeverReadsTheTable) {
  Series x(0);
  std::string err;
  ASSERT_TRUE(x.Fill(Date(2024, 5, 1), 0, NumberedTable(), false, err));
  EXPECT_EQ(x.s[2](0), 53);

  Series z(10);
  // A figure planted beforehand shows that the zeros are really written, not just left over from
  // redim.
  z.s[4](3) = 99;
  ASSERT_TRUE(z.Fill(Date(2024, 5, 1), 10, rt::DoubleArray(), true, err));
  for (auto& a : z.s)
    for (int i = 0; i <= 10; ++i) EXPECT_EQ(a(i), 0);
}

TEST(EnvironmentSeries, ShortSeriesOrTableFailsWithTheIndexError) {
  Series x(5);
  std::string err;
  // The series end at entry 5 but entries up to 8 are asked for: 0 to 5 are filled, then the first
  // store to entry 6 raises.
  EXPECT_FALSE(x.Fill(Date(2024, 1, 1), 8, NumberedTable(), false, err));
  EXPECT_EQ(err, "Subscript out of range");
  EXPECT_EQ(x.s[0](5), 11);  // entries before the failure stay written

  Series y(3);
  err.clear();
  // This table ends at column 7, so the first day fails on reading value 8.
  EXPECT_FALSE(y.Fill(Date(2024, 1, 1), 3, rt::DoubleArray(0, 12, 0, 7), false, err));
  EXPECT_EQ(err, "Subscript out of range");
}

// A grid whose every cell reads as a number, so a test changes only the cells it is about. The
// tests below rely on settings 16 and 17 as the factors for inches and miles.
struct Grid {
  EnvironmentCells cells{};
  rt::DoubleArray settings = NewModelSettings();
  Grid() {
    settings(15) = 0.4536;
    settings(16) = 2.54;
    settings(17) = 1.609;
    for (auto& row : cells) row = {"1", "1", "1", "1", "1", "1", "1", "1"};
  }
};

TEST(EnvironmentSeries, EnglishGridIsConvertedToMetric) {
  Grid grid;
  // March in English units: (50 - 32) / 1.8 = 10 °C, 32 °F = 0 °C, 10 miles * 1.609 = 16.09 km and
  // 2 in * 2.54 = 5.08 cm. Columns 3, 4 and 8 must come through unchanged.
  grid.cells[2] = {"50", "32", "70", "9", "10", "2", "1", "3"};
  // May lacks one value that would be converted (Tc) and one that would not (humidity), so both
  // paths are tried.
  grid.cells[4][0] = "";
  grid.cells[4][2] = "";
  // Bounds that start at 1 are enough, since row 0 and column 0 are not touched.
  rt::DoubleArray table(1, 12, 1, 8);
  ReadAllEnvironmentInfo(grid.cells, false, grid.settings, table);
  EXPECT_NEAR(table(3, 1), 10, 1e-9);
  EXPECT_NEAR(table(3, 2), 0, 1e-9);
  EXPECT_EQ(table(3, 3), 70);
  EXPECT_EQ(table(3, 4), 9);
  EXPECT_NEAR(table(3, 5), 16.09, 1e-9);
  EXPECT_NEAR(table(3, 6), 5.08, 1e-9);
  EXPECT_NEAR(table(3, 7), 2.54, 1e-9);
  EXPECT_EQ(table(3, 8), 3);
  // An empty cell is a value not given, in either units: no 0 °F, no 0 %.
  EXPECT_TRUE(std::isnan(table(5, 1)));
  EXPECT_TRUE(std::isnan(table(5, 3)));

  double v[8];
  std::string err;
  // The same March row read straight from the cells must give the figures the table gave.
  ASSERT_TRUE(GetEnvironmentInfo(Date(2024, 3, 9), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], false, err,
                                 grid.cells, false, grid.settings));
  EXPECT_NEAR(v[0], 10, 1e-9);
  EXPECT_NEAR(v[4], 16.09, 1e-9);
  EXPECT_EQ(v[7], 3);

  // May: an empty Tc is read strictly in English units too, and fails before it becomes a figure.
  v[0] = 99;
  EXPECT_FALSE(GetEnvironmentInfo(Date(2024, 5, 9), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], false, err,
                                  grid.cells, false, grid.settings));
  // Tc is the first column, and its text raises before anything is stored, so the 99 survives.
  EXPECT_EQ(v[0], 99);
  EXPECT_EQ(err, "Type mismatch");

  // The database road: a run whose days reach May stops, one in March alone runs.
  rt::DoubleArray series[8];
  for (auto& a : series) a.redim(0, 40);
  // Twenty days from 1 March end on 21 March. From 25 April they end on 15 May, and entry 6, 1
  // May, meets the missing Tc.
  const double march = Date(2024, 3, 1), april = Date(2024, 4, 25);
  auto fill = [&](double start) {
    // Cleared so that the text checked below comes from this run and not from the strict read
    // above.
    err.clear();
    return GetAllEnvironmentInfo(start, 20, series[0], series[1], series[2], series[3], series[4], series[5],
                                 series[6], series[7], table, false, err);
  };
  EXPECT_TRUE(fill(march));
  EXPECT_FALSE(fill(april));
  EXPECT_EQ(err, "May: a value of the environment grid is missing");
}

TEST(EnvironmentSeries, MetricGridIsTakenAsItStandsAndReadStrictly) {
  Grid grid;
  grid.cells[2][0] = "10";
  rt::DoubleArray table(1, 12, 1, 8);
  ReadAllEnvironmentInfo(grid.cells, true, grid.settings, table);
  // Taken for °F, this 10 would have become about -12.2.
  EXPECT_EQ(table(3, 1), 10);
  double v[8];
  std::string err;
  // The last day of March must still take March's row.
  ASSERT_TRUE(GetEnvironmentInfo(Date(2024, 3, 31), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], false, err,
                                 grid.cells, true, grid.settings));
  EXPECT_EQ(v[0], 10);

  // An empty text and a word fail alike: the strict read makes no difference between a value not
  // given and one that is no number.
  for (const char* bad : {"", "warm"}) {
    grid.cells[2][0] = bad;
    err.clear();
    EXPECT_FALSE(GetEnvironmentInfo(Date(2024, 3, 1), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], false, err,
                                    grid.cells, true, grid.settings))
        << bad;
    EXPECT_EQ(err, "Type mismatch");
  }
}

TEST(EnvironmentSeries, NoDateWritesNothingAndNoEnvironmentGivesZeros) {
  Grid grid;
  double v[8] = {7, 7, 7, 7, 7, 7, 7, 7};
  std::string err;
  // A Variant holding text is refused before any output is touched, so the 7s stay.
  EXPECT_FALSE(GetEnvironmentInfo(rt::Variant("soon"), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], false, err,
                                  grid.cells, true, grid.settings));
  EXPECT_EQ(v[0], 7);
  EXPECT_TRUE(GetEnvironmentInfo(Date(2024, 3, 1), v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], true, err,
                                 grid.cells, true, grid.settings));
  // The grid's cells all hold 1, so zeros here can come neither from the cells nor from the 7s set
  // at the start.
  for (double x : v) EXPECT_EQ(x, 0);
}

}  // namespace
}  // namespace ruvx
