#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "app/exchange/WorkbookExport.h"
#include "app/exchange/WorkbookImport.h"
#include "app/growing/TemplateDatabase.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/TestMemoryBound.h"
#include "app/shell/TestStatusUser.h"
#include "app/shell/TableRecords.h"
#include "app/shell/frmDatabase.h"
#include "platform/db/Database.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

using ruvx::frmDatabase;

constexpr char kSource[] = "SELECT * FROM Animal ORDER BY AnimalRecord";

struct TestDatabase {
  QTemporaryDir dir;
  std::string path = dir.filePath("Feedlot.db").toStdString();
  explicit TestDatabase(int animals) {
    db::Database database = db::Database::Create(path);
    database.execute("CREATE TABLE Animal (AnimalRecord INTEGER PRIMARY KEY, AnimalID TEXT NOT NULL, SBW REAL)");
    for (int i = 1; i <= animals; ++i)
      database.execute("INSERT INTO Animal (AnimalRecord, AnimalID, SBW) VALUES (?, ?, ?)",
                       {i, "A" + std::to_string(i), 300.0 + i});
  }
  std::vector<std::string> Ids() {
    db::Database database = db::Database::Open(path);
    std::vector<std::string> ids;
    for (db::RecordSet rs = database.openRecordSet("SELECT AnimalID FROM Animal ORDER BY AnimalRecord"); !rs.eof();
         rs.moveNext())
      ids.push_back(rs.field(0).toText());
    return ids;
  }
};

QString Cell(frmDatabase& viewer, int row, int column) {
  return viewer.Records()->data(viewer.Records()->index(row, column), Qt::DisplayRole).toString();
}

// Keys as the user presses them, to whatever has the focus.
void Press(QWidget* fallback, int key, const QString& text = {}) {
  QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : fallback;
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QCoreApplication::sendEvent(target, &release);
}

void Type(QWidget* fallback, const QString& text) {
  for (QChar c : text) Press(fallback, c.toUpper().unicode(), QString(c));
}

// The values of `fields` of every row of `table` in a database file, a row as one text.
std::vector<std::string> Rows(const std::string& path, const std::string& table, const std::string& fields) {
  db::Database database = db::Database::Open(path);
  std::vector<std::string> rows;
  for (db::RecordSet rs = database.openRecordSet("SELECT " + fields + " FROM " + table); !rs.eof(); rs.moveNext()) {
    std::string row;
    for (int i = 0; i < rs.fieldCount(); ++i) row += (i ? "|" : "") + rs.field(i).toText();
    rows.push_back(row);
  }
  return rows;
}

// A database made from the template in a folder of the test's own, and a shown main area for
// its table windows.
struct FreshDatabaseInAnArea {
  FreshDatabaseInAnArea() {
    ruvx::CopyTemplate(ruvx::TemplateDatabasePath(), path);
    area.resize(1000, 700);
    area.show();
    area.activateWindow();
  }
  QTemporaryDir dir;
  const std::string path = dir.filePath("Feedlot.mdb").toStdString();
  QMdiArea area;
};

TEST(frmDatabase, RecordsTypedIntoAFreshDatabaseAreWrittenEditedAndDeleted) {
  ui::QtTestApp();
  ui::PromptScript script;
  FreshDatabaseInAnArea fresh;
  const std::string& path = fresh.path;
  QMdiArea& area = fresh.area;
  // Each table as the database tab opens it; the values typed from its second field on, with
  // Tab between the fields and Enter after the last.
  const struct {
    const char* table;
    std::vector<QString> typed;
    const char* fields;
    const char* written;
  } cases[] = {
      {"Pen", {"12", "North 3"}, "PenRecord, PenID, PenName", "1|12|North 3"},
      {"Animal", {"T-101", "12"}, "AnimalRecord, AnimalID, PenID", "1|T-101|12"},
      {"Period", {"1", "05/01/2025", "412.5"}, "PeriodRecord, AnimalRecord, PerDate, PerBW", "1|1|45778|412.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    const std::string table = c.table;
    frmDatabase* viewer = frmDatabase::Open(&area, QString("Table name: ") + c.table, path,
                                            "SELECT * FROM " + table + " ORDER BY " + table + "Record", "Feedlot.mdb");
    QCoreApplication::processEvents();
    // The record number is the table's own column, not one qualified by the table's name.
    EXPECT_EQ(viewer->Records()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), table.c_str() + QString("Record"));
    viewer->cmdAdd->click();
    QTableView* grid = viewer->grdDataGrid;
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), 1));
    grid->setFocus();
    for (size_t i = 0; i < c.typed.size(); ++i) {
      Type(grid, c.typed[i]);
      Press(grid, i + 1 < c.typed.size() ? Qt::Key_Tab : Qt::Key_Return);
      QCoreApplication::processEvents();
    }
    viewer->cmdUpdate->click();
    EXPECT_TRUE(script.messages().empty()) << script.messages().front().toStdString();
    // Tab went along one new record; the blank record the empty table started is not written.
    EXPECT_EQ(Rows(path, c.table, c.fields), std::vector<std::string>{c.written});
    viewer->cmdClose->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  // The pen edited in a new viewer, then deleted.
  frmDatabase* viewer = frmDatabase::Open(&area, "Table name: Pen", path, "SELECT * FROM Pen ORDER BY PenRecord", "");
  QTableView* grid = viewer->grdDataGrid;
  grid->setCurrentIndex(grid->model()->index(0, 2));
  grid->setFocus();
  Type(grid, "South 1");
  Press(grid, Qt::Key_Return);
  QCoreApplication::processEvents();
  viewer->cmdUpdate->click();
  EXPECT_EQ(Rows(path, "Pen", "PenRecord, PenID, PenName"), std::vector<std::string>{"1|12|South 1"});
  viewer->cmdDelete->click();
  viewer->cmdUpdate->click();
  EXPECT_TRUE(Rows(path, "Pen", "PenRecord").empty());
  EXPECT_TRUE(script.messages().empty());
}

// Typed values are kept as their fields hold them (a date as its serial number, as every other
// date of the database), or refused naming the field; the program's own workbook of the table
// then imports back whole.
TEST(frmDatabase, TypedValuesKeepTheirFieldsTypesThroughExportAndImport) {
  ui::QtTestApp();
  ui::PromptScript script;
  FreshDatabaseInAnArea fresh;
  QTemporaryDir& dir = fresh.dir;
  const std::string& path = fresh.path;
  QMdiArea& area = fresh.area;
  frmDatabase* viewer = frmDatabase::Open(&area, "Table name: Animal", path, kSource, "Feedlot.mdb");
  QCoreApplication::processEvents();
  ruvx::TableRecords& records = *viewer->Records();
  QTableView* grid = viewer->grdDataGrid;
  auto column = [&](const QString& field) {
    for (int c = 0; c < records.columnCount(); ++c)
      if (records.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString() == field) return c;
    ADD_FAILURE() << field.toStdString();
    return 0;
  };
  // "1,200" as the number boxes read it on every desk: a thousand and two hundred.
  const std::string thousand = "1200";
  const struct {
    const char* field;
    const char* typed;
    const char* shown;    // the cell afterwards
    const char* refused;  // the message, or nothing
  } cases[] = {
      {"AnimalID", "T-1", "T-1", nullptr},
      // A leap day of a two-digit year is read in that year of the window.
      {"iDate", "2/29/00", "Feb/29/2000", nullptr},
      {"iDate", "Feb/29/30", "Feb/29/2000", "The field iDate takes a date such as Mar/01/2024: 'Feb/29/30' is not one."},
      {"iDate", "Mar/01/2024", "Mar/01/2024", nullptr},
      {"iDate", "Feb/30/2024", "Mar/01/2024", "The field iDate takes a date such as Mar/01/2024: 'Feb/30/2024' is not one."},
      // The two-digit years of the program's own short dates and of its date box.
      {"iDate", "3/4/24", "Mar/04/2024", nullptr},
      {"iDate", "Feb/30/24", "Mar/04/2024", "The field iDate takes a date such as Mar/01/2024: 'Feb/30/24' is not one."},
      {"iDate", "Mar/01/24", "Mar/01/2024", nullptr},
      {"iBW", "300.5", "300.5", nullptr},
      {"iBW", "heavy", "300.5", "The field iBW takes a number: 'heavy' is not one."},
      // As the number boxes read it; letters among the digits are still no number.
      {"iBW", "1,200", thousand.c_str(), nullptr},
      {"iBW", "1,2OO", thousand.c_str(), "The field iBW takes a number: '1,2OO' is not one."},
      {"Beef", "no", "0", nullptr},
      {"Beef", "maybe", "0", "The field Beef takes Yes or No: 'maybe' is not one."},
      {"PenID", "12", "12", nullptr},
      {"PenID", "3000000000", "12", "The field PenID takes a whole number from -2147483648 to 2147483647: '3000000000' is not one."},
  };
  size_t seen = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " " + c.typed);
    grid->setCurrentIndex(records.index(0, column(c.field)));
    grid->setFocus();
    Type(grid, c.typed);
    Press(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(Cell(*viewer, 0, column(c.field)), c.shown);
    const std::vector<QString> messages = script.messages();
    ASSERT_EQ(messages.size(), seen + (c.refused ? 1 : 0));
    if (c.refused) {
      EXPECT_EQ(messages.back(), c.refused);
    }
    seen = messages.size();
  }
  viewer->cmdUpdate->click();
  EXPECT_EQ(script.messages().size(), seen);
  EXPECT_EQ(Rows(path, "Animal", "AnimalID, iDate, iBW, Beef, PenID"),
            std::vector<std::string>{"T-1|45352|" + thousand + "|0|12"});
  EXPECT_EQ(Cell(*viewer, 0, column("iDate")), "Mar/01/2024") << "read again as a date";
  viewer->cmdClose->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  const std::string workbook = dir.filePath("Feedlot.xlsx").toStdString();
  {
    db::Database database = db::Database::Open(path);
    ruvx::ExportWorkbook(database, workbook, {}, {});
  }
  const std::string copy = dir.filePath("Copy.mdb").toStdString();
  ruvx::CopyTemplate(ruvx::TemplateDatabasePath(), copy);
  db::Database database = db::Database::Open(copy);
  ruvx::ImportCounts counts{};
  ruvx::ImportWorkbook(ruvx::Workbook::Read(workbook), database, true, {}, counts);
  EXPECT_EQ(counts, (ruvx::ImportCounts{1, 0, 0, 0, 0, 0}));
  database.close();
  EXPECT_EQ(Rows(copy, "Animal", "AnimalID, iDate, iBW, Beef, PenID"),
            std::vector<std::string>{"T-1|45352|" + thousand + "|0|12"});
}

TEST(frmDatabase, OpensATableInTheMainArea) {
  ui::QtTestApp();
  TestDatabase data(3);
  QMdiArea area;
  area.resize(1000, 700);
  area.show();
  frmDatabase* viewer = frmDatabase::Open(&area, "Table name: Animal", data.path, kSource, "C:\\...\\Feedlot.db");
  ASSERT_EQ(area.subWindowList().size(), 1);
  EXPECT_EQ(viewer->windowTitle(), "Table name: Animal");
  EXPECT_EQ(viewer->GridCaption->text(), "C:\\...\\Feedlot.db");
  EXPECT_EQ(viewer->Records()->RecordCount(), 3);
  EXPECT_EQ(viewer->Records()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "AnimalID");
  EXPECT_EQ(Cell(*viewer, 0, 1), "A1");
  EXPECT_EQ(Cell(*viewer, 2, 2), "303");
  EXPECT_EQ(viewer->cmdAdd->text(), "&Add");
  EXPECT_EQ(viewer->cmdClose->text(), "&Close");
  EXPECT_TRUE(db::IsOpenInThisProgram(data.path));  // its own connection while it is open
  // First shown at its designed size, every field name in view.
  EXPECT_EQ(viewer->size(), QSize(ui::TwipsToPixelsX(9090), ui::TwipsToPixelsY(4980)));
  for (int col = 0; col < viewer->Records()->columnCount(); ++col)
    EXPECT_GE(viewer->grdDataGrid->columnWidth(col),
              viewer->grdDataGrid->fontMetrics().horizontalAdvance(viewer->Records()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString()));
  viewer->cmdClose->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(area.subWindowList().isEmpty());
  EXPECT_FALSE(db::IsOpenInThisProgram(data.path));
}

TEST(frmDatabase, EditAddAndUpdateAsABatch) {
  ui::QtTestApp();
  TestDatabase data(2);
  frmDatabase viewer;
  viewer.SetConnection(data.path);
  viewer.SetRecordSource(kSource);
  viewer.Refresh();
  ruvx::TableRecords& records = *viewer.Records();
  records.setData(records.index(0, 1), "B1", Qt::EditRole);
  viewer.cmdAdd->click();
  EXPECT_EQ(viewer.grdDataGrid->currentIndex().row(), records.NewRecordRow());
  records.setData(records.index(records.NewRecordRow(), 1), "A3", Qt::EditRole);
  EXPECT_EQ(records.RecordCount(), 3);
  EXPECT_EQ(data.Ids(), (std::vector<std::string>{"A1", "A2"}));  // pending until Update
  viewer.cmdUpdate->click();
  EXPECT_EQ(data.Ids(), (std::vector<std::string>{"B1", "A2", "A3"}));
  EXPECT_FALSE(records.HasPendingChanges());
}

TEST(frmDatabase, AFailingUpdateWritesNothing) {
  ui::QtTestApp();
  ui::PromptScript script;
  TestDatabase data(2);
  frmDatabase viewer;
  viewer.SetConnection(data.path);
  viewer.SetRecordSource(kSource);
  viewer.Refresh();
  ruvx::TableRecords& records = *viewer.Records();
  records.setData(records.index(0, 1), "B1", Qt::EditRole);
  records.setData(records.index(1, 1), "", Qt::EditRole);  // NOT NULL
  viewer.cmdUpdate->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.messages()[0].contains("NOT NULL")) << script.messages()[0].toStdString();
  EXPECT_EQ(data.Ids(), (std::vector<std::string>{"A1", "A2"}));
  EXPECT_TRUE(records.HasPendingChanges());
  EXPECT_EQ(Cell(viewer, 0, 1), "B1");
}

// A record another program deleted after the window read it: the edit of it is not lost without
// a word, and the batch writes nothing.
TEST(frmDatabase, AnEditOfARecordDeletedMeanwhileWritesNothingAndSaysSo) {
  ui::QtTestApp();
  ui::PromptScript script;
  TestDatabase data(2);
  frmDatabase viewer;
  viewer.SetConnection(data.path);
  viewer.SetRecordSource(kSource);
  viewer.Refresh();
  ruvx::TableRecords& records = *viewer.Records();
  records.setData(records.index(0, 1), "B1", Qt::EditRole);
  records.setData(records.index(1, 1), "B2", Qt::EditRole);
  db::Database::Open(data.path).execute("DELETE FROM Animal WHERE AnimalRecord = 2");
  viewer.cmdUpdate->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.messages()[0].contains(
      "A record of Animal was not written: the table passed it over or no longer holds it"))
      << script.messages()[0].toStdString();
  EXPECT_EQ(data.Ids(), (std::vector<std::string>{"A1"}));
  EXPECT_TRUE(records.HasPendingChanges());
}

// Refresh, Close and the frame's close with a change typed and not yet written, committed to its
// record or still in the cell's editor: the window asks, and Yes writes it, No drops it, Cancel
// keeps the window and the change. Nothing goes without a word.
TEST(frmDatabase, APendingChangeIsAskedAboutBeforeRefreshOrACloseDropsIt) {
  ui::QtTestApp();
  enum class Action { Close, FrameClose, Refresh };
  const QString question =
      "The table Animal holds changes that are not written to the database.\n\nDo you want to write them now?";
  const struct {
    const char* what;
    Action action;
    bool committed;  // Enter pressed after typing
    ui::Answer answer;
    const char* written;  // SBW of the first animal afterwards
    bool open;            // the window afterwards
    const char* shown;    // the cell afterwards, when open
  } cases[] = {
      {"Close, Yes", Action::Close, true, ui::Answer::Yes, "299", false, nullptr},
      {"Close, No, typed only", Action::Close, false, ui::Answer::No, "301", false, nullptr},
      {"Close, Cancel, typed only", Action::Close, false, ui::Answer::Cancel, "301", true, "299"},
      {"frame's close, Yes, typed only", Action::FrameClose, false, ui::Answer::Yes, "299", false, nullptr},
      {"frame's close, No", Action::FrameClose, true, ui::Answer::No, "301", false, nullptr},
      {"frame's close, Cancel", Action::FrameClose, true, ui::Answer::Cancel, "301", true, "299"},
      {"Refresh, Yes, typed only", Action::Refresh, false, ui::Answer::Yes, "299", true, "299"},
      {"Refresh, No", Action::Refresh, true, ui::Answer::No, "301", true, "301"},
      {"Refresh, Cancel, typed only", Action::Refresh, false, ui::Answer::Cancel, "301", true, "299"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDatabase data(2);
    QMdiArea area;
    area.resize(1000, 700);
    area.show();
    area.activateWindow();
    QPointer<frmDatabase> viewer = frmDatabase::Open(&area, "Table name: Animal", data.path, kSource, "Feedlot.db");
    QCoreApplication::processEvents();
    QTableView* grid = viewer->grdDataGrid;
    grid->setCurrentIndex(viewer->Records()->index(0, 2));
    grid->setFocus();
    Type(grid, "299");
    if (c.committed) Press(grid, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(viewer->Records()->HasPendingChanges(), c.committed);
    ui::PromptScript script;
    script.answer(c.answer);
    if (c.action == Action::Close) viewer->cmdClose->click();
    else if (c.action == Action::FrameClose) qobject_cast<QMdiSubWindow*>(viewer->parentWidget())->close();
    else viewer->cmdRefresh->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(script.messages(), std::vector<QString>{question});
    EXPECT_EQ(script.last().message.buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(Rows(data.path, "Animal", "SBW").front(), c.written);
    EXPECT_EQ(!viewer.isNull(), c.open);
    EXPECT_EQ(area.subWindowList().size(), c.open ? 1 : 0);
    if (viewer && c.shown) {
      EXPECT_EQ(Cell(*viewer, 0, 2), c.shown);
      EXPECT_EQ(viewer->Records()->HasPendingChanges(), QString(c.shown) != c.written);
    }
    // Without pending changes the window closes without a word.
    if (viewer && viewer->Records()->HasPendingChanges()) {
      ui::PromptScript drop;
      drop.answer(ui::Answer::No);
      viewer->cmdRefresh->click();
    }
    if (viewer) {
      ui::PromptScript quiet;
      viewer->cmdClose->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      EXPECT_TRUE(quiet.messages().empty());
      EXPECT_TRUE(viewer.isNull());
    }
  }
}

// The changes of a refused Update stay pending; a close asks about them, and when writing them
// fails again it says why and the window stays open with them.
TEST(frmDatabase, ACloseWhoseWritingFailsKeepsTheWindowAndItsChanges) {
  ui::QtTestApp();
  ui::PromptScript script;
  TestDatabase data(2);
  QMdiArea area;
  area.show();
  QPointer<frmDatabase> viewer = frmDatabase::Open(&area, "Table name: Animal", data.path, kSource, "Feedlot.db");
  ruvx::TableRecords& records = *viewer->Records();
  records.setData(records.index(0, 1), "B1", Qt::EditRole);
  records.setData(records.index(1, 1), "", Qt::EditRole);  // NOT NULL
  viewer->cmdUpdate->click();
  ASSERT_EQ(script.messages().size(), 1u);
  script.answer(ui::Answer::Yes);
  viewer->cmdClose->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  const std::vector<QString> messages = script.messages();
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_TRUE(messages[1].startsWith("The table Animal holds changes")) << messages[1].toStdString();
  EXPECT_TRUE(messages[2].contains("NOT NULL")) << messages[2].toStdString();
  ASSERT_FALSE(viewer.isNull());
  EXPECT_TRUE(records.HasPendingChanges());
  EXPECT_EQ(Cell(*viewer, 0, 1), "B1");
  EXPECT_EQ(data.Ids(), (std::vector<std::string>{"A1", "A2"}));
  script.answer(ui::Answer::No);
  viewer->cmdClose->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(viewer.isNull());
}

TEST(frmDatabase, DeleteMovesToTheNextOrTheLastRecord) {
  ui::QtTestApp();
  ui::PromptScript script;
  TestDatabase data(3);
  frmDatabase viewer;
  viewer.SetConnection(data.path);
  viewer.SetRecordSource(kSource);
  viewer.Refresh();
  viewer.grdDataGrid->setCurrentIndex(viewer.Records()->index(2, 0));
  viewer.cmdDelete->click();  // the last: the one before it is shown
  EXPECT_EQ(viewer.grdDataGrid->currentIndex().row(), 1);
  EXPECT_EQ(viewer.datPrimaryRSCaption->text(), "Record: 2");
  viewer.grdDataGrid->setCurrentIndex(viewer.Records()->index(0, 0));
  viewer.cmdDelete->click();  // the next takes its place
  EXPECT_EQ(viewer.grdDataGrid->currentIndex().row(), 0);
  EXPECT_EQ(Cell(viewer, 0, 1), "A2");
  viewer.cmdDelete->click();  // the only one: an empty grid
  EXPECT_EQ(viewer.Records()->RecordCount(), 0);
  viewer.cmdUpdate->click();
  EXPECT_TRUE(data.Ids().empty());
  // No record left to delete.
  viewer.cmdDelete->click();
  EXPECT_EQ(script.messages().size(), 1u);
}

TEST(frmDatabase, EmptyTableStartsANewRecord) {
  ui::QtTestApp();
  TestDatabase data(0);
  frmDatabase viewer;
  viewer.SetConnection(data.path);
  viewer.SetRecordSource(kSource);
  viewer.Refresh();
  viewer.show();
  EXPECT_EQ(viewer.Records()->RecordCount(), 1);
  // A new record never given a value is not written.
  viewer.cmdUpdate->click();
  EXPECT_TRUE(data.Ids().empty());
}

TEST(frmDatabase, TwoViewersAreIndependentUntilRefresh) {
  ui::QtTestApp();
  TestDatabase data(1);
  frmDatabase first, second;
  for (frmDatabase* v : {&first, &second}) {
    v->SetConnection(data.path);
    v->SetRecordSource(kSource);
    v->Refresh();
  }
  first.Records()->setData(first.Records()->index(0, 1), "Z1", Qt::EditRole);
  first.cmdUpdate->click();
  EXPECT_EQ(Cell(second, 0, 1), "A1");
  second.cmdRefresh->click();
  EXPECT_EQ(Cell(second, 0, 1), "Z1");
}

TEST(frmDatabase, ResizingKeepsTheControlsInView) {
  ui::QtTestApp();
  TestDatabase data(1);
  frmDatabase viewer;
  viewer.show();
  viewer.resize(600, 400);
  const int below = ui::TwipsToPixelsY(330) + ui::TwipsToPixelsY(30) + ui::TwipsToPixelsY(300);
  EXPECT_EQ(viewer.grdDataGrid->geometry().bottom() + 1, 400 - below);
  EXPECT_EQ(viewer.picButtons->geometry().bottom(), 399);
  viewer.resize(600, 200);
  EXPECT_EQ(viewer.grdDataGrid->geometry().bottom() + 1, 200 - below);
  EXPECT_EQ(viewer.datPrimaryRS->geometry().bottom() + 1, viewer.picButtons->geometry().top());
}

TEST(frmDatabase, RecordSourcesThatNameNoTable) {
  ui::QtTestApp();
  TestDatabase data(1);
  for (const char* source : {"SELECT * FROM Pen ORDER BY PenRecord", "DELETE FROM Animal", "Animal; DROP TABLE Animal"}) {
    ui::PromptScript script;
    frmDatabase viewer;
    viewer.SetConnection(data.path);
    viewer.SetRecordSource(source);
    viewer.Refresh();
    ASSERT_EQ(script.messages().size(), 2u) << source;
    EXPECT_TRUE(script.messages()[0].startsWith("Data error event hit err:")) << source;
    EXPECT_EQ(viewer.Records()->RecordCount(), 0);
  }
  EXPECT_EQ(data.Ids().size(), 1u);
}

// Rows that need more memory than is free are refused in words, and the rows shown stay.
TEST(frmDatabase, RowsBeyondTheFreeMemoryAreRefusedInWordsAndTheShownRowsStay) {
  if (ruvx::test::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer takes more memory than the bound";
  ui::QtTestApp();
  TestDatabase data(6);
  frmDatabase viewer;
  viewer.SetConnection(data.path);
  viewer.SetRecordSource(kSource);
  viewer.Refresh();
  ASSERT_EQ(viewer.Records()->RecordCount(), 6);
  {
    db::Database database = db::Database::Open(data.path);
    database.execute("ALTER TABLE Animal ADD COLUMN Notes TEXT");
    database.execute("UPDATE Animal SET Notes = ?", {std::string(12 << 20, 'x')});
  }
  ui::PromptScript script;
  {
    ruvx::test::MemoryBound bound(rlim_t{48} << 20);
    viewer.cmdRefresh_Click();
  }
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.messages()[0].contains("more") && script.messages()[0].contains("memory"))
      << script.messages()[0].toStdString();
  EXPECT_EQ(viewer.Records()->RecordCount(), 6);
  EXPECT_EQ(Cell(viewer, 5, 1), "A6");
}

// The Animal table window over many rows offers "Cancel" while it reads them; pressed, the window
// shows the rows read before, marked as partial, and says so.
TEST(frmDatabase, ACancelledReadingShowsTheRowsReadSoFarMarkedAsPartial) {
  ui::QtTestApp();
  FreshDatabaseInAnArea fresh;
  constexpr int kAnimals = 100000;
  db::Database::Open(fresh.path)
      .execute("INSERT INTO Animal (AnimalID, PenID, Sex, iDate, iBW) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL "
               "SELECT x + 1 FROM c WHERE x < " + std::to_string(kAnimals) +
               ") SELECT 'A-' || x, 1 + x / 1000, 'S', 45352 + x / 100, 300 + x / 10000.0 FROM c");
  const ruvx::test::CancelOfferedAfter offered(0);
  ruvx::test::StatusWindowUser user;
  ui::PromptScript script;
  frmDatabase* viewer = frmDatabase::Open(&fresh.area, "Table name: Animal", fresh.path, kSource, "Feedlot.mdb");
  EXPECT_EQ(user.presses, 1);
  EXPECT_EQ(user.clicksLost, 0);
  const int read = viewer->Records()->RecordCount();
  EXPECT_LT(read, kAnimals);
  EXPECT_TRUE(viewer->Records()->Partial());
  EXPECT_EQ(script.messages(),
            std::vector<QString>{"Reading the records was cancelled. The window shows " +
                                 (read ? "only the first " + QString::number(read) + " records" : "none of the records") +
                                 " of the table Animal."});
  EXPECT_EQ(viewer->datPrimaryRSCaption->text(),
            "Record: 1 (partial: the first " + QString::number(read) + " records)");
  if (read > 0) {
    EXPECT_EQ(Cell(*viewer, read - 1, 1), "A-" + QString::number(read));
  }
  EXPECT_FALSE(ruvx::frmStatus::IsLoaded());
  viewer->cmdClose->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// "Update" over many records offers "Cancel" too, asked between them: a Cancel writes nothing,
// and the changes stay pending.
TEST(frmDatabase, ACancelledUpdateWritesNothingAndKeepsTheChanges) {
  ui::QtTestApp();
  TestDatabase data(0);
  db::Database::Open(data.path)
      .execute("INSERT INTO Animal (AnimalRecord, AnimalID, SBW) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
               "FROM c WHERE x < 100000) SELECT x, 'A' || x, 300 FROM c");
  frmDatabase viewer;
  viewer.SetConnection(data.path);
  viewer.SetRecordSource(kSource);
  viewer.Refresh();
  ruvx::TableRecords& records = *viewer.Records();
  ASSERT_EQ(records.RecordCount(), 100000);
  // Every record changed, and the first deleted.
  for (int row = 0; row < records.RecordCount(); ++row) records.setData(records.index(row, 1), "Z", Qt::EditRole);
  records.Delete(0);
  const ruvx::test::CancelOfferedAfter offered(0);
  ruvx::test::StatusWindowUser user;
  ui::PromptScript script;
  viewer.cmdUpdate->click();
  EXPECT_EQ(user.presses, 1);
  EXPECT_EQ(script.messages(),
            std::vector<QString>{"The update was cancelled: nothing was written, and the changes stay pending."});
  EXPECT_TRUE(records.HasPendingChanges());
  EXPECT_EQ(Cell(viewer, 99998, 1), "Z");
  const std::vector<std::string> ids = data.Ids();
  ASSERT_EQ(ids.size(), 100000u);
  EXPECT_EQ(ids.front(), "A1");
  EXPECT_EQ(ids.back(), "A100000");
}

// A table window keeps the rows it reads until their memory meets the record set's bound: a
// number takes far more than its eight bytes, a text just too long to sit inside its value a block
// of the heap besides. Read under a limit of the process's memory a little above that bound (the
// rows would take half as much again, and far less as eight bytes a number and a text's letters
// counted them), the reading stops at the bound in words, with the rows before it shown.
TEST(frmDatabase, TheRowsKeptStopAtTheMemoryTheirValuesTake) {
  if (ruvx::test::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer takes more memory than the bound";
  ui::QtTestApp();
  constexpr int kRows = 150000;
  TestDatabase data(0);
  {
    // Twenty numbers and nineteen texts of 24 letters a row.
    db::Database database = db::Database::Open(data.path);
    std::string columns, values;
    for (int i = 1; i <= 39; ++i) {
      columns += std::string(i > 1 ? ", " : "") + "F" + std::to_string(i);
      values += std::string(i > 1 ? ", " : "") + (i <= 20 ? "x + 0.5" : "'abcdefghijklmnopqrst' || (1000000 + x)");
    }
    database.execute("CREATE TABLE Wide (" + columns + ")");
    database.execute("INSERT INTO Wide WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < " +
                     std::to_string(kRows) + ") SELECT " + values + " FROM c");
  }
  db::Database database = db::Database::Open(data.path);
  ruvx::TableRecords records;
  {
    ruvx::test::MemoryBound bound(rlim_t{320} << 20);
    records.Load(database, "Wide");
  }
  EXPECT_TRUE(records.Partial());
  EXPECT_EQ(records.PartialReason(), "The statement gives more than 256 MB of values, more than any feedlot has");
  EXPECT_GT(records.RecordCount(), kRows / 2);
  EXPECT_LT(records.RecordCount(), kRows);
  EXPECT_EQ(records.data(records.index(records.RecordCount() - 1, 38), Qt::DisplayRole).toString(),
            "abcdefghijklmnopqrst" + QString::number(1000000 + records.RecordCount()));
}

}  // namespace

// The record number the database gives a row is not typed over in any table window: the column
// takes no editor, a value set into it is refused in words, and Update writes nothing of it.
TEST(frmDatabase, TheRecordNumberTheDatabaseGivesIsNotTypedOver) {
  ui::QtTestApp();
  QTemporaryDir dir;
  const std::string path = dir.filePath("SampleFeedlot.mdb").toStdString();
  ASSERT_TRUE(QFile::copy(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", QString::fromStdString(path)));
  const std::vector<std::string> before = Rows(path, "Animal", "*");
  for (const char* table : {"Owner", "Pen", "Animal", "Diet", "Feed", "Period", "Marbling"}) {
    SCOPED_TRACE(table);
    const std::string key = std::string(table) == "Marbling" ? "MrbRecord" : std::string(table) + "Record";
    const std::vector<std::string> rows = Rows(path, table, "*");
    ui::PromptScript script;
    frmDatabase* viewer = frmDatabase::Open(nullptr, QString("Table name: ") + table, path,
                                            "SELECT * FROM " + std::string(table) + " ORDER BY " + key, "");
    ruvx::TableRecords& records = *viewer->Records();
    ASSERT_GT(records.RecordCount(), 0);
    ASSERT_EQ(records.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), key);
    for (const int row : {0, records.NewRecordRow()}) {
      EXPECT_FALSE(records.flags(records.index(row, 0)) & Qt::ItemIsEditable) << row;
      EXPECT_FALSE(records.setData(records.index(row, 0), "100", Qt::EditRole)) << row;
    }
    EXPECT_TRUE(records.flags(records.index(0, 1)) & Qt::ItemIsEditable);
    QCoreApplication::processEvents();
    EXPECT_EQ(script.messages(),
              std::vector<QString>(2, "The field " + QString::fromStdString(key) +
                                          " holds the record number the database gives the record: it is not typed "
                                          "over."));
    EXPECT_FALSE(records.HasPendingChanges());
    viewer->cmdUpdate->click();
    EXPECT_EQ(Rows(path, table, "*"), rows);
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  EXPECT_EQ(Rows(path, "Animal", "*"), before);
}

// No edit of a table window leaves a row naming a record that is not there: a number typed into
// a field that names another table's record must name one it holds, and a record that rows of
// another table name is not deleted. Update refuses in words, writes nothing, and the changes
// stay pending; named rightly, they are written.
TEST(frmDatabase, NoEditLeavesARowNamingARecordThatIsNotThere) {
  ui::QtTestApp();
  QTemporaryDir dir;
  const std::string path = dir.filePath("SampleFeedlot.mdb").toStdString();
  ASSERT_TRUE(QFile::copy(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", QString::fromStdString(path)));
  const char* kept = "Nothing was written: ";
  const struct {
    const char* table;
    const char* field;  // typed into the first record; none: the first record deleted
    const char* typed;
    QString refused;
    const char* rightly;  // a value that names a record, written
  } cases[] = {
      {"Animal", nullptr, nullptr,
       QString(kept) + "the record AnimalRecord 1 of Animal is named by 3 rows of Period (their field AnimalRecord), "
                       "which would name no record once it is deleted. Delete or change those rows first; the changes "
                       "stay pending.",
       nullptr},
      {"Period", "AnimalRecord", "100",
       QString(kept) + "a record of Period holds 100 in its field AnimalRecord, and the table Animal holds no record "
                       "AnimalRecord 100. Type the number of a record it holds; the changes stay pending.",
       "2"},
      {"Diet", "PenRecord", "9",
       QString(kept) + "a record of Diet holds 9 in its field PenRecord, and the table Pen holds no record "
                       "PenRecord 9. Type the number of a record it holds; the changes stay pending.",
       "3"},
      {"Feed", "DietRecord", "99", "", nullptr},
      {"Pen", "OwnerRecord", "7", "", nullptr},
      {"Owner", nullptr, nullptr, "", nullptr},
      {"Pen", nullptr, nullptr, "", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " " + (c.field ? c.field : "deleted"));
    const std::vector<std::string> rows = Rows(path, c.table, "*");
    ui::PromptScript script;
    frmDatabase* viewer = frmDatabase::Open(nullptr, QString("Table name: ") + c.table, path,
                                            "SELECT * FROM " + std::string(c.table), "");
    ruvx::TableRecords& records = *viewer->Records();
    int column = -1;
    for (int i = 0; c.field && i < records.columnCount(); ++i)
      if (records.headerData(i, Qt::Horizontal, Qt::DisplayRole).toString() == c.field) column = i;
    if (c.field) {
      ASSERT_GE(column, 0);
      ASSERT_TRUE(records.setData(records.index(0, column), c.typed, Qt::EditRole));
    } else {
      viewer->grdDataGrid->setCurrentIndex(records.index(0, 1));
      viewer->cmdDelete->click();
    }
    viewer->cmdUpdate->click();
    ASSERT_EQ(script.messages().size(), 1u);
    if (!c.refused.isEmpty()) {
      EXPECT_EQ(script.messages()[0], c.refused);
    }
    EXPECT_TRUE(script.messages()[0].startsWith(kept)) << script.messages()[0].toStdString();
    EXPECT_TRUE(records.HasPendingChanges());
    EXPECT_EQ(Rows(path, c.table, "*"), rows);
    if (c.rightly) {
      ASSERT_TRUE(records.setData(records.index(0, column), c.rightly, Qt::EditRole));
      viewer->cmdUpdate->click();
      EXPECT_EQ(script.messages().size(), 1u);
      EXPECT_FALSE(records.HasPendingChanges());
      EXPECT_EQ(db::Database::Open(path)
                    .openRecordSet(std::string("SELECT ") + c.field + " FROM " + c.table + " ORDER BY rowid")
                    .field(0)
                    .toText(),
                c.rightly);
    }
    script.answer(ui::Answer::No);  // the pending changes dropped at the close
    viewer->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
}
