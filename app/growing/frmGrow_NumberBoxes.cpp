// Calculate's look at the number boxes it is about to read. A box whose text is no number would
// be read as 0 without a word (a purchase price of "two" gives a purchase of $0.00/hd), so the
// run does not start: one message names the first such box by its caption and tab, and the box
// is shown with the focus in it. An empty box passes and keeps the meaning the run gives it.
// A disabled box is passed over: the run does not read it in the chosen options.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <map>
#include <vector>

#include "app/growing/WindowTexts.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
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
  auto refuse = [this](QWidget* shown, const QString& name, const QString& text) {
    ShowTabsOf(shown);
    ui::MsgBox(NotANumberMessage(name, TabPathOf(shown), text), ui::Buttons::OK, ui::Icon::Critical);
    return false;
  };
  for (const NamedBox& box : boxes) {
    if (!box.box->isEnabled()) continue;
    const QString text = box.box->text();
    if (text.trimmed().isEmpty() || ReadsAsNumber(text.toStdString())) continue;
    refuse(box.box, "\"" + box.caption + "\"", text);
    box.box->setFocus();
    box.box->selectAll();
    return false;
  }
  if (!periodGrid) return true;
  // The cells GetAnimalDietInfo reads: days to diet cost of each period row.
  for (int row = 1; row < FG1->Rows(); ++row) {
    for (int col = 1; col <= 8 && col < FG1->Cols(); ++col) {
      const QString text = FG1->TextMatrix(row, col);
      if (text.trimmed().isEmpty() || ReadsAsNumber(text.toStdString())) continue;
      FG1->SetCurrentCell(row, col);
      return refuse(FG1, "\"" + FG1->TextMatrix(0, col).trimmed() + "\" of period " + QString::number(row), text);
    }
  }
  return true;
}

bool frmGrow::GroupRunBoxesHoldNumbers() {
  std::vector<NamedBox> boxes;
  for (int field : kGroupRunNumberFields) boxes.push_back({InputCell(field), InputCaption(field)});
  return BoxesHoldNumbers(boxes, true);
}

bool frmGrow::DatabaseRunBoxesHoldNumbers() {
  std::vector<NamedBox> boxes;
  for (int field : kDatabaseRunNumberFields) boxes.push_back({InputCell(field), InputCaption(field)});
  const QString range = Label9->text();
  boxes.insert(boxes.end(), {{Text4, Label8->text()},
                             {Text1, Label2->text()},
                             {Text2, Label3->text()},
                             {Text3, Label7->text()},
                             {Text5, range + ", " + Text5->toolTip()},
                             {Text6, range + ", " + Text6->toolTip()},
                             {Text7, Label11->text()},
                             {Text8, Label12->text()}});
  return BoxesHoldNumbers(boxes, false);
}

}  // namespace ruvx
