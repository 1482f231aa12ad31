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
  if (row == 0) return col == 0 ? "DOF" : col == 1 ? "Date" : col == 5 ? "SBW, kg" : "ME, Mcal/kg";
  return col == 1 ? "Jan/05/26" : std::to_string(row) + (col > 1 ? ".25" : "");
}

const ruvx::GridPrintHeading kHeading{"/home/ana/Feedlot/Sample.RVX", "Steers, pen 12", "Jan/05/2026 10:30"};

// Titles stand whole ("ME, Mcal/kg", not "ME, Mc"), each column as wide as its title or its
// widest cell, texts at its right edge; a short line is spread over the page. A heading names
// the printout, the document, the group and the page.
TEST(GridPrintout, HeadingsWholeFiguresAlignedAndTheDocumentNamed) {
  ruvx::Printout out;
  const std::string pending = ruvx::PrintResultGrid({0, 1, 5, 6}, Cell, 1, 10, {52, 70}, kHeading, out);
  // Widths 3, 9, 7 and 11 (36 characters with gaps of 2); 70 across spread the gaps to 8.
  const std::string titles = "DOF" + std::string(8, ' ') + "     Date" + std::string(8, ' ') + "SBW, kg" +
                             std::string(8, ' ') + "ME, Mcal/kg";
  const std::string rule(titles.size(), '-');
  EXPECT_EQ(out.Text().substr(0, out.Text().find(rule) + rule.size()),
            "*** Growth Simulation ***" + std::string(5, ' ') + "Jan/05/2026 10:30  --  Page: 1\r\n" +
                "Document: /home/ana/Feedlot/Sample.RVX    ID: Steers, pen 12\r\n\r\n" + titles + "\r\n" + rule);
  EXPECT_NE(out.Text().find("\r\n  1" + std::string(8, ' ') + "Jan/05/26" + std::string(8, ' ') + "   1.25" +
                            std::string(8, ' ') + "       1.25\r\n"),
            std::string::npos)
      << out.Text();
  EXPECT_NE(out.Text().find("\r\n 10" + std::string(8, ' ') + "Jan/05/26"), std::string::npos);
  EXPECT_EQ(pending, "\r\n" + rule);
}

TEST(GridPrintout, EveryPageHoldsTheRowsThatFitUnderItsHeader) {
  // A header of the heading, the document line, an empty line, the titles and the rule; the
  // closing empty line and rule fit on the last page.
  struct Case {
    int pageLines, perPage, pages;
  };
  for (const Case& c : {Case{52, 45, 3}, Case{42, 35, 4}, Case{127, 120, 1}, Case{9, 2, 60}, Case{3, 1, 120}}) {
    SCOPED_TRACE(c.pageLines);
    EXPECT_EQ(ruvx::LayOutResultGrid({0}, Cell, 1, 120, {c.pageLines, 100}).RowsPerPage, c.perPage);
    ruvx::Printout out;
    ruvx::PrintResultGrid({0}, Cell, 1, 120, {c.pageLines, 100}, kHeading, out);
    const std::string& t = out.Text();
    EXPECT_EQ(Count(t, "\f"), c.pages - 1);
    EXPECT_EQ(Count(t, "\r\nDOF\r\n---\r\n"), c.pages);  // titles on every page
    EXPECT_EQ(Count(t, "  --  Page: " + std::to_string(c.pages) + "\r\n"), 1);
    if (c.pages > 1) {
      const std::string last = std::to_string(c.perPage);
      EXPECT_NE(t.find(std::string(3 - last.size(), ' ') + last + "\r\n\f\r\n*** Growth Simulation ***"),
                std::string::npos);
    }
  }
}

TEST(GridPrintout, NothingTickedAndRowsBeyondTheGrid) {
  ruvx::Printout out;
  EXPECT_EQ(ruvx::PrintResultGrid({}, Cell, 1, 5, {52, 200}, kHeading, out), "\r\n");
  EXPECT_TRUE(out.Empty());
  // The rows up to the grid's end go out before the error.
  EXPECT_THROW(ruvx::PrintResultGrid({0}, Cell, 118, 125, {52, 200}, kHeading, out), rt::Error);
  EXPECT_NE(out.Text().find("\r\n120\r\n"), std::string::npos);
}

// A row wider than the page goes on in further lines, broken between columns and set in under
// its day, the titles broken at the same columns; the rows a page holds count those lines.
TEST(GridPrintout, RowsWiderThanThePageBreakBetweenColumns) {
  const std::vector<int> columns = {0, 1, 5, 6};  // 36 characters with the narrowest gaps
  EXPECT_EQ(ruvx::GridPrintLineLength(columns, Cell, 1, 9), 36);
  const ruvx::GridPrintLayout layout = ruvx::LayOutResultGrid(columns, Cell, 1, 9, {30, 25});
  ASSERT_EQ(layout.Lines.size(), 2u);
  EXPECT_EQ(layout.Gap, 2);
  EXPECT_EQ(layout.Indent(), 5);
  EXPECT_EQ(layout.RowsPerPage, 11);  // (30 - 6 header lines - 2 closing) / 2 lines a row
  ruvx::Printout out;
  ruvx::PrintResultGrid(columns, Cell, 1, 9, {30, 25}, {"(not saved)", "", "d"}, out);
  const std::string& t = out.Text();
  EXPECT_NE(t.find("Document: (not saved)\r\n\r\nDOF       Date  SBW, kg\r\n     ME, Mcal/kg\r\n" +
                   std::string(23, '-') + "\r\n  1  Jan/05/26     1.25\r\n" + std::string(12, ' ') + "1.25\r\n"),
            std::string::npos)
      << t;
}

}  // namespace
