// A command's look at the number boxes and cells it is about to read, by one rule (NumberRule).
// A box whose text is no number would be read as 0 without a word (a purchase price of "two"
// gives a purchase of $0.00/hd), a number outside what its meaning allows, or an empty box the
// command needs, would give figures of no meaning: the command does not start, one message names
// the first such box by its caption and tab, and the box is shown with the focus in it. An empty
// box whose rule does not ask for a value passes and keeps the meaning the command gives it. A
// disabled box is passed over: the command does not read it in the chosen options.
//
// The commands and what they read: Calculate of the group (its number boxes, the period grid's
// cells, the environment grid when the monthly environment is used); Calculate of the database
// (its number boxes, the end point's value, the relative intake, the search's tolerance and
// limit, the AFSBW factor, the environment grid alike); Compute AFSBW (the factor); Results (the
// feed interest rate, when the economics are adjusted after the allocation).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>
#include <vector>

#include "app/growing/ControlValues.h"
#include "app/growing/EnvironmentTitles.h"
#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "app/simulation/EnvironmentUse.h"
#include "app/simulation/database/DatabaseSimulation.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

// Boxes of the group run and of the database run that hold numbers (the date box and the file
// boxes are left out).
constexpr int kGroupRunNumberFields[] = {1,  2,  3,  4,  5,  22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33,
                                         34, 35, 36, 37, 38, 39, 48, 49, 50, 55, 56, 57, 58, 59, 60};
constexpr int kDatabaseRunNumberFields[] = {3,  4,  6,  7,  8,  22, 24, 25, 26, 27, 29, 31, 32,
                                            33, 34, 35, 36, 38, 48, 49, 50, 55, 56, 59};

// Boxes named by a caption of their own, by field: the LabelCell beside or above them.
const std::map<int, int>& OwnCaptions() {
  static const std::map<int, int> captions{{0, 10},  {9, 2},   {1, 0},   {2, 1},   {5, 5},   {48, 50}, {22, 17},
                                           {23, 35}, {24, 24}, {25, 25}, {26, 26}, {27, 27},
                                           {28, 28}, {29, 29}, {31, 31}, {32, 32}, {33, 33}};
  return captions;
}

// The rows of "End point projection": the row's caption names its value and sale-price boxes.
struct EndPointRow {
  int label, value, price;
};
constexpr EndPointRow kEndPointRows[] = {{30, -1, 30}, {34, -1, 36}, {61, 39, 60}, {39, 38, 37}, {58, 58, 57}};

// A tab's caption as the user reads it.
QString TabCaption(const QString& text) {
  QString shown = text;
  shown.replace("&&", QString(QChar(1)));
  shown.remove('&');
  shown.replace(QChar(1), '&');
  return shown;
}

}  // namespace

QString frmGrow::InputCaption(int field) const {
  const auto own = OwnCaptions().find(field);
  if (own != OwnCaptions().end()) return LabelCell(own->second)->text();
  for (const EndPointRow& row : kEndPointRows) {
    if (field == row.price) return LabelCell(row.label)->text() + " (" + Label4->text() + ")";
    if (field == row.value) return LabelCell(row.label)->text() + " (" + Label6->text() + ")";
  }
  if (field >= 6 && field <= 8) return Option11[static_cast<size_t>(field - 4)]->text();
  const QString tip = InputCell(field)->toolTip();
  return tip.isEmpty() ? InputCell(field)->objectName() : tip;
}

QString frmGrow::TabPathOf(QWidget* control) const {
  QStringList tabs;
  for (QWidget* w = control; w && w != this; w = w->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    auto* owner = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (owner && owner->indexOf(w) >= 0) tabs.prepend(TabCaption(owner->tabText(owner->indexOf(w))));
  }
  return tabs.join(" > ");
}

void frmGrow::ShowTabsOf(QWidget* control) {
  for (QWidget* w = control; w && w != this; w = w->parentWidget()) {
    auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
    auto* owner = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (owner && owner->indexOf(w) >= 0) owner->setCurrentIndex(owner->indexOf(w));
  }
}

bool frmGrow::BoxesHoldNumbers(const std::vector<NamedBox>& boxes, bool periodGrid) {
  auto refuse = [this](QWidget* shown, const QString& name, const std::string& fault) {
    ShowTabsOf(shown);
    ui::MsgBox(BoxRefusedMessage(name, TabPathOf(shown), fault), ui::Buttons::OK, ui::Icon::Critical);
    return false;
  };
  for (const NamedBox& box : boxes) {
    if (!box.box->isEnabled() && !box.rule.required) continue;
    const std::string fault = NumberFault(box.box->text().toStdString(), box.rule);
    if (fault.empty()) continue;
    refuse(box.box, "\"" + box.caption + "\"", fault);
    box.box->setFocus();
    box.box->selectAll();
    return false;
  }
  if (!periodGrid) return true;
  // The cells GetAnimalDietInfo reads: days to diet cost of each period row.
  for (int row = 1; row < FG1->Rows(); ++row) {
    for (int col = 1; col <= 8 && col < FG1->Cols(); ++col) {
      const std::string fault = NumberFault(FG1->TextMatrix(row, col).toStdString(), kAnyNumber);
      if (fault.empty()) continue;
      FG1->SetCurrentCell(row, col);
      return refuse(FG1, "\"" + FG1->TextMatrix(0, col).trimmed() + "\" of period " + QString::number(row), fault);
    }
  }
  return true;
}

bool frmGrow::EnvironmentGridHoldsNumbers(int check9, int check10, int check12, int check13) {
  // Only a run that uses the monthly environment reads the grid.
  if (!EnvironmentInUse(check9, check10, check12, check13, 0).used || check13 != 1) return true;
  const bool metric = Option5[0]->isChecked();
  for (int m = 1; m <= 12; ++m) {
    for (int v = 1; v <= 8; ++v) {
      const std::string text = FG2->TextMatrix(m, v).toStdString();
      const std::string fault = EnvironmentCellFault(v - 1, text, metric);
      if (fault.empty()) continue;
      ShowTabsOf(FG2);
      FG2->SetCurrentCell(m, v);
      const QString name = QString("\"") + EnvironmentGridTitle(v, metric) + "\" of " + kMonthNames[m - 1];
      ui::MsgBox(BoxRefusedMessage(name, TabPathOf(FG2), "holds \"" + text + "\", which " + fault + "."),
                 ui::Buttons::OK, ui::Icon::Critical);
      return false;
    }
  }
  return true;
}

bool frmGrow::GroupRunBoxesHoldNumbers() {
  std::vector<NamedBox> boxes;
  for (int field : kGroupRunNumberFields) boxes.push_back({InputCell(field), InputCaption(field)});
  return BoxesHoldNumbers(boxes, true) &&
         EnvironmentGridHoldsNumbers(CheckValue(Check9), CheckValue(Check10), CheckValue(Check12), CheckValue(Check13));
}

bool frmGrow::DatabaseRunBoxesHoldNumbers() {
  const bool projection = Option1[0]->isChecked();
  const bool searching = Option1[1]->isChecked() && Option2[1]->isChecked();
  std::vector<NamedBox> boxes;
  for (int field : kDatabaseRunNumberFields) {
    NamedBox box{InputCell(field), InputCaption(field)};
    // The value of the end point the projection is made to.
    if (projection && field >= 6 && field <= 8 && SelectedOption(Option11) == field - 4)
      box.rule = EndPointValueRule(field - 4);
    boxes.push_back(box);
  }
  const QString range = Label9->text();
  boxes.insert(boxes.end(), {{Text4, Label8->text(), projection ? kRelativeIntakeRule : kAnyNumber},
                             {Text1, Label2->text(), searching ? kSearchToleranceRule : kAnyNumber},
                             {Text2, Label3->text(), searching ? kSearchStepsRule : kAnyNumber},
                             {Text3, Label7->text()},
                             {Text5, range + ", " + Text5->toolTip()},
                             {Text6, range + ", " + Text6->toolTip()},
                             {Text7, Label11->text()},
                             {Text8, Label12->text(), kAFSBWFactorRule}});
  return BoxesHoldNumbers(boxes, false) &&
         EnvironmentGridHoldsNumbers(CheckValue(Check9), CheckValue(Check10), CheckValue(Check12), CheckValue(Check13));
}

bool frmGrow::AFSBWFactorHoldsNumber() { return BoxesHoldNumbers({{Text8, Label12->text(), kAFSBWFactorRule}}, false); }

bool frmGrow::AllocationBoxesHoldNumbers() {
  // The feed interest rate counts only where the economics are adjusted after the allocation.
  if (CheckValue(Check17) != 1) return true;
  return BoxesHoldNumbers({{InputCell(26), InputCaption(26)}}, false);
}

}  // namespace ruvx
