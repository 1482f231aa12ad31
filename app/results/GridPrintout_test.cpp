#include <gtest/gtest.h>

#include "app/results/GridPrintout.h"
#include "platform/runtime/Error.h"

namespace {

int Count(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// A grid of 121 rows: titles in row 0, day numbers and dates below.
std::string Cell(int row, int col) {
  if (row > 120) rt::Raise(381, "test", "Subscript out of range");
  if (row == 0) return col == 0 ? "DOF" : col == 1 ? "Date" : col == 5 ? "SBW, kg" : "LongTitle" + std::to_string(col);
  return col == 1 ? "Jan/05/2026" : std::to_string(row);
}

TEST(GridPrintout, TitlesAndCellsFitTheirColumns) {
  EXPECT_EQ(ruvx::GridPrintWidth(0), 4);
  EXPECT_EQ(ruvx::GridPrintWidth(1), 9);
  EXPECT_EQ(ruvx::GridPrintWidth(13), 8);
  EXPECT_EQ(ruvx::GridPrintWidth(46), 6);
  ruvx::Printout out;
  const std::string pending = ruvx::PrintResultGrid({0, 1, 5, 6}, Cell, 1, 2, out);
  const std::string title = "DOF   Date       SBW, kg   LongTi  ";
  EXPECT_EQ(out.Text(), title + "\r\n" + std::string(title.size(), '-') + "\r\n" +
                            "1     Jan/05/20  1         1       \r\n" + "2     Jan/05/20  2         2       \r\n");
  EXPECT_EQ(pending, "\r\n" + std::string(title.size(), '-'));
}

TEST(GridPrintout, FiftyRowsOnTheFirstPageAndFortyNineAfter) {
  ruvx::Printout out;
  ruvx::PrintResultGrid({0}, Cell, 1, 120, out);
  EXPECT_EQ(Count(out.Text(), "\f"), 2);
  const std::string& t = out.Text();
  EXPECT_NE(t.find("50    \r\n\f\r\nDOF   \r\n------\r\n51    "), std::string::npos);
  EXPECT_NE(t.find("99    \r\n\f\r\nDOF   \r\n------\r\n100   "), std::string::npos);
}

TEST(GridPrintout, NothingTickedAndRowsBeyondTheGrid) {
  ruvx::Printout out;
  EXPECT_EQ(ruvx::PrintResultGrid({}, Cell, 1, 5, out), "\r\n");
  EXPECT_TRUE(out.Empty());
  EXPECT_THROW(ruvx::PrintResultGrid({0}, Cell, 118, 125, out), rt::Error);
  EXPECT_NE(out.Text().find("120   \r\n"), std::string::npos);
}

}  // namespace
