// In-cell editing of the program's text grids. A grid displays text only; a hidden, borderless
// text box of its own is laid over the current cell when an edit starts and writes its text
// into the cell where the edit started when the edit is committed (the grid gets the focus back,
// another cell is chosen, or a navigation key is pressed in the box). Nothing typed is checked:
// each reader converts the cells itself.
//
// Grids hold their title row 0 and number column 0 as ordinary cells, so that row and column
// numbers are the grid's own. A ui::FlexGrid keeps its title row in the header; the editor
// addresses it by the flex grid's own numbers (row 0 = titles), so a title cell that happens to
// be current is edited like any other.
#pragma once

#include <QObject>
#include <functional>

class QLineEdit;
class QRect;
class QTableWidget;

namespace ui { class FlexGrid; }

namespace ruvx {

class CellEditor : public QObject {
  Q_OBJECT
 public:
  enum class EnterKey {
    MovesRight,  // Enter commits and moves one column right, then to column 1 of the next row
    Stays,       // Enter only commits
  };

  // The box is made a child of the grid's viewport, hidden. `afterAction` runs where a window
  // keeps totals in step with the grid (after an edit starts, each key in the box, the grid's
  // focus gain before the commit, a commit on leaving a cell, the box losing the focus).
  CellEditor(QTableWidget* grid, QLineEdit* box, EnterKey enter, std::function<void()> afterAction = {});
  // The same for a flex grid; the box is laid over the grid itself, so that it can also cover a
  // title cell in the header. A disabled grid starts no edit.
  CellEditor(ui::FlexGrid* grid, QLineEdit* box, EnterKey enter, std::function<void()> afterAction = {});

  // Starts an edit of the current cell. A printable character (code below 0 or above 32)
  // becomes the box's text; codes 0 to 32 (Enter, Backspace, blank, double click) take the
  // cell's text with the caret at its end.
  void MSHFlexGridEdit(int keyAscii);
  // Navigation keys pressed in the box (Qt key codes): Esc drops the edit, Enter, Up and Down
  // commit and move. True when the key was handled here.
  bool EditKeyCode(int key);
  // Writes an open box's text into its cell and hides the box; nothing when the box is hidden.
  void Commit();

  bool Editing() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void After();
  void Connect();
  // Cells by the grid's own numbers, whichever kind of grid it is.
  int CurrentRow() const;
  int CurrentColumn() const;
  void SetCurrent(int row, int column);
  int RowCount() const;
  QString Text(int row, int column) const;
  void SetText(int row, int column, const QString& text);
  QRect CellRect(int row, int column) const;

  QTableWidget* grid_;
  ui::FlexGrid* flex_ = nullptr;
  QLineEdit* box_;
  EnterKey enter_;
  std::function<void()> afterAction_;
  int editRow_ = -1;
  int editColumn_ = -1;
};

// The text of a grid cell; "" for a cell without an item.
QString CellText(const QTableWidget* grid, int row, int column);
void SetCellText(QTableWidget* grid, int row, int column, const QString& text);
// Lays a grid out as a flex grid: `rows` x `columns` text cells with row 0 and column 0 fixed
// (shaded, not selectable for typing); no headers of Qt's own.
void LayOutTextGrid(QTableWidget* grid, int rows, int columns);
// Changes the number of rows, keeping the text of the rows that stay.
void SetGridRows(QTableWidget* grid, int rows);

}  // namespace ruvx
