// The main window's menus and their commands. The commands create and open growing/finishing
// windows, drive the active one by access keys and tab settings, and open the tool windows.
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTextCursor>
#include <QPlainTextEdit>
#include <QPointer>

#include "app/growing/frmGrow.h"
#include "app/shell/AccessKeys.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/DocumentOpening.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramFolder.h"
#include "app/shell/OneCommand.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/UserSettings.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/UpdateCheck.h"
#include "app/shell/frmImplants.h"
#include "app/shell/frmInterpolation.h"
#include "app/shell/frmMEandNE.h"
#include "app/shell/frmUSDA.h"
#include "platform/ui/CommandErrors.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Prompt.h"
#include "sysfolder/SystemFolder.h"

namespace ruvx {

namespace {

constexpr int kDropFileLimit = 32000;
constexpr char kNoDocumentToPrint[] = "There is no document window to print from. Open or create a document first.";

// The one place that makes a growing/finishing window: it places itself in the frame's
// document area, takes PendingFilePath and loads that document itself.
QWidget* MakeGrowingWindow(frmRUVX& main) { return new frmGrow(main); }

QAction* Item(QMenu* menu, const char* name, const QString& caption, const QKeySequence& shortcut = {}) {
  QAction* action = menu->addAction(caption);
  action->setObjectName(name);
  if (!shortcut.isEmpty()) action->setShortcut(shortcut);
  return action;
}

QMenu* Submenu(QWidget* owner, QMenu* parent, const char* name, const QString& caption) {
  QMenu* menu = parent ? parent->addMenu(caption) : new QMenu(caption, owner);
  menu->setObjectName(name);
  return menu;
}

void Separator(QMenu* menu, const char* name) { menu->addSeparator()->setObjectName(name); }

}  // namespace

void frmRUVX::CreateMenus() {
  QMenuBar* bar = menuBar();
  // Each item is the top of its command: an error that reaches it is told, and the program goes on.
  auto on = [this](QAction* action, void (frmRUVX::*handler)()) {
    connect(action, &QAction::triggered, this, [this, handler] { ui::RunCommand([&] { (this->*handler)(); }); });
  };

  mFile = Submenu(this, nullptr, "mFile", "&File");
  bar->addMenu(mFile);
  on(mFileNew = Item(mFile, "mFileNew", "&New", Qt::CTRL | Qt::Key_N), &frmRUVX::mFileNew_Click);
  on(mFileOpen = Item(mFile, "mFileOpen", "&Open", Qt::CTRL | Qt::Key_O), &frmRUVX::mFileOpen_Click);
  on(mnurecreatemdb = Item(mFile, "mnurecreatemdb", "&Recreate MDB", Qt::CTRL | Qt::Key_R),
     &frmRUVX::mnurecreatemdb_Click);
  Separator(mFile, "mFileLine2");
  on(mFileSave = Item(mFile, "mFileSave", "&Save", Qt::CTRL | Qt::Key_S), &frmRUVX::mFileSave_Click);
  on(FileSaveAs = Item(mFile, "FileSaveAs", "Save &as"), &frmRUVX::FileSaveAs_Click);
  on(mFileLoad = Item(mFile, "mFileLoad", "&Load", Qt::CTRL | Qt::Key_L), &frmRUVX::mFileLoad_Click);
  Separator(mFile, "mFileLine0");
  on(mFilePrintSetup = Item(mFile, "mFilePrintSetup", "Printer &setup"), &frmRUVX::mFilePrintSetup_Click);
  on(mFilePrint = Item(mFile, "mFilePrint", "&Print", Qt::CTRL | Qt::Key_P), &frmRUVX::mFilePrint_Click);
  Separator(mFile, "mFileLine1");
  on(mnuClearRecent = Item(mFile, "mnuClearRecent", "Clear recent"), &frmRUVX::mnuClearRecent_Click);
  mnuRecentFiles = Submenu(this, mFile, "mnuRecentFiles", "Recent files");
  for (int k = 0; k < 10; ++k) {
    QAction* item = mnuRecentFiles->addAction(QString());
    item->setObjectName("mnuRecentFileName");
    item->setData(QString());
    item->setVisible(k == 0);
    connect(item, &QAction::triggered, this, [this, k] { ui::RunCommand([&] { mnuRecentFileName_Click(k); }); });
    mnuRecentFileName[static_cast<size_t>(k)] = item;
  }
  Separator(mFile, "mFileLine3");
  on(mFileQuit = Item(mFile, "mFileQuit", "&Quit", Qt::CTRL | Qt::Key_Q), &frmRUVX::mFileQuit_Click);

  mReport = Submenu(this, nullptr, "mReport", "&Report");
  bar->addMenu(mReport);
  mReportPrint = Submenu(this, mReport, "mReportPrint", "&Print");
  mGroup = Submenu(this, mReportPrint, "mGroup", "&Group management");
  on(mReportPrintInput = Item(mGroup, "mReportPrintInput", "&Input"), &frmRUVX::mReportPrintInput_Click);
  on(mReportPrintGrowth = Item(mGroup, "mReportPrintGrowth", "&Growth simulation"), &frmRUVX::mReportPrintGrowth_Click);
  on(mReportPrintReports = Item(mGroup, "mReportPrintReports", "&Reports"), &frmRUVX::mReportPrintReports_Click);
  mIndividual = Submenu(this, mReportPrint, "mIndividual", "&Individual management");
  on(mReportPrintResults = Item(mIndividual, "mReportPrintResults", "&Results"), &frmRUVX::mReportPrintResults_Click);
  on(mReportPrintOptions = Item(mIndividual, "mReportPrintOptions", "&Options"), &frmRUVX::mReportPrintOptions_Click);
  on(mReportPrintEconomics = Item(mReportPrint, "mReportPrintEconomics", "&Economics"),
     &frmRUVX::mReportPrintEconomics_Click);
  on(mReportPrintEnvironment = Item(mReportPrint, "mReportPrintEnvironment", "En&vironment"),
     &frmRUVX::mReportPrintEnvironment_Click);
  on(mnuReportPrintEconEnviron = Item(mReportPrint, "mnuReportPrintEconEnviron", "E&conomics && Environment"),
     &frmRUVX::mnuReportPrintEconEnviron_Click);

  mnuTools = Submenu(this, nullptr, "mnuTools", "&Tools");
  bar->addMenu(mnuTools);
  on(mnuCompactDatabase = Item(mnuTools, "mnuCompactDatabase", "&Compact database"), &frmRUVX::mnuCompactDatabase_Click);
  Separator(mnuTools, "mnuline1");
  on(mnuNotes = Item(mnuTools, "mnuNotes", "&Notes editor"), &frmRUVX::mnuNotes_Click);
  on(mnuOpenTextFile = Item(mnuTools, "mnuOpenTextFile", "&Open text file"), &frmRUVX::mnuOpenTextFile_Click);
  Separator(mnuTools, "mnuline2");
  on(MEAndNEConv = Item(mnuTools, "MEAndNEConv", "&ME and NE conversion"), &frmRUVX::MEAndNEConv_Click);
  on(mnuInterpol = Item(mnuTools, "mnuInterpol", "Interpolation and &Regression"), &frmRUVX::mnuInterpol_Click);
  Separator(mnuTools, "mnuline3");
  on(ShowImplStratMenu = Item(mnuTools, "ShowImplStratMenu", "Show &implant strategy table"),
     &frmRUVX::ShowImplStratMenu_Click);
  // A checkable item inverts its own mark when chosen; nothing else happens.
  ShowBackCalc = Item(mnuTools, "ShowBackCalc", "&Show background calculation");
  ShowBackCalc->setCheckable(true);

  mWindow = Submenu(this, nullptr, "mWindow", "&Window");
  bar->addMenu(mWindow);
  mWindowsArrange = Submenu(this, mWindow, "mWindowsArrange", "&Arrange");
  connect(mWindowArrangeVertical = Item(mWindowsArrange, "mWindowArrangeVertical", "&Vertical"), &QAction::triggered,
          this, [this] { Arrange(2); });
  connect(mWindowArrangeHorizontal = Item(mWindowsArrange, "mWindowArrangeHorizontal", "&Horizontal"),
          &QAction::triggered, this, [this] { Arrange(1); });
  connect(mWindowArrangeCascade = Item(mWindowsArrange, "mWindowArrangeCascade", "&Cascade"), &QAction::triggered,
          this, [this] { Arrange(0); });
  connect(mWindow, &QMenu::aboutToShow, this, &frmRUVX::FillWindowList);

  mnuHelp = Submenu(this, nullptr, "mnuHelp", "&Help");
  bar->addMenu(mnuHelp);
  on(mHelpHelp = Item(mnuHelp, "mHelpHelp", "&Help"), &frmRUVX::mHelpHelp_Click);
  on(mnuweb = Item(mnuHelp, "mnuweb", "&Web site"), &frmRUVX::mnuweb_Click);
  on(mnuUSDA = Item(mnuHelp, "mnuUSDA", "USDA Grade"), &frmRUVX::mnuUSDA_Click);
  Separator(mnuHelp, "trash1");
  on(mnuCheckUpdate = Item(mnuHelp, "mnuCheckUpdate", "Check for update"), &frmRUVX::mnuCheckUpdate_Click);
  on(mnuHelpAbout = Item(mnuHelp, "mnuHelpAbout", "&About RUVX"), &frmRUVX::mnuHelpAbout_Click);
}

// ---- File ----

QWidget* frmRUVX::NewGrowingWindow() {
  QWidget* window = makeGrowingWindow ? makeGrowingWindow() : MakeGrowingWindow(*this);
  if (!window) return nullptr;
  // A window that did not place itself goes into the document area here.
  if (!qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
    window->setAttribute(Qt::WA_DeleteOnClose);
    mdiArea->addSubWindow(window);
  }
  window->show();
  return window;
}

void frmRUVX::mFileNew_Click() {
  PendingFilePath.clear();
  if (QWidget* window = NewGrowingWindow()) window->setWindowTitle("Growing/Finishing cattle (UNSAVED)");
}

void frmRUVX::mFileOpen_Click() {
  if (OpenByNameFlag) {
    OpenByNameFlag = false;
  } else {
    PendingFilePath.clear();
    ui::FileRequest request;
    request.title = "Open RUVX File";
    request.filter = "All Files (*.*)|*.*|RVX Files (*.RVX)|*.RVX";
    request.filterIndex = 2;
    // No folder named: the dialog starts in the current document's folder.
    const std::optional<std::string> chosen = ChosenFileBytes(ui::FileDialog(request));
    if (!chosen) return;
    PendingFilePath = *chosen;
  }
  std::string errText;
  if (FileExistsOrFind(PendingFilePath, false, errText)) OpenPendingDocument();
  // A path that opened nothing must not wait for the next Load of some other window.
  PendingFilePath.clear();
}

void frmRUVX::OpenPendingDocument() {
  // Every road to a document passes here: a refusal gives its true reason.
  const std::string refusal = DocumentRefusal(PendingFilePath);
  if (refusal.empty()) NewGrowingWindow();
  // Forgotten either way, so that no window's Load or Save later takes it for its own document;
  // a refusal is said at once, while the user still knows which file was meant.
  PendingFilePath.clear();
  if (refusal == kNotAGrowingDocument) ui::MsgBox(kNotAGrowingDocument, ui::Buttons::OK, ui::Icon::Information);
  else if (!refusal.empty()) ui::MsgBox(QString::fromStdString(refusal), ui::Buttons::OK, ui::Icon::Critical);
}

void frmRUVX::mnurecreatemdb_Click() { RecreateDatabaseCommand(programFolder); }

void frmRUVX::mFileSave_Click() { QueueAccessKey('S'); }
void frmRUVX::FileSaveAs_Click() { QueueAccessKey('A'); }
void frmRUVX::mFileLoad_Click() { QueueAccessKey('O'); }
void frmRUVX::mFilePrint_Click() { QueueAccessKey('I'); }

void frmRUVX::mFilePrintSetup_Click() { ui::PrinterDialog(); }

void frmRUVX::mFileQuit_Click() { close(); }

// ---- Report > Print ----

QWidget* frmRUVX::CurrentDocumentWindow() const {
  auto isDocument = [](const QMdiSubWindow* sub) {
    return sub && sub->widget() && sub->widget()->findChild<QTabWidget*>("SSTab1");
  };
  if (QMdiSubWindow* active = mdiArea->activeSubWindow(); isDocument(active)) return active->widget();
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList(QMdiArea::ActivationHistoryOrder);
  for (auto it = windows.rbegin(); it != windows.rend(); ++it)
    if (isDocument(*it)) return (*it)->widget();
  return nullptr;
}

bool frmRUVX::SelectTab(QWidget* document, const char* tabControl, int tab) {
  auto* tabs = document->findChild<QTabWidget*>(tabControl);
  if (!tabs || tab >= tabs->count()) return false;
  tabs->setCurrentIndex(tab);
  return true;
}

bool frmRUVX::PrintTabs(int outerTab, const char* inner, int innerTab) {
  // The document window is found by the program, not by the keyboard focus: right after a
  // dialog closed the focus is in no document window, and a press sent to the focus was lost.
  QWidget* document = CurrentDocumentWindow();
  if (!document) {
    ui::MsgBox(kNoDocumentToPrint, ui::Buttons::OK, ui::Icon::Information);
    return false;
  }
  SelectTab(document, "SSTab1", outerTab);
  if (inner) SelectTab(document, inner, innerTab);
  QueueAccessKeyFor(document, 'I');
  return true;
}

void frmRUVX::mReportPrintInput_Click() { PrintTabs(0, "SSTab2", 0); }
void frmRUVX::mReportPrintGrowth_Click() { PrintTabs(0, "SSTab2", 1); }
void frmRUVX::mReportPrintReports_Click() { PrintTabs(0, "SSTab2", 2); }
void frmRUVX::mReportPrintResults_Click() { PrintTabs(1, "SSTab3", 0); }
void frmRUVX::mReportPrintOptions_Click() { PrintTabs(1, "SSTab3", 1); }
void frmRUVX::mReportPrintEconomics_Click() { PrintTabs(2, nullptr, 0); }
void frmRUVX::mReportPrintEnvironment_Click() { PrintTabs(3, nullptr, 0); }

void frmRUVX::mnuReportPrintEconEnviron_Click() {
  BatchPrinting = true;
  // Each Print runs when the queued key is worked off, adding its page to the open job.
  if (PrintTabs(2, nullptr, 0)) {
    LetEventsThrough();
    PrintTabs(3, nullptr, 0);
    LetEventsThrough();
  }
  BatchPrinting = false;
  try {
    ui::EndPrintJob();
  } catch (const rt::Error&) {
    // A step that fails is passed over.
  }
}

// ---- Tools ----

void frmRUVX::mnuCompactDatabase_Click() { CompactDatabaseCommand(); }

void frmRUVX::mnuNotes_Click() {
  auto* notes = new frmInfo();
  notes->SetTitle("Notes editor");
  notes->Check1->setChecked(true);
  notes->Check2->setChecked(true);
  notes->show();
}

void frmRUVX::mnuOpenTextFile_Click() {
  ui::FileRequest request;
  request.title = "Open Text File";
  request.filter = "All Files (*.*)|*.*|Text Files (*.TXT)|*.TXT";
  request.filterIndex = 2;
  request.initialFolder = ui::FileNameText(DataFolder());
  const std::optional<std::string> chosen = ChosenFileBytes(ui::FileDialog(request));
  if (!chosen) return;
  std::string path = *chosen;
  std::string errText;
  if (FileExistsOrFind(path, false, errText)) ShowInTextEditor(path);
}

void frmRUVX::MEAndNEConv_Click() { frmMEandNE::ShowModal(this); }
void frmRUVX::mnuInterpol_Click() { frmInterpolation::ShowShared(); }
void frmRUVX::ShowImplStratMenu_Click() { ShowImplantStrategies(); }

void frmRUVX::ShowBackCalc_Click() { ShowBackCalc->toggle(); }

bool frmRUVX::ShowBackgroundCalculation() const { return ShowBackCalc->isChecked(); }

// ---- Window ----

void frmRUVX::Arrange(int code) {
  if (code == 0) {
    mdiArea->cascadeSubWindows();
    return;
  }
  QList<QMdiSubWindow*> windows;
  for (QMdiSubWindow* w : mdiArea->subWindowList())
    if (w->isVisible() && !w->isMinimized()) windows.push_back(w);
  if (windows.isEmpty()) return;
  const QRect area = mdiArea->viewport()->rect();
  const int n = static_cast<int>(windows.size());
  for (int i = 0; i < n; ++i) {
    if (windows[i]->isMaximized()) windows[i]->showNormal();
    if (code == 2) {  // side by side
      const int width = area.width() / n;
      windows[i]->setGeometry(i * width, 0, width, area.height());
    } else {  // one above the other
      const int height = area.height() / n;
      windows[i]->setGeometry(0, i * height, area.width(), height);
    }
  }
}

void frmRUVX::FillWindowList() {
  for (QAction* action : windowListActions_) {
    mWindow->removeAction(action);
    action->deleteLater();
  }
  windowListActions_.clear();
  const QList<QMdiSubWindow*> windows = mdiArea->subWindowList();
  if (windows.isEmpty()) return;
  windowListActions_.push_back(mWindow->addSeparator());
  int number = 0;
  for (QMdiSubWindow* w : windows) {
    ++number;
    QString caption = w->windowTitle();
    QAction* action = mWindow->addAction((number < 10 ? "&" : "") + QString::number(number) + " " +
                                         caption.replace("&", "&&"));
    action->setCheckable(true);
    action->setChecked(w == mdiArea->activeSubWindow());
    // A document closed while the menu is open is gone by the time its item is chosen.
    connect(action, &QAction::triggered, this, [this, w = QPointer<QMdiSubWindow>(w)] {
      if (w) mdiArea->setActiveSubWindow(w);
    });
    windowListActions_.push_back(action);
  }
}

// ---- Help ----

// Both show a page in the web browser; where none can, they say so and where the help file is.
void frmRUVX::mHelpHelp_Click() {
  const QString help = HelpFilePath();
  // Where the program's folder cannot be named, no file of the shown name stands in for it.
  if (FileBesideProgram(kHelpFileName).empty() || !QFileInfo(help).isFile()) {
    ui::MsgBox(QString(kNoHelpFile).arg(help), ui::Buttons::OK, ui::Icon::Exclamation);
    return;
  }
  if (!OpenInWebBrowser(help)) ui::MsgBox(QString(kNoBrowserForHelp).arg(help), ui::Buttons::OK, ui::Icon::Exclamation);
}

void frmRUVX::mnuweb_Click() {
  const QString address = WebSiteAddress();
  if (!OpenInWebBrowser(address))
    ui::MsgBox(QString(kNoBrowserForWebSite).arg(HelpFilePath(), address), ui::Buttons::OK, ui::Icon::Exclamation);
}

void frmRUVX::mnuUSDA_Click() {
  frmUSDA::Shared().show();
  frmUSDA::Shared().raise();
}

void frmRUVX::mnuCheckUpdate_Click() { CheckForUpdate(); }

void frmRUVX::mnuHelpAbout_Click() {
  frmAbout::Shared().show();
  frmAbout::Shared().raise();
}

// ---- DropFile ----

void frmRUVX::DropFile(QPlainTextEdit* box, const std::string& path) {
  if (!ui::CarriedWhole(ui::FileNameText(path))) return;  // no file this program can name
  QFile file(ui::FileNameText(path, ui::NameUse::Opened));
  if (!file.open(QIODevice::ReadOnly)) return;  // nothing to append
  QString collected;
  while (!file.atEnd() && collected.size() <= kDropFileLimit) {
    // A line longer than the limit is cut there: the rest would be read only to be left out.
    QByteArray line = file.readLine(kDropFileLimit + 2);
    while (!line.isEmpty() && (line.back() == '\n' || line.back() == '\r')) line.chop(1);
    if (!collected.isEmpty()) collected += "\n";
    collected += QString::fromLocal8Bit(line);
  }
  QTextCursor cursor = box->textCursor();
  cursor.movePosition(QTextCursor::End);
  box->setTextCursor(cursor);
  box->insertPlainText(collected);
}

}  // namespace ruvx
