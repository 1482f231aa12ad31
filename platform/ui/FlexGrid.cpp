/*
 * Presents QTableWidget as a grid whose row 0 is the horizontal header, so data row r lives in
 * table row r - 1 and Rows() is one more than rowCount(). Callers' coordinates pass CheckCell
 * before they reach an item or alignments_. Items are created on first write and take their look
 * from StyleCell, which reads alignments_ and fixedCols_; changing either setting therefore also
 * updates the items already there. row_ and col_ hold the current cell in the grid's own
 * numbering, fed both by user selection and by SetCurrentCell.
 */
#include "platform/ui/FlexGrid.h"

#include <QHeaderView>

#include "platform/runtime/Error.h"
#include "platform/ui/Twips.h"

namespace ui {

namespace {
constexpr int kInvalidRowOrColumn = 381;
}

FlexGrid::FlexGrid(QWidget* parent) : QTableWidget(parent) {
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::SingleSelection);
  verticalHeader()->hide();
  horizontalHeader()->setSectionsClickable(false);
  setRowCount(0);
  SetCols(2);
  // Qt reports -1 when no cell is current. Ignoring it keeps the last position, and lets
  // SetCurrentCell record a title-row position that Qt has no cell for.
  connect(this, &QTableWidget::currentCellChanged, this, [this](int row, int col, int, int) {
    if (row < 0 || col < 0) return;
    row_ = row + 1;
    col_ = col;
  });
}

void FlexGrid::SetRows(int rows) {
  if (rows < 1) rt::Raise(kInvalidRowOrColumn, {}, "Invalid Row value");
  setRowCount(rows - 1);
  // With row_ at 3, shrinking to 2 rows moves it to 1; shrinking to 1 leaves it on the title row.
  if (row_ >= rows) row_ = rows - 1;
}

void FlexGrid::SetCols(int cols) {
  if (cols < 1) rt::Raise(kInvalidRowOrColumn, {}, "Invalid Column value");
  setColumnCount(cols);
  // Must keep one entry per column, since StyleCell indexes it unchecked. Surviving columns keep
  // their alignment; added ones start left-aligned.
  alignments_.resize(static_cast<size_t>(cols), Qt::AlignLeft | Qt::AlignVCenter);
  // An empty title in place of the header's own column numbers.
  for (int c = 0; c < cols; ++c)
    if (!horizontalHeaderItem(c)) setHorizontalHeaderItem(c, new QTableWidgetItem);
  if (col_ >= cols) col_ = cols - 1;
  if (fixedCols_ > cols) fixedCols_ = cols;
}

void FlexGrid::SetFixedCols(int cols) {
  if (cols < 0 || cols > columnCount()) rt::Raise(kInvalidRowOrColumn, {}, "Invalid Column value");
  fixedCols_ = cols;
  // Cells without an item are skipped; SetTextMatrix styles them when it creates one.
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) StyleCell(it, c);
}

void FlexGrid::CheckCell(int row, int col) const {
  if (row < 0 || row >= Rows() || col < 0 || col >= Cols())
    rt::Raise(kInvalidRowOrColumn, {}, "Subscript out of range");
}

QString FlexGrid::TextMatrix(int row, int col) const {
  CheckCell(row, col);
  const QTableWidgetItem* it = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
  return it ? it->text() : QString();
}

// Needs col below the size of alignments_. Leaving out ItemIsSelectable is what keeps fixed cells
// from being selected.
void FlexGrid::StyleCell(QTableWidgetItem* it, int col) const {
  it->setTextAlignment(alignments_[static_cast<size_t>(col)]);
  if (col < fixedCols_) {
    it->setBackground(palette().brush(QPalette::Button));
    it->setFlags(Qt::ItemIsEnabled);
  } else {
    it->setBackground(QBrush());
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  }
}

void FlexGrid::SetTextMatrix(int row, int col, const QString& text) {
  CheckCell(row, col);
  if (row == 0) {
    QTableWidgetItem* header = horizontalHeaderItem(col);
    if (!header) {
      header = new QTableWidgetItem;
      setHorizontalHeaderItem(col, header);
    }
    header->setText(text);
    KeepTitleInView(col);
    return;
  }
  QTableWidgetItem* it = item(row - 1, col);
  if (!it) {
    it = new QTableWidgetItem;
    StyleCell(it, col);
    setItem(row - 1, col, it);
  }
  it->setText(text);
}

void FlexGrid::ClearTexts() {
  for (int c = 0; c < columnCount(); ++c)
    if (QTableWidgetItem* header = horizontalHeaderItem(c)) header->setText(QString());
  for (int r = 0; r < rowCount(); ++r)
    for (int c = 0; c < columnCount(); ++c)
      if (QTableWidgetItem* it = item(r, c)) it->setText(QString());
}

void FlexGrid::SetColWidthTwips(int col, int twips) {
  CheckCell(0, col);
  setColumnWidth(col, TwipsToPixelsX(twips));
  KeepTitleInView(col);
}

// Only ever widens: a shorter title later leaves the column as it is. Call it after any change to
// a title or width.
void FlexGrid::KeepTitleInView(int col) {
  const int title = horizontalHeader()->sectionSizeHint(col);
  if (columnWidth(col) < title) setColumnWidth(col, title);
}

int FlexGrid::ColWidthTwips(int col) const {
  CheckCell(0, col);
  return PixelsToTwipsX(columnWidth(col));
}

void FlexGrid::SetColAlignment(int col, Qt::Alignment alignment) {
  CheckCell(0, col);
  alignments_[static_cast<size_t>(col)] = alignment;
  if (QTableWidgetItem* header = horizontalHeaderItem(col)) header->setTextAlignment(alignment);
  for (int r = 0; r < rowCount(); ++r)
    if (QTableWidgetItem* it = item(r, col)) it->setTextAlignment(alignment);
}

Qt::Alignment FlexGrid::ColAlignment(int col) const {
  CheckCell(0, col);
  return alignments_[static_cast<size_t>(col)];
}

void FlexGrid::SetCurrentCell(int row, int col) {
  CheckCell(row, col);
  if (row == 0) {
    // Clears Qt's current cell, as the header has none. The handler ignores the resulting -1, so
    // row_ and col_ must be set here afterwards.
    setCurrentCell(-1, -1);
  } else {
    setCurrentCell(row - 1, col);
  }
  row_ = row;
  col_ = col;
}

}  // namespace ui
