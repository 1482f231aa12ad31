// The results display of the window: fills the result grid and the end-point lines after a
// group run, appends the growth and summary reports (the summary closed by the profit table and
// the quick-summary line), and copies or views what they show. The text is built in
// app/results; this file only reads and writes the controls.
#include "app/growing/frmGrow_Results.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryFile>

#include "app/growing/ControlValues.h"
#include "app/growing/frmGrow.h"
#include "app/results/GrowthReport.h"
#include "app/results/ProfitAnalysis.h"
#include "app/results/ResultGrid.h"
#include "app/shell/FileLocation.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

ResultInputs ResultInputsOf(const frmGrow& window) {
  ResultInputs inputs;
  inputs.FirstDateText = window.InputCell(0)->text().toStdString();
  inputs.PeriodsText = window.InputCell(5)->text().toStdString();
  inputs.PeriodDays = window.PeriodDays;
  inputs.ModelSettings = window.ModelSettings;
  inputs.Metric = window.OwnFlags().MetricUnits;
  for (size_t i = 0; i < inputs.Check7.size(); ++i) inputs.Check7[i] = CheckValue(window.Check7[i]);
  for (size_t i = 0; i < inputs.Check14.size(); ++i) inputs.Check14[i] = CheckValue(window.Check14[i]);
  inputs.CarcassBasis = CheckValue(window.Check6[0]);
  inputs.Check3 = CheckValue(window.Check3);
  inputs.Check4 = CheckValue(window.Check4);
  inputs.FirstSimulationDate = window.FirstSimulationDate;
  return inputs;
}

void frmGrow::ConnectResultCommands() {
  for (int i = 0; i < 2; ++i) connect(Copy[i], &QPushButton::clicked, this, [this, i] { CopyResults(i); });
  connect(View, &QPushButton::clicked, this, [this] { ViewReport(); });
}

void frmGrow::SetResults() {
  ui::WaitCursor wait;
  FirstSimulationDate = FirstSimulationDateOf(InputCell(0)->text().toStdString());
  const ResultInputs inputs = ResultInputsOf(*this);
  FillResultGrid(*ResultGrid, SimulationContext, inputs);
  // The widths were measured through the current cell, which went on to the last column; the
  // grid opens at its first column and first day, nothing selected.
  ResultGrid->SetCurrentCell(1, 0);
  ResultGrid->clearSelection();
  ResultGrid->scrollToTop();
  ResultGrid->horizontalScrollBar()->setValue(0);
  // The box keeps lines as paragraphs: its CR LF breaks become its own line breaks.
  DTFText->setPlainText(QString::fromStdString(EndPointLines(SimulationContext, FirstSimulationDate)).replace("\r\n", "\n"));
}

void frmGrow::ClearDocumentResults() {
  SetResultGridLabels();
  ResultReport->clear();
  DTFText->clear();
  FirstSimulationDate = 0;
  RunMinDesiredYG = RunMaxDesiredYG = 0;
}

void frmGrow::GrowthReportBeef(const rt::Array<int32_t>& runPeriodDays) {
  ResultInputs inputs = ResultInputsOf(*this);
  inputs.PeriodDays = runPeriodDays;
  ruvx::GrowthReportBeef(SimulationContext, inputs,
                         [this](const std::string& line) { Report(QString::fromStdString(line)); });
}

void frmGrow::SummaryReportBeef() {
  const ResultInputs inputs = ResultInputsOf(*this);
  const ReportSink report = [this](const std::string& line) { Report(QString::fromStdString(line)); };
  std::array<bool, 6> option4{};
  for (size_t i = 0; i < option4.size(); ++i) option4[i] = Option4[i]->isChecked();
  const int be = BreakevenEndPoint(option4);
  // The profit table closes the main section, before the sensitivity section.
  const SummaryColumns columns =
      ruvx::SummaryReportBeef(SimulationContext, inputs, report, [&](const SummaryColumns& c) {
        for (const std::string& line : ProfitAnalysisLines(ProfitInputsOf(be, SimulationContext, c, inputs)))
          report(line);
      });
  if (CheckValue(Check27) != 1) return;
  QuickSummaryInputs quick;
  quick.ShortForm = Option14[0]->isChecked();
  quick.Metric = Unit[0]->isChecked();
  quick.Id = InputCell(9)->text().toStdString();
  quick.InitialWeight = InputCell(1)->text().toStdString();
  quick.Age = InputCell(48)->text().toStdString();
  quick.AdjustedFinalWeight = InputCell(2)->text().toStdString();
  quick.Settings = &ModelSettings;
  SetQuickSummarySlots(quick, columns);
  AppendQuickSummary(quick);
  // The information window just shown stays on top; the document window takes the focus back.
  activateWindow();
}

void frmGrow::CopyResults(int index) {
  // Every step is tried in turn: a clipboard held elsewhere must not keep the message back.
  QString text;
  {
    ui::WaitCursor wait;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard) clipboard->clear();
    try {
      if (index == 0) {
        for (int r = 0; r < ResultGrid->Rows(); ++r) {
          for (int c = 0; c < ResultGrid->Cols(); ++c) text += ResultGrid->TextMatrix(r, c) + "; ";
          text += "\r\n";
        }
      } else {
        text = ReportText();
      }
    } catch (...) {
    }
    if (clipboard) clipboard->setText(text);
  }
  ui::MsgBox("Information copied in the Clipboard", ui::Buttons::OK, ui::Icon::Information);
}

void frmGrow::ViewReport() {
  const QString text = ReportText();
  if (text.isEmpty()) return;
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->clear();
    clipboard->setText(text);
  }
  // No editor here takes a paste sent as keystrokes: the report goes into a file of its own,
  // made with a unique name so that nothing already in the temporary folder is overwritten.
  QTemporaryFile file(QDir::tempPath() + "/RUVX Report XXXXXX.txt");
  file.setAutoRemove(false);
  if (!file.open()) return;
  file.write(text.toUtf8());
  file.close();
  if (const std::optional<std::string> named = ChosenFileBytes(file.fileName())) ShowInTextEditor(*named);
}

}  // namespace ruvx
