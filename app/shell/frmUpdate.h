// The update window frmWebUpdate: downloads the installer of a newer version into a local
// folder and shows each stage of the exchange, the amount received and a progress bar. The
// update check fills its hidden labels and shows it; the window then starts by itself.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QProgressBar;
class QToolButton;

namespace pulvane { class Download; }

namespace ruvx {

// Bytes as kilobytes: 2048 gives "2.00Kb".
QString FormatKb(int64_t bytes);

class frmWebUpdate : public QWidget {
  Q_OBJECT
 public:
  // Loads the window: its own Download object, its size and its place in the middle of the screen.
  frmWebUpdate();
  ~frmWebUpdate() override;

  // The activation steps: the download object takes the server, files and folder of the hidden
  // labels, then either starts the download (while AutoStartDownload is set) or asks for the
  // file's length. Nothing happens while a transfer of this window runs.
  void FormActivate();

  // The server's port: 80 unless the update check says otherwise.
  int32_t RemotePort = 80;

  QLabel* Label3 = nullptr;
  QLabel* lblRemoteFile = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* lblFileLength = nullptr;
  QLabel* Label5 = nullptr;
  QLabel* Label6 = nullptr;
  QLabel* Label4 = nullptr;
  QLabel* lblStatus = nullptr;
  QProgressBar* ProgressBar1 = nullptr;
  QToolButton* cmdStart = nullptr;
  QToolButton* cmdCancel = nullptr;
  QToolButton* Command1 = nullptr;
  QToolButton* cmdGetInfo = nullptr;
  // Hidden: server host name, remote file, local folder, new version.
  std::array<QLabel*, 4> Label2{};

  std::shared_ptr<pulvane::Download> mobjDownload;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void cmdStart_Click();
  void cmdCancel_Click();
  void cmdGetInfo_Click();
  void SetStatus(const QString& text);
  void ShowTransferError(int32_t number, const std::string& description);
  // Runs a call into the download object; a failure is shown in the window's error form.
  template <class Call>
  void CallDownload(Call call);
  void WireEvents();

  bool shown_ = false;
  bool activationSeen_ = false;
  bool transferRunning_ = false;
};

}  // namespace ruvx
