#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"
#include "app/growing/frmGrow.h"
#include "app/growing/frmGrow_Results.h"
#include "app/results/ResultFixture.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

constexpr char kDefaults[] =
    " 1.12 \r\n 1 \r\n 1.12 \r\n 1 \r\n .96 \r\n 1 \r\n 1.04 \r\n 1 \r\n 1.08 \r\n 1 \r\n 478 \r\n .75 \r\n"
    " .2 \r\n .96 \r\n .891 \r\n .4536 \r\n 2.54 \r\n 1.609344 \r\n .05 \r\n";

class GrowResults : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    ruvx::SetSettingsFolder(settingsDir_.path().toStdString());
    QFile f(settingsDir_.filePath("Settings.DAT"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kDefaults);
    f.close();
    ui::PromptScript script;
    window_ = new frmGrow(main_);
    ruvx::SimulationContext = ruvx::fixture::SteadyRecord(3);
    QGuiApplication::clipboard()->setText("before");
  }
  void TearDown() override {
    ruvx::SetSettingsFolder("");
    ruvx::SetProgramStarter(nullptr);
    ruvx::SummaryReportClosingSteps() = {};
    ruvx::SimulationContext = {};
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }

  ruvx::TestHome home_;
  QTemporaryDir settingsDir_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
  frmGrow* window_ = nullptr;
};

TEST_F(GrowResults, SetResultsFillsTheGridAndTheEndPointLines) {
  frmGrow& w = *window_;
  ruvx::SimulationContext.EndPointDay(1) = 2;
  w.InputCell(0)->setText("Mar/01/2024");
  w.SetResultGridLabels();
  w.ResultGrid->SetRows(ruvx::SimulationContext.SimulationDays + 2);
  w.SetResults();
  EXPECT_EQ(w.FirstSimulationDate, rt::DateTime::FromParts(2024, 3, 1).serial());
  EXPECT_EQ(w.ResultGrid->TextMatrix(4, 0), "3");
  EXPECT_EQ(w.ResultGrid->TextMatrix(4, 1), "Mar/04/24");
  EXPECT_EQ(w.ResultGrid->TextMatrix(4, 5), "303.00");
  EXPECT_EQ(w.DTFText->toPlainText(),
            "Select    :2 (Mar/03/24)\nChoice    :0 (Mar/01/24)\nYG        :0 (Mar/01/24)\n"
            "Bkgnd lot :0 (Mar/01/24)\nSale SBW  :0 (Mar/01/24)");
}

TEST_F(GrowResults, CopyGridCopiesEveryCellAsShown) {
  frmGrow& w = *window_;
  ui::PromptScript script;
  script.answer(ui::Answer::OK);
  w.Copy[0]->click();  // no run yet: the title row alone
  QString titles;
  for (int c = 0; c < 47; ++c) titles += w.ResultGrid->TextMatrix(0, c) + "; ";
  EXPECT_EQ(Clipboard(), titles + "\r\n");
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "Information copied in the Clipboard");
  EXPECT_EQ(script.last().message.icon, ui::Icon::Information);

  ruvx::MetricUnits = false;
  w.InputCell(0)->setText("Mar/01/2024");
  w.SetResultGridLabels();
  w.ResultGrid->SetRows(5);
  w.SetResults();
  w.Copy[0]->click();
  const QStringList lines = Clipboard().split("\r\n");
  ASSERT_EQ(lines.size(), 6);  // five rows, each ending in a line break
  EXPECT_TRUE(lines[1].startsWith("0; Mar/01/24; 0.00; 0.00; 0.00; 661.38; 17.64; "));
  EXPECT_EQ(lines[1].count("; "), 47);
  EXPECT_EQ(lines[5], "");
  ruvx::MetricUnits = true;
}

TEST_F(GrowResults, CopyReportCopiesTheBoxAsItStands) {
  frmGrow& w = *window_;
  ui::PromptScript script;
  w.Copy[1]->click();  // empty box: the clipboard is emptied and the message still shown
  EXPECT_EQ(Clipboard(), "");
  EXPECT_EQ(script.messages().size(), 1u);
  w.Report("first line");
  w.Report("  second");
  w.Copy[1]->click();
  EXPECT_EQ(Clipboard(), "first line\r\n  second\r\n");
}

TEST_F(GrowResults, ViewOpensTheReportInTheTextEditor) {
  frmGrow& w = *window_;
  std::vector<QStringList> started;
  ruvx::SetProgramStarter([&](const QString& program, const QStringList& args) {
    started.push_back(QStringList{program} + args);
    return true;
  });
  w.View->click();  // empty report: nothing at all
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(Clipboard(), "before");

  w.Report("GROWTH");
  w.View->click();
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0][0], ruvx::TextEditorProgram());
  ASSERT_EQ(started[0].size(), 2);
  QFile file(started[0][1]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "GROWTH\r\n");
  file.close();
  file.remove();
  EXPECT_EQ(Clipboard(), "GROWTH\r\n");
}

TEST_F(GrowResults, ReportsAppendToTheBoxWithTheClosingSteps) {
  frmGrow& w = *window_;
  ruvx::SimulationContext = ruvx::fixture::SteadyRecord(205);
  ruvx::SimulationContext.EndPointDay(1) = 120;
  ruvx::SimulationContext.PurchasePrice = 1.9;
  ruvx::SimulationContext.EndPointPrice(1) = 2.8;
  w.InputCell(0)->setText("Mar/01/2024");
  w.InputCell(5)->setText("3");
  w.PeriodDays = rt::Array<int32_t>(0, 3);
  w.PeriodDays(1) = 61;
  w.PeriodDays(2) = 90;
  w.PeriodDays(3) = 50;
  w.FirstSimulationDate = rt::DateTime::FromParts(2024, 3, 1).serial();
  for (int i = 0; i < 5; ++i) w.Check7[i]->setChecked(i == 0);
  for (auto* box : w.Check14) box->setChecked(false);
  std::vector<std::string> steps;
  ruvx::SummaryReportClosingSteps().AfterMainSection = [&](frmGrow& f, const ruvx::SummaryColumns& c) {
    EXPECT_EQ(&f, &w);
    EXPECT_TRUE(c.Shown[1]);
    steps.push_back("profit");
  };
  ruvx::SummaryReportClosingSteps().AfterReport = [&](frmGrow&, const ruvx::SummaryColumns&) {
    steps.push_back("quick");
  };

  w.GrowthReportBeef();
  w.SummaryReportBeef();
  const QStringList lines = w.ReportText().split("\r\n");
  EXPECT_TRUE(lines[0].startsWith("                               -*-*- GROWTH REPORT -*-*-              "));
  EXPECT_EQ(lines[1], "Select");
  EXPECT_EQ(lines[13], "\f");
  EXPECT_TRUE(lines[14].startsWith("                               -*-*- SUMMARY REPORT -*-*-              "));
  EXPECT_EQ(lines[14 + 17], "Days on feed                        120.00  ");
  EXPECT_EQ(steps, (std::vector<std::string>{"profit", "quick"}));
  EXPECT_EQ(ruvx::SimulationContext.SimulationDays, 120);
  EXPECT_EQ(ruvx::SimulationContext.DailyPeriod(62), 2);
}

}  // namespace
