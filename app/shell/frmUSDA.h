// The USDA grading chart window: one picture that stretches with the window. One shared
// window, made on first use, shown modeless from Help > "USDA Grade".
#pragma once

#include <QWidget>

class QLabel;

namespace ruvx {

class frmUSDA : public QWidget {
  Q_OBJECT
 public:
  static frmUSDA& Shared();
  static bool SharedExists();

  // The chart: quality grade by marbling and maturity, and the yield-grade equation.
  static QPixmap ChartPicture();

  QLabel* Image1 = nullptr;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  explicit frmUSDA(QWidget* parent = nullptr);
};

}  // namespace ruvx
