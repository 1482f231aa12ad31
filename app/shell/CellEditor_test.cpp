#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "app/shell/CellEditor.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::CellEditor;
using ruvx::CellText;

void Key(QWidget* target, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(target, &press);
}

struct Grid {
  QTableWidget grid;
  QLineEdit* box = new QLineEdit();
  int actions = 0;
  CellEditor* editor;
  explicit Grid(CellEditor::EnterKey enter) {
    ruvx::LayOutTextGrid(&grid, 4, 3);
    editor = new CellEditor(&grid, box, enter, [this] { ++actions; });
    ruvx::SetCellText(&grid, 1, 1, "12");
    grid.setCurrentCell(1, 1);
  }
};

TEST(CellEditor, TypingStartsAnEditAndEnterMovesRight) {
  ui::QtTestApp();
  Grid g(CellEditor::EnterKey::MovesRight);
  Key(&g.grid, Qt::Key_7, "7");
  EXPECT_TRUE(g.editor->Editing());
  EXPECT_EQ(g.box->text(), "7");
  EXPECT_EQ(g.box->cursorPosition(), 1);
  EXPECT_EQ(CellText(&g.grid, 1, 1), "12");  // unchanged until the commit
  EXPECT_GT(g.actions, 0);
  Key(g.box, Qt::Key_Return, "\r");
  EXPECT_FALSE(g.editor->Editing());
  EXPECT_EQ(CellText(&g.grid, 1, 1), "7");
  EXPECT_EQ(g.grid.currentColumn(), 2);
  // From the last column to column 1 of the next row; in the last cell of all it stays.
  g.editor->MSHFlexGridEdit(13);
  Key(g.box, Qt::Key_Return, "\r");
  EXPECT_EQ(g.grid.currentRow(), 2);
  EXPECT_EQ(g.grid.currentColumn(), 1);
  g.grid.setCurrentCell(3, 2);
  g.editor->MSHFlexGridEdit('x');
  Key(g.box, Qt::Key_Return, "\r");
  EXPECT_EQ(CellText(&g.grid, 3, 2), "x");
  EXPECT_EQ(g.grid.currentRow(), 3);
  EXPECT_EQ(g.grid.currentColumn(), 2);
}

TEST(CellEditor, ControlCodesTakeTheCellsTextAndEscDropsTheEdit) {
  ui::QtTestApp();
  for (int code : {8, 13, 32}) {
    Grid g(CellEditor::EnterKey::MovesRight);
    g.editor->MSHFlexGridEdit(code);
    EXPECT_EQ(g.box->text(), "12") << code;
    EXPECT_EQ(g.box->cursorPosition(), 2) << code;
    g.box->setText("99");
    Key(g.box, Qt::Key_Escape);
    EXPECT_FALSE(g.editor->Editing());
    EXPECT_EQ(CellText(&g.grid, 1, 1), "12") << code;
  }
  Grid doubleClick(CellEditor::EnterKey::MovesRight);
  emit doubleClick.grid.cellDoubleClicked(1, 1);
  EXPECT_EQ(doubleClick.box->text(), "12");
}

TEST(CellEditor, UpDownAndLeavingACell) {
  ui::QtTestApp();
  Grid g(CellEditor::EnterKey::MovesRight);
  g.editor->MSHFlexGridEdit('5');
  Key(g.box, Qt::Key_Up);  // row 1 never enters the title row
  EXPECT_EQ(g.grid.currentRow(), 1);
  EXPECT_EQ(CellText(&g.grid, 1, 1), "5");
  g.grid.setCurrentCell(3, 1);
  g.editor->MSHFlexGridEdit('6');
  Key(g.box, Qt::Key_Down);  // the last row stays
  EXPECT_EQ(g.grid.currentRow(), 3);
  EXPECT_EQ(CellText(&g.grid, 3, 1), "6");
  // Choosing another cell with the box open writes into the cell where the edit started.
  g.grid.setCurrentCell(2, 1);
  g.editor->MSHFlexGridEdit('8');
  g.grid.setCurrentCell(2, 2);
  EXPECT_EQ(CellText(&g.grid, 2, 1), "8");
  EXPECT_EQ(CellText(&g.grid, 2, 2), "");
}

TEST(CellEditor, EnterStaysWhereAsked) {
  ui::QtTestApp();
  Grid g(CellEditor::EnterKey::Stays);
  g.editor->MSHFlexGridEdit('3');
  Key(g.box, Qt::Key_Return, "\r");
  EXPECT_EQ(CellText(&g.grid, 1, 1), "3");
  EXPECT_EQ(g.grid.currentRow(), 1);
  EXPECT_EQ(g.grid.currentColumn(), 1);
}

// A flex grid keeps its titles in the header: the editor uses the grid's own numbers.
struct Flex {
  ui::FlexGrid grid;
  QLineEdit* box = new QLineEdit();
  CellEditor* editor;
  Flex() {
    grid.SetCols(4);
    grid.SetRows(4);
    grid.SetFixedCols(1);
    grid.SetTextMatrix(0, 3, "Title");
    grid.SetTextMatrix(1, 1, "12");
    editor = new CellEditor(&grid, box, CellEditor::EnterKey::MovesRight);
    grid.SetCurrentCell(1, 1);
  }
};

TEST(CellEditor, FlexGridRowsAreTheGridsOwn) {
  ui::QtTestApp();
  Flex g;
  Key(&g.grid, Qt::Key_7, "7");
  EXPECT_EQ(g.box->text(), "7");
  EXPECT_EQ(g.box->parent(), &g.grid);
  Key(g.box, Qt::Key_Return, "\r");
  EXPECT_EQ(g.grid.TextMatrix(1, 1), "7");
  EXPECT_EQ(g.grid.Row(), 1);
  EXPECT_EQ(g.grid.Col(), 2);
  // Down to the last row and no further; Up stops at row 1.
  for (int i = 0; i < 4; ++i) {
    g.editor->MSHFlexGridEdit(13);
    Key(g.box, Qt::Key_Down);
  }
  EXPECT_EQ(g.grid.Row(), 3);
  for (int i = 0; i < 4; ++i) {
    g.editor->MSHFlexGridEdit(13);
    Key(g.box, Qt::Key_Up);
  }
  EXPECT_EQ(g.grid.Row(), 1);
  // A title cell left current is edited like any other cell, and Enter from the last column
  // goes on to column 1 of row 1.
  g.grid.SetCurrentCell(0, 3);
  g.editor->MSHFlexGridEdit(32);
  EXPECT_EQ(g.box->text(), "Title");
  g.box->setText("New");
  Key(g.box, Qt::Key_Return, "\r");
  EXPECT_EQ(g.grid.TextMatrix(0, 3), "New");
  EXPECT_EQ(g.grid.Row(), 1);
  EXPECT_EQ(g.grid.Col(), 1);
  // Esc drops the edit.
  g.editor->MSHFlexGridEdit('9');
  Key(g.box, Qt::Key_Escape);
  EXPECT_EQ(g.grid.TextMatrix(1, 1), "7");
}

TEST(CellEditor, ADisabledFlexGridStartsNoEdit) {
  ui::QtTestApp();
  Flex g;
  g.grid.setEnabled(false);
  Key(&g.grid, Qt::Key_5, "5");
  emit g.grid.cellDoubleClicked(0, 1);
  EXPECT_FALSE(g.editor->Editing());
  EXPECT_EQ(g.grid.TextMatrix(1, 1), "12");
}

}  // namespace
