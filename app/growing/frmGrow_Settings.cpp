// The "Settings" tab: the grid Fg3 of the nineteen model constants, read from the settings
// file at the window's load, taken into use by "Apply settings" and written back by "Save
// settings". Editing the grid changes nothing until one of the two is clicked. The grid always
// shows the values in use, and the file is written only from a grid of numbers.
#include <QCheckBox>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

void frmGrow::SetSettings() {
  ui::WaitCursor wait;
  Fg3->clearContents();
  Fg3->ClearTexts();
  Fg3->SetRows(kSettingsGridRows);
  Fg3->SetCols(kSettingsGridCols);
  Fg3->SetFixedCols(1);
  for (int c = 0; c < kSettingsGridCols; ++c) Fg3->SetTextMatrix(0, c, kSettingsGridTitles[static_cast<size_t>(c)]);
  for (int r = 1; r <= static_cast<int>(kSettingsRowCaptions.size()); ++r)
    Fg3->SetTextMatrix(r, 0, kSettingsRowCaptions[static_cast<size_t>(r - 1)]);
  Fg3->SetColWidthTwips(0, 5000);
  for (int c : {1, 2}) {
    Fg3->SetColWidthTwips(c, 1000);
    Fg3->SetColAlignment(c, Qt::AlignCenter);
  }

  std::vector<int> badLines;
  if (ReadSettingsFile(SettingsFilePath(), ModelSettings, badLines) == SettingsFileRead::Missing) {
    ui::MsgBox(kSettingsMissing, ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  // The grid shows every value in use, a bad line's 0 included, so that "Save settings" writes
  // nothing the user has not seen.
  ShownSettings.clear();
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    const QString shown = QString::fromStdString(rt::Format(ModelSettings(k), "0.0000"));
    Fg3->SetTextMatrix(cell.row, cell.col, shown);
    ShownSettings[k] = ShownValue{shown, ModelSettings(k)};
  }
  if (!badLines.empty()) ui::MsgBox(SettingsLinesNotNumbers(badLines), ui::Buttons::OK, ui::Icon::Critical);
}

void frmGrow::ApplySettings() {
  ui::WaitCursor wait;
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    const QString text = Fg3->TextMatrix(cell.row, cell.col);
    // A value the user has not retyped stays as the file gave it, so that saving the settings
    // does not cut every other value to the grid's four decimals.
    const auto shown = ShownSettings.find(k);
    ModelSettings(k) = shown != ShownSettings.end() && shown->second.shown == text ? shown->second.value
                                                                                   : ToDouble(text.toStdString());
  }
}

void frmGrow::SaveSettingsFile() {
  ApplySettings();
  // A cell that shows no number would be written as 0, a value the user never saw: the file is
  // left as it is until every setting shows one.
  std::vector<QString> notNumbers;
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    double value = 0;
    if (!ReadNumber(Fg3->TextMatrix(cell.row, cell.col).toStdString(), value))
      notNumbers.push_back(SettingsCellName(cell.row, cell.col));
  }
  if (!notNumbers.empty()) {
    ui::MsgBox(SettingsNotSaved(notNumbers), ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  std::string errText;
  bool written = false;
  {
    ui::WaitCursor wait;
    written = WriteSettingsFile(SettingsFilePath(), ModelSettings, errText);
  }
  // The settings stay in use in this window whether or not they reached the file.
  if (!written)
    ui::MsgBox(QString(kSettingsNotWritten) + ui::FileNameText(SettingsFilePath()) + "\n" +
                   QString::fromStdString(errText),
               ui::Buttons::OK, ui::Icon::Critical);
}

void frmGrow::EnableSettingsEditing() {
  if (Check26->checkState() == Qt::Checked) {
    if (ui::MsgBox(kSettingsEditQuestion, ui::Buttons::YesNo, ui::Icon::Critical) == ui::Answer::Yes) {
      Fg3->setEnabled(true);
    } else {
      Check26->setChecked(false);  // runs this handler again, which disables the grid
    }
    return;
  }
  Fg3->setEnabled(false);
}

}  // namespace ruvx
