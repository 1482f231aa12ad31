#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/results/ProfitAnalysis.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

class Printing : public ::testing::Test {
 protected:
  void SetUp() override {
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    ruvx::BatchPrinting = false;
    ui::ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
    ui::ProgramPrinter().setOutputFileName(pdf());
  }
  void TearDown() override {
    ui::EndPrintJob();
    ruvx::BatchPrinting = false;
  }
  QString pdf() const { return dir_.filePath("out.pdf"); }
  // Pages of the written file; -1 when there is none.
  int Pages() const {
    QFile f(pdf());
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QString content = QString::fromLatin1(f.readAll());
    return static_cast<int>(content.count(QRegularExpression("/Type\\s*/Page(?!s)")));
  }
  frmGrow* Open() {
    ui::PromptScript script;
    return new frmGrow(main_);
  }
  static void Press(frmGrow& w, int tab1, int tab2 = 0) {
    w.SSTab1->setCurrentIndex(tab1);
    if (tab1 == 0) w.SSTab2->setCurrentIndex(tab2);
    if (tab1 == 1) w.SSTab3->setCurrentIndex(tab2);
    w.Print->click();
  }

  ruvx::TestHome home_;
  QTemporaryDir dir_;
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
};

TEST_F(Printing, ReportTextStartsANewPageAtEachFormFeedLine) {
  frmGrow* w = Open();
  w->Report("GROWTH REPORT");
  w->Report("\f");
  w->Report("SUMMARY REPORT");
  ui::PromptScript script;
  Press(*w, 0, 2);
  EXPECT_TRUE(script.messages().empty());
  EXPECT_EQ(Pages(), 2);
}

TEST_F(Printing, SettingsTabPrintsOneEmptyLineAndEndsTheDocument) {
  frmGrow* w = Open();
  ui::PromptScript script;
  Press(*w, 4);
  EXPECT_TRUE(script.asked().empty());
  EXPECT_EQ(Pages(), 1);
}

TEST_F(Printing, EconomicsAndEnvironmentGoIntoOneBatchDocument) {
  frmGrow* w = Open();
  ui::PromptScript script;
  ruvx::BatchPrinting = true;
  Press(*w, 2);
  Press(*w, 3);
  ruvx::BatchPrinting = false;
  EXPECT_LE(Pages(), 0);  // still open: nothing written out yet
  ui::EndPrintJob();
  EXPECT_TRUE(script.messages().empty());
  EXPECT_EQ(Pages(), 1);  // the environment page continues under the economics lines
}

TEST_F(Printing, IndividualReportWithoutADatabaseReturnsSilently) {
  frmGrow* w = Open();
  w->InputCell(40)->setText("");
  ui::PromptScript script;
  Press(*w, 1, 0);
  EXPECT_TRUE(script.asked().empty());
  EXPECT_EQ(Pages(), -1);
}

TEST_F(Printing, AnErrorEndsTheDocumentWithWhatWasPrintedEvenInABatch) {
  frmGrow* w = Open();
  // A period count that is not a number; the box's own change handler would mend it.
  w->InputCell(5)->blockSignals(true);
  w->InputCell(5)->setText("abc");
  w->InputCell(5)->blockSignals(false);
  ui::PromptScript script;
  ruvx::BatchPrinting = true;
  Press(*w, 0, 0);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(Pages(), 1);  // the basic inputs went out, the job ended
}

TEST_F(Printing, IndividualReportAsksForThePageEstimateFirst) {
  frmGrow* w = Open();
  QStandardItemModel model(100, 20);
  for (int f = 0; f < 20; ++f) {
    model.setHeaderData(f, Qt::Horizontal, QString("Field%1").arg(f));
    for (int r = 0; r < 100; ++r) model.setData(model.index(r, f), r + 1);
  }
  w->DataResult->setModel(&model);
  QFile database(dir_.filePath("herd.mdb"));
  ASSERT_TRUE(database.open(QIODevice::WriteOnly));
  database.close();
  w->InputCell(40)->setText(database.fileName());
  w->Check15[3]->setChecked(false);
  {
    ui::PromptScript script;
    script.answer(ui::Answer::No);
    Press(*w, 1, 0);
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], "The report will have  12 pages. Do you want to proceed?");
    EXPECT_EQ(Pages(), -1);
  }
  ui::PromptScript script;
  script.answer(ui::Answer::Yes);
  Press(*w, 1, 0);
  EXPECT_EQ(script.messages().size(), 1u);
  EXPECT_GE(Pages(), 9);  // three blocks of three pages; the printer may break long pages further
  w->DataResult->setModel(nullptr);
}

TEST_F(Printing, QuickSummaryWritesItsHeadOnceIntoTheSharedWindow) {
  ruvx::frmInfo& info = ruvx::frmInfo::Shared();
  info.SetText("");
  ruvx::QuickSummaryInputs run;
  run.Id = "A";
  run.ShownSlots = {1};
  run.Slots[1] = {100, 900, 1.5, 6, 700, 50};
  ruvx::AppendQuickSummary(run);
  ruvx::AppendQuickSummary(run);
  const QString text = info.Text();
  EXPECT_EQ(text.count("ID#----------"), 1);
  std::string line = ruvx::QuickSummaryRunLine(run);
  line.resize(line.size() - 2);  // the window keeps its own line breaks
  EXPECT_EQ(text.count(QString::fromStdString(line)), 2);
  EXPECT_TRUE(info.Check2->isChecked());
  EXPECT_TRUE(info.Check3->isChecked());
  EXPECT_TRUE(info.isVisible());
  info.hide();
  info.SetText("");
}

}  // namespace
