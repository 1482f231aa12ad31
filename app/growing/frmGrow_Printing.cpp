// Printing from the growing/finishing window: the Print button prints what the current tab
// shows. The text of the printout is gathered first and sent to the printer in one piece, its
// headings in the bold face of the font; on an error what was gathered so far still goes out
// and the job is ended. In a batch the job stays open between presses and each press continues
// the page where the last one stopped. The result grid is laid out for the printer's page: a
// font small enough for the line to fit across it, and as many rows as fit under each header.
#include <QAbstractItemModel>
#include <QCheckBox>
#include <QFont>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QListWidget>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <optional>

#include "app/growing/ControlValues.h"
#include "app/growing/frmGrow.h"
#include "app/results/GridPrintout.h"
#include "app/results/IndividualReport.h"
#include "app/results/ParameterSummary.h"
#include "app/results/Printout.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmPrintGrowth.h"
#include "platform/runtime/Error.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Printer.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace {

// The printer's font persists from one printout to the next within the process, as its
// orientation does in the printer itself.
QFont& PrinterFont() {
  static QFont font = [] {
    QFont f("Courier New", 10);
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    return f;
  }();
  return font;
}

// What the grid printout names in place of the path of a document never saved.
constexpr char kUnsavedDocument[] = "(not saved)";

void SetOrientation(QPageLayout::Orientation orientation) { ui::ProgramPrinter().setPageOrientation(orientation); }

// Lines of `font` that one page of the program's printer holds, counted as the printer places
// them, and characters of the font's fixed pitch that fit across it.
struct PageCapacity {
  int Lines = 1;
  int Columns = 1;
};
PageCapacity CapacityOf(const QFont& font) {
  QPrinter& printer = ui::ProgramPrinter();
  const QFont printed(font, &printer);
  const QFontMetricsF metrics(printed, &printer);
  const qreal lineHeight = metrics.lineSpacing();
  PageCapacity capacity;
  if (!(lineHeight > 0)) return capacity;
  // A line goes on the page when it is the first or ends above the page's bottom.
  qreal y = lineHeight;
  while (y + lineHeight <= printer.height()) {
    y += lineHeight;
    ++capacity.Lines;
  }
  const qreal advance = metrics.horizontalAdvance(QChar('0'));
  if (advance > 0) capacity.Columns = std::max(1, static_cast<int>(printer.width() / advance));
  return capacity;
}

// Lowers the font's size until a line of `characters` fits across the page, down to a size
// that can still be read; a longer line is then cut into lines of the page's width.
void FitAcross(QFont& font, int characters) {
  constexpr qreal kSmallest = 6;
  while (CapacityOf(font).Columns < characters && font.pointSizeF() - 0.5 >= kSmallest)
    font.setPointSizeF(font.pointSizeF() - 0.5);
}

// Sends the printout run by run, headings in bold, continuing the open page. With `endJob` the
// job ends after the last run.
void SendToPrinter(const Printout& out, const QFont& font, bool endJob) {
  const std::vector<Printout::Run>& runs = out.Runs();
  if (runs.empty()) {
    ui::PrintText(QString(), font, endJob, true);
    return;
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    QFont face = font;
    face.setBold(runs[i].Bold);
    // A run ends with its last print's line break, which the next run or the end supplies.
    QString text = QString::fromStdString(runs[i].Text);
    if (text.endsWith("\r\n")) text.chop(2);
    ui::PrintText(text, face, endJob && i + 1 == runs.size(), true);
  }
}

ParameterInputs ParameterInputsOf(const frmGrow& w) {
  ParameterInputs in;
  in.InputText = [&w](int field) { return w.InputCell(field)->text().toStdString(); };
  in.EnvironmentCell = [&w](int row, int col) { return w.FG2->TextMatrix(row, col).toStdString(); };
  for (size_t i = 0; i < in.Check5.size(); ++i) in.Check5[i] = CheckValue(w.Check5[i]);
  in.Check6Carcass = CheckValue(w.Check6[0]);
  in.Check9 = CheckValue(w.Check9);
  in.Check10 = CheckValue(w.Check10);
  in.Check13 = CheckValue(w.Check13);
  in.EnvironmentMetric = w.Option5[0]->isChecked();
  in.DressingChoice = w.Option8[1]->isChecked() ? 1 : w.Option8[2]->isChecked() ? 2 : 0;
  in.MetricUnits = w.OwnFlags().MetricUnits;
  // This window's own run's limits: the program's record may hold another window's run.
  in.MinDesiredYG = w.RunMinDesiredYG;
  in.MaxDesiredYG = w.RunMaxDesiredYG;
  in.PeriodDays = &w.PeriodDays;
  in.PeriodAnimals = &w.PeriodAnimals;
  in.PeriodDietCost = &w.PeriodDietCost;
  in.PeriodME = &w.PeriodME;
  in.PeriodRDMI = &w.PeriodRDMI;
  in.PeriodBCS = &w.PeriodBCS;
  in.PeriodActivity = &w.PeriodActivity;
  in.PeriodHideCode = &w.PeriodHideCode;
  in.ModelSettings = &w.ModelSettings;
  return in;
}

// The records of the view shown in the data grid, walked as a record set.
class ViewRecords : public ReportRecords {
 public:
  explicit ViewRecords(const QAbstractItemModel* model) : model_(model) {
    if (!model_) rt::Raise(rt::kObjectNotSet, "Printout", "Object variable or With block variable not set");
  }
  void MoveLast() override {
    if (Count() < 1) rt::Raise(3021, "Printout", "Either BOF or EOF is True, or the current record has been deleted.");
    row_ = Count() - 1;
  }
  void MoveFirst() override { row_ = 0; }
  void MoveNext() override { ++row_; }
  bool Eof() const override { return row_ >= Count(); }
  int32_t RecordCount() const override { return Count(); }
  int FieldCount() const override { return model_->columnCount(); }
  std::string FieldName(int field) const override {
    return model_->headerData(field, Qt::Horizontal, Qt::DisplayRole).toString().toStdString();
  }
  std::optional<std::string> FieldText(int field) const override {
    const QVariant value = model_->data(model_->index(row_, field), Qt::DisplayRole);
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return value.toString().toStdString();
  }

 private:
  int Count() const {
    // A lazily fetching model reports only what it has read so far.
    auto* model = const_cast<QAbstractItemModel*>(model_);
    while (model->canFetchMore(QModelIndex())) model->fetchMore(QModelIndex());
    return model_->rowCount();
  }
  const QAbstractItemModel* model_;
  int row_ = 0;
};

}  // namespace

void frmGrow::ConnectPrintingCommands() {
  connect(Print, &QPushButton::clicked, this, [this] { PrintCurrentTab(); });
}

void frmGrow::PrintCurrentTab() {
  Printout out;
  std::string pending;
  std::optional<ui::WaitCursor> hourglass;
  bool sent = false;
  try {
    switch (SSTab1->currentIndex()) {
      case 0:
        if (SSTab2->currentIndex() == 0) {
          hourglass.emplace();
          SetOrientation(QPageLayout::Portrait);
          PrinterFont().setPointSize(10);
          PrintInputsSummary(ParameterInputsOf(*this), PrintStamp(), out);
        } else if (SSTab2->currentIndex() == 1) {
          frmPrintGrowth& dialog = frmPrintGrowth::Shared();
          QStringList titles;
          for (int k = 0; k < ResultGrid->Cols(); ++k) titles << ResultGrid->TextMatrix(0, k);
          // The dialog asks for days on feed: day d stands in grid row d + 1, under the titles.
          dialog.Prepare(titles, ResultGrid->Rows() - 2);
          dialog.ShowFor(&dialog);
          int first = 0, last = 0;
          if (!dialog.ChosenDays(first, last)) return;
          hourglass.emplace();
          SetOrientation(QPageLayout::Landscape);
          PrinterFont().setPointSize(10);
          const std::vector<int> ticked = dialog.TickedItems();
          auto cell = [this](int row, int col) { return ResultGrid->TextMatrix(row, col).toStdString(); };
          const int firstRow = first + 1, lastRow = last + 1;
          FitAcross(PrinterFont(), GridPrintLineLength(ticked, cell, firstRow, lastRow));
          const PageCapacity capacity = CapacityOf(PrinterFont());
          const GridPrintHeading heading{DocumentPath.empty() ? std::string(kUnsavedDocument) : DocumentPath,
                                         InputCell(9)->text().trimmed().toStdString(), PrintStamp()};
          pending = PrintResultGrid(ticked, cell, firstRow, lastRow, PrintedPage{capacity.Lines, capacity.Columns},
                                    heading, out);
        } else if (SSTab2->currentIndex() == 2) {
          hourglass.emplace();
          SetOrientation(QPageLayout::Portrait);
          PrinterFont().setPointSize(10);
          out.Print(ReportText().toStdString());
        }
        break;
      case 1: {
        if (SSTab3->currentIndex() != 0) break;
        const std::optional<std::string> named = ChosenFileBytes(InputCell(kDatabaseBox)->text());
        if (!named) return;
        std::string path = *named;
        std::string errText;
        if (path.empty() || !FileExistsOrFind(path, false, errText)) return;
        ViewRecords records(DataResult->model());
        records.MoveLast();
        const int32_t count = records.RecordCount();
        if (count < 1) return;
        const IndividualLayout layout = IndividualLayoutFor(CheckValue(Check15[3]) == 1);
        PrinterFont().setPointSize(layout.FontSize);
        // Laid out for the page before the question, so that it names the pages printed.
        SetOrientation(QPageLayout::Landscape);
        const PageCapacity capacity = CapacityOf(PrinterFont());
        const IndividualPlan plan =
            PlanIndividualReport(records, layout, PrintedPage{capacity.Lines, capacity.Columns});
        const QString question = QString::fromStdString(IndividualPageQuestion(plan.Pages()));
        if (ui::MsgBox(question, ui::Buttons::YesNo) != ui::Answer::Yes) return;
        hourglass.emplace();
        PrintIndividualReport(records, plan, *named, PrintStamp, out);
        break;
      }
      case 2:
        PrinterFont().setPointSize(10);
        pending = PrintEconomicsPage(ParameterInputsOf(*this), out);
        break;
      case 3:
        PrinterFont().setPointSize(10);
        pending = PrintEnvironmentPage(ParameterInputsOf(*this), out);
        break;
      default:
        break;
    }
    out.Print(pending);
    sent = true;
    SendToPrinter(out, PrinterFont(), !BatchPrinting);
  } catch (const rt::Error& error) {
    hourglass.reset();
    if (error.number() == ui::kPrintCancelled) {
      // The user's own choice: nothing to say. In a batch the main window ends the job.
      if (!BatchPrinting) ui::EndPrintJob();
      return;
    }
    ui::MsgBox(QString::fromStdString(error.description()), ui::Buttons::OK);
    // What was printed before the error goes to the printer; the job ends even in a batch.
    try {
      if (!sent && !out.Empty())
        SendToPrinter(out, PrinterFont(), true);
      else
        ui::EndPrintJob();
    } catch (const rt::Error& printerError) {
      if (printerError.number() == ui::kPrintCancelled)
        ui::EndPrintJob();
      else
        ui::MsgBox(QString::fromStdString(printerError.description()), ui::Buttons::OK);
    }
  }
}

}  // namespace ruvx
