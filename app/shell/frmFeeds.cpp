/*
 * Builds the feeds dialog, keeps its totals current and decides whether OK may close it. The
 * grid's text is the only store of the list: an edit committed through the CellEditor runs SumDM,
 * which reads the rows again and rewrites the two result labels. OK_Click commits a pending edit,
 * recomputes the total and then checks the total, the gaps and the names, stopping at the first
 * failure with the dialog still open.
 */
#include "app/shell/frmFeeds.h"

#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTableWidget>
#include <QToolButton>
#include <cmath>

#include "app/shell/CellEditor.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/Twips.h"

namespace ruvx {

namespace {

// Sizes are in twips, 1440 to the inch, so 6240 x 4200 comes to 416 x 280 pixels at 96 dpi.
constexpr int kWidthTwips = 6240;
constexpr int kHeightTwips = 4200;

constexpr char kSumNot100[] = "The sum of % of DM has to be 100%";
constexpr char kBlankRows[] = "You cannot have blank row(s) between feeds. Operation cancelled.";
constexpr char kDuplicateName[] = "You have duplicate feed name. Operation cancelled.";

using ui::Place;

}  // namespace

frmFeeds::frmFeeds(QWidget* parent, bool metric) : QDialog(parent) {
  setObjectName("frmFeeds");
  // Closing this dialog must not count as closing the last window, which would let Qt end the
  // program.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
  setWindowTitle("Feeds");
  setFixedSize(ui::TwipsToPixelsX(kWidthTwips), ui::TwipsToPixelsY(kHeightTwips));

  FG2 = new QTableWidget(this);
  TxtEdit = new QLineEdit(this);
  TxtEdit->setFont(QFont("Arial", 9));
  Label1 = new QLabel("Total (% of DM):", this);
  Label3 = new QLabel(this);
  Label2 = new QLabel(this);
  Label4 = new QLabel(this);
  Command1 = new QToolButton(this);
  Command1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  Command1->setToolTip("Ok");
  Command2 = new QToolButton(this);
  Command2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  Command2->setToolTip("Cancel");

  Place(FG2, 60, 60, 6000, 3000);
  Place(Label1, 120, 3180, 1500, 255);
  Place(Label3, 1680, 3180, 900, 255);
  Place(Label2, 2700, 3180, 1500, 255);
  Place(Label4, 4260, 3180, 900, 255);
  Place(Command1, 4800, 3480, 500, 450);
  Place(Command2, 5400, 3480, 500, 450);

  // Load.
  LayOutTextGrid(FG2, kFeedRows + 1, 4);
  // The widths add up to 5500 of the grid's 6000 twips, which leaves room for a vertical scroll
  // bar beside the 50 rows.
  const int widths[4] = {500, 3000, 1000, 1000};
  for (int c = 0; c < 4; ++c) FG2->setColumnWidth(c, ui::TwipsToPixelsX(widths[c]));
  for (int r = 1; r <= kFeedRows; ++r) SetCellText(FG2, r, 0, QString::fromStdString(rt::Str(r)));
  SetCellText(FG2, 0, 0, "#");
  SetCellText(FG2, 0, kNameColumn, "Feeds");
  SetCellText(FG2, 0, kShareColumn, "% of DM");
  SetCellText(FG2, 0, kCostColumn, metric ? "Cost, $/kg" : "Cost, $/lb");
  Label2->setText(metric ? "Diet cost ($/kg)" : "Diet cost ($/lb)");
  // The callback writes Label3 and Label4, so the labels have to exist before an edit can be
  // committed.
  Editor = new CellEditor(FG2, TxtEdit, CellEditor::EnterKey::MovesRight, [this] { SumDM(); });
  TxtEdit->clear();

  connect(Command1, &QToolButton::clicked, this, &frmFeeds::OK_Click);
  // Cancel goes straight to reject, so a list that would fail the checks of OK_Click can still be
  // abandoned.
  connect(Command2, &QToolButton::clicked, this, &QDialog::reject);
}

void frmFeeds::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  ui::CentreOnScreen(*this);
}

bool frmFeeds::ShowModal() { return ui::AskModal(*this) == QDialog::Accepted; }

double frmFeeds::SumDM() {
  double total = 0, weighted = 0;
  // Every row counts, named or not.
  for (int r = 1; r <= kFeedRows; ++r) {
    const double share = ToDouble(CellText(FG2, r, kShareColumn).toStdString());
    const double cost = ToDouble(CellText(FG2, r, kCostColumn).toStdString());
    total += share;
    weighted += cost * share;
  }
  // Dividing by the total rather than by 100 gives a true average while the list is still
  // incomplete. Shares 50, 30 and 20 at costs 0.20, 0.30 and 0.10 give 21 / 100 = 0.21. An empty
  // grid has total 0 and shows a cost of 0 instead of dividing by it.
  const double dietCost = total > 0 ? weighted / total : 0;
  Label3->setText(QString::fromStdString(rt::Format(total, "0.00")));
  Label4->setText(QString::fromStdString(rt::Format(dietCost, "0.00")));
  return total;
}

void frmFeeds::OK_Click() {
  // This must come before SumDM and the name checks, which read the grid only and would miss text
  // still in the edit box.
  Editor->Commit();
  const double total = SumDM();
  // Rounded to 2 decimals, halves to even: 99.999 passes as 100.00.
  if (std::nearbyint(total * 100) != 10000) {
    ui::MsgBox(kSumNot100, ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  bool blankSeen = false;
  for (int r = 1; r <= kFeedRows; ++r) {
    const QString name = CellText(FG2, r, kNameColumn);
    if (name.isEmpty()) {
      blankSeen = true;
      continue;
    }
    // A blank row is an error only once a named row follows it, so blank rows after the last feed
    // pass.
    if (blankSeen) {
      ui::MsgBox(kBlankRows, ui::Buttons::OK, ui::Icon::Critical);
      return;
    }
    // Looking at later rows is enough, since earlier pairs were compared on earlier passes. The
    // match is exact, so "Corn" and "corn" are two feeds.
    for (int later = r + 1; later <= kFeedRows; ++later) {
      if (CellText(FG2, later, kNameColumn) == name) {
        ui::MsgBox(kDuplicateName, ui::Buttons::OK, ui::Icon::Critical);
        return;
      }
    }
  }
  accept();  // hides the dialog and ends the modal show; the caller reads the rows
}

}  // namespace ruvx
