// The diet composition dialog: the feeds of one growth period's ration with each feed's share
// of the dry matter and its cost. It shows the total share and the dry-matter-weighted diet
// cost while the user types, and on OK refuses shares that do not add up to 100 %, blank rows
// between feeds and a feed named twice.
//
// Its caller makes a new dialog for each use, writes the period's feeds into FG2, sets the
// caption and calls ShowModal; after OK it reads the rows and the diet cost label back.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QTableWidget;
class QToolButton;

namespace ruvx {

class CellEditor;

class frmFeeds : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kFeedRows = 50;
  // Columns of FG2.
  static constexpr int kNameColumn = 1;
  static constexpr int kShareColumn = 2;
  static constexpr int kCostColumn = 3;

  // `metric`: the units of the calling window, which name the cost column and the diet cost.
  explicit frmFeeds(QWidget* parent = nullptr, bool metric = true);

  // Shows the dialog modal: true when the user confirmed a valid list with OK, false after
  // Cancel or the close box.
  bool ShowModal();

  // The total % of dry matter; writes the total and the diet cost into Label3 and Label4.
  double SumDM();

  // The OK button: validates, and hides the dialog (ending the modal show) when all is well.
  void OK_Click();

  QTableWidget* FG2 = nullptr;  // rows 1 to 50: column 1 name, 2 % of DM, 3 cost
  QLineEdit* TxtEdit = nullptr;
  QLabel* Label1 = nullptr;     // "Total (% of DM):"
  QLabel* Label3 = nullptr;     // total % of DM, "0.00"
  QLabel* Label2 = nullptr;     // "Diet cost ($/kg)" or "Diet cost ($/lb)"
  QLabel* Label4 = nullptr;     // diet cost, "0.00"
  QToolButton* Command1 = nullptr;  // OK
  QToolButton* Command2 = nullptr;  // Cancel
  CellEditor* Editor = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
};

}  // namespace ruvx
