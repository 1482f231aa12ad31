/*
 * Lets the user pick the columns and the range of days for a growth print, in one dialog that is
 * reused. A caller gets it from Shared, fills it with Prepare, shows it with ShowFor and then
 * reads ChosenDays and TickedItems. The answers are not copied anywhere: they are read from the
 * boxes, the ticks and the dialog's result code, so they hold until the next Prepare or showing.
 */
#include "app/shell/frmPrintGrowth.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

// The day on feed a box holds: a whole number, halves to the even neighbour; an empty box is 0,
// and text that does not read as a number raises 13 before anything is printed.
int DayOf(const QLineEdit* box) {
  const std::string text = box->text().trimmed().toStdString();
  if (text.empty()) return 0;
  double value = 0;
  if (!rt::ParseNumber(text, value)) rt::Raise(rt::kTypeMismatch, "frmPrintGrowth");
  // For example, 12.5 gives 12 and 13.5 gives 14.
  return rt::CLng(value);
}

}  // namespace

// The first call builds the widget, so the QApplication must exist by then. It has no parent that
// could delete it.
frmPrintGrowth& frmPrintGrowth::Shared() {
  static frmPrintGrowth* shared = new frmPrintGrowth();  // hidden between uses, never discarded
  return *shared;
}

frmPrintGrowth::frmPrintGrowth(QWidget* parent) : QDialog(parent) {
  setObjectName("frmPrintGrowth");
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("Growth print selection");
  resize(ui::TwipsToPixelsX(3405), ui::TwipsToPixelsY(3060));

  List1 = new QListWidget(this);
  List1->setObjectName("List1");
  Label1 = new QLabel("Starting on DOF", this);
  Label2 = new QLabel("Finishing on DOF", this);
  InputCell[0] = new QLineEdit("0", this);
  InputCell[1] = new QLineEdit(QString(), this);
  InputCell[0]->setObjectName("InputCell0");
  InputCell[1]->setObjectName("InputCell1");
  Command1 = new QPushButton("Select &All", this);
  Command2 = new QPushButton("Select &None", this);
  Command4 = new QPushButton("&Default", this);
  Command3 = new QPushButton("&Ok", this);
  Command5 = new QPushButton("&Cancel", this);

  auto* grid = new QGridLayout(this);
  grid->addWidget(List1, 0, 0, 6, 1);
  grid->addWidget(Label1, 0, 1);
  grid->addWidget(InputCell[0], 1, 1);
  grid->addWidget(Label2, 2, 1);
  grid->addWidget(InputCell[1], 3, 1);
  auto* buttons = new QVBoxLayout();
  for (QPushButton* b : {Command1, Command2, Command4, Command3, Command5}) {
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a day box would
    // then press one of them.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  grid->addLayout(buttons, 4, 1);

  connect(Command1, &QPushButton::clicked, this, [this] { TickAll(true); });
  connect(Command2, &QPushButton::clicked, this, [this] { TickAll(false); });
  connect(Command4, &QPushButton::clicked, this, &frmPrintGrowth::TickDefault);
  connect(Command3, &QPushButton::clicked, this, [this] { done(Accepted); });
  connect(Command5, &QPushButton::clicked, this, [this] {
    // The 0 alone would not stop a print that starts on day 0, since 0 to 0 is a valid range; the
    // Rejected result does.
    InputCell[1]->setText("0");
    done(Rejected);
  });
}

void frmPrintGrowth::TickAll(bool ticked) {
  for (int i = 0; i < List1->count(); ++i) List1->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

// Only adds ticks: items the user ticked elsewhere stay ticked. The bound check matters because a
// list may hold fewer than the twelve rows that position 11 needs.
void frmPrintGrowth::TickDefault() {
  for (int i : kDefaultItems)
    if (i < List1->count()) List1->item(i)->setCheckState(Qt::Checked);
}

void frmPrintGrowth::Prepare(const QStringList& columnTitles, int lastSimulatedDay) {
  // Also replaces the 0 that an earlier Cancel left in the box.
  InputCell[1]->setText(QString::number(lastSimulatedDay));
  List1->clear();
  // Ticks follow the grid's column numbers, so a skipped empty title shifts no tick.
  for (int column = 0; column < columnTitles.size(); ++column) {
    // If column 3 has no title, column 5 becomes row 4 of the list and is still ticked, because
    // the test below uses the column number.
    if (columnTitles[column].isEmpty()) continue;
    auto* item = new QListWidgetItem(columnTitles[column], List1);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    const bool ticked = std::find(kDefaultItems.begin(), kDefaultItems.end(), column) != kDefaultItems.end();
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

void frmPrintGrowth::ShowFor(const QWidget* owner) {
  const QSize screen = ui::ScreenSizeTwips();
  const QSize size = owner ? QSize(ui::PixelsToTwipsX(owner->width()), ui::PixelsToTwipsY(owner->height())) : QSize();
  // The corner goes where the owner's would be if it were centred: on a screen of 28800 by 16200
  // twips, an owner of 12000 by 10000 gives 8400 and 3100.
  move(ui::TwipsToPixelsX((screen.width() - size.width()) / 2), ui::TwipsToPixelsY((screen.height() - size.height()) / 2));
  ui::KeepOnScreen(*this);
  ui::AskModal(*this);
}

// Both days are written even when the answer is false, so the return value must be checked first.
// Only the start is raised to 0: a finish of -1 stays -1 and fails the range test. An empty finish
// reads as 0 and would pass with a start of 0, hence its own test.
bool frmPrintGrowth::ChosenDays(int& startDay, int& finishDay) const {
  startDay = std::max(0, DayOf(InputCell[0]));
  finishDay = DayOf(InputCell[1]);
  // Cancel, the close box, an empty finishing day and a range that ends before it starts print
  // nothing.
  return result() == Accepted && !InputCell[1]->text().trimmed().isEmpty() && finishDay >= startDay;
}

// Returns row numbers of the list in ascending order, and an empty vector when nothing is ticked.
std::vector<int> frmPrintGrowth::TickedItems() const {
  std::vector<int> ticked;
  for (int i = 0; i < List1->count(); ++i)
    if (List1->item(i)->checkState() == Qt::Checked) ticked.push_back(i);
  return ticked;
}

}  // namespace ruvx
