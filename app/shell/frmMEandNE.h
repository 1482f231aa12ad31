// The ME and NE conversion window: a net energy for maintenance or gain into the metabolizable
// energy that yields it, and a metabolizable energy into its net energies, in Mcal/kg or
// Mcal/lb, recomputed at every keystroke. Modal and kept on top.
#pragma once

#include <QDialog>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ruvx {

class frmMEandNE : public QDialog {
  Q_OBJECT
 public:
  explicit frmMEandNE(QWidget* parent = nullptr);

  // What the Tools menu does: a new window (each opening starts empty), shown modal; returns
  // when the user closes it.
  static void ShowModal(QWidget* parent = nullptr);

  // The iterative inverse of the energy equations, in Mcal/kg; see EnergyConversion.h.
  double FindME(const double& NEm, const double& NEg);

  QGroupBox* Frame1 = nullptr;  // "Finding Metabolizable Energy"
  QLineEdit* Text1 = nullptr;   // NE to convert
  QLabel* Label3 = nullptr;     // the resulting ME
  QGroupBox* Frame3 = nullptr;  // "NE type"
  QGroupBox* Frame4 = nullptr;  // "Finding Net Energy"
  QLineEdit* Text2 = nullptr;   // ME to convert
  QLabel* Label6 = nullptr;     // NEm
  QLabel* Label8 = nullptr;     // NEg
  QGroupBox* Frame2 = nullptr;  // "Unit"
  // 0 "Mcal/kg", 1 "Mcal/lb" (unit); 2 "Growth", 3 "Maintenance" (NE type).
  QRadioButton* Option1[4] = {};
  QCheckBox* Check1 = nullptr;  // "Ionophore?"
  QPushButton* Command2 = nullptr;  // "&Close"

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ConvertNEToME();
  void ConvertMEToNE();
  void ChangeEnergyUnit(int index);
};

}  // namespace ruvx
