/*
 * Lays a line edit over the current cell of a table and carries text between the two. A key or a
 * double click on the grid leads to MSHFlexGridEdit, which notes the cell, fills the box and shows
 * it; keys in the box go through EditKeyCode, and Commit writes the text back. Whether an edit is
 * open is held only in the box's hidden flag, so hiding the box without Commit drops the text. The
 * private accessors cover the difference between a plain table and a flex grid.
 */
#include "app/shell/CellEditor.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableWidget>

#include "platform/ui/FlexGrid.h"

namespace ruvx {

namespace {

QTableWidgetItem* ItemOf(QTableWidget* grid, int row, int column) {
  QTableWidgetItem* item = grid->item(row, column);
  // A QTableWidget cell has no item until one is set, so it is made at first use, without the
  // editable flag; the table owns it after setItem.
  if (!item) {
    item = new QTableWidgetItem();
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    if (row == 0 || column == 0) item->setBackground(grid->palette().button());
    grid->setItem(row, column, item);
  }
  return item;
}

}  // namespace

QString CellText(const QTableWidget* grid, int row, int column) {
  const QTableWidgetItem* item = grid->item(row, column);
  return item ? item->text() : QString();
}

void SetCellText(QTableWidget* grid, int row, int column, const QString& text) {
  ItemOf(grid, row, column)->setText(text);
}

void LayOutTextGrid(QTableWidget* grid, int rows, int columns) {
  grid->clear();
  grid->setRowCount(rows);
  grid->setColumnCount(columns);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);  // typing goes through the box
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) ItemOf(grid, r, c);
}

void SetGridRows(QTableWidget* grid, int rows) {
  const int before = grid->rowCount();
  grid->setRowCount(rows);
  // Only added rows need items: growing from 4 to 6 rows fills rows 4 and 5, and shrinking skips
  // the loop.
  for (int r = before; r < rows; ++r)
    for (int c = 0; c < grid->columnCount(); ++c) ItemOf(grid, r, c);
}

CellEditor::CellEditor(QTableWidget* grid, QLineEdit* box, EnterKey enter, std::function<void()> afterAction)
    : QObject(grid), grid_(grid), box_(box), enter_(enter), afterAction_(std::move(afterAction)) {
  // visualRect answers in viewport coordinates, so a box inside the viewport can take a cell's
  // rectangle unchanged.
  box_->setParent(grid_->viewport());
  Connect();
}

CellEditor::CellEditor(ui::FlexGrid* grid, QLineEdit* box, EnterKey enter, std::function<void()> afterAction)
    : QObject(grid), grid_(grid), flex_(grid), box_(box), enter_(enter), afterAction_(std::move(afterAction)) {
  box_->setParent(grid_);
  Connect();
}

void CellEditor::Connect() {
  box_->setFrame(false);
  box_->hide();
  grid_->installEventFilter(this);
  box_->installEventFilter(this);
  connect(grid_, &QTableWidget::cellDoubleClicked, this, [this] {
    if (grid_->isEnabled()) MSHFlexGridEdit(32);
  });
  // The cell being left is still the one the edit started on: the commit writes there.
  connect(grid_, &QTableWidget::currentCellChanged, this, [this] {
    // Read before Commit, which hides the box and so makes Editing() false.
    const bool wasEditing = Editing();
    Commit();
    if (wasEditing) After();
  });
}

int CellEditor::CurrentRow() const { return flex_ ? flex_->Row() : grid_->currentRow(); }

int CellEditor::CurrentColumn() const { return flex_ ? flex_->Col() : grid_->currentColumn(); }

void CellEditor::SetCurrent(int row, int column) {
  if (flex_)
    flex_->SetCurrentCell(row, column);
  else
    grid_->setCurrentCell(row, column);
}

int CellEditor::RowCount() const { return flex_ ? flex_->Rows() : grid_->rowCount(); }

QString CellEditor::Text(int row, int column) const {
  return flex_ ? flex_->TextMatrix(row, column) : CellText(grid_, row, column);
}

void CellEditor::SetText(int row, int column, const QString& text) {
  if (flex_)
    flex_->SetTextMatrix(row, column, text);
  else
    SetCellText(grid_, row, column, text);
}

QRect CellEditor::CellRect(int row, int column) const {
  if (!flex_) return grid_->visualRect(grid_->model()->index(row, column));
  // The flex grid's box lives on the grid itself: the header for row 0, the viewport below it.
  const QHeaderView* header = grid_->horizontalHeader();
  if (row == 0)
    return QRect(header->pos() + QPoint(header->sectionViewportPosition(column), 0),
                 QSize(header->sectionSize(column), header->height()));
  // Row 1 of the flex grid is model row 0, hence the minus one; the shift turns viewport
  // coordinates into the grid's own, where this box lives.
  return grid_->visualRect(grid_->model()->index(row - 1, column)).translated(grid_->viewport()->pos());
}

// isHidden() is the box's own flag, so an edit counts as open even while the window around it is
// not shown.
bool CellEditor::Editing() const { return !box_->isHidden(); }

void CellEditor::After() {
  if (afterAction_) afterAction_();
}

void CellEditor::MSHFlexGridEdit(int keyAscii) {
  editRow_ = CurrentRow();
  editColumn_ = CurrentColumn();
  // Without a current cell the numbers are -1 and no edit starts.
  if (editRow_ < 0 || editColumn_ < 0 || editRow_ >= RowCount() || editColumn_ >= grid_->columnCount()) return;
  // A typed '7' (code 55) replaces the cell's text and the caret goes behind it; Enter (13) keeps
  // the text.
  if (keyAscii < 0 || keyAscii > 32) {
    box_->setText(QString(QChar(keyAscii)));
    box_->setCursorPosition(1);
  } else {
    box_->setText(Text(editRow_, editColumn_));
    box_->setCursorPosition(box_->text().size());
  }
  const QRect cell = CellRect(editRow_, editColumn_);
  box_->setGeometry(cell.adjusted(0, 0, -1, -1));
  box_->show();
  box_->raise();
  box_->setFocus();
  After();
}

void CellEditor::Commit() {
  if (!Editing()) return;
  // Hidden before the write, so that a second Commit set off by the focus moving or the cell
  // changing returns at once.
  box_->hide();
  // The grid may have lost rows or columns since the edit started; the text is then dropped.
  if (editRow_ >= 0 && editRow_ < RowCount() && editColumn_ >= 0 && editColumn_ < grid_->columnCount())
    SetText(editRow_, editColumn_, box_->text());
}

bool CellEditor::EditKeyCode(int key) {
  switch (key) {
    case Qt::Key_Escape:
      // Hidden before the focus moves: the grid's focus gain commits an open box, so the other
      // order would save the text Esc is to drop.
      box_->hide();
      grid_->setFocus();
      return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
      grid_->setFocus();
      // The focus gain may have committed already, and then this does nothing; it is needed when
      // no FocusIn event arrives, as in a window that is not active.
      Commit();
      if (enter_ == EnterKey::Stays) return true;
      const int row = CurrentRow(), column = CurrentColumn();
      // In a grid of 4 rows and 3 columns, Enter goes from (1,1) to (1,2), from there to (2,1),
      // and stays at (3,2).
      if (column < grid_->columnCount() - 1)
        SetCurrent(row, column + 1);
      else if (row < RowCount() - 1)
        SetCurrent(row + 1, 1);
      return true;
    }
    case Qt::Key_Up: {
      grid_->setFocus();
      Commit();
      const int row = CurrentRow();
      if (row > 1) SetCurrent(row - 1, CurrentColumn());  // row 0 holds the titles
      return true;
    }
    case Qt::Key_Down: {
      grid_->setFocus();
      Commit();
      const int row = CurrentRow();
      if (row < RowCount() - 1) SetCurrent(row + 1, CurrentColumn());
      return true;
    }
    default:
      return false;
  }
}

bool CellEditor::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grid_) {
    if (!grid_->isEnabled()) return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
      After();
      Commit();
    } else if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const QString text = key->text();
      // Keys without text, such as the arrows, and Ctrl or Alt combinations are left to the grid.
      if (!text.isEmpty() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const int code = text.at(0).unicode();
        // Tab and Escape move the focus or close windows as usual.
        if (code != '\t' && code != 27) {
          MSHFlexGridEdit(code);
          // The key is used up here, or the table would also search its cells for the typed
          // character.
          return true;
        }
      }
    }
  } else if (watched == box_) {
    if (event->type() == QEvent::KeyPress) {
      auto* key = static_cast<QKeyEvent*>(event);
      const bool handled = EditKeyCode(key->key());
      After();
      return handled;
    }
    if (event->type() == QEvent::FocusOut) After();
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ruvx
