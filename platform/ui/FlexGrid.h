// A grid of texts addressed as the designed flex grid was: row 0 is the title row, rows 1 to
// Rows() - 1 the data rows, and the first FixedCols() columns are fixed (grey, never edited in
// place). The title row is shown as the table's header, so it stays in view while the data
// scroll. Cells are never edited directly: the windows lay their own edit boxes over them. A
// column is always at least as wide as its title.
#pragma once

#include <QTableWidget>
#include <vector>

namespace ui {

class FlexGrid : public QTableWidget {
  Q_OBJECT
 public:
  explicit FlexGrid(QWidget* parent = nullptr);

  // Row count including the title row (at least 1); rows kept keep their texts.
  int Rows() const { return rowCount() + 1; }
  void SetRows(int rows);
  int Cols() const { return columnCount(); }
  void SetCols(int cols);
  int FixedCols() const { return fixedCols_; }
  void SetFixedCols(int cols);

  // "" for a cell never written; a cell outside the grid raises 381 (invalid row or column).
  QString TextMatrix(int row, int col) const;
  void SetTextMatrix(int row, int col, const QString& text);
  // Every text emptied, the title row's too; the size stays.
  void ClearTexts();

  // A column is never narrower than its title.
  void SetColWidthTwips(int col, int twips);
  int ColWidthTwips(int col) const;
  void SetColAlignment(int col, Qt::Alignment alignment);
  Qt::Alignment ColAlignment(int col) const;

  // The current cell; row 0 is the title row, which the user cannot select.
  int Row() const { return row_; }
  int Col() const { return col_; }
  void SetCurrentCell(int row, int col);

 private:
  void CheckCell(int row, int col) const;
  void KeepTitleInView(int col);
  void StyleCell(QTableWidgetItem* item, int col) const;

  int fixedCols_ = 0;
  int row_ = 0;
  int col_ = 0;
  std::vector<Qt::Alignment> alignments_;
};

}  // namespace ui
