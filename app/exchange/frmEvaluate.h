// The model-evaluation window: the user picks the quantity, the outside evaluation program and
// its options; Execute hands the Period pairs of the database to that program. One shared
// instance, opened by a growing/finishing window; the main window stays minimised meanwhile.
#pragma once

#include <QWidget>
#include <array>
#include <string>

#include "app/exchange/EvaluationHandOff.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace ruvx {

class frmEvaluate : public QWidget {
  Q_OBJECT
 public:
  // The opener's entry: only when a file exists at `databasePath`; copies the window's
  // full-to-shrunk factor into FullToShrunkFactor and keeps the window's units (and its kg per
  // lb), in which the pairs are handed on; minimises the main window and shows the shared
  // instance. nullptr when there is no such file.
  static frmEvaluate* Open(const std::string& databasePath, double fullToShrunkFactor, bool metricUnits = true,
                           double kilogramsPerPound = 0.4536);
  static frmEvaluate& Shared();
  static bool IsLoaded();

  EvaluationChoice Choice() const;
  void RunModelEvaluation();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;  // the database path
  std::array<QRadioButton*, 5> Option1{};  // "Daily DMI", "Total DMI", "ADG", "FC", "FE"
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 2> Option2{};  // "Quandor", "Yarvel"
  std::array<QCheckBox*, 7> Check1{};
  QPushButton* Command1 = nullptr;  // "&Execute"
  QPushButton* Command2 = nullptr;  // "&Return"

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  frmEvaluate();
  bool busy_ = false;
  bool metricUnits_ = true;
  double kilogramsPerPound_ = 0.4536;
};

}  // namespace ruvx
