/*
 * Fetches one file through a download object and shows status, progress and errors in a small
 * fixed window. The host, remote file, local path and version text are read from hidden labels, so
 * they and the port must be set before the window is first shown. That showing hands them to the
 * download object and starts either the download or a file enquiry. The object answers through
 * event handlers that update the controls, while transferRunning_ keeps a later activation from
 * starting again during a transfer. Closing detaches the handlers before the object goes.
 */
#include "app/shell/frmUpdate.h"

#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <QStyle>
#include <QToolButton>
#include <algorithm>
#include <cmath>

#include "app/shell/ProgramState.h"
#include "app/shell/UpdateCheck.h"
#include "download/Download.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

constexpr int kWidthTwips = 7200;
constexpr int kHeightTwips = 2500;

using ui::Place;

// The label is not sized here: code that sets its text calls adjustSize() afterwards, as
// FormActivate does for Label6.
QLabel* FieldLabel(QWidget* parent, int left, int top) {
  auto* label = new QLabel(parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setFrameStyle(QFrame::Box | QFrame::Plain);
  label->move(ui::TwipsToPixelsX(left), ui::TwipsToPixelsY(top));
  return label;
}

QLabel* CaptionLabel(QWidget* parent, const QString& text, int left, int top) {
  auto* label = new QLabel(text, parent);
  label->move(ui::TwipsToPixelsX(left), ui::TwipsToPixelsY(top));
  label->adjustSize();
  return label;
}

QToolButton* PictureButton(QWidget* parent, const QString& text, const QString& tip, QStyle::StandardPixmap picture) {
  auto* button = new QToolButton(parent);
  button->setText(text);
  button->setToolTip(tip);
  button->setIcon(parent->style()->standardIcon(picture));
  button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  return button;
}

QString Qs(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// Divides as double to keep the fraction: 1536 bytes are 1.5 Kb, where integer division would give
// 1.
QString FormatKb(int64_t bytes) {
  return Qs(rt::Format(static_cast<double>(bytes) / 1024, "0.00")) + "Kb";
}

frmWebUpdate::frmWebUpdate()
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("frmWebUpdate");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle(kUpdateTitle);

  Label3 = CaptionLabel(this, "Remote File:", 120, 120);
  lblRemoteFile = FieldLabel(this, 1320, 120);
  Label1 = CaptionLabel(this, "File Length:", 120, 480);
  lblFileLength = FieldLabel(this, 1320, 480);
  Label5 = CaptionLabel(this, "Web version:", 120, 840);
  Label6 = FieldLabel(this, 1320, 840);
  Label4 = CaptionLabel(this, "Status:", 120, 1200);
  lblStatus = new QLabel(this);
  QFont bold = lblStatus->font();
  bold.setBold(true);
  lblStatus->setFont(bold);
  lblStatus->setStyleSheet("color: red;");
  lblStatus->move(ui::TwipsToPixelsX(1320), ui::TwipsToPixelsY(1200));

  ProgressBar1 = new QProgressBar(this);
  ProgressBar1->setRange(0, 100);
  ProgressBar1->setValue(0);
  ProgressBar1->hide();
  Place(ProgressBar1, 120, 1530, 6840, 270);

  cmdStart = PictureButton(this, "Start", "Start download", QStyle::SP_MediaPlay);
  cmdCancel = PictureButton(this, "Stop", "Stop download", QStyle::SP_MediaStop);
  cmdGetInfo = PictureButton(this, "Info", "File information", QStyle::SP_MessageBoxInformation);
  Command1 = PictureButton(this, "Return", "Return", QStyle::SP_ArrowBack);
  Place(cmdStart, 120, 1920, 1080, 420);
  Place(cmdCancel, 1320, 1920, 1080, 420);
  Place(cmdGetInfo, 2520, 1920, 1080, 420);
  Place(Command1, 5880, 1920, 1080, 420);
  cmdGetInfo->hide();
  // These labels are never laid out; they only hold values for FormActivate: 0 the host, 1 the
  // remote file, 2 the local path, 3 the version text shown in Label6.
  for (auto& label : Label2) {
    label = new QLabel(this);
    label->hide();
  }
  connect(cmdStart, &QToolButton::clicked, this, [this] { cmdStart_Click(); });
  connect(cmdCancel, &QToolButton::clicked, this, [this] { cmdCancel_Click(); });
  connect(cmdGetInfo, &QToolButton::clicked, this, [this] { cmdGetInfo_Click(); });
  connect(Command1, &QToolButton::clicked, this, &QWidget::close);

  mobjDownload = rt::CreateObject<pulvane::Download>(pulvane::kDownloadClassId);
  WireEvents();

  setFixedSize(ui::TwipsToPixelsX(kWidthTwips), ui::TwipsToPixelsY(kHeightTwips));
  ui::CentreOnScreen(*this);
}

// Covers a window destroyed without being closed: the handlers capture this, so they must be gone
// before the members are. After closeEvent the pointer is already null.
frmWebUpdate::~frmWebUpdate() {
  if (mobjDownload) mobjDownload->events = {};
}

void frmWebUpdate::WireEvents() {
  pulvane::DownloadEvents& e = mobjDownload->events;
  e.ContactingServer = [this] { SetStatus("Contacting Server..."); };
  e.Connected = [this] { SetStatus("Connected"); };
  // Clearing the flag lets the next activation contact the server again. Start stays disabled
  // until Stop enables it.
  e.Disconnected = [this] {
    transferRunning_ = false;
    SetStatus("Disconnected");
    ProgressBar1->hide();
    cmdStart->setEnabled(false);
  };
  e.SendingServerRequest = [this] { SetStatus("Sending Server Request..."); };
  e.SendProgress = [this](int32_t sent, int32_t remaining) {
    // Widened before adding, because the sum of two 32-bit counts can overflow.
    SetStatus("Sending Data..." + FormatKb(sent) + " / " + FormatKb(static_cast<int64_t>(sent) + remaining));
  };
  e.SendCompleted = [this] { SetStatus("Send Complete"); };
  e.DownloadStarted = [this] { SetStatus("Downloading Data..."); };
  e.DownloadProgress = [this](int32_t received, int32_t remaining) {
    const double total = static_cast<double>(received) + remaining;
    // With no bytes known there is nothing to divide by, so the status and bar stay as they are.
    if (total < 1) return;
    SetStatus("Downloading Data..." + Qs(rt::Format(received / 1024.0, "0.00")) + "Kb / " +
              Qs(rt::Format(total / 1024, "0.00")) + "Kb (" + Qs(rt::Format(received / total, "###.0%")) + ")");
    // 512000 received with 1536000 remaining gives 25. Multiplying by 100.0 avoids the integer
    // overflow that would begin above about 21 million bytes, and the clamp holds the bar in range
    // if the remaining count is negative.
    ProgressBar1->setValue(std::clamp(static_cast<int>(std::floor(received * 100.0 / total)), 0, 100));
  };
  e.DownloadCompleted = [this] {
    SetStatus("Download Complete");
    ui::MsgBox(this, "Download complete!\n\nThe file was saved at '" + Label2[2]->text() + "'", ui::Buttons::OK,
               ui::Icon::Information, kUpdateTitle);
    ProgressBar1->hide();
    cmdStart->setEnabled(false);
  };
  e.FileInfoRetrieved = [this] {
    lblFileLength->setText(FormatKb(mobjDownload->FileLength()));
    lblFileLength->adjustSize();
  };
  e.Error = [this](int32_t number, const std::string&, const std::string& description) {
    ShowTransferError(number, description);
  };
}

void frmWebUpdate::ShowTransferError(int32_t number, const std::string& description) {
  ui::MsgBox(this, "ERROR: " + QString::number(number) + " - " + Qs(description), ui::Buttons::OK, ui::Icon::Critical,
             kUpdateTitle);
  ProgressBar1->hide();
  cmdStart->setEnabled(false);
}

template <class Call>
void frmWebUpdate::CallDownload(Call call) {
  // A failing call has already closed the connection and raised Disconnected; the failure is
  // shown the way the transfer's own failures are.
  try {
    call();
  } catch (const rt::Error& e) {
    // A failed call must not leave the flag set, or FormActivate would return early at each later
    // activation.
    transferRunning_ = false;
    ShowTransferError(e.number(), e.description());
  }
}

void frmWebUpdate::SetStatus(const QString& text) {
  lblStatus->setText(text);
  lblStatus->adjustSize();
  // Paints at once instead of waiting for the event loop, so the text shows even while a download
  // call is still busy.
  lblStatus->repaint();
}

void frmWebUpdate::FormActivate() {
  if (transferRunning_ || !mobjDownload) return;
  CallDownload([this] {
    mobjDownload->RemoteHost(Label2[0]->text().toStdString());
    mobjDownload->RemotePort(RemotePort);
    mobjDownload->RemoteFile(Label2[1]->text().toStdString());
    mobjDownload->LocalPath(ui::FileNameBytes(Label2[2]->text()));
  });
  if (AutoStartDownload) {
    cmdStart_Click();
  } else {
    // Set before the call, since a failure or a Disconnected event during it clears the flag; set
    // afterwards, it would stay true with nothing running.
    transferRunning_ = true;
    CallDownload([this] { mobjDownload->GetFileInformation(); });
  }
  Label6->setText(Label2[3]->text());
  Label6->adjustSize();
}

void frmWebUpdate::cmdStart_Click() {
  ProgressBar1->setValue(0);
  ProgressBar1->show();
  transferRunning_ = true;
  CallDownload([this] { mobjDownload->StartDownload(); });
  cmdStart->setEnabled(false);
}

void frmWebUpdate::cmdCancel_Click() {
  // Cancel comes first: a Disconnected event raised during it disables Start, and the lines below
  // then enable it again for another try.
  CallDownload([this] { mobjDownload->Cancel(); });
  transferRunning_ = false;
  ProgressBar1->hide();
  cmdStart->setEnabled(true);
}

void frmWebUpdate::cmdGetInfo_Click() {
  transferRunning_ = true;
  CallDownload([this] { mobjDownload->GetFileInformation(); });
}

void frmWebUpdate::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Showing the window again after it was hidden does not count as a first showing.
  if (!shown_) {
    shown_ = true;
    FormActivate();
  }
}

void frmWebUpdate::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Qt sends ActivationChange for losing activation as well as gaining it; only gaining it matters
  // here. Switching away and back therefore reaches FormActivate, which does nothing while a
  // transfer runs.
  if (event->type() != QEvent::ActivationChange || !isActiveWindow()) return;
  // The first activation is the one the first showing already handled.
  const bool first = !activationSeen_;
  activationSeen_ = true;
  if (first && shown_) return;
  FormActivate();
}

void frmWebUpdate::closeEvent(QCloseEvent* event) {
  // Unload: the download object goes, closing any connection and file; its last events no
  // longer reach the window.
  if (mobjDownload) {
    // The handlers go first because destroying the object may still raise events. The null pointer
    // then makes FormActivate return early if an activation arrives before the window is deleted.
    mobjDownload->events = {};
    mobjDownload.reset();
  }
  QWidget::closeEvent(event);
}

}  // namespace ruvx
