// The group tab's Calculate: the window's side of the group run. It hands the run its inputs
// as a plain record and answers the run's requests with its controls; the run itself is in
// app/simulation/group.
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

#include "app/growing/ControlValues.h"
#include "app/growing/EnvironmentSeries.h"
#include "app/growing/frmGrow.h"
#include "app/results/ResultText.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "app/simulation/group/FeedEfficiencyReport.h"
#include "app/simulation/group/GroupSimulation.h"
#include "platform/runtime/Error.h"
#include "platform/ui/FlexGrid.h"

namespace ruvx {

namespace {

// Fields of the window that the run reads.
constexpr int kRunFields[] = {0,  1,  2,  3,  4,  5,  21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                              34, 35, 36, 37, 38, 39, 48, 49, 50, 55, 56, 57, 58, 59, 60};

// The monthly environment of a day from the environment grid (environment concern).
bool EnvironmentOfDay(frmGrow& window, double date, DayEnvironment& env, bool zeroValues, std::string& errorText) {
  EnvironmentCells cells;
  for (int m = 1; m <= 12; ++m)
    for (int v = 1; v <= 8; ++v)
      cells[static_cast<size_t>(m - 1)][static_cast<size_t>(v - 1)] = window.FG2->TextMatrix(m, v).toStdString();
  return GetEnvironmentInfo(rt::Variant(date), env.Tc, env.Tp, env.RH, env.HRS, env.Wind, env.Mud, env.HairDepth,
                            env.HairCoat, zeroValues, errorText, cells, window.Option5[0]->isChecked(),
                            window.ModelSettings);
}

}  // namespace

void frmGrow::ConnectSimulationCommands() {
  connect(Calculate, &QPushButton::clicked, this, [this] { StartGroupSimulation(); });
}

void frmGrow::StartGroupSimulation() { RunGroupSimulation(); }

void frmGrow::RunGroupSimulation() {
  // A box of letters would be read as 0 without a word.
  if (!GroupRunBoxesHoldNumbers()) return;
  if (!NamesCarriedWhole({InputCell(21)->text()})) return;
  GroupRunInputs in;
  for (int field : kRunFields) in.Cells[field] = InputValueText(field);
  for (size_t i = 0; i < 5; ++i) in.Check5[i] = CheckValue(Check5[i]);
  for (size_t i = 0; i < 6; ++i) in.Check6[i] = CheckValue(Check6[i]);
  for (size_t i = 0; i < 5; ++i) in.Check7[i] = CheckValue(Check7[i]);
  for (size_t i = 0; i < 2; ++i) in.Check14[i] = CheckValue(Check14[i]);
  in.Check9 = CheckValue(Check9);
  in.Check10 = CheckValue(Check10);
  in.Check12 = CheckValue(Check12);
  in.Check13 = CheckValue(Check13);
  in.Check25 = CheckValue(Check25);
  in.Check27 = CheckValue(Check27);
  in.Check28 = CheckValue(Check28);
  in.Check32 = CheckValue(Check32);
  in.Option7 = SelectedOption(Option7);
  in.Option8 = SelectedOption(Option8);
  // This window's own units and animal type, whatever another window set last.
  in.MetricUnits = Flags.MetricUnits;
  in.BeefCattle = Flags.BeefCattle;
  in.DairyCattle = Flags.DairyCattle;
  in.UseImplants = Flags.UseImplants;
  in.HolsteinBreed = Flags.HolsteinBreed;
  in.UseIonophore = Flags.UseIonophore;
  in.ModelSettings = ModelSettings;

  // The run's pointer is one state, as the screen's was: hourglass or default.
  auto setPointer = [this](bool hourglass) { GroupRunPointer.set(hourglass); };

  GroupRunWindow window;
  GroupSimulation run(in, window, SimulationContext);
  window.ReadPeriods = [this](GroupPeriods& p) {
    GetAnimalDietInfo();
    p = GroupPeriods{PeriodDays, PeriodAnimals, PeriodBCS,      PeriodActivity, PeriodHideCode,
                     PeriodRDMI, PeriodME,      PeriodDietCost, PeriodNEm,      PeriodNEg};
  };
  window.FindEnvironmentFile = [](std::string& path) {
    std::string errorText;
    return FileExistsOrFind(path, true, errorText);
  };
  window.GetEnvironmentInfo = [this](double date, DayEnvironment& env, bool zero, std::string& errorText) {
    return EnvironmentOfDay(*this, date, env, zero, errorText);
  };
  window.SetResultGridLabels = [this] { SetResultGridLabels(); };
  window.SetBusyPointer = setPointer;
  window.SetResultGridRows = [this](int32_t rows) { ResultGrid->SetRows(rows); };
  window.ShowModelWarnings = [this](const std::string& text) {
    auto* warnings = new frmInfo(this);
    warnings->setAttribute(Qt::WA_DeleteOnClose);
    warnings->Append(QString::fromStdString(text));
    warnings->show();
  };
  window.SetResults = [this, setPointer] {
    SetResults();
    setPointer(false);  // the grid leaves the default pointer behind it
  };
  window.ClearReport = [this] { ResultReport->setPlainText(QString()); };
  window.GrowthReport = [this, &run] { GrowthReportBeef(run.Periods.Days); };
  window.FeedEfficiencyReport = [this] { FeedEfficiencyReportBeef(); };
  window.SummaryReport = [this] { SummaryReportBeef(); };
  window.ShowReportTab = [this] { SSTab2->setCurrentIndex(2); };

  run.Run();
  if (run.DateRead) {
    FirstSimulationDate = run.FirstSimulationDate;
    RunMinDesiredYG = SimulationContext.MinDesiredYG;
    RunMaxDesiredYG = SimulationContext.MaxDesiredYG;
  }
  // The run lengthened its own copy of period 1 by day 0; the window keeps the days the grid
  // shows, so that printing the inputs after a run shows them as entered.
}

void frmGrow::FeedEfficiencyReportBeef() {
  for (const std::string& line :
       FeedEfficiencyReportLines(SimulationContext, Flags.MetricUnits, ModelSettings, StampText(rt::DateTime::Now())))
    Report(QString::fromStdString(line));
}

}  // namespace ruvx
