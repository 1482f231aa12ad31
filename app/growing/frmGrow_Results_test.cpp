/*
 * Drives the result commands of one growing window and compares the text that ends up in the grid,
 * the report box, the clipboard, the information window and a file. The window reads its run from
 * the global SimulationContext, so each test shapes that record and the controls first, then calls
 * a method or clicks a button. No simulation is run: the record comes from a fixture, which keeps
 * the expected numbers easy to work out by hand. The clipboard, the program starter and the
 * information window are shared by the whole process, so their contents are set before they are
 * checked.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestGrowWindow.h"
#include "app/growing/frmGrow.h"
#include "app/growing/frmGrow_Results.h"
#include "app/results/ResultFixture.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

class GrowResults : public ruvx::GrowWindowTest {
 protected:
  // The base sets up first, then the record is replaced by a steady run of three days. The
  // clipboard text is a marker: finding it unchanged later proves that a command did not touch the
  // clipboard.
  void SetUp() override {
    GrowWindowTest::SetUp();
    ruvx::SimulationContext = ruvx::fixture::SteadyRecord(3);
    QGuiApplication::clipboard()->setText("before");
  }
  // The starter and the record are global and would otherwise reach the next test; the starter set
  // in a test also captures that test's local variables.
  void TearDown() override {
    ruvx::SetProgramStarter(nullptr);
    ruvx::SimulationContext = {};
  }
  static QString Clipboard() { return QGuiApplication::clipboard()->text(); }
};

TEST_F(GrowResults, SetResultsFillsTheGridAndTheEndPointLines) {
  frmGrow& w = *window_;
  // End point 1 is reached on day 2, which counted from Mar/01 as day 0 gives Mar/03 in the lines
  // below. The others stay at day 0 and show the first date.
  ruvx::SimulationContext.EndPointDay(1) = 2;
  w.InputCell(0)->setText("Mar/01/2024");
  w.SetResultGridLabels();
  // One row for the titles and one for day 0 come on top of the simulated days, so day 3 stands in
  // row 4.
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

  // Unit[0] is the metric choice, so this one switches the grid to pounds: 300 kg on day 0 becomes
  // 661.38 and 8 kg becomes 17.64.
  w.Unit[1]->setChecked(true);  // the window's own units decide the grid
  w.InputCell(0)->setText("Mar/01/2024");
  w.SetResultGridLabels();
  w.ResultGrid->SetRows(5);
  w.SetResults();
  w.Copy[0]->click();
  const QStringList lines = Clipboard().split("\r\n");
  ASSERT_EQ(lines.size(), 6);  // five rows, each ending in a line break
  EXPECT_TRUE(lines[1].startsWith("0; Mar/01/24; 0.00; 0.00; 0.00; 661.38; 17.64; "));
  // The separator follows the last cell too, so 47 columns give 47 separators.
  EXPECT_EQ(lines[1].count("; "), 47);
  EXPECT_EQ(lines[5], "");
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
  // Records the program and its arguments in place of starting an editor; returning true reports a
  // successful start.
  ruvx::SetProgramStarter([&](const QString& program, const QStringList& args) {
    started.push_back(QStringList{program} + args);
    return true;
  });
  w.View->click();  // empty report: nothing at all
  EXPECT_TRUE(started.empty());
  // ViewReport returns on an empty report before it clears the clipboard.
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
  // The temporary file is made without automatic removal so that the editor can read it, which
  // leaves the deletion to the test.
  file.remove();
  EXPECT_EQ(Clipboard(), "GROWTH\r\n");
}

TEST_F(GrowResults, ReportsAppendToTheBoxWithTheProfitTableAndTheQuickSummary) {
  frmGrow& w = *window_;
  ruvx::SimulationContext = ruvx::fixture::SteadyRecord(205);
  ruvx::SimulationContext.EndPointDay(1) = 120;
  ruvx::SimulationContext.PurchasePrice = 1.9;
  ruvx::SimulationContext.EndPointPrice(1) = 2.8;
  w.InputCell(0)->setText("Mar/01/2024");
  w.InputCell(5)->setText("3");
  w.InputCell(9)->setText("Pen 4");
  // SetResults normally sets this date; it is not called here, and ResultInputsOf hands the field
  // to both reports.
  w.FirstSimulationDate = rt::DateTime::FromParts(2024, 3, 1).serial();
  for (int i = 0; i < 5; ++i) w.Check7[i]->setChecked(i == 0);
  for (auto* box : w.Check14) box->setChecked(false);
  w.Option4[0]->setChecked(true);  // breakeven on Select
  // Without this tick SummaryReportBeef returns right after the profit table, and no quick summary
  // is written.
  w.Check27->setChecked(true);
  w.Option14[0]->setChecked(true);
  ruvx::frmInfo& info = ruvx::frmInfo::Shared();
  // The window is shared and its text is appended to, so it must be empty for the heading to come
  // first.
  info.SetText("");

  // The run's periods: 60 days entered for period 1, lengthened by day 0.
  rt::Array<int32_t> runDays(0, 3);
  // 61 days cover day 0 to day 60, which the report shows as 60; day 62 then falls in period 2.
  runDays(1) = 61;
  runDays(2) = 90;
  runDays(3) = 50;
  w.GrowthReportBeef(runDays);
  w.SummaryReportBeef();
  const QStringList lines = w.ReportText().split("\r\n");
  EXPECT_TRUE(lines[0].startsWith("                               -*-*- GROWTH REPORT -*-*-              "));
  EXPECT_EQ(lines[1], "Select");
  EXPECT_TRUE(lines[8].startsWith("  1    60 ")) << lines[8].toStdString();
  EXPECT_EQ(lines[13], "\f");
  EXPECT_TRUE(lines[14].startsWith("                               -*-*- SUMMARY REPORT -*-*-              "));
  EXPECT_EQ(lines[14 + 17], "Days on feed                        120.00  ");
  // The main section's closing rule, then the profit table of Select.
  EXPECT_EQ(lines[14 + 52], QString(88, '='));
  EXPECT_EQ(lines[14 + 53], "");
  EXPECT_EQ(lines[14 + 54], "***** PROFIT ANALYSIS ($/hd) FOR: Select USDA *****");
  EXPECT_EQ(lines.size(), 14 + 53 + 26 + 1);  // 26 table lines, then the last line break
  EXPECT_EQ(ruvx::SimulationContext.SimulationDays, 120);
  EXPECT_EQ(ruvx::SimulationContext.DailyPeriod(62), 2);
  EXPECT_EQ(w.PeriodDays(1), 0) << "the window's own period days are not touched";

  // The quick summary: the head and one run line in the shared information window.
  const QString quick = info.Text();
  EXPECT_TRUE(quick.startsWith("ID#---------- -iBW- -Age- -AFBW- ------Select----- ")) << quick.toStdString();
  // The name is padded to the 13 characters of its heading.
  EXPECT_TRUE(quick.contains("Pen 4        ")) << quick.toStdString();
  EXPECT_TRUE(quick.contains("  120  8.00  1.00 ")) << quick.toStdString();  // days 1 to 120, 8 kg each
  info.hide();
  info.SetText("");
}

}  // namespace
