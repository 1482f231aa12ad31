#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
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
  EXPECT_EQ(Pages(), 2);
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
  w->InputCell(5)->setText("abc");
  ui::PromptScript script;
  ruvx::BatchPrinting = true;
  Press(*w, 0, 0);
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(Pages(), 1);  // the basic inputs went out, the job ended
}

}  // namespace
