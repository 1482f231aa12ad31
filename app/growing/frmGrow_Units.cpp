// The window's two unit switches: Unit (the inputs, labels and growth periods) and Option5 (the
// monthly environment grid). Values are converted in place; a right-button press on a Unit
// option relabels without converting, and nothing is converted while a file is being read.
// A value the Unit switch converts is shown rounded but kept whole, and a box keeps the text it
// was converted from, so that switching to English and back gives back exactly what the user
// typed and the run computes with the exact value.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/growing/PeriodDiet.h"
#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {
// A value converted earlier and read back from a document holds 15 digits and, converted back,
// misses the number it came from in the last of them (1102.33686067019 lb gives
// 499.999999999998 kg). So a value of ten or more significant digits, which no one types for a
// weight or a price, converts to the number of 13 digits its conversion lands next to; any
// other conversion is kept whole.
int SignificantDigits(double value) {
  std::string digits = rt::NumberText(value);
  digits = digits.substr(0, digits.find_first_of("Ee"));
  std::erase_if(digits, [](char c) { return c < '0' || c > '9'; });
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return 0;
  return static_cast<int>(digits.find_last_not_of('0') - first + 1);
}

double KeptConversion(double value, double converted) {
  if (SignificantDigits(value) < 10 || converted == 0 || !std::isfinite(converted)) return converted;
  const double shorter = rt::ReadDouble(rt::ScientificText(converted, 12).c_str(), nullptr);
  return std::fabs(converted - shorter) <= 1e-13 * std::fabs(converted) ? shorter : converted;
}
}  // namespace

std::string frmGrow::InputValueText(int field) const {
  const QString text = InputCell(field)->text();
  // A box that names a file (the weather, environment and database files) gives the name's
  // bytes; one that cannot be carried whole raises 75 in words.
  if (field == 13 || field == 21 || field == kDatabaseBox) return ui::FileNameBytes(text);
  const auto kept = ConvertedBoxes.find(field);
  if (kept == ConvertedBoxes.end() || kept->second.shown != text) return text.toStdString();
  if (!kept->second.typed.empty() && kept->second.typedMetric == Flags.MetricUnits) return kept->second.typed;
  return rt::NumberText(kept->second.value);
}

void frmGrow::ShowBoxValue(int field, double value, const std::string& typed, bool typedMetric, bool quietly) {
  const QString shown = QString::fromStdString(rt::Format(value, "0.00"));
  // Kept before the text changes, so that the change handler sees it (field 36 passes it on).
  double number = 0;
  ConvertedBoxes[field] = ShownValue{shown, value, ReadNumber(typed, number) ? typed : std::string(), typedMetric};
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
  const bool convert = !IsLoading && !UnitSwitchWithoutConversion;
  // What each box stands for, read before the switch: the text it was last converted from, or
  // its own text in the units it shows now.
  struct Source {
    std::string text;
    bool metric;
  };
  std::vector<Source> sources;
  for (const FieldConversion& f : InputFieldConversions()) {
    const auto kept = ConvertedBoxes.find(f.field);
    if (kept != ConvertedBoxes.end() && kept->second.shown == InputCell(f.field)->text() && !kept->second.typed.empty())
      sources.push_back({kept->second.typed, kept->second.typedMetric});
    else
      sources.push_back({InputValueText(f.field), Flags.MetricUnits});
  }
  Flags.MetricUnits = MetricUnits = toMetric;
  for (const UnitCaption& caption : kUnitCaptions)
    LabelCell(caption.label)->setText(toMetric ? caption.metric : caption.english);

  if (!convert) {
    // The numbers stay as they stand and are read in the new units from now on.
    for (auto& [field, kept] : ConvertedBoxes) kept.typed.clear();
  } else {
    for (size_t k = 0; k < sources.size(); ++k) {
      const FieldConversion& f = InputFieldConversions()[k];
      const Source& source = sources[k];
      // An empty box is a value not given, and a text no value: neither becomes a figure, as
      // the environment grid's cells do not. The box keeps its text through every switch.
      double value = 0;
      if (!ReadNumber(source.text, value)) {
        ConvertedBoxes.erase(f.field);
        continue;
      }
      if (source.metric != toMetric)
        value = KeptConversion(value, UnitConv(value, toMetric ? f.toMetric : f.toEnglish));
      ShowBoxValue(f.field, value, source.text, source.metric);
    }
    // Diet cost and ME are per unit of mass: they convert with the opposite kind of a mass.
    const int16_t kind = toMetric ? kKilogramsToPounds : kPoundsToKilograms;
    const double nemMultiplier = Check5[2]->checkState() == Qt::Checked ? ModelSettings(0) : ModelSettings(1);
    // GetAnimalDietInfo sized the arrays to the period count.
    for (long i = 1; i <= PeriodME.ubound(); ++i) {
      PeriodDietCost(i) = KeptConversion(PeriodDietCost(i), UnitConv(PeriodDietCost(i), kind));
      PeriodME(i) = KeptConversion(PeriodME(i), UnitConv(PeriodME(i), kind));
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
      // The cells as the file held them are converted alike, so that a switch alone is no edit.
      std::string& asRead = EnvironmentAsRead[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
      asRead = ConvertEnvironmentText(asRead, kind, ModelSettings);
    }
  }
}

}  // namespace ruvx
