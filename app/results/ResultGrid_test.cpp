/*
 * Checks the grid texts, column widths, end-point lines and date helpers against small records
 * whose figures can be worked out by hand. The records start from SteadyRecord, and WeatherRecord
 * overrides the series that the unit conversions need. Cell texts are tested without a widget; the
 * two tests that fill a real grid call QtTestApp first, because Qt needs its application object
 * before a widget is made. Expected dates count from the fixture's first day, 1 March 2024.
 */
#include "app/results/ResultGrid.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QFontMetrics>
#include <QHeaderView>

#include "app/growing/WindowTexts.h"
#include "app/results/ResultFixture.h"
#include "app/results/ResultText.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

using namespace ruvx;
using ruvx::fixture::BasicInputs;
using ruvx::fixture::SteadyRecord;

// Values are chosen so that the conversions come out recognisable: 5.08 cm is 2 in, and -10
// degrees Celsius is 14 Fahrenheit. Temperature falls by 5 a day, so reading the wrong day shows
// up in the text.
SimulationRecord WeatherRecord() {
  SimulationRecord r = SteadyRecord(3);
  for (int d = 0; d <= 3; ++d) {
    r.DailyME(d) = 2.9;
    r.DailyTc(d) = 20 - 5 * d;
    r.DailyWind(d) = 10;
    r.DailyMud(d) = 5.08;
    r.DailyCETI(d) = -10;
    r.DailyDietCost(d) = 0.2;
    // 25.125 is exact in binary, so it is a true tie at two decimals and tests the rounding rule
    // instead of a representation error.
    r.DailyEBF(d) = 25.125;
    r.DailyFat(d) = -0.25;
  }
  // Sets day 2 apart from the other days' 8 kg, so the feed cost must use that day's intake: 10 *
  // 0.2 = 2.00 against 1.60.
  r.DailyDMI(2) = 10;
  return r;
}

// One cell and its expected text in each unit system; equal texts mean the column must ignore the
// units.
struct CellCase {
  int day;
  int col;
  const char* metric;
  const char* english;
};

TEST(ResultGrid, CellTextsInBothUnitSystems) {
  const SimulationRecord record = WeatherRecord();
  ResultInputs metric = BasicInputs();
  ResultInputs english = BasicInputs();
  english.Metric = false;
  const CellCase cases[] = {
      {0, 0, "0", "0"},
      {2, 0, "2", "2"},
      {0, 1, "Mar/01/24", "Mar/01/24"},
      {3, 1, "Mar/04/24", "Mar/04/24"},
      {0, 2, "2.90", "1.32"},          // per kg -> per lb
      {2, 5, "302.00", "665.78"},      // kg -> lb
      {1, 14, "15.00", "59.00"},       // Celsius -> Fahrenheit
      {0, 17, "10.00", "6.21"},        // km/h -> mph
      {0, 19, "5.08", "2.00"},         // cm -> in
      {0, 28, "2.78", "2.78"},         // m/s from the stored km/h in both
      {0, 29, "-10.00", "14.00"},
      {3, 40, "0.00", "0.00"},         // never filled
      {0, 41, "1.60", "1.60"},         // feed cost a day: 8 kg DM at 0.20 $/kg, in either units
      {2, 41, "2.00", "2.00"},         // 10 kg DM on day 2
      {0, 44, "-0.25", "-0.55"},
      {1, 45, "25.13", "25.13"},       // half away from zero
      {1, 10, "62.00", "62.00"},
  };
  // Both texts come from the same record, which also shows that asking for one unit system leaves
  // the stored values fit for the other.
  for (const CellCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "day " << c.day << " col " << c.col);
    EXPECT_EQ(ResultCellText(record, metric, c.day, c.col), c.metric);
    EXPECT_EQ(ResultCellText(record, english, c.day, c.col), c.english);
  }
}

// The oversized values sit on day 0 and day 3 of one column. Its width must follow the first,
// 123456789.50, and ignore the second, which is longer.
TEST(ResultGrid, FillsOneRowPerDayAndSizesColumnsFromTitleAndDayZero) {
  ui::QtTestApp();
  SimulationRecord record = WeatherRecord();
  record.DailyFat(0) = 123456789.5;  // day 0 wider than its title
  record.DailyFat(3) = 1e15;         // a later row never widens a column
  ui::FlexGrid grid;
  grid.SetCols(kResultGridColumns);
  // One title row plus days 0 to 3 makes five rows, two more than SimulationDays.
  grid.SetRows(record.SimulationDays + 2);
  // Titles are written before the fill because it measures them for the widths but does not write
  // them.
  for (int c = 0; c < kResultGridColumns; ++c) grid.SetTextMatrix(0, c, ResultGridTitle(c, true));
  // Taken before the fill, to show that sizing leaves column 0 alone.
  const int dayColumnWidth = grid.ColWidthTwips(0);
  const ResultInputs inputs = BasicInputs();

  FillResultGrid(grid, record, inputs);

  EXPECT_EQ(grid.TextMatrix(1, 0), "0");
  EXPECT_EQ(grid.TextMatrix(4, 0), "3");
  EXPECT_EQ(grid.TextMatrix(4, 1), "Mar/04/24");
  EXPECT_EQ(grid.TextMatrix(2, 5), "301.00");
  const QFontMetrics metrics(grid.font());
  const auto twips = [&](const QString& t) { return ui::PixelsToTwipsX(metrics.horizontalAdvance(t + "A")); };
  EXPECT_EQ(grid.ColWidthTwips(0), dayColumnWidth);
  EXPECT_EQ(grid.ColWidthTwips(44), twips("123456789.50"));
  // A title column as wide as its title, or as the grid's header needs to show it whole.
  EXPECT_EQ(grid.ColWidthTwips(40),
            std::max(twips("NEm Adj."), ui::PixelsToTwipsX(grid.horizontalHeader()->sectionSizeHint(40))));
  // The sizing loop moves the current cell along row 1, so it ends on the last column.
  EXPECT_EQ(grid.Row(), 1);
  EXPECT_EQ(grid.Col(), kResultGridColumns - 1);
}

// Three rows hold the titles and days 0 and 1, so the first write for day 2 throws. Row 2 must
// then be complete up to column 46, which proves that rows are written whole, one after another,
// with no rollback.
TEST(ResultGrid, TooFewRowsRaisesWithTheRowsWrittenKept) {
  ui::QtTestApp();
  const SimulationRecord record = WeatherRecord();
  ui::FlexGrid grid;
  grid.SetCols(kResultGridColumns);
  grid.SetRows(3);  // days 0 and 1 only
  EXPECT_THROW(FillResultGrid(grid, record, BasicInputs()), rt::Error);
  EXPECT_EQ(grid.TextMatrix(2, 0), "1");
  EXPECT_EQ(grid.TextMatrix(2, 46), "2.50");
}

// The days are deliberately out of order, since each line follows its end point's number and not
// its date. Day 142 from 1 March is 21 July, and day 0 falls on 1 March itself.
TEST(ResultGrid, EndPointLines) {
  SimulationRecord record = SteadyRecord(200);
  record.EndPointDay(1) = 142;
  record.EndPointDay(2) = 170;
  record.EndPointDay(3) = 0;  // never reached
  record.EndPointDay(4) = 90;
  record.EndPointDay(5) = 200;
  EXPECT_EQ(EndPointLines(record, BasicInputs().FirstSimulationDate),
            "Select    :142 (Jul/21/24)\r\n"
            "Choice    :170 (Aug/18/24)\r\n"
            "YG        :0 (Mar/01/24)\r\n"
            "Bkgnd lot :90 (May/30/24)\r\n"
            "Sale SBW  :200 (Sep/17/24)");
}

// Each spelling must give the same serial. Slashed numbers are read month first, so 3/1/2024 is 1
// March and not 3 January.
TEST(ResultGrid, FirstSimulationDateFromTheBoxOrToday) {
  const double march1 = rt::DateTime::FromParts(2024, 3, 1).serial();
  for (const char* text : {"Mar/01/2024", "3/1/2024", "03/01/2024", "2024-03-01", "1 March 2024", "Mar/01/24"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FirstSimulationDateOf(text), march1);
  }
  // Built through the runtime's date type and not Qt's day count, so the test also confirms that
  // the two scales agree.
  const double today = rt::DateTime::FromParts(QDate::currentDate().year(), QDate::currentDate().month(),
                                               QDate::currentDate().day()).serial();
  // Empty text, words and an impossible month and day must each fall back to today without an
  // error.
  for (const char* text : {"", "next week", "13/45/2024"}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(FirstSimulationDateOf(text), today);
  }
}

// The 59 seconds are cut off, not rounded up to 09:04, and the year 2009 keeps its leading zero as
// 09.
TEST(ResultText, StampAndShortDate) {
  EXPECT_EQ(StampText(rt::DateTime::FromParts(2024, 12, 5, 9, 3, 59)), "Dec/05/2024 09:03");
  EXPECT_EQ(ShortDateText(rt::DateTime::FromParts(2009, 1, 31).serial()), "Jan/31/09");
}

}  // namespace
