/*
 * Drives a growing/finishing window through its period count box, its diet grid FG1 and the feed
 * dialog, and checks what ends up in the grid, the period arrays and the user's messages. A new
 * count resizes FG1, GetAnimalDietInfo reads the grid into the one-based Period arrays, and
 * SetAnimalDietGrid writes them back. Feeds take another path: the current FG1 row picks the
 * period, Command1 opens the dialog, and confirmed rows go to PeriodFeeds. Tests replace the
 * static ShowFeedsDialog hook to edit the dialog without showing it, and a PromptScript must be
 * alive before any step that may ask something.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <array>
#include <functional>

#include "app/growing/AdjustedFinalWeight.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/PeriodGrid.h"
#include "app/growing/TestGrowWindow.h"
#include "app/growing/frmGrow.h"
#include "app/shell/CellEditor.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmFeeds.h"
#include "app/shell/frmRUVX.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmFeeds;
using ruvx::frmGrow;

class GrowPeriods : public ruvx::GrowWindowTest {
 protected:
  // The dialog hook and the unit flag outlive the window, so both are put back here. The hooks set
  // by the tests capture local variables by reference and must not be called once their test has
  // returned.
  void TearDown() override {
    frmGrow::ShowFeedsDialog = [](frmFeeds& d) { return d.ShowModal(); };
    ruvx::MetricUnits = true;
    {
      ui::PromptScript script;  // closing asks whether to quit the simulation
      window_->SubWindow()->close();
    }
  }
  // Setting the text fires the box's change handler, which resizes the grid at once; no focus
  // change or key press is needed.
  void Periods(const QString& text) { window_->InputCell(5)->setText(text); }
};

TEST_F(GrowPeriods, CountBelowOneOrNotANumberBecomesOne) {
  for (const char* text : {"", "0", "-2", "abc"}) {
    ui::PromptScript script;
    // Each text starts from five periods. Without this the box would still hold "1" from the round
    // before, and two rows afterwards would not prove that the grid was resized.
    Periods("5");
    Periods(text);
    EXPECT_EQ(window_->InputCell(5)->text(), "1") << text;
    // One title row plus one period.
    EXPECT_EQ(window_->FG1->Rows(), 2) << text;
    EXPECT_TRUE(script.messages().empty());
  }
}

TEST_F(GrowPeriods, FifteenPeriodsAtMostAndHalvesToEven) {
  ui::PromptScript script;
  Periods("15");
  EXPECT_EQ(window_->FG1->Rows(), 16);
  // Row labels carry a leading space, so the text is compared with it.
  EXPECT_EQ(window_->FG1->TextMatrix(15, 0), " 15");
  Periods("16");
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "Feed collection cannot be resized for more than 15 periods. Operation cancelled.");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  // The refused count leaves the grid at 15 periods plus the title row, while the box keeps the
  // "16" that was typed. Box and grid can therefore disagree after a refusal.
  EXPECT_EQ(window_->FG1->Rows(), 16);
  EXPECT_EQ(window_->InputCell(5)->text(), "16");
  // 2.5 rounds to 2 periods, so 3 rows with the title; 3.5 rounds to 4, so 5 rows. Rounding halves
  // upwards would give 4 rows for the first.
  Periods("2.5");
  EXPECT_EQ(window_->FG1->Rows(), 3);
  Periods("3.5");
  EXPECT_EQ(window_->FG1->Rows(), 5);
}

TEST_F(GrowPeriods, DroppedRowsComeBackEmptyAndReadAsZero) {
  window_->FG1->SetTextMatrix(4, 1, "30");
  window_->FG1->SetTextMatrix(5, 3, "6");
  window_->FG1->SetTextMatrix(1, 1, "abc");  // letters read as 0
  window_->FG1->SetTextMatrix(2, 1, "12.5");  // whole days, halves to even
  window_->FG1->SetTextMatrix(2, 2, "13.5");
  // Shrinking to 3 drops rows 4 and 5 with their entries, and growing back to 5 adds blank rows,
  // so the 30 days and the 6 typed above must not reappear.
  Periods("3");
  Periods("5");
  EXPECT_EQ(window_->FG1->TextMatrix(4, 1), "");
  window_->GetAnimalDietInfo();
  EXPECT_EQ(window_->PeriodDays.ubound(), 5);
  EXPECT_EQ(window_->PeriodDays(4), 0);
  EXPECT_EQ(window_->PeriodBCS(5), 0);
  EXPECT_EQ(window_->PeriodDays(1), 0);
  EXPECT_EQ(window_->PeriodDays(2), 12);
  EXPECT_EQ(window_->PeriodAnimals(2), 14);
  // Filling writes the arrays back as plain numbers.
  window_->PeriodActivity(2) = 1.25;
  // The 12.5 typed in the days column comes back as 12, because the array holds the rounded value
  // and not the typed text.
  window_->SetAnimalDietGrid(true);
  EXPECT_EQ(window_->FG1->TextMatrix(2, 1), "12");
  EXPECT_EQ(window_->FG1->TextMatrix(2, 4), "1.25");
}

TEST_F(GrowPeriods, NetEnergiesFromTheGridsME) {
  ui::PromptScript script;
  window_->FG1->SetTextMatrix(1, 7, "2.8");
  // A low ME gives negative net energies, which are kept and not raised to zero. A blank ME, in
  // the next row, is a separate case: it gives exactly 0 and not the result of the formula at
  // zero.
  window_->FG1->SetTextMatrix(2, 7, "0.8");
  window_->FG1->SetTextMatrix(3, 7, "");
  window_->GetAnimalDietInfo();
  EXPECT_NEAR(window_->PeriodNEm(1), 1.864576, 1e-12);
  EXPECT_NEAR(window_->PeriodNEg(1), 1.2296544, 1e-12);
  EXPECT_NEAR(window_->PeriodNEm(2), -0.106944, 1e-12);
  EXPECT_NEAR(window_->PeriodNEg(2), -0.6191136, 1e-12);
  EXPECT_EQ(window_->PeriodNEm(3), 0);
  EXPECT_EQ(window_->PeriodNEg(3), 0);
  window_->Check5[2]->setChecked(true);  // ionophore: ModelSettings 0 = 1.12
  window_->GetAnimalDietInfo();
  // The setting multiplies NEm: 1.864576 * 1.12 = 2.08832512.
  EXPECT_NEAR(window_->PeriodNEm(1), 2.08832512, 1e-12);
  window_->Check5[2]->setChecked(false);
  window_->Flags.MetricUnits = false;  // the window counts its values as English
  // 1.27 per lb is about 2.80 per kg, where NEm is about 1.864; turned back to per lb that is
  // about 0.8457. The formula works per kg, so both conversions are needed.
  window_->FG1->SetTextMatrix(1, 7, "1.27");
  window_->GetAnimalDietInfo();
  EXPECT_NEAR(window_->PeriodNEm(1), 0.8457041, 1e-7);
  EXPECT_NEAR(window_->PeriodNEg(1), 0.5577126, 1e-7);
}

TEST_F(GrowPeriods, OtherBoxesOfTheChangeHandler) {
  window_->InputCell(36)->setText("3.10");
  EXPECT_EQ(window_->InputCell(60)->text(), "3.10");
  window_->InputCell(10)->setText("120");
  window_->InputCell(48)->setText("14");
  // The expected texts come from the same estimate function, called with the typed strings. Its
  // other arguments have to match the choices the window holds at this point, or the labels would
  // differ.
  const ruvx::FrameEstimate e = ruvx::ComputeFrame("120", "14", ruvx::Gender::Bull, true, window_->ModelSettings);
  EXPECT_EQ(window_->LabelCell(8)->text().toStdString(), e.frameText);
  EXPECT_EQ(window_->LabelCell(9)->text().toStdString(), e.afsbwText);
  window_->InputCell(10)->setText("");
  EXPECT_EQ(window_->LabelCell(8)->text(), "N/A");
}

TEST_F(GrowPeriods, CopyButtonTakesTheEstimateIntoTheAdjustedFinalWeight) {
  window_->InputCell(2)->setText("600");
  window_->Command20->click();  // "N/A": the box is left alone
  EXPECT_EQ(window_->InputCell(2)->text(), "600");
  window_->InputCell(10)->setText("120");
  window_->InputCell(48)->setText("14");
  // Taken from the label as shown, so the expected value below starts from the rounded estimate,
  // as the button's result must.
  const double estimate = window_->LabelCell(9)->text().toDouble();
  window_->Check5[4]->setChecked(false);  // a full weight: the shrunk estimate over the factor
  window_->Command20->click();
  EXPECT_EQ(window_->InputCell(2)->text().toStdString(), rt::Format(estimate / window_->ModelSettings(13), "0.0"));
  window_->Check5[4]->setChecked(true);
  window_->Command20->click();
  EXPECT_EQ(window_->InputCell(2)->text(), window_->LabelCell(9)->text());
}

TEST_F(GrowPeriods, RationIngredientsNeedsAPeriod) {
  ui::PromptScript script;
  bool shown = false;
  // The assignment both records the call and returns true, as if the dialog had been confirmed.
  frmGrow::ShowFeedsDialog = [&](frmFeeds&) { return shown = true; };
  window_->Command1->click();  // right after the layout the title row is current
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "You have to select a period");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Information);
  EXPECT_FALSE(shown);
}

// Fills rows 1 to n of the dialog with shares adding to 100 and confirms it.
bool Confirm(frmFeeds& d, int n, const QString& cost) {
  for (int r = 1; r <= n; ++r) {
    ruvx::SetCellText(d.FG2, r, frmFeeds::kNameColumn, QString("Feed %1").arg(r));
    // The first row takes what the others leave: with n = 7 it gets 100 - 60 = 40, and six rows of
    // 10 complete the 100.
    ruvx::SetCellText(d.FG2, r, frmFeeds::kShareColumn, r == 1 ? QString::number(100 - 10 * (n - 1)) : "10");
    ruvx::SetCellText(d.FG2, r, frmFeeds::kCostColumn, cost);
  }
  // The dialog's own OK handler runs, so its result reports whether the rows were accepted.
  d.OK_Click();
  return d.result() == QDialog::Accepted;
}

TEST_F(GrowPeriods, ConfirmedFeedsGrowTheSlotsAndOfferTheDietCost) {
  // The first index is the item (1 name, 2 share, 3 cost) and the second the feed slot.
  window_->PeriodFeeds[3](1, 1) = "Hay";
  window_->PeriodFeeds[3](2, 1) = "100";
  window_->PeriodFeeds[3](3, 1) = "0.15";
  window_->FG1->SetCurrentCell(3, 2);
  QString caption, shownCost;
  frmGrow::ShowFeedsDialog = [&](frmFeeds& d) {
    caption = d.windowTitle();
    shownCost = ruvx::CellText(d.FG2, 1, frmFeeds::kCostColumn);
    return Confirm(d, 7, "0.25");
  };
  ui::PromptScript script;
  // The answer is queued before the click, since the question comes up while the click is still
  // being handled.
  script.answer(ui::Answer::Yes);
  window_->Command1->click();
  EXPECT_EQ(caption, "Feeds for Period  3");
  EXPECT_EQ(shownCost, "0.15");
  // Seven feeds in period 3 widen the arrays of every period, so that all share one slot count.
  for (const auto& feeds : window_->PeriodFeeds) EXPECT_EQ(feeds.ubound(2), 7);
  EXPECT_EQ(window_->PeriodFeeds[3](1, 1), "Feed 1");
  EXPECT_EQ(window_->PeriodFeeds[3](2, 1), "40");
  EXPECT_EQ(window_->PeriodFeeds[3](1, 7), "Feed 7");
  EXPECT_EQ(window_->PeriodFeeds[3](3, 7), "0.25");
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "The diet cost entered is different from that computed. Do you want to replace it?");
  EXPECT_EQ(script.last().message.buttons, ui::Buttons::YesNo);
  // Every feed costs 0.25, so the diet cost is 0.25 whatever the shares.
  EXPECT_EQ(window_->FG1->TextMatrix(3, 8), "0.25");
}

TEST_F(GrowPeriods, EnglishCostsAndAnEqualDietCostAskNothing) {
  window_->Flags.MetricUnits = false;  // the window counts its values as English
  window_->PeriodFeeds[2](1, 1) = "Corn";
  window_->PeriodFeeds[2](2, 1) = "100";
  // Stored per kg even in an English window: 2.205 per kg shows as 1.0 per lb. Typing "1" over
  // "1.0" counts as no change, so the stored 2.205 survives.
  window_->PeriodFeeds[2](3, 1) = "2.205";
  // Equal to the computed cost per lb, so there is nothing to ask.
  window_->FG1->SetTextMatrix(2, 8, "1");
  window_->FG1->SetCurrentCell(2, 1);
  QString shownCost;
  frmGrow::ShowFeedsDialog = [&](frmFeeds& d) {
    shownCost = ruvx::CellText(d.FG2, 1, frmFeeds::kCostColumn);
    return Confirm(d, 1, "1");
  };
  ui::PromptScript script;
  window_->Command1->click();
  EXPECT_EQ(shownCost, "1.0");
  EXPECT_EQ(window_->PeriodFeeds[2](3, 1), "2.205");
  EXPECT_TRUE(script.messages().empty());
}

// The period holds the rows the user confirmed: a cleared trailing row is gone, and a cost the
// user did not change keeps its stored value in either unit (the dialog rounds $/lb to show it).
TEST_F(GrowPeriods, ThePeriodHoldsTheConfirmedRowsAndTheCostsNotChanged) {
  const char* grower[4][3] = {{"Corn silage", "40", "0.09"},
                              {"Alfalfa hay", "15", "0.16"},
                              {"Cracked corn", "40", "0.17"},
                              {"Supplement", "5", "0.40"}};
  struct Case {
    const char* what;
    bool metric;
    std::function<void(frmFeeds&)> edit;
    // The four slots expected afterwards, with costs per kg in the stored spelling: "0.40" must
    // keep its last zero.
    std::vector<std::array<const char*, 3>> held;
  };
  const Case cases[] = {
      {"OK unchanged, English", false, [](frmFeeds&) {},
       {{"Corn silage", "40", "0.09"}, {"Alfalfa hay", "15", "0.16"}, {"Cracked corn", "40", "0.17"},
        {"Supplement", "5", "0.40"}}},
      {"the supplement cleared, corn raised", true,
       [](frmFeeds& d) {
         for (int c : {frmFeeds::kNameColumn, frmFeeds::kShareColumn, frmFeeds::kCostColumn})
           ruvx::SetCellText(d.FG2, 4, c, "");
         // Makes up for the cleared 5: 40 + 15 + 45 = 100.
         ruvx::SetCellText(d.FG2, 3, frmFeeds::kShareColumn, "45");
       },
       {{"Corn silage", "40", "0.09"}, {"Alfalfa hay", "15", "0.16"}, {"Cracked corn", "45", "0.17"}, {"", "", ""}}},
      {"one cost retyped in $/lb", false,
       [](frmFeeds& d) { ruvx::SetCellText(d.FG2, 2, frmFeeds::kCostColumn, "0.08"); },
       {{"Corn silage", "40", "0.09"}, {"Alfalfa hay", "15", "0.1764"}, {"Cracked corn", "40", "0.17"},
        {"Supplement", "5", "0.40"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    window_->Flags.MetricUnits = c.metric;
    // The window is shared by all cases, so the slots are refilled to undo the edits of the case
    // before.
    for (long k = 1; k <= 4; ++k) ruvx::StoreFeed(window_->PeriodFeeds, 2, k, grower[k - 1][0], grower[k - 1][1], grower[k - 1][2]);
    window_->FG1->SetCurrentCell(2, 1);
    frmGrow::ShowFeedsDialog = [&](frmFeeds& d) {
      c.edit(d);
      d.OK_Click();
      return d.result() == QDialog::Accepted;
    };
    ui::PromptScript script;
    // Answering No also leaves the diet cost cell as it was for the next case.
    script.answer(ui::Answer::No);  // the diet cost is not replaced
    window_->Command1->click();
    for (long k = 1; k <= 4; ++k)
      for (int item = 1; item <= 3; ++item)
        EXPECT_EQ(window_->PeriodFeeds[2](item, k), c.held[static_cast<size_t>(k - 1)][static_cast<size_t>(item - 1)])
            << k << "," << item;
  }
}

// Two rows are edited before the cancel, one over a stored feed and one new, so neither an
// overwrite nor an added feed can slip through. The slot count, the diet cost and the messages
// must stay untouched too.
TEST_F(GrowPeriods, CancelledDialogChangesNothing) {
  window_->PeriodFeeds[1](1, 1) = "Hay";
  window_->FG1->SetCurrentCell(1, 1);
  frmGrow::ShowFeedsDialog = [](frmFeeds& d) {
    ruvx::SetCellText(d.FG2, 1, frmFeeds::kNameColumn, "Straw");
    ruvx::SetCellText(d.FG2, 2, frmFeeds::kNameColumn, "Corn");
    d.reject();
    return false;
  };
  ui::PromptScript script;
  window_->Command1->click();
  EXPECT_EQ(window_->PeriodFeeds[1](1, 1), "Hay");
  EXPECT_EQ(window_->PeriodFeeds[1].ubound(2), 2);
  EXPECT_EQ(window_->FG1->TextMatrix(1, 8), "");
  EXPECT_TRUE(script.messages().empty());
}

}  // namespace
