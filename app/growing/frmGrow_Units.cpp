// The window's two unit switches: Unit (the inputs, labels and growth periods) and Option5 (the
// monthly environment grid). Values are converted in place; a right-button press on a Unit
// option relabels without converting, and nothing is converted while a file is being read.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

void frmGrow::SwitchUnits(int index) {
  GetAnimalDietInfo();
  const bool toMetric = index == 0;
  MetricUnits = toMetric;
  for (const UnitCaption& caption : kUnitCaptions)
    LabelCell(caption.label)->setText(toMetric ? caption.metric : caption.english);

  if (!IsLoading && !UnitSwitchWithoutConversion) {
    for (const FieldConversion& f : InputFieldConversions()) {
      QLineEdit* box = InputCell(f.field);
      box->setText(QString::fromStdString(
          ConvertFieldText(box->text().toStdString(), toMetric ? f.toMetric : f.toEnglish, ModelSettings)));
    }
    // Diet cost and ME are per unit of mass: they convert with the opposite kind of a mass.
    const int16_t kind = toMetric ? kKilogramsToPounds : kPoundsToKilograms;
    // GetAnimalDietInfo sized the arrays to the period count.
    for (long i = 1; i <= PeriodME.ubound(); ++i) {
      PeriodDietCost(i) = RoundHalfEven(UnitConv(PeriodDietCost(i), kind), 2);
      PeriodME(i) = RoundHalfEven(UnitConv(PeriodME(i), kind), 3);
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
