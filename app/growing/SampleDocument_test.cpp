// The sample document and the files it names, run as a user runs them: its Calculate reaches
// the end points it asks for without a question, each window computes with its own units, the
// sensitivity columns and the discount boxes give a whole summary report.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTemporaryDir>
#include <functional>

#include "app/exchange/frmImpExp.h"
#include "app/growing/DocumentFile.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/PeriodGrid.h"
#include "app/allocation/ResultViews.h"
#include "app/growing/TestSamples.h"
#include "app/growing/frmGrow.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "app/shell/frmStatus.h"
#include "app/shell/TestHome.h"
#include "app/shell/TestStatusUser.h"
#include "app/shell/frmRUVX.h"
#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

const QString kSamples = RUVX_SOURCE_DIR "/data/samples";

// The sample group: steers bought in October, three feeding periods of a receiving, a growing
// and a finishing diet, fed to Select, low Choice and a yield grade of 3.5, priced on carcass.
void FillSampleGroup(frmGrow& w) {
  w.InputCell(9)->setText("Steers, pen 12");
  w.InputCell(0)->setText("Oct/06/2026");
  w.InputCell(48)->setText("8");
  w.InputCell(1)->setText("280");
  w.InputCell(2)->setText("530");
  w.InputCell(10)->setText("118");
  w.Option13[1]->setChecked(true);
  w.Check5[0]->setChecked(true);
  w.Check5[2]->setChecked(true);
  w.InputCell(5)->setText("3");
  w.SetAnimalDietGrid(false);
  const char* rows[3][8] = {{"56", "120", "5", "1.1", "2", "100", "2.55", "0.14"},
                            {"42", "119", "5.5", "1.1", "2", "100", "2.8", "0.15"},
                            {"112", "118", "6", "1", "2", "100", "3.05", "0.17"}};
  struct Feed {
    const char *name, *share, *cost;
  };
  const std::vector<std::vector<Feed>> feeds = {
      {{"Corn silage", "50", "0.09"}, {"Alfalfa hay", "45", "0.16"}, {"Supplement", "5", "0.40"}},
      {{"Corn silage", "40", "0.09"}, {"Alfalfa hay", "15", "0.16"}, {"Cracked corn", "40", "0.17"},
       {"Supplement", "5", "0.40"}},
      {{"Corn silage", "12", "0.09"}, {"Alfalfa hay", "5", "0.16"}, {"Cracked corn", "78", "0.17"},
       {"Supplement", "5", "0.40"}}};
  for (int p = 1; p <= 3; ++p) {
    for (int c = 1; c <= 8; ++c) w.FG1->SetTextMatrix(p, c, rows[p - 1][c - 1]);
    long slot = 1;
    for (const Feed& f : feeds[static_cast<size_t>(p - 1)])
      ruvx::StoreFeed(w.PeriodFeeds, p, slot++, f.name, f.share, f.cost);
  }
  // The files beside the document, named without a folder.
  w.QORDAFileName = "Sample.Lst";
  w.InputCell(21)->setText("Sample.Dat");
  w.Check13->setChecked(true);
  w.Check9->setChecked(true);
  w.Check10->setChecked(true);
  // Economics: prices in $/kg, the sale prices per kg of carcass.
  w.Check6[0]->setChecked(true);
  w.InputCell(22)->setText("2.00");
  w.InputCell(30)->setText("2.90");
  w.InputCell(36)->setText("3.00");
  w.InputCell(37)->setText("2.00");
  w.InputCell(57)->setText("2.10");
  w.InputCell(39)->setText("3.5");
  w.InputCell(58)->setText("500");
  for (int i = 0; i < 5; ++i) w.Check7[static_cast<size_t>(i)]->setChecked(i < 3);
  for (int i = 3; i < 6; ++i) w.Check6[static_cast<size_t>(i)]->setChecked(true);
  w.Option4[1]->setChecked(true);
  w.Check4->setChecked(true);
  w.Check3->setChecked(true);
  w.InputCell(56)->setText("2");
  w.InputCell(35)->setText("0");
  w.InputCell(55)->setText("4");
  w.InputCell(34)->setText("20");
  w.InputCell(3)->setText("270");
  w.InputCell(4)->setText("430");
  w.InputCell(31)->setText("15");
  w.InputCell(32)->setText("20");
  w.Option1[0]->setChecked(true);
  // The sample feedlot beside it, for the Individual Management tab.
  w.InputCell(40)->setText("SampleFeedlot.mdb");
}

class SampleDocument : public ruvx::SampleWindowTest {
 protected:
  // The shipped sample in a new window; a question asked while it loads fails the test.
  frmGrow* OpenSample() {
    ui::PromptScript script;
    auto* w = new frmGrow(main_, samples_.document());
    EXPECT_TRUE(script.messages().empty()) << script.messages()[0].toStdString();
    return w;
  }
  // One Calculate; returns the questions it asked. `answers` answer them in turn.
  static std::vector<QString> Calculate(frmGrow& w, std::vector<ui::Answer> answers = {}) {
    ui::PromptScript script;
    for (ui::Answer a : answers) script.answer(a);
    w.Calculate->click();
    return script.messages();
  }
  // The report's lines without the title stamps, which hold the present time.
  static QStringList ReportLines(const frmGrow& w) {
    QStringList lines = w.ReportText().split("\r\n");
    for (QString& line : lines)
      if (line.contains("-*-*-")) line.truncate(line.indexOf("-*-*-") + 30);
    return lines;
  }
  static QStringList MainSection(const frmGrow& w) {
    QStringList lines = ReportLines(w);
    const qsizetype start = lines.indexOf(QRegularExpression(".*SUMMARY REPORT.*"));
    const qsizetype end = lines.indexOf(QRegularExpression(".*PROFIT ANALYSIS.*"));
    return lines.mid(start, end - start);
  }

  QTemporaryDir dir_;
};

// The shipped document is the one the sample group makes; RUVX_WRITE_SAMPLE=1 writes it anew.
TEST_F(SampleDocument, IsCurrentAndLoadsWithTheFilesBesideIt) {
  frmGrow* w;
  {
    ui::PromptScript quiet;
    w = new frmGrow(main_);
  }
  FillSampleGroup(*w);
  const QString made = dir_.filePath("Sample.RVX");
  {
    ui::PromptScript script;
    script.choose(made);
    w->Save->click();
  }
  const QString sample = kSamples + "/Sample.RVX";
  auto contents = [](const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  };
  if (qgetenv("RUVX_WRITE_SAMPLE") == "1") {
    QFile::remove(sample);
    ASSERT_TRUE(QFile::copy(made, sample));
  }
  EXPECT_EQ(contents(sample), contents(made));

  frmGrow* v = OpenSample();
  EXPECT_EQ(v->InputCell(9)->text(), "Steers, pen 12");
  // The ration-information and environment files are found beside the document.
  EXPECT_EQ(QString::fromStdString(v->QORDAFileName), samples_.filePath("Sample.Lst"));
  ASSERT_EQ(v->QORDAList->count(), 3);
  EXPECT_EQ(v->QORDAList->item(2)->text(), "Finisher");
  EXPECT_EQ(v->InputCell(21)->text(), samples_.filePath("Sample.Dat"));
  EXPECT_EQ(v->InputCell(40)->text(), samples_.filePath("SampleFeedlot.mdb"));
  EXPECT_TRUE(v->Option5[0]->isChecked());
  EXPECT_EQ(v->FG2->TextMatrix(1, 1), "-4");
  EXPECT_EQ(v->FG2->TextMatrix(12, 8), "2");
  EXPECT_EQ(v->FG1->TextMatrix(3, 1), "112");
  EXPECT_EQ(v->PeriodFeeds[3](1, 3), "Cracked corn");
}

TEST_F(SampleDocument, SaveKeepsTheNamesOfTheFilesBesideIt) {
  auto contents = [](const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
  };
  frmGrow* w = OpenSample();
  {
    ui::PromptScript script;
    w->Save->click();
    EXPECT_EQ(script.messages(),
              std::vector<QString>{"File '" + samples_.document() + "' has been saved successfully"});
  }
  // The document still names its files by the names it was loaded with, so that it and its
  // files can move together.
  EXPECT_EQ(contents(samples_.document()), contents(kSamples + "/Sample.RVX"));

  // Saved into another folder, those names would lead nowhere: the paths the window holds.
  const QString elsewhere = dir_.filePath("Pen 12.RVX");
  {
    ui::PromptScript script;
    script.choose(elsewhere);
    w->SaveAs->click();
  }
  const ruvx::DocumentReading moved = ruvx::ReadDocumentFile(elsewhere.toStdString());
  ASSERT_FALSE(moved.error);
  EXPECT_EQ(moved.data.text(5), samples_.filePath("Sample.Lst").toStdString());
  EXPECT_EQ(moved.data.text(30), samples_.filePath("Sample.Dat").toStdString());
  EXPECT_EQ(moved.data.text(91), samples_.filePath("SampleFeedlot.mdb").toStdString());
}

QByteArray Contents(const QString& path) {
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
  return f.readAll();
}

// A file is named by its bytes: in a folder whose name is not plain ASCII the files beside the
// document are found, and Save, or Save As into the same folder, writes the names back as the
// document held them.
TEST_F(SampleDocument, ItsFilesAreFoundAndItsNamesKeptInAnyFolder) {
  for (const char* folder : {"gw pens", "gw São", "gw Ферма"}) {
    ruvx::TestSamples samples(QDir::tempPath() + "/" + QString::fromUtf8(folder) + "-XXXXXX");
    ASSERT_TRUE(samples.ready());
    for (bool saveAs : {false, true}) {
      SCOPED_TRACE(std::string(folder) + (saveAs ? ", Save As" : ", Save"));
      frmGrow* w;
      {
        ui::PromptScript script;
        w = new frmGrow(main_, samples.document());
        EXPECT_TRUE(script.messages().empty()) << script.messages()[0].toStdString();
      }
      EXPECT_EQ(QString::fromStdString(w->QORDAFileName), samples.filePath("Sample.Lst"));
      EXPECT_EQ(w->QORDAList->count(), 3);
      EXPECT_EQ(w->FG2->TextMatrix(1, 1), "-4");
      EXPECT_EQ(w->InputCell(40)->text(), samples.filePath("SampleFeedlot.mdb"));
      const QString target = saveAs ? samples.filePath("Copy.RVX") : samples.document();
      {
        ui::PromptScript script;
        if (saveAs) script.choose(target);
        (saveAs ? w->SaveAs : w->Save)->click();
        EXPECT_EQ(script.messages(), std::vector<QString>{"File '" + target + "' has been saved successfully"});
      }
      EXPECT_EQ(Contents(target), Contents(kSamples + "/Sample.RVX"));
    }
  }
}

// Saved into another folder the names must be paths: one the document's 8-bit characters hold is
// written so and found again; one they do not hold is refused in words, never written as "?".
TEST_F(SampleDocument, ANameTheDocumentCannotHoldIsRefusedAtSave) {
  for (const char* folder : {"gw São", "gw Ферма"}) {
    SCOPED_TRACE(folder);
    ruvx::TestSamples samples(QDir::tempPath() + "/" + QString::fromUtf8(folder) + "-XXXXXX");
    ASSERT_TRUE(samples.ready());
    frmGrow* w;
    {
      ui::PromptScript quiet;
      w = new frmGrow(main_, samples.document());
    }
    const QString elsewhere = dir_.filePath("Pen 12.RVX");
    QFile::remove(elsewhere);
    ui::PromptScript script;
    script.choose(elsewhere);
    w->SaveAs->click();
    const bool held = std::string(folder) == "gw São";
    ASSERT_EQ(script.messages().size(), 1u);
    if (!held) {
      EXPECT_EQ(script.messages()[0], "The document was not saved: the name of the QORDA information file holds \"" +
                                          samples.filePath("Sample.Lst") +
                                          "\"; the document keeps 8-bit characters only, and 'Ф' is not one of them.");
      EXPECT_FALSE(QFile::exists(elsewhere));
      EXPECT_EQ(QString::fromStdString(w->DocumentPath), samples.document());
      continue;
    }
    EXPECT_EQ(script.messages()[0], "File '" + elsewhere + "' has been saved successfully");
    const ruvx::DocumentReading moved = ruvx::ReadDocumentFile(elsewhere.toStdString());
    ASSERT_FALSE(moved.error);
    EXPECT_EQ(moved.data.text(5), samples.filePath("Sample.Lst").toLatin1().toStdString());
    frmGrow* v;
    {
      ui::PromptScript quiet;
      v = new frmGrow(main_, elsewhere);
      EXPECT_TRUE(quiet.messages().empty()) << quiet.messages()[0].toStdString();
    }
    EXPECT_EQ(v->QORDAList->count(), 3);
    EXPECT_EQ(v->FG2->TextMatrix(1, 1), "-4");
  }
}

// A document opens whole or says what it lacks: loaded into a window that holds the sample, a
// document whose files are not beside it, or that names no ration file, leaves nothing of the
// sample's files in the window, and its Save writes its own names back.
TEST_F(SampleDocument, ALoadedDocumentKeepsNothingOfTheFilesOfTheOneBefore) {
  QTemporaryDir other, shortened;
  const QByteArray sample = Contents(kSamples + "/Sample.RVX");
  const QString alone = other.filePath("Alone.RVX"), unnamed = other.filePath("Unnamed.RVX");
  // Beside the third, the ration file and an environment file of ten months.
  const QString tenMonths = shortened.filePath("Sample.RVX");
  QByteArray months = Contents(kSamples + "/Sample.Dat");
  months.truncate(months.indexOf("\"5\",\"13\""));
  for (const auto& [path, text] :
       {std::pair{alone, sample}, std::pair{unnamed, QByteArray(sample).replace("\"Sample.Lst\"", "\"\"")},
        std::pair{tenMonths, sample}, std::pair{shortened.filePath("Sample.Dat"), months},
        std::pair{shortened.filePath("Sample.Lst"), Contents(kSamples + "/Sample.Lst")}}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  const QString environmentGone = "The monthly environment file 'Sample.Dat' was not found.";
  const struct {
    QString document;
    std::vector<QString> said;
    std::string rationFile;
  } cases[] = {
      {alone, {"The QORDA information file 'Sample.Lst' was not found.", environmentGone}, "Sample.Lst"},
      {unnamed, {environmentGone}, ""},
      {tenMonths,
       {"The monthly environment file '" + shortened.filePath("Sample.Dat") +
        "' cannot be used: the file ends before item 82 (Nov, Tc, oC); it should hold 97 items, the units flag and "
        "twelve months of eight values. Nothing of it was used."},
       shortened.filePath("Sample.Lst").toStdString()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.document.toStdString());
    frmGrow* w = OpenSample();
    ASSERT_EQ(w->QORDAList->count(), 3);
    ASSERT_EQ(ruvx::DataSourceOf(w->Adodc1->ConnectionString), samples_.filePath("SampleFeedlot.mdb").toStdString());
    const QByteArray before = Contents(c.document);
    w->Check32->setChecked(true);  // an option no document holds
    w->NeedsCalculation = true;
    ruvx::PendingFilePath = c.document.toStdString();
    {
      ui::PromptScript script;
      w->Load->click();
      EXPECT_EQ(script.messages(), c.said);
    }
    EXPECT_FALSE(w->Check32->isChecked());
    EXPECT_FALSE(w->NeedsCalculation);
    EXPECT_EQ(w->QORDAFileName, c.rationFile);
    if (c.document == tenMonths) {
      EXPECT_EQ(w->QORDAList->count(), 3);  // its own ration file, found beside it
      EXPECT_EQ(w->FG2->TextMatrix(1, 1), "");
      continue;
    }
    ASSERT_EQ(w->QORDAList->count(), 1);
    EXPECT_EQ(w->QORDAList->item(0)->text(), "Not available");
    EXPECT_FALSE(w->QORDAList->isEnabled());
    EXPECT_FALSE(w->QORDAGroupNames.hasElements());
    for (int m = 1; m <= 12; ++m) EXPECT_EQ(w->FG2->TextMatrix(m, 1), "") << m;  // no months of the sample's file
    EXPECT_EQ(ruvx::DataSourceOf(w->Adodc1->ConnectionString), "");  // no results of the sample's database
    EXPECT_EQ(w->Adodc1->RecordCount(), 0);
    {
      ui::PromptScript script;
      w->Save->click();
      EXPECT_EQ(script.messages(), std::vector<QString>{"File '" + c.document + "' has been saved successfully"});
    }
    EXPECT_EQ(Contents(c.document), before);
  }
}

// Edits of the environment grid that no file keeps are asked about when the document is saved or
// closed: Yes writes them into the environment file, No lets them go (and is not asked again),
// Cancel keeps the document as it was.
TEST_F(SampleDocument, EnvironmentGridEditsAreAskedAboutAtSaveAndClose) {
  const QString environment = samples_.filePath("Sample.Dat");
  const QByteArray asShipped = Contents(environment), document = Contents(samples_.document());
  const QString question = "The monthly environment grid was changed and the environment file '" + environment +
                           "' does not hold the changes. Do you want to save them to it?";
  frmGrow* w = OpenSample();
  w->FG2->SetTextMatrix(1, 1, "-25");
  w->FG2->SetTextMatrix(1, 6, "30");
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Cancel);
    w->Save->click();
    ASSERT_EQ(script.messages(), std::vector<QString>{question});
    EXPECT_EQ(script.last().message.buttons, ui::Buttons::YesNoCancel);
  }
  EXPECT_EQ(Contents(environment), asShipped);
  {
    ui::PromptScript script;
    script.answer(ui::Answer::No);
    w->Save->click();
    EXPECT_EQ(script.messages().size(), 2u);  // the question, then the document saved
  }
  EXPECT_EQ(Contents(environment), asShipped);
  {
    ui::PromptScript script;
    w->Save->click();  // not asked again
    EXPECT_EQ(script.messages().size(), 1u);
  }
  w->FG2->SetTextMatrix(2, 1, "-20");
  {
    ui::PromptScript script;
    script.answer(ui::Answer::Yes).answer(ui::Answer::Yes);
    w->SubWindow()->close();
    ASSERT_EQ(script.messages().size(), 3u);
    EXPECT_EQ(script.messages()[0], "Do you want to quit this simulation?");
    EXPECT_EQ(script.messages()[1], question);
    EXPECT_EQ(script.messages()[2], "File '" + environment + "' has been saved successfully");
  }
  // Reopened, the document shows the months as they were typed.
  frmGrow* v = OpenSample();
  EXPECT_EQ(v->FG2->TextMatrix(1, 1), "-25");
  EXPECT_EQ(v->FG2->TextMatrix(1, 6), "30");
  EXPECT_EQ(v->FG2->TextMatrix(2, 1), "-20");
  EXPECT_EQ(Contents(samples_.document()), document);
}

// An empty temperature is a value not given: it stays empty through unit switches, and Calculate
// refuses it in either units.
TEST_F(SampleDocument, AnEmptyTemperatureIsRefusedAtCalculateInEitherUnits) {
  for (bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "metric, there and back");
    frmGrow* w = OpenSample();
    if (english) w->Option5[1]->setChecked(true);
    w->FG2->SetTextMatrix(11, 1, "");
    w->FG2->SetTextMatrix(12, 1, "");
    if (!english) {
      w->Option5[1]->setChecked(true);
      w->Option5[0]->setChecked(true);
    }
    EXPECT_EQ(w->FG2->TextMatrix(11, 1), "");
    EXPECT_EQ(Calculate(*w), std::vector<QString>{"Environment information is not correct"});
  }
}

TEST_F(SampleDocument, CalculateReachesSelectChoiceAndTheYieldGradeWithoutAQuestion) {
  frmGrow* w = OpenSample();
  EXPECT_TRUE(Calculate(*w).empty());
  // A sound document raises no model warning: no warnings window opens.
  for (const ruvx::frmInfo* info : w->findChildren<ruvx::frmInfo*>())
    EXPECT_FALSE(info->isVisible()) << info->Text().toStdString();
  const auto& ctx = ruvx::SimulationContext;
  EXPECT_EQ(ctx.DailySBW.ubound(), 211);  // day 0, the 56 + 42 + 112 fed days and the day after
  // Select before the yield grade before low Choice, each within the periods.
  EXPECT_GT(ctx.EndPointDay(1), 100);
  EXPECT_GT(ctx.EndPointDay(3), ctx.EndPointDay(1));
  EXPECT_GT(ctx.EndPointDay(2), ctx.EndPointDay(3));
  EXPECT_LT(ctx.EndPointDay(2), 210);
  EXPECT_EQ(w->SSTab2->currentIndex(), 2);  // the report shows

  // The economics are those of a feedlot, not of a windfall: modest margins.
  const QStringList lines = ReportLines(*w);
  const qsizetype margin = lines.indexOf(QRegularExpression("^Annual margin for all costs, %.*"));
  ASSERT_GE(margin, 0);
  for (const QString& figure : lines[margin].mid(33).split(' ', Qt::SkipEmptyParts)) {
    EXPECT_GT(figure.toDouble(), -15) << lines[margin].toStdString();
    EXPECT_LT(figure.toDouble(), 20) << lines[margin].toStdString();
  }
  EXPECT_TRUE(w->ReportText().contains("***** PROFIT ANALYSIS ($/hd) FOR: Choice USDA *****"));
  // The growth report's first period holds the 56 days entered; day 0 is the state bought.
  EXPECT_TRUE(lines.contains(QRegularExpression("^  1    56 .*")));
}

// Loading a document runs the allocation on the database it names: one that someone made to
// call the engine's tokenizer at an address of its choosing is refused with a message.
TEST_F(SampleDocument, ADocumentNamingAHostileDatabaseLoadsWithAMessage) {
  frmGrow* w = OpenSample();
  w->Option1[1]->setChecked(true);  // feed requirement
  w->Check31->setChecked(true);     // "Always compute feed fed and cost for each pen?"
  {
    ui::PromptScript script;
    script.choose(samples_.document());
    w->Save->click();
  }
  const std::string database = samples_.filePath("SampleFeedlot.mdb").toStdString();
  {
    db::Database d = db::Database::Open(database);
    d.execute("UPDATE StoredQueries SET SQL = ? WHERE Name = ?",
              {std::string("SELECT fts3_tokenizer('x', X'4141414141414141')"), std::string("UpdateFeedFedAndCost")});
    d.execute("UPDATE StoredQueries SET SQL = ? WHERE Name = ?",
              {std::string("CREATE VIRTUAL TABLE boom USING fts3(a, tokenize=x)"), std::string("UpdateFeedFedCost")});
  }
  ui::PromptScript script;
  frmGrow* v = new frmGrow(main_, samples_.document());
  EXPECT_TRUE(v->Option1[1]->isChecked());
  EXPECT_EQ(script.messages(),
            std::vector<QString>{"The results of the allocation database '" + samples_.filePath("SampleFeedlot.mdb") +
                                 "' were not refreshed.\n\nThe function fts3_tokenizer is not one of the functions "
                                 "this program's queries use"});
  EXPECT_EQ(db::Database::Open(database).openRecordSet("SELECT Count(*) FROM Animal").field(0).toDouble(), 32);
}

// A database whose list of pens never ends: the load offers "Cancel" as the program does for
// any long statement, the user presses it, and the document opens with the database named.
TEST_F(SampleDocument, ADocumentWhoseDatabaseNeverAnswersOpensWhenTheUserCancels) {
  const std::string database = samples_.filePath("SampleFeedlot.mdb").toStdString();
  {
    db::Database d = db::Database::Open(database);
    ASSERT_EQ(d.execute("UPDATE StoredQueries SET SQL = ? WHERE Name = 'SelectPen'",
                        {std::string("SELECT * FROM Pen WHERE PenID IN (SELECT PenID FROM Animal) AND (WITH RECURSIVE "
                                     "c(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM c) SELECT count(*) FROM c) > 0 "
                                     "ORDER BY PenID")}),
              1);
  }
  main_.show();
  ruvx::LongStatementWatch watch;
  ruvx::test::StatusWindowUser user;
  ui::PromptScript script;
  frmGrow* w = new frmGrow(main_, samples_.document());
  EXPECT_EQ(user.presses, 1);
  EXPECT_EQ(user.clicksLost, 0) << "the click on Cancel did not reach it";
  EXPECT_TRUE(w->isVisible());
  EXPECT_EQ(w->DocumentPath, samples_.document().toStdString());
  EXPECT_EQ(script.messages(),
            std::vector<QString>{"The results of the allocation database '" + samples_.filePath("SampleFeedlot.mdb") +
                                 "' were not refreshed.\n\nThe database statement was cancelled"});
  EXPECT_FALSE(ruvx::frmStatus::IsLoaded());
}

TEST_F(SampleDocument, EachWindowComputesWithItsOwnUnits) {
  frmGrow* a = OpenSample();
  ASSERT_TRUE(Calculate(*a).empty());
  const QStringList alone = MainSection(*a);
  const auto days = ruvx::SimulationContext.EndPointDay;

  // A second window of the same group switched to English computes the same group.
  frmGrow* b = OpenSample();
  b->Unit[1]->setChecked(true);
  EXPECT_FALSE(ruvx::MetricUnits);
  ASSERT_TRUE(Calculate(*b).empty());
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(ruvx::SimulationContext.EndPointDay(k), days(k)) << k;
  EXPECT_TRUE(b->ReportText().contains("Initial weight, lb"));

  // The first window, still metric, gives the figures it gave alone.
  ASSERT_TRUE(Calculate(*a).empty());
  EXPECT_EQ(MainSection(*a), alone);
  EXPECT_TRUE(a->ReportText().contains("Initial weight, kg"));
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(ruvx::SimulationContext.EndPointDay(k), days(k)) << k;

  // Dairy, implants, Holstein and ionophore of one window leave the other's run alone.
  b->Option6[1]->setChecked(true);
  b->Check5[0]->setChecked(false);
  b->Check5[1]->setChecked(true);
  b->Check5[2]->setChecked(false);
  ASSERT_TRUE(Calculate(*a).empty());
  EXPECT_EQ(MainSection(*a), alone);
}

// A price means what was typed: the same diet cost typed in $/lb and in $/kg costs the pen the
// same feed and leaves the same net return, to the cent.
TEST_F(SampleDocument, ADietCostTypedInEitherUnitsCostsTheSame) {
  auto figures = [&](bool english) {
    frmGrow* w = OpenSample();
    if (english) w->Unit[1]->setChecked(true);
    const QString cost = english ? "0.075" : QString::fromStdString(rt::NumberText(0.075 / w->ModelSettings(15)));
    for (int p = 1; p <= 3; ++p) w->FG1->SetTextMatrix(p, 8, cost);
    EXPECT_TRUE(Calculate(*w).empty());
    std::vector<std::string> lines;
    for (const QString& line : MainSection(*w))
      if (line.startsWith("Feed cost, $/hd") || line.startsWith("Net return, $/hd")) lines.push_back(line.toStdString());
    return lines;
  };
  const std::vector<std::string> metric = figures(false);
  ASSERT_EQ(metric.size(), 2u);
  EXPECT_EQ(figures(true), metric);
}

TEST_F(SampleDocument, SensitivityColumnsKeepTheSummaryWhole) {
  frmGrow* w = OpenSample();
  ASSERT_TRUE(Calculate(*w).empty());
  const QStringList plain = MainSection(*w);
  struct Case {
    const char* name;
    bool earlier, later;
    const char* head;
  };
  for (const Case& c : {Case{"-30 d", true, false, "Se  -30d   Ch- -30d   "},
                        Case{"+30 d", false, true, "Se  +30d   Ch- +30d   "},
                        Case{"both", true, true, "Se  -30d   Ch- -30d   Se  +30d   Ch- +30d   "}}) {
    SCOPED_TRACE(c.name);
    w->Check14[0]->setChecked(c.earlier);
    w->Check14[1]->setChecked(c.later);
    EXPECT_TRUE(Calculate(*w).empty());
    EXPECT_EQ(MainSection(*w), plain);
    const QStringList lines = ReportLines(*w);
    const qsizetype title = lines.indexOf(QRegularExpression(".*SENSITIVITY.*"));
    ASSERT_GE(title, 0);
    EXPECT_EQ(lines[title + 3], QString(34, ' ') + c.head);
    EXPECT_TRUE(lines.contains(QRegularExpression("^Annual turnover.*")));
    // Low Choice + 30 days lies past the periods: its column shows their last day, with a note.
    if (c.later) {
      EXPECT_TRUE(lines.contains(QRegularExpression(
          "^\\* Ch- \\+30d: day \\d+ lies after the last day of the growth periods; the column shows day 210\\.$")));
    }
  }

  // An end point the periods were too short for is forced to their last day, and its
  // sensitivity columns follow it instead of staying on day 0.
  w->FG1->SetTextMatrix(3, 1, "60");
  const std::vector<QString> asked = Calculate(*w, {ui::Answer::Yes, ui::Answer::OK});
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_TRUE(asked[0].startsWith("The length of the growth periods was not enought"));
  const QStringList lines = ReportLines(*w);
  EXPECT_TRUE(lines.contains(QRegularExpression("^Annual turnover.*")));
  EXPECT_FALSE(w->ReportText().contains("n/a")) << w->ReportText().toStdString();
  w->Check14[0]->setChecked(false);
  w->Check14[1]->setChecked(false);
}

// An end point on any day of a period gives the whole report: growth tables, feed efficiency,
// summary and profit table, without a question. The sample's periods hold days 1 to 56, 57 to
// 98 and 99 to 211 of the growth report, the days the daily grid feeds their diets. A period
// that holds only the end point's day shows that day's intake and gain, as the daily grid does.
TEST_F(SampleDocument, AnEndPointOnAnyDayOfAPeriodGivesCompleteReports) {
  struct Case {
    const char* what;
    const char* backgroundDays;  // "" leaves the background lot unticked
    const char* period2;         // days entered for period 2
    int oneDay;                  // the day of a one-day row; 0 when there is none
  };
  const Case cases[] = {{"background lot on the last day of period 2", "98", "42", 0},
                        {"background lot on the first day of period 3", "99", "42", 99},
                        {"background lot on the first day of period 2", "57", "42", 57},
                        {"background lot in the middle of period 3", "120", "42", 0},
                        {"Select on the first day of period 3", "", "108", 165}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmGrow* w = OpenSample();
    w->Check7[3]->setChecked(*c.backgroundDays != 0);
    if (*c.backgroundDays) w->InputCell(38)->setText(c.backgroundDays);
    w->FG1->SetTextMatrix(2, 1, c.period2);
    const std::vector<QString> asked = Calculate(*w);
    EXPECT_TRUE(asked.empty()) << asked[0].toStdString();
    const QString report = w->ReportText();
    for (const char* part : {"GROWTH REPORT", "ADJUSTED FEED EFFICIENCY REPORT", "SUMMARY REPORT",
                             "***** PROFIT ANALYSIS ($/hd) FOR: Choice USDA *****", "Annual turnover"})
      EXPECT_TRUE(report.contains(part)) << part;
    EXPECT_FALSE(report.contains("n/a")) << report.toStdString();
    // Every growth table holds its end point's days, period by period.
    const QStringList lines = ReportLines(*w);
    const QRegularExpression row("^\\s*\\d+\\s+(\\d+)\\s");
    const QRegularExpression total("^Total\\s+(\\d+)\\s");
    int days = 0, tables = 0;
    for (const QString& line : lines) {
      if (const QRegularExpressionMatch m = total.match(line); m.hasMatch()) {
        EXPECT_EQ(days, m.captured(1).toInt()) << line.toStdString();
        days = 0;
        ++tables;
      } else if (const QRegularExpressionMatch r = row.match(line); r.hasMatch() && line.size() == 88) {
        days += r.captured(1).toInt();
      }
    }
    EXPECT_EQ(tables, *c.backgroundDays ? 4 : 3);
    if (c.oneDay) {
      const qsizetype one = lines.indexOf(QRegularExpression("^  \\d     1 .*"));
      ASSERT_GE(one, 0);
      const QStringList f = lines[one].split(' ', Qt::SkipEmptyParts);
      EXPECT_EQ(f[2], w->ResultGrid->TextMatrix(c.oneDay + 1, 6)) << "the day's intake";
      EXPECT_EQ(f[4], w->ResultGrid->TextMatrix(c.oneDay + 1, 5)) << "the day's weight";
      EXPECT_EQ(f[5], w->ResultGrid->TextMatrix(c.oneDay + 1, 9)) << "the day's gain";
      EXPECT_EQ(f[11], w->ResultGrid->TextMatrix(c.oneDay + 1, 41)) << "the day's feed cost";
    }
  }
}

// "Cost, $/d" of the daily grid is the day's intake at the diet's cost per kg of dry matter (the
// sample's 0.14, 0.15 and 0.17 $/kg for days 0 to 56, 57 to 98 and 99 on), in either units.
TEST_F(SampleDocument, TheDailyCostColumnIsTheIntakeAtTheDietsCost) {
  for (bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "metric");
    frmGrow* w = OpenSample();
    if (english) w->Unit[1]->click();
    ASSERT_TRUE(Calculate(*w).empty());
    EXPECT_EQ(w->ResultGrid->TextMatrix(0, 41), "Cost, $/d");
    const auto& ctx = ruvx::SimulationContext;
    ASSERT_EQ(w->ResultGrid->Rows(), 213);
    for (int day = 0; day <= 211; ++day) {
      const double cost = day <= 56 ? 0.14 : day <= 98 ? 0.15 : 0.17;
      EXPECT_EQ(w->ResultGrid->TextMatrix(day + 1, 41), QString::number(ctx.DailyDMI(day) * cost, 'f', 2)) << day;
    }
    // The whole feeding: the days' costs add up to the summary's feed cost to Select.
    double sum = 0;
    for (int day = 0; day <= ctx.EndPointDay(1); ++day) sum += w->ResultGrid->TextMatrix(day + 1, 41).toDouble();
    const qsizetype feed = ReportLines(*w).indexOf(QRegularExpression("^Feed cost, \\$/hd.*"));
    ASSERT_GE(feed, 0);
    // Each day was rounded to the cent.
    EXPECT_NEAR(sum, ReportLines(*w)[feed].mid(33, 9).toDouble(), 0.005 * (ctx.EndPointDay(1) + 1));
  }
}

// "Compute carcass discounts ?" (Check3) switches the carcass-weight discount and "Compute
// yield grade discounts ?" (Check4) the yield-grade discount, with the sample's carcasses below
// the minimum weight and its yield grades above the greatest desired one.
TEST_F(SampleDocument, EachDiscountBoxSwitchesItsOwnDiscount) {
  frmGrow* w = OpenSample();
  w->InputCell(3)->setText("400");   // minimum carcass weight above every carcass of the run
  w->InputCell(55)->setText("2.5");  // greatest desired yield grade below the grades reached
  w->InputCell(56)->setText("1");
  struct Case {
    bool carcass, yieldGrade;
  };
  for (const Case& c : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string("carcass ") + (c.carcass ? "ticked" : "clear") + ", yield grade " +
                 (c.yieldGrade ? "ticked" : "clear"));
    w->Check3->setChecked(c.carcass);
    w->Check4->setChecked(c.yieldGrade);
    ASSERT_TRUE(Calculate(*w).empty());
    const QStringList lines = ReportLines(*w);
    auto figures = [&](const char* label) {
      const qsizetype row = lines.indexOf(QRegularExpression(QString("^") + label + ".*"));
      EXPECT_GE(row, 0) << label;
      QList<double> values;
      for (const QString& f : lines[row].mid(33).split(' ', Qt::SkipEmptyParts)) values << f.toDouble();
      return values;
    };
    for (double d : figures("Carcass weight discount, \\$/hd")) EXPECT_EQ(d > 0, c.carcass) << d;
    for (double d : figures("Yield grade discount, \\$/hd")) EXPECT_EQ(d > 0, c.yieldGrade) << d;
  }
}

// A number box holding text that is no number is named, caption and tab, in one message, and
// nothing runs: read as 0, a purchase price of "two" gave a purchase of $0.00/hd. An empty box
// keeps its meaning (a trucking cost of 0).
TEST_F(SampleDocument, LettersInANumberBoxAreNamedAndNothingRuns) {
  struct Case {
    const char* what;
    std::function<void(frmGrow&)> type;
    bool database;  // the Individual Management tab's Calculate
    QString message;
    int tab;  // the tab shown afterwards
  };
  const QString end = ", which is not a number.";
  const Case cases[] = {
      {"economics", [](frmGrow& w) { w.InputCell(22)->setText("two"); }, false,
       "\"Purchase, $/kg or lb BW\" on the Economics tab holds \"two\"" + end, 2},
      {"sale price", [](frmGrow& w) { w.InputCell(36)->setText("3.00 $"); }, false,
       "\"Low Choice, $/kg or lb carcass (Sale price)\" on the Economics tab holds \"3.00 $\"" + end, 2},
      {"animal", [](frmGrow& w) { w.InputCell(1)->setText("280 kg"); }, false,
       "\"iBW, kg\" on the Group Management > Inputs tab holds \"280 kg\"" + end, 0},
      {"period grid", [](frmGrow& w) { w.FG1->SetTextMatrix(2, 3, "five"); }, false,
       "\"BCS\" of period 2 on the Group Management > Inputs tab holds \"five\"" + end, 0},
      {"database run, economics", [](frmGrow& w) { w.InputCell(26)->setText("nine"); }, true,
       "\"Interest rate on feed, %/year\" on the Economics tab holds \"nine\"" + end, 2},
      {"database run, its own box", [](frmGrow& w) { w.Text4->setText("all"); }, true,
       "\"Relative DMI, %\" on the Individual Management > Simulation Settings > Type tab holds \"all\"" + end, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmGrow* w = OpenSample();
    w->SSTab1->setCurrentIndex(4);
    c.type(*w);
    ui::PromptScript script;
    if (c.database)
      w->CalculateDatabase();
    else
      w->Calculate->click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], c.message);
    EXPECT_TRUE(w->ReportText().isEmpty()) << "no report";
    EXPECT_FALSE(ruvx::frmStatus::IsLoaded()) << "no database run";
    EXPECT_EQ(w->SSTab1->currentIndex(), c.tab) << "the box is shown";
  }

  frmGrow* w = OpenSample();
  w->InputCell(23)->setText("");
  EXPECT_TRUE(Calculate(*w).empty());
  EXPECT_TRUE(w->ReportText().contains("SUMMARY REPORT"));
}

// Open, Save as, the database and export dialogs, Re-create and the PDF dialog start in the
// folder of the document the user works in, not in three different places.
TEST_F(SampleDocument, FileDialogsStartInTheDocumentsFolder) {
  frmGrow* w = OpenSample();
  const QString folder = QFileInfo(samples_.document()).absolutePath();
  ui::ProgramPrinter().setOutputFormat(QPrinter::PdfFormat);
  ui::ProgramPrinter().setOutputFileName(QString());  // no printer: the PDF dialog asks
  {
    ui::PromptScript script;
    for (int i = 0; i < 6; ++i) script.choose("");  // every dialog cancelled
    main_.mFileOpen_Click();
    w->SaveAs->click();
    w->OpenDatabaseFile();
    main_.mnurecreatemdb_Click();
    ruvx::frmImpExp& exchange = ruvx::frmImpExp::Open(w->InputCell(40)->text().toStdString(), false);
    exchange.Export->click();
    exchange.close();
    w->SSTab1->setCurrentIndex(2);
    w->Print->click();
    int dialogs = 0;
    for (const auto& asked : script.asked()) {
      if (asked.kind != ui::PromptScript::Kind::File) continue;
      ++dialogs;
      EXPECT_EQ(asked.file.initialFolder, folder) << asked.file.title.toStdString();
    }
    EXPECT_EQ(dialogs, 6);
    EXPECT_TRUE(script.messages().empty()) << "a cancel is a cancel";
  }
  ui::EndPrintJob();
  ruvx::frmStatus::Unload();
}

}  // namespace
