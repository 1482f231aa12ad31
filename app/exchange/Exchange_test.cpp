/*
 * Takes small databases through the workbook and text exports and back through the import, reading
 * the results with the program's own readers and with independent ones. FillHerd supplies the
 * records behind most of the expected counts, which are listed in the order of ExportTables.
 * Result rows are expected only where a test first runs a stored query that creates the ResultTemp
 * table. Failure tests compare the target file and the folder's entry count before and after, so
 * that both a damaged file and a leftover scratch file are noticed. The import tests check that
 * rows become new records with renumbered links, or that a failed import stores nothing.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <xlsxwriter.h>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "app/exchange/TextExport.h"
#include "app/exchange/WorkbookExport.h"
#include "app/exchange/WorkbookImport.h"
#include "app/exchange/WorkbookPackage.h"
#include "app/growing/SequentialItems.h"
#include "app/growing/TestDatabase.h"
#include "app/shell/TestKillLoop.h"
#include "app/shell/TestMemoryBound.h"
#include "platform/db/TestEngineScript.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace {

using namespace ruvx;

// A small herd: two owners (one without an address), one pen, three animals, two periods.
void FillHerd(db::Database& database) {
  // The links below use the literal record numbers 1 and 2, so this has to run on a fresh
  // database, where Smith becomes owner 1 and A1 animal 1. The pen is record 1 but has PenID 7,
  // which keeps the two numbers apart in the checks.
  database.execute("INSERT INTO Owner (OwnerName, Address) VALUES ('Smith', 'Main St')");
  database.execute("INSERT INTO Owner (OwnerName) VALUES ('Jones')");
  database.execute("INSERT INTO Pen (PenID, PenName, OwnerRecord, Capacity) VALUES (7, 'North', 1, 40)");
  for (const char* id : {"A1", "A2", "A3"})
    database.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, iDate, iBW) VALUES (?, 7, 1, 'S', ?, 300.5)",
                     {id, rt::DateTime::FromParts(2010, 3, 5).serial()});
  // Only this period carries predicted values; the second leaves them empty. The tests that
  // calculate results expect one result row from the two.
  database.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW, pTotalDMI, pADG) VALUES (1, ?, 350, 900, 1.4)",
                   {rt::DateTime::FromParts(2010, 5, 1).serial()});
  database.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW) VALUES (2, ?, 360)",
                   {rt::DateTime::FromParts(2010, 5, 1).serial()});
}

// Joins the contents of the package entries whose name starts with `prefix`. A search in the
// joined text shows that something is in one of them, but not in which. Without a match the result
// is empty.
std::string ZipText(const std::string& path, const std::string& prefix) {
  // The archive keeps a pointer to the stream, so the stream is declared first and outlives it.
  orcus::zip_archive_stream_fd stream(path.c_str());
  orcus::zip_archive archive(&stream);
  archive.load();
  std::string text;
  for (size_t i = 0; i < archive.get_file_entry_count(); ++i) {
    const std::string name(archive.get_file_entry_name(i));
    if (name.rfind(prefix, 0) != 0) continue;
    std::vector<unsigned char> buffer;
    archive.read_file_entry(name, buffer);
    text.append(buffer.begin(), buffer.end());
  }
  return text;
}

// Splits at CR LF only, so a lone LF stays inside its line. The pairs themselves are not part of
// the lines returned.
std::vector<std::string> Lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  std::vector<std::string> lines;
  std::string text = all.str(), line;
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  // `start` stands just behind the last CR LF. It equals the size when nothing follows, so an
  // unfinished last line fails here and is not returned.
  EXPECT_EQ(start, text.size()) << "every line ends in CR LF";
  return lines;
}

TEST(WorkbookExport, SheetsHeaderRowCommentsAndRecords) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  // Creates the ResultTemp table in its feed requirement form, which fits the default options.
  // Without it the export would leave out the Result sheet.
  database.executeQuery("CreatePerformanceResultTemp");
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.xlsx").toStdString();
  std::vector<double> bar;
  std::vector<std::string> status;
  ExportProgress progress;
  progress.progress = [&](double v) { bar.push_back(v); };
  progress.status = [&](const std::string& s) { status.push_back(s); };
  ExportOptions options;
  options.hideOutput = true;
  const ExportCounts counts = ExportWorkbook(database, path, options, progress);
  // In table order: 3 animals, 2 periods, no feeds or diets, 2 owners, 1 pen and 1 result.
  EXPECT_EQ(counts, (ExportCounts{3, 2, 0, 0, 2, 1, 1}));
  // Two blanks, because the label ends in one and rt::Str puts another before a number that is not
  // negative.
  EXPECT_NE(std::find(status.begin(), status.end(), "Animal:  3"), status.end());
  EXPECT_DOUBLE_EQ(bar.back(), 1.0);

  Workbook book = Workbook::Read(path);
  // The sheets stand in the reverse of the export order: a table written later comes in front, so
  // Result, the last one, is the first sheet.
  EXPECT_EQ(book.sheetNames(),
            (std::vector<std::string>{"Result", "Pen", "Owner", "Diet", "Feed", "Period", "Animal"}))
      << "no empty sheet beside the tables";
  // Rows and columns count from 1 and row 1 holds the field names, so record n of a table is found
  // in row n + 1.
  EXPECT_EQ(book.cell("Owner", 1, 1).value, rt::Variant("OwnerRecord"));
  EXPECT_EQ(book.cell("Owner", 1, 8).value, rt::Variant("Email"));
  EXPECT_EQ(book.cell("Owner", 2, 2).value, rt::Variant("Smith"));
  EXPECT_EQ(book.cell("Owner", 3, 1).value, rt::Variant(2.0));
  EXPECT_TRUE(book.cell("Owner", 3, 3).value.isEmpty()) << "a Null address leaves its cell empty";
  EXPECT_EQ(book.cell("Owner", 3, 2).value, rt::Variant("Jones"));
  EXPECT_EQ(book.cell("Animal", 4, 2).value, rt::Variant("A3"));
  EXPECT_EQ(book.cell("Animal", 2, 12).value, rt::Variant(300.5));
  // A date arrives as its serial number, not as text, so it can be compared with the value
  // FillHerd stored.
  EXPECT_EQ(book.cell("Animal", 2, 11).value, rt::Variant(rt::DateTime::FromParts(2010, 3, 5).serial()));
  EXPECT_TRUE(book.cell("Animal", 2, 6).isBoolean);
  // No diets exist, so the row under the headings is empty although the sheet is there.
  EXPECT_TRUE(book.cell("Diet", 2, 1).value.isEmpty());
  EXPECT_EQ(book.cell("Result", 2, 1).value, rt::Variant(1.0));

  const std::string comments = ZipText(path, "xl/comments");
  EXPECT_NE(comments.find("Name of the owner"), std::string::npos);
  EXPECT_NE(comments.find("Record number of the pen, given by the database"), std::string::npos);
  const std::string sheets = ZipText(path, "xl/worksheets/sheet");
  // xSplit is the number of frozen columns: 4 keeps A to D in place, which makes E the first one
  // that scrolls.
  EXPECT_NE(sheets.find("xSplit=\"4\""), std::string::npos) << "Animal frozen at E2";
  EXPECT_NE(sheets.find("xSplit=\"5\""), std::string::npos) << "Result frozen at F2";
  EXPECT_NE(sheets.find("hidden=\"1\""), std::string::npos);
}

TEST(WorkbookExport, SecondExportReplacesItsSheetsAndKeepsOthers) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.xlsx").toStdString();
  {
    // A workbook from another writer, with a sheet the export does not know and one whose name it
    // uses.
    lxw_workbook* book = workbook_new(path.c_str());
    lxw_worksheet* notes = workbook_add_worksheet(book, "Notes");
    worksheet_write_string(notes, 0, 0, "keep me", nullptr);
    worksheet_write_number(notes, 1, 1, 42, nullptr);
    // This sheet disappears although results are switched off for this export: the sheet names
    // expected below hold no Result, so an outdated one does not stay beside the new tables.
    worksheet_write_string(workbook_add_worksheet(book, "Result"), 0, 0, "old", nullptr);
    workbook_close(book);
  }
  ExportOptions options;
  options.noResults = true;
  options.headersOnly = true;
  std::vector<double> bar;
  ExportProgress progress;
  progress.progress = [&](double v) { bar.push_back(v); };
  // With headers only, no record is written and each count is zero, even for tables that hold
  // records.
  EXPECT_EQ(ExportWorkbook(database, path, options, progress), ExportCounts{});
  // The bar still moves to the mark of each table in turn, including the 1.0 of the Result table
  // that is left out.
  EXPECT_EQ(bar, (std::vector<double>{0.14, 0.28, 0.42, 0.56, 0.70, 0.84, 1.0}));
  Workbook book = Workbook::Read(path);
  EXPECT_EQ(book.sheetNames(), (std::vector<std::string>{"Pen", "Owner", "Diet", "Feed", "Period", "Animal", "Notes"}));
  // libxlsxwriter counts cells from 0 and the reader from 1, so what was written at 0, 0 is read
  // at 1, 1, and 1, 1 at 2, 2.
  EXPECT_EQ(book.cell("Notes", 1, 1).value, rt::Variant("keep me"));
  EXPECT_EQ(book.cell("Notes", 2, 2).value, rt::Variant(42.0));
  EXPECT_TRUE(book.cell("Owner", 2, 1).value.isEmpty());
}

TEST(WorkbookExport, FailuresLeaveTheFileAsItWas) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  QTemporaryDir dir;
  const std::string path = dir.filePath("NotABook.xlsx").toStdString();
  // A file that is no workbook cannot take the sheets, so the export has to give up without
  // replacing it.
  std::ofstream(path) << "plain text";
  EXPECT_THROW(ExportWorkbook(database, path, {}, {}), rt::Error);
  std::ifstream in(path);
  std::string kept;
  std::getline(in, kept);
  EXPECT_EQ(kept, "plain text");
  // A database with a stored view that is missing: the export fails and writes nothing.
  database.executeQuery("CreatePerformanceResultTemp");
  // The scratch table must exist first. Without it the export would leave the results out with a
  // note and never open the view that is missing here.
  database.deleteQuery("ResultPerformance_Individual");
  const std::string fresh = dir.filePath("Fresh.xlsx").toStdString();
  EXPECT_THROW(ExportWorkbook(database, fresh, {}, {}), rt::Error);
  EXPECT_FALSE(std::filesystem::exists(fresh));
  // The one entry is NotABook.xlsx from the first half of the test.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 1) << "no scratch file left";
}

// Before the first calculation there are no results: the export with the default options
// leaves the Result sheet (and text section) out and says so.
TEST(WorkbookExport, DatabaseWithoutCalculationLeavesResultsOut) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  const std::string book = dir.filePath("Herd.xlsx").toStdString();
  std::string note;
  // The tables are still written and counted; the last place, for results, is 0.
  EXPECT_EQ(ExportWorkbook(database, book, {}, {}, &note), (ExportCounts{3, 2, 0, 0, 2, 1, 0}));
  EXPECT_FALSE(Workbook::Read(book).hasSheet("Result"));
  EXPECT_EQ(note, "The database has no calculated results yet: the results were left out.");
  // The counts passed are all zero because just the tail matters here: the last summary line, a
  // blank line, then the note.
  EXPECT_TRUE(ExportSummary(book, {}, note).ends_with("Results:  0\r\n\r\n" + note));
  const std::string text = dir.filePath("Herd.txt").toStdString();
  // Emptied so that the check at the end shows the text export set the note itself.
  note.clear();
  ExportText(database, text, {}, {}, &note);
  EXPECT_EQ(Lines(text).back(), "1,7,\"North\",1,40,") << "the Pen section ends the file";
  EXPECT_FALSE(note.empty());
}

// Results of the other mode than the one chosen: the export leaves them out, says which are
// missing and how to make them, and writes the tables; results of the chosen mode are exported.
TEST(WorkbookExport, ResultsOfTheOtherModeAreLeftOutInWords) {
  // Pairs each scratch table with each mode. Where both agree the expected note is empty, and the
  // checks below use that to decide whether a Result section must be there.
  const struct {
    const char* calculated;  // the allocation's scratch table, as the last calculation made it
    bool projection;         // "Results are simulated Projection"
    const char* note;
  } cases[] = {
      {"CreateProjectionResultTemp", false,
       "The database's results were last calculated by \"Gain projection\": the results of \"Feed requirement (ADG "
       "is known)\" are missing and were left out. To export them, choose \"Feed requirement (ADG is known)\", press "
       "\"Calculate\" and export again."},
      {"CreatePerformanceResultTemp", true,
       "The database's results were last calculated by \"Feed requirement (ADG is known)\": the results of \"Gain "
       "projection\" are missing and were left out. To export them, choose \"Gain projection\", press \"Calculate\" "
       "and export again."},
      {"CreatePerformanceResultTemp", false, ""},
      {"CreateProjectionResultTemp", true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.calculated) + (c.projection ? ", projection chosen" : ", feed requirement chosen"));
    TestDatabase fixture;
    db::Database database = fixture.open();
    FillHerd(database);
    // Gives the projection view one row, so that both modes expect the same result count of 1.
    database.execute("INSERT INTO Projection (AnimalRecord, PenID, OwnerRecord, Sex, pTotalDMI) VALUES (1, 7, 1, 'S', 800)");
    database.executeQuery(c.calculated);
    ExportOptions options;
    options.projection = c.projection;
    QTemporaryDir dir;
    const std::string book = dir.filePath("Herd.xlsx").toStdString();
    // A leftover text shows that the export replaces the note even when it has nothing to say.
    std::string note = "before";
    const ExportCounts counts = ExportWorkbook(database, book, options, {}, &note);
    EXPECT_EQ(note, c.note);
    // `*c.note` is the first character of the note: zero for an empty note, which selects the
    // count 1, and non-zero for a real one, which selects 0.
    EXPECT_EQ(counts, (ExportCounts{3, 2, 0, 0, 2, 1, *c.note ? 0 : 1}));
    EXPECT_EQ(Workbook::Read(book).hasSheet("Result"), !*c.note);
    const std::string text = dir.filePath("Herd.txt").toStdString();
    note = "before";
    EXPECT_EQ(ExportText(database, text, options, {}, &note), counts);
    EXPECT_EQ(note, c.note);
    const std::vector<std::string> lines = Lines(text);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "\"***** Result *****\""), *c.note ? 0 : 1);
  }
}

// Every part of the workbook as another program reads it: the package unzipped by libzip, and
// each XML part parsed strictly by Qt's reader (no byte that is not UTF-8, no character XML
// cannot hold).
void ExpectWellFormed(const std::string& path) {
  // Checks each XML, relationship and VML part and skips entries with other endings. The reader
  // stops at the first error, which also counts as the end, so the loop finishes on broken input
  // and the error is looked at afterwards.
  const Package package = Package::Open(path);
  for (const std::string& name : package.names()) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels") && !name.ends_with(".vml")) continue;
    QXmlStreamReader reader(QByteArray::fromStdString(package.read(name)));
    while (!reader.atEnd()) reader.readNext();
    EXPECT_FALSE(reader.hasError()) << name << ": " << reader.errorString().toStdString();
  }
}

// Texts a database may hold that XML cannot carry as they stand: bytes that are no UTF-8 (the
// 8-bit text the documents keep), a NUL, a control character, U+FFFF, and a literal escape.
// The workbook stays one any reader opens, and the import gives back what was exported.
TEST(WorkbookExport, TextOfAnyBytesIsWrittenSoThatItComesBackWhole) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  // The casts store raw bytes as text, which an ordinary string literal could not express. A text
  // that is not valid UTF-8 throughout is read byte by byte as Latin-1, even where parts of it
  // would pass.
  database.execute("UPDATE Animal SET Sex = CAST(X'C328FF41' AS TEXT) WHERE AnimalID = 'A1'");
  database.execute("UPDATE Owner SET OwnerName = CAST(X'4DFC6C6C6572' AS TEXT), Address = CAST(X'410042' AS TEXT), "
                   "City = CAST(X'780179EFBFBF7A' AS TEXT), State = '_x0041_', ZipCode = 'Ağrı' WHERE OwnerRecord = 1");
  // An XML reader turns a CR, alone or before an LF, into a plain LF, so the CRs come back only if
  // the export writes them in an escaped form.
  database.execute("UPDATE Owner SET Phone = ? WHERE OwnerRecord = 1", {rt::Variant("a\r\nb\rc")});
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.xlsx").toStdString();
  ExportWorkbook(database, path, {}, {});
  ExpectWellFormed(path);
  // The first export makes a new file and this one replaces sheets in an existing one; the awkward
  // texts have to survive both.
  ExportWorkbook(database, path, {}, {});  // into the existing workbook
  ExpectWellFormed(path);

  const Workbook book = Workbook::Read(path);
  EXPECT_EQ(book.cell("Animal", 2, 5).value, rt::Variant("\u00C3(\u00FFA")) << "each byte its Latin-1 character";
  TestDatabase other;
  db::Database imported = other.open();
  ImportCallbacks callbacks;
  // With the third argument of ImportWorkbook false, this function decides for each table. The
  // ones it turns down are not imported.
  callbacks.askTable = [](const std::string& table) { return table == "Owner" || table == "Animal"; };
  ImportCounts counts{};
  ImportWorkbook(book, imported, false, callbacks, counts);
  db::RecordSet owner =
      imported.openRecordSet("SELECT OwnerName, Address, City, State, ZipCode, Phone FROM Owner ORDER BY OwnerRecord");
  EXPECT_EQ(owner.field(0), rt::Variant("M\u00FCller"));
  // The length is given because a string built from the literal alone would end at the NUL.
  EXPECT_EQ(owner.field(1), rt::Variant(std::string("A\0B", 3))) << "the NUL and what follows it";
  // The control character and U+FFFF are characters XML forbids, so their return shows that they
  // were escaped and not dropped.
  EXPECT_EQ(owner.field(2), rt::Variant("x\x01y\uFFFFz"));
  // The export has to escape this text as well, or a reader would take it for an escape and give
  // back a single letter.
  EXPECT_EQ(owner.field(3), rt::Variant("_x0041_"));
  EXPECT_EQ(owner.field(4), rt::Variant("A\u011Fr\u0131")) << "UTF-8 stays as it is";
  EXPECT_EQ(owner.field(5), rt::Variant("a\r\nb\rc")) << "carriage returns kept";
  // What returns is the Latin-1 reading stored as UTF-8, so the characters are kept but the
  // original bytes are not.
  EXPECT_EQ(other.value("SELECT Sex FROM Animal WHERE AnimalID = 'A1'"), rt::Variant("\u00C3(\u00FFA"));
}

// Whole content with line ends untouched; an unreadable file gives an empty text.
std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// Links planted in a shared folder at every name the export once chose for its scratch files
// lead nowhere: the export lands in its own file and what the links point at stays as it was.
TEST(WorkbookExport, LinksPlantedBesideTheWorkbookAreNeverFollowed) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  const std::string path = dir.filePath("Book.xlsx").toStdString();
  const std::string victim = dir.filePath("notes.txt").toStdString();
  std::ofstream(victim) << "twenty-one bytes here";
  // The names contain the process number, and the export runs in this same process, so the planted
  // links carry the number it would use.
  const std::string pid = std::to_string(::getpid());
  for (int n = 1; n <= 40; ++n)
    for (const char* purpose : {"writing", "sheets"})
      std::filesystem::create_symlink(victim, path + "." + purpose + "-" + pid + "-" + std::to_string(n));
  for (int round = 0; round < 2; ++round) {  // a new workbook, then the sheets replaced in it
    ExportWorkbook(database, path, {}, {});
    EXPECT_EQ(FileText(victim), "twenty-one bytes here") << round;
    // symlink_status does not follow links, so this shows that the workbook itself is a plain file
    // and not a link to one.
    EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path))) << round;
    EXPECT_TRUE(Workbook::Read(path).hasSheet("Animal")) << round;
  }
  // Two files plus 2 * 40 links. A scratch file left behind would raise the number, and a link
  // removed or replaced would lower it.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 2 + 80)
      << "the workbook, the victim and the links, nothing else";
}

// The workbook a link names is written and the link stays; a workbook the user may not write
// is refused in words naming it, before a record is read, and stays as it was.
TEST(WorkbookExport, ThroughALinkTheWorkbookItNamesIsWrittenAndAReadOnlyOneIsRefused) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  std::filesystem::create_directory(dir.filePath("real").toStdString());
  const std::string real = dir.filePath("real/Book.xlsx").toStdString();
  const std::string link = dir.filePath("Book.xlsx").toStdString();
  // The target is relative, so it is resolved from the folder of the link and not from the working
  // directory.
  std::filesystem::create_symlink("real/Book.xlsx", link);
  ExportWorkbook(database, link, {}, {});  // a link to a workbook not there yet
  // Sets unusual permissions before the second export, so that the check below can tell whether
  // replacing the file kept them or gave it the defaults.
  ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
  ExportWorkbook(database, link, {}, {});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_TRUE(Workbook::Read(real).hasSheet("Animal"));
  EXPECT_EQ(std::filesystem::status(real).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write | std::filesystem::perms::group_read);

  ASSERT_EQ(::chmod(real.c_str(), 0444), 0);
  const std::string before = FileText(real);
  int reads = 0;
  ExportProgress progress;
  // Counts status lines, which are shown while records are written. It must still be 0 at the end,
  // which places the refusal before the first record.
  progress.status = [&](const std::string&) { ++reads; };
  for (const std::string& chosen : {real, link}) {
    try {
      ExportWorkbook(database, chosen, {}, progress);
      // Reached only if the export did not throw. ADD_FAILURE lets the loop go on to the other
      // path.
      ADD_FAILURE() << chosen << " was written";
    } catch (const rt::Error& e) {
      // The message names the real file for both choices, so a user who picked the link learns
      // which file is read-only.
      EXPECT_NE(e.description().find("'" + real + "' is read-only"), std::string::npos) << e.description();
    }
  }
  EXPECT_EQ(reads, 0);
  EXPECT_EQ(FileText(real), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.filePath("real").toStdString()), {}), 1);
}

// Exports killed part-way leave the workbook whole, old or new, and only their own scratch
// files, which the next export removes. The kills land at the export's own steps (the records
// it has written, the workbook's old sheets) and at random moments (inside the libraries).
TEST(WorkbookExport, KilledExportsLeaveTheWorkbookWholeAndTheNextRemovesTheirScratchFiles) {
  // Adds 1500 animals so that an export runs long enough to be cut short. One transaction around
  // the inserts spares a commit for each row. Child and parent both use it, so their workbooks
  // have the same content.
  auto herd = [](db::Database& database) {
    FillHerd(database);
    database.execute("BEGIN");
    for (int i = 0; i < 1500; ++i)
      database.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, Sex, iBW) VALUES (?, 7, 1, 'H', 280)",
                       {"B" + std::to_string(i)});
    database.execute("COMMIT");
  };
  // The same test body also runs in the child process that gets killed. The child has to take this
  // branch before any of the parent's checks, and exports to the file that the loop names.
  if (test::InKillLoopChild()) {
    TestDatabase fixture;
    db::Database database = fixture.open();
    herd(database);
    ExportProgress points;
    // Status lines and message pumping happen inside an export, so kill points here fall between
    // its own steps.
    points.status = [](const std::string&) { test::KillPoint(); };
    points.pump = [] { test::KillPoint(); };
    test::SaveForever([&](long) { ExportWorkbook(database, test::KillLoopFile(), {}, points); });
  }
  QTemporaryDir dir;
  const std::string path = dir.filePath("Book.xlsx").toStdString();
  // Holds after any kill: Read would throw on a half-written workbook, and six sheets are a
  // complete export without results. The folder may hold the workbook and the leftovers, and
  // nothing else.
  auto check = [&](int run) {
    EXPECT_LE(test::LeftoversBeside(path), 2) << "run " << run << ": only the files of the export just killed";
    EXPECT_EQ(Workbook::Read(path).sheetNames().size(), 6u) << "run " << run;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}),
              1 + test::LeftoversBeside(path)) << "run " << run;
  };
  // A kill at one of these points falls in the middle of writing, so at least one scratch file
  // must remain.
  test::RunKillLoopAtPoints(path, 20, [&](int run) {
    EXPECT_GE(test::LeftoversBeside(path), 1) << "run " << run << ": cut short while it wrote";
    check(run);
  });
  // A kill at a random moment may fall between two exports, so the demand for a leftover is not
  // made here.
  test::RunKillLoop(path, 10, 200000, check);
  TestDatabase fixture;
  db::Database database = fixture.open();
  herd(database);
  // An undisturbed export, now in the parent, has to clear away what the last killed child left.
  ExportWorkbook(database, path, {}, {});
  EXPECT_EQ(test::LeftoversBeside(path), 0);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 1);
  EXPECT_EQ(Workbook::Read(path).sheetNames().size(), 6u);
}

TEST(TextExport, ItemsByType) {
  using T = db::FieldType;
  EXPECT_EQ(TextItem(rt::Variant("a \"b\""), T::Text), "\"a \"\"b\"\"\"") << "a quote inside is doubled";
  // An empty text is written as a quoted blank, while an empty value of the other types gives
  // nothing between its commas.
  EXPECT_EQ(TextItem(rt::Variant(), T::Text), "\" \"");
  // An empty value is no 0: a reader that averages a column counts only what the records hold.
  for (T type : {T::Double, T::Single, T::Long, T::Integer, T::Currency, T::Boolean, T::Other})
    EXPECT_EQ(TextItem(rt::Variant(), type), "") << static_cast<int>(type);
  EXPECT_EQ(TextItem(rt::Variant(0.0), T::Double), "0");
  EXPECT_EQ(TextItem(rt::Variant(1.0), T::Boolean), "#TRUE#");
  EXPECT_EQ(TextItem(rt::Variant(0.0), T::Boolean), "#FALSE#");
  EXPECT_EQ(TextItem(rt::Variant(-0.25), T::Double), "-0.25");
  // The time is written only when there is one: midnight gives the date alone.
  EXPECT_EQ(TextItem(rt::Variant(rt::DateTime::FromParts(2010, 3, 5).serial()), T::Date), "#2010-03-05#");
  EXPECT_EQ(TextItem(rt::Variant(rt::DateTime::FromParts(2010, 3, 5, 14, 5, 9).serial()), T::Date),
            "#2010-03-05 14:05:09#");
  // 1899-12-30 is day 0 of the serial numbers, so a value that falls on it is a time of day and is
  // written without a date.
  EXPECT_EQ(TextItem(rt::Variant(rt::DateTime::FromParts(1899, 12, 30, 6, 0, 0).serial()), T::Date), "#06:00:00#");
  EXPECT_EQ(TextItem(rt::Variant(), T::Date), "") << "no date stands for an empty one";
}

TEST(TextExport, SectionsHeadersAndRecordLines) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.txt").toStdString();
  ExportOptions options;
  options.noResults = true;
  std::vector<double> bar;
  ExportProgress progress;
  progress.progress = [&](double v) { bar.push_back(v); };
  EXPECT_EQ(ExportText(database, path, options, progress), (ExportCounts{3, 2, 0, 0, 2, 1, 0}));
  const std::vector<std::string> lines = Lines(path);
  // The lines after this title are reached by their distance from it, so the checks depend on the
  // order of sections and records.
  auto owner = std::find(lines.begin(), lines.end(), "\"***** Owner *****\"");
  ASSERT_NE(owner, lines.end());
  EXPECT_EQ(owner[1], "\"OwnerRecord\",\"OwnerName\",\"Address\",\"City\",\"State\",\"ZipCode\",\"Phone\",\"Email\",");
  // Numbers stand bare and texts in quotes, and each field, the last one too, is followed by a
  // comma.
  EXPECT_EQ(owner[2], "1,\"Smith\",\"Main St\",\" \",\" \",\" \",\" \",\" \",");
  EXPECT_EQ(owner[3], "2,\"Jones\",\" \",\" \",\" \",\" \",\" \",\" \",");
  EXPECT_EQ(owner[4], "\"***** Pen *****\"");
  EXPECT_EQ(owner[5], "\"PenRecord\",\"PenID\",\"PenName\",\"OwnerRecord\",\"Capacity\",");
  EXPECT_EQ(owner[6], "1,7,\"North\",1,40,");
  // One past the pen's record is the end of the file, so an unwanted section would be noticed
  // here.
  EXPECT_EQ(owner + 7, lines.end()) << "no Result section";
  EXPECT_EQ(lines.front(), "\"***** Animal *****\"");
  EXPECT_EQ(lines[2].substr(0, 40), "1,\"A1\",7,1,\"S\",#TRUE#,#FALSE#,#FALSE#,#T");
  EXPECT_NE(lines[2].find(",#2010-03-05#,300.5,"), std::string::npos);
  // Animal's records advance the bar by thirds of its share; Feed and Diet jump to their marks.
  EXPECT_NEAR(bar[0], 0.14 / 3, 1e-6);
  EXPECT_NEAR(bar[2], 0.14, 1e-6);
  EXPECT_DOUBLE_EQ(bar.back(), 1.0);

  options.headersOnly = true;
  options.noResults = false;
  options.resultsOnly = true;
  // Needed because results are now asked for; without the scratch table the section would be left
  // out and the file would have no lines.
  database.executeQuery("CreatePerformanceResultTemp");
  EXPECT_EQ(ExportText(database, path, options, {}), ExportCounts{});
  const std::vector<std::string> only = Lines(path);
  // Title and headings replace the longer file written above, so nothing of the earlier export may
  // remain.
  ASSERT_EQ(only.size(), 2u);
  EXPECT_EQ(only[0], "\"***** Result *****\"");
  EXPECT_EQ(only[1].substr(0, 30), "\"RecordID\",\"AnimalRecord\",\"Per");
}

// The rows of a CSV text as RFC 4180 reads them; a quote that neither closes a quoted field nor
// stands doubled in it is no CSV, and fails the test.
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  // Starts with one open row. `quoted` means inside quotes and `closed` means that the closing
  // quote was seen, after which just a comma or CR LF may follow. A comma or line end inside
  // quotes is plain text.
  std::vector<std::vector<std::string>> rows(1);
  std::string field;
  bool quoted = false, closed = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Two quotes in a row inside a quoted field add one and skip both, so \"a \"\"b\"\"\" is
      // read as a \"b\".
      if (c != '"') field += c;
      else if (i + 1 < text.size() && text[i + 1] == '"') field += text[i++];
      else quoted = false, closed = true;
    } else if (c == ',' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      // A comma and a line end both finish a field. A line that ends in a comma therefore yields
      // one more, empty, field, which is why callers expect one more than the table has.
      rows.back().push_back(field);
      field.clear();
      closed = false;
      if (c == '\r') rows.emplace_back(), ++i;
    } else if (c == '"' ? !field.empty() || closed : closed) {
      ADD_FAILURE() << "no CSV at byte " << i << ": " << text.substr(i > 20 ? i - 20 : 0, 40);
      return {};
    } else if (c == '"') {
      // Reached only at the start of a field; a quote later in an unquoted one was reported above.
      quoted = true;
    } else {
      field += c;
    }
  }
  EXPECT_FALSE(quoted) << "a quoted field left open";
  // The last CR LF opened a row that nothing followed. It is taken away so that the number of rows
  // equals the number of lines.
  if (rows.back().empty() && field.empty()) rows.pop_back();
  return rows;
}

// A text holding quotes and commas, and a date left empty, come back as they were through the
// program's own reader of such files and through a CSV reader.
TEST(TextExport, QuotesCommasAndEmptyDatesReadBack) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  const std::string awkward = "A,1 \"x\"";
  database.execute("INSERT INTO Owner (OwnerName, City) VALUES (?, '\"')", {awkward});
  database.execute("INSERT INTO Animal (AnimalID, iBW) VALUES ('T\"1\"', 300)");
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.txt").toStdString();
  ExportOptions options;
  options.noResults = true;
  ExportText(database, path, options, {});
  const size_t animalFields = database.fieldNames("Animal").size(), ownerFields = database.fieldNames("Owner").size();
  // Counted from 0, so iDate is the eleventh field. A changed table layout fails at the check
  // below and not in a puzzling comparison later.
  const size_t iDate = 10, city = 3;
  ASSERT_EQ(database.fieldNames("Animal")[iDate], "iDate");

  // The program's reader, item by item (each line's last comma ends one more, empty, item).
  std::vector<std::string> items;
  {
    // This reader reports the end by raising an error, so the endless loop leaves through the
    // catch. Any other error number is a failure.
    SequentialReader in(path);
    try {
      for (;;) items.push_back(in.ReadText());
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), rt::kInputPastEnd);
    }
  }
  // Cuts the first record out of the flat list. The title is one item and the headings are
  // `fields` items plus the empty one after their last comma, so the record begins at 2 + fields.
  // Returns an empty list if the title is missing or too few items follow.
  auto section = [&](const std::string& title, size_t fields) {
    auto at = std::find(items.begin(), items.end(), title);
    EXPECT_NE(at, items.end()) << title;
    if (at == items.end() || items.end() - at < static_cast<std::ptrdiff_t>(2 + 2 * fields)) return std::vector<std::string>{};
    return std::vector<std::string>(at + 2 + fields, at + 2 + 2 * fields);
  };
  const std::vector<std::string> animal = section("***** Animal *****", animalFields);
  // Stops here if the section was not found, before the items are indexed.
  ASSERT_EQ(animal.size(), animalFields);
  EXPECT_EQ(animal[1], "T\"1\"");
  EXPECT_EQ(animal[iDate], "") << "an empty date stays empty";
  const std::vector<std::string> owner = section("***** Owner *****", ownerFields);
  ASSERT_EQ(owner.size(), ownerFields);
  EXPECT_EQ(owner[1], awkward);
  EXPECT_EQ(owner[city], "\"");

  // A CSV reader: every line whole, the same values.
  const std::vector<std::vector<std::string>> rows = ReadCsv(FileText(path));
  // In whole rows the record stands two below the title, with the headings between them. The loop
  // bound keeps r + 2 inside the list.
  auto record = [&](const std::string& title) {
    for (size_t r = 0; r + 2 < rows.size(); ++r)
      if (rows[r] == std::vector<std::string>{title}) return rows[r + 2];
    ADD_FAILURE() << title;
    return std::vector<std::string>{};
  };
  const std::vector<std::string> animalLine = record("***** Animal *****");
  ASSERT_EQ(animalLine.size(), animalFields + 1);
  EXPECT_EQ(animalLine[1], "T\"1\"");
  EXPECT_EQ(animalLine[iDate], "");
  const std::vector<std::string> ownerLine = record("***** Owner *****");
  ASSERT_EQ(ownerLine.size(), ownerFields + 1);
  EXPECT_EQ(ownerLine[1], awkward);
  EXPECT_EQ(ownerLine[city], "\"");
}

// The sample feedlot's text export read back by the program's own reader: what a record leaves
// empty (the first period's observed intake and carcass weight, and thousands more) is an empty
// item, never a 0 that a reader would count as data; what it holds comes back as it is.
TEST(TextExport, TheSampleReadsBackEmptyWhereItsRecordsAreEmpty) {
  QTemporaryDir dir;
  const std::string feedlot = dir.filePath("SampleFeedlot.mdb").toStdString();
  // Works on a copy, so opening the database cannot change the sample in the source folder.
  std::filesystem::copy_file(RUVX_SOURCE_DIR "/data/samples/SampleFeedlot.mdb", feedlot);
  db::Database database = db::Database::Open(feedlot);
  const std::string path = dir.filePath("Sample.txt").toStdString();
  ExportOptions options;
  options.noResults = true;
  ExportText(database, path, options, {});
  // The file's items, gathered by the line each starts on.
  std::vector<std::vector<std::string>> lines;
  {
    SequentialReader in(path);
    SequentialReader::Item item;
    for (int current = 0; in.ReadItem(item);) {
      // A change of line number starts a new group. Grouping by line shows a missing or extra item
      // in its own record, where a flat list would shift all that follow.
      if (lines.empty() || item.line != current) lines.emplace_back(), current = item.line;
      lines.back().push_back(item.text);
    }
  }
  size_t next = 0;
  // Gives an empty list once the lines are used up, so a file that is too short fails a size check
  // and is not read past its end.
  const auto readLine = [&] { return next < lines.size() ? lines[next++] : std::vector<std::string>{}; };
  int empty = 0, held = 0;
  for (int t = 0; t < kResultTable; ++t) {
    SCOPED_TRACE(ExportTables()[t].name);
    EXPECT_EQ(readLine(), std::vector<std::string>{std::string("***** ") + ExportTables()[t].name + " *****"});
    const std::vector<std::string> names = readLine();
    // Opens the source by the same function and options as the export, so the records come in the
    // order in which they were written.
    db::RecordSet records = OpenExportSource(database, t, options);
    const int fields = records.fieldCount();
    // One more than the fields, for the empty item after the last comma.
    ASSERT_EQ(names.size(), static_cast<size_t>(fields) + 1);
    for (int row = 1; !records.eof(); records.moveNext(), ++row) {
      const std::vector<std::string> items = readLine();
      ASSERT_EQ(items.size(), static_cast<size_t>(fields) + 1) << "record " << row;
      for (int i = 0; i < fields; ++i) {
        const rt::Variant value = records.field(i);
        const db::FieldType type = records.fieldType(i);
        const std::string& item = items[static_cast<size_t>(i)];
        if (value.isEmpty()) {
          // An empty text is a single blank and is not added to `empty`, which counts fields of
          // the other types.
          EXPECT_EQ(item, type == db::FieldType::Text ? " " : "") << "record " << row << ", " << names[i];
          if (type != db::FieldType::Text) ++empty;
        } else if (value.isNumber() && type != db::FieldType::Date && type != db::FieldType::Boolean) {
          double number = 0;
          // The number read back must equal the stored one exactly, so an export that rounded
          // would fail. Dates and Booleans do not come here, because they are written between #
          // signs.
          EXPECT_TRUE(rt::ParseNumber(item, number) && number == value.toDouble()) << "record " << row << ", " << names[i] << ": " << item;
          ++held;
        }
      }
      // Table 1 is Period, so this looks at the first period's record.
      if (t == 1 && row == 1)
        for (const char* field : {"oDMI", "HCW"}) {
          const auto at = std::find(names.begin(), names.end(), field);
          ASSERT_NE(at, names.end()) << field;
          EXPECT_EQ(items[static_cast<size_t>(at - names.begin())], "") << field;
        }
    }
  }
  // The feedlot's records hold hundreds of each (its exact counts change with the sample).
  EXPECT_GT(empty, 500) << held;
  EXPECT_GT(held, 500) << empty;
}

// A text export that fails (a result view is missing) leaves the earlier export whole.
TEST(TextExport, AFailureLeavesTheEarlierFile) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.txt").toStdString();
  ExportOptions options;
  options.noResults = true;
  ExportText(database, path, options, {});
  const std::vector<std::string> before = Lines(path);
  // Made after the first export, so that the next one goes on to open the deleted view and does
  // not merely note that results are missing.
  database.executeQuery("CreatePerformanceResultTemp");
  database.deleteQuery("ResultPerformance_Individual");
  ExportOptions resultsOnly;
  resultsOnly.resultsOnly = true;
  // Without the tables, the failing view is the one thing this export has to read. The earlier
  // file may be replaced only after a complete export.
  EXPECT_THROW(ExportText(database, path, resultsOnly, {}), rt::Error);
  EXPECT_EQ(Lines(path), before);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 1) << "no scratch file left";
}

// Records that need more memory than is free to export are refused in words, and the file is
// not written.
TEST(TextExport, RecordsBeyondTheFreeMemoryAreRefusedInWordsAndNothingIsWritten) {
  if (test::kAddressSanitizer) GTEST_SKIP() << "the address sanitizer takes more memory than the bound";
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  test::MakeRowsOfHundredsOfMegabytes(database, "Animal");
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.txt").toStdString();
  ExportOptions options;
  options.noResults = true;
  std::string said;
  try {
    // Limits memory to 1 << 28 bytes, which is 268,435,456. It is local to the try block, so it is
    // gone before the catch block and the checks after it need memory themselves.
    test::MemoryBound bound(rlim_t{1} << 28);
    ExportText(database, path, options, {});
    ADD_FAILURE() << "exported";
  } catch (const rt::Error& e) {
    EXPECT_TRUE(db::IsRefused(e)) << e.description();
    said = e.description();
  }
  EXPECT_NE(said.find("memory"), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(path));
  // Not even the target exists, so the folder has to be empty.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path().toStdString()), {}), 0) << "no scratch file left";
}

// An exchange workbook as a user fills it: Owner and Pen rows, an empty Animal sheet.
void WriteImportBook(const std::string& path, const char* capacity) {
  // `capacity` is written as text, so the same workbook serves for a number to be converted
  // (\"25\") and for one that is refused (\"many\"). Cells are counted from 0 here: row 1 in a
  // call is row 2 in the import's messages.
  lxw_workbook* book = workbook_new(path.c_str());
  for (const char* name : {"Animal", "Period", "Feed", "Diet"})
    worksheet_write_string(workbook_add_worksheet(book, name), 0, 0, (std::string(name) + "Record").c_str(), nullptr);
  lxw_worksheet* owner = workbook_add_worksheet(book, "Owner");
  const char* headings[] = {"OwnerRecord", "OwnerName", "Address", "City"};
  for (lxw_col_t c = 0; c < 4; ++c) worksheet_write_string(owner, 0, c, headings[c], nullptr);
  // This owner is number 99 in the workbook, and the pen below refers to it by that number.
  worksheet_write_number(owner, 1, 0, 99, nullptr);
  worksheet_write_string(owner, 1, 1, "Brown", nullptr);
  worksheet_write_string(owner, 1, 2, "   ", nullptr);
  worksheet_write_number(owner, 1, 3, 12, nullptr);
  worksheet_write_string(owner, 2, 0, " ", nullptr);
  worksheet_write_string(owner, 2, 1, " Green ", nullptr);
  // Row 4 is blank; the row after it has no number of its own.
  worksheet_write_string(owner, 4, 1, "After the gap", nullptr);
  lxw_worksheet* pen = workbook_add_worksheet(book, "Pen");
  const char* penHeadings[] = {"PenRecord", "PenID", "PenName", "OwnerRecord", "Capacity"};
  for (lxw_col_t c = 0; c < 5; ++c) worksheet_write_string(pen, 0, c, penHeadings[c], nullptr);
  worksheet_write_number(pen, 1, 0, 5, nullptr);
  worksheet_write_number(pen, 1, 1, 8, nullptr);
  worksheet_write_string(pen, 1, 2, "South", nullptr);
  worksheet_write_number(pen, 1, 3, 99, nullptr);
  worksheet_write_string(pen, 1, 4, capacity, nullptr);
  workbook_close(book);
}

TEST(WorkbookImport, AppendsRowsAsNewRecords) {
  TestDatabase fixture;
  QTemporaryDir dir;
  const std::string path = dir.filePath("Input.xlsx").toStdString();
  WriteImportBook(path, "25");
  db::Database database = fixture.open();
  // Takes owner record 1, so the imported owners are numbered from 2 and a link copied unchanged
  // from the workbook would be noticed.
  database.execute("INSERT INTO Owner (OwnerName) VALUES ('Before')");
  std::vector<std::string> status;
  std::vector<double> bar;
  ImportCallbacks callbacks;
  callbacks.status = [&](const std::string& s) { status.push_back(s); };
  callbacks.progress = [&](double v) { bar.push_back(v); };
  ImportCounts counts{};
  std::string note;
  ImportWorkbook(Workbook::Read(path), database, true, callbacks, counts, &note);
  // The import counts six tables, without Result: three owners and one pen here.
  EXPECT_EQ(counts, (ImportCounts{0, 0, 0, 0, 3, 1}));
  // Messages give sheet rows, with the headings as row 1. Row 4 is blank and has no message.
  EXPECT_EQ(status, (std::vector<std::string>{"Owner row:  2", "Owner row:  3", "Owner row:  5", "Pen row:  2"}));
  EXPECT_EQ(bar, (std::vector<double>{0.16, 0.32, 0.48, 0.64, 0.80, 1.0}));
  db::RecordSet owners = database.openRecordSet("SELECT OwnerRecord, OwnerName, Address, City FROM Owner ORDER BY 1");
  // Steps over the owner that was there before the import.
  owners.moveNext();
  EXPECT_EQ(owners.field(0), rt::Variant(2.0)) << "column A never reaches the database";
  EXPECT_EQ(owners.field(1), rt::Variant("Brown"));
  EXPECT_TRUE(owners.field(2).isEmpty()) << "a cell of blanks leaves the field empty";
  EXPECT_EQ(owners.field(3), rt::Variant("12")) << "a number into a text field";
  owners.moveNext();
  EXPECT_EQ(owners.field(1), rt::Variant(" Green ")) << "stored as the cell gives it";
  owners.moveNext();
  EXPECT_EQ(owners.field(1), rt::Variant("After the gap")) << "a row below a blank one, without a number of its own";
  owners.moveNext();
  EXPECT_TRUE(owners.eof());
  EXPECT_EQ(fixture.value("SELECT Capacity FROM Pen"), rt::Variant(25.0)) << "a number text into a number field";
  EXPECT_EQ(fixture.value("SELECT PenID FROM Pen"), rt::Variant(8.0));
  // The pen's link was 99 in the workbook and follows Brown to his new record, number 2. This
  // needs the owners to be stored before the pens.
  EXPECT_EQ(fixture.value("SELECT OwnerRecord FROM Pen"), rt::Variant(2.0)) << "the owner numbered 99 in the workbook";
  EXPECT_EQ(ImportSummary("/x/Input.xlsx", counts, note),
            "The following data have been successfully imported from: \r\n/x/Input.xlsx\r\n\r\n"
            "Animals:  0\r\nPeriods:  0\r\nFeeds:  0\r\nDiets:  0\r\nOwners:  3\r\nPens:  1\r\n\r\n"
            "Owner: the blank row 4 was passed over.\r\n"
            "Owner: no column names the fields State, ZipCode, Phone, Email; they were left as a new record has them.");
}

TEST(WorkbookImport, ABadRowStoresNothingAndOnlyTheAskedTablesAreRead) {
  TestDatabase fixture;
  QTemporaryDir dir;
  const std::string path = dir.filePath("Input.xlsx").toStdString();
  WriteImportBook(path, "many");
  db::Database database = fixture.open();
  ImportCounts counts{};
  try {
    ImportWorkbook(Workbook::Read(path), database, true, {}, counts);
    FAIL() << "a text in a number field is refused";
  } catch (const rt::Error& error) {
    // The message names sheet, row, column and value, so a user can find the cell.
    EXPECT_EQ(error.number(), 3421);
    EXPECT_EQ(error.description(), "Pen, row 2, column Capacity: 'many' is not a number");
  }
  // Three owners were stored before the pen failed, so an empty table shows that the tables share
  // one transaction.
  EXPECT_EQ(fixture.value("SELECT COUNT(*) FROM Owner"), rt::Variant(0.0)) << "the owners stored before are taken back";
  EXPECT_EQ(fixture.value("SELECT COUNT(*) FROM Pen"), rt::Variant(0.0));
  EXPECT_EQ(ImportFailure("Pen, row 2, column Capacity: 'many' is not a number"),
            "Pen, row 2, column Capacity: 'many' is not a number\r\n\r\n"
            "Nothing was imported: the database is as it was.");

  // Only the tables answered Yes are read, so sheets of the others may be missing.
  const std::string partial = dir.filePath("Owners.xlsx").toStdString();
  lxw_workbook* book = workbook_new(partial.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Owner");
  worksheet_write_string(sheet, 0, 0, "OwnerRecord", nullptr);
  // A row with nothing but a value in column A still counts as a record, even though that value is
  // not stored.
  worksheet_write_string(sheet, 1, 0, "x", nullptr);
  workbook_close(book);
  std::vector<std::string> asked;
  ImportCallbacks callbacks;
  callbacks.askTable = [&](const std::string& table) {
    asked.push_back(table);
    return table == "Owner";
  };
  ImportWorkbook(Workbook::Read(partial), database, false, callbacks, counts);
  EXPECT_EQ(counts, (ImportCounts{0, 0, 0, 0, 1, 0}));
  // The question is put for all six tables, also for those that have no sheet in this workbook.
  EXPECT_EQ(asked.size(), 6u);
  // With the third argument true the tables are read without asking, so the missing sheets are an
  // error. The owner count of 1 below shows that this attempt added nothing.
  EXPECT_THROW(ImportWorkbook(Workbook::Read(partial), database, true, {}, counts), rt::Error) << "a missing sheet";
  EXPECT_EQ(fixture.value("SELECT COUNT(*) FROM Owner"), rt::Variant(1.0));
}

// A row the table passes over (a rule of the file's own) is not counted as imported: the import
// stops there in words, as at a bad row, and keeps nothing.
TEST(WorkbookImport, ARowTheTablePassesOverStopsTheImport) {
  TestDatabase fixture;
  QTemporaryDir dir;
  const std::string path = dir.filePath("Input.xlsx").toStdString();
  WriteImportBook(path, "25");
  // For the pen with PenID 8 the generated column is NULL, which breaks its NOT NULL rule, and ON
  // CONFLICT IGNORE then drops the row without an error. The import can notice this only by
  // checking that a row was really added.
  ASSERT_EQ(db::RunWithTheEngine(fixture.path(), "ALTER TABLE Pen ADD COLUMN PassedOver INTEGER AS (iif(PenID = 8, "
                                                 "NULL, 1)) NOT NULL ON CONFLICT IGNORE;"),
            "");
  db::Database database = fixture.open();
  ImportCounts counts{};
  try {
    ImportWorkbook(Workbook::Read(path), database, true, {}, counts);
    FAIL() << "the row passed over was counted";
  } catch (const rt::Error& error) {
    EXPECT_EQ(error.description(), "Pen, row 2: The row was not added: the table passed it over");
  }
  // The owners stored before the pen was passed over are taken back too.
  EXPECT_EQ(fixture.value("SELECT COUNT(*) FROM Owner"), rt::Variant(0.0));
  EXPECT_EQ(fixture.value("SELECT COUNT(*) FROM Pen"), rt::Variant(0.0));
}

// Earlier versions of the table window stored typed dates as their text; the workbook of such a
// database carries the text, and the import reads it as the date it names.
TEST(WorkbookImport, DatesHeldAsTextImportAsDates) {
  TestDatabase written, imported;
  {
    db::Database database = written.open();
    // The first two dates are stored as text and the third as a serial number with a time, so the
    // import meets both kinds in one column.
    database.execute("INSERT INTO Animal (AnimalID, iDate) VALUES ('A1', 'Mar/01/2024')");
    database.execute("INSERT INTO Animal (AnimalID, iDate) VALUES ('A2', '05/01/2025')");
    database.execute("INSERT INTO Animal (AnimalID, iDate) VALUES ('A3', 45352.5)");
  }
  QTemporaryDir dir;
  const std::string path = dir.filePath("Herd.xlsx").toStdString();
  {
    db::Database database = written.open();
    ExportWorkbook(database, path, {}, {});
  }
  db::Database database = imported.open();
  ImportCounts counts{};
  ImportWorkbook(Workbook::Read(path), database, true, {}, counts);
  EXPECT_EQ(counts[0], 3);
  db::RecordSet records = database.openRecordSet("SELECT iDate FROM Animal ORDER BY AnimalRecord");
  // 45352 is 1 March 2024 and 45778 is 1 May 2025, so 05/01/2025 is read with the month first; 5
  // January would be 45662. The half day of the third value has to survive.
  for (double serial : {45352.0, 45778.0, 45352.5}) {
    EXPECT_EQ(records.field(0), rt::Variant(serial));
    records.moveNext();
  }
}

// A sheet without a single cell (not even its header row) is an empty table, as a header-only
// sheet is: the tables after it are still imported.
TEST(WorkbookImport, EmptySheetCountsZeroAndTheImportGoesOn) {
  TestDatabase fixture;
  QTemporaryDir dir;
  const std::string path = dir.filePath("EmptyOwner.xlsx").toStdString();
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_worksheet* animal = workbook_add_worksheet(book, "Animal");
  worksheet_write_string(animal, 0, 0, "AnimalRecord", nullptr);
  worksheet_write_string(animal, 0, 1, "AnimalID", nullptr);
  worksheet_write_number(animal, 1, 0, 1, nullptr);
  worksheet_write_string(animal, 1, 1, "A9", nullptr);
  // Sheets with no cell at all stand between the filled Animal and Pen sheets, so an import that
  // stopped at the first of them would miss the pen.
  for (const char* name : {"Period", "Feed", "Diet", "Owner"}) workbook_add_worksheet(book, name);
  lxw_worksheet* pen = workbook_add_worksheet(book, "Pen");
  worksheet_write_string(pen, 0, 0, "PenRecord", nullptr);
  worksheet_write_string(pen, 0, 1, "PenID", nullptr);
  worksheet_write_number(pen, 1, 0, 5, nullptr);
  worksheet_write_number(pen, 1, 1, 8, nullptr);
  workbook_close(book);
  db::Database database = fixture.open();
  ImportCounts counts{};
  ImportWorkbook(Workbook::Read(path), database, true, {}, counts);
  // The empty sheets count 0, and the pen after them is still imported.
  EXPECT_EQ(counts, (ImportCounts{1, 0, 0, 0, 0, 1}));
  EXPECT_EQ(fixture.value("SELECT AnimalID FROM Animal"), rt::Variant("A9"));
  EXPECT_EQ(fixture.value("SELECT PenID FROM Pen"), rt::Variant(8.0));
}

}  // namespace
