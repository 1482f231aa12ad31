// The "Settings" tab: the grid Fg3 of the nineteen model constants, read from the settings
// file at the window's load, taken into use by "Apply settings" and written back by "Save
// settings". Editing the grid changes nothing until one of the two is clicked.
#include <QCheckBox>

#include "app/growing/ModelSettings.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"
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

  int badLine = 0;
  switch (ReadSettingsFile(SettingsFilePath(), ModelSettings, badLine)) {
    case SettingsFileRead::Read:
      break;
    case SettingsFileRead::Missing:
      ui::MsgBox(kSettingsMissing, ui::Buttons::OK, ui::Icon::Critical);
      return;
    case SettingsFileRead::NotANumber:
      ui::MsgBox(kSettingsNotANumber + QString::number(badLine) + kSettingsNotANumberEnd, ui::Buttons::OK,
                 ui::Icon::Critical);
      return;
  }
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    Fg3->SetTextMatrix(cell.row, cell.col, QString::fromStdString(rt::Format(ModelSettings(k), "0.0000")));
  }
}

void frmGrow::ApplySettings() {
  ui::WaitCursor wait;
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    ModelSettings(k) = ToDouble(Fg3->TextMatrix(cell.row, cell.col).toStdString());
  }
}

void frmGrow::SaveSettingsFile() {
  ApplySettings();
  std::string errText;
  bool written = false;
  {
    ui::WaitCursor wait;
    written = WriteSettingsFile(SettingsFilePath(), ModelSettings, errText);
  }
  // The settings stay in use in this window whether or not they reached the file.
  if (!written)
    ui::MsgBox(QString(kSettingsNotWritten) + QString::fromStdString(SettingsFilePath()) + "\n" +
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
