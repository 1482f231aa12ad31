// Options of the window that act at once when clicked: they enable the controls that only
// matter under them, relabel prices between carcass and live-weight basis, set the window's
// animal-type flags (and the program-wide ones), show a one-time advice or a notice, and mark
// that the database calculation must run again. Check boxes react to every change of their
// value, also one made in code (a document being loaded sets them with IsLoading set), as
// option buttons react to being selected.
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

#include "app/growing/WindowTexts.h"
#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/ControlValues.h"
#include "app/growing/frmGrow.h"
#include "app/shell/FileLocation.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmStatus.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

// Of the two toggled signals a switch within an option group gives, one from the button going off
// and one from the button coming on, only the second reaches the handler. So a switch from option
// 0 to option 2 calls it once, with 2.
template <size_t N, class Handler>
void OnSelected(frmGrow* window, const std::array<QRadioButton*, N>& options, Handler handler) {
  for (size_t i = 0; i < N; ++i)
    QObject::connect(options[i], &QRadioButton::toggled, window, [window, handler, i](bool on) {
      if (on) (window->*handler)(static_cast<int>(i));
    });
}
// The handler gets the index of the box and not its new state, so it must read the state from the
// box itself.
template <size_t N, class Handler>
void OnChanged(frmGrow* window, const std::array<QCheckBox*, N>& boxes, Handler handler) {
  for (size_t i = 0; i < N; ++i)
    QObject::connect(boxes[i], &QCheckBox::stateChanged, window,
                     [window, handler, i] { (window->*handler)(static_cast<int>(i)); });
}
}  // namespace

// Qt sends these signals only when a value really changes: setting a box or button to the state it
// already has runs no handler, and the controls that depend on it stay as they were.
void frmGrow::ConnectOptionHandlers() {
  connect(Check1, &QCheckBox::stateChanged, this, &frmGrow::Check1_Click);
  OnChanged(this, Check5, &frmGrow::Check5_Click);
  OnChanged(this, Check6, &frmGrow::Check6_Click);
  OnChanged(this, Check7, &frmGrow::Check7_Click);
  connect(Check9, &QCheckBox::stateChanged, this, &frmGrow::Check9_Click);
  OnChanged(this, Check16, &frmGrow::Check16_Click);
  connect(Check18, &QCheckBox::stateChanged, this, &frmGrow::Check18_Click);
  connect(Check19, &QCheckBox::stateChanged, this, &frmGrow::Check19_Click);
  connect(Check21, &QCheckBox::stateChanged, this, &frmGrow::Check21_Click);
  connect(Check24, &QCheckBox::stateChanged, this, &frmGrow::Check24_Click);
  connect(Check27, &QCheckBox::stateChanged, this, &frmGrow::Check27_Click);
  connect(Check29, &QCheckBox::stateChanged, this, &frmGrow::Check29_Click);
  OnSelected(this, Option1, &frmGrow::Option1_Click);
  OnSelected(this, Option2, &frmGrow::Option2_Click);
  OnSelected(this, Option6, &frmGrow::Option6_Click);
  OnSelected(this, Option8, &frmGrow::Option8_Click);
  OnSelected(this, Option10, &frmGrow::Option10_Click);
  OnSelected(this, Option11, &frmGrow::Option11_Click);
  OnSelected(this, Option14, &frmGrow::Option14_Click);
  connect(Command20, &QToolButton::clicked, this, &frmGrow::Command20_Click);
  connect(Command21, &QPushButton::clicked, this, &frmGrow::Command21_Click);
  Text1->installEventFilter(this);  // its lost focus: see eventFilter
  // textChanged also fires when code sets the text, so these boxes rely on the IsLoading test in
  // MarkNeedsCalculation. Text1 marks on losing the focus instead.
  for (QLineEdit* box : {Text2, Text3, Text4})
    connect(box, &QLineEdit::textChanged, this, &frmGrow::MarkNeedsCalculation);
}

// Only raises the flag. While a document loads, the values being set are not edits and leave it as
// it is.
void frmGrow::MarkNeedsCalculation() {
  if (!IsLoading) NeedsCalculation = true;
}

void frmGrow::Check1_Click() { ResultGrid->SetFixedCols(Ticked(Check1) ? 2 : 1); }

// Boxes 0 to 2 set flags at once, each kept both in Flags and under its own name, so the two must
// be written together. The other boxes do nothing here; Check5[4], for one, is read when Command20
// is clicked.
void frmGrow::Check5_Click(int index) {
  // Every value but unticked counts as ticked here.
  const bool ticked = Check5[static_cast<size_t>(index)]->checkState() != Qt::Unchecked;
  switch (index) {
    case 0:
      Flags.UseImplants = UseImplants = ticked;
      // A tick set by loading a document does not use up the one-time advice. The flag is raised
      // before the call, so a further tick while the advice is open cannot show it again.
      if (ticked && !ImplantAdviceShown && !IsLoading) {
        ImplantAdviceShown = true;
        if (ShowImplantStrategies) ShowImplantStrategies();
      }
      break;
    case 1: Flags.HolsteinBreed = HolsteinBreed = ticked; break;
    case 2: Flags.UseIonophore = UseIonophore = ticked; break;
    default: break;
  }
}

void frmGrow::Check6_Click(int index) {
  if (index != 0) return;
  const bool carcass = Ticked(Check6[0]);
  for (const BasisCaption& caption : kBasisCaptions) {
    const char* text = carcass ? caption.carcass : caption.liveWeight;
    // A negative label number marks the caption that belongs to Check3 and not to a label cell.
    if (caption.label < 0) Check3->setText(text);
    else LabelCell(caption.label)->setText(text);
  }
}

// Whichever box of the array changed, Check7[4] alone decides.
void frmGrow::Check7_Click(int) { Check32->setEnabled(Ticked(Check7[4])); }

void frmGrow::Check9_Click() {
  if (Ticked(Check9)) {
    Check25->setEnabled(true);
  } else {
    Check25->setEnabled(false);
    // Unticked as well as disabled, so that no tick stays behind in a box the user cannot reach.
    // Ticking Check9 again does not bring it back.
    Check25->setChecked(false);
  }
}

void frmGrow::Check16_Click(int) {
  const bool byAnimal = Ticked(Check16[0]);
  FrameShowWhat->setEnabled(!byAnimal);
  for (int i = 1; i <= 3; ++i) {
    // Unticking a box runs this handler again from inside the loop. The nested call finds
    // Check16[0] still ticked and unticks the rest; it ends because a box already unticked sends
    // no signal.
    if (byAnimal) Check16[static_cast<size_t>(i)]->setChecked(false);
    Check16[static_cast<size_t>(i)]->setEnabled(!byAnimal);
  }
}

void frmGrow::Check18_Click() {
  const bool ticked = Ticked(Check18);
  for (QWidget* w : {static_cast<QWidget*>(Text5), static_cast<QWidget*>(Text6), static_cast<QWidget*>(Check20)})
    w->setEnabled(ticked);
}

void frmGrow::Check19_Click() {
  if (Ticked(Check19) && !IsLoading)
    ui::MsgBox(kCubicSplineNotice, ui::Buttons::OK, ui::Icon::Information, kCubicSplineTitle);
}

void frmGrow::Check21_Click() { FrameOption12->setEnabled(Ticked(Check21)); }

void frmGrow::Check24_Click() {
  if (Ticked(Check24) && !IsLoading) ui::MsgBox(kFixedDMINotice, ui::Buttons::OK, ui::Icon::Information);
}

void frmGrow::Check27_Click() {
  const bool ticked = Ticked(Check27);
  Calculate->setDefault(ticked);
  FrameSummary->setEnabled(ticked);
}

void frmGrow::Check29_Click() {
  const bool ticked = Ticked(Check29);
  // Option10[3] is left out and stays selectable. The selection itself does not change, so
  // AFSBWOptionsOfWindow hands over both the selected method and the ordered flag.
  for (int i : {0, 1, 2}) Option10[static_cast<size_t>(i)]->setEnabled(!ticked);
}

AFSBWOptions frmGrow::AFSBWOptionsOfWindow() const {
  AFSBWOptions options;
  options.databasePath = InputValueText(40);
  // The button's index is cast straight to the enum, so the order of Option10 must match the
  // values of AFSBWMethod.
  options.method = static_cast<AFSBWMethod>(SelectedOption(Option10));
  options.ordered = CheckValue(Check29) == 1;
  options.ribFat = CheckValue(Check34) == 1;
  options.factorText = Text8->text().toStdString();
  options.fullToShrunkBW = ModelSettings(13);
  return options;
}

void frmGrow::Command20_Click() {
  // The estimate beside the inputs becomes the group's adjusted final weight; "N/A" leaves the box.
  const bool afbwShrunk = Check5[4]->checkState() == Qt::Checked;
  if (const auto v = CopyAFSBWToInput(LabelCell(9)->text().toStdString(), afbwShrunk, ModelSettings))
    InputCell(2)->setText(QString::fromStdString(*v));
}

// Checks the inputs before anything is computed, then runs the computation and gathers what it
// refuses or passes over. Those lists are shown at the end, also after a cancel or an error, since
// the catch block does not return.
void frmGrow::Command21_Click() {
  // The factor is read as Calculate reads it: one that is no number is not passed over.
  if (!AFSBWFactorHoldsNumber()) return;
  if (!NamesCarriedWhole({InputCell(kDatabaseBox)->text()})) return;
  AFSBWOptions options = AFSBWOptionsOfWindow();
  options.appendLog = [this](const std::string& text) { CalculationLog().Append(QString::fromStdString(text)); };
  RefusedQueries refused;
  options.refused = [&refused](const std::string& text) { refused.Add(text); };
  std::string passedOver;
  // Each entry brings its own line break in front, so the list starts on a new line below the
  // heading. The callbacks hold references to locals, which must outlive the computation.
  options.passedOver = [&passedOver](const std::string& text) { passedOver += "\r\n" + text; };
  {
    // The inner block ends the operation before the closing messages appear.
    CancellableOperation operation("Computing AFSBW ...");
    options.cancelPressed = operation.Check();
    try {
      if (!ComputeAFSBWInDatabase(options)) SSTab4->setCurrentIndex(2);  // the method frame
    } catch (const rt::Error& e) {
      // Only a cancel ends the computation early.
      const bool cancelled = db::IsCancelled(e);
      ui::MsgBox(QString::fromStdString(cancelled ? AFSBWEndedText(e) : e.description()), ui::Buttons::OK,
                 cancelled ? ui::Icon::Information : ui::Icon::Critical);
    }
  }
  if (!passedOver.empty())
    ui::MsgBox(QString(kAFSBWLeftEmpty) + QString::fromStdString(passedOver), ui::Buttons::OK, ui::Icon::Information);
  if (!refused.empty())
    ui::MsgBox(QString::fromStdString(refused.Message("The AFSBW computation")), ui::Buttons::OK, ui::Icon::Exclamation);
}

void frmGrow::Option1_Click(int index) {
  MarkNeedsCalculation();
  FrameGainProjection->setEnabled(index == 0);
  FrameFeedRequirement->setEnabled(index == 1);
}

void frmGrow::Option2_Click(int index) {
  const bool converging = index == 1;
  // Unticked before it is disabled; Check19_Click shows its notice only on a tick, so this is
  // silent.
  if (!converging) Check19->setChecked(false);
  for (QWidget* w : {static_cast<QWidget*>(Label2), static_cast<QWidget*>(Text1), static_cast<QWidget*>(Label3),
                     static_cast<QWidget*>(Text2), static_cast<QWidget*>(FrameInterpolation),
                     static_cast<QWidget*>(Check19)})
    w->setEnabled(converging);
  MarkNeedsCalculation();
}

void frmGrow::Option6_Click(int index) {
  Flags.BeefCattle = BeefCattle = index == 0;
  Flags.DairyCattle = DairyCattle = index == 1;
}

void frmGrow::Option8_Click(int index) {
  const int fields[] = {49, 50, 59};
  // Exactly one of the three boxes is open: index 1 enables field 50 and disables 49 and 59.
  for (int i = 0; i < 3; ++i) InputCell(fields[i])->setEnabled(i == index);
}

void frmGrow::Option10_Click(int) { Check34->setEnabled(Option10[3]->isChecked()); }

void frmGrow::Option11_Click(int index) {
  // Choosing a value end point enables its own box and disables none.
  if (index >= 2) {
    // Options 2, 3 and 4 own fields 6, 7 and 8; DatabaseRunBoxesHoldNumbers uses the same offset
    // of 4 the other way round.
    InputCell(4 + index)->setEnabled(true);
    return;
  }
  for (int field : {6, 7, 8}) InputCell(field)->setEnabled(false);
}

void frmGrow::Option14_Click(int) {
  // Existence is tested first, so Shared() is asked only for a window that is already there.
  if (frmInfo::SharedExists() && !frmInfo::Shared().Text().isEmpty())
    ui::MsgBox(kInfoHeader, ui::Buttons::OK, ui::Icon::Information);
}

// An empty box becomes 0.01. A smaller number such as 0.005 brings the notice but stays in the
// box, and 0.01 itself passes. Leaving the box marks the calculation as needed even if the text
// did not change.
void frmGrow::Text1_LostFocus() {
  const std::string text = Text1->text().toStdString();
  if (text.empty()) {
    Text1->setText("0.01");
  } else {
    // Only a number can be compared with the recommended least error.
    double value = 0;
    if (rt::ParseNumber(text, value) && value < 0.01)
      ui::MsgBox(kConvergenceErrorNotice, ui::Buttons::OK, ui::Icon::Critical);
  }
  MarkNeedsCalculation();
}

}  // namespace ruvx
