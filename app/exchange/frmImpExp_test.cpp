/*
 * Drives the import/export window as a user would, by clicking its real buttons, against scratch
 * databases and files in temporary folders. A PromptScript supplies the answers to file dialogs
 * and message boxes and records what was asked, so the tests can check wording, order and number
 * of prompts as well as the files and rows left behind. Answers are queued before the click,
 * because click() returns only when the whole command has ended. The window is a shared instance
 * whose ticks and format carry over between the blocks of a test; each test closes it so that the
 * next one starts from the design values.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "app/exchange/WorkbookImport.h"
#include "app/exchange/frmImpExp.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestDatabase.h"
#include "app/shell/TestStatusUser.h"
#include "app/shell/frmStatus.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using namespace ruvx;

// Adds n animals whose AnimalID runs from "0" to n - 1 as text. AnimalRecord is left to the
// database, so the ID is one behind the record number in a fresh table: record 2 holds "1".
void AddAnimals(const TestDatabase& fixture, int n) {
  db::Database database = fixture.open();
  for (int i = 0; i < n; ++i) database.execute("INSERT INTO Animal (AnimalID) VALUES (?)", {std::to_string(i)});
}

// Reads in binary mode so that line ends compare byte for byte. A file that cannot be opened gives
// an empty string, not an error.
std::string FileBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ImportExportWindow, OptionRules) {
  ui::QtTestApp();
  // Open only puts the path into Label2, so a database that does not exist will do here.
  frmImpExp& window = frmImpExp::Open("/x/Herd.mdb", true);
  EXPECT_EQ(window.windowTitle(), "RUVX Import/Export");
  EXPECT_EQ(window.Label2->text(), "/x/Herd.mdb");
  EXPECT_TRUE(window.Check8->isChecked());
  EXPECT_FALSE(window.Check8->isEnabled());
  // Check3 and Check4 each untick the other when ticked by a click. The first click ticks Check3,
  // the second ticks Check4 and clears Check3, and the third does the reverse.
  window.Check3->click();
  window.Check4->click();
  EXPECT_FALSE(window.Check3->isChecked());
  window.Check3->click();
  EXPECT_FALSE(window.Check4->isChecked());
  window.Check2->setChecked(true);
  // Choosing the text format disables the four workbook boxes but keeps their ticks, and Options
  // reads the ticks alone: headersOnly stays true although Check2 is greyed.
  window.TypeImpExp[1]->click();
  for (QCheckBox* box : {window.Check2, window.Check5, window.Check6, window.Check7}) EXPECT_FALSE(box->isEnabled());
  EXPECT_TRUE(window.Check2->isChecked());
  EXPECT_TRUE(window.Options().headersOnly);
  window.TypeImpExp[0]->click();
  EXPECT_TRUE(window.Check5->isEnabled());
  // "Return" closes the window, and closeEvent clears the shared pointer, which is what IsLoaded
  // looks at.
  window.Command3->click();
  QCoreApplication::processEvents();
  EXPECT_FALSE(frmImpExp::IsLoaded());
}

TEST(ImportExportWindow, TemplateTextExportAndCancel) {
  ui::QtTestApp();
  TestDatabase fixture;
  AddAnimals(fixture, 3);
  QTemporaryDir dir;
  frmImpExp& window = frmImpExp::Open(fixture.path(), true);
  {
    ui::PromptScript prompts;
    const QString path = dir.filePath("Template.xlsx");
    prompts.choose(path);
    window.Template->click();
    // The fixture holds three animals, yet every count is 0: the template command ticks Check2, so
    // only the headers go out. The list has one entry because messages() leaves out the file
    // dialog, which asked() includes.
    EXPECT_EQ(prompts.messages(),
              (std::vector<QString>{"The following data have been successfully exported to: \r\n" + path +
                                    "\r\n\r\nAnimals:  0\r\nPeriods:  0\r\nFeeds:  0\r\nDiets:  0\r\nOwners:  0\r\n"
                                    "Pens:  0\r\nResults:  0"}));
    EXPECT_EQ(prompts.asked()[0].file.title, "Export Individual Management Database to Excel File");
    EXPECT_EQ(Workbook::Read(path.toStdString()).sheetNames().size(), 6u) << "six tables, no empty sheet";
    // ExportTemplate sets these ticks on the window itself and does not restore them, so the later
    // blocks inherit them.
    for (QCheckBox* box : {window.Check2, window.Check4, window.Check5, window.Check6, window.Check7})
      EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(window.Check3->isChecked());
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  {
    // Text export of an existing file: Yes replaces it. Through a link, the file the link names
    // takes the export and the link stays.
    const QString path = dir.filePath("Herd.txt");
    QDir(dir.path()).mkdir("real");
    const std::string real = dir.filePath("real/Herd.txt").toStdString();
    // The temporary stream is destroyed at the end of the statement, so the text is on disk and
    // the file closed before the export starts.
    std::ofstream(real) << "old";
    // A relative link target is resolved from the link's own folder, so this one leads to
    // real/Herd.txt inside the temporary folder.
    std::filesystem::create_symlink("real/Herd.txt", path.toStdString());
    // The template run left Check2 ticked; without clearing it the three animals would not be
    // expected in the text. Check4 stays ticked, hence "Results:  0" below.
    window.Check2->setChecked(false);
    window.TypeImpExp[1]->click();
    ui::PromptScript prompts;
    prompts.choose(path).answer(ui::Answer::Yes);
    window.Export->click();
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[0], "File '" + path + "' already exists. Delete it?");
    EXPECT_TRUE(prompts.messages()[1].contains("\r\n\r\nAnimals:  3\r\nPeriods:  0"));
    EXPECT_TRUE(prompts.messages()[1].endsWith("Results:  0"));
    EXPECT_TRUE(std::filesystem::is_symlink(path.toStdString()));
    // The old content "old" is 3 bytes long, so a larger file behind the link shows that the
    // export went through it.
    EXPECT_GT(std::filesystem::file_size(real), 3u);
  }
  {
    // A file the user may not write is not deleted for an export that cannot take its place:
    // the export is refused in words naming it.
    const QString path = dir.filePath("Kept.txt");
    std::ofstream(path.toStdString()) << "kept";
    // The call replaces all permission bits, leaving the owner read access only.
    std::filesystem::permissions(path.toStdString(), std::filesystem::perms::owner_read);
    ui::PromptScript prompts;
    prompts.choose(path).answer(ui::Answer::Yes);
    window.Export->click();
    // The overwrite question comes first and the refusal second, so the read-only file is noticed
    // only after the user has said Yes.
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_TRUE(prompts.messages()[1].contains("'" + path + "' is read-only")) << prompts.messages()[1].toStdString();
    std::ifstream in(path.toStdString());
    std::string kept;
    std::getline(in, kept);
    EXPECT_EQ(kept, "kept");
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  {
    // Cancelling ends without a message; No to the existing-file question as well.
    ui::PromptScript prompts;
    // An empty name stands for a cancelled dialog. The text format is still selected from the
    // block above.
    prompts.choose("");
    window.Export->click();
    // Herd.txt is the link made earlier, so it exists and brings up the overwrite question. That
    // is the single message counted below, as the cancelled dialog adds none.
    prompts.choose(dir.filePath("Herd.txt")).answer(ui::Answer::No);
    window.Export->click();
    EXPECT_EQ(prompts.messages().size(), 1u);
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  {
    // A missing database: its error is shown and nothing else.
    window.Label2->setText(dir.filePath("missing.mdb"));
    // The order under test belongs to the workbook branch, which opens the database before it asks
    // for a file; the text branch asks first. So the format is switched back here.
    window.TypeImpExp[0]->click();
    ui::PromptScript prompts;
    window.Export->click();
    ASSERT_EQ(prompts.messages().size(), 1u);
    EXPECT_EQ(prompts.asked().size(), 1u) << "the database is opened before the file is chosen";
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  window.close();
}

// The exports ask for a name in a save dialog, so a name typed for a file that does not exist
// yet is taken and the file is made; the import picks an existing workbook.
TEST(ImportExportWindow, ExportToATypedNewFileNameCreatesIt) {
  ui::QtTestApp();
  TestDatabase fixture;
  AddAnimals(fixture, 2);
  QTemporaryDir dir;
  frmImpExp& window = frmImpExp::Open(fixture.path(), false);
  // Ticks "Do not export results?", which a new window has unticked.
  window.Check4->click();
  // The numbers are indexes into TypeImpExp: 0 is the workbook, 1 the text file.
  for (int type : {0, 1}) {
    window.TypeImpExp[type]->click();
    const QString path = dir.filePath(type == 0 ? "New herd.xlsx" : "New herd.txt");
    ui::PromptScript prompts;
    prompts.choose(path);
    window.Export->click();
    ASSERT_EQ(prompts.asked().front().kind, ui::PromptScript::Kind::File);
    EXPECT_EQ(prompts.asked().front().file.kind, ui::FileRequest::Kind::Save) << type;
    EXPECT_TRUE(std::filesystem::exists(path.toStdString())) << type;
    ASSERT_EQ(prompts.messages().size(), 1u) << "no overwrite question for a new file";
    EXPECT_TRUE(prompts.messages()[0].contains("Animals:  2")) << prompts.messages()[0].toStdString();
  }
  {
    // Only the kind of the first dialog matters here, so no answer is queued.
    ui::PromptScript prompts;
    window.TypeImpExp[0]->click();
    window.Import->click();
    EXPECT_EQ(prompts.asked().front().file.kind, ui::FileRequest::Kind::Open);
  }
  window.close();
}

// An export over the template, by any path to it, or over the database the window works on
// would leave text or a workbook where the database stood: both kinds are refused in words
// before the overwrite question, the files as they were.
TEST(ImportExportWindow, TheExportsRefuseTheTemplateAndTheOpenDatabase) {
  ui::QtTestApp();
  TestDatabase fixture;
  AddAnimals(fixture, 2);
  QTemporaryDir dir;
  const std::string templ = TemplateDatabasePath();
  const QString link = dir.filePath("Lot.mdb");
  ASSERT_TRUE(QFile::link(QString::fromStdString(templ), link));
  // A file that cannot be opened reads as empty, and two empty results would compare equal at the
  // end. The assertion on templateBytes rules that out for the template.
  auto bytes = [](const std::string& path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  };
  const QByteArray templateBytes = bytes(templ), databaseBytes = bytes(fixture.path());
  ASSERT_FALSE(templateBytes.isEmpty());
  frmImpExp& window = frmImpExp::Open(fixture.path(), false);
  // Both texts begin with the quote that closes the file name; the expected message puts "'" and
  // the target before them.
  const QString refusedTemplate = "' is the template database beside the program and cannot be written over. "
                                  "Choose another file.";
  const QString refusedOpen = "' is a database that a window of the program has open and cannot be written over. "
                              "Choose another file.";
  struct Case {
    const char* what;
    QString target;
    QString refusal;
  };
  const Case cases[] = {
      {"the template", QString::fromStdString(templ), refusedTemplate},
      {"a link to the template", link, refusedTemplate},
      {"the window's database", QString::fromStdString(fixture.path()), refusedOpen},
  };
  for (int type : {0, 1}) {
    window.TypeImpExp[type]->click();
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (type == 0 ? ", workbook" : ", text"));
      ui::PromptScript prompts;
      // The Yes is there although no question should come: if the overwrite question were asked
      // before the refusal, it would show up as an extra message and fail the comparison.
      prompts.choose(c.target).answer(ui::Answer::Yes);
      window.Export->click();
      // The message names the path as the user chose it, so for the link it is the link's name and
      // not the template's.
      EXPECT_EQ(prompts.messages(), std::vector<QString>{"'" + c.target + c.refusal});
      // The refusal is given this window as its owner, which RefuseToWrite receives as its second
      // argument.
      EXPECT_EQ(prompts.last().message.owner.data(), &window);
      EXPECT_FALSE(frmStatus::IsLoaded());
    }
  }
  EXPECT_EQ(bytes(templ), templateBytes);
  EXPECT_EQ(bytes(fixture.path()), databaseBytes);
  window.close();
}

TEST(ImportExportWindow, ImportQuestionsAndSummary) {
  ui::QtTestApp();
  TestDatabase source;
  AddAnimals(source, 2);
  TestDatabase target;
  QTemporaryDir dir;
  const QString book = dir.filePath("Herd.xlsx");
  frmImpExp& window = frmImpExp::Open(source.path(), false);
  window.Check4->click();
  {
    ui::PromptScript prompts;
    prompts.choose(book);
    window.Export->click();
  }
  // Label2 is where the commands take their database from, so changing its text is enough to turn
  // from the source to the target.
  window.Label2->setText(QString::fromStdString(target.path()));
  {
    ui::PromptScript prompts;
    window.TypeImpExp[1]->click();
    // The format is checked before the file dialog, so no file needs to be queued.
    window.Import->click();
    EXPECT_EQ(prompts.messages(), (std::vector<QString>{"Import only from an Excel file"}));
    window.TypeImpExp[0]->click();
  }
  {
    ui::PromptScript prompts;
    // Yes agrees to appending and No declines importing all tables, which makes the import ask
    // about each table. The loop then says Yes to the first, Animal, and No to the other five.
    prompts.choose(book).answer(ui::Answer::Yes).answer(ui::Answer::No);
    for (int i = 0; i < 6; ++i) prompts.answer(i == 0 ? ui::Answer::Yes : ui::Answer::No);
    window.Import->click();
    const std::vector<QString> messages = prompts.messages();
    // Nine messages: the append question, the all-tables question, six table questions at indexes
    // 2 to 7, and the summary at 8.
    ASSERT_EQ(messages.size(), 9u);
    EXPECT_EQ(messages[2], "Do you want to import 'Animal' table?");
    EXPECT_EQ(messages[7], "Do you want to import 'Pen' table?");
    EXPECT_EQ(messages[8], "The following data have been successfully imported from: \r\n" + book +
                               "\r\n\r\nAnimals:  2\r\nPeriods:  0\r\nFeeds:  0\r\nDiets:  0\r\nOwners:  0\r\nPens:  0");
    EXPECT_EQ(target.value("SELECT COUNT(*) FROM Animal"), rt::Variant(2.0));
    // The source IDs were "0" and "1", so the second record must hold "1".
    EXPECT_EQ(target.value("SELECT AnimalID FROM Animal WHERE AnimalRecord = 2"), rt::Variant("1"));
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  window.close();
}

// A failing import says where, and that it kept nothing; a file that is no workbook says only
// that.
TEST(ImportExportWindow, ImportFailureNamesThePlaceAndKeepsNothing) {
  ui::QtTestApp();
  TestDatabase target;
  QTemporaryDir dir;
  const QString book = dir.filePath("Herd.xlsx");
  {
    lxw_workbook* workbook = workbook_new(book.toStdString().c_str());
    lxw_worksheet* animal = workbook_add_worksheet(workbook, "Animal");
    // Row 0 holds the headers, with "Age" in column 9. Rows 1 and 2 carry a readable age of "12"
    // and row 3 carries "old"; counted from one, as the message does, that is row 4.
    for (int row = 0; row < 4; ++row) {
      worksheet_write_string(animal, static_cast<lxw_row_t>(row), 0, row ? "x" : "AnimalRecord", nullptr);
      worksheet_write_string(animal, static_cast<lxw_row_t>(row), 9, row == 0 ? "Age" : row == 3 ? "old" : "12", nullptr);
    }
    workbook_close(workbook);
  }
  frmImpExp& window = frmImpExp::Open(target.path(), false);
  {
    ui::PromptScript prompts;
    // Yes to appending, No to all tables, Yes to Animal; the No answers that follow are for
    // further table questions.
    prompts.choose(book).answer(ui::Answer::Yes).answer(ui::Answer::No).answer(ui::Answer::Yes);
    for (int i = 0; i < 5; ++i) prompts.answer(ui::Answer::No);
    window.Import->click();
    ASSERT_FALSE(prompts.messages().empty());
    EXPECT_EQ(prompts.messages().back(),
              "Animal, row 4, column Age: 'old' is not a number\r\n\r\nNothing was imported: the database is as it was.");
    // Two readable rows come before the bad one, so a count of 0 shows that they were not kept
    // either.
    EXPECT_EQ(target.value("SELECT COUNT(*) FROM Animal"), rt::Variant(0.0));
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  {
    const QString text = dir.filePath("Herd.csv.xlsx");
    std::ofstream(text.toStdString()) << "Tag,Weight\n";
    ui::PromptScript prompts;
    // Both questions, to append and to take all tables, come before the file is read, so they need
    // answers even for a file that is no workbook.
    prompts.choose(text).answer(ui::Answer::Yes).answer(ui::Answer::Yes);
    window.Import->click();
    ASSERT_FALSE(prompts.messages().empty());
    // Reading fails before the first table is begun, so the message must end here, without the
    // sentence saying that nothing was imported.
    EXPECT_TRUE(prompts.messages().back().endsWith("is not a workbook that can be used: it is no .xlsx package (Not a zip archive)."))
        << prompts.messages().back().toStdString();
  }
  window.close();
}

// An export of many records offers "Cancel" in the status window, asked between the records;
// pressed, it ends the export there and leaves the chosen file as it was, with nothing beside it.
TEST(ImportExportWindow, ACancelledExportLeavesTheFileAsItWas) {
  ui::QtTestApp();
  TestDatabase fixture;
  // The recursive query counts x from 1 to 100000 and makes one animal from each. x / 1000 and x /
  // 100 are whole-number divisions, x / 10000.0 is not: the last animal is 'A-100000' with PenID
  // 101, iDate 46352 and iBW 310.
  fixture.open().execute(
      "INSERT INTO Animal (AnimalID, PenID, Sex, iDate, iBW) WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 "
      "FROM c WHERE x < 100000) SELECT 'A-' || x, 1 + x / 1000, 'S', 45352 + x / 100, 300 + x / 10000.0 FROM c");
  QTemporaryDir dir;
  // The user's own workbook and text file, each chosen for an export that replaces it.
  const QString book = dir.filePath("Herd.xlsx"), text = dir.filePath("Herd.txt");
  {
    lxw_workbook* workbook = workbook_new(book.toStdString().c_str());
    worksheet_write_string(workbook_add_worksheet(workbook, "Notes"), 0, 0, "kept", nullptr);
    workbook_close(workbook);
  }
  std::ofstream(text.toStdString()) << "kept\r\n";
  frmImpExp& window = frmImpExp::Open(fixture.path(), false);
  window.Check4->click();  // the animals alone
  const test::CancelOfferedAfter offered(0);
  for (const QString& path : {book, text}) {
    SCOPED_TRACE(path.toStdString());
    const std::string before = FileBytes(path);
    window.TypeImpExp[path == book ? 0 : 1]->click();
    // Must exist before the click, since the press has to happen while the export is still running
    // inside click().
    test::StatusWindowUser user;
    ui::PromptScript prompts;
    prompts.choose(path).answer(ui::Answer::Yes);
    window.Export->click();
    EXPECT_EQ(user.presses, 1);
    EXPECT_EQ(user.clicksLost, 0);
    // The overwrite question, then the notice of the cancelled export. Its wording depends on
    // whether the chosen file exists afterwards, and here it does.
    ASSERT_EQ(prompts.messages().size(), 2u);
    EXPECT_EQ(prompts.messages()[1], "The export was cancelled; the file '" + path + "' was left as it was.");
    EXPECT_EQ(FileBytes(path), before);
    EXPECT_FALSE(frmStatus::IsLoaded());
  }
  // The two chosen files are all the folder may hold; a third entry would be left over from an
  // export that was cancelled.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 2) << "a scratch file stayed";
  window.close();
}

}  // namespace
