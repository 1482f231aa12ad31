/*
 * Tests the feeds dialog through its public widgets: cells are filled directly or typed through
 * the editor, then labels, message boxes and the dialog result are compared. Most tests call SumDM
 * or OK_Click without showing the dialog; the modal test queues its click or close beforehand,
 * because ShowModal does not return until the dialog ends. PromptScript records the message boxes
 * so that their text and icon can be checked.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "app/shell/CellEditor.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmFeeds.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::CellText;
using ruvx::frmFeeds;
using ruvx::SetCellText;

// These repeat the dialog's own message texts, so a change of wording has to be made in both
// places.
constexpr char kSumNot100[] = "The sum of % of DM has to be 100%";
constexpr char kBlankRows[] = "You cannot have blank row(s) between feeds. Operation cancelled.";
constexpr char kDuplicate[] = "You have duplicate feed name. Operation cancelled.";

// One grid row to fill; `row` is the grid's row number, where 1 is the first feed because row 0
// holds the headings.
struct Row {
  int row;
  QString name, share, cost;
};

// Writes just the rows given and leaves the others as they were, so a second call adds to an
// earlier fill.
void Fill(frmFeeds& dialog, const std::vector<Row>& rows) {
  for (const Row& r : rows) {
    SetCellText(dialog.FG2, r.row, 1, r.name);
    SetCellText(dialog.FG2, r.row, 2, r.share);
    SetCellText(dialog.FG2, r.row, 3, r.cost);
  }
}

TEST(frmFeeds, LayoutFollowsTheUnits) {
  ui::QtTestApp();
  for (bool metric : {true, false}) {
    ruvx::MetricUnits = !metric;  // the calling window's units decide, not the program-wide flag
    frmFeeds dialog(nullptr, metric);
    EXPECT_EQ(dialog.windowTitle(), "Feeds");
    // 50 feed rows and the heading row.
    EXPECT_EQ(dialog.FG2->rowCount(), 51);
    EXPECT_EQ(dialog.FG2->columnCount(), 4);
    EXPECT_EQ(CellText(dialog.FG2, 0, 0), "#");
    EXPECT_EQ(CellText(dialog.FG2, 0, 1), "Feeds");
    EXPECT_EQ(CellText(dialog.FG2, 0, 2), "% of DM");
    EXPECT_EQ(CellText(dialog.FG2, 0, 3), metric ? "Cost, $/kg" : "Cost, $/lb");
    EXPECT_EQ(dialog.Label2->text(), metric ? "Diet cost ($/kg)" : "Diet cost ($/lb)");
    // The row numbers carry a leading space, which rt::Str puts before the number.
    EXPECT_EQ(CellText(dialog.FG2, 1, 0), " 1");
    EXPECT_EQ(CellText(dialog.FG2, 50, 0), " 50");
    EXPECT_EQ(dialog.Label1->text(), "Total (% of DM):");
    EXPECT_EQ(dialog.Command1->toolTip(), "Ok");
    EXPECT_EQ(dialog.Command2->toolTip(), "Cancel");
  }
  // The last pass leaves the flag true, so it is put back for tests that run later in the same
  // process.
  ruvx::MetricUnits = false;
}

TEST(frmFeeds, TotalsAndDietCost) {
  ui::QtTestApp();
  frmFeeds dialog;
  EXPECT_EQ(dialog.SumDM(), 0);  // an empty grid
  EXPECT_EQ(dialog.Label3->text(), "0.00");
  EXPECT_EQ(dialog.Label4->text(), "0.00");
  Fill(dialog, {{1, "Corn", "50", "0.20"}, {2, "Hay", "30", "0.30"}, {3, "Soy", "20", "0.10"}});
  // The cost expected below is (50 x 0.20 + 30 x 0.30 + 20 x 0.10) / 100 = 21 / 100 = 0.21.
  EXPECT_DOUBLE_EQ(dialog.SumDM(), 100);
  EXPECT_EQ(dialog.Label3->text(), "100.00");
  EXPECT_EQ(dialog.Label4->text(), "0.21");
  // A share without a name counts; unreadable text counts as 0.
  Fill(dialog, {{5, "", "10", "abc"}});
  // Rows 1 to 3 are still filled, so the total is 100 + 10.
  EXPECT_DOUBLE_EQ(dialog.SumDM(), 110);
}

TEST(frmFeeds, OkChecksTheList) {
  ui::QtTestApp();
  struct Case {
    const char* name;
    std::vector<Row> rows;
    const char* message;  // nullptr: accepted
  };
  // The total is checked first, so the cases about gaps and names need shares that add up to 100
  // to get that far. 59.999 + 40 gives 9999.9 hundredths, which rounds to 10000 and passes; 59.99
  // + 40 gives 9999 and is refused.
  const Case cases[] = {
      {"three feeds", {{1, "Corn", "50", "0.2"}, {2, "Hay", "30", "0.3"}, {3, "Soy", "20", "0.1"}}, nullptr},
      {"99.999 rounds to 100", {{1, "Corn", "59.999", "0.2"}, {2, "Hay", "40", "0.3"}}, nullptr},
      {"99.99", {{1, "Corn", "59.99", "0.2"}, {2, "Hay", "40", "0.3"}}, kSumNot100},
      {"100.01", {{1, "Corn", "60.01", "0.2"}, {2, "Hay", "40", "0.3"}}, kSumNot100},
      {"empty grid", {}, kSumNot100},
      {"share in a trailing row without a name", {{1, "Corn", "90", "0.2"}, {4, "", "10", ""}}, nullptr},
      {"blank row 3", {{1, "A", "25", ""}, {2, "B", "25", ""}, {4, "D", "50", ""}}, kBlankRows},
      {"Corn twice", {{1, "Corn", "50", ""}, {2, "Hay", "25", ""}, {3, "Corn", "25", ""}}, kDuplicate},
      {"Corn and corn", {{1, "Corn", "50", ""}, {2, "corn", "50", ""}}, nullptr},
      // The first offending row decides: the duplicate of row 1 is found before the gap.
      {"duplicate before a gap", {{1, "Corn", "50", ""}, {3, "Corn", "50", ""}}, kDuplicate},
  };
  for (const Case& c : cases) {
    // A new script and dialog for each case keep messages, cells and result from carrying over.
    ui::PromptScript script;
    frmFeeds dialog;
    Fill(dialog, c.rows);
    dialog.OK_Click();
    if (c.message) {
      // Exactly one message shows that checking stops at the first failure; the assertion also
      // guards the index below.
      ASSERT_EQ(script.messages().size(), 1u) << c.name;
      EXPECT_EQ(script.messages()[0], c.message) << c.name;
      EXPECT_EQ(script.last().message.icon, ui::Icon::Critical) << c.name;
      EXPECT_NE(dialog.result(), QDialog::Accepted) << c.name;
    } else {
      EXPECT_TRUE(script.messages().empty()) << c.name;
      // accept() sets the result even though this dialog was never shown.
      EXPECT_EQ(dialog.result(), QDialog::Accepted) << c.name;
    }
  }
}

TEST(frmFeeds, ModalShowOkAndCancel) {
  ui::QtTestApp();
  {
    frmFeeds dialog;
    Fill(dialog, {{1, "Corn", "100", "0.2"}});
    dialog.setWindowTitle("Feeds for Period  3");
    // The zero timer fires once the modal event loop runs, so the click reaches a dialog that is
    // already open.
    QTimer::singleShot(0, [&] { dialog.Command1->click(); });
    EXPECT_TRUE(dialog.ShowModal());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(CellText(dialog.FG2, 1, 1), "Corn");  // still there for the caller to read
    EXPECT_EQ(dialog.Label4->text(), "0.20");
  }
  {
    frmFeeds dialog;
    Fill(dialog, {{1, "Corn", "100", "0.2"}});
    QTimer::singleShot(0, [&] { dialog.Command2->click(); });
    EXPECT_FALSE(dialog.ShowModal());
  }
  {
    frmFeeds dialog;
    // Closing the window counts as Cancel: the empty grid would fail OK, yet no check runs.
    QTimer::singleShot(0, [&] { dialog.close(); });
    EXPECT_FALSE(dialog.ShowModal());
  }
}

TEST(frmFeeds, TypingKeepsTheTotalsInStep) {
  ui::QtTestApp();
  ui::PromptScript script;
  frmFeeds dialog;
  Fill(dialog, {{1, "Corn", "60", "0.2"}});
  // Row 2, % of DM: the 40 typed here completes the 60 of row 1.
  dialog.FG2->setCurrentCell(2, 2);
  dialog.Editor->MSHFlexGridEdit('4');
  dialog.TxtEdit->setText("40");
  // The key event is sent straight to the edit box, so the test does not depend on which widget
  // has the focus.
  QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(dialog.TxtEdit, &enter);  // commits and moves to the cost column
  EXPECT_EQ(CellText(dialog.FG2, 2, 2), "40");
  EXPECT_EQ(dialog.FG2->currentColumn(), 3);
  EXPECT_EQ(dialog.Label3->text(), "100.00");
  // A value still in the edit box is taken when OK is pressed.
  SetCellText(dialog.FG2, 2, 1, "Hay");
  // Enter moved the current cell to the cost column, so this opens the cost of row 2 with "5" and
  // leaves it uncommitted.
  dialog.Editor->MSHFlexGridEdit('5');
  dialog.OK_Click();
  EXPECT_EQ(CellText(dialog.FG2, 2, 3), "5");
  // (60 x 0.2 + 40 x 5) / 100 = 212 / 100; without the commit in OK_Click the 5 would be missing
  // from it.
  EXPECT_EQ(dialog.Label4->text(), "2.12");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

}  // namespace
