// Workbooks written by another program (testdata/make_fixtures.py): what the import reads from
// them, what an export into them keeps, hostile packages, and a round trip of awkward values.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <xlsxwriter.h>
#include <orcus/zip_archive.hpp>
#include <orcus/zip_archive_stream.hpp>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "app/exchange/TextExport.h"
#include "app/exchange/WorkbookExport.h"
#include "app/exchange/WorkbookImport.h"
#include "app/exchange/WorkbookMerge.h"
#include "app/exchange/WorkbookPackage.h"
#include "app/growing/TestDatabase.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"

namespace {

using namespace ruvx;
namespace fs = std::filesystem;

const std::string kFixtures = RUVX_SOURCE_DIR "/app/exchange/testdata/";

// Every part of a package, unpacked by a reader other than the one under test.
std::map<std::string, std::string> Parts(const std::string& path) {
  orcus::zip_archive_stream_fd stream(path.c_str());
  orcus::zip_archive archive(&stream);
  archive.load();
  std::map<std::string, std::string> parts;
  for (size_t i = 0; i < archive.get_file_entry_count(); ++i) {
    const std::string name(archive.get_file_entry_name(i));
    std::vector<unsigned char> buffer;
    archive.read_file_entry(name, buffer);
    parts[name] = std::string(buffer.begin(), buffer.end());
  }
  return parts;
}

std::string Copy(const std::string& fixture, const QTemporaryDir& dir) {
  const std::string path = dir.filePath(QString::fromStdString(fixture)).toStdString();
  fs::copy_file(kFixtures + fixture, path);
  return path;
}

double Date(int y, int m, int d, int h = 0, int mi = 0) { return rt::DateTime::FromParts(y, m, d, h, mi).serial(); }

// The same herd in every fixture, whatever form its cells take there.
TEST(OtherProgramsWorkbooks, ImportReadsWhatTheSpreadsheetShows) {
  for (const char* fixture : {"plain.xlsx", "inline.xlsx", "absolute.xlsx", "formulas.xlsx", "extras.xlsx"}) {
    SCOPED_TRACE(fixture);
    TestDatabase target;
    db::Database database = target.open();
    ImportCounts counts{};
    ImportWorkbook(Workbook::Read(kFixtures + fixture), database, true, {}, counts);
    EXPECT_EQ(counts, (ImportCounts{2, 1, 0, 0, 2, 1}));
    db::RecordSet animal = database.openRecordSet(
        "SELECT AnimalID, PenID, Sex, Beef, Holstein, Implants, Metric, Age, iDate, iBW FROM Animal ORDER BY AnimalRecord");
    const std::vector<rt::Variant> first{"A-101", 8.0, "S", 1.0, 0.0, 1.0, 1.0, 10.5, Date(2010, 3, 5), 300.5};
    for (int i = 0; i < 10; ++i) EXPECT_EQ(animal.field(i), first[static_cast<size_t>(i)]) << "Animal 1, field " << i;
    animal.moveNext();
    EXPECT_EQ(animal.field(0), rt::Variant("A-102")) << "a formula's text result";
    EXPECT_EQ(animal.field(3), rt::Variant(0.0));
    EXPECT_NEAR(animal.field(8).toDouble(), Date(2010, 3, 5, 14, 30), 1e-6) << "a date with its time";
    EXPECT_EQ(animal.field(9), rt::Variant(280.25));
    EXPECT_EQ(target.value("SELECT PerDate FROM Period"), rt::Variant(Date(2010, 5, 1)));
    db::RecordSet owner = database.openRecordSet("SELECT OwnerName, Address, City, State, ZipCode FROM Owner ORDER BY 1 DESC");
    EXPECT_EQ(owner.field(0), rt::Variant("Smith & Sons"));
    EXPECT_EQ(owner.field(1), rt::Variant("12 Main St\nSuite 4"));
    EXPECT_EQ(owner.field(2), rt::Variant("Ñuble"));
    EXPECT_TRUE(owner.field(3).isEmpty());
    EXPECT_EQ(owner.field(4), rt::Variant("12345")) << "a number into a text field";
    EXPECT_EQ(target.value("SELECT PenName || '/' || Capacity FROM Pen"), rt::Variant("South/25")) << "a formula's cached number";
  }
}

// A herd of this program's own, to export into the fixtures.
void FillHerd(db::Database& database) {
  database.execute("INSERT INTO Owner (OwnerName) VALUES ('Smith')");
  database.execute("INSERT INTO Pen (PenID, PenName, OwnerRecord, Capacity) VALUES (7, 'North', 1, 40)");
  database.execute("INSERT INTO Animal (AnimalID, PenID, iDate, iBW) VALUES ('B-1', 7, ?, 301)", {Date(2011, 1, 2, 6, 0)});
  database.executeQuery("CreatePerformanceResultTemp");
}

TEST(OtherProgramsWorkbooks, ExportIntoThemKeepsEveryOtherPartByteForByte) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  for (const char* name : {"plain.xlsx", "inline.xlsx", "absolute.xlsx", "formulas.xlsx", "extras.xlsx"}) {
    SCOPED_TRACE(name);
    const std::string path = Copy(name, dir);
    const std::map<std::string, std::string> before = Parts(path);
    ExportCounts counts = ExportWorkbook(database, path, {}, {});
    EXPECT_EQ(counts, (ExportCounts{1, 0, 0, 0, 1, 1, 0}));
    const std::map<std::string, std::string> once = Parts(path);
    // Twice: the second export replaces the first one's sheets and changes nothing else.
    ExportWorkbook(database, path, {}, {});
    const std::map<std::string, std::string> after = Parts(path);

    // Only the lists of sheets, the styles and the replaced sheets' own parts may differ; new
    // parts take names the package does not use, so a part of the old name is the old part.
    const std::set<std::string> edited{"[Content_Types].xml", "xl/workbook.xml", "xl/_rels/workbook.xml.rels", "xl/styles.xml"};
    int kept = 0;
    for (const auto& [part, text] : before) {
      if (edited.count(part) || !once.count(part)) continue;
      EXPECT_EQ(once.at(part), text) << part;
      ASSERT_TRUE(after.count(part)) << part;
      EXPECT_EQ(after.at(part), text) << part;
      ++kept;
    }
    for (const char* part : {"xl/theme/theme1.xml", "docProps/core.xml", "docProps/app.xml"}) EXPECT_TRUE(after.count(part)) << part;

    Workbook book = Workbook::Read(path);
    std::vector<std::string> names = book.sheetNames();
    if (std::string(name) == "extras.xlsx") {
      // In front of the sheet that was active (Notes, the first); the chart's sheet stays last.
      EXPECT_EQ(names, (std::vector<std::string>{"Result", "Pen", "Owner", "Diet", "Feed", "Period", "Animal", "Notes",
                                                 "Chart data"}));
      EXPECT_EQ(book.cell("Notes", 1, 1).value, rt::Variant("Keep this sheet"));
      EXPECT_EQ(book.cell("Chart data", 2, 2).value, rt::Variant(40.0));
      EXPECT_GE(kept, 10) << "the user's sheets, comment, drawing and chart parts";
      const std::string& workbook = after.at("xl/workbook.xml");
      EXPECT_NE(workbook.find("localSheetId=\"7\""), std::string::npos) << "Notes keeps its print area: " << workbook;
      EXPECT_NE(workbook.find("activeTab=\"7\""), std::string::npos) << "and stays the sheet shown";
    } else {
      EXPECT_EQ(names.size(), 7u);
      EXPECT_EQ(names.front(), "Result");
    }
    EXPECT_EQ(book.cell("Owner", 2, 2).value, rt::Variant("Smith"));
    EXPECT_TRUE(book.cell("Animal", 2, 11).isDate);
    EXPECT_EQ(book.cell("Animal", 3, 1).value, rt::Variant()) << "the old rows are gone with the old sheet";

    // Every relationship leads to a part that exists, and every part has a content type.
    for (const auto& [part, text] : after) {
      if (part.size() < 5 || part.substr(part.size() - 5) != ".rels") continue;
      const std::string folder = part.substr(0, part.find("_rels/"));
      for (size_t at = text.find("Target=\""); at != std::string::npos; at = text.find("Target=\"", at + 1)) {
        std::string target = text.substr(at + 8, text.find('"', at + 8) - at - 8);
        if (target.find("://") != std::string::npos) continue;
        std::string resolved = target.front() == '/' ? target.substr(1) : folder + target;
        for (size_t up; (up = resolved.find("/../")) != std::string::npos;) {
          const size_t start = resolved.rfind('/', up - 1);
          resolved.erase(start == std::string::npos ? 0 : start + 1, up + 4 - (start == std::string::npos ? 0 : start + 1));
        }
        EXPECT_TRUE(after.count(resolved)) << part << " -> " << target;
      }
    }
  }
}

// A Cancel at any point where the export asks for one, the merge into the user's workbook and
// its compression included, ends the export with the workbook as it was.
TEST(OtherProgramsWorkbooks, ACancelAnywhereInAnExportIntoThemLeavesTheWorkbookAsItWas) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  const std::string path = Copy("extras.xlsx", dir);
  auto bytes = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string before = bytes();
  // How often a whole export asks, and how often its merge does.
  int asked = 0;
  ExportProgress counting;
  counting.cancelPressed = [&] { return ++asked, false; };
  QTemporaryDir other;
  const std::string copy = Copy("extras.xlsx", other);
  ExportWorkbook(database, copy, {}, counting);
  const int everyAsk = asked;
  asked = 0;
  WorkbookMerge(path, ExchangeSheetNames()).write(copy, counting.cancelPressed);
  EXPECT_GT(asked, 7) << "the merge asks between its seven sheets and while it compresses them";
  for (int at = 1; at <= everyAsk; ++at) {
    SCOPED_TRACE(at);
    asked = 0;
    ExportProgress progress;
    progress.cancelPressed = [&] { return ++asked >= at; };
    try {
      ExportWorkbook(database, path, {}, progress);
      ADD_FAILURE() << "not cancelled";
    } catch (const rt::Error& error) {
      EXPECT_TRUE(db::IsCancelled(error)) << error.description();
    }
    EXPECT_TRUE(bytes() == before) << "the workbook changed";
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), fs::directory_iterator()), 1)
      << "no scratch file is left";
}

TEST(OtherProgramsWorkbooks, WorkbooksThatCannotTakeTheSheetsAreLeftAsTheyWere) {
  TestDatabase fixture;
  db::Database database = fixture.open();
  FillHerd(database);
  QTemporaryDir dir;
  // A sheet whose name differs from one of this program's only in letter case would be a second
  // sheet of that name to a spreadsheet program.
  {
    lxw_workbook* book = workbook_new(dir.filePath("lowercase.xlsx").toStdString().c_str());
    worksheet_write_string(workbook_add_worksheet(book, "Notes"), 0, 0, "keep", nullptr);
    workbook_add_worksheet(book, "pen");
    workbook_close(book);
  }
  struct Case {
    std::string file;
    std::string message;
  };
  for (const Case& c : std::vector<Case>{{"not-a-zip.xlsx", "is no .xlsx package"},
                                         {"hostile-size.xlsx", "claims a size its packed data cannot hold"},
                                         {"lowercase.xlsx", "its sheet 'pen' differs from this program's sheet of that name only in letter case"}}) {
    SCOPED_TRACE(c.file);
    const std::string path = c.file == "lowercase.xlsx" ? dir.filePath("lowercase.xlsx").toStdString() : Copy(c.file, dir);
    std::ifstream in(path, std::ios::binary);
    const std::string original((std::istreambuf_iterator<char>(in)), {});
    try {
      ExportWorkbook(database, path, {}, {});
      ADD_FAILURE() << "refused";
    } catch (const rt::Error& error) {
      EXPECT_NE(error.description().find(c.message), std::string::npos) << error.description();
      EXPECT_NE(error.description().find("It is left as it was."), std::string::npos) << error.description();
    }
    std::ifstream again(path, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), {}), original);
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path().toStdString()), {}), 3) << "no scratch file left";
}

// What the database holds comes back as it was: Unicode, Nulls, several lines, control
// characters, a text that looks like an escape, dates with times, tiny and huge numbers (to the
// writer's 16 significant digits; the largest double, so written, reads back as itself, and the
// reader takes numbers below about 1E-300 as 0).
TEST(OtherProgramsWorkbooks, RoundTripKeepsAwkwardValues) {
  TestDatabase source;
  db::Database database = source.open();
  struct Row {
    rt::Variant id, sex, date, weight, age, marbling;
  };
  const std::vector<Row> rows{
      {"Ñandú-ü 牛", "S", Date(2010, 3, 5, 14, 30), 1e-300, 1.7976931348623157e308, "two\r\nlines\nand a tab\t"},
      {"ctrl\x01\x1f end", rt::Variant(), Date(1999, 12, 31, 23, 59), -0.1 - 0.2, 12345678901234567.0, "_x0041_ stays"},
      {" blanks around ", "H", rt::Variant(), -3.5e-300, -1e300, rt::Variant()},
  };
  for (const Row& row : rows)
    database.execute("INSERT INTO Animal (AnimalID, Sex, iDate, iBW, Age, Marbling) VALUES (?, ?, ?, ?, ?, ?)",
                     {row.id, row.sex, row.date, row.weight, row.age, row.marbling});
  QTemporaryDir dir;
  const std::string path = dir.filePath("Round trip.xlsx").toStdString();
  ExportOptions options;
  options.noResults = true;
  ExportWorkbook(database, path, options, {});

  TestDatabase target;
  db::Database back = target.open();
  ImportCounts counts{};
  ImportWorkbook(Workbook::Read(path), back, true, {}, counts);
  ASSERT_EQ(counts[0], 3);
  db::RecordSet records = back.openRecordSet("SELECT AnimalID, Sex, iDate, iBW, Age, Marbling, Beef FROM Animal ORDER BY AnimalRecord");
  for (const Row& row : rows) {
    SCOPED_TRACE(row.id.toText());
    EXPECT_EQ(records.field(0), row.id);
    EXPECT_EQ(records.field(1), row.sex);
    EXPECT_EQ(records.field(5), row.marbling);
    EXPECT_EQ(records.field(6), rt::Variant(1.0)) << "a default the export wrote comes back";
    if (row.date.isEmpty()) EXPECT_TRUE(records.field(2).isEmpty());
    else EXPECT_NEAR(records.field(2).toDouble(), row.date.toDouble(), 1.0 / 86400 / 10);
    for (int i : {3, 4}) {
      const double want = (i == 3 ? row.weight : row.age).toDouble();
      EXPECT_NEAR(records.field(i).toDouble() / want, 1.0, 1e-15) << "field " << i;
    }
    records.moveNext();
  }
}

// (How quickly they are refused is measured in bench/FileReading_bench.)
TEST(OtherProgramsWorkbooks, HostileWorkbooksAreRefusedInBoundedMemory) {
  struct Case {
    const char* file;
    const char* message;
  };
  for (const Case& c : {Case{"hostile-size.xlsx", "claims a size its packed data cannot hold"}, Case{"not-a-zip.xlsx", "is no .xlsx package"},
                        Case{"hostile-reference.xlsx", "is not a valid cell address"},
                        // Found by the fuzz target: the workbook part ends inside a quoted value,
                        // which the spreadsheet reader's parser would read past.
                        Case{"hostile-open-attribute.xlsx", "The part 'xl/workbook.xml' of the workbook"}}) {
    SCOPED_TRACE(c.file);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    try {
      Workbook::Read(kFixtures + c.file);
      ADD_FAILURE() << "refused";
    } catch (const rt::Error& error) {
      EXPECT_EQ(error.number(), kWorkbookError);
      EXPECT_NE(error.description().find(c.message), std::string::npos) << error.description();
    }
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 100 * 1024) << "kilobytes more at the peak";
  }
  // A directory that understates a part: the part is refused while it is read, not trusted.
  QTemporaryDir dir;
  const std::string path = Copy("plain.xlsx", dir);
  {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), {});
    for (size_t at = bytes.find("PK\x01\x02"); at != std::string::npos; at = bytes.find("PK\x01\x02", at + 4)) {
      const std::string name = bytes.substr(at + 46, 24);
      if (name != "xl/worksheets/sheet1.xml") continue;
      file.seekp(static_cast<std::streamoff>(at + 24));
      const char small[4] = {16, 0, 0, 0};
      file.write(small, 4);
    }
  }
  EXPECT_THROW(Workbook::Read(path), rt::Error);
}

// Nothing read is never a successful import.
TEST(OtherProgramsWorkbooks, NothingReadIsReported) {
  TestDatabase target;
  db::Database database = target.open();
  QTemporaryDir dir;
  const std::string other = dir.filePath("Other.xlsx").toStdString();
  lxw_workbook* book = workbook_new(other.c_str());
  worksheet_write_string(workbook_add_worksheet(book, "Herd"), 0, 0, "Tag", nullptr);
  workbook_close(book);
  ImportCounts counts{};
  try {
    ImportWorkbook(Workbook::Read(other), database, true, {}, counts);
    ADD_FAILURE() << "refused";
  } catch (const rt::Error& error) {
    EXPECT_EQ(error.description(),
              "The workbook has none of the sheets Animal, Period, Feed, Diet, Owner and Pen: nothing was imported.");
  }
  // A value a field refuses names the sheet, the row and the column; nothing is kept.
  const std::string bad = dir.filePath("Bad.xlsx").toStdString();
  book = workbook_new(bad.c_str());
  lxw_worksheet* sheet = workbook_add_worksheet(book, "Animal");
  for (int row = 0; row < 214; ++row) {
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 0, row == 0 ? "AnimalRecord" : "x", nullptr);
    worksheet_write_string(sheet, static_cast<lxw_row_t>(row), 11, row == 0 ? "iBW" : row == 212 ? "ninety" : "300", nullptr);
  }
  workbook_close(book);
  ImportCallbacks callbacks;
  callbacks.askTable = [](const std::string& table) { return table == "Animal"; };
  try {
    ImportWorkbook(Workbook::Read(bad), database, false, callbacks, counts);
    ADD_FAILURE() << "refused";
  } catch (const rt::Error& error) {
    EXPECT_EQ(error.description(), "Animal, row 213, column iBW: 'ninety' is not a number");
    EXPECT_EQ(ImportFailure(error.description()),
              "Animal, row 213, column iBW: 'ninety' is not a number\r\n\r\nNothing was imported: the database is as it was.");
  }
  EXPECT_EQ(target.value("SELECT COUNT(*) FROM Animal"), rt::Variant(0.0)) << "the rows before it taken back";
}

}  // namespace
