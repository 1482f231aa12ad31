// The import of workbooks as a feedlot edits them: rows land where the workbook says they belong
// (links follow the records they name, columns go by their headings), no row is left out under
// "successfully", and whatever cannot be placed is refused in words with nothing stored.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <xlsxwriter.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/exchange/WorkbookExport.h"
#include "app/exchange/WorkbookImport.h"
#include "app/exchange/WorkbookPackage.h"
#include "app/growing/TestDatabase.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"

namespace {

using namespace ruvx;

// A sheet as rows of cells, the headings first; an empty cell is an empty Variant. The text
// kNoResult stands for a formula cell whose writer kept no result.
using Sheet = std::vector<std::vector<rt::Variant>>;
constexpr char kNoResult[] = "=300+0.5 without its result";
constexpr double kNoResultMark = 271828.5;

// A workbook of the given sheets; the others of the six hold their key heading only, as the
// template's sheets do.
void WriteBook(const std::string& path, const std::map<std::string, Sheet>& sheets) {
  lxw_workbook* book = workbook_new(path.c_str());
  for (const ImportTable& table : ImportTables()) {
    lxw_worksheet* sheet = workbook_add_worksheet(book, table.name);
    auto found = sheets.find(table.name);
    if (found == sheets.end()) {
      worksheet_write_string(sheet, 0, 0, (std::string(table.name) + "Record").c_str(), nullptr);
      continue;
    }
    for (size_t r = 0; r < found->second.size(); ++r)
      for (size_t c = 0; c < found->second[r].size(); ++c) {
        const rt::Variant& value = found->second[r][c];
        const auto row = static_cast<lxw_row_t>(r);
        const auto column = static_cast<lxw_col_t>(c);
        if (value.isText() && value.toText() == kNoResult)
          worksheet_write_formula_num(sheet, row, column, "=300+0.5", nullptr, kNoResultMark);
        else if (value.isText())
          worksheet_write_string(sheet, row, column, value.toText().c_str(), nullptr);
        else if (value.isNumber())
          worksheet_write_number(sheet, row, column, value.toDouble(), nullptr);
      }
  }
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);
  // The marked formulas lose their cached result, as programs that leave computing to the next
  // spreadsheet program write them.
  const Package package = Package::Open(path);
  Package::Changes changes;
  const std::string mark = "<v>" + rt::NumberText(kNoResultMark) + "</v>";
  for (const std::string& name : package.names()) {
    if (name.rfind("xl/worksheets/", 0) != 0) continue;
    std::string text = package.read(name);
    if (text.find(mark) == std::string::npos) continue;
    for (size_t at; (at = text.find(mark)) != std::string::npos;) text.erase(at, mark.size());
    changes.replaced[name] = text;
  }
  if (changes.replaced.empty()) return;
  const std::string bytes = package.writeToMemory(changes);
  rt::SafeFile out(path);
  out.write(bytes);
  out.commit();
}

// Every link of the database as the user reads it: each weighing with its animal's ear tag, each
// animal, pen, diet and feed with what it names ("none" for a number that names nothing).
const char kLinks[] =
    "SELECT 'Period ' || p.PerBW || ': ' || Nz(a.AnimalID, 'none') FROM Period p "
    "LEFT JOIN Animal a ON a.AnimalRecord = p.AnimalRecord "
    "UNION ALL SELECT 'Animal ' || a.AnimalID || ': ' || Nz(o.OwnerName, 'none') FROM Animal a "
    "LEFT JOIN Owner o ON o.OwnerRecord = a.OwnerRecord "
    "UNION ALL SELECT 'Pen ' || n.PenName || ': ' || Nz(o.OwnerName, 'none') FROM Pen n "
    "LEFT JOIN Owner o ON o.OwnerRecord = n.OwnerRecord "
    "UNION ALL SELECT 'Diet ' || d.Days || ': ' || Nz(n.PenName, 'none') FROM Diet d "
    "LEFT JOIN Pen n ON n.PenRecord = d.PenRecord "
    "UNION ALL SELECT 'Feed ' || f.FeedName || ': ' || Nz(d.Days, 'none') FROM Feed f "
    "LEFT JOIN Diet d ON d.DietRecord = f.DietRecord ORDER BY 1";

// The records of the six tables, counted.
const char kSizes[] =
    "SELECT (SELECT COUNT(*) FROM Animal) || ' ' || (SELECT COUNT(*) FROM Period) || ' ' || (SELECT COUNT(*) FROM "
    "Feed) || ' ' || (SELECT COUNT(*) FROM Diet) || ' ' || (SELECT COUNT(*) FROM Owner) || ' ' || (SELECT COUNT(*) "
    "FROM Pen)";

std::vector<std::string> Rows(const TestDatabase& database, const std::string& sql) {
  std::vector<std::string> rows;
  for (db::RecordSet rs = database.open().openRecordSet(sql); !rs.eof(); rs.moveNext()) rows.push_back(rs.field(0).toText());
  return rows;
}

double Day(int d) { return rt::DateTime::FromParts(2024, 3, d).serial(); }

// The source of an export: two animals left of three, with the owner, pen and diet of each
// table's first record deleted, so that every kept record has a new number in a new database.
void FillSource(db::Database& d) {
  for (const char* owner : {"Gone", "Jones", "Smith"}) d.execute("INSERT INTO Owner (OwnerName) VALUES (?)", {owner});
  d.execute("INSERT INTO Pen (PenID, PenName, OwnerRecord) VALUES (7, 'Gone pen', 2), (8, 'North', 3)");
  d.execute("INSERT INTO Diet (PenRecord, iDate, Days) VALUES (1, ?, 5), (2, ?, 10)", {Day(1), Day(1)});
  d.execute("INSERT INTO Feed (DietRecord, FeedName) VALUES (1, 'Gone feed'), (2, 'Hay')");
  for (const char* tag : {"A1", "A2", "A3"})
    d.execute("INSERT INTO Animal (AnimalID, PenID, OwnerRecord, iBW) VALUES (?, 8, ?, 300)", {tag, tag[1] == '1' ? 2 : 3});
  const struct {
    int animal;
    double weight;
  } weighings[] = {{1, 350}, {2, 360}, {3, 370}, {1, 380}, {3, 400}};
  for (const auto& w : weighings)
    d.execute("INSERT INTO Period (AnimalRecord, PerDate, PerBW) VALUES (?, ?, ?)", {w.animal, Day(20), w.weight});
  d.execute("DELETE FROM Period WHERE AnimalRecord = 2");
  d.execute("DELETE FROM Animal WHERE AnimalRecord = 2");
  d.execute("DELETE FROM Feed WHERE FeedRecord = 1");
  d.execute("DELETE FROM Diet WHERE DietRecord = 1");
  d.execute("DELETE FROM Pen WHERE PenRecord = 1");
  d.execute("DELETE FROM Owner WHERE OwnerRecord = 1");
}

// A database that already holds animals 1 to 3 and owners 1 and 2.
void HerdAlready(db::Database& d) {
  d.execute("INSERT INTO Owner (OwnerName) VALUES ('First'), ('Second')");
  for (const char* tag : {"E1", "E2", "E3"}) d.execute("INSERT INTO Animal (AnimalID, OwnerRecord) VALUES (?, 1)", {tag});
}

const Sheet kNewAnimals{{"AnimalRecord", "AnimalID", "iBW"}, {1.0, "N1", 300.0}, {2.0, "N2", 310.0}};

struct ImportCase {
  const char* what;
  std::function<void(db::Database&)> before;  // what the database holds already
  std::map<std::string, Sheet> sheets;        // the workbook (empty: the source's export)
  const char* refused;                        // the words of a refusal; nothing stored then
  ImportCounts counts;
  std::vector<std::string> links;  // kLinks afterwards (empty: those of the source)
  const char* note;                // a line the summary adds, if any
  const char* query = nullptr;     // and the first row of this query
  const char* queried = nullptr;
};

TEST(WorkbookImport, RowsLandWhereTheWorkbookSaysOrAreRefusedInWords) {
  const rt::Variant none;
  const std::vector<ImportCase> cases{
      {"exported without a deleted animal, into a new database", nullptr, {}, nullptr, {2, 4, 1, 1, 2, 1}, {}, nullptr},
      {"template rows numbered 1 and 2, into a database that has animals 1 to 3",
       HerdAlready,
       {{"Animal", {{"AnimalRecord", "AnimalID", "iBW", "OwnerRecord"}, {1.0, "N1", 300.0, 2.0}, {2.0, "N2", 310.0}}},
        {"Period", {{"PeriodRecord", "AnimalRecord", "PerDate", "PerBW"}, {1.0, 1.0, Day(20), 350.0}, {2.0, 2.0, Day(20), 360.0},
                    {3.0, 1.0, Day(27), 380.0}}}},
       nullptr,
       {2, 3, 0, 0, 0, 0},
       {"Animal E1: First", "Animal E2: First", "Animal E3: First", "Animal N1: Second", "Animal N2: none",
        "Period 350.0: N1", "Period 360.0: N2", "Period 380.0: N1"},
       "Animal: no column names the fields PenID, Sex,"},
      {"rows whose first cell is empty: numbered by the database",
       nullptr,
       {{"Animal", {{"AnimalRecord", "AnimalID", "iBW"}, {none, "N1", 300.0}, {"", "N2", 310.0}}}},
       nullptr,
       {2, 0, 0, 0, 0, 0},
       {"Animal N1: none", "Animal N2: none"},
       nullptr},
      {"a blank row among the weighings",
       nullptr,
       {{"Animal", kNewAnimals},
        {"Period", {{"PeriodRecord", "AnimalRecord", "PerDate", "PerBW"}, {1.0, 1.0, Day(20), 350.0}, {}, {"  ", none},
                    {3.0, 2.0, Day(20), 360.0}, {4.0, 1.0, Day(27), 380.0}}}},
       nullptr,
       {2, 3, 0, 0, 0, 0},
       {"Animal N1: none", "Animal N2: none", "Period 350.0: N1", "Period 360.0: N2", "Period 380.0: N1"},
       "Period: the blank rows 3, 4 were passed over."},
      {"columns in another order, read by their headings",
       nullptr,
       {{"Animal", {{"AnimalID", "FinalBW", "iBW", "HipHeight", "AnimalRecord"}, {"N1", 589.3, 304.4, 121.9, 1.0}}},
        {"Period", {{"PerBW", "AnimalRecord"}, {350.0, 1.0}}}},
       nullptr,
       {1, 1, 0, 0, 0, 0},
       {"Animal N1: none", "Period 350.0: N1"},
       nullptr,
       "SELECT iBW || '|' || FinalBW || '|' || HipHeight FROM Animal",
       "304.4|589.3|121.9"},
      {"weighings of animals whose numbers are left to the database",
       nullptr,
       {{"Animal", {{"AnimalRecord", "AnimalID"}, {none, "N1"}, {none, "N2"}}},
        {"Period", {{"PeriodRecord", "AnimalRecord", "PerBW"}, {1.0, 1.0, 350.0}}}},
       "Period, row 2, column AnimalRecord: no row of the sheet Animal has the AnimalRecord 1"},
      {"a number two rows hold",
       nullptr,
       {{"Animal", {{"AnimalRecord", "AnimalID"}, {1.0, "N1"}, {1.0, "N2"}}},
        {"Period", {{"PeriodRecord", "AnimalRecord", "PerBW"}, {1.0, 1.0, 350.0}}}},
       "Period, row 2, column AnimalRecord: the AnimalRecord 1 stands in rows 2 and 3 of the sheet Animal: which record "
       "it names is not clear"},
      {"an owner neither the workbook nor the database holds",
       HerdAlready,
       {{"Animal", {{"AnimalRecord", "AnimalID", "OwnerRecord"}, {1.0, "N1", 9.0}}}},
       "Animal, row 2, column OwnerRecord: the table Owner holds no record with the OwnerRecord 9, and the sheet Owner "
       "holds no rows"},
      {"a heading that names no field, over values",
       nullptr,
       {{"Animal", {{"AnimalRecord", "AnimalID", "Notes"}, {1.0, "N1"}, {2.0, "N2", "calm"}}}},
       "Animal, row 3, column C: the heading 'Notes' names no field of the table Animal, so the values below it would "
       "not be imported. Give the column a field's name, or remove it"},
      {"values without a heading",
       nullptr,
       {{"Animal", {{"AnimalRecord", "AnimalID"}, {1.0, "N1", none, 300.0}}}},
       "Animal, row 2, column D: the column holds values but no field name in row 1, so they would not be imported. "
       "Name the field in row 1, or remove the column"},
      {"a field that heads two columns",
       nullptr,
       {{"Animal", {{"AnimalRecord", "iBW", "IBW"}, {1.0, 300.0, 310.0}}}},
       "Animal, row 1: the field iBW heads both column B and column C; which of them holds its values is not clear"},
      {"a formula without its result",
       nullptr,
       {{"Animal", {{"AnimalRecord", "AnimalID", "iBW"}, {1.0, "N1", 300.0}, {2.0, "N2", kNoResult}}}},
       "Animal, row 3, column iBW: the cell holds a formula whose result the workbook does not keep (the program that "
       "wrote it left computing it to the next spreadsheet program). Open the workbook in a spreadsheet program and "
       "save it there, or type the value"},
  };

  QTemporaryDir dir;
  TestDatabase source;
  const std::string exported = dir.filePath("Source.xlsx").toStdString();
  {
    db::Database d = source.open();
    FillSource(d);
    ExportOptions options;
    options.noResults = true;
    ExportWorkbook(d, exported, options, {});
  }
  for (const ImportCase& c : cases) {
    SCOPED_TRACE(c.what);
    TestDatabase target;
    if (c.before) {
      db::Database d = target.open();
      c.before(d);
    }
    std::string path = exported;
    if (!c.sheets.empty()) {
      path = dir.filePath("Typed.xlsx").toStdString();
      WriteBook(path, c.sheets);
    }
    const std::vector<std::string> before = Rows(target, kLinks), sizes = Rows(target, kSizes);
    ImportCounts counts{};
    std::string note;
    db::Database database = target.open();
    try {
      ImportWorkbook(Workbook::Read(path), database, true, {}, counts, &note);
      if (c.refused) {
        ADD_FAILURE() << "imported, where it should refuse: " << c.refused;
        continue;
      }
    } catch (const rt::Error& error) {
      EXPECT_EQ(error.description(), c.refused ? c.refused : "");
      EXPECT_EQ(Rows(target, kSizes), sizes) << "nothing stored";
      EXPECT_EQ(Rows(target, kLinks), before);
      continue;
    }
    EXPECT_EQ(counts, c.counts);
    EXPECT_EQ(Rows(target, kLinks), c.links.empty() ? Rows(source, kLinks) : c.links);
    if (c.note) EXPECT_NE(note.find(c.note), std::string::npos) << note;
    if (c.query) EXPECT_EQ(Rows(target, c.query), std::vector<std::string>{c.queried});
  }
}

// A workbook kept in the 1904 date system (made here: this program's writer, then the workbook's
// flag and a date typed as a date put into its parts by hand). Its date cells hold serials 1462
// days below the usual ones: 43904 shows 2024-03-15.
void Write1904Book(const std::string& path) {
  constexpr double kTypedMark = 777777;
  lxw_workbook* book = workbook_new(path.c_str());
  lxw_format* date = workbook_add_format(book);
  format_set_num_format(date, "yyyy-mm-dd");
  lxw_format* stamp = workbook_add_format(book);
  format_set_num_format(stamp, "yyyy-mm-dd hh:mm");
  lxw_format* clock = workbook_add_format(book);
  format_set_num_format(clock, "hh:mm");
  lxw_worksheet* animal = workbook_add_worksheet(book, "Animal");
  const char* headings[] = {"AnimalRecord", "AnimalID", "iDate"};
  for (int c = 0; c < 3; ++c) worksheet_write_string(animal, 0, static_cast<lxw_col_t>(c), headings[c], nullptr);
  struct Row {
    const char* id;
    double serial;  // kTypedMark: a date typed as a date; < 0: the text date
    lxw_format* format;
  } rows[] = {{"date", 43904, date}, {"date and time", 43904.5, stamp}, {"typed", kTypedMark, nullptr},
              {"text", -1, nullptr}, {"time alone", 0.25, clock}, {nullptr, 43904, date}};
  for (int r = 0; r < 6; ++r) {
    const auto row = static_cast<lxw_row_t>(r + 1);
    worksheet_write_number(animal, row, 0, r + 1, nullptr);
    // The last row's ear tag is a date cell: read into a text field as the date it shows.
    if (rows[r].id) worksheet_write_string(animal, row, 1, rows[r].id, nullptr);
    else worksheet_write_number(animal, row, 1, rows[r].serial, rows[r].format);
    if (rows[r].serial < 0) worksheet_write_string(animal, row, 2, "2024-03-15", nullptr);
    else if (rows[r].id) worksheet_write_number(animal, row, 2, rows[r].serial, rows[r].format);
  }
  lxw_worksheet* period = workbook_add_worksheet(book, "Period");
  worksheet_write_string(period, 0, 0, "PeriodRecord", nullptr);
  worksheet_write_string(period, 0, 1, "AnimalRecord", nullptr);
  worksheet_write_string(period, 0, 2, "PerDate", nullptr);
  worksheet_write_number(period, 1, 0, 1, nullptr);
  worksheet_write_number(period, 1, 1, 1, nullptr);
  worksheet_write_number(period, 1, 2, 43960, date);  // 2024-05-10
  for (const char* other : {"Feed", "Diet", "Owner", "Pen"})
    worksheet_write_string(workbook_add_worksheet(book, other), 0, 0, (std::string(other) + "Record").c_str(), nullptr);
  ASSERT_EQ(workbook_close(book), LXW_NO_ERROR);

  const Package package = Package::Open(path);
  Package::Changes changes;
  std::string workbook = package.read("xl/workbook.xml");
  const size_t pr = workbook.find("<workbookPr");
  ASSERT_NE(pr, std::string::npos);
  workbook.insert(pr + 11, " date1904=\"1\"");
  changes.replaced["xl/workbook.xml"] = workbook;
  std::string sheet = package.read("xl/worksheets/sheet1.xml");
  const std::string typed = "<c r=\"C4\"><v>" + rt::NumberText(kTypedMark) + "</v></c>";
  const size_t at = sheet.find(typed);
  ASSERT_NE(at, std::string::npos) << sheet;
  sheet.replace(at, typed.size(), "<c r=\"C4\" t=\"d\"><v>2024-03-15T00:00:00</v></c>");
  changes.replaced["xl/worksheets/sheet1.xml"] = sheet;
  const std::string bytes = package.writeToMemory(changes);
  rt::SafeFile out(path);
  out.write(bytes);
  out.commit();
}

// The 1904 date system is honoured both ways: the import stores every kind of date cell on the
// day it shows, and an export into such a workbook writes its dates in the workbook's system, so
// that they show and import back on their days.
TEST(WorkbookImport, AWorkbookOfThe1904DateSystemKeepsItsDays) {
  QTemporaryDir dir;
  const std::string path = dir.filePath("Kept since 1904.xlsx").toStdString();
  ASSERT_NO_FATAL_FAILURE(Write1904Book(path));
  const double march15 = Day(15);
  ASSERT_EQ(march15, 45366);
  const std::vector<std::string> expected{"date|45366", "date and time|45366.5", "typed|45366", "text|45366",
                                          "time alone|0.25", "2024-03-15|"};
  const char* const kDates = "SELECT AnimalID || '|' || Nz(iDate, '') FROM Animal ORDER BY AnimalRecord";
  TestDatabase first;
  {
    db::Database database = first.open();
    ImportCounts counts{};
    ImportWorkbook(Workbook::Read(path), database, true, {}, counts);
    EXPECT_EQ(counts, (ImportCounts{6, 1, 0, 0, 0, 0}));
  }
  EXPECT_EQ(Rows(first, kDates), expected);
  EXPECT_EQ(first.value("SELECT PerDate FROM Period"), rt::Variant(Day(15) + 56));

  // Exported into the same workbook: the workbook stays in its system, its cells hold its serials.
  {
    db::Database database = first.open();
    ExportOptions options;
    options.noResults = true;
    ExportWorkbook(database, path, options, {});
  }
  const Package exported = Package::Open(path);
  EXPECT_NE(exported.read("xl/workbook.xml").find("date1904=\"1\""), std::string::npos);
  const Workbook book = Workbook::Read(path);
  const int sheet = book.sheetIndex("Animal");
  int iDate = 0;
  for (int c = 1; c <= book.lastColumn(sheet); ++c)
    if (book.cell(sheet, 1, c, false).value == rt::Variant("iDate")) iDate = c;
  ASSERT_GT(iDate, 0);
  EXPECT_EQ(book.cell(sheet, 2, iDate, true).value, rt::Variant(43904.0));
  EXPECT_EQ(book.cell(sheet, 3, iDate, true).value, rt::Variant(43904.5));
  EXPECT_EQ(book.cell(sheet, 6, iDate, true).value, rt::Variant(0.25));

  TestDatabase second;
  {
    db::Database database = second.open();
    ImportCounts counts{};
    ImportWorkbook(Workbook::Read(path), database, true, {}, counts);
  }
  EXPECT_EQ(Rows(second, kDates), expected);
  EXPECT_EQ(second.value("SELECT PerDate FROM Period"), rt::Variant(Day(15) + 56));
}

// The flag as writers put it: an XML Boolean, or none at all.
TEST(WorkbookImport, TheDateSystemIsReadAsWritersWriteIt) {
  const struct {
    const char* workbookPr;
    bool from1904;
  } cases[] = {{"<workbookPr date1904=\"1\"/>", true},     {"<workbookPr date1904=\"true\"/>", true},
               {"<x:workbookPr date1904='1'/>", true},     {"<workbookPr date1904=\"0\"/>", false},
               {"<workbookPr date1904=\"false\"/>", false}, {"<workbookPr defaultThemeVersion=\"1\"/>", false},
               {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(UsesDates1904(std::string("<workbook>") + c.workbookPr + "<sheets/></workbook>"), c.from1904) << c.workbookPr;
  EXPECT_EQ(UsualSerial(43904, true), 45366);
  EXPECT_EQ(WorkbookSerial(45366.5, true), 43904.5);
  EXPECT_EQ(UsualSerial(43904, false), 43904);
  EXPECT_EQ(UsualSerial(0.75, true), 0.75) << "a time of day alone";
}

}  // namespace
