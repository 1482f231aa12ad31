// The growing/finishing window's life: its making inside the main window's document area, its
// load (state, grids, settings, a pending document), its Close button, and the routines every
// other part of the program calls on it (unit conversion, the report box, the result grid).
#include "app/shell/frmImplants.h"
#include "app/growing/frmGrow.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QToolButton>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTextCursor>

#include "app/growing/ModelSettings.h"
#include "app/growing/UnitConv.h"
#include "app/growing/WindowTexts.h"
#include "app/shell/OneCommand.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/runtime/Error.h"
#include "platform/ui/CommandErrors.h"
#include "platform/ui/FileName.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace {
constexpr int kNoSuchControl = 340;
constexpr int kPeriods = 5;  // a new window's growth periods

[[noreturn]] void NoSuchElement(const char* array, int index) {
  rt::Raise(kNoSuchControl, "frmGrow",
            "Control array element '" + std::to_string(index) + "' doesn't exist (" + array + ")");
}

// Today as "mmm/dd/yyyy": the month's abbreviation, the day and the four-digit year.
QString TodayText() {
  const QDate today = QDate::currentDate();
  return QString("%1/%2/%3")
      .arg(kMonthNames[static_cast<size_t>(today.month() - 1)])
      .arg(today.day(), 2, 10, QChar('0'))
      .arg(today.year(), 4, 10, QChar('0'));
}
}  // namespace

std::function<void()> frmGrow::ShowImplantStrategies = [] { ruvx::ShowImplantStrategies(); };

frmGrow::frmGrow(frmRUVX& main, const QString& pendingPath) : QWidget(nullptr), main_(main) {
  // A name that cannot be carried whole names no document: the window opens unnamed.
  if (!pendingPath.isEmpty() && ui::CarriedWhole(pendingPath)) PendingFilePath = ui::FileNameBytes(pendingPath);
  BuildLayout();
  subWindow_ = main.mdiArea->addSubWindow(this, Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                                    Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
  subWindow_->setAttribute(Qt::WA_DeleteOnClose);
  PlaceInMainWindow();
  ConnectHandlers();
  Form_Load();
}

void frmGrow::ConnectHandlers() {
  connect(Return, &QPushButton::clicked, this, &frmGrow::Return_Click);

  // toggled, not stateChanged: an untick made inside a click's own handler is never published
  // as a state change, and the next tick would then pass without its question.
  // The settings and the unit switches divide and multiply by the settings: each is the top of
  // its command, where an error is told and the window stays (ui::RunCommand).
  connect(Check26, &QCheckBox::toggled, this, [this] { ui::RunCommand([this] { EnableSettingsEditing(); }); });
  connect(Command19, &QToolButton::clicked, this, [this] { ui::RunCommand([this] { ApplySettings(); }); });
  connect(Command18, &QToolButton::clicked, this, [this] { ui::RunCommand([this] { SaveSettingsFile(); }); });

  for (int i = 0; i < 2; ++i) {
    connect(Unit[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) ui::RunCommand([this, i] { SwitchUnits(i); });
    });
    Unit[i]->installEventFilter(this);
    connect(Option5[i], &QRadioButton::toggled, this, [this, i](bool on) {
      if (on) ui::RunCommand([this, i] { SwitchEnvironmentUnits(i); });
    });
  }
  ConnectOptionHandlers();

  // Each concern of the window connects its own controls here, one call per concern:
  ConnectDocumentCommands();
  // @connect:document

  ConnectDatabaseCommands();
  // @connect:database

  ConnectGridEditing();
  // @connect:grid-editing

  ConnectPeriodGrid();
  // @connect:period-grid

  ConnectEnvironmentCommands();
  // @connect:environment

  ConnectRationGroupCommands();
  // @connect:ration-groups

  ConnectResultCommands();
  // @connect:results

  ConnectPrintingCommands();
  // @connect:printing

  ConnectAllocationCommands();
  // @connect:allocation

  ConnectSimulationCommands();
  // @connect:simulation
}

void frmGrow::Form_Load() {
  // Period arrays 0 to 5 and the period feeds 0 to 15 x 0 to 3 x 0 to 2, all empty.
  for (auto* a : {&PeriodDays, &PeriodAnimals}) a->redim(0, kPeriods);
  for (auto* a : {&PeriodBCS, &PeriodActivity, &PeriodHideCode, &PeriodRDMI, &PeriodME, &PeriodDietCost,
                  &PeriodNEm, &PeriodNEg})
    a->redim(0, kPeriods);
  for (auto& feeds : PeriodFeeds) feeds.redim(0, 3, 0, 2);
  ModelSettings = NewModelSettings();

  for (QTabWidget* tabs : {SSTab1, SSTab2, SSTab3, SSTab4}) tabs->setCurrentIndex(0);

  // A new window starts metric, beef, without implants, not Holstein and without ionophore, as
  // its option controls show; the program-wide flags follow the window changed last.
  IsLoading = false;
  Flags = UnitAndAnimalFlags{};
  MetricUnits = true;
  BeefCattle = true;
  UseImplants = false;
  HolsteinBreed = false;

  InputCell(0)->setText(TodayText());
  for (int i = 1; i <= kPeriods; ++i) {
    PeriodBCS(i) = 5;
    PeriodActivity(i) = 1.1;
    PeriodHideCode(i) = 2;
    PeriodRDMI(i) = 100;
  }
  QORDAList->clear();
  QORDAList->addItem(kNotAvailable);
  QORDAList->setEnabled(false);
  ReadQORDAFileFromCommandLine();

  SetAnimalDietGrid(false);
  SetResultGridLabels();
  SetEnvironmentGrid();
  SetSettings();

  // Already selected, so nothing is converted.
  Unit[0]->setChecked(true);

  // What a document that lacks a record gives the window: a new window's records and periods.
  DocumentRecordsOfWindow(NewWindowRecords, nullptr);
  for (long p = 1; p <= kPeriods; ++p)
    NewWindowRecords.periods.push_back({static_cast<int32_t>(p), PeriodDays(p), PeriodME(p), PeriodDietCost(p),
                                        PeriodAnimals(p), PeriodRDMI(p), PeriodBCS(p), PeriodActivity(p),
                                        PeriodHideCode(p), {}});
  NewWindowCheck32 = Check32->checkState();

  if (!PendingFilePath.empty()) {
    CommandRunning running(*this);
    subWindow_->show();
    LetEventsThrough();
    setWindowTitle(DocumentCaption(ui::FileNameText(PendingFilePath)));
    Load->click();
    // A refused file leaves the window unnamed, as File > New makes it.
    if (DocumentPath.empty()) setWindowTitle(kUnsavedCaption);
  }
  subWindow_->showNormal();
}

void frmGrow::Return_Click() { subWindow_->close(); }

QLineEdit* frmGrow::InputCell(int field) const {
  auto it = inputCells_.find(field);
  if (it == inputCells_.end()) NoSuchElement("InputCell", field);
  return it->second;
}

QLabel* frmGrow::LabelCell(int index) const {
  auto it = labelCells_.find(index);
  if (it == labelCells_.end()) NoSuchElement("LabelCell", index);
  return it->second;
}

double frmGrow::UnitConv(const rt::Variant& value, int16_t kind) const {
  return ruvx::UnitConv(value, kind, ModelSettings);
}

void frmGrow::Report(const QString& line) {
  QTextCursor cursor(ResultReport->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(line + "\n");
}

QString frmGrow::ReportText() const { return ResultReport->toPlainText().replace("\n", "\r\n"); }

void frmGrow::SetResultGridLabels() {
  ui::WaitCursor wait;
  ResultGrid->ClearTexts();
  ResultGrid->SetRows(1);
  ResultGrid->SetCols(kResultGridCols);
  for (int c = 0; c < kResultGridCols; ++c) {
    ResultGrid->SetTextMatrix(0, c, ResultGridTitle(c, Flags.MetricUnits));
    ResultGrid->SetColAlignment(c, Qt::AlignCenter);
  }
}

frmInfo& frmGrow::CalculationLog() {
  if (!CalculationLogWindow) CalculationLogWindow = new frmInfo(this);
  return *CalculationLogWindow;
}

void frmGrow::keyPressEvent(QKeyEvent* event) {
  // Esc anywhere in the window presses Close: the controls pass it on to the window.
  if (event->key() == Qt::Key_Escape) {
    Return->click();
    return;
  }
  // Enter presses Calculate while it is the window's default button ("Show quick summary?").
  if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && Calculate->isDefault()) {
    Calculate->click();
    return;
  }
  QWidget::keyPressEvent(event);
}

bool frmGrow::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusOut && watched == Text1) Text1_LostFocus();
  if (event->type() == QEvent::MouseButtonPress) {
    for (int i = 0; i < 2; ++i)
      if (watched == Unit[i]) NoteUnitRightClick(i, static_cast<QMouseEvent*>(event)->button());
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace ruvx
