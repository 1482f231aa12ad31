// The interpolation and regression tool window: known (X, Y) points in one grid, X values to
// estimate in another, five methods of the numerical library. It keeps nothing between
// openings and reads or writes no file.
#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class QGroupBox;
class QLabel;

namespace ruvx {

class CellEditor;

class frmInterpolation : public QDialog {
  Q_OBJECT
 public:
  explicit frmInterpolation(QWidget* parent = nullptr);

  // The one shared window, made on first use; closing it discards it.
  static frmInterpolation& Shared();
  static bool SharedExists();
  // What the Tools menu does: shows the shared window modeless and brings it forward.
  static void ShowShared();

  // The "&Estimate" button.
  void EstimateValues();

  QLabel* Label1 = nullptr;
  QTableWidget* FG1 = nullptr;  // known points: column 1 X, column 2 Y
  QLabel* Label3 = nullptr;
  QTableWidget* FG2 = nullptr;  // X values in column 1, estimates written into column 2
  QLabel* Label2 = nullptr;
  QLineEdit* Text1 = nullptr;   // number of rows of FG1
  QToolButton* Command9 = nullptr;
  QLabel* Label4 = nullptr;
  QLineEdit* Text2 = nullptr;   // number of rows of FG2
  QToolButton* Command3 = nullptr;
  QGroupBox* Frame2 = nullptr;
  QRadioButton* Option1[5] = {};  // Lagrange, Barycentric, Newton, Cubic spline, Linear regression
  QPushButton* Command1 = nullptr;  // "&Estimate"
  QPushButton* Command2 = nullptr;  // "&Close"
  QLineEdit* TxtEdit1 = nullptr;
  QLineEdit* TxtEdit2 = nullptr;
  CellEditor* Editor1 = nullptr;
  CellEditor* Editor2 = nullptr;

 private:
  void AssignRowNumbers();
  void ApplyRowCount(QLineEdit* box, QTableWidget* grid);
};

}  // namespace ruvx
