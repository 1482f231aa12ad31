/*
 * Drives the Calculate button and the feed efficiency report of a growing/finishing window from
 * the outside: boxes and grid cells are filled, and the outcome is read from scripted prompts, the
 * shared SimulationContext and the window's own grids. A prompt script has to be alive before the
 * click, since it supplies the answers and records the messages. The report test makes no run and
 * puts the context values it needs in place by hand.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestGrowWindow.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "app/simulation/EnvironmentUse.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

class GroupCalculate : public ruvx::GrowWindowTest {};

TEST_F(GroupCalculate, WithoutAnInitialWeightTheClickOnlyExplains) {
  ui::PromptScript script;
  window_->InputCell(1)->setText("");
  window_->InputCell(2)->setText("560");
  window_->Calculate->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.messages()[0].startsWith("The model requires:\r\n"));
}

TEST_F(GroupCalculate, TheClickReadsThePeriodGridAndTheDateBox) {
  window_->InputCell(0)->setText("Mar/01/2026");
  window_->InputCell(1)->setText("300");
  window_->InputCell(2)->setText("560");
  window_->InputCell(5)->setText("2");
  window_->InputCell(38)->setText("");
  window_->SetAnimalDietGrid(false);
  // Periods of 100 and 50 days add up to 150, while the daily series checked below reaches day
  // 151.
  for (int r = 1; r <= 2; ++r) {
    window_->FG1->SetTextMatrix(r, 1, r == 1 ? "100" : "50");
    window_->FG1->SetTextMatrix(r, 2, "100");
    window_->FG1->SetTextMatrix(r, 3, "5");
    window_->FG1->SetTextMatrix(r, 6, "100");
    window_->FG1->SetTextMatrix(r, 7, "2.9");
  }
  ui::PromptScript script;
  // Whatever the run asks after the environment notice, the answer ends or skips it.
  for (int i = 0; i < 4; ++i) script.answer(i == 0 ? ui::Answer::OK : ui::Answer::Abort);
  window_->Calculate->click();
  EXPECT_EQ(script.messages()[0], ruvx::kEnvironmentNotUsedNotice);
  EXPECT_EQ(ruvx::SimulationContext.DailySBW.ubound(1), 151);  // days 0 to 151
  EXPECT_EQ(window_->PeriodDays(1), 100);  // the run lengthens its own copy; the window keeps the grid's days
  EXPECT_EQ(window_->FG1->TextMatrix(1, 1), "100");
  // Days 0 to 151 take 152 rows, and the title row makes 153.
  EXPECT_EQ(window_->ResultGrid->Rows(), 153);
  EXPECT_GT(window_->FirstSimulationDate, 0);
}

TEST_F(GroupCalculate, TheFeedEfficiencyReportGoesToTheReportBox) {
  auto& ctx = ruvx::SimulationContext;
  ctx.SimulationDays = 10;
  // The day count is set before the series are sized, and the end-point days are written after
  // that.
  ctx.SizeDailySeries();
  for (int k = 1; k <= 9; ++k) ctx.EndPointDay(k) = 0;
  ctx.CurrentAFSBW = 600;
  ruvx::MetricUnits = true;
  window_->ResultReport->setPlainText("");
  window_->FeedEfficiencyReportBeef();
  const QString text = window_->ReportText();
  EXPECT_TRUE(text.startsWith("                 -*-*- ADJUSTED FEED EFFICIENCY REPORT -*-*-              "));
  // Each figure is a share of the 600 set above: 50% gives 300.0 and 70% gives 420.0.
  EXPECT_TRUE(text.contains("\r\nPredicted kg at 50, 60, 70, 80, 90, 100% are: 300.0, 360.0, 420.0,  480.0,  540.0,  600.0\r\n\r\n\f\r\n"));
}

}  // namespace
