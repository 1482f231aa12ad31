/*
 * Turns a simulation record into the text of the result grid and of the end-point lines.
 * FillResultGrid walks the days and asks ResultCellText for each cell, which either computes the
 * text itself (day, date, wind in m/s, feed cost) or looks the column up in a table naming the
 * series and its English conversion. The record stays metric throughout: conversion happens on the
 * way to text, so nothing is written back. Dates are a first-day serial plus a day number, so
 * FirstSimulationDate has to be set before the grid is filled.
 */
#include "app/results/ResultGrid.h"

#include <QDate>
#include <QFontMetrics>
#include <cmath>
#include <iterator>

#include "app/growing/UnitConv.h"
#include "app/results/ResultText.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

// Marks a column whose stored number is shown unchanged in both unit systems. It must differ from
// every conversion kind used in the table, since ResultCellText tests for it before calling
// UnitConv.
constexpr int16_t kAsStored = -1;

// Columns 2 to 46: the daily series and its English conversion.
struct ValueColumn {
  // A pointer to member, so one static table serves whichever record is passed in. It is null for
  // the two computed columns, which must never be read through it.
  rt::DoubleArray SimulationRecord::*series;
  int16_t englishKind;
};

// Position gives the column: entry i belongs to column i + 2, so an entry inserted or moved shifts
// the ones after it against the grid's titles. Columns 2 to 4 use the pounds-to-kilograms kind
// although the English figure is per pound: a value per kg times 0.4536 kg/lb is the value per lb,
// so 2.90 becomes 1.32.
const ValueColumn kValueColumns[] = {
    {&SimulationRecord::DailyME, kPoundsToKilograms},     // 2
    {&SimulationRecord::DailyNEm, kPoundsToKilograms},    // 3
    {&SimulationRecord::DailyNEg, kPoundsToKilograms},    // 4
    {&SimulationRecord::DailySBW, kKilogramsToPounds},    // 5
    {&SimulationRecord::DailyDMI, kKilogramsToPounds},    // 6
    {&SimulationRecord::DailyFFM, kKilogramsToPounds},    // 7
    {&SimulationRecord::DailyEFG, kAsStored},             // 8
    {&SimulationRecord::DailySWG, kKilogramsToPounds},    // 9
    {&SimulationRecord::DailyCWP, kAsStored},             // 10
    {&SimulationRecord::DailyCW, kKilogramsToPounds},     // 11
    {&SimulationRecord::DailyEqSBW, kKilogramsToPounds},  // 12
    {&SimulationRecord::DailyEqCW, kKilogramsToPounds},   // 13
    {&SimulationRecord::DailyTc, kCelsiusToFahrenheit},   // 14
    {&SimulationRecord::DailyTp, kCelsiusToFahrenheit},   // 15
    {&SimulationRecord::DailyRH, kAsStored},              // 16
    {&SimulationRecord::DailyWind, kKilometresToMiles},   // 17
    {&SimulationRecord::DailyHRS, kAsStored},             // 18
    {&SimulationRecord::DailyMud, kCentimetresToInches},  // 19
    {&SimulationRecord::DailyHairDepth, kCentimetresToInches},  // 20
    {&SimulationRecord::DailyMud1Adj, kAsStored},         // 21
    {&SimulationRecord::DailyMud2Adj, kAsStored},         // 22
    {&SimulationRecord::DailyHairCoatCode, kAsStored},    // 23
    {&SimulationRecord::DailyHideAdj, kAsStored},         // 24
    {&SimulationRecord::DailyBFAF, kAsStored},            // 25
    {&SimulationRecord::DailyDMIAFN, kAsStored},          // 26
    {&SimulationRecord::DailyDMIAF, kAsStored},           // 27
    {nullptr, kAsStored},                                 // 28 wind in m/s, from the stored km/h
    {&SimulationRecord::DailyCETI, kCelsiusToFahrenheit}, // 29
    {&SimulationRecord::DailyEI, kAsStored},              // 30
    {&SimulationRecord::DailyTI, kAsStored},              // 31
    {&SimulationRecord::DailyComp, kAsStored},            // 32
    {&SimulationRecord::DailyActivity, kAsStored},        // 33
    {&SimulationRecord::DailyRE, kAsStored},              // 34
    {&SimulationRecord::DailyHE, kAsStored},              // 35
    {&SimulationRecord::DailyIN, kAsStored},              // 36
    {&SimulationRecord::DailyLCT, kCelsiusToFahrenheit},  // 37
    {&SimulationRecord::DailyMEcs, kAsStored},            // 38
    {&SimulationRecord::DailyNEmcs, kAsStored},           // 39
    {&SimulationRecord::DailyNEmAdj, kAsStored},          // 40
    {nullptr, kAsStored},                                 // 41 feed cost a day, from intake and diet cost
    {&SimulationRecord::DailyEWG, kKilogramsToPounds},    // 42
    {&SimulationRecord::DailyFIG, kAsStored},             // 43
    {&SimulationRecord::DailyFat, kKilogramsToPounds},    // 44
    {&SimulationRecord::DailyEBF, kAsStored},             // 45
    {&SimulationRecord::DailyYG, kAsStored},              // 46
};
// Catches a missing or extra entry at compile time, but not two entries in the wrong order.
static_assert(std::size(kValueColumns) == kResultGridColumns - 2);

// These two numbers must match the null entries of the table. ResultCellText handles them before
// the lookup, and a mismatch would dereference a null member pointer.
constexpr int kWindColumn = 28;
constexpr int kFeedCostColumn = 41;

// Padded to one length so that the colons line up; indexed by end point number less 1.
const char* const kEndPointLabels[] = {"Select    :", "Choice    :", "YG        :", "Bkgnd lot :", "Sale SBW  :"};

}  // namespace

// The special columns return early, so the table lookup is reached just for columns with a stored
// series. For wind, 10 km/h gives 10 * 1000 / 3600 = 2.78 m/s, whatever units the inputs ask for.
std::string ResultCellText(const SimulationRecord& record, const ResultInputs& inputs, int day, int col) {
  if (col == 0) return rt::Format(day, "####0");
  if (col == 1) return ShortDateText(inputs.FirstSimulationDate + day);
  if (col == kWindColumn) return rt::Format(record.DailyWind(day) * 1000.0 / 3600.0, "0.00");
  // "Cost, $/d": the day's intake at the diet's price per kg of dry matter, $ a head and day in
  // either units.
  if (col == kFeedCostColumn) return rt::Format(record.DailyDMI(day) * record.DailyDietCost(day), "0.00");
  // The table is read without a bounds check, so callers must keep col at 46 or below.
  const ValueColumn& column = kValueColumns[col - 2];
  double value = (record.*column.series)(day);
  // Conversion comes before rounding to two decimals, so the English text carries no rounding
  // error from the metric one: 302 kg gives 665.78 lb.
  if (!inputs.Metric && column.englishKind != kAsStored)
    value = UnitConv(rt::Variant(value), column.englishKind, inputs.ModelSettings);
  return rt::Format(value, "0.00");
}

double FirstSimulationDateOf(const std::string& firstDateText) {
  if (const auto date = ReadDate(firstDateText)) return *date;
  // Counting days from 1899-12-30 gives the same serial scale as ReadDate, so both results can be
  // added to a day number in the same way.
  return static_cast<double>(QDate(1899, 12, 30).daysTo(QDate::currentDate()));
}

void FillResultGrid(ui::FlexGrid& grid, const SimulationRecord& record, const ResultInputs& inputs) {
  // Row 0 holds the titles, so day d goes to row d + 1 and the last day needs row SimulationDays +
  // 1. A record of 0 days still gets one row.
  for (int row = 1; row <= record.SimulationDays + 1; ++row) {
    const int day = row - 1;
    for (int col = 0; col < kResultGridColumns; ++col)
      grid.SetTextMatrix(row, col, QString::fromStdString(ResultCellText(record, inputs, day, col)));
  }
  // Widths from the titles and day 0 only: later rows never widen a column.
  const QFontMetrics metrics(grid.font());
  // The added letter leaves room beside the text, so that it does not touch the cell's edge.
  const auto twips = [&](const QString& text) {
    return static_cast<double>(ui::PixelsToTwipsX(metrics.horizontalAdvance(text + "A")));
  };
  // Starts at 1, which leaves the day column at the width it already had. Rows 0 and 1 must be
  // filled by now, as their texts are measured here.
  for (int col = 1; col < grid.Cols(); ++col) {
    grid.SetCurrentCell(1, col);
    const double width = MaxOf(rt::Variant(twips(grid.TextMatrix(0, col))), rt::Variant(twips(grid.TextMatrix(1, col))));
    grid.SetColWidthTwips(col, static_cast<int>(std::lround(width)));
  }
}

// An end point with day 0 is not left out: its line shows 0 and the first simulation date itself.
std::string EndPointLines(const SimulationRecord& record, double firstSimulationDate) {
  std::string text;
  for (int k = 1; k <= 5; ++k) {
    const int32_t day = record.EndPointDay(k);
    text += kEndPointLabels[k - 1] + rt::Format(day, "0") + " (" + ShortDateText(firstSimulationDate + day) + ")";
    if (k < 5) text += "\r\n";
  }
  return text;
}

}  // namespace ruvx
