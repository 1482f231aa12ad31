// The main window: the multiple-document frame of the program, its start-up as the one running
// copy, the hand-over of documents from other copies and from dropped files, its menus and
// their commands, the recent-files list, and its shut-down.
#pragma once

#include <QMainWindow>
#include <array>
#include <functional>
#include <string>

class QAction;
class QMdiArea;
class QMenu;
class QPushButton;
class QPlainTextEdit;

namespace ruvx {

class RunningCopyServer;

class frmRUVX : public QMainWindow {
  Q_OBJECT
 public:
  explicit frmRUVX(QWidget* parent = nullptr);
  ~frmRUVX() override;

  // The program's one main window, through which the document windows reach it; nullptr while
  // there is none.
  static frmRUVX* Instance();

  // The whole start-up, in order. False when this copy is to end without showing: its command
  // line went to the running copy, or the user chose not to open a second copy.
  bool StartUp(const std::string& commandLine);

  // Opens a document by path through File > Open, which takes PendingFilePath in place of its
  // file dialog when OpenByNameFlag is set.
  void OpenFileByName(const std::string& path);
  // Opens the document a command line names, this copy's own (`handedOver` false) or another's
  // handed over, made whole by the copy that was started: a name of no file is told, as is a
  // handed-over command line that names no document (the ration-information option alone).
  void OpenFromCommandLine(const std::string& name, bool handedOver);

  // Brings this window to the front, restoring it when minimised.
  void ActivateWindow();

  // The start-up's size and place: 12000 x 10000 twips in the middle of the screen, inside the
  // screen's free area.
  void PlaceCentred();
  // A document window of `size` is to open: the window grows, as far as the screen's free area
  // allows, until its document area holds it. Returns the room the document area then has.
  QSize MakeRoomFor(QSize size);

  // ---- recent files ----
  void GetRecentFiles();
  void WriteRecentFiles(const std::string& path);
  bool OnRecentFilesList(const std::string& path) const;
  // Adds a loaded or saved document's path unless it is listed, then refreshes the menu.
  void UpdateFileMenu(const std::string& path);
  // The path shown by recent item k (0 to 9).
  std::string RecentFileCaption(int k) const;

  // True while Tools > "&Show background calculation" is ticked.
  bool ShowBackgroundCalculation() const;

  // Appends the text of a text file to `box`, as the file-drop helper of text boxes does.
  static void DropFile(QPlainTextEdit* box, const std::string& path);

  // Makes a new growing/finishing window inside the frame and shows it; the window takes
  // PendingFilePath when it starts. nullptr when no window could be made.
  QWidget* NewGrowingWindow();
  // What makes the growing/finishing window; tests put a plain window in its place.
  std::function<QWidget*()> makeGrowingWindow;

  // How long a hand-over waits for the running copy's acknowledgement.
  int handOverTimeoutMs = 5000;
  // The program's own folder, where the template database lies.
  std::string programFolder;

  QMdiArea* mdiArea = nullptr;
  // The hidden marker: its text carries a handed-over path to its click handler.
  QWidget* Picture1 = nullptr;
  QPushButton* PrevInstance = nullptr;

  // Menus and items, named as the command surface names them.
  QMenu* mFile = nullptr;
  QAction* mFileNew = nullptr;
  QAction* mFileOpen = nullptr;
  QAction* mnurecreatemdb = nullptr;
  QAction* mFileSave = nullptr;
  QAction* FileSaveAs = nullptr;
  QAction* mFileLoad = nullptr;
  QAction* mFilePrintSetup = nullptr;
  QAction* mFilePrint = nullptr;
  QAction* mnuClearRecent = nullptr;
  QMenu* mnuRecentFiles = nullptr;
  std::array<QAction*, 10> mnuRecentFileName{};
  QAction* mFileQuit = nullptr;
  QMenu* mReport = nullptr;
  QMenu* mReportPrint = nullptr;
  QMenu* mGroup = nullptr;
  QAction* mReportPrintInput = nullptr;
  QAction* mReportPrintGrowth = nullptr;
  QAction* mReportPrintReports = nullptr;
  QMenu* mIndividual = nullptr;
  QAction* mReportPrintResults = nullptr;
  QAction* mReportPrintOptions = nullptr;
  QAction* mReportPrintEconomics = nullptr;
  QAction* mReportPrintEnvironment = nullptr;
  QAction* mnuReportPrintEconEnviron = nullptr;
  QMenu* mnuTools = nullptr;
  QAction* mnuCompactDatabase = nullptr;
  QAction* mnuNotes = nullptr;
  QAction* mnuOpenTextFile = nullptr;
  QAction* MEAndNEConv = nullptr;
  QAction* mnuInterpol = nullptr;
  QAction* ShowImplStratMenu = nullptr;
  QAction* ShowBackCalc = nullptr;
  QMenu* mWindow = nullptr;
  QMenu* mWindowsArrange = nullptr;
  QAction* mWindowArrangeVertical = nullptr;
  QAction* mWindowArrangeHorizontal = nullptr;
  QAction* mWindowArrangeCascade = nullptr;
  QMenu* mnuHelp = nullptr;
  QAction* mHelpHelp = nullptr;
  QAction* mnuweb = nullptr;
  QAction* mnuUSDA = nullptr;
  QAction* mnuCheckUpdate = nullptr;
  QAction* mnuHelpAbout = nullptr;

  // ---- command handlers, one per menu item ----
  void mFileNew_Click();
  void mFileOpen_Click();
  void mnurecreatemdb_Click();
  void mFileSave_Click();
  void FileSaveAs_Click();
  void mFileLoad_Click();
  void mFilePrintSetup_Click();
  void mFilePrint_Click();
  void mnuClearRecent_Click();
  void mnuRecentFileName_Click(int index);
  void mFileQuit_Click();
  void mReportPrintInput_Click();
  void mReportPrintGrowth_Click();
  void mReportPrintReports_Click();
  void mReportPrintResults_Click();
  void mReportPrintOptions_Click();
  void mReportPrintEconomics_Click();
  void mReportPrintEnvironment_Click();
  void mnuReportPrintEconEnviron_Click();
  void mnuCompactDatabase_Click();
  void mnuNotes_Click();
  void mnuOpenTextFile_Click();
  void MEAndNEConv_Click();
  void mnuInterpol_Click();
  void ShowImplStratMenu_Click();
  void ShowBackCalc_Click();
  void Arrange(int code);  // 0 cascade, 1 one above the other, 2 side by side
  void mHelpHelp_Click();
  void mnuweb_Click();
  void mnuUSDA_Click();
  void mnuCheckUpdate_Click();
  void mnuHelpAbout_Click();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void CreateMenus();
  void FillWindowList();
  void PrevInstance_Click();
  void ReceiveHandOver(const QString& message);
  // Opens PendingFilePath in a new growing/finishing window when it is a growing document, and
  // says that it is not one otherwise. PendingFilePath is empty afterwards.
  void OpenPendingDocument();
  // "File '<name>' not found!", for a file named to be opened that is not there.
  static void SayFileNotFound(const QString& shown);
 public:
  // The growing/finishing window the user works in: the active one, or the one last active while
  // the focus is in another window (a dialog just closed, a tool window); nullptr when none is
  // open.
  QWidget* CurrentDocumentWindow() const;

 private:
  // Selects tabs of the current document window and prints: tab of SSTab1, then of `inner`.
  // False, after saying so, when no document window is open.
  bool PrintTabs(int outerTab, const char* inner, int innerTab);
  static bool SelectTab(QWidget* document, const char* tabControl, int tab);

  RunningCopyServer* runningCopy_ = nullptr;
  QList<QAction*> windowListActions_;
};

}  // namespace ruvx
