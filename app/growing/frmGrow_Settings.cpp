// The "Settings" tab: the grid Fg3 of the nineteen model constants, read from the settings
// file at the window's load, taken into use by "Apply settings" and written back by "Save
// settings". Editing the grid changes nothing until one of the two is clicked. Each setting keeps
// to the range its meaning allows (RangeOf): a value outside it, or a text that is no number, is
// refused in words naming the setting, and the setting keeps the value it had. The grid always
// shows the values in use, and the file is written only from a grid of values in range.
#include <QCheckBox>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramFolder.h"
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

  std::vector<RefusedSettingLine> refused;
  if (ReadSettingsFile(SettingsFilePath(), ModelSettings, refused) == SettingsFileRead::Missing) {
    ui::MsgBox(kSettingsMissing, ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  // The grid shows every value in use, a refused line's delivered value included, so that "Save
  // settings" writes nothing the user has not seen.
  ShownSettings.clear();
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    const QString shown = QString::fromStdString(rt::Format(ModelSettings(k), "0.0000"));
    Fg3->SetTextMatrix(cell.row, cell.col, shown);
    ShownSettings[k] = ShownValue{shown, ModelSettings(k)};
  }
  if (!refused.empty()) {
    std::vector<std::pair<int, std::string>> lines;
    for (const RefusedSettingLine& line : refused) lines.emplace_back(line.line, line.words);
    ui::MsgBox(SettingsLinesRefused(lines), ui::Buttons::OK, ui::Icon::Critical);
  }
}

namespace {

// Takes the grid's settings into use, each that reads as a number within its range. A refused
// cell leaves its setting the value it had and shows that value again; the words refusing each,
// naming its setting, are given back.
std::vector<QString> TakeGridSettings(frmGrow& w) {
  ui::WaitCursor wait;
  std::vector<QString> refused;
  for (int k = 0; k < kModelSettingsCount; ++k) {
    const SettingsCell cell = SettingsCellOf(k);
    const QString text = w.Fg3->TextMatrix(cell.row, cell.col);
    // A value the user has not retyped stays as the file gave it, so that saving the settings
    // does not cut every other value to the grid's four decimals.
    const auto shown = w.ShownSettings.find(k);
    if (shown != w.ShownSettings.end() && shown->second.shown == text) {
      w.ModelSettings(k) = shown->second.value;
      continue;
    }
    double value = 0;
    const std::string words = SettingRefusal(k, text.toStdString(), value);
    if (words.empty()) {
      w.ModelSettings(k) = value;
      frmGrow::ShownValue taken;
      taken.shown = text;
      taken.value = value;
      w.ShownSettings[k] = taken;
    } else {
      refused.push_back(SettingRefused(k, words));
      if (shown != w.ShownSettings.end()) w.Fg3->SetTextMatrix(cell.row, cell.col, shown->second.shown);
    }
  }
  return refused;
}

}  // namespace

void frmGrow::ApplySettings() {
  const std::vector<QString> refused = TakeGridSettings(*this);
  if (!refused.empty()) ui::MsgBox(SettingsNotApplied(refused), ui::Buttons::OK, ui::Icon::Critical);
}

void frmGrow::SaveSettingsFile() {
  // A refused cell would be written as a value the user never saw, or as one outside its range:
  // the file is left as it is until every setting is one in range.
  const std::vector<QString> refused = TakeGridSettings(*this);
  if (!refused.empty()) {
    ui::MsgBox(SettingsNotSaved(refused), ui::Buttons::OK, ui::Icon::Critical);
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
    ui::MsgBox(QString(kSettingsNotWritten) +
                   (SettingsFilePath().empty() ? ProgramFolderShown() + "/" + kSettingsFileName
                                               : ui::FileNameText(SettingsFilePath())) +
                   "\n" +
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
