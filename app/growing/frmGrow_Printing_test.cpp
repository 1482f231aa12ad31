#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiSubWindow>
#include <QProcess>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardItemModel>
#include <QTableView>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

#include "app/growing/ModelSettings.h"
#include "app/growing/TestSamples.h"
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
  // The pages announced are the pages printed, with either font.
  const QRegularExpression question("^The report will have  (\\d+) pages\\. Do you want to proceed\\?$");
  for (bool small : {false, true}) {
    SCOPED_TRACE(small ? "small font" : "large font");
    w->Check15[3]->setChecked(small);
    QFile::remove(pdf());
    {
      ui::PromptScript script;
      script.answer(ui::Answer::No);
      Press(*w, 1, 0);
      ASSERT_EQ(script.messages().size(), 1u);
      EXPECT_TRUE(question.match(script.messages()[0]).hasMatch()) << script.messages()[0].toStdString();
      EXPECT_EQ(Pages(), -1);
    }
    ui::PromptScript script;
    script.answer(ui::Answer::Yes);
    Press(*w, 1, 0);
    ASSERT_EQ(script.messages().size(), 1u);
    const int announced = question.match(script.messages()[0]).captured(1).toInt();
    EXPECT_GE(announced, 3) << "three blocks at least";
    EXPECT_EQ(Pages(), announced);
  }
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

// The quick summary stays above the other windows: the question of its Return button is its own,
// so that it opens above the summary rather than under it.
TEST_F(Printing, TheQuickSummarysReturnAsksAboveTheSummary) {
  ruvx::QuickSummaryInputs run;
  run.Id = "A";
  run.ShownSlots = {1};
  run.Slots[1] = {100, 900, 1.5, 6, 700, 50};
  ruvx::AppendQuickSummary(run);
  QPointer<ruvx::frmInfo> summary = &ruvx::frmInfo::Shared();
  ASSERT_TRUE(summary->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  ui::PromptScript script;
  script.answer(ui::Answer::No);
  summary->Command1->click();
  ASSERT_EQ(script.messages(), std::vector<QString>{"Do you want to save the information?"});
  EXPECT_EQ(script.last().message.owner.data(), summary.data());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(summary.isNull());
}

// The sample's daily grid printed: every page starts with the title line and its rule, and
// holds as many rows as fit under them; with every column ticked the font is made small enough
// for a row to stay on one line.
TEST_F(Printing, TheGridPrintoutFitsItsPagesWithAHeaderOnEach) {
  ruvx::SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  const ruvx::TestSamples samples;
  ASSERT_TRUE(samples.ready());
  frmGrow* w;
  {
    ui::PromptScript script;
    w = new frmGrow(main_, samples.document());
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
      ASSERT_GE(lines.size(), 4);
      // The header: the heading with the page, the document, the title lines, then the rule.
      EXPECT_TRUE(lines[0].trimmed().startsWith("*** Growth Simulation ***")) << lines[0].toStdString();
      EXPECT_TRUE(lines[0].contains(QRegularExpression(QString("Page:\\s*%1$").arg(p + 1)))) << lines[0].toStdString();
      EXPECT_TRUE(lines[1].contains(QRegularExpression("Document: .*Sample\\.RVX\\s+ID: Steers, pen 12")))
          << lines[1].toStdString();
      const qsizetype rule = lines.indexOf(QRegularExpression("^\\s*-{10,}"));
      ASSERT_GT(rule, 2);
      const QString title = lines.mid(2, rule - 2).join(' ');
      EXPECT_TRUE(title.trimmed().startsWith("DOF")) << title.toStdString();
      // Titles whole, not cut to their columns' designed widths.
      for (const char* whole : {"ME, Mcal/kg", "SBW, kg", "DMI, kg/d"}) EXPECT_TRUE(title.contains(whole)) << whole;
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

// Presses OK in the growth print selection as soon as it shows: the press that shows it is
// queued behind the menu command.
void OkWhenShown() {
  QTimer::singleShot(10, [] {
    ruvx::frmPrintGrowth& dialog = ruvx::frmPrintGrowth::Shared();
    if (dialog.isVisible())
      dialog.Command3->click();
    else
      OkWhenShown();
  });
}

// Each Report > Print item of the main window prints the sample's current document into a PDF
// whose text reads back, with the keyboard focus in the document and in another window (as right
// after a dialog closed, when a press sent to the focus was lost).
TEST_F(Printing, EveryReportPrintItemPrintsTheCurrentDocument) {
  ruvx::SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  const ruvx::TestSamples samples;
  ASSERT_TRUE(samples.ready());
  main_.show();
  frmGrow* w;
  {
    ui::PromptScript script;
    w = new frmGrow(main_, samples.document());
    w->Calculate->click();    // the growth grid and the reports
    w->CalculateDatabase();  // the individual management results
    ASSERT_TRUE(script.messages().empty()) << script.messages()[0].toStdString();
  }
  ruvx::SetSettingsFolder("");
  QWidget elsewhere;
  auto* box = new QLineEdit(&elsewhere);
  struct Case {
    QAction* item;
    QStringList expected;  // texts the PDF shows
  };
  const Case cases[] = {{main_.mReportPrintInput, {"GROWING/FINISHING ANIMALS", "***** DIET *****"}},
                        {main_.mReportPrintGrowth, {"*** Growth Simulation ***", "ME, Mcal/kg", "Sample.RVX"}},
                        {main_.mReportPrintReports, {"SUMMARY REPORT"}},
                        {main_.mReportPrintResults, {"*** Individual Management Report ***", "SampleFeedlot.mdb"}},
                        {main_.mReportPrintOptions, {}},
                        {main_.mReportPrintEconomics, {"***** ECONOMICAL PARAMETERS *****"}},
                        {main_.mReportPrintEnvironment, {"***** ENVIRONMENT *****", "Sample.Dat"}},
                        {main_.mnuReportPrintEconEnviron, {"***** ECONOMICAL PARAMETERS *****", "***** ENVIRONMENT *****"}}};
  for (bool focusElsewhere : {false, true}) {
    if (focusElsewhere) {
      elsewhere.show();
      elsewhere.activateWindow();
      QApplication::setActiveWindow(&elsewhere);
      box->setFocus();
    } else {
      w->SubWindow()->setFocus();
      w->Print->setFocus();
    }
    QCoreApplication::processEvents();
    for (const Case& c : cases) {
      SCOPED_TRACE(c.item->objectName().toStdString() + (focusElsewhere ? ", focus elsewhere" : ""));
      QFile::remove(pdf());
      // The growth print selection: its defaults, then OK once it shows.
      if (c.item == main_.mReportPrintGrowth) OkWhenShown();
      ui::PromptScript script;
      script.answer(ui::Answer::Yes);  // the page question of the individual report
      c.item->trigger();
      QCoreApplication::processEvents();
      EXPECT_EQ(script.messages().size(), c.item == main_.mReportPrintResults ? 1u : 0u);
      ASSERT_GE(Pages(), 1);
      const QString text = PdfTool("pdftotext", {"-layout"});
      for (const QString& expected : c.expected) EXPECT_TRUE(text.contains(expected)) << expected.toStdString();
    }
  }
}

// ---- what the printouts show of the document in the window ----

// The sample (already calculated or not) and another document made from it: a group bought at
// 310 kg, fed 70 and 150 days on the sample's growing and finishing diets, priced on shrunk weight.
class DocumentPrintouts : public Printing {
 protected:
  void SetUp() override {
    Printing::SetUp();
    ruvx::SetSettingsFolder(RUVX_SOURCE_DIR "/data");
    ASSERT_TRUE(samples_.ready());
  }
  void TearDown() override {
    ruvx::SetSettingsFolder("");
    Printing::TearDown();
  }
  frmGrow* OpenSample() {
    ui::PromptScript script;
    frmGrow* w = new frmGrow(main_, samples_.document());
    EXPECT_TRUE(script.messages().empty());
    return w;
  }
  QString OtherDocument() {
    const QString path = dir_.filePath("B.RVX");
    frmGrow* v = OpenSample();
    v->InputCell(1)->setText("310");
    v->InputCell(5)->setText("2");
    const char* rows[2][2] = {{"70", "2.8"}, {"150", "3.05"}};
    for (int p = 1; p <= 2; ++p) {
      v->FG1->SetTextMatrix(p, 1, rows[p - 1][0]);
      v->FG1->SetTextMatrix(p, 7, rows[p - 1][1]);
    }
    v->Check6[0]->setChecked(false);
    ui::PromptScript script;
    script.choose(path);
    v->SaveAs->click();
    EXPECT_TRUE(QFile::exists(path));
    return path;
  }
  static void LoadInto(frmGrow& w, const QString& path) {
    ui::PromptScript script;
    script.answer(ui::Answer::No).choose(path);  // not saving the document before
    w.Load->click();
    EXPECT_EQ(w.DocumentPath, path.toStdString());
  }
  // The text of one printout of the window's current document.
  QString Printed(frmGrow& w, int tab1, int tab2 = 0) {
    QFile::remove(pdf());
    ui::PromptScript script;
    Press(w, tab1, tab2);
    EXPECT_TRUE(script.messages().empty()) << script.messages()[0].toStdString();
    return Pages() < 1 ? QString() : PdfTool("pdftotext", {"-layout"});
  }
  // The NEm and NEg of each diet row of the inputs printout, with its ME: "ME NEm NEg".
  QStringList DietEnergies(frmGrow& w) {
    QStringList rows;
    const QRegularExpression row("^\\s*(\\d)\\s+\\d+\\s+\\d+\\s+[0-9.]+\\s+([0-9.]+)\\s+([0-9.]+)\\s+([0-9.]+)\\s+[0-9.]+\\s*$");
    for (const QString& line : Printed(w, 0, 0).split('\n')) {
      const QRegularExpressionMatch m = row.match(line);
      if (m.hasMatch()) rows << m.captured(2) + " " + m.captured(3) + " " + m.captured(4);
    }
    return rows;
  }

  ruvx::TestSamples samples_;
};

// The inputs printout works out NEm and NEg from the ME it prints, as Calculate does: before any
// run, after one, and after another document was loaded into the window.
TEST_F(DocumentPrintouts, TheInputsPrintoutShowsTheNetEnergiesOfItsME) {
  const QString other = OtherDocument();
  frmGrow* w = OpenSample();
  const QStringList sample = {"2.55 1.85 1.04", "2.80 2.09 1.23", "3.05 2.32 1.41"};
  EXPECT_EQ(DietEnergies(*w), sample);
  {
    ui::PromptScript script;
    w->Calculate->click();
    ASSERT_TRUE(script.messages().empty());
  }
  EXPECT_EQ(DietEnergies(*w), sample);
  LoadInto(*w, other);
  EXPECT_EQ(DietEnergies(*w), (QStringList{"2.80 2.09 1.23", "3.05 2.32 1.41"}));
}

// After a Load the window and its printouts hold no figure of the document before: no grid rows,
// no report, no end-point days, and the economics page's yield-grade limits of no run; Calculate
// then gives the loaded document's own. A new window prints no other window's run either.
TEST_F(DocumentPrintouts, ALoadLeavesNoResultsOfTheDocumentBefore) {
  const QString other = OtherDocument();
  frmGrow* w = OpenSample();
  {
    ui::PromptScript script;
    w->Calculate->click();
    ASSERT_TRUE(script.messages().empty());
  }
  ASSERT_EQ(w->ResultGrid->Rows(), 213);
  ASSERT_FALSE(w->ReportText().isEmpty());
  ASSERT_FALSE(w->DTFText->toPlainText().isEmpty());

  LoadInto(*w, other);
  EXPECT_EQ(w->ResultGrid->Rows(), 1);
  EXPECT_EQ(w->ResultGrid->TextMatrix(0, 5), "SBW, kg");
  EXPECT_TRUE(w->ReportText().isEmpty());
  EXPECT_TRUE(w->DTFText->toPlainText().isEmpty());
  // The grid printout has no day to print, the report printout no line of the sample's report.
  ruvx::frmPrintGrowth::Shared().InputCell[0]->setText("0");
  OkWhenShown();
  EXPECT_EQ(Printed(*w, 0, 1), QString());
  const QString report = Printed(*w, 0, 2);
  EXPECT_FALSE(report.contains("REPORT")) << report.toStdString();
  // On the shrunk-weight basis the page shows the limits of this window's run: none yet.
  const QString economics = Printed(*w, 2);
  EXPECT_TRUE(economics.contains("YG < 0.0, $/cwt SBW")) << economics.toStdString();
  EXPECT_TRUE(economics.contains("YG >= 0.0, $/cwt SBW")) << economics.toStdString();

  {
    ui::PromptScript script;
    w->Calculate->click();
    ASSERT_TRUE(script.messages().empty());
  }
  EXPECT_EQ(w->ResultGrid->Rows(), 1 + 71 + 150 + 1);  // days 0 to 221
  EXPECT_EQ(w->ResultGrid->TextMatrix(1, 5), "297.60");  // 310 kg full weight, shrunk
  EXPECT_FALSE(Printed(*w, 2).contains("YG < 0.0, $/cwt SBW"));

  // A new window, after this window's run: no limits of a run it did not make.
  frmGrow* fresh = Open();
  fresh->Check6[0]->setChecked(false);
  EXPECT_TRUE(Printed(*fresh, 2).contains("YG < 0.0, $/cwt SBW"));
}

// "Starting on DOF" and "Finishing on DOF" are days on feed: 50 to 100 prints those 51 days.
TEST_F(DocumentPrintouts, TheGridPrintoutPrintsTheDaysAskedFor) {
  frmGrow* w = OpenSample();
  {
    ui::PromptScript script;
    w->Calculate->click();
    ASSERT_TRUE(script.messages().empty());
  }
  ruvx::frmPrintGrowth& dialog = ruvx::frmPrintGrowth::Shared();
  QTimer::singleShot(0, &dialog, [&dialog] {
    // The dialog proposes the last day of the grid.
    EXPECT_EQ(dialog.InputCell[1]->text(), "211");
    dialog.InputCell[0]->setText("50");
    dialog.InputCell[1]->setText("100");
    dialog.Command3->click();
  });
  const QString text = Printed(*w, 0, 1);
  const QRegularExpression rowLine("^\\s*(\\d+)\\s+[A-Z][a-z][a-z]/\\d\\d/\\d\\d\\s");
  QList<int> days;
  for (const QString& line : text.split('\n'))
    if (const QRegularExpressionMatch m = rowLine.match(line); m.hasMatch()) days << m.captured(1).toInt();
  ASSERT_EQ(days.size(), 51);
  EXPECT_EQ(days.first(), 50);
  EXPECT_EQ(days.last(), 100);
}

// The economics page names each unit as the window's captions do, in metric and English units
// and on either price basis.
TEST_F(Printing, TheEconomicsPageNamesTheUnitsOfTheWindowsCaptions) {
  frmGrow* w = Open();
  for (bool metric : {true, false}) {
    for (bool carcass : {true, false}) {
      SCOPED_TRACE(std::string(metric ? "metric" : "English") + (carcass ? ", carcass" : ", live weight"));
      w->Unit[metric ? 0 : 1]->click();
      w->Check6[0]->setChecked(carcass);
      QFile::remove(pdf());
      Press(*w, 2);
      const QString text = PdfTool("pdftotext", {"-layout"});
      const QString caption = w->LabelCell(30)->text();  // "Select, $/kg or lb carcass" or "... BW"
      const QString mass = metric ? "kg" : "lb";
      const QString basis = caption.endsWith("carcass") ? "carcass" : "SBW";
      EXPECT_EQ(caption.endsWith("carcass"), carcass) << caption.toStdString();
      for (const QString& label : {"Select price, $/" + mass + " " + basis, "Choice price, $/" + mass + " " + basis,
                                   "Sale SBW, $/" + mass + " " + basis, "Purchase, $/" + mass})
        EXPECT_TRUE(text.contains(label)) << label.toStdString() << "\n" << text.toStdString();
      EXPECT_FALSE(text.contains("$/cwt " + QString(carcass ? "SBW" : "carcass"))) << text.toStdString();
      // The interest rates as the window labels them.
      for (int label : {25, 26}) {
        const QString rate = w->LabelCell(label)->text();
        ASSERT_TRUE(rate.endsWith(", %/year")) << rate.toStdString();
        EXPECT_TRUE(text.contains(rate)) << rate.toStdString();
      }
    }
  }
}

// Cancel in the dialog that asks for a PDF file (a system without printers) is a cancel: no
// message, nothing printed, and the next page of a batch does not ask again.
TEST_F(Printing, CancelInThePdfDialogIsACancel) {
  frmGrow* w = Open();
  ui::ProgramPrinter().setOutputFileName(QString());
  {
    ui::PromptScript script;
    script.choose("");
    Press(*w, 2);
    EXPECT_EQ(script.asked().size(), 1u);
    EXPECT_TRUE(script.messages().empty());
  }
  {
    ui::PromptScript script;
    script.choose("");
    main_.mnuReportPrintEconEnviron->trigger();
    EXPECT_EQ(script.asked().size(), 1u) << "asked once for the batch";
    EXPECT_TRUE(script.messages().empty());
    EXPECT_FALSE(ruvx::BatchPrinting);
  }
  // The next printout asks again and prints.
  ui::PromptScript script;
  script.choose(pdf());
  Press(*w, 2);
  EXPECT_TRUE(script.messages().empty());
  EXPECT_EQ(Pages(), 1);
}

}  // namespace
