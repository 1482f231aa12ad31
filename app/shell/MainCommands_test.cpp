// The main window's menus and commands, driven as a user would through scripted prompts, with
// plain stand-ins for the growing/finishing window where only its buttons and tabs matter.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <sys/resource.h>

#include "app/growing/frmGrow.h"
#include "app/shell/AccessKeys.h"
#include "app/shell/DocumentOpening.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/UserSettings.h"
#include "app/shell/frmAbout.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmUSDA.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"
#include "sysfolder/SystemFolder.h"

namespace {

using ruvx::frmRUVX;

// Only the parts of a growing/finishing window that the main window reaches: the four buttons
// it presses by access key and the tab controls it sets before printing.
class FakeDocument : public QWidget {
 public:
  FakeDocument() {
    auto* layout = new QVBoxLayout(this);
    // The order of the captions fixes the indexes that the report tests expect: 0 is Group
    // Management, 2 is Economics, 3 is Environment, and 4, Settings, serves there as a starting
    // point that no report item selects.
    SSTab1 = Tabs("SSTab1", {"Group Management", "Individual Management", "Economics", "Environment", "Settings"});
    SSTab2 = Tabs("SSTab2", {"Inputs", "Simulation", "Report"});
    SSTab3 = Tabs("SSTab3", {"Simulation Result", "&Simulation Settings"});
    for (QTabWidget* t : {SSTab1, SSTab2, SSTab3}) layout->addWidget(t);
    for (const char* caption : {"L&oad", "&Save", "&As", "Pr&int", "&Close"}) {
      auto* button = new QPushButton(caption, this);
      layout->addWidget(button);
      // `caption` is copied as a pointer to a string literal, so it stays valid for clicks that
      // come long after the loop has ended.
      QObject::connect(button, &QPushButton::clicked, [this, caption] {
        pressed.push_back(caption);
        if (QString(caption) == "Pr&int") Print();
      });
    }
    field = new QPlainTextEdit(this);
    layout->addWidget(field);
  }
  // Records the selected tabs, and prints a page that ends the job unless batch printing.
  void Print() {
    // The tabs are noted at the moment of printing, so a command that selects a tab only after its
    // print shows up as a wrong triple.
    printed.push_back({SSTab1->currentIndex(), SSTab2->currentIndex(), SSTab3->currentIndex()});
    // The last argument is true outside batch printing and ends the job with this page. In a batch
    // the job stays open for further pages, and whoever set `BatchPrinting` has to end it.
    ui::PrintText(SSTab1->tabText(SSTab1->currentIndex()), QFont("Courier New", 10), !ruvx::BatchPrinting);
  }

  QTabWidget* SSTab1;
  QTabWidget* SSTab2;
  QTabWidget* SSTab3;
  QPlainTextEdit* field;
  // Captions in click order with their ampersands kept, so tests compare against "&Save" and not
  // "Save".
  std::vector<QString> pressed;
  // One entry for each Print, holding the current indexes of SSTab1, SSTab2 and SSTab3 in that
  // order.
  std::vector<std::array<int, 3>> printed;

 private:
  // The object name is set to the member's name because, from outside this class, it is what tells
  // the three tab widgets apart. `addTab` takes ownership of each blank page.
  QTabWidget* Tabs(const char* name, std::initializer_list<const char*> captions) {
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(name);
    for (const char* caption : captions) tabs->addTab(new QWidget(), caption);
    return tabs;
  }
};

// Runs a real main window whose document windows are replaced by FakeDocument. A test triggers a
// command, then reads `made_` for the path each new window was given and `docs_` for what was
// pressed or printed in it.
class MainCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    // These three are globals that outlive a test, so a path or flag left by an earlier test would
    // otherwise steer the next one.
    ruvx::PendingFilePath.clear();
    ruvx::OpenByNameFlag = false;
    ruvx::BatchPrinting = false;
    QDir().mkpath(home_.dataFolder());
    // `PendingFilePath` is copied here, while the window is being made, because the tests expect
    // it to be empty again once the command has returned. `docs_` only observes the windows; it
    // does not delete them.
    w_.makeGrowingWindow = [this] {
      made_.push_back(ruvx::PendingFilePath);
      auto* doc = new FakeDocument();
      docs_.push_back(doc);
      return doc;
    };
    w_.show();
  }
  void TearDown() override {
    // The windows are closed and queued work is run while the fixture's members still exist. Left
    // to the destructors, `docs_` and `made_` would already be gone when `w_` is destroyed.
    w_.mdiArea->closeAllSubWindows();
    QCoreApplication::processEvents();
  }

  // Missing parent folders are created, so `name` may contain a subfolder, as in "My Notes/...".
  // The local QFile closes when the function returns, which puts the whole content on disk before
  // the caller uses the path.
  QString Write(const QString& name, const QByteArray& content) {
    const QString path = home_.file(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
  }
  // Makes the document window `doc` active with the keyboard focus inside it.
  void Focus(FakeDocument* doc) {
    // Activation goes from the outside in: main window, then document window, then the field. The
    // final event round lets the focus change take effect before a test relies on it.
    w_.activateWindow();
    QApplication::setActiveWindow(&w_);
    // The area wraps each document in a QMdiSubWindow, which is therefore the document's parent
    // and the object that has to be made active.
    w_.mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(doc->parentWidget()));
    doc->field->setFocus();
    QCoreApplication::processEvents();
  }

  // The application comes before any window of the fixture.
  struct App {
    // Members are constructed before SetUp runs, so the call there would come too late for `w_`: a
    // widget cannot be built without an application. `app_` has to stay the first member.
    App() { ui::QtTestApp(); }
  } app_;
  // Declared before `w_`, so the test's own folder exists when the main window is constructed and
  // is still there while it is destroyed.
  ruvx::TestHome home_;
  frmRUVX w_;
  std::vector<std::string> made_;
  std::vector<FakeDocument*> docs_;
};

// Only the first field decides, and it is compared whole, without regard to case, quotes or
// surrounding blanks. So `   "gRoWiNg" , 2` opens, while "Growing2" and a file with "Growing" as
// its second field are refused.
TEST_F(MainCommands, OpenMakesAWindowOnlyForAGrowingFirstFieldAndSaysWhyItRefused) {
  struct Case {
    const char* name;
    QByteArray content;
    bool opens;
  };
  const Case cases[] = {
      {"designed.RVX", "\"Growing\",\"1.0.30\"\r\n12,3\r\n", true},
      {"upper.RVX", "GROWING,1\n", true},
      {"lower.rvx", "\"growing\"\n", true},
      {"blanks.RVX", "   \"gRoWiNg\" , 2\n", true},
      {"unquoted blanks.RVX", "  Growing  ,2\n", true},
      {"longer.RVX", "\"Growing2\",\"1.0\"\n", false},
      {"other.RVX", "\"Feeding\",\"Growing\"\n", false},
      {"empty.RVX", "", false},
      {"binary.RVX", QByteArray("\x00\x01\x02", 3), false},
  };
  for (const Case& c : cases) {
    made_.clear();
    const QString path = Write(c.name, c.content);
    // A new script for each case keeps the messages apart, so the count of one below belongs to
    // this file alone.
    ui::PromptScript script;
    script.choose(path);
    w_.mFileOpen_Click();
    EXPECT_EQ(made_.size(), c.opens ? 1u : 0u) << c.name;
    if (c.opens && !made_.empty()) {
      EXPECT_EQ(made_[0], path.toStdString()) << c.name;
    }
    if (c.opens) {
      EXPECT_TRUE(script.messages().empty()) << c.name;
    } else {
      ASSERT_EQ(script.messages().size(), 1u) << c.name;
      EXPECT_EQ(script.messages()[0], "The file you are trying to load is not for Growing/Finishing Cattle.");
    }
    // No path waits for a later Load, whether a window took it or not.
    EXPECT_TRUE(ruvx::PendingFilePath.empty()) << c.name;
  }
  // A handed-over path and a recent file are refused in the same words.
  const QString text = Write("feedlot_export.txt", "Pen,Animal,Weight\r\n12,7,280\r\n");
  // Road 0 hands the path over directly. Road 1 first enters it in the recent files and then
  // clicks entry 0, which is where the newest file must stand.
  for (int road = 0; road < 2; ++road) {
    made_.clear();
    ui::PromptScript script;
    if (road == 0) {
      w_.OpenFileByName(text.toStdString());
    } else {
      w_.UpdateFileMenu(text.toStdString());
      w_.mnuRecentFileName_Click(0);
    }
    EXPECT_TRUE(made_.empty()) << road;
    EXPECT_EQ(script.messages(), std::vector<QString>{"The file you are trying to load is not for Growing/Finishing Cattle."})
        << road;
    EXPECT_TRUE(ruvx::PendingFilePath.empty()) << road;
  }
  ui::PromptScript script;
  script.choose(home_.file("missing.RVX"));
  w_.mFileOpen_Click();
  const ui::FileRequest asked = script.last().file;
  EXPECT_EQ(asked.title, "Open RUVX File");
  EXPECT_EQ(asked.filter, "All Files (*.*)|*.*|RVX Files (*.RVX)|*.RVX");
  // The index counts from 1: the filter holds two pairs, and 2 picks "RVX Files (*.RVX)".
  EXPECT_EQ(asked.filterIndex, 2);
  // No document window holds a document: the folder the last file was chosen in.
  EXPECT_EQ(asked.initialFolder, QFileInfo(home_.file(cases[std::size(cases) - 1].name)).absolutePath());
  EXPECT_EQ(asked.fileName, "");
}

TEST_F(MainCommands, CancelledOpenAndMissingFilesOpenNothing) {
  // A stale path is planted so that the cancelled Open has something to clear. If it survived, the
  // File > New further down would hand "left over" to its window and `made_[0]` would not be
  // empty.
  ruvx::PendingFilePath = "left over";
  {
    ui::PromptScript script;
    script.choose("");
    w_.mFileOpen_Click();
    EXPECT_TRUE(ruvx::PendingFilePath.empty());
  }
  w_.OpenFileByName(home_.file("nowhere.RVX").toStdString());
  // The flag must be down again even though the file was not found, or later commands would run as
  // if a path were still being handed over.
  EXPECT_FALSE(ruvx::OpenByNameFlag);
  EXPECT_TRUE(made_.empty());
  EXPECT_TRUE(ruvx::PendingFilePath.empty());
  // File > New after an Open that opened nothing still gives an empty, unsaved window.
  w_.mFileNew_Click();
  ASSERT_EQ(made_.size(), 1u);
  EXPECT_EQ(made_[0], "");
  EXPECT_EQ(w_.mdiArea->subWindowList().size(), 1);
  // FakeDocument sets no title of its own, so this text has to come from the main window's side.
  EXPECT_EQ(docs_[0]->windowTitle(), "Growing/Finishing cattle (UNSAVED)");
}

// The cases fix the reading rules: a comma inside quotes belongs to the field, leading line ends
// and blanks are skipped, blanks before the comma are dropped ("last , x" gives "last"), and an
// unclosed quote runs to the end of the file.
TEST(DocumentOpening, FirstFieldIsReadAsTheSequentialReaderTakesIt) {
  ruvx::TestHome home;
  struct Case {
    QByteArray content;
    const char* field;
  } cases[] = {{"\"Growing\",\"1.0\"", "Growing"},
               {"Growing,1", "Growing"},
               {"  \"two words, one field\",3", "two words, one field"},
               {"\n\n  last , x", "last"},
               {"\"unclosed", "unclosed"}};
  for (const auto& c : cases) {
    QFile file(home.file("f.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.content);
    // Closing writes out what QFile still buffers; without it the reader could find an empty file.
    file.close();
    std::string field;
    EXPECT_TRUE(ruvx::ReadFirstField(home.file("f.txt").toStdString(), field)) << c.content.toStdString();
    EXPECT_EQ(field, c.field);
  }
  std::string field;
  EXPECT_FALSE(ruvx::ReadFirstField(home.file("none.txt").toStdString(), field));
  {
    // A file of a gigabyte without a line end is judged by its first bytes: the memory taken
    // stays small, and the first field is cut where the read ends.
    QFile file(home.file("long.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("Growing");
    ASSERT_TRUE(file.resize(qint64{1} << 30));  // the rest a hole that reads as bytes of 0
    file.close();
    rusage before{}, after{};
    // `ru_maxrss` is the highest memory use the process has ever reached, counted in kilobytes on
    // Linux. The difference thus shows only growth beyond earlier peaks; reading the whole
    // gigabyte would far exceed the 32 * 1024 allowed.
    getrusage(RUSAGE_SELF, &before);
    EXPECT_TRUE(ruvx::ReadFirstField(home.file("long.txt").toStdString(), field));
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes more at the peak";
    // The bytes of 0 are neither comma nor line end, so the field runs on to the last byte read.
    // It begins with "Growing" but is longer than that word, which is why the file is not taken
    // for a growing document.
    EXPECT_EQ(field.size(), static_cast<size_t>(ruvx::kFirstReadBytes));
    EXPECT_FALSE(ruvx::IsGrowingDocument(home.file("long.txt").toStdString()));
    QFile::remove(home.file("long.txt"));
  }
  EXPECT_FALSE(ruvx::ReadFirstField(home.path().toStdString(), field));  // a folder
}

// Actions are looked up by object name, so renaming one breaks this test even if the menu looks
// the same. An empty `{}` in the table demands that the item has no shortcut, and "&&" is Qt's way
// to show a plain ampersand.
TEST_F(MainCommands, MenusCarryTheirCaptionsAccessKeysAndShortcuts) {
  struct Item {
    const char* name;
    const char* caption;
    QKeySequence shortcut;
  };
  const Item items[] = {
      {"mFileNew", "&New", QKeySequence("Ctrl+N")},
      {"mFileOpen", "&Open", QKeySequence("Ctrl+O")},
      {"mnurecreatemdb", "&Recreate MDB", QKeySequence("Ctrl+R")},
      {"mFileSave", "&Save", QKeySequence("Ctrl+S")},
      {"FileSaveAs", "Save &as", {}},
      {"mFileLoad", "&Load", QKeySequence("Ctrl+L")},
      {"mFilePrintSetup", "Printer &setup", {}},
      {"mFilePrint", "&Print", QKeySequence("Ctrl+P")},
      {"mnuClearRecent", "Clear recent", {}},
      {"mFileQuit", "&Quit", QKeySequence("Ctrl+Q")},
      {"mReportPrintInput", "&Input", {}},
      {"mReportPrintGrowth", "&Growth simulation", {}},
      {"mReportPrintReports", "&Reports", {}},
      {"mReportPrintResults", "&Results", {}},
      {"mReportPrintOptions", "&Options", {}},
      {"mReportPrintEconomics", "&Economics", {}},
      {"mReportPrintEnvironment", "En&vironment", {}},
      {"mnuReportPrintEconEnviron", "E&conomics && Environment", {}},
      {"mnuCompactDatabase", "&Compact database", {}},
      {"mnuNotes", "&Notes editor", {}},
      {"mnuOpenTextFile", "&Open text file", {}},
      {"MEAndNEConv", "&ME and NE conversion", {}},
      {"mnuInterpol", "Interpolation and &Regression", {}},
      {"ShowImplStratMenu", "Show &implant strategy table", {}},
      {"ShowBackCalc", "&Show background calculation", {}},
      {"mWindowArrangeVertical", "&Vertical", {}},
      {"mWindowArrangeHorizontal", "&Horizontal", {}},
      {"mWindowArrangeCascade", "&Cascade", {}},
      {"mHelpHelp", "&Help", {}},
      {"mnuweb", "&Web site", {}},
      {"mnuUSDA", "USDA Grade", {}},
      {"mnuCheckUpdate", "Check for update", {}},
      {"mnuHelpAbout", "&About RUVX", {}},
  };
  for (const Item& item : items) {
    auto* action = w_.findChild<QAction*>(item.name);
    ASSERT_NE(action, nullptr) << item.name;
    EXPECT_EQ(action->text(), item.caption) << item.name;
    EXPECT_EQ(action->shortcut(), item.shortcut) << item.name;
  }
  QStringList bar;
  for (QAction* menu : w_.menuBar()->actions()) bar << menu->text();
  EXPECT_EQ(bar, QStringList({"&File", "&Report", "&Tools", "&Window", "&Help"}));
  QStringList file;
  // Separators are written as "-", so the groups of the File menu are checked along with the order
  // of its items.
  for (QAction* a : w_.mFile->actions()) file << (a->isSeparator() ? "-" : a->text());
  EXPECT_EQ(file, QStringList({"&New", "&Open", "&Recreate MDB", "-", "&Save", "Save &as", "&Load", "-",
                               "Printer &setup", "&Print", "-", "Clear recent", "Recent files", "-", "&Quit"}));
  QStringList print;
  // Only direct entries are listed. Input, Growth simulation, Reports, Results and Options are not
  // among them, though the table above finds their actions within the window.
  for (QAction* a : w_.mReportPrint->actions()) print << a->text();
  EXPECT_EQ(print, QStringList({"&Group management", "&Individual management", "&Economics", "En&vironment",
                                "E&conomics && Environment"}));
  // The ten places for recent files exist before this test has opened any file.
  EXPECT_EQ(w_.mnuRecentFiles->actions().size(), 10);
}

TEST(AccessKeys, PressTheDocumentsButtonNotTheTabThatSharesItsLetter) {
  ui::QtTestApp();
  // Pressing "Pr&int" makes the fake print, so the program's printer is pointed at a temporary PDF
  // and no real printer is involved.
  ui::ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ui::ProgramPrinter().setOutputFileName(QDir::temp().filePath("ruvx-access-keys.pdf"));
  FakeDocument doc;
  for (auto [letter, caption] : {std::pair{'S', "&Save"}, {'A', "&As"}, {'O', "L&oad"}, {'I', "Pr&int"}}) {
    doc.pressed.clear();
    doc.printed.clear();
    ruvx::BatchPrinting = true;  // leaves the fake's page unprinted until the job ends
    // The starting point is the text field, not the document, so the search has to find the button
    // from a widget deeper in the same window. The click has happened by the time the call
    // returns, as `pressed` is read at once.
    EXPECT_TRUE(ruvx::PressAccessKey(doc.field, letter));
    EXPECT_EQ(doc.pressed, std::vector<QString>{caption});
  }
  ruvx::BatchPrinting = false;
  // The page printed in batch mode left the job open; it is ended here so that the PDF is finished
  // before it is removed.
  ui::EndPrintJob();
  QFile::remove(QDir::temp().filePath("ruvx-access-keys.pdf"));
  // False means that nothing was pressed, either because no button has the letter or because there
  // is no widget to start from.
  EXPECT_FALSE(ruvx::PressAccessKey(doc.field, 'Z'));
  EXPECT_FALSE(ruvx::PressAccessKey(nullptr, 'S'));
}

TEST_F(MainCommands, KeystrokeCommandsPressTheFocusedDocumentsButtons) {
  w_.mFileNew_Click();
  ASSERT_EQ(docs_.size(), 1u);
  Focus(docs_[0]);
  // The commands work on whatever has the focus, so where the platform gives none there is nothing
  // to test.
  if (QApplication::focusWidget() != docs_[0]->field) GTEST_SKIP() << "no keyboard focus on this platform";
  w_.mFileSave->trigger();
  EXPECT_TRUE(docs_[0]->pressed.empty());  // queued: the command returns first
  QCoreApplication::processEvents();
  w_.FileSaveAs->trigger();
  w_.mFileLoad->trigger();
  // Both commands are queued by now, and one round of events runs them in the order they were
  // triggered.
  QCoreApplication::processEvents();
  EXPECT_EQ(docs_[0]->pressed, (std::vector<QString>{"&Save", "&As", "L&oad"}));
}

TEST_F(MainCommands, ReportPrintItemsSelectTabsThenPrint) {
  ui::ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = home_.file("report.pdf");
  ui::ProgramPrinter().setOutputFileName(pdf);
  w_.mFileNew_Click();
  FakeDocument* doc = docs_.at(0);
  // A second document, then the first made current again: the items act on the current one.
  w_.mFileNew_Click();
  Focus(doc);
  // Each item is paired with the tabs it must leave selected when Print runs. Input, for example,
  // starts from 4 / 2 / 1 and must give 0 / 0 / 1: the first two tabs move and SSTab3 stays at 1.
  struct Case {
    QAction* item;
    std::array<int, 3> tabs;  // SSTab1, SSTab2, SSTab3 when Print runs
  };
  // Each case starts from tabs 4 / 2 / 1 so that every selection shows.
  const Case cases[] = {{w_.mReportPrintInput, {0, 0, 1}},   {w_.mReportPrintGrowth, {0, 1, 1}},
                        {w_.mReportPrintReports, {0, 2, 1}}, {w_.mReportPrintResults, {1, 2, 0}},
                        {w_.mReportPrintOptions, {1, 2, 1}}, {w_.mReportPrintEconomics, {2, 2, 1}},
                        {w_.mReportPrintEnvironment, {3, 2, 1}}};
  // The keyboard focus in the document, then in another window (as right after a dialog
  // closed): the items print the current document either way.
  QWidget elsewhere;
  auto* box = new QPlainTextEdit(&elsewhere);
  for (bool focusElsewhere : {false, true}) {
    SCOPED_TRACE(focusElsewhere ? "focus in another window" : "focus in the document");
    if (focusElsewhere) {
      elsewhere.show();
      elsewhere.activateWindow();
      QApplication::setActiveWindow(&elsewhere);
      box->setFocus();
      QCoreApplication::processEvents();
    }
    for (const Case& c : cases) {
      // The tabs are set anew each time because the previous item left its own selection behind.
      doc->SSTab1->setCurrentIndex(4);
      doc->SSTab2->setCurrentIndex(2);
      doc->SSTab3->setCurrentIndex(1);
      doc->printed.clear();
      c.item->trigger();
      // The items queue their work, so the print takes place only in this round of events.
      QCoreApplication::processEvents();
      ASSERT_EQ(doc->printed.size(), 1u) << c.item->objectName().toStdString();
      EXPECT_EQ(doc->printed[0], c.tabs) << c.item->objectName().toStdString();
    }
  }
  EXPECT_TRUE(docs_.at(1)->printed.empty());

  // Economics & Environment: two pages in one job, which the command ends.
  QFile::remove(pdf);
  doc->printed.clear();
  w_.mnuReportPrintEconEnviron->trigger();
  // No events are processed between the trigger and these checks: unlike the single items, the
  // batch command prints before it returns, and by then it must have lowered the flag again.
  EXPECT_FALSE(ruvx::BatchPrinting);
  ASSERT_EQ(doc->printed.size(), 2u);
  // Index 2 is Economics and index 3 is Environment, so the order of the pages is checked too.
  EXPECT_EQ(doc->printed[0][0], 2);
  EXPECT_EQ(doc->printed[1][0], 3);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // A page object in a PDF is marked "/Type /Page", while the tree that holds the pages is marked
  // "/Type /Pages". Requiring a line end or a blank after the word keeps the tree out of the
  // count.
  EXPECT_EQ(bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page "), 2)
      << "one job of two pages";
}

TEST_F(MainCommands, ReportPrintWithoutADocumentWindowSaysSoAndPrintsNothing) {
  ui::ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = home_.file("none.pdf");
  ui::ProgramPrinter().setOutputFileName(pdf);
  ui::PromptScript script;
  w_.mnuReportPrintEconEnviron->trigger();
  w_.mReportPrintOptions->trigger();
  // The Options item only speaks up once its queued work runs; the batch item has already given
  // its message.
  QCoreApplication::processEvents();
  EXPECT_FALSE(ruvx::BatchPrinting);
  EXPECT_FALSE(QFileInfo::exists(pdf));
  // Once for each item: the batch item says it once.
  EXPECT_EQ(script.messages(),
            (std::vector<QString>(2, "There is no document window to print from. Open or create a document first.")));
}

// The notes editor opens ready for typing: what the user types is in the file Save writes.
TEST_F(MainCommands, NotesEditorTakesWhatIsTypedAndSavesIt) {
  w_.mnuNotes->trigger();
  // A QPointer becomes null if the window is deleted, so the check below and the final delete
  // never work with a dangling pointer.
  QPointer<ruvx::frmInfo> notes;
  // The command hands back no window, so the editor is searched for among the top-level widgets by
  // its tag.
  for (QWidget* top : QApplication::topLevelWidgets())
    if (auto* info = qobject_cast<ruvx::frmInfo*>(top); info && info->Tag == "Notes editor" && info->isVisible())
      notes = info;
  ASSERT_TRUE(notes);
  EXPECT_FALSE(notes->TxtInfo->isReadOnly());
  const QString typed = "Pen 12 moves to the east lot";
  for (const QChar c : typed) {
    // The key code is 0 and the character travels as the event's text, which is what the editor
    // inserts. The event goes straight to the widget, so no keyboard focus is needed.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(notes->TxtInfo, &press);
  }
  EXPECT_EQ(notes->Text(), typed);
  // The name is asked for before the click, because the save is expected to use up this very name.
  const QString file = ruvx::frmInfo::NextAutoName();
  {
    ui::PromptScript script;
    notes->Command3->click();  // "Auto name?" is ticked: no dialog
    EXPECT_TRUE(script.asked().empty());
  }
  QFile saved(file);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  // Only the end of the file is checked: a blank line, the typed text and a line end. Whatever
  // stands before that is left open here.
  EXPECT_TRUE(saved.readAll().endsWith("\r\n\r\n" + typed.toUtf8() + "\r\n"));
  // ToolsCommands counts all windows with this tag, visible or not, so one left over here would
  // spoil its count of two.
  delete notes.data();
}

TEST_F(MainCommands, ToolsCommands) {
  // Notes editor: a new notes window each time.
  w_.mnuNotes->trigger();
  w_.mnuNotes->trigger();
  int notes = 0;
  for (QWidget* top : QApplication::topLevelWidgets()) {
    auto* info = qobject_cast<ruvx::frmInfo*>(top);
    if (!info || info->Tag != "Notes editor") continue;
    ++notes;
    EXPECT_EQ(info->windowTitle(), "Notes editor");
    EXPECT_TRUE(info->Check1->isChecked());
    EXPECT_TRUE(info->Check2->isChecked());
    EXPECT_TRUE(info->isVisible());
    info->close();
  }
  EXPECT_EQ(notes, 2);

  // Open text file: the editor gets the path as one argument, only when the file exists.
  std::vector<QStringList> started;
  ruvx::SetProgramStarter([&](const QString& program, const QStringList& args) {
    started.push_back(QStringList{program} + args);
    return true;
  });
  // The blanks and quotes in the path would show up as split or altered arguments if it were
  // joined into a command line.
  const QString text = Write("My Notes/a \"b\" c.TXT", "hello\n");
  {
    ui::PromptScript script;
    // One answer for each of the three triggers: a file that exists, one that does not, and a
    // cancelled dialog. Only the first may start the editor.
    script.choose(text).choose(home_.file("gone.TXT")).choose("");
    w_.mnuOpenTextFile->trigger();
    w_.mnuOpenTextFile->trigger();
    w_.mnuOpenTextFile->trigger();
    EXPECT_EQ(script.asked()[0].file.title, "Open Text File");
    EXPECT_EQ(script.asked()[0].file.filter, "All Files (*.*)|*.*|Text Files (*.TXT)|*.TXT");
    EXPECT_EQ(script.asked()[0].file.filterIndex, 2);
    EXPECT_EQ(script.asked()[0].file.initialFolder, home_.dataFolder());
  }
  ruvx::SetProgramStarter(nullptr);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (QStringList{ruvx::TextEditorProgram(), text}));

  // Show background calculation only inverts its mark.
  EXPECT_FALSE(w_.ShowBackgroundCalculation());
  w_.ShowBackCalc->trigger();
  EXPECT_TRUE(w_.ShowBackgroundCalculation());
  w_.ShowBackCalc->trigger();
  EXPECT_FALSE(w_.ShowBackgroundCalculation());
  EXPECT_EQ(frmRUVX::Instance(), &w_);

  // The tool windows open: the interpolation window is modeless and shared.
  w_.mnuInterpol->trigger();
  QWidget* interpolation = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "frmInterpolation" && top->isVisible()) interpolation = top;
  ASSERT_NE(interpolation, nullptr);
  interpolation->close();

  // Without an update server setting the check says it could not reach one.
  {
    ui::PromptScript script;
    w_.mnuCheckUpdate->trigger();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], "Could not retrieve update information from the web server");
  }
}

TEST_F(MainCommands, HelpCommands) {
  // A search path of the test's own: a browser is there only when the test puts one there.
  QTemporaryDir bin;
  // Both variables belong to the whole process and are kept here so that the end of the test can
  // put them back.
  const QByteArray path = qgetenv("PATH"), browserSetting = qgetenv("BROWSER");
  qputenv("PATH", bin.path().toUtf8());
  qunsetenv("BROWSER");
  std::vector<std::string> opened;
  // `SetOpener` returns the opener it replaces, which is restored later. This one notes the
  // location and the state as one string, so "... 1" below means state 1.
  auto previous = fendrix::SystemFolder::SetOpener([&](const std::string& location, int32_t state) {
    opened.push_back(location + " " + std::to_string(state));
    return 42;
  });
  const QString help = ruvx::HelpFilePath();
  ASSERT_TRUE(QFileInfo(help).isFile()) << help.toStdString();
  {
    // Without a browser both say so, and where the help file is.
    ui::PromptScript script;
    w_.mHelpHelp->trigger();
    w_.mnuweb->trigger();
    EXPECT_EQ(script.messages(),
              (std::vector<QString>{"No web browser could be started to show the help.\n\nThe help is in the file\n" + help,
                                    "No web browser could be started to show the web site " +
                                        QString(ruvx::kDefaultWebSite) + ".\n\nThe help is in the file\n" + help}));
    // The lack of a browser is noticed before the opener is asked at all.
    EXPECT_TRUE(opened.empty());
  }
  QFile browser(bin.filePath("x-www-browser"));
  ASSERT_TRUE(browser.open(QIODevice::WriteOnly));
  // An empty file is enough: the browser only has to be found on the search path with the right to
  // execute, and the replaced opener keeps it from being run.
  browser.close();
  browser.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  {
    ui::PromptScript script;
    w_.mHelpHelp->trigger();
    w_.mnuweb->trigger();
    // The setting takes precedence over `kDefaultWebSite` from the next click on, and it still
    // holds for the failing opener below.
    ruvx::UserSettings()->setValue("Program/WebSite", "https://pens.example.net/help");
    w_.mnuweb->trigger();
    EXPECT_TRUE(script.messages().empty());
  }
  EXPECT_EQ(opened, (std::vector<std::string>{help.toStdString() + " 1", std::string(ruvx::kDefaultWebSite) + " 1",
                                              "https://pens.example.net/help 1"}));
  {
    // An opener that fails is said in the same words.
    fendrix::SystemFolder::SetOpener([](const std::string&, int32_t) -> int32_t { throw std::runtime_error("x"); });
    ui::PromptScript script;
    w_.mnuweb->trigger();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_TRUE(script.messages()[0].startsWith("No web browser could be started to show the web site "
                                                "https://pens.example.net/help."));
  }
  fendrix::SystemFolder::SetOpener(previous);
  qputenv("PATH", path);
  // A null value means that BROWSER was not set at all, and then it stays unset; a variable that
  // was set but empty is put back as empty.
  if (!browserSetting.isNull()) qputenv("BROWSER", browserSetting);

  w_.mnuUSDA->trigger();
  EXPECT_TRUE(ruvx::frmUSDA::Shared().isVisible());
  EXPECT_EQ(ruvx::frmUSDA::Shared().windowTitle(), "USDA Grading System");
  // The window is shared and outlives this test, so it is closed here.
  ruvx::frmUSDA::Shared().close();
  w_.mnuHelpAbout->trigger();
  EXPECT_TRUE(ruvx::frmAbout::Shared().isVisible());
  ruvx::frmAbout::Shared().cmdOK->click();
}

TEST_F(MainCommands, ArrangeTilesAndCascades) {
  w_.mFileNew_Click();
  w_.mFileNew_Click();
  const auto windows = w_.mdiArea->subWindowList();
  ASSERT_EQ(windows.size(), 2);
  w_.mWindowArrangeVertical->trigger();
  EXPECT_EQ(windows[0]->y(), windows[1]->y());
  // The 2 allows an overlap of one pixel: a left window at 0 with a width of 400 may have its
  // neighbour at 399, since 400 < 401, but not at 398.
  EXPECT_LT(windows[0]->x() + windows[0]->width(), windows[1]->x() + 2);
  w_.mWindowArrangeHorizontal->trigger();
  EXPECT_EQ(windows[0]->x(), windows[1]->x());
  EXPECT_LT(windows[0]->y() + windows[0]->height(), windows[1]->y() + 2);
  w_.mWindowArrangeCascade->trigger();
  EXPECT_NE(windows[0]->pos(), windows[1]->pos());
}

TEST_F(MainCommands, DropFileAppendsTheFilesTextAndStopsPastTheLimit) {
  QPlainTextEdit box;
  box.setPlainText("kept");
  // The cursor is moved to the start to show that the text is added at the end wherever the cursor
  // stands.
  box.moveCursor(QTextCursor::Start);
  const QString small = Write("drop.txt", "one\r\ntwo\nthree");
  frmRUVX::DropFile(&box, small.toStdString());
  // The first dropped line joins the existing one without a break, both kinds of line end become
  // "\n", and no break is added after "three".
  EXPECT_EQ(box.toPlainText(), "keptone\ntwo\nthree");

  QByteArray big;
  for (int i = 0; i < 2000; ++i) big += QByteArray(29, 'x') + "\n";  // 30 characters a line with its break
  const QString large = Write("big.txt", big);
  QPlainTextEdit other;
  frmRUVX::DropFile(&other, large.toStdString());
  // Lines are taken while the text is at most 32000 long: the line that passes it is the last.
  const int lines = static_cast<int>(other.toPlainText().split('\n').size());
  // With breaks only between lines, n lines are 30n - 1 characters long. After 1066 lines that is
  // 31979, so another is taken; after 1067 it is 32009, past 32000, and the reading stops.
  EXPECT_EQ(lines, 1067);
  EXPECT_GT(other.toPlainText().size(), 32000);
  frmRUVX::DropFile(&other, home_.file("missing.txt").toStdString());  // nothing to add
  EXPECT_EQ(static_cast<int>(other.toPlainText().split('\n').size()), 1067);

  // A gigabyte without a line end: no more than the limit is read.
  QFile endless(Write("endless.txt", "x"));
  // The added length reads as bytes of 0, so the "x" is followed by a single line without an end.
  ASSERT_TRUE(endless.resize(qint64{1} << 30));
  QPlainTextEdit third;
  rusage before{}, after{};
  getrusage(RUSAGE_SELF, &before);
  frmRUVX::DropFile(&third, endless.fileName().toStdString());
  getrusage(RUSAGE_SELF, &after);
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 32 * 1024) << "kilobytes more at the peak";
  // One character more than 32000 is the least that counts as past the limit, so that is where a
  // single endless line is cut.
  EXPECT_EQ(third.toPlainText().size(), 32001);
  endless.remove();
}

}  // namespace

namespace {

// Here `makeGrowingWindow` is left as the main window sets it, so the commands produce real
// frmGrow windows and the access key is tried on their actual buttons and tabs.
TEST(MainCommandsWithTheGrowingWindow, NewAndOpenMakeGrowingWindowsThatTakeTheAccessKeys) {
  ui::QtTestApp();
  ruvx::TestHome home;
  ruvx::PendingFilePath.clear();
  frmRUVX w;
  w.show();
  // The script stays in place for the whole test, so the prompts of both commands go to it.
  ui::PromptScript script;
  w.mFileNew_Click();
  ASSERT_EQ(w.mdiArea->subWindowList().size(), 1);
  auto* grow = qobject_cast<ruvx::frmGrow*>(w.mdiArea->subWindowList()[0]->widget());
  ASSERT_NE(grow, nullptr);
  EXPECT_EQ(grow->windowTitle(), "Growing/Finishing cattle (UNSAVED)");
  EXPECT_EQ(w.mdiArea->subWindowList()[0]->windowTitle(), "Growing/Finishing cattle (UNSAVED)");

  // Alt+S reaches the window's "&Save" button, not its "&Simulation Settings" tab.
  int saved = 0;
  QObject::connect(grow->Save, &QPushButton::clicked, [&] { ++saved; });
  const int tab = grow->SSTab3->currentIndex();
  // The press starts from an input cell, as it would while a user is typing there.
  EXPECT_TRUE(ruvx::PressAccessKey(grow->InputCell(1), 'S'));
  EXPECT_EQ(saved, 1);
  EXPECT_EQ(grow->SSTab3->currentIndex(), tab);

  QFile doc(home.file("pen.RVX"));
  ASSERT_TRUE(doc.open(QIODevice::WriteOnly));
  doc.write("\"Growing\",\"1.0.30\"\r\n");
  doc.close();
  script.choose(home.file("pen.RVX"));
  w.mFileOpen_Click();
  // The window made by File > New stays open, and the opened file gets a second one.
  EXPECT_EQ(w.mdiArea->subWindowList().size(), 2);
  // `script` is destroyed before `w`, so the windows are closed while it is still there.
  w.mdiArea->closeAllSubWindows();
}

}  // namespace
