// The allocation commands of the growing/finishing window: the allocation run with its log and
// progress, the binding of the chosen result view to the result grid, the "Results" button and
// the daily economics table of a flagged animal.
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

#include "app/allocation/EconomicsTable.h"
#include "app/allocation/FeedAllocation.h"
#include "app/allocation/ResultViews.h"
#include "app/growing/ControlValues.h"
#include "app/growing/frmGrow.h"
#include "app/shell/FileLocation.h"
#include "app/shell/Helpers.h"
#include "app/shell/OneCommand.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

void frmGrow::ConnectAllocationCommands() {
  connect(Command10, &QToolButton::clicked, this, &frmGrow::ShowAllocationResults);
}

void frmGrow::UpdateDataResult(std::vector<std::string>* told) {
  const std::optional<std::string> database = ChosenFileBytes(InputCell(kDatabaseBox)->text());
  if (!database) return;
  // At document open, at Results and at the end of a run: many short statements, pen by pen.
  CancellableOperation operation("Formatting...");
  AllocationOptions options;
  options.feedInterestRate = ToDouble(InputCell(26)->text().toStdString());
  options.gainProjection = Option1[0]->isChecked();
  options.adjustEconomics = Ticked(Check17);
  options.computeFeedFed = Ticked(Check31);
  options.kilogramsPerPound = ModelSettings(15);
  options.metricWindow = OwnFlags().MetricUnits;
  AllocationHooks hooks;
  hooks.appendLog = [this](const std::string& text) { CalculationLog().Append(QString::fromStdString(text)); };
  hooks.showProgress = [] {
    frmStatus& status = frmStatus::Shared();
    status.ShowStep("Formatting...");
    status.SetProgress(0);
    status.show();
    status.repaint();
  };
  hooks.setProgress = [](double fraction) { frmStatus::Shared().SetProgress(fraction); };
  hooks.cancelPressed = operation.Check();
  if (told) hooks.tell = [told](const std::string& line) { told->push_back(line); };
  if (AllocateFeed(*database, options, hooks) == 0) return;
  if (main_.ShowBackgroundCalculation()) CalculationLog().show();
  BindResultView();
}

void frmGrow::BindResultView() {
  const QString database = InputCell(kDatabaseBox)->text();
  Adodc1->ConnectionString = kResultGridConnection + (ui::CarriedWhole(database) ? ui::FileNameBytes(database) : std::string());
  if (CheckValue(Check16[0]) == 0 && CheckValue(Check16[1]) == 0 && CheckValue(Check16[2]) == 0 && CheckValue(Check16[3]) == 0)
    Check16[0]->setChecked(true);
  ResultViewChoice choice;
  for (size_t i = 0; i < 4; ++i) choice.sortBy[i] = CheckValue(Check16[i]);
  choice.gainProjection = Option1[0]->isChecked();
  choice.sum = Option9[0]->isChecked();
  choice.completePeriodOnly = CheckValue(Check8);
  const std::string view = ChooseResultView(choice);
  if (!view.empty()) Adodc1->RecordSource = view;
  RefreshResultGrid();
  DataResult->setEnabled(true);
  DataResult->viewport()->update();
  if (CheckValue(Check15[0]) == 1) FitResultColumns();
  // The grid opens at its first column and first record, nothing selected.
  DataResult->clearSelection();
  DataResult->setCurrentIndex(QModelIndex());
  DataResult->scrollToTop();
  DataResult->horizontalScrollBar()->setValue(0);
  SSTab3->setCurrentIndex(0);
}

void frmGrow::FitResultColumns() {
  // Each column as wide as the wider of its caption and its widest cell, each with one letter
  // to spare, so that no figure is cut; measured in the fonts and margins the grid draws with.
  const QFontMetrics cells(DataResult->font());
  const QFontMetrics titles(DataResult->horizontalHeader()->font());
  const int cellMargins = 2 * (DataResult->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, DataResult) + 1);
  const int titleMargins =
      2 * DataResult->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, DataResult->horizontalHeader());
  for (int c = 0; c < Adodc1->columnCount(); ++c) {
    const QString caption = QString::fromStdString(Adodc1->FieldNames()[static_cast<size_t>(c)]);
    // The longest texts are the widest in all but odd cases: only they are measured.
    int longest = 0;
    for (int r = 0; r < Adodc1->RecordCount(); ++r) longest = std::max(longest, static_cast<int>(Adodc1->Text(r, c).size()));
    int widest = 0;
    for (int r = 0; r < Adodc1->RecordCount(); ++r) {
      const QString text = Adodc1->Text(r, c);
      if (static_cast<int>(text.size()) + 1 >= longest) widest = std::max(widest, cells.horizontalAdvance(text + "A"));
    }
    const int w1 = titles.horizontalAdvance(caption + "A") + titleMargins;
    const int w2 = widest + cellMargins;
    DataResult->setColumnWidth(c, static_cast<int>(MaxOf(w1, w2)));
    Adodc1->SetAlignment(c, Qt::AlignCenter);
  }
}

void frmGrow::ShowAllocationResults() {
  CommandRunning running(*this);
  if (NeedsCalculation) {
    ui::MsgBox("You should Calculate before refreshing the results. Request aborted!", ui::Buttons::OK,
               ui::Icon::Critical);
    return;
  }
  if (!AllocationBoxesHoldNumbers()) return;
  // Steps 0 to 2: the allocation, pending messages, the "Compact DB" button. A failure asks
  // whether to abort, repeat the step or go on with the next one. A failed allocation keeps
  // the pens it allocated before the failure; Retry runs it whole again, which applies nothing
  // twice, as the economics adjustment starts from the calculation's figures every time.
  std::vector<std::string> told;
  for (int step = 0; step < 3;) {
    try {
      if (step == 0) {
        told.clear();
        UpdateDataResult(&told);
      } else if (step == 1) {
        LetEventsThrough();
      } else {
        Compact->setEnabled(false);
      }
      ++step;
    } catch (const rt::Error& e) {
      // The allocation is one transaction: a cancel, of a statement or between two pens, undoes
      // all of it.
      if (db::IsCancelled(e)) {
        ui::MsgBox(QString::fromStdString(AllocationEndedText(e)), ui::Buttons::OK, ui::Icon::Information);
        break;
      }
      const ui::Answer answer = ui::MsgBox(
          "There was an error in the calculation\r\n   Code: " + QString::fromStdString(rt::Str(e.number())) +
              "\r\n   Description: " + QString::fromStdString(e.description()) +
              "\r\n   Source: " + QString::fromStdString(e.source()),
          ui::Buttons::AbortRetryIgnore);
      if (answer == ui::Answer::Abort) break;
      if (answer == ui::Answer::Ignore) ++step;
    }
  }
  frmStatus::Unload();
  if (!told.empty()) ui::MsgBox(QString::fromStdString(AllocationNotice(told)), ui::Buttons::OK, ui::Icon::Information);
}

void frmGrow::ShowEconomicsProc(
    const std::string& AnimalID, const int32_t& TableDays, const rt::DoubleArray&, const rt::DoubleArray&,
    const rt::Array<int32_t>&, const rt::DoubleArray& DailyDMI, const float&, const int32_t&,
    const rt::DoubleArray& DailyDietCost, const double&, const double&, const float&, const float&, const double&,
    const double&, const double&, const double&, const double&, const bool&, const double&, const double&,
    const double&, const double&, const bool&, const double&, const double&, const double&, const double&,
    const double&, const bool&, const rt::DoubleArray& AccumDMI, const rt::DoubleArray&,
    const rt::DoubleArray& AccumFeedCost, const rt::DoubleArray&, const rt::DoubleArray&,
    const rt::DoubleArray& FeedConversion, const rt::DoubleArray&, const rt::DoubleArray& AverageDailyGain,
    const rt::DoubleArray& AverageCarcassGain, const rt::DoubleArray& DeadFeedCost,
    const rt::DoubleArray& DeadYardageCost, const rt::DoubleArray& DeadFeedInterest,
    const double& PurchaseCostPerHead, const rt::DoubleArray& YardageToDate, const rt::DoubleArray& CattleInterest,
    const rt::DoubleArray& FeedInterest, const rt::DoubleArray& DeathLossCost, const rt::DoubleArray& WeightDiscount,
    const rt::DoubleArray& YGDiscount, const rt::DoubleArray& TotalCostToDate, const rt::DoubleArray& SaleValue,
    const rt::DoubleArray& NetReturnToDate, const int32_t& BreakEvenDay) {
  const EconomicsTableColumns columns{DailyDietCost,    DailyDMI,        AccumDMI,       AccumFeedCost,
                                     FeedConversion,   AverageDailyGain, AverageCarcassGain, DeadFeedCost,
                                     DeadYardageCost,  DeadFeedInterest, PurchaseCostPerHead, YardageToDate,
                                     CattleInterest,   FeedInterest,    DeathLossCost,  WeightDiscount,
                                     YGDiscount,       TotalCostToDate, SaleValue,      NetReturnToDate,
                                     BreakEvenDay};
  // Hidden while it is built; a failure leaves it unshown and goes with the error.
  auto* window = new frmInfo(this);
  window->TxtInfo->setReadOnly(true);
  window->TxtInfo->setLineWrapMode(QPlainTextEdit::NoWrap);
  window->TxtInfo->setFont(QFont("Courier New", 9));
  try {
    window->SetText(QString::fromStdString(EconomicsTableHeader()));
    // Each day is one change of the text, so a long table saves itself as it grows.
    for (int32_t d = 1; d <= TableDays; ++d)
      window->SetText(window->Text() + QString::fromStdString(EconomicsTableLine(columns, d)));
    window->SetTitle(QString::fromStdString(EconomicsTableCaption(AnimalID)));
  } catch (...) {
    window->deleteLater();
    throw;
  }
  window->show();
}

}  // namespace ruvx
