// Ration groups of the outside ration-formulation program in the window: the ration-information
// file named on the command line or opened by the user, its groups in QORDAList, a group copied
// into the current growth period, and a group's figures and feeds in the information window.
#include <QCoreApplication>
#include <QListWidget>
#include <QToolButton>

#include "app/growing/RationFile.h"
#include "app/growing/frmGrow.h"
#include "app/shell/FileLocation.h"
#include "app/growing/WindowTexts.h"
#include "app/shell/ProgramState.h"
#include "app/shell/StartUp.h"
#include "app/shell/frmInfo.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {
// The refusal, with the words that say what the file lacks.
QString CouldNotLoad(const std::string& path, const std::string& fault) {
  QString text = "Could not load QORDA information from file '" + ui::FileNameText(path) + "'";
  if (!fault.empty()) text += "\n\n" + QString::fromStdString(fault) + ". Nothing of it was used.";
  return text;
}
}  // namespace

std::function<std::string()> frmGrow::ProgramCommandLine = [] { return StartedCommandLine(); };

void frmGrow::ConnectRationGroupCommands() {
  connect(Command11, &QToolButton::clicked, this, [this] { OpenQORDAFile(); });
  connect(Command12, &QToolButton::clicked, this, [this] { CopyQORDAGroupToPeriod(); });
  connect(Command13, &QToolButton::clicked, this, [this] { ShowQORDAGroupInfo(); });
  connect(QORDAList, &QListWidget::itemDoubleClicked, this, [this] { QORDAList_DblClick(); });
}

// The window's set, taken over from a set read whole.
static void AdoptRationGroups(frmGrow& w, RationGroupSet&& set) {
  w.QORDAMetric = set.Metric;
  w.QORDAGroupNames = std::move(set.GroupNames);
  w.QORDAGroupCodes = std::move(set.GroupCodes);
  w.QORDAGroupValues = std::move(set.GroupValues);
  w.QORDAGroupFeeds = std::move(set.GroupFeeds);
}

static RationGroupSet CurrentRationGroups(const frmGrow& w) {
  RationGroupSet set;
  set.Metric = w.QORDAMetric;
  set.GroupNames = w.QORDAGroupNames;
  set.GroupCodes = w.QORDAGroupCodes;
  set.GroupValues = w.QORDAGroupValues;
  set.GroupFeeds = w.QORDAGroupFeeds;
  return set;
}

static void ListGroups(QListWidget& list, const rt::Array<std::string>& names, int32_t groupCount) {
  list.setEnabled(true);
  list.clear();
  for (int32_t g = 1; g <= groupCount; ++g) list.addItem(QString::fromStdString(names(g)));
}

bool frmGrow::ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, std::string& fault) {
  RationGroupSet set;
  if (!ruvx::ReadQORDAInfo(path, groupCount, feedCount, set, fault)) return false;
  AdoptRationGroups(*this, std::move(set));
  return true;
}

void frmGrow::ClearRationGroups() {
  QORDAFileName.clear();
  AdoptRationGroups(*this, RationGroupSet{});
  QORDAList->clear();
  QORDAList->addItem(kNotAvailable);
  QORDAList->setEnabled(false);
}

bool frmGrow::LoadQORDAFile(const std::string& path) {
  int32_t groups = 0, feeds = 0;
  std::string fault;
  if (!ReadQORDAInfo(path, groups, feeds, fault)) {
    ui::MsgBox(CouldNotLoad(path, fault), ui::Buttons::OK, ui::Icon::Critical);
    return false;
  }
  QORDAFileName = path;
  ListGroups(*QORDAList, QORDAGroupNames, groups);
  return true;
}

void frmGrow::ReadQORDAFileFromCommandLine() {
  const std::string commandLine = ProgramCommandLine ? ProgramCommandLine() : std::string();
  if (commandLine.empty()) return;
  // Made whole against the folder the program was started in, so that a document saved elsewhere
  // names the same file.
  const std::string path = WholeName(GetQORDAFileNameFromCommand(commandLine));
  if (path.empty()) return;
  // The name is kept even when the file cannot be read.
  QORDAFileName = path;
  LoadQORDAFile(path);
}

void frmGrow::OpenQORDAFile() {
  try {
    ui::FileRequest request;
    request.kind = ui::FileRequest::Kind::Open;
    request.title = "Open QORDA Information File";
    request.filter = "All Files (*.*)|*.*|QORDA Info(*.Lst)|*.Lst";
    request.filterIndex = 2;
    request.initialFolder = ui::FileNameText(DialogStartFolder(DocumentPath));
    const QString chosen = ui::FileDialog(request);
    if (chosen.isEmpty()) return;
    const std::optional<std::string> named = ChosenFileBytes(chosen);
    if (!named) return;
    const std::string& path = *named;

    RationGroupSet set;
    int32_t groups = 0, feeds = 0;
    std::string fault;
    if (!ruvx::ReadQORDAInfo(path, groups, feeds, set, fault)) {
      ui::MsgBox(CouldNotLoad(path, fault), ui::Buttons::OK, ui::Icon::Critical);
      return;
    }
    // An emptied list (a file of no groups) counts as a set shown, as its first entry is "".
    const QString first = QORDAList->count() > 0 ? QORDAList->item(0)->text() : QString();
    const bool shown = first != kNotAvailable;
    if (shown && ui::MsgBox("Do you want to replace the current QORDA group information?", ui::Buttons::YesNo,
                            ui::Icon::None, {}, 1) != ui::Answer::Yes)
      return;
    QORDAFileName = path;
    const rt::Array<std::string> names = set.GroupNames;
    AdoptRationGroups(*this, std::move(set));
    ListGroups(*QORDAList, names, groups);
  } catch (const rt::Error&) {
    ui::MsgBox("There was an error loading/reading the QORDA information file. Request aborted.", ui::Buttons::OK,
               ui::Icon::Critical);
  }
}

void frmGrow::CopyQORDAGroupToPeriod() {
  if (QORDAList->count() == 0) {
    ui::MsgBox("You have to open a QORDA information file", ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  QListWidgetItem* selected = QORDAList->currentItem();
  if (!selected || !selected->isSelected() || selected->text().isEmpty()) {
    ui::MsgBox("You have to select a QORDA information", ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  const int32_t g = QORDAList->row(selected) + 1;
  const RationGroupSet set = CurrentRationGroups(*this);
  // The group reaches the period whole, or not at all.
  if (const long feeds = RationGroupFeedCount(set, g); feeds > kMostPeriodFeedSlots) {
    ui::MsgBox("The QORDA information of '" + selected->text() + "' holds " + QString::number(feeds) +
                   " feeds; a period holds at most " + QString::number(kMostPeriodFeedSlots) + ". Nothing was copied.",
               ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  const int r = FG1->Row();
  if (ui::MsgBox("Do you want to copy the QORDA information of '" + selected->text() + "' to Period '" + " " +
                     QString::number(r) + "' ?",
                 ui::Buttons::YesNo, ui::Icon::None, {}, 1) != ui::Answer::Yes)
    return;
  // Only a period row takes a group: the title row right after the grid's layout keeps its titles.
  if (r < 1 || r >= FG1->Rows() || r > 15) return;
  // Figures per unit of mass come in the window's units, whatever the file's are.
  const std::array<double, 8> values = RationGroupPeriodValues(set, g, Flags.MetricUnits, ModelSettings);
  for (int c = 1; c <= 6; ++c)
    FG1->SetTextMatrix(r, c, QString::fromStdString(rt::NumberText(values[static_cast<size_t>(c - 1)])));
  for (int c = 7; c <= 8; ++c) ShowPeriodCellValue(r, c, values[static_cast<size_t>(c - 1)]);
  GetAnimalDietInfo();
  CopyRationGroupFeeds(set, g, PeriodFeeds, r);
}

void frmGrow::ShowQORDAGroupInfo() {
  QListWidgetItem* selected = QORDAList->currentItem();
  if (selected && selected->isSelected() && !selected->text().isEmpty()) QORDAList_DblClick();
}

void frmGrow::QORDAList_DblClick() {
  QListWidgetItem* selected = QORDAList->currentItem();
  const int32_t g = selected && selected->isSelected() ? QORDAList->row(selected) + 1 : 0;
  std::vector<std::string> lines;
  try {
    lines = RationGroupReport(CurrentRationGroups(*this), g);
  } catch (const rt::Error&) {
    return;  // no set read yet: nothing to show
  }
  QString text;
  for (const std::string& line : lines) text += QString::fromStdString(line) + "\n";
  frmInfo& info = frmInfo::Shared();
  info.SetText(text);
  info.SetTitle("Info");
  // A window already shown (the group summary's) stays modeless and comes to the front.
  if (!info.isVisible()) {
    info.setWindowModality(Qt::ApplicationModal);
    // It waits for the user like a question: above every window of the program kept on top.
    ui::KeepAboveWindowsOnTop(info);
  }
  info.show();
  info.raise();
  info.activateWindow();
}

}  // namespace ruvx
