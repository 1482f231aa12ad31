// The layout of the period grid FG1 and of the monthly environment grid FG2, and the reading of
// the period grid into the period arrays. The window's load lays both out; the unit switches
// rebuild them with the titles of the new units. ME and diet cost are shown rounded and kept
// whole (see frmGrow_Units.cpp).
#include <QFontMetrics>
#include <QLineEdit>
#include <QRadioButton>
#include <QCheckBox>
#include <cmath>

#include "app/growing/PeriodDiet.h"
#include "app/growing/PeriodGrid.h"
#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Variant.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {
QString PlainNumber(double value) { return QString::fromStdString(rt::NumberText(value)); }
}  // namespace

void frmGrow::SetAnimalDietGrid(bool fill) {
  const long n = LayoutPeriodCount(InputCell(5)->text().toStdString());
  FG1->SetRows(static_cast<int>(std::max(0L, n)) + 1);
  for (long i = 1; i <= n; ++i) FG1->SetTextMatrix(static_cast<int>(i), 0, " " + QString::number(i));
  const QFontMetrics metrics(font());
  for (int c = 0; c < 9; ++c) {
    const QString title = PeriodGridTitle(c, Flags.MetricUnits);
    FG1->SetTextMatrix(0, c, title);
    if (c == 0) continue;
    FG1->SetColWidthTwips(c, ui::PixelsToTwipsX(metrics.horizontalAdvance("AAA" + title)));
    FG1->SetCurrentCell(0, c);
  }
  if (!fill) return;
  for (long i = 1; i <= n; ++i) {
    const int r = static_cast<int>(i);
    FG1->SetTextMatrix(r, 1, QString::number(PeriodDays(i)));
    FG1->SetTextMatrix(r, 2, QString::number(PeriodAnimals(i)));
    FG1->SetTextMatrix(r, 3, PlainNumber(PeriodBCS(i)));
    FG1->SetTextMatrix(r, 4, PlainNumber(PeriodActivity(i)));
    FG1->SetTextMatrix(r, 5, PlainNumber(PeriodHideCode(i)));
    FG1->SetTextMatrix(r, 6, PlainNumber(PeriodRDMI(i)));
    ShowPeriodCellValue(r, 7, PeriodME(i));
    ShowPeriodCellValue(r, 8, PeriodDietCost(i));
  }
}

void frmGrow::ShowPeriodCellValue(int row, int column, double value) {
  // ME and diet cost change with the units: shown to 3 and 2 decimals, kept whole.
  const QString shown = PlainNumber(RoundHalfEven(value, column == 7 ? 3 : 2));
  FG1->SetTextMatrix(row, column, shown);
  if (shown == PlainNumber(value))
    ConvertedPeriodCells.erase({row, column});
  else
    ConvertedPeriodCells[{row, column}] = ShownValue{shown, value};
}

void frmGrow::GetAnimalDietInfo() {
  const long n = ReadPeriodCount(InputCell(5)->text().toStdString());
  for (auto* a : {&PeriodDays, &PeriodAnimals}) a->redimPreserve(0, n);
  for (auto* a : {&PeriodBCS, &PeriodActivity, &PeriodHideCode, &PeriodRDMI, &PeriodME, &PeriodDietCost,
                  &PeriodNEm, &PeriodNEg})
    a->redimPreserve(0, n);
  const double nemMultiplier = Check5[2]->checkState() == Qt::Checked ? ModelSettings(0) : ModelSettings(1);
  for (long i = 1; i <= n; ++i) {
    const int r = static_cast<int>(i);
    auto cell = [&](int c) { return ToDouble(FG1->TextMatrix(r, c).toStdString()); };
    PeriodDays(i) = rt::CLng(cell(1));
    PeriodAnimals(i) = rt::CLng(cell(2));
    PeriodBCS(i) = cell(3);
    PeriodActivity(i) = cell(4);
    PeriodHideCode(i) = cell(5);
    PeriodRDMI(i) = cell(6);
    PeriodME(i) = PeriodCellValue(r, 7);
    PeriodDietCost(i) = PeriodCellValue(r, 8);
    const DietNetEnergies energies = PeriodNetEnergies(PeriodME(i), Flags.MetricUnits, nemMultiplier, ModelSettings);
    PeriodNEm(i) = energies.NEm;
    PeriodNEg(i) = energies.NEg;
  }
}

void frmGrow::SetEnvironmentGrid() {
  const bool metric = Option5[0]->isChecked();
  for (int c = 0; c < 9; ++c) {
    FG2->SetColWidthTwips(c, 950);
    FG2->SetColAlignment(c, Qt::AlignLeft | Qt::AlignVCenter);
    FG2->SetTextMatrix(0, c, EnvironmentGridTitle(c, metric));
  }
  for (int m = 1; m <= 12; ++m) FG2->SetTextMatrix(m, 0, kMonthNames[static_cast<size_t>(m - 1)]);
  TxtEdit->clear();
}

}  // namespace ruvx
