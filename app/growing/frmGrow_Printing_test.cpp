#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTimer>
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

#include "app/growing/ModelSettings.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/results/ProfitAnalysis.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmPrintGrowth.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/FlexGrid.h"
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
  // The output of a PDF tool of poppler-utils (scripts/install-deps) run on the written file.
  QString PdfTool(const QString& tool, QStringList arguments) const {
    QProcess process;
    process.start(tool, arguments << pdf() << (tool == "pdftotext" ? QStringList{"-"} : QStringList{}));
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString() << " did not run: install poppler-utils";
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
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

// The sample's daily grid printed: every page starts with the title line and its rule, and
// holds as many rows as fit under them; with every column ticked the font is made small enough
// for a row to stay on one line.
TEST_F(Printing, TheGridPrintoutFitsItsPagesWithAHeaderOnEach) {
  ruvx::SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  frmGrow* w;
  {
    ui::PromptScript script;
    // The samples from a copy: loading the document refreshes its results in the feedlot beside it.
    for (const char* name : {"Sample.RVX", "Sample.Dat", "Sample.Lst", "SampleFeedlot.mdb"})
      ASSERT_TRUE(QFile::copy(QString(RUVX_SOURCE_DIR "/data/samples/") + name, dir_.filePath(name))) << name;
    w = new frmGrow(main_, dir_.filePath("Sample.RVX"));
    w->Calculate->click();
    ASSERT_TRUE(script.messages().empty());
  }
  ruvx::SetSettingsFolder("");
  const int rows = w->ResultGrid->Rows() - 1;
  ASSERT_EQ(rows, 212);
  for (bool everyColumn : {false, true}) {
    SCOPED_TRACE(everyColumn ? "every column" : "the default columns");
    ruvx::frmPrintGrowth& dialog = ruvx::frmPrintGrowth::Shared();
    dialog.InputCell[0]->setText("0");
    QTimer::singleShot(0, &dialog, [&dialog, everyColumn] {
      if (everyColumn) dialog.Command1->click();
      dialog.Command3->click();
    });
    {
      ui::PromptScript script;
      Press(*w, 0, 1);
      EXPECT_TRUE(script.messages().empty());
    }

    QStringList pages = PdfTool("pdftotext", {"-layout"}).split('\f');
    while (!pages.isEmpty() && pages.last().trimmed().isEmpty()) pages.removeLast();
    ASSERT_GT(pages.size(), 1);
    // A row starts with its day and date; with every column a row takes more than one line.
    const QRegularExpression rowLine("^\\s*(\\d+)\\s+[A-Z][a-z][a-z]/\\d\\d/\\d\\d\\s");
    int perPage = 0, printed = 0, expectedDay = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
      SCOPED_TRACE("page " + std::to_string(p + 1));
      QStringList lines = pages[p].split('\n');
      while (!lines.isEmpty() && lines.first().trimmed().isEmpty()) lines.removeFirst();
      ASSERT_GE(lines.size(), 2);
      // The header: the title lines, then the rule.
      const qsizetype rule = lines.indexOf(QRegularExpression("^\\s*-{10,}"));
      ASSERT_GT(rule, 0);
      const QString title = lines.mid(0, rule).join(' ');
      EXPECT_TRUE(title.trimmed().startsWith("DOF")) << title.toStdString();
      EXPECT_TRUE(title.contains("SBW, kg")) << title.toStdString();
      EXPECT_EQ(title.contains("YG"), everyColumn) << title.toStdString();
      int onPage = 0;
      for (const QString& line : lines) {
        const QRegularExpressionMatch m = rowLine.match(line);
        if (!m.hasMatch()) continue;
        EXPECT_EQ(m.captured(1).toInt(), expectedDay++);  // the days in order, none lost
        ++onPage;
      }
      if (p == 0) perPage = onPage;
      if (p + 1 < pages.size()) {
        EXPECT_EQ(onPage, perPage);
      }
      printed += onPage;
    }
    EXPECT_EQ(printed, rows);
    EXPECT_EQ(pages.size(), (rows + perPage - 1) / perPage);
    if (!everyColumn) {
      EXPECT_LT(perPage, 50) << "a landscape page of 10-point lines holds fewer than 52";
    }
  }
}

TEST_F(Printing, HeadingsArePrintedInABoldFace) {
  frmGrow* w = Open();
  ui::PromptScript script;
  Press(*w, 0, 0);
  ASSERT_TRUE(script.messages().empty());
  const QString fonts = PdfTool("pdffonts", {});
  // One face for the headings, one for the rest, both embedded.
  int bold = 0, regular = 0;
  for (const QString& line : fonts.split('\n').mid(2)) {
    const QString name = line.section(' ', 0, 0);
    if (name.isEmpty()) continue;
    ++(name.contains("Bold") ? bold : regular);
  }
  EXPECT_EQ(bold, 1) << fonts.toStdString();
  EXPECT_EQ(regular, 1) << fonts.toStdString();
  EXPECT_TRUE(PdfTool("pdftotext", {}).contains("***** DIET *****"));
}

}  // namespace
