// The model-evaluation window.
#include "app/exchange/frmEvaluate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>

#include "app/shell/FileLocation.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Twips.h"

namespace ruvx {
namespace {

// Builds the model-evaluation window, keeps a shared instance of it, and turns the state of its
// controls into an EvaluationChoice for the outside run. Open checks the database path first, then
// fills the instance that Shared makes or finds and minimises the main window; closeEvent brings
// the main window back and drops the shared pointer. Execute leads to RunModelEvaluation, which
// reads the path back from Label3 and the options through Choice. While busy_ is set, a second run
// and a close are both refused.
QPointer<frmEvaluate>& SharedPointer() {
  static QPointer<frmEvaluate> shared;
  return shared;
}

using ui::Place;

}  // namespace

frmEvaluate::frmEvaluate()
    : QWidget(nullptr, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                           Qt::CustomizeWindowHint) {
  setObjectName("frmEvaluate");
  setAttribute(Qt::WA_DeleteOnClose);
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("Model Evaluation");
  setFixedSize(ui::TwipsToPixelsX(6045), ui::TwipsToPixelsY(3315));

  Label2 = new QLabel("Database:", this);
  Place(Label2, 120, 120, 900, 252);
  Label3 = new QLabel(this);
  Label3->setFrameStyle(QFrame::Box | QFrame::Plain);
  Label3->setStyleSheet("background-color: white;");
  Place(Label3, 1080, 120, 4800, 480);
  const char* quantities[5] = {"Daily DMI", "Total DMI", "ADG", "FC", "FE"};
  for (int i = 0; i < 5; ++i) {
    Option1[i] = new QRadioButton(quantities[i], this);
    Place(Option1[i], 120 + i * 1150, 720, 1100, 252);
    // Only a user's click emits `clicked`, setChecked does not, so Check1[6] may still be null
    // here and at the setChecked below. FC (3) and FE (4) enable the ADG box, the other three
    // disable it.
    connect(Option1[i], &QRadioButton::clicked, this, [this, i] { Check1[6]->setEnabled(i == 3 || i == 4); });
  }
  Option1[0]->setChecked(true);
  Option1[3]->setToolTip("Feed Convertion");
  Option1[4]->setToolTip("Feed Efficiency");
  Label1 = new QLabel("Choose the appropriate option and click <Execute>", this);
  // Plain text keeps "<Execute>" from being taken for a markup tag and swallowed.
  Label1->setTextFormat(Qt::PlainText);
  Label1->setWordWrap(true);
  Place(Label1, 120, 1080, 3600, 480);
  Frame1 = new QGroupBox("Format", this);
  Place(Frame1, 3840, 1020, 2040, 600);
  // Radio buttons exclude each other within one parent: with Frame1 as theirs, these two leave the
  // Option1 choice alone.
  Option2[0] = new QRadioButton("Quandor", Frame1);
  Place(Option2[0], 120, 240, 900, 252);
  Option2[1] = new QRadioButton("Yarvel", Frame1);
  Place(Option2[1], 1080, 240, 900, 252);
  Option2[0]->setChecked(true);
  // Another program may live elsewhere: the next run looks its path up again.
  for (QRadioButton* option : Option2) connect(option, &QRadioButton::clicked, this, [] { SetEvaluationProgramPath(""); });

  // The order is fixed by Choice: boxes 0 to 4 become switches[0] to switches[4], 5 is saveFiles
  // and 6 is alwaysPredictedADG.
  const char* boxes[7] = {"Show plots?", "Show residual analysis?", "Print results when done?",
                          "Save results in a text file?", "Show results?", "Save files?", "Always use predicted ADG"};
  const bool ticked[7] = {false, false, false, true, true, true, true};
  // Two columns: text file / results, residuals / plots, print / save files; then the ADG box.
  const int leftOf[7] = {2880, 120, 120, 120, 2880, 2880, 120};
  const int topOf[7] = {2040, 2040, 2280, 1800, 1800, 2280, 2520};
  for (int i = 0; i < 7; ++i) {
    Check1[i] = new QCheckBox(boxes[i], this);
    Check1[i]->setChecked(ticked[i]);
    Place(Check1[i], leftOf[i], topOf[i], 2700, 252);
  }
  // Disabled to match the initial "Daily DMI", but still ticked: Choice reads the tick whether or
  // not the box is enabled.
  Check1[6]->setEnabled(false);
  Command1 = new QPushButton("&Execute", this);
  Place(Command1, 3720, 2760, 1000, 400);
  Command2 = new QPushButton("&Return", this);
  Place(Command2, 4860, 2760, 1000, 400);
  connect(Command1, &QPushButton::clicked, this, [this] { RunModelEvaluation(); });
  connect(Command2, &QPushButton::clicked, this, [this] { close(); });

  ui::CentreOnScreen(*this);
}

frmEvaluate& frmEvaluate::Shared() {
  if (!SharedPointer()) SharedPointer() = new frmEvaluate();
  return *SharedPointer();
}

bool frmEvaluate::IsLoaded() { return !SharedPointer().isNull(); }

frmEvaluate* frmEvaluate::Open(const std::string& databasePath, double fullToShrunkFactor, bool metricUnits,
                               double kilogramsPerPound) {
  std::string path = databasePath;
  std::string errText;
  if (!FileExistsOrFind(path, false, errText)) return nullptr;
  // Fetched only after the path check, so a failed opening neither makes a window nor minimises
  // the main one. A window already open is reused with the user's options as they stand.
  frmEvaluate& window = Shared();
  window.Label3->setText(ui::FileNameText(path));
  FullToShrunkFactor = fullToShrunkFactor;
  window.metricUnits_ = metricUnits;
  window.kilogramsPerPound_ = kilogramsPerPound;
  if (frmRUVX* main = frmRUVX::Instance()) main->showMinimized();
  window.show();
  window.raise();
  return &window;
}

void frmEvaluate::closeEvent(QCloseEvent* event) {
  if (busy_) {
    event->ignore();
    return;
  }
  if (frmRUVX* main = frmRUVX::Instance()) main->showNormal();
  // The closed window goes away with the next pass of the event loop; the next opening makes
  // a new one from the design values.
  if (SharedPointer() == this) SharedPointer() = nullptr;
  event->accept();
}

EvaluationChoice frmEvaluate::Choice() const {
  EvaluationChoice choice;
  // The button's index is cast straight to the enum, so EvaluationQuantity must keep the order of
  // the buttons; "FE" gives the value 4.
  for (int i = 0; i < 5; ++i)
    if (Option1[i]->isChecked()) choice.quantity = static_cast<EvaluationQuantity>(i);
  choice.program = Option2[1]->isChecked() ? EvaluationProgram::Yarvel : EvaluationProgram::Quandor;
  for (int i = 0; i < 5; ++i) choice.switches[i] = Check1[i]->isChecked();
  choice.saveFiles = Check1[5]->isChecked();
  choice.alwaysPredictedADG = Check1[6]->isChecked();
  choice.fullToShrunkFactor = FullToShrunkFactor;
  choice.observedADGIsShrunk = ObservedADGIsShrunk;
  choice.metricWindow = metricUnits_;
  choice.kilogramsPerPound = kilogramsPerPound_;
  return choice;
}

void frmEvaluate::RunModelEvaluation() {
  if (busy_) return;
  const std::optional<std::string> path = ChosenFileBytes(Label3->text());
  if (!path) return;
  busy_ = true;
  // The qualifier is needed: inside the class the plain name finds this member, which takes no
  // arguments.
  ruvx::RunModelEvaluation(*path, Choice());
  busy_ = false;
}

}  // namespace ruvx
