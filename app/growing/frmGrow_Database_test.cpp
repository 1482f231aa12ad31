// The database tab's commands and the window's close, with every question scripted.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QProcess>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "app/TestChild.h"
#include "app/allocation/ResultViews.h"
#include "app/exchange/frmEvaluate.h"
#include "app/exchange/frmImpExp.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestGrowWindow.h"
#include "app/growing/TestSamples.h"
#include "app/growing/frmGrow.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/TableRecords.h"
#include "app/shell/TestRowWriter.h"
#include "app/shell/frmDatabase.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/db/Database.h"
#include "platform/db/TestDamagedFiles.h"
#include "platform/db/Transaction.h"
#include "platform/runtime/Error.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

class DatabaseTab : public GrowWindowTest {
 protected:
  // Creates a working database through the window's own command.
  QString Create(const QString& name = "Lot.mdb") {
    ui::PromptScript script;
    const QString path = home_.file(name);
    script.choose(path);
    window_->CreateAllocationDatabase();
    EXPECT_EQ(script.messages(), std::vector<QString>{"Database was created successfully"});
    return path;
  }
  bool ControlsEnabled() const { return window_->SSTab3->isEnabled() && window_->Command10->isEnabled(); }
};

TEST_F(DatabaseTab, CreateCopiesTheTemplateAndBindsTheResultGrid) {
  const QString path = Create();
  EXPECT_EQ(window_->InputCell(40)->text(), path);
  EXPECT_TRUE(ControlsEnabled());
  EXPECT_TRUE(window_->NeedsCalculation);
  EXPECT_EQ(window_->Adodc1->RecordSource, "ResultPerformance_Individual");
  EXPECT_EQ(window_->Adodc1->ConnectionString, kResultGridConnection + path.toStdString());
  db::Database d = db::Database::Open(path.toStdString());
  EXPECT_TRUE(d.queryExists("SelectPen"));
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Marbling").field(0).toDouble(), 9);
}

TEST_F(DatabaseTab, CreateRefusesTemplateNamesAsksBeforeOverwritingAndEmptiesOnCancel) {
  const QString other = Create("Other.mdb");
  const QString path = Create();
  ui::PromptScript script;
  script.choose(home_.file("MyDefault.MDB"));
  window_->CreateAllocationDatabase();
  // The window's own database is refused before the question; another file is asked about.
  script.choose(path);
  window_->CreateAllocationDatabase();
  script.choose(other).answer(ui::Answer::No);
  window_->CreateAllocationDatabase();
  EXPECT_EQ(script.messages(),
            (std::vector<QString>{"Default database cannot be re-created",
                                  "'" + path +
                                      "' is a database that a window of the program has open and cannot be written "
                                      "over. Choose another file.",
                                  "Do you want to overwrite the file '" + other + "' ?"}));
  EXPECT_EQ(script.asked()[0].file.title, "Create Individual Management Database");
  EXPECT_EQ(script.asked()[0].file.filter, "All Files (*.*)|*.*|Access Files (*.MDB)|*.MDB");
  EXPECT_EQ(script.asked()[0].file.filterIndex, 2);
  EXPECT_EQ(window_->InputCell(40)->text(), path);
  script.choose("");
  window_->CreateAllocationDatabase();
  EXPECT_EQ(window_->InputCell(40)->text(), "");
  EXPECT_FALSE(ControlsEnabled());
}

TEST_F(DatabaseTab, OpenRefusesTemplateNamesAndAsksBeforeReplacing) {
  const QString first = Create("A.mdb");
  const QString second = Create("B.mdb");
  window_->NeedsCalculation = false;
  ui::PromptScript script;
  script.choose("/any/where/mydefault.mdb");
  window_->OpenDatabaseFile();
  script.choose(first).answer(ui::Answer::No);
  window_->OpenDatabaseFile();
  EXPECT_EQ(script.messages(), (std::vector<QString>{"Default database cannot be openned",
                                                     "Would you like to replace the allocation database?"}));
  EXPECT_EQ(window_->InputCell(40)->text(), second);
  EXPECT_FALSE(window_->NeedsCalculation);
  // The database already in the box is taken without a question.
  script.choose(second);
  window_->OpenDatabaseFile();
  EXPECT_EQ(script.messages().size(), 2u);
  EXPECT_TRUE(window_->NeedsCalculation);
  // Cancelling keeps a database that exists and drops one that does not.
  script.choose("");
  window_->OpenDatabaseFile();
  EXPECT_EQ(window_->InputCell(40)->text(), second);
  QFile::remove(second);
  script.choose("");
  window_->OpenDatabaseFile();
  EXPECT_EQ(window_->InputCell(40)->text(), "");
  EXPECT_FALSE(ControlsEnabled());
}

TEST_F(DatabaseTab, OpenRefusesAFileThatIsNoAllocationDatabaseAtOnceAndKeepsThePathItHad) {
  const QString kept = Create("Lot.mdb");
  window_->NeedsCalculation = false;
  {
    QFile text(home_.file("Notes.mdb"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("Growing,1.0\nnot a database at all, but long enough to have a header\n");
  }
  QFile(home_.file("Empty.mdb")).open(QIODevice::WriteOnly);
  db::Database::Create(home_.file("Pens.mdb").toStdString()).execute("CREATE TABLE Pen (PenID INTEGER)");
  const std::string fifo = home_.file("Pipe.mdb").toStdString();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::pair<const char*, QString> cases[] = {
      {"Notes.mdb", "It is not a database file."},
      {"Empty.mdb", "It has no table Pen."},
      {"Pens.mdb", "It has no table Animal."},
      {"Pipe.mdb", "It is not a database file."},
  };
  for (const auto& [name, why] : cases) {
    ui::PromptScript script;
    script.choose(home_.file(name));
    window_->OpenDatabaseFile();
    EXPECT_EQ(script.messages(), std::vector<QString>{"'" + home_.file(name) + "' is not an allocation database.\n\n" + why})
        << name;
    EXPECT_EQ(window_->InputCell(40)->text(), kept) << name;
  }
  EXPECT_FALSE(window_->NeedsCalculation);
  EXPECT_TRUE(ControlsEnabled());
}

TEST_F(DatabaseTab, QueryRunsTheUsersStatementAndReportsErrors) {
  const QString path = Create();
  ui::PromptScript script;
  script.type("INSERT INTO Pen (PenID) VALUES (4)");
  window_->RunDatabaseQuery();
  EXPECT_EQ(script.last().input.prompt, "What is the DB Query?");
  EXPECT_EQ(script.last().input.title, "DB Query");
  EXPECT_EQ(script.last().input.defaultText, "UPDATE ");
  script.type("UPDATE NoSuchTable SET x = 1");
  window_->RunDatabaseQuery();
  script.type("DELETE FROM Pen; DROP TABLE Animal");  // one statement at a time
  window_->RunDatabaseQuery();
  script.cancelInput();
  window_->RunDatabaseQuery();
  const auto messages = script.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].startsWith("Found an error !\n\nError # 3000\n")) << messages[0].toStdString();
  EXPECT_EQ(script.asked()[2].message.title, "DB Query");  // input, message, input, ...
  db::Database d = db::Database::Open(path.toStdString());
  EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pen WHERE PenID = 4").field(0).toDouble(), 1);
  EXPECT_TRUE(d.tableExists("Animal"));
}

TEST_F(DatabaseTab, SummaryCountsTheSixTables) {
  const QString path = Create();
  {
    db::Database d = db::Database::Open(path.toStdString());
    d.execute("INSERT INTO Pen (PenID) VALUES (4)");
    for (int i = 0; i < 3; ++i) d.execute("INSERT INTO Animal (PenID) VALUES (4)");
    d.execute("INSERT INTO Feed (DietRecord) VALUES (1)");
  }
  ui::PromptScript script;
  window_->ShowDatabaseSummary();
  EXPECT_EQ(script.messages(), std::vector<QString>{"The following database contains:\n" + path +
                                                    "\n\nAnimals:  3\nPeriods:  0\nFeeds:  1\nDiets:  0\nOwners:  0\nPens:  1"});
  EXPECT_EQ(script.last().message.icon, ui::Icon::Information);
}

TEST_F(DatabaseTab, TableButtonsOpenAViewerEach) {
  ui::PromptScript script;
  window_->Command3->setEnabled(true);
  window_->Command3->click();
  EXPECT_EQ(script.messages(), std::vector<QString>{"Invalid file or file not found."});
  Create();
  const int before = main_.mdiArea->subWindowList().size();
  window_->Command3->click();
  window_->Command2->click();
  const auto windows = main_.mdiArea->subWindowList();
  ASSERT_EQ(windows.size(), before + 2);
  EXPECT_EQ(windows[before]->widget()->windowTitle(), "Table name: Animal");
  auto* marbling = qobject_cast<frmDatabase*>(windows[before + 1]->widget());
  ASSERT_NE(marbling, nullptr);
  EXPECT_EQ(marbling->windowTitle(), "Table name: Marbling");
}

// The table windows a document opened go with it, each asking about the changes it holds: a
// Cancel keeps the document open, a Yes writes them. A table window it did not open stays.
TEST_F(DatabaseTab, ClosingTheDocumentClosesItsTableWindowsAskingAboutTheirChanges) {
  const QString path = Create();
  const int before = main_.mdiArea->subWindowList().size();
  window_->Command3->click();
  ASSERT_EQ(main_.mdiArea->subWindowList().size(), before + 1);
  QPointer<frmDatabase> animals = qobject_cast<frmDatabase*>(main_.mdiArea->subWindowList().back()->widget());
  ASSERT_FALSE(animals.isNull());
  QPointer<frmDatabase> other =
      frmDatabase::Open(main_.mdiArea, "Table name: Pen", path.toStdString(), "SELECT * FROM Pen ORDER BY PenRecord", "");
  TableRecords& records = *animals->Records();
  records.setData(records.index(records.NewRecordRow(), 1), "T-9", Qt::EditRole);
  const QString question =
      "The table Animal holds changes that are not written to the database.\n\nDo you want to write them now?";
  bool cancel = false;
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes).answer(ui::Answer::Cancel);
    window_->ConfirmClose(cancel, false);
    EXPECT_EQ(script.messages(), (std::vector<QString>{"Do you want to quit this simulation?", question}));
  }
  EXPECT_TRUE(cancel) << "the document stays open";
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(animals.isNull());
  EXPECT_TRUE(records.HasPendingChanges());
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes).answer(ui::Answer::Yes);
    window_->ConfirmClose(cancel, false);
    // The table window no document opened still holds the database: the compaction on close
    // says it could not use it.
    const std::vector<QString> asked = script.messages();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(std::vector<QString>(asked.begin(), asked.begin() + 2),
              (std::vector<QString>{"Do you want to quit this simulation?", question}));
    EXPECT_TRUE(asked[2].startsWith("There was an error in the compactation") &&
                asked[2].contains("file already in use"))
        << asked[2].toStdString();
  }
  EXPECT_FALSE(cancel);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(animals.isNull());
  EXPECT_FALSE(other.isNull()) << "opened by no document";
  EXPECT_EQ(db::Database::Open(path.toStdString()).openRecordSet("SELECT AnimalID FROM Animal").field(0), rt::Variant("T-9"));
  other->cmdClose->click();
}

TEST_F(DatabaseTab, CloseAsksAndCompactsTheDatabaseWhenTicked) {
  const QString path = Create();
  {
    db::Database d = db::Database::Open(path.toStdString());
    for (int i = 0; i < 200; ++i) d.execute("INSERT INTO Owner (OwnerName) VALUES (?)", db::Params{std::string(500, 'x')});
    d.execute("DELETE FROM Owner");
  }
  const auto before = std::filesystem::file_size(path.toStdString());
  // A file of the user's beside the database keeps its contents.
  QFile mine(home_.file("Temp.MDB"));
  ASSERT_TRUE(mine.open(QIODevice::WriteOnly));
  mine.write("mine");
  mine.close();
  bool cancel = false;
  ui::PromptScript script;
  script.answer(ui::Answer::No);
  window_->ConfirmClose(cancel, false);
  EXPECT_TRUE(cancel);
  EXPECT_EQ(std::filesystem::file_size(path.toStdString()), before);
  script.answer(ui::Answer::Yes);
  window_->ConfirmClose(cancel, false);
  EXPECT_FALSE(cancel);
  EXPECT_EQ(script.messages(), (std::vector<QString>{"Do you want to quit this simulation?",
                                                     "Do you want to quit this simulation?"}));
  EXPECT_EQ(script.last().message.title, "Exit?");
  EXPECT_LT(std::filesystem::file_size(path.toStdString()), before);
  ASSERT_TRUE(mine.open(QIODevice::ReadOnly));
  EXPECT_EQ(mine.readAll(), "mine");
  mine.close();
  const QDir folder(QFileInfo(path).absolutePath());
  EXPECT_EQ(folder.entryList(QDir::Files | QDir::Hidden).size(), 2) << "no copy is left beside the database";
  EXPECT_TRUE(db::Database::Open(path.toStdString()).queryExists("SelectPen"));
  // The main window's close unloads the window whatever the answer.
  script.answer(ui::Answer::No);
  window_->ConfirmClose(cancel, true);
  EXPECT_FALSE(cancel);
}

// The compaction at close beside another copy of the program that writes rows: every committed
// row stays, or the compaction leaves the file alone; the file keeps its permissions.
TEST_F(DatabaseTab, CompactionOnCloseBesideAnotherCopyWritingKeepsEveryCommittedRow) {
  if (test::InRowWriterChild()) return test::WriteRowsUntilStopped();
  const std::string path = Create().toStdString();
  ASSERT_EQ(::chmod(path.c_str(), 0664), 0);
  window_->Check15[1]->setCheckState(Qt::Checked);
  test::RowWriter writer(path);
  int compacted = 0;
  for (int round = 0; round < 30; ++round) {
    struct stat before {}, after {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    ui::PromptScript script;
    script.answer(ui::Answer::Yes);
    bool cancel = true;
    window_->ConfirmClose(cancel, false);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    if (after.st_ino != before.st_ino) ++compacted;
    EXPECT_EQ(after.st_mode & 07777, 0664u) << "round " << round;
    QThread::msleep(3);
  }
  const std::vector<long> committed = writer.Stop();
  EXPECT_GT(compacted, 0);
  test::ExpectEveryCommittedRow(path, committed);
  EXPECT_TRUE(QDir(QFileInfo(QString::fromStdString(path)).absolutePath())
                  .entryList({"." + QFileInfo(QString::fromStdString(path)).fileName() + ".*"}, QDir::Files | QDir::Hidden)
                  .isEmpty());
}

TEST_F(DatabaseTab, AFailedCompactionOnCloseLeavesTheFileAsItWas) {
  const QString path = home_.file("Broken.mdb");
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a database at all");
  f.close();
  window_->InputCell(40)->setText(path);
  ui::PromptScript script;
  script.answer(ui::Answer::Yes);
  bool cancel = true;
  window_->ConfirmClose(cancel, false);
  EXPECT_FALSE(cancel);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "not a database at all");
  EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"Broken.mdb"});
}

// The compaction on close never replaces a database the engine's check finds damaged: it says
// what was found and leaves the file byte for byte.
TEST_F(DatabaseTab, TheCompactionOnCloseRefusesADamagedDatabase) {
  const QString sample = home_.file("Sample.mdb");
  ASSERT_TRUE(QFile::copy(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", sample));
  window_->Check15[1]->setCheckState(Qt::Checked);
  for (const db::DamagedFile& damaged : db::DamagedCopiesOf(sample.toStdString(), "Animal")) {
    SCOPED_TRACE(damaged.what);
    const QString path = home_.file("Damaged.mdb");
    {
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(damaged.bytes.data(), static_cast<qint64>(damaged.bytes.size()));
    }
    window_->InputCell(40)->setText(path);
    ui::PromptScript script;
    script.answer(ui::Answer::Yes).answer(ui::Answer::Abort);
    bool cancel = true;
    window_->ConfirmClose(cancel, false);
    EXPECT_FALSE(cancel);
    ASSERT_EQ(script.messages().size(), 2u);
    EXPECT_TRUE(script.messages()[1].startsWith("There was an error in the compactation")) << script.messages()[1].toStdString();
    EXPECT_TRUE(script.messages()[1].contains(path)) << script.messages()[1].toStdString();
    EXPECT_EQ(db::Bytes(path.toStdString()), damaged.bytes);
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList({"*amaged*"}, QDir::Files | QDir::Hidden),
              QStringList{"Damaged.mdb"});
  }
}

TEST_F(DatabaseTab, AMovedDatabaseIsFoundAgainWhenTheBoxLosesTheFocus) {
  const QString made = Create("Moved.mdb");
  const QString moved = QString::fromStdString(DataFolder()) + "/Moved.mdb";
  ASSERT_TRUE(QFile::rename(made, moved));
  ui::PromptScript script;
  window_->InputCell(40)->setText(made);
  window_->CheckInputFilePath(40);
  EXPECT_EQ(script.messages(), std::vector<QString>{"The RUVX model could not find the file '" + made +
                                                    "'.\n\nThe most similar one was found at " + moved});
  EXPECT_EQ(window_->InputCell(40)->text(), moved);
  EXPECT_TRUE(ControlsEnabled());
  window_->InputCell(40)->setText("");
  window_->CheckInputFilePath(40);
  EXPECT_FALSE(ControlsEnabled());
}

// The allocation through the window: the view of the output controls is bound to the grid
// and the log collects the comparison.
TEST_F(DatabaseTab, ResultsRunTheAllocationAndBindTheChosenView) {
  const QString path = Create();
  {
    db::Database d = db::Database::Open(path.toStdString());
    d.execute("INSERT INTO Pen (PenID) VALUES (12)");
    d.execute("INSERT INTO Animal (AnimalID, PenID, Sex) VALUES ('101', 12, 'S')");
    d.execute("INSERT INTO Diet (PenRecord, FeedFed, FeedFedCost) VALUES (1, 100, 50)");
    d.execute("INSERT INTO Projection (AnimalRecord, PenID, Metric, pTotalDMI, pFeedCost) VALUES (1, 12, 1, 40, 30)");
  }
  window_->Option1[0]->setChecked(true);
  window_->Check17->setChecked(false);
  ui::PromptScript script;
  window_->Command10->click();
  EXPECT_EQ(script.messages(),
            std::vector<QString>{"You should Calculate before refreshing the results. Request aborted!"});
  window_->NeedsCalculation = false;
  window_->SSTab3->setCurrentIndex(1);
  for (QCheckBox* box : window_->Check16) box->setChecked(false);
  window_->Command10->click();
  EXPECT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(window_->Check16[0]->isChecked());
  EXPECT_EQ(window_->Adodc1->RecordSource, "ResultProjection_Individual");
  EXPECT_EQ(window_->Adodc1->RecordCount(), 1);
  EXPECT_EQ(window_->SSTab3->currentIndex(), 0);
  EXPECT_FALSE(window_->Compact->isEnabled());
  EXPECT_TRUE(window_->CalculationLog().Text().contains("<P> Pen #         :  12"));
  // Columns fitted to the wider of caption and widest cell, one letter to spare, with the margins
  // the grid draws its captions with.
  const QHeaderView* header = window_->DataResult->horizontalHeader();
  const int margins = 2 * window_->DataResult->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
  EXPECT_EQ(window_->DataResult->columnWidth(0), QFontMetrics(header->font()).horizontalAdvance("RecordIDA") + margins);
  // The grid opens at its first column, nothing selected.
  EXPECT_FALSE(window_->DataResult->selectionModel()->hasSelection());
  EXPECT_FALSE(window_->DataResult->currentIndex().isValid());
  EXPECT_EQ(db::Database::Open(path.toStdString()).openRecordSet("SELECT cTotalDMI FROM Projection").field(0).toDouble(), 100);
}

TEST_F(DatabaseTab, AFailingAllocationOffersAbortRetryIgnore) {
  const QString path = Create();
  {
    db::Database d = db::Database::Open(path.toStdString());
    d.deleteQuery("SelectPen");
  }
  window_->NeedsCalculation = false;
  ui::PromptScript script;
  script.answer(ui::Answer::Retry).answer(ui::Answer::Ignore);
  window_->Compact->setEnabled(true);
  window_->ShowAllocationResults();
  const auto messages = script.messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_TRUE(messages[0].startsWith("There was an error in the calculation\r\n   Code:  3265\r\n   Description: "))
      << messages[0].toStdString();
  EXPECT_EQ(script.last().message.buttons, ui::Buttons::AbortRetryIgnore);
  EXPECT_FALSE(window_->Compact->isEnabled());  // Ignore goes on with the next steps
  script.answer(ui::Answer::Abort);
  window_->Compact->setEnabled(true);
  window_->ShowAllocationResults();
  EXPECT_TRUE(window_->Compact->isEnabled());
}

TEST_F(DatabaseTab, EconomicsTableOpensItsOwnWindow) {
  rt::DoubleArray a;
  a.redim(0, 2);
  rt::Array<int32_t> n;
  n.redim(0, 2);
  const int32_t days = 2, zero = 0, breakEven = 0;
  const double v = 0;
  const float f = 0;
  const bool b = true;
  window_->ShowEconomicsProc("123", days, a, a, n, a, f, zero, a, v, v, f, f, v, v, v, v, v, b, v, v, v, v, b, v, v,
                             v, v, v, b, a, a, a, a, a, a, a, a, a, a, a, a, v, a, a, a, a, a, a, a, a, a, breakEven);
  frmInfo* table = nullptr;
  for (frmInfo* info : window_->findChildren<frmInfo*>())
    if (info->windowTitle().startsWith("Economic")) table = info;
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->windowTitle(), "Economic Summary for Animal ID#  123");
  EXPECT_TRUE(table->isVisible());
  EXPECT_EQ(table->Text().count("0.00"), 2 * 21);
  EXPECT_THROW(window_->ShowEconomicsProc("A1", days, a, a, n, a, f, zero, a, v, v, f, f, v, v, v, v, v, b, v, v, v, v,
                                          b, v, v, v, v, v, b, a, a, a, a, a, a, a, a, a, a, a, a, v, a, a, a, a, a,
                                          a, a, a, a, breakEven),
               rt::Error);
}

}  // namespace
}  // namespace ruvx

namespace ruvx {
namespace {

TEST_F(DatabaseTab, ClosingTheFrameAsksAndNoKeepsTheWindow) {
  QPointer<frmGrow> window = window_;
  ui::PromptScript script;
  script.answer(ui::Answer::No);
  window_->SubWindow()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  ASSERT_FALSE(window.isNull());
  EXPECT_FALSE(window_->SubWindow()->isHidden());
  script.answer(ui::Answer::Yes);
  window_->SubWindow()->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(window.isNull());
  EXPECT_EQ(script.messages().size(), 2u);
}

}  // namespace
}  // namespace ruvx

namespace ruvx {
namespace {

TEST_F(DatabaseTab, ImportExportAndEvaluationOpenOnTheWindowsDatabase) {
  const QString path = Create();
  window_->Option1[0]->setChecked(true);
  window_->Command7->click();
  ASSERT_TRUE(frmImpExp::IsLoaded());
  EXPECT_EQ(frmImpExp::Shared().Label2->text(), path);
  EXPECT_TRUE(frmImpExp::Shared().Check8->isChecked()) << "gain projection chosen";
  frmImpExp::Shared().close();

  window_->InputCell(40)->setText(home_.file("Missing.mdb"));
  window_->Command22->click();
  EXPECT_FALSE(frmEvaluate::IsLoaded()) << "no window for a database that is not there";
  window_->InputCell(40)->setText(path);
  window_->Command22->click();
  ASSERT_TRUE(frmEvaluate::IsLoaded());
  EXPECT_EQ(FullToShrunkFactor, window_->ModelSettings(13));
  frmEvaluate::Shared().close();
}

}  // namespace
}  // namespace ruvx

namespace ruvx {
namespace {

constexpr char kWriterReady[] = "ruvx-writer-holds-still";

// A writer of the database that holds still until it is killed: the engine alone running the
// script its second argument gives (a write transaction left open, or rows left in the
// write-ahead log), or, given "program", a connection of this program inside a transaction.
int HeldWriterChild(const QStringList& arguments) {
  const std::string path = arguments.value(0).toStdString();
  const std::string script = arguments.value(1).toStdString();
  std::optional<db::Database> program;
  std::optional<db::Transaction> transaction;
  sqlite3* raw = nullptr;
  if (script == "program") {
    program.emplace(db::Database::Open(path));
    transaction.emplace(*program);
    program->execute("UPDATE Owner SET OwnerName = 'held'");
  } else if (sqlite3_open(path.c_str(), &raw) != SQLITE_OK ||
             sqlite3_exec(raw, script.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    return 2;
  }
  std::printf("\n%s\n", kWriterReady);
  std::fflush(stdout);
  for (;;) std::this_thread::sleep_for(std::chrono::seconds(1));
}
const bool kHeldWriter = test::RegisterChild("HeldWriter", HeldWriterChild);

// Makes the database `path` anew, the template's copy with rows of its own, and starts `writer`
// on it as the writer that holds still once it ran `script` (HeldWriterChild).
void StartHeldWriterOnANewLot(const std::string& path, const char* script, test::TestChild& writer) {
  for (const char* suffix : {"", "-journal", "-wal", "-shm"}) QFile::remove(QString::fromStdString(path + suffix));
  CopyTemplate(TemplateDatabasePath(), path);
  {
    db::Database d = db::Database::Open(path);
    db::Transaction rows(d);
    for (int i = 0; i < 200; ++i) d.execute("INSERT INTO Owner (OwnerName) VALUES (?)", db::Params{std::string(500, 'o')});
    rows.commit();
  }
  writer.process.setProcessChannelMode(QProcess::MergedChannels);
  writer.startChild("HeldWriter", {QString::fromStdString(path), script});
  QByteArray said;
  while (!said.contains(kWriterReady)) {
    ASSERT_TRUE(writer.process.waitForReadyRead(test::kHangGuardMs)) << said.toStdString();
    said += writer.process.readAll();
  }
}

// Re-creating a database, or making a new one over it, whatever its last writer left beside it,
// gives a whole database holding the template's rows alone; while a writer still holds it, it is
// refused in words and left as it is.
TEST_F(DatabaseTab, ANewOrReCreatedDatabaseIsWholeWhateverTheReplacedFilesWriterLeft) {
  const struct {
    const char* what;
    const char* script;
    bool refusedWhileItRuns;
  } cases[] = {
      // The file's first pages in the journal, as a change of the schema puts them there.
      {"a small rollback journal", "PRAGMA synchronous = OFF; BEGIN IMMEDIATE; CREATE TABLE Killed (x);", true},
      {"a large rollback journal",
       "PRAGMA cache_size = 2; BEGIN IMMEDIATE; CREATE TABLE Killed (x);"
       "UPDATE Owner SET OwnerName = OwnerName || 'killed';",
       true},
      {"a write-ahead log not written back",
       "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
       "INSERT INTO Owner (OwnerName) SELECT OwnerName || 'killed' FROM Owner;",
       false},
      {"another copy of the program in a transaction", "program", true},
  };
  const std::string path = home_.file("Lot.mdb").toStdString();
  auto checksum = [](const std::string& file) {
    QFile f(QString::fromStdString(file));
    return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                       : QByteArray();
  };
  for (const auto& c : cases) {
    for (const bool newDatabase : {true, false}) {
      SCOPED_TRACE(std::string(c.what) + (newDatabase ? ", New database" : ", Re-create"));
      test::TestChild writer;
      // The window lets go of the database it made before: one a window has open is never made
      // anew.
      window_->InputCell(40)->clear();
      StartHeldWriterOnANewLot(path, c.script, writer);
      if (HasFatalFailure()) return;
      auto recreate = [&] {
        window_->InputCell(40)->clear();
        ui::PromptScript script;
        script.choose(QString::fromStdString(path)).answer(ui::Answer::Yes);
        if (newDatabase) window_->CreateAllocationDatabase();
        else RecreateDatabaseCommand(std::filesystem::path(TemplateDatabasePath()).parent_path().string());
        return script.messages().back();
      };
      if (c.refusedWhileItRuns) {
        const QByteArray before = checksum(path);
        EXPECT_EQ(recreate(), QString::fromStdString("Could not use '" + path +
                                                     "'; the file is open in another program. Close it there and try again."));
        EXPECT_EQ(checksum(path), before);
      }
      writer.process.kill();
      ASSERT_TRUE(writer.process.waitForFinished(test::kHangGuardMs));
      EXPECT_EQ(recreate(), newDatabase ? "Database was created successfully" : "Database was re-created successfully");
      for (const char* suffix : {"-journal", "-wal", "-shm"}) EXPECT_FALSE(QFile::exists(QString::fromStdString(path + suffix))) << suffix;
      db::Database d = db::Database::Open(path, db::Database::Mode::ReadOnly);
      EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
      for (const char* table : {"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Projection"})
        EXPECT_EQ(d.openRecordSet(std::string("SELECT Count(*) FROM ") + table).field(0).toDouble(), 0) << table;
      EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Marbling").field(0).toDouble(), 9);
    }
  }
}

// The name whose rename ends the test program at once (see rename below), and the command its
// child runs.
constexpr char kKillAfterRename[] = "RUVX_KILL_AFTER_RENAME";
constexpr char kKilledCommand[] = "RUVX_KILLED_COMMAND";

// Re-creating a database, or making a new one over it, ended right after the rename that puts
// the template's copy in its place, as a kill or a power cut then would: what the replaced file's
// writer left beside it (a hot journal, rows in a write-ahead log) was settled before the copy,
// so that nothing of it meets the new file, which is whole and holds the template's rows alone.
TEST_F(DatabaseTab, ANewOrReCreatedDatabaseEndedRightAfterTheRenameIsWhole) {
  if (qEnvironmentVariableIsSet(kKillAfterRename)) {
    const QString target = qEnvironmentVariable(kKillAfterRename);
    ui::PromptScript script;
    script.choose(target).answer(ui::Answer::Yes);
    if (qEnvironmentVariable(kKilledCommand) == "new") window_->CreateAllocationDatabase();
    else RecreateDatabaseCommand(std::filesystem::path(TemplateDatabasePath()).parent_path().string());
    ADD_FAILURE() << "the command ran to its end: " << script.messages().back().toStdString();
    return;
  }
  const struct {
    const char* what;
    const char* script;
    const char* left;
  } cases[] = {
      {"a rollback journal",
       "PRAGMA cache_size = 2; BEGIN IMMEDIATE; CREATE TABLE Killed (x);"
       "UPDATE Owner SET OwnerName = OwnerName || 'killed';",
       "-journal"},
      {"a write-ahead log not written back",
       "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
       "INSERT INTO Owner (OwnerName) SELECT OwnerName || 'killed' FROM Owner;",
       "-wal"},
  };
  const std::string path = home_.file("Lot.mdb").toStdString();
  for (const auto& c : cases) {
    for (const char* command : {"new", "re-create"}) {
      SCOPED_TRACE(std::string(c.what) + ", " + command);
      {
        test::TestChild writer;
        StartHeldWriterOnANewLot(path, c.script, writer);
        if (HasFatalFailure()) return;
        writer.process.kill();
        ASSERT_TRUE(writer.process.waitForFinished(test::kHangGuardMs));
      }
      ASSERT_TRUE(QFile::exists(QString::fromStdString(path + c.left))) << "the killed writer left nothing";
      QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
      environment.insert(kKillAfterRename, QString::fromStdString(path));
      environment.insert(kKilledCommand, command);
      test::TestChild killed(environment);
      killed.process.setProcessChannelMode(QProcess::MergedChannels);
      const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
      killed.startTests({QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
      ASSERT_TRUE(killed.process.waitForFinished(test::kHangGuardMs));
      ASSERT_EQ(killed.process.exitStatus(), QProcess::CrashExit) << killed.process.readAll().toStdString();
      for (const char* suffix : {"-journal", "-wal", "-shm"})
        EXPECT_FALSE(QFile::exists(QString::fromStdString(path + suffix))) << suffix;
      db::Database d = db::Database::Open(path, db::Database::Mode::ReadOnly);
      EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
      EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Owner").field(0).toDouble(), 0);
      EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Marbling").field(0).toDouble(), 9);
      EXPECT_FALSE(d.tableExists("Killed"));
    }
  }
}

}  // namespace
}  // namespace ruvx

// In the child of the test above, the rename that gives a file the name RUVX_KILL_AFTER_RENAME
// names ends the program at once once it is done; every other rename, and every rename of other
// tests, runs as the system's. Defined in the test program, it stands for the C library's
// wherever the program's libraries rename a file.
extern "C" int rename(const char* from, const char* to) {
  const int done = ::renameat(AT_FDCWD, from, AT_FDCWD, to);
  static const char* const named = std::getenv(ruvx::kKillAfterRename);
  if (done == 0 && named && std::strcmp(named, to) == 0) ::kill(::getpid(), SIGKILL);
  return done;
}

namespace ruvx {
namespace {

QByteArray Checksum(const std::string& file) {
  QFile f(QString::fromStdString(file));
  return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
                                     : QByteArray();
}

// The template is never a working database, whichever way its path reaches the window: chosen
// with the browse button, typed into the box, or read from a document. Every path to it, and
// every file named like it, is refused in the browse button's words, also by the commands
// that make a database; the template stays byte for byte as it was.
TEST_F(DatabaseTab, NoPathReachesTheTemplate) {
  const std::string templ = TemplateDatabasePath();
  const QByteArray before = Checksum(templ);
  const std::filesystem::path folder = std::filesystem::path(templ).parent_path();
  // A hard link needs the template's file system: made in a folder beside it, removed after.
  QTemporaryDir beside(QString::fromStdString((folder / "hardlink-XXXXXX").string()));
  const std::string hard = beside.filePath("Lot.mdb").toStdString();
  ASSERT_EQ(::link(templ.c_str(), hard.c_str()), 0) << std::strerror(errno);
  const std::string soft = home_.file("Pens.mdb").toStdString();
  std::filesystem::create_symlink(templ, soft);
  const QString other = Create("Other.mdb");
  ASSERT_TRUE(QFile::copy(other, home_.file("MyDefault.MDB")));
  const std::string paths[] = {
      templ,
      (folder / ".." / folder.filename() / "Default.MDB").string(),
      (folder / "default.mdb").string(),
      soft,
      hard,
      home_.file("MyDefault.MDB").toStdString(),
  };
  TestSamples samples;
  ASSERT_TRUE(samples.ready());
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const QString named = QString::fromStdString(path);
    window_->InputCell(40)->setText(other);
    window_->CheckInputFilePath(40);
    ASSERT_TRUE(ControlsEnabled());
    {  // the browse button, and the commands that make a database
      ui::PromptScript script;
      script.choose(named).choose(named).choose(named);
      window_->OpenDatabaseFile();
      window_->CreateAllocationDatabase();
      RecreateDatabaseCommand(folder.string());
      EXPECT_EQ(script.messages(),
                (std::vector<QString>{"Default database cannot be openned", "Default database cannot be re-created",
                                      "Default database cannot be re-created"}));
      EXPECT_EQ(window_->InputCell(40)->text(), other);
    }
    {  // typed: every database command waits until the box is checked, which refuses it
      ui::PromptScript script;
      window_->InputCell(40)->setText(named);
      EXPECT_FALSE(window_->Command5->isEnabled());
      EXPECT_FALSE(window_->SSTab3->isEnabled());
      window_->CheckInputFilePath(40);
      EXPECT_EQ(script.messages(), std::vector<QString>{"Default database cannot be openned"});
      EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
      EXPECT_EQ(window_->InputCell(40)->text(), "");
      EXPECT_FALSE(ControlsEnabled());
      // Closing the window compacts no database that the box named.
      window_->Check15[1]->setCheckState(Qt::Checked);
      script.answer(ui::Answer::No);
      bool cancel = false;
      window_->ConfirmClose(cancel, false);
    }
    {  // a document whose database line names it
      QFile document(samples.document());
      ASSERT_TRUE(document.open(QIODevice::ReadOnly));
      QByteArray text = document.readAll();
      document.close();
      text.replace("\"SampleFeedlot.mdb\"", "\"" + named.toUtf8() + "\"");
      const QString copy = samples.filePath("Template.RVX");
      QFile::remove(copy);
      QFile written(copy);
      ASSERT_TRUE(written.open(QIODevice::WriteOnly));
      written.write(text);
      written.close();
      ui::PromptScript script;
      frmGrow* opened = new frmGrow(main_, copy);
      EXPECT_EQ(script.messages(), std::vector<QString>{"Default database cannot be openned"});
      EXPECT_EQ(opened->InputCell(40)->text(), "");
      EXPECT_FALSE(opened->Command5->isEnabled());
      opened->NeedsCalculation = false;
      opened->ShowAllocationResults();
      script.answer(ui::Answer::Yes);
      bool cancel = false;
      opened->ConfirmClose(cancel, false);
      delete opened;
    }
    EXPECT_EQ(Checksum(templ), before);
  }
}

}  // namespace
}  // namespace ruvx
