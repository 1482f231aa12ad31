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
  const std::string pending = ruvx::PrintResultGrid({0, 1, 5, 6}, Cell, 1, 2, {52, 200}, out);
  const std::string title = "DOF   Date       SBW, kg   LongTi  ";
  EXPECT_EQ(ruvx::GridPrintLineLength({0, 1, 5, 6}), static_cast<int>(title.size()));
  EXPECT_EQ(out.Text(), title + "\r\n" + std::string(title.size(), '-') + "\r\n" +
                            "1     Jan/05/20  1         1       \r\n" + "2     Jan/05/20  2         2       \r\n");
  EXPECT_EQ(pending, "\r\n" + std::string(title.size(), '-'));
}

TEST(GridPrintout, EveryPageHoldsTheRowsThatFitUnderItsHeader) {
  struct Case {
    int pageLines, perPage, pages;
    const char* breakBefore;  // the first row of the second page
  };
  for (const Case& c : {Case{52, 50, 3, "51    "}, Case{42, 40, 3, "41    "}, Case{122, 120, 1, ""},
                        Case{9, 7, 18, "8     "}, Case{2, 1, 120, "2     "}}) {
    SCOPED_TRACE(c.pageLines);
    EXPECT_EQ(ruvx::GridRowsPerPage(6, {c.pageLines, 100}), c.perPage);
    ruvx::Printout out;
    ruvx::PrintResultGrid({0}, Cell, 1, 120, {c.pageLines, 100}, out);
    const std::string& t = out.Text();
    EXPECT_EQ(Count(t, "\f"), c.pages - 1);
    EXPECT_EQ(Count(t, "DOF   \r\n------\r\n"), c.pages);  // a header on every page
    if (c.pages > 1) {
      EXPECT_NE(t.find(std::to_string(c.perPage) + std::string(6 - std::to_string(c.perPage).size(), ' ') +
                       "\r\n\f\r\nDOF   \r\n------\r\n" + c.breakBefore),
                std::string::npos);
    }
  }
}

TEST(GridPrintout, NothingTickedAndRowsBeyondTheGrid) {
  ruvx::Printout out;
  EXPECT_EQ(ruvx::PrintResultGrid({}, Cell, 1, 5, {52, 200}, out), "\r\n");
  EXPECT_TRUE(out.Empty());
  EXPECT_THROW(ruvx::PrintResultGrid({0}, Cell, 118, 125, {52, 200}, out), rt::Error);
  EXPECT_NE(out.Text().find("120   \r\n"), std::string::npos);
}

}  // namespace

namespace {

// A row wider than the page goes out in lines of the page's width; the rows a page holds count
// those lines, the header's included.
TEST(GridPrintout, RowsWiderThanThePageAreCutIntoLinesOfItsWidth) {
  const std::vector<int> columns = {0, 1, 5, 6};  // 35 characters a row
  ASSERT_EQ(ruvx::GridPrintLineLength(columns), 35);
  EXPECT_EQ(ruvx::GridRowsPerPage(35, {20, 20}), 8);  // 2 lines a row: 10 rows of lines, 2 for the header
  EXPECT_EQ(ruvx::GridRowsPerPage(35, {20, 35}), 18);
  ruvx::Printout out;
  const std::string pending = ruvx::PrintResultGrid(columns, Cell, 1, 9, {20, 20}, out);
  const std::string& t = out.Text();
  EXPECT_EQ(t.substr(0, t.find("\r\n1 ")),
            "DOF   Date       SBW\r\n, kg   LongTi  \r\n" + std::string(20, '-') + "\r\n" + std::string(15, '-'));
  EXPECT_NE(t.find("8     Jan/05/20  8  \r\n       8       \r\n\f\r\nDOF   "), std::string::npos) << t;
  EXPECT_EQ(pending, "\r\n" + std::string(20, '-') + "\r\n" + std::string(15, '-'));
}

}  // namespace
