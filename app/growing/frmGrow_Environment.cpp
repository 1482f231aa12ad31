// The environment tab: the monthly environment file behind the grid FG2 (new, open, save, view),
// the grid's values handed to the simulations, and the choice between the monthly source and the
// daily weather file, which is only named, viewed and stored.
#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "app/growing/EnvironmentSeries.h"
#include "app/growing/frmGrow.h"
#include "app/shell/FileLocation.h"
#include "app/shell/Helpers.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/ProtectedFiles.h"
#include "platform/runtime/Error.h"
#include "platform/ui/FileName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {
constexpr char kDatFilter[] = "All Files (*.*)|*.*|Dat Files(*.Dat)|*.Dat";
constexpr char kTxtFilter[] = "All Files (*.*)|*.*|Txt Files(*.Txt)|*.Txt";

QString FileDialog(ui::FileRequest::Kind kind, const QString& title, const QString& filter, const QString& folder) {
  ui::FileRequest request;
  request.kind = kind;
  request.title = title;
  request.filter = filter;
  request.filterIndex = 2;
  request.fileName.clear();
  request.initialFolder = folder;
  return ui::FileDialog(request);
}

bool FileExists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

bool OverwriteConfirmed(const QString& path) {
  if (!FileExists(path)) return true;
  return ui::MsgBox("The file '" + path + "' already exists!" + "\n" + "Do you want to overwrite it?",
                    ui::Buttons::YesNo, ui::Icon::Question, {}, 2) == ui::Answer::Yes;
}
}  // namespace

void frmGrow::ConnectEnvironmentCommands() {
  connect(EnvNew, &QToolButton::clicked, this, [this] { NewEnvironmentFile(); });
  connect(EnvOpen, &QToolButton::clicked, this, [this] { OpenEnvironmentFile(); });
  connect(EnvSaveAs, &QToolButton::clicked, this, [this] { SaveEnvironmentFile(); });
  connect(Command14, &QToolButton::clicked, this, [this] { ViewEnvironmentFile(); });
  // Setting a box's value from code (a document's load) runs its handler as a click does.
  connect(Check12, &QCheckBox::stateChanged, this, [this] { Check12_Click(); });
  connect(Check13, &QCheckBox::stateChanged, this, [this] { Check13_Click(); });
  connect(WeatherFileOpen, &QToolButton::clicked, this, [this] { ChooseWeatherFile(); });
  connect(WeatherFileView, &QToolButton::clicked, this, [this] { ViewWeatherFile(); });
}

EnvironmentCells frmGrow::EnvironmentGridCells() const {
  EnvironmentCells cells;
  for (int m = 1; m <= 12; ++m)
    for (int v = 1; v <= 8; ++v)
      cells[static_cast<size_t>(m - 1)][static_cast<size_t>(v - 1)] = FG2->TextMatrix(m, v).toStdString();
  return cells;
}

void frmGrow::SetEnvironmentGridCells(const EnvironmentCells& cells) {
  for (int m = 1; m <= 12; ++m)
    for (int v = 1; v <= 8; ++v)
      FG2->SetTextMatrix(m, v, QString::fromStdString(cells[static_cast<size_t>(m - 1)][static_cast<size_t>(v - 1)]));
}

bool frmGrow::ReadEnvironmentFile(const std::string& path, bool& metric, std::string& errText) {
  // A file that does not hold what it should leaves the grid as it was.
  EnvironmentCells cells = EnvironmentGridCells();
  if (!ruvx::ReadEnvironmentFile(path, metric, errText, cells)) return false;
  SetEnvironmentGridCells(cells);
  EnvironmentAsRead = cells;
  return true;
}

bool frmGrow::EnvironmentEdited() const { return EnvironmentGridCells() != EnvironmentAsRead; }

// The folder of the file named in the box when that file exists, else the data folder.
static QString EnvironmentFolder(const QString& named) {
  std::string path = ui::CarriedWhole(named) ? ui::FileNameBytes(named) : std::string(), err;
  if (FileExistsOrFind(path, false, err)) return ui::FileNameText(FolderOfPath(path));
  return ui::FileNameText(DataFolder());
}

void frmGrow::NewEnvironmentFile() {
  const QString path = FileDialog(ui::FileRequest::Kind::Open, "Create Environment Data File", kDatFilter,
                                  EnvironmentFolder(InputCell(21)->text()));
  // The file named here is the one the next save offers: a name no write may replace is
  // refused now, in words, before the question.
  if (path.isEmpty()) return;
  const std::optional<std::string> bytes = ChosenFileBytes(path);
  if (!bytes || RefuseToWrite(*bytes, this) || !OverwriteConfirmed(path)) return;
  InputCell(21)->setText(path);
  SetEnvironmentGridCells(EnvironmentCells{});
  EnvironmentAsRead = EnvironmentCells{};
}

void frmGrow::OpenEnvironmentFile() {
  const QString path = FileDialog(ui::FileRequest::Kind::Open, "Open Environment Data File", kDatFilter,
                                  ui::FileNameText(DataFolder()));
  if (path.isEmpty()) return;
  const std::optional<std::string> bytes = ChosenFileBytes(path);
  if (!bytes) return;
  // The box names the file the grid holds: a file that is not there, or that does not hold what
  // it should, leaves the box, the grid and its units as they were.
  if (!FileExists(path)) {
    ui::MsgBox(QString::fromStdString(EnvironmentFileNotFound(*bytes)), ui::Buttons::OK, ui::Icon::Exclamation);
    return;
  }
  bool metric = false;
  std::string err;
  if (!ReadEnvironmentFile(*bytes, metric, err)) {
    ui::MsgBox(QString::fromStdString(err), ui::Buttons::OK, ui::Icon::Exclamation);
    return;
  }
  InputCell(21)->setText(path);
  IsLoading = true;
  // Relabels the grid only: the values stay as read while IsLoading is set.
  Option5[metric ? 0 : 1]->setChecked(true);
  IsLoading = false;
}

void frmGrow::SaveEnvironmentFile() { SaveEnvironmentGrid(false); }

bool frmGrow::SaveEnvironmentGrid(bool intoNamedFile) {
  // A file the program writes is one it reads back: a cell that would be refused there is
  // named now, and nothing is written.
  const EnvironmentCells cells = EnvironmentGridCells();
  const std::string fault = EnvironmentGridFault(cells, Option5[0]->isChecked());
  if (!fault.empty()) {
    ui::MsgBox(QString::fromStdString(EnvironmentGridNotSaved(fault)), ui::Buttons::OK, ui::Icon::Critical);
    return false;
  }
  QString path = InputCell(21)->text();
  if (!intoNamedFile || !QFileInfo(path).isAbsolute()) {
    path = FileDialog(ui::FileRequest::Kind::Save, "Save Environment Data File", kDatFilter,
                      EnvironmentFolder(InputCell(21)->text()));
    if (path.isEmpty()) return false;
  }
  const std::optional<std::string> bytes = ChosenFileBytes(path);
  if (!bytes) return false;
  if (!intoNamedFile && (RefuseToWrite(*bytes, this) || !OverwriteConfirmed(path))) return false;
  try {
    WriteEnvironmentFile(*bytes, Option5[0]->isChecked(), cells);
  } catch (const rt::Error& e) {
    // The box keeps naming the file it named: the one refused was not written.
    ui::MsgBox("The file '" + path + "' could not be saved: " + QString::fromStdString(e.description()),
               ui::Buttons::OK, ui::Icon::Critical);
    return false;
  }
  InputCell(21)->setText(path);
  EnvironmentAsRead = cells;
  ui::MsgBox("File '" + path + "' has been saved successfully", ui::Buttons::OK, ui::Icon::Information);
  return true;
}

bool frmGrow::KeepEnvironmentEdits(bool cancelOffered) {
  if (!EnvironmentEdited()) return true;
  const std::string named = InputCell(21)->text().toStdString();
  const ui::Answer answer = ui::MsgBox(QString::fromStdString(EnvironmentEditsQuestion(named)),
                                       cancelOffered ? ui::Buttons::YesNoCancel : ui::Buttons::YesNo,
                                       ui::Icon::Question);
  if (answer == ui::Answer::Yes) return SaveEnvironmentGrid(true);
  if (answer != ui::Answer::No) return false;
  // Left out of the file by the user's choice: not asked again until the grid changes again.
  EnvironmentAsRead = EnvironmentGridCells();
  return true;
}

void frmGrow::ViewEnvironmentFile() {
  const std::optional<std::string> named = ChosenFileBytes(InputCell(21)->text());
  if (!named) return;
  std::string path = *named, err;
  if (FileExistsOrFind(path, false, err)) ShowInTextEditor(path);
}

void frmGrow::ReadAllEnvironmentInfo(rt::DoubleArray& table) const {
  ruvx::ReadAllEnvironmentInfo(EnvironmentGridCells(), Option5[0]->isChecked(), ModelSettings, table);
}

bool frmGrow::GetEnvironmentInfo(const rt::Variant& date, double& tc, double& tp, double& rh, double& hrs,
                                 double& wind, double& mud, double& hairDepth, double& hairCoatCode,
                                 bool noEnvironment, std::string& errText) const {
  return ruvx::GetEnvironmentInfo(date, tc, tp, rh, hrs, wind, mud, hairDepth, hairCoatCode, noEnvironment, errText,
                                  EnvironmentGridCells(), Option5[0]->isChecked(), ModelSettings);
}

void frmGrow::Check12_Click() {
  const bool on = Check12->checkState() == Qt::Checked;
  for (QWidget* w : {static_cast<QWidget*>(InputCell(13)), static_cast<QWidget*>(WeatherFileOpen),
                     static_cast<QWidget*>(WeatherFileView)})
    w->setEnabled(on);
  if (on) Check13->setChecked(false);
}

void frmGrow::Check13_Click() {
  const bool on = Check13->checkState() == Qt::Checked;
  for (QWidget* w : {static_cast<QWidget*>(EnvNew), static_cast<QWidget*>(EnvOpen), static_cast<QWidget*>(EnvSaveAs),
                     static_cast<QWidget*>(FG2), static_cast<QWidget*>(InputCell(21)),
                     static_cast<QWidget*>(Command14)})
    w->setEnabled(on);
  if (on) Check12->setChecked(false);
}

void frmGrow::ChooseWeatherFile() {
  const QString path = FileDialog(ui::FileRequest::Kind::Open, "Open Weather Data File", kTxtFilter,
                                  ui::FileNameText(DataFolder()));
  if (FileExists(path) && ChosenFileBytes(path)) InputCell(13)->setText(path);
}

void frmGrow::ViewWeatherFile() {
  const std::optional<std::string> named = ChosenFileBytes(InputCell(13)->text());
  if (!named) return;
  std::string path = *named, err;
  if (FileExistsOrFind(path, false, err)) ShowInTextEditor(path);
}

}  // namespace ruvx
