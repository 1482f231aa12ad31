// Two small shell windows that no command opens: the calendar and the simulation-type
// selection. Each is one shared window, made on first use.
#pragma once

#include <QDialog>
#include <array>

class QCalendarWidget;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace ruvx {

class frmCalendar : public QDialog {
  Q_OBJECT
 public:
  static frmCalendar& Shared();
  QCalendarWidget* Calendar1 = nullptr;

 private:
  explicit frmCalendar(QWidget* parent = nullptr);
};

class frmSimulation : public QDialog {
  Q_OBJECT
 public:
  static frmSimulation& Shared();
  QGroupBox* Frame1 = nullptr;
  std::array<QRadioButton*, 4> Option1{};
  QPushButton* Command1 = nullptr;  // Ok
  QPushButton* Command2 = nullptr;  // Cancel

 private:
  explicit frmSimulation(QWidget* parent = nullptr);
};

}  // namespace ruvx
