/*
 * Checks FlexGrid through its own row numbering and, where flags, alignment or row count matter,
 * through the underlying table, whose row 0 is the grid's row 1. Errors are compared by the number
 * ErrorOf returns.
 */
#include <gtest/gtest.h>

#include "platform/runtime/ErrorOf.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/QtTestApp.h"

namespace {

TEST(FlexGrid, TitleRowDataRowsAndCurrentCell) {
  ui::QtTestApp();
  ui::FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(4);
  grid.SetTextMatrix(0, 1, "Title");
  grid.SetTextMatrix(3, 2, "x");
  EXPECT_EQ(grid.TextMatrix(0, 1), "Title");
  EXPECT_EQ(grid.TextMatrix(3, 2), "x");
  EXPECT_EQ(grid.TextMatrix(2, 2), "");
  EXPECT_EQ(grid.rowCount(), 3);  // the title row is the header
  // Four rows make 3 the last valid index, so 4 is the first one refused.
  EXPECT_EQ(rt::ErrorOf([&] { grid.TextMatrix(4, 0); }), 381);
  EXPECT_EQ(rt::ErrorOf([&] { grid.SetTextMatrix(0, 3, ""); }), 381);

  grid.SetRows(2);  // rows kept keep their text, dropped rows lose it
  grid.SetRows(4);
  EXPECT_EQ(grid.TextMatrix(3, 2), "");
  grid.SetTextMatrix(1, 0, "kept");
  grid.SetRows(3);
  EXPECT_EQ(grid.TextMatrix(1, 0), "kept");

  grid.SetCurrentCell(2, 1);
  EXPECT_EQ(grid.Row(), 2);
  EXPECT_EQ(grid.Col(), 1);
  grid.SetCurrentCell(0, 2);
  EXPECT_EQ(grid.Row(), 0);

  grid.ClearTexts();
  EXPECT_EQ(grid.TextMatrix(0, 1), "");
  EXPECT_EQ(grid.TextMatrix(1, 0), "");
  EXPECT_EQ(grid.Rows(), 3);
}

TEST(FlexGrid, FixedColumnsAndAlignment) {
  ui::QtTestApp();
  ui::FlexGrid grid;
  grid.SetCols(3);
  grid.SetRows(2);
  grid.SetFixedCols(1);
  grid.SetTextMatrix(1, 0, "fixed");
  grid.SetTextMatrix(1, 1, "data");
  EXPECT_FALSE(grid.item(0, 0)->flags() & Qt::ItemIsSelectable);
  EXPECT_TRUE(grid.item(0, 1)->flags() & Qt::ItemIsSelectable);
  // Cell (1, 1) was written while its column was still free, so this covers restyling an existing
  // item.
  grid.SetFixedCols(2);
  EXPECT_FALSE(grid.item(0, 1)->flags() & Qt::ItemIsSelectable);
  grid.SetColAlignment(1, Qt::AlignCenter);
  EXPECT_EQ(grid.ColAlignment(1), Qt::AlignCenter);
  EXPECT_EQ(grid.item(0, 1)->textAlignment(), Qt::AlignCenter);
  grid.SetColWidthTwips(2, 1500);
  // Widths are held in whole pixels, so 1500 twips need not come back exactly.
  EXPECT_NEAR(grid.ColWidthTwips(2), 1500, 15);
}

}  // namespace
