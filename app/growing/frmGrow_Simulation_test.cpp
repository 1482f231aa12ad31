#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

class GroupCalculate : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    ASSERT_TRUE(settings_.ready());
    ui::PromptScript quiet;
    w_ = new frmGrow(main_);
  }
  ruvx::TestHome home_;
  ruvx::TestSettingsFolder settings_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
  frmGrow* w_ = nullptr;
};

TEST_F(GroupCalculate, WithoutAnInitialWeightTheClickOnlyExplains) {
  ui::PromptScript script;
  w_->InputCell(1)->setText("");
  w_->InputCell(2)->setText("560");
  w_->Calculate->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.messages()[0].startsWith("The model requires:\r\n"));
}

TEST_F(GroupCalculate, TheClickReadsThePeriodGridAndTheDateBox) {
  w_->InputCell(0)->setText("Mar/01/2026");
  w_->InputCell(1)->setText("300");
  w_->InputCell(2)->setText("560");
  w_->InputCell(5)->setText("2");
  w_->InputCell(38)->setText("");
  w_->SetAnimalDietGrid(false);
  for (int r = 1; r <= 2; ++r) {
    w_->FG1->SetTextMatrix(r, 1, r == 1 ? "100" : "50");
    w_->FG1->SetTextMatrix(r, 2, "100");
    w_->FG1->SetTextMatrix(r, 3, "5");
    w_->FG1->SetTextMatrix(r, 6, "100");
    w_->FG1->SetTextMatrix(r, 7, "2.9");
  }
  ui::PromptScript script;
  // Whatever the run asks after the environment notice, the answer ends or skips it.
  for (int i = 0; i < 4; ++i) script.answer(i == 0 ? ui::Answer::OK : ui::Answer::Abort);
  w_->Calculate->click();
  EXPECT_EQ(script.messages()[0], "Environmental model is not being used");
  EXPECT_EQ(ruvx::SimulationContext.DailySBW.ubound(1), 151);  // days 0 to 151
  EXPECT_EQ(w_->PeriodDays(1), 100);  // the run lengthens its own copy; the window keeps the grid's days
  EXPECT_EQ(w_->FG1->TextMatrix(1, 1), "100");
  EXPECT_EQ(w_->ResultGrid->Rows(), 153);
  EXPECT_GT(w_->FirstSimulationDate, 0);
}

TEST_F(GroupCalculate, TheFeedEfficiencyReportGoesToTheReportBox) {
  auto& ctx = ruvx::SimulationContext;
  ctx.SimulationDays = 10;
  ctx.SizeDailySeries();
  for (int k = 1; k <= 9; ++k) ctx.EndPointDay(k) = 0;
  ctx.CurrentAFSBW = 600;
  ruvx::MetricUnits = true;
  w_->ResultReport->setPlainText("");
  w_->FeedEfficiencyReportBeef();
  const QString text = w_->ReportText();
  EXPECT_TRUE(text.startsWith("                 -*-*- ADJUSTED FEED EFFICIENCY REPORT -*-*-              "));
  EXPECT_TRUE(text.contains("\r\nPredicted kg at 50, 60, 70, 80, 90, 100% are: 300.0, 360.0, 420.0,  480.0,  540.0,  600.0\r\n\r\n\f\r\n"));
}

}  // namespace
