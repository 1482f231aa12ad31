#include "app/shell/frmRUVX.h"

#include <QCloseEvent>
#include <QLayout>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

#include "app/growing/frmGrow.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramFolder.h"
#include "app/shell/OneCommand.h"
#include "app/shell/ProgramState.h"
#include "app/shell/RunningCopy.h"
#include "app/shell/StartUp.h"
#include "app/shell/frmDatabase.h"
#include "app/shell/frmSplash.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"
#include "sysfolder/SystemFolder.h"

namespace ruvx {

namespace {
constexpr char kMarkerText[] = "PrevInstance";
constexpr int kWidthTwips = 12000;
constexpr int kHeightTwips = 10000;

frmRUVX* gInstance = nullptr;

// Dropped data counts as a list of files when it holds at least one local file.
bool HoldsFiles(const QMimeData* data) {
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}
}  // namespace

frmRUVX::frmRUVX(QWidget* parent) : QMainWindow(parent) {
  gInstance = this;
  setObjectName("frmRUVX");
  setWindowTitle("RUVX");
  mdiArea = new QMdiArea(this);
  mdiArea->setBackground(palette().brush(QPalette::Dark));  // the application-workspace colour
  setCentralWidget(mdiArea);
  Picture1 = new QWidget(this);
  Picture1->setObjectName("Picture1");
  Picture1->hide();
  PrevInstance = new QPushButton("Ready for PrevInstance", Picture1);
  PrevInstance->setObjectName("PrevInstance");
  connect(PrevInstance, &QPushButton::clicked, this, &frmRUVX::PrevInstance_Click);
  setAcceptDrops(true);
  // Closed while a command runs, the program would end under it without the documents' own
  // questions: the quit question waits for the command's end.
  CloseAfterCommand(*this);
  // A folder whose name cannot be carried whole holds no file the program can name: what it looks
  // for there is not found, in words, when it is needed.
  programFolder = ProgramFolder();
  CreateMenus();
  // File dialogs that name no folder start where the current document is.
  ui::SetStartingFolder([this] {
    const auto* document = qobject_cast<const frmGrow*>(CurrentDocumentWindow());
    return ui::FileNameText(DialogStartFolder(document ? document->DocumentPath : std::string()));
  });
}

frmRUVX::~frmRUVX() {
  if (gInstance == this) {
    gInstance = nullptr;
    ui::SetStartingFolder(nullptr);
  }
}

frmRUVX* frmRUVX::Instance() { return gInstance; }

bool frmRUVX::StartUp(const std::string& commandLine) {
  setWindowTitle(QString::fromStdString(MainCaption(ProgramVersion())));

  // A name means the file beside this copy: it is made whole here, before it is handed over,
  // opened, listed among the recent files or stored in a document.
  const std::string named = NamesOnlyTheRationOption(commandLine) ? commandLine : WholeName(commandLine);

  // One running copy: hand the command line over, or ask before opening a second copy. A
  // running copy that does not answer leaves the document to this copy, which opens it below.
  if (!named.empty()) {
    if (HandOverToRunningCopy(ui::FileNameText(named), handOverTimeoutMs) == HandOver::Delivered)
      return false;
  } else if (RunningCopyListens()) {
    ui::Answer answer = ui::MsgBox(
        "An instance of the RUVX model is already running. Do you want to open a new instance",
        ui::Buttons::YesNo, ui::Icon::Question, "RUVX Instance", 2);
    if (answer != ui::Answer::Yes) {
      HandOverToRunningCopy(QString(), handOverTimeoutMs);  // brings it to the front
      return false;
    }
  }

  PrevInstance->setText(kMarkerText);
  // A second copy the user allowed finds the socket taken and runs without one.
  runningCopy_ = new RunningCopyServer(this);
  connect(runningCopy_, &RunningCopyServer::messageReceived, this, &frmRUVX::ReceiveHandOver);
  runningCopy_->listen();

  DocumentsFolder = SystemFolders().FindSystemFolder(fendrix::My_Documents);
  MakeDataFolder();  // a folder that cannot be made does not stop the start-up
  DisclaimerText = kDisclaimerText;

  PlaceCentred();
  show();
  frmSplash::Shared().show();
  QCoreApplication::processEvents();
  GetRecentFiles();

  // Opened by the name's bytes as the system gave them, not by the box's text, which shows them.
  if (!named.empty()) OpenFromCommandLine(named, false);
  return true;
}

void frmRUVX::PlaceCentred() {
  const QSize screen = ui::ScreenSizeTwips();
  const int left = (screen.width() - kWidthTwips) / 2;
  const int top = (screen.height() - kHeightTwips) / 2;
  resize(ui::TwipsToPixelsX(kWidthTwips), ui::TwipsToPixelsY(kHeightTwips));
  move(ui::TwipsToPixelsX(left), ui::TwipsToPixelsY(top));
  ui::KeepOnScreen(*this);
}

QSize frmRUVX::MakeRoomFor(QSize document) {
  // The document area's size is known once the window's layout has placed it.
  if (layout()) layout()->activate();
  const QSize missing = (document - mdiArea->viewport()->size()).expandedTo(QSize(0, 0));
  if ((missing.width() > 0 || missing.height() > 0) && !isMaximized() && !isFullScreen()) {
    resize(size() + missing);
    ui::KeepOnScreen(*this);
    if (layout()) layout()->activate();
  }
  return mdiArea->viewport()->size();
}

void frmRUVX::OpenFileByName(const std::string& path) {
  OpenByNameFlag = true;
  PendingFilePath = path;
  mFileOpen_Click();
}

void frmRUVX::OpenFromCommandLine(const std::string& name, bool handedOver) {
  if (NamesOnlyTheRationOption(name)) {
    if (handedOver)
      ui::MsgBox("The program was started again with the command line " + ui::FileNameText(name) +
                     ", which names no document: the ration-information file it names is read only by the "
                     "windows of a copy started with it. Nothing was opened.",
                 ui::Buttons::OK, ui::Icon::Information);
    return;
  }
  std::string found = name;
  std::string errText;
  if (!FileExistsOrFind(found, false, errText)) {
    SayFileNotFound(ui::FileNameText(name));
    return;
  }
  PrevInstance->setText(ui::FileNameText(name));
  OpenFileByName(found);
  PrevInstance->setText(kMarkerText);
}

void frmRUVX::SayFileNotFound(const QString& shown) {
  ui::MsgBox("File '" + shown + "' not found!", ui::Buttons::OK, ui::Icon::Critical);
}

void frmRUVX::ActivateWindow() {
  if (isMinimized()) showNormal();
  raise();
  activateWindow();
}

void frmRUVX::PrevInstance_Click() {
  const QString named = PrevInstance->text();
  PrevInstance->setText(kMarkerText);
  if (const std::optional<std::string> path = ChosenFileBytes(named)) OpenFromCommandLine(*path, true);
}

void frmRUVX::ReceiveHandOver(const QString& message) {
  ActivateWindow();
  if (message.isEmpty()) return;
  PrevInstance->setText(message);
  PrevInstance_Click();
}

void frmRUVX::closeEvent(QCloseEvent* event) {
  if (ui::MsgBox("Do you want to quit the Bovalyx?", ui::Buttons::YesNo, ui::Icon::None, "Exit?", 1) !=
      ui::Answer::Yes) {
    event->ignore();
    return;
  }
  // The table windows first, each asking about the changes it holds: one the user keeps open
  // keeps the program open. Then each document window asks its own question as it closes.
  if (!frmDatabase::CloseViewers(mdiArea)) {
    event->ignore();
    return;
  }
  mdiArea->closeAllSubWindows();
  event->accept();
  frmSplash::Unload();
  // The program ends with its main window, whatever other windows are still open.
  QCoreApplication::quit();
}

void frmRUVX::dragEnterEvent(QDragEnterEvent* event) {
  if (HoldsFiles(event->mimeData())) {
    event->setDropAction(Qt::CopyAction);
    event->accept();
  } else {
    event->ignore();
  }
}

void frmRUVX::dropEvent(QDropEvent* event) {
  if (!HoldsFiles(event->mimeData())) return;
  event->setDropAction(Qt::CopyAction);
  event->accept();
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile())
      if (const std::optional<std::string> path = ChosenFileBytes(url.toLocalFile())) OpenFileByName(*path);
}

}  // namespace ruvx
