// The database tab's Calculate: the window's side of the database run. The window hands the run
// a snapshot of its options, boxes, environment grid and settings, in the window's own units,
// and answers the run's requests with its progress window, logs, economics tables and the feed
// allocation; the run itself is in app/simulation/database.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStyle>
#include <optional>

#include "app/growing/ControlValues.h"
#include "app/growing/frmGrow.h"
#include "app/shell/FileLocation.h"
#include "app/shell/OneCommand.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmStatus.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace {

// Input boxes the run reads.
constexpr int kRunFields[] = {3,  4,  6,  7,  8,  21, 22, 24, 25, 26, 27, 29, 31,
                              32, 33, 34, 35, 36, 38, 40, 48, 49, 50, 55, 56, 59};

}  // namespace

DatabaseRunInputs frmGrow::DatabaseRunSnapshot() const {
  DatabaseRunInputs in;
  // Whole values, not the rounded ones a unit switch shows.
  for (int field : kRunFields) in.Cells[field] = InputValueText(field);
  in.Text1 = Text1->text().toStdString();
  in.Text2 = Text2->text().toStdString();
  in.Text3 = Text3->text().toStdString();
  in.Text4 = Text4->text().toStdString();
  in.Text5 = Text5->text().toStdString();
  in.Text6 = Text6->text().toStdString();
  in.Text7 = Text7->text().toStdString();
  in.Check2 = CheckValue(Check2);
  in.Check3 = CheckValue(Check3);
  in.Check4 = CheckValue(Check4);
  in.Check8 = CheckValue(Check8);
  in.Check9 = CheckValue(Check9);
  in.Check10 = CheckValue(Check10);
  in.Check11 = CheckValue(Check11);
  in.Check12 = CheckValue(Check12);
  in.Check13 = CheckValue(Check13);
  in.Check18 = CheckValue(Check18);
  in.Check19 = CheckValue(Check19);
  in.Check20 = CheckValue(Check20);
  in.Check21 = CheckValue(Check21);
  in.Check22 = CheckValue(Check22);
  in.Check23 = CheckValue(Check23);
  in.Check24 = CheckValue(Check24);
  in.Check25 = CheckValue(Check25);
  in.Check28 = CheckValue(Check28);
  in.Check30 = CheckValue(Check30);
  in.Check33 = CheckValue(Check33);
  for (size_t i = 0; i < 6; ++i) in.Check6[i] = CheckValue(Check6[i]);
  for (size_t i = 0; i < 5; ++i) in.Check15[i] = CheckValue(Check15[i]);
  for (size_t i = 0; i < 4; ++i) in.Check16[i] = CheckValue(Check16[i]);
  in.Option1 = SelectedOption(Option1);
  in.Option2 = SelectedOption(Option2);
  in.Option3 = SelectedOption(Option3);
  in.Option7 = SelectedOption(Option7);
  in.Option8 = SelectedOption(Option8);
  in.Option11 = SelectedOption(Option11);
  in.Option12 = SelectedOption(Option12);
  // The window's own units, whatever another window chose.
  in.MetricUnits = OwnFlags().MetricUnits;
  in.EnvironmentMetric = Option5[0]->isChecked();
  in.Environment = EnvironmentGridCells();
  in.ModelSettings = ModelSettings;
  in.AdjustedFinalWeight = AFSBWOptionsOfWindow();
  return in;
}

void frmGrow::CalculateDatabase() {
  CommandRunning running(*this);
  // A box of letters would be read as 0 without a word.
  if (!DatabaseRunBoxesHoldNumbers()) return;
  if (!NamesCarriedWhole({InputCell(kDatabaseBox)->text(), InputCell(21)->text()})) return;
  DatabaseRunInputs in = DatabaseRunSnapshot();
  // What the AFSBW computation refused is told where Compute tells it, and once the run ends.
  in.AdjustedFinalWeight.appendLog = [this](const std::string& text) {
    CalculationLog().Append(QString::fromStdString(text));
  };
  RefusedQueries refused;
  in.AdjustedFinalWeight.refused = [&refused](const std::string& text) { refused.Add(text); };
  ui::BusyPointer pointer;
  DatabaseRunWindow window;
  // Many short statements, none of which runs long: Cancel is asked between pens, animals and an
  // animal's runs, and between the AFSBW computation's queries and the allocation's pens.
  std::optional<CancellableOperation> operation(std::in_place);
  window.CancelPressed = operation->Check();
  in.AdjustedFinalWeight.cancelPressed = operation->Check();
  window.TickFirstSortBox = [this] { Check16[0]->setCheckState(Qt::Checked); };
  window.SetBusyPointer = [&pointer](bool on) { pointer.set(on); };
  window.ShowProgressText = [](const std::string& text) {
    frmStatus& status = frmStatus::Shared();
    status.ShowStep(QString::fromStdString(text));
    status.ProgressBar->repaint();
    status.show();
  };
  window.SetProgress = [](double fraction) { frmStatus::Shared().SetProgress(fraction); };
  window.ShowSearchPicture = [](int image) {
    frmStatus& status = frmStatus::Shared();
    // Image 2 marks a running search; image 1, the window's own picture, its end.
    const QStyle::StandardPixmap icon = image == 2 ? QStyle::SP_BrowserReload : QStyle::SP_MessageBoxInformation;
    status.PictureInfo->setPixmap(status.style()->standardIcon(icon).pixmap(32, 32));
    if (image == 2) status.PictureInfo->show();
    status.PictureInfo->repaint();
  };
  window.UnloadProgress = [] { frmStatus::Unload(); };
  window.ShowEconomics = [this](const std::string& animalID, int32_t days, const EconomicsArguments& a,
                                const EconomicsResults& e) {
    ForwardEconomics(a, e, [&](const auto&... rest) { ShowEconomicsProc(animalID, days, *a.DressingPercent, rest...); });
  };
  window.ShowRunLog = [this](const std::string& text) {
    // Each run has a log window of its own, which stays open after the run.
    auto* log = new frmInfo(this);
    log->setAttribute(Qt::WA_DeleteOnClose);
    log->Append(QString::fromStdString(text));
    log->show();
  };
  window.ClearNeedsCalculation = [this] { NeedsCalculation = false; };
  window.UpdateDataResult = [this](std::vector<std::string>& told) { UpdateDataResult(&told); };
  window.ProcessEvents = [] { LetEventsThrough(); };

  DatabaseSimulation run(in, window, SimulationContext);
  run.Run();
  RunMinDesiredYG = SimulationContext.MinDesiredYG;
  RunMaxDesiredYG = SimulationContext.MaxDesiredYG;
  operation.reset();
  if (!refused.empty())
    ui::MsgBox(QString::fromStdString(refused.Message("The calculation")), ui::Buttons::OK, ui::Icon::Exclamation);
}

}  // namespace ruvx
