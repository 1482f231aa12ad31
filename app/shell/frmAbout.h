// The about window: the program's name, version and description, the disclaimer or at the
// press of a button the publications the model rests on, a legal notice, and a button that
// starts the desktop's system-information program. One shared window, made on first use.
#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace ruvx {

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  static frmAbout& Shared();
  static bool SharedExists();

  // Starts the system-information program, or says that there is none.
  void StartSysInfo();

  static const char* const kDescription;
  static const char* const kPublications;
  static const char* const kLegalNotice;

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblDescription = nullptr;
  QPlainTextEdit* lblDisclaimer = nullptr;
  QPlainTextEdit* lblPublication = nullptr;
  QPlainTextEdit* Text1 = nullptr;
  QPushButton* Command1 = nullptr;  // Publications/Disclaimer; its Tag says what it shows next
  QString Command1Tag = "Pub";
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;

  void Command1_Click();

 protected:
  void reject() override;  // Esc presses cmdOK

 private:
  explicit frmAbout(QWidget* parent = nullptr);
};

}  // namespace ruvx
