// The information window: a text of notes or calculation messages with buttons to clean, copy,
// save, print and close it. One shared instance collects what growing/finishing windows send
// to the common information window; other instances are made per purpose (notes editor,
// calculation logs, economics tables, the implant-strategy table). The window saves itself to
// an auto-named notes file when its text grows past 32000 characters.
#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QPlainTextEdit;
class QToolButton;

namespace ruvx {

class frmInfo : public QDialog {
  Q_OBJECT
 public:
  // Texts longer than this save themselves.
  static constexpr int kSelfSaveLength = 32000;

  explicit frmInfo(QWidget* parent = nullptr);

  // The shared instance, made (hidden) on first reference; closing it discards it and its text.
  static frmInfo& Shared();
  static bool SharedExists();

  QString Text() const;
  void SetText(const QString& text);
  void Append(const QString& text);  // callers add their own line breaks
  // Caption and Tag together, as every user of the window sets them.
  void SetTitle(const QString& title);
  // The base title to which Save adds the file name.
  QString Tag;
  // The window's outer size in twips; at least 5800 x 4050.
  void SetSizeTwips(int width, int height);

  // Save as the "Save" button does; true when the file was written.
  bool Save();
  // The notes file that Save writes next with "Auto name?" checked.
  static QString NextAutoName();

  QPlainTextEdit* TxtInfo = nullptr;
  QCheckBox* Check1 = nullptr;  // "Allow editing?"
  QCheckBox* Check2 = nullptr;  // "Auto name?"
  QCheckBox* Check3 = nullptr;  // "Always on top?"
  QToolButton* Command5 = nullptr;  // Clean
  QToolButton* Command4 = nullptr;  // Copy
  QToolButton* Command3 = nullptr;  // Save
  QToolButton* Command2 = nullptr;  // Print
  QToolButton* Command1 = nullptr;  // Return

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void Check1_Click();
  void Check3_Click();
  void Command1_Click();
  void Command2_Click();
  void Command4_Click();
  void Command5_Click();
  void TxtInfo_Change();
  void LayOut();

  bool selfSaving_ = false;
};

}  // namespace ruvx
