#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QToolButton>

#include "app/shell/CellEditor.h"
#include "app/shell/frmInterpolation.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::CellText;
using ruvx::frmInterpolation;
using ruvx::SetCellText;

void Points(frmInterpolation& w, std::vector<std::pair<QString, QString>> points) {
  for (size_t i = 0; i < points.size(); ++i) {
    SetCellText(w.FG1, static_cast<int>(i) + 1, 1, points[i].first);
    SetCellText(w.FG1, static_cast<int>(i) + 1, 2, points[i].second);
  }
}

TEST(frmInterpolation, Layout) {
  ui::QtTestApp();
  frmInterpolation w;
  EXPECT_EQ(w.windowTitle(), "Interpolation");
  for (QTableWidget* grid : {w.FG1, w.FG2}) {
    EXPECT_EQ(grid->rowCount(), 6);
    EXPECT_EQ(CellText(grid, 0, 1), "X");
    EXPECT_EQ(CellText(grid, 0, 2), "Y");
    EXPECT_EQ(CellText(grid, 1, 0), " 1");
    EXPECT_EQ(CellText(grid, 5, 0), " 5");
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 1);
  }
  EXPECT_EQ(w.Text1->text(), "5");
  EXPECT_TRUE(w.Option1[0]->isChecked());
  EXPECT_EQ(w.Option1[4]->text(), "Linear regression");
  EXPECT_EQ(w.Command9->toolTip(), "Apply");
}

TEST(frmInterpolation, EstimatesByMethod) {
  ui::QtTestApp();
  struct Case {
    int method;
    const char* expected;
  };
  // (1, 1), (2, 4), (3, 9) at X = 4.
  const Case cases[] = {{0, "16"}, {1, "16"}, {2, "16"}, {4, "12.67"}};
  for (const Case& c : cases) {
    frmInterpolation w;
    Points(w, {{"1", "1"}, {"2", "4"}, {"3", "9"}});
    SetCellText(w.FG2, 2, 1, "4");
    w.Option1[c.method]->click();
    w.Command1->click();
    EXPECT_EQ(CellText(w.FG2, 2, 2), c.expected) << c.method;
    EXPECT_EQ(CellText(w.FG2, 1, 2), "") << c.method;  // rows without X are skipped
  }
  // The natural spline through the three points at a knot.
  frmInterpolation spline;
  Points(spline, {{"1", "1"}, {"2", "4"}, {"3", "9"}});
  SetCellText(spline.FG2, 1, 1, "2");
  spline.Option1[3]->click();
  spline.Command1->click();
  EXPECT_EQ(CellText(spline.FG2, 1, 2), "4");
}

TEST(frmInterpolation, CellsReadWithALeadingZero) {
  ui::QtTestApp();
  frmInterpolation w;
  // ".5" is 0.5, and an empty Y next to an X is a point with Y = 0: the points are (0.5, 0),
  // (1, 1) and (2, 3).
  Points(w, {{".5", ""}, {"1", "1"}, {"2", "3"}});
  SetCellText(w.FG1, 4, 2, "100");  // a Y without its X is ignored
  SetCellText(w.FG2, 1, 1, "1.5");
  w.Command1->click();
  // Lagrange's parabola through them is 2 at 1.5.
  EXPECT_EQ(CellText(w.FG2, 1, 2), "2");
}

TEST(frmInterpolation, TooFewPointsAndTextsThatAreNoNumbers) {
  ui::QtTestApp();
  ui::PromptScript script;
  frmInterpolation w;
  Points(w, {{"1", "1"}, {"2", "4"}});
  SetCellText(w.FG2, 1, 1, "4");
  SetCellText(w.FG2, 1, 2, "old");
  w.Command1->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "At least 3 points are required. Computation abandoned.");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  EXPECT_EQ(CellText(w.FG2, 1, 2), "old");

  // A signed number reads as it stands; a word ends the estimate with a message.
  Points(w, {{"-1", "1"}, {"0", "0"}, {"1", "1"}});
  w.Command1->click();
  EXPECT_EQ(CellText(w.FG2, 1, 2), "16");
  SetCellText(w.FG1, 2, 2, "abc");
  w.Command1->click();
  ASSERT_EQ(script.messages().size(), 2u);
  EXPECT_EQ(script.messages()[1], "The value in row 2 is not a number. Computation abandoned.");
  EXPECT_EQ(CellText(w.FG2, 1, 2), "16");

  // Two equal X values: the library's failure shows as a failure, by every interpolating method,
  // without a message; the straight line still has an estimate.
  Points(w, {{"1", "1"}, {"1", "4"}, {"3", "9"}});
  for (int method : {0, 1, 2, 3}) {
    w.Option1[method]->click();
    w.Command1->click();
    EXPECT_EQ(CellText(w.FG2, 1, 2), "Error") << method;
  }
  w.Option1[4]->click();
  w.Command1->click();
  EXPECT_NE(CellText(w.FG2, 1, 2), "Error");
  EXPECT_EQ(script.messages().size(), 2u);
}

TEST(frmInterpolation, RowCounts) {
  ui::QtTestApp();
  frmInterpolation w;
  w.Text1->setText("3");
  w.Command9->click();
  EXPECT_EQ(w.FG1->rowCount(), 6);
  w.Text1->setText("8");
  w.Command9->click();
  EXPECT_EQ(w.FG1->rowCount(), 9);
  EXPECT_EQ(CellText(w.FG1, 8, 0), " 8");
  EXPECT_EQ(w.FG2->rowCount(), 6);
  w.Text2->setText("4.5");  // rounds to the even 4
  w.Command3->click();
  EXPECT_EQ(w.FG2->rowCount(), 5);
}

TEST(frmInterpolation, OneSharedWindow) {
  ui::QtTestApp();
  EXPECT_FALSE(frmInterpolation::SharedExists());
  frmInterpolation::ShowShared();
  frmInterpolation& first = frmInterpolation::Shared();
  EXPECT_TRUE(first.isVisible());
  frmInterpolation::ShowShared();
  EXPECT_EQ(&frmInterpolation::Shared(), &first);
  SetCellText(first.FG1, 1, 1, "7");
  first.Command2->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(frmInterpolation::SharedExists());
  EXPECT_EQ(CellText(frmInterpolation::Shared().FG1, 1, 1), "");  // a new opening starts empty
}

}  // namespace
