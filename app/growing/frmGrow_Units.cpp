// The window's two unit switches: Unit (the inputs, labels and growth periods) and Option5 (the
// monthly environment grid). Values are converted in place; a right-button press on a Unit
// option relabels without converting, and nothing is converted while a file is being read.
// A value the Unit switch converts is shown rounded but kept whole, so that switching to
// English and back gives back what the user typed and the run computes with the exact value.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>

#include "app/growing/PeriodDiet.h"
#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

std::string frmGrow::InputValueText(int field) const {
  const QString text = InputCell(field)->text();
  const auto kept = ConvertedBoxes.find(field);
  if (kept != ConvertedBoxes.end() && kept->second.shown == text) return rt::NumberText(kept->second.value);
  return text.toStdString();
}

void frmGrow::ShowBoxValue(int field, double value, bool quietly) {
  const QString shown = QString::fromStdString(rt::Format(value, "0.00"));
  // Kept before the text changes, so that the change handler sees it (field 36 passes it on).
  ConvertedBoxes[field] = ShownValue{shown, value};
  QLineEdit* box = InputCell(field);
  if (quietly) {
    const QSignalBlocker blocker(box);
    box->setText(shown);
  } else {
    box->setText(shown);
  }
}

double frmGrow::PeriodCellValue(int row, int column) const {
  const QString text = FG1->TextMatrix(row, column);
  const auto kept = ConvertedPeriodCells.find({row, column});
  if (kept != ConvertedPeriodCells.end() && kept->second.shown == text) return kept->second.value;
  return ToDouble(text.toStdString());
}

void frmGrow::SwitchUnits(int index) {
  // The period grid is read in the units it shows.
  GetAnimalDietInfo();
  const bool toMetric = index == 0;
  Flags.MetricUnits = MetricUnits = toMetric;
  for (const UnitCaption& caption : kUnitCaptions)
    LabelCell(caption.label)->setText(toMetric ? caption.metric : caption.english);

  if (!IsLoading && !UnitSwitchWithoutConversion) {
    for (const FieldConversion& f : InputFieldConversions()) {
      const double value = ToDouble(InputValueText(f.field));
      ShowBoxValue(f.field, UnitConv(value, toMetric ? f.toMetric : f.toEnglish));
    }
    // Diet cost and ME are per unit of mass: they convert with the opposite kind of a mass.
    const int16_t kind = toMetric ? kKilogramsToPounds : kPoundsToKilograms;
    const double nemMultiplier = Check5[2]->checkState() == Qt::Checked ? ModelSettings(0) : ModelSettings(1);
    // GetAnimalDietInfo sized the arrays to the period count.
    for (long i = 1; i <= PeriodME.ubound(); ++i) {
      PeriodDietCost(i) = UnitConv(PeriodDietCost(i), kind);
      PeriodME(i) = UnitConv(PeriodME(i), kind);
      const DietNetEnergies energies = PeriodNetEnergies(PeriodME(i), toMetric, nemMultiplier, ModelSettings);
      PeriodNEm(i) = energies.NEm;
      PeriodNEg(i) = energies.NEg;
    }
  }
  SetAnimalDietGrid(true);
}

void frmGrow::NoteUnitRightClick(int index, Qt::MouseButton button) {
  UnitSwitchWithoutConversion = button == Qt::RightButton;
  // Selecting an option that was not selected runs SwitchUnits.
  Unit[index]->setChecked(true);
  if (frmInfo::SharedExists() && !frmInfo::Shared().Text().isEmpty() && Check27->checkState() == Qt::Checked)
    ui::MsgBox(kUnitsInfoHeader, ui::Buttons::OK, ui::Icon::Information);
}

void frmGrow::SwitchEnvironmentUnits(int index) {
  SetEnvironmentGrid();
  if (IsLoading) return;
  const bool toMetric = Option5[0]->isChecked();
  for (int r = 1; r <= 12; ++r) {
    for (int c = 1; c <= 8; ++c) {
      const int16_t kind = EnvironmentColumnKind(c, toMetric);
      if (kind < 0) continue;
      FG2->SetTextMatrix(r, c, QString::fromStdString(
                                   ConvertEnvironmentText(FG2->TextMatrix(r, c).toStdString(), kind, ModelSettings)));
    }
  }
}

}  // namespace ruvx
