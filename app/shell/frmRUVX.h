// The main window: the multiple-document frame of the program, its start-up as the one running
// copy, the hand-over of documents from other copies and from dropped files, and its shut-down.
#pragma once

#include <QMainWindow>
#include <string>

class QMdiArea;
class QPushButton;

namespace ruvx {

class RunningCopyServer;

class frmRUVX : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmRUVX(QWidget* parent = nullptr);

  // The whole start-up, in order. False when this copy is to end without showing: its command
  // line went to the running copy, or the user chose not to open a second copy.
  bool StartUp(const std::string& commandLine);

  // Opens a document by path through File > Open, which takes PendingFilePath in place of its
  // file dialog when OpenByNameFlag is set.
  void OpenFileByName(const std::string& path);

  // Brings this window to the front, restoring it when minimised.
  void ActivateWindow();

  // How long a hand-over waits for the running copy's acknowledgement.
  int handOverTimeoutMs = 5000;

  QMdiArea* mdiArea = nullptr;
  // The hidden marker: its text carries a handed-over path to its click handler.
  QWidget* Picture1 = nullptr;
  QPushButton* PrevInstance = nullptr;

 signals:
  // File > Open is to run with the pending path.
  void openFileRequested();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void PrevInstance_Click();
  void ReceiveHandOver(const QString& message);
  void PlaceCentred();

  RunningCopyServer* runningCopy_ = nullptr;
};

}  // namespace ruvx
