/*
 * Feeds small hand-written worksheet texts, dates and part names to the normaliser and its package
 * helpers, and compares the answers exactly or, for one date with a fraction of a second, within a
 * tolerance. No workbook is opened: a test passes the XML as a string, and shared strings and cell
 * places come back through vectors it owns. The tests share no state, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include "app/exchange/WorkbookNormalise.h"
#include "app/exchange/WorkbookPackage.h"
#include "app/exchange/XmlTags.h"
#include "platform/runtime/DateTime.h"

namespace {

using namespace ruvx;

// Cells in the forms other writers use, as the reader gets them.
TEST(WorkbookNormalise, CellsBecomeWhatTheReaderReads) {
  struct Case {
    const char* cell;
    const char* becomes;  // "" when the sheet needs no change
    std::vector<std::string> strings;
  };
  // A date becomes days plus a fraction of a day: 5 March 2010 is 40242 and noon adds 0.5, hence
  // 40242.5. A date text that doesn't parse is kept as a shared string instead of being dropped.
  // An empty v counts as no result, so that cell loses its content but keeps its style s="1".
  const std::vector<Case> cases{
      {R"(<c r="A1"><v>1.5</v></c>)", "", {}},
      {R"(<c r="A1" t="inlineStr"><is><t>a &amp; b</t></is></c>)", R"(<c r="A1" t="s"><v>7</v></c>)", {"a & b"}},
      {R"(<c r="A1" s="2" t="inlineStr"><is><r><t>rich </t></r><r><t>text</t></r><rPh><t>ignored</t></rPh></is></c>)",
       R"(<c r="A1" s="2" t="s"><v>7</v></c>)", {"rich text"}},
      {R"(<x:c r="B2" t="inlineStr"><x:is><x:t>prefixed</x:t></x:is></x:c>)", R"(<x:c r="B2" t="s"><x:v>7</x:v></x:c>)", {"prefixed"}},
      {R"(<c r="A1" t="str"><f>"A-"&amp;1</f><v>A-1</v></c>)", R"(<c r="A1" t="s"><v>7</v></c>)", {"A-1"}},
      {R"(<c r="A1" t="b"><f>TRUE()</f><v>1</v></c>)", R"(<c r="A1" t="b"><v>1</v></c>)", {}},
      {R"(<c r="A1"><f t="shared" si="0"/><v>25</v></c>)", R"(<c r="A1"><v>25</v></c>)", {}},
      {R"(<c r="A1" s="1"><f>SUM(B1:B2)</f><v></v></c>)", R"(<c r="A1" s="1"/>)", {}},
      {R"(<c r="A1" t="e"><f>1/0</f><v>#DIV/0!</v></c>)", R"(<c r="A1" t="s"><v>7</v></c>)", {"#DIV/0!"}},
      {R"(<c r="A1" t="d"><v>2010-03-05T12:00:00</v></c>)", R"(<c r="A1"><v>40242.5</v></c>)", {}},
      {R"(<c r="A1" t="d"><v>not a date</v></c>)", R"(<c r="A1" t="s"><v>7</v></c>)", {"not a date"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    const std::string sheet = std::string("<worksheet><sheetData><row r=\"1\">") + c.cell + "</row></sheetData></worksheet>";
    std::vector<std::string> strings;
    // Base 7 stands for seven strings already in the table, so the first new text sits at index 0
    // of the vector but the cell refers to it as 7. With base 0 a forgotten offset would go
    // unnoticed.
    const std::string out = NormaliseWorksheet(sheet, strings, 7);
    if (std::string(c.becomes).empty()) EXPECT_EQ(out, "");
    else EXPECT_EQ(out, std::string("<worksheet><sheetData><row r=\"1\">") + c.becomes + "</row></sheetData></worksheet>");
    EXPECT_EQ(strings, c.strings);
  }
  std::vector<std::string> strings;
  // Input that ends inside an element has to throw, not return a half-converted sheet. So does the
  // next one, which declares its own entity in a DOCTYPE.
  EXPECT_THROW(NormaliseWorksheet(R"(<sheetData><c t="inlineStr"><is><t>open)", strings, 0), xml::SyntaxError);
  EXPECT_THROW(NormaliseWorksheet(R"(<!DOCTYPE x [<!ENTITY a "b">]><c t="str"><v>&a;</v></c>)", strings, 0), xml::SyntaxError);
}

// A formula cell without a cached result reads as empty; its place is told, by its reference or,
// where the writer gave none, by its row and the cells before it.
TEST(WorkbookNormalise, FormulasWithoutAResultAreTold) {
  const std::string sheet =
      R"(<worksheet><sheetData><row r="2"><c r="C2"><f>1+1</f><v>2</v></c><c r="D2"><f>1+2</f></c></row>)"
      R"(<row><c><v>5</v></c><c t="str"><f>"a"</f><v></v></c><c r="AB3"><f>X</f><v/></c></row></sheetData></worksheet>)";
  std::vector<std::string> strings;
  std::vector<CellPlace> places;
  NormaliseWorksheet(sheet, strings, 0, &places);
  // D2 gives {2, 4}. The second row has no number, so it follows row 2 as row 3, and its second
  // cell, also without a reference, is column 2. AB3 is column 1 * 26 + 2 = 28.
  EXPECT_EQ(places, (std::vector<CellPlace>{{2, 4}, {3, 2}, {3, 28}}));
}

TEST(WorkbookNormalise, IsoDatesAndPartNames) {
  double serial = 0;
  EXPECT_TRUE(IsoDateSerial("2010-03-05", serial));
  EXPECT_EQ(serial, rt::DateTime::FromParts(2010, 3, 5).serial());
  EXPECT_TRUE(IsoDateSerial("2010-03-05 14:30:15.5Z", serial));
  // FromParts gets whole seconds here, so the half second is added as 0.5 / 86400 of a day; the
  // tolerance of 1e-9 day is under a tenth of a millisecond.
  EXPECT_NEAR(serial, rt::DateTime::FromParts(2010, 3, 5, 14, 30, 15).serial() + 0.5 / 86400, 1e-9);
  EXPECT_TRUE(IsoDateSerial("06:00", serial));
  // A time alone has no day part: 6 of 24 hours is 0.25.
  EXPECT_DOUBLE_EQ(serial, 0.25);
  for (const char* bad : {"", "2010-13-05", "2010-03-05x", "25:00", "2010/03/05", "12:3"}) EXPECT_FALSE(IsoDateSerial(bad, serial)) << bad;

  EXPECT_EQ(ResolveTarget("xl/workbook.xml", "worksheets/sheet1.xml"), "xl/worksheets/sheet1.xml");
  EXPECT_EQ(ResolveTarget("xl/worksheets/sheet1.xml", "../comments1.xml"), "xl/comments1.xml");
  EXPECT_EQ(ResolveTarget("xl/worksheets/sheet1.xml", "/xl/drawings/drawing1.xml"), "xl/drawings/drawing1.xml");
  EXPECT_EQ(ResolveTarget("", "xl/workbook.xml"), "xl/workbook.xml");
  // The first ".." uses up "xl" and the next would leave the package root, so the answer is empty.
  EXPECT_EQ(ResolveTarget("xl/workbook.xml", "../../../etc/passwd"), "") << "a target above the package";
  EXPECT_EQ(ResolveTarget("xl/workbook.xml", "http://example.org/x"), "");
  EXPECT_EQ(RelativeTarget("xl/worksheets/sheet9.xml", "xl/drawings/vmlDrawing2.vml"), "../drawings/vmlDrawing2.vml");
  EXPECT_EQ(RelativeTarget("xl/workbook.xml", "xl/worksheets/sheet1.xml"), "worksheets/sheet1.xml");
  EXPECT_EQ(RelativeTarget("", "xl/workbook.xml"), "xl/workbook.xml");
  EXPECT_EQ(RelationshipsPartOf("xl/workbook.xml"), "xl/_rels/workbook.xml.rels");
  EXPECT_EQ(SourceOfRelationships("xl/_rels/workbook.xml.rels"), "xl/workbook.xml");
  // An empty name means the package itself is the source, while nullopt below means the part holds
  // no relationships; callers must keep the two apart.
  EXPECT_EQ(SourceOfRelationships("_rels/.rels"), "");
  EXPECT_EQ(SourceOfRelationships("xl/workbook.xml"), std::nullopt);
  EXPECT_EQ(SourceOfRelationships("xl/workbook.xml.rels"), std::nullopt) << "outside a _rels folder";
}

}  // namespace
