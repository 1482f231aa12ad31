/*
 * Tests how a growing/finishing window saves, loads, converts and refuses its documents, working
 * through real widgets and real files in a temporary folder. A test opens windows under one main
 * window, fills boxes or grids, clicks Save, SaveAs or Load, and then compares messages, file
 * bytes, captions and the document path. Dialogs and message boxes are answered by a
 * ui::PromptScript, which has to be in scope with its answers queued before the click that raises
 * them. The pending path, the settings folder and the unit flag are program-wide state, so the
 * fixture resets the first two around each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "app/growing/DocumentFile.h"
#include "app/growing/EnvironmentFile.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/frmGrow.h"
#include "app/shell/Helpers.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/db/Database.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmGrow;

// Gives each test its own temporary folder and main window. Windows made by Open() stay among the
// main window's MDI children until the fixture ends, so a test with several Open() calls has all
// those windows open at once.
class DocumentWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    // The pending path and the static ShowImplantStrategies outlive a fixture. Left set by an
    // earlier test, a path could be taken by the next window as a document to load.
    ruvx::PendingFilePath.clear();
    frmGrow::ShowImplantStrategies = nullptr;
    ruvx::SetSettingsFolder(RUVX_SOURCE_DIR "/data");
  }
  void TearDown() override {
    ruvx::SetSettingsFolder("");
    ruvx::PendingFilePath.clear();
  }
  // Builds a window, loading `pending` when one is given, and keeps the messages raised during
  // construction in asked_. The script lives just for this call, so later clicks need a script of
  // their own, and each Open() replaces what the last one left in asked_.
  frmGrow* Open(const QString& pending = {}) {
    ui::PromptScript script;
    auto* w = new frmGrow(main_, pending);
    asked_ = script.messages();
    return w;
  }
  // Returns the file's raw bytes. EXPECT is used because gtest's ASSERT macros cannot stand in a
  // function that returns a value; a file that cannot be opened marks the test as failed and
  // yields no bytes.
  static QByteArray Contents(const QString& path) {
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
  }
  // WriteOnly truncates, so old contents are replaced, and the QFile closes at the end of the
  // call, which puts the bytes on disk before the caller goes on. A failed ASSERT leaves this
  // helper but does not stop the test that called it.
  static void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  // Saves an unnamed window under `path` through the scripted save dialog.
  static void SaveAs(frmGrow& w, const QString& path) {
    // The path must carry its extension and name no existing file. Otherwise the success message
    // would name another path, or an overwrite question would come first and the check of the
    // single message would fail.
    ui::PromptScript script;
    script.choose(path);
    w.Save->click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], "File '" + path + "' has been saved successfully");
  }
  // Index 0 is the entry for the file used last.
  QString RecentFile(int i) const { return main_.mnuRecentFileName[static_cast<size_t>(i)]->data().toString(); }

  // Members are built in the order they are declared and destroyed in reverse: the test home
  // stands before the main window exists and is still there when that window goes.
  ruvx::TestHome home_;
  QTemporaryDir dir_;
  std::vector<QString> asked_;
  // Makes the QApplication exist before main_ is constructed. SetUp() runs after all members are
  // built, so its own call would come too late for a member that is a widget.
  struct App {
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::frmRUVX main_;
};

// A group of steers: three feeding periods of two feeds each.
void FillSampleGroup(frmGrow& w) {
  // The periods box gets its 3 before SetAnimalDietGrid runs, and the grid cells and feeds are
  // filled after that call, so they go into a grid laid out for three periods.
  w.InputCell(9)->setText("Steers, pen 12");
  w.InputCell(0)->setText("Oct/06/2026");
  w.InputCell(48)->setText("8");
  w.InputCell(1)->setText("280");
  w.InputCell(2)->setText("560");
  w.InputCell(10)->setText("118");
  w.Option13[1]->setChecked(true);
  w.Check5[2]->setChecked(true);
  w.InputCell(5)->setText("3");
  w.SetAnimalDietGrid(false);
  // Indexed by period, feed and item: name, percentage of the ration, price. The percentages of a
  // period add up to 100, and the prices agree with column 8 of the rows below: period 1 gives
  // 0.55 x 0.09 + 0.45 x 0.16 = 0.1215, entered as 0.12.
  const char* feeds[3][2][3] = {{{"Corn silage", "55", "0.09"}, {"Alfalfa hay", "45", "0.16"}},
                                {{"Corn silage", "40", "0.09"}, {"Cracked corn", "60", "0.17"}},
                                {{"Cracked corn", "82", "0.17"}, {"Corn silage", "18", "0.09"}}};
  const char* rows[3][8] = {{"56", "120", "5", "1.1", "2", "100", "2.55", "0.12"},
                            {"42", "119", "5.5", "1.1", "2", "100", "2.8", "0.14"},
                            {"98", "118", "6", "1", "2", "100", "3.05", "0.16"}};
  // Grid rows, grid columns, periods, items and feeds count from 1 while the arrays count from 0,
  // hence the -1 on each array index. Row 0 of the grid belongs to no period.
  for (int p = 1; p <= 3; ++p) {
    for (int c = 1; c <= 8; ++c) w.FG1->SetTextMatrix(p, c, rows[p - 1][c - 1]);
    for (int k = 1; k <= 2; ++k)
      for (int item = 1; item <= 3; ++item) w.PeriodFeeds[static_cast<size_t>(p)](item, k) = feeds[p - 1][k - 1][item - 1];
  }
  w.Check6[0]->setChecked(true);
  w.Check7[1]->setChecked(true);
  w.InputCell(36)->setText("3.10");
  w.Option1[0]->setChecked(true);
}

TEST_F(DocumentWindow, SaveWritesTheWholeDocumentAndJoinsTheRecentFiles) {
  frmGrow* w = Open();
  const QString path = dir_.filePath("New.RVX");
  {
    ui::PromptScript script;
    script.choose(path);
    w->Save->click();
    // asked() lists file dialogs and message boxes together in the order they came, here the
    // dialog and then the success message; messages() would hold the latter alone.
    ASSERT_EQ(script.asked().size(), 2u);
    const ui::FileRequest& dialog = script.asked()[0].file;
    EXPECT_EQ(dialog.kind, ui::FileRequest::Kind::Save);
    EXPECT_EQ(dialog.title, "Save RUVX File");
    EXPECT_EQ(dialog.filter, "All Files (*.*)|*.*|RVX Files(*.RVX)|*.RVX");
    // The index counts from 1, so 2 picks the RVX entry of the two filter pairs.
    EXPECT_EQ(dialog.filterIndex, 2);
    EXPECT_EQ(script.last().message.text, "File '" + path + "' has been saved successfully");
    EXPECT_EQ(script.last().message.icon, ui::Icon::Information);
  }
  EXPECT_EQ(w->DocumentPath, path.toStdString());
  // A new window: 5 periods of 2 feed slots.
  EXPECT_EQ(Contents(path).count("\r\n"), 175);
  // The file opens with the document kind, followed by the version 1.0.30 as three records of
  // their own. Tests further down replace exactly these lines, so a change of version has to be
  // made there too.
  EXPECT_TRUE(Contents(path).startsWith("\"Growing\"\r\n1\r\n0\r\n30\r\n\"\"\r\n#TRUE#\r\n#TRUE#\r\n0\r\n"));
  EXPECT_EQ(RecentFile(0), path);

  // Save on a named document writes at once, no dialog, and hands the path over again.
  Write(path, "old");
  {
    ui::PromptScript script;
    w->Save->click();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.asked()[0].kind, ui::PromptScript::Kind::Message);
  }
  EXPECT_EQ(Contents(path).count("\r\n"), 175);
  EXPECT_EQ(RecentFile(0), path);
}

TEST_F(DocumentWindow, RefusedOverwriteAndCancelledSaveAsChangeNothing) {
  frmGrow* w = Open();
  const QString path = dir_.filePath("Taken.RVX");
  Write(path, "keep");
  {
    ui::PromptScript script;
    // The queued choice answers the save dialog, and the No answers the overwrite question that
    // follows it.
    script.choose(path).answer(ui::Answer::No);
    w->Save->click();
    ASSERT_EQ(script.messages().size(), 1u);
    EXPECT_EQ(script.messages()[0], "The file '" + path + "' already exists!\nDo you want to overwrite it?");
    // The second button is the default, so that pressing Enter at once does not overwrite the
    // file.
    EXPECT_EQ(script.last().message.defaultButton, 2);
    EXPECT_EQ(script.last().message.icon, ui::Icon::Question);
  }
  EXPECT_EQ(Contents(path), "keep");
  EXPECT_TRUE(w->DocumentPath.empty());

  const QString named = dir_.filePath("Named.RVX");
  SaveAs(*w, named);
  const QByteArray saved = Contents(named);
  {
    ui::PromptScript script;
    script.choose("");
    w->SaveAs->click();
    // A cancelled dialog ends the command without a word: no success message and no refusal.
    EXPECT_TRUE(script.messages().empty());
  }
  EXPECT_EQ(w->DocumentPath, named.toStdString());
  EXPECT_EQ(Contents(named), saved);
}

// A Save As that cannot write its file leaves the document as it was: its name, its caption
// and the file the next Save writes. A first Save that fails leaves the document unnamed.
TEST_F(DocumentWindow, ARefusedSaveAsLeavesTheDocumentAsItWas) {
  const QString readOnly = dir_.filePath("Locked.RVX");
  Write(readOnly, "locked");
  // Makes the target fail on opening, after the overwrite question has been answered with Yes.
  // POSIX lets root write in spite of these mode bits, so the case counts on an ordinary user.
  ASSERT_EQ(::chmod(readOnly.toLocal8Bit().constData(), 0444), 0);
  // A plain file takes the name that "Plain/Pen.RVX" needs for its folder, so creating that folder
  // must fail.
  Write(dir_.filePath("Plain"), "a file, not a folder");
  struct Case {
    const char* what;
    bool named;  // the document was saved before
    QString target;
    std::vector<ui::Answer> answers;  // to the overwrite question
  };
  const Case cases[] = {
      {"a read-only file", true, readOnly, {ui::Answer::Yes}},
      {"a folder that cannot be made", true, dir_.filePath("Plain/Pen.RVX"), {}},
      {"a read-only file, unsaved document", false, readOnly, {ui::Answer::Yes}},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmGrow* w = Open();
    // The round number gives each window a fresh file name; SaveAs() would otherwise meet the file
    // of the round before and get an overwrite question.
    const QString own = dir_.filePath(QString("Own%1.RVX").arg(round++));
    if (c.named) SaveAs(*w, own);
    const std::string path = w->DocumentPath;
    const QString caption = w->windowTitle();
    {
      ui::PromptScript script;
      script.choose(c.target);
      for (ui::Answer a : c.answers) script.answer(a);
      w->SaveAs->click();
      ASSERT_FALSE(script.messages().empty());
      // The last message is the one checked because the read-only cases raise the overwrite
      // question first, while the folder case goes straight to the failure.
      EXPECT_TRUE(script.messages().back().startsWith("The file '" + c.target + "' could not be saved."))
          << script.messages().back().toStdString();
    }
    EXPECT_EQ(w->DocumentPath, path);
    EXPECT_EQ(w->windowTitle(), caption);
    EXPECT_EQ(Contents(readOnly), "locked");
    // An unnamed document has no file of its own, so a further Save would open the dialog instead
    // of writing.
    if (!c.named) continue;
    // The next Save writes the document's own file, without a dialog.
    w->InputCell(9)->setText("Saved again");
    {
      ui::PromptScript script;
      w->Save->click();
      EXPECT_EQ(script.messages(), std::vector<QString>{"File '" + own + "' has been saved successfully"});
    }
    EXPECT_TRUE(Contents(own).contains("Saved again"));
  }
  ::chmod(readOnly.toLocal8Bit().constData(), 0644);
}

// Save As over the template, by any path to it, or over a database that a window has open (its
// Database box names it, with no connection open meanwhile) would leave a document where the
// database stood: refused in words before the overwrite question, every file as it was.
TEST_F(DocumentWindow, SaveAsRefusesTheTemplateAndTheDatabasesTheWindowsHaveOpen) {
  const std::string templ = ruvx::TemplateDatabasePath();
  const QByteArray templateBytes = Contents(QString::fromStdString(templ));
  // Guards the comparison at the end: with empty bytes on both sides it would pass without proving
  // anything.
  ASSERT_FALSE(templateBytes.isEmpty());
  const QString link = dir_.filePath("Lot.mdb");
  // The refusal has to see that this other name leads to the template, yet its message quotes the
  // path as the user chose it.
  ASSERT_TRUE(QFile::link(QString::fromStdString(templ), link));
  const QString own = dir_.filePath("Big3000.mdb"), others = dir_.filePath("Herd.mdb");
  // The table gives each database contents of its own, so a document written over one would show
  // up in the byte comparison.
  db::Database::Create(own.toStdString()).execute("CREATE TABLE Pen (PenID INTEGER PRIMARY KEY)");
  db::Database::Create(others.toStdString()).execute("CREATE TABLE Pen (PenID INTEGER PRIMARY KEY)");
  const QByteArray ownBytes = Contents(own), othersBytes = Contents(others);

  frmGrow* w = Open();
  const QString document = dir_.filePath("Steers.RVX");
  SaveAs(*w, document);
  const QByteArray saved = Contents(document);
  w->InputCell(40)->setText(own);
  // This second window is never saved. The name in its box 40 is enough to protect the database
  // from a Save As in the first window.
  frmGrow* other = Open();
  other->InputCell(40)->setText(others);

  const QString refusedTemplate = "' is the template database beside the program and cannot be written over. "
                                  "Choose another file.";
  const QString refusedOpen = "' is a database that a window of the program has open and cannot be written over. "
                              "Choose another file.";
  struct Case {
    const char* what;
    QString target;
    QString refusal;
  };
  const Case cases[] = {
      {"the template", QString::fromStdString(templ), refusedTemplate},
      {"a link to the template", link, refusedTemplate},
      {"the window's own database", own, refusedOpen},
      {"its own database by another path", dir_.path() + "/./" + QFileInfo(own).fileName(), refusedOpen},
      {"another window's database", others, refusedOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ui::PromptScript script;
    // The Yes is queued but must stay unused, since the refusal is expected as the single message.
    // If the overwrite question were asked after all, the Yes would let the write through and the
    // byte comparisons below would catch it too.
    script.choose(c.target).answer(ui::Answer::Yes);
    w->SaveAs->click();
    EXPECT_EQ(script.messages(), std::vector<QString>{"'" + c.target + c.refusal});
    EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
    EXPECT_EQ(w->DocumentPath, document.toStdString());
  }
  EXPECT_EQ(Contents(QString::fromStdString(templ)), templateBytes);
  EXPECT_EQ(Contents(own), ownBytes);
  EXPECT_EQ(Contents(others), othersBytes);
  EXPECT_EQ(Contents(document), saved);
}

TEST_F(DocumentWindow, SaveAsAddsTheExtensionAndNamesTheDocumentInTheCaption) {
  frmGrow* w = Open();
  struct Case {
    const char* typed;
    const char* saved;
  };
  // A name without an extension gets .RVX. One that has an extension keeps it as typed, whether it
  // is .rvx in small letters or something else such as .old.
  for (const Case& c : {Case{"Pen 7", "Pen 7.RVX"}, Case{"Pen 8.rvx", "Pen 8.rvx"}, Case{"Pen 9.old", "Pen 9.old"}}) {
    SCOPED_TRACE(c.typed);
    const QString saved = dir_.filePath(c.saved);
    {
      ui::PromptScript script;
      script.choose(dir_.filePath(c.typed));
      w->SaveAs->click();
      ASSERT_EQ(script.messages().size(), 1u);
      EXPECT_EQ(script.messages()[0], "File '" + saved + "' has been saved successfully");
    }
    EXPECT_TRUE(QFile::exists(saved));
    EXPECT_EQ(w->DocumentPath, saved.toStdString());
    // A path past 50 characters stands shortened, as wherever the temporary folder lies.
    const QString shown = saved.size() > 50 ? QString::fromStdString(ruvx::ShortenPath(saved.toStdString(), 50)) : saved;
    EXPECT_EQ(w->windowTitle(), "RUVX - Growing/Finishing Cattle (" + shown + ")");
  }
  // The overwrite question names the file with its extension.
  ui::PromptScript script;
  // Relies on the loop above having saved "Pen 7.RVX". The document is called "Pen 9.old" by then,
  // the last name of the loop, and the No must leave it so.
  script.choose(dir_.filePath("Pen 7")).answer(ui::Answer::No);
  w->SaveAs->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0],
            "The file '" + dir_.filePath("Pen 7.RVX") + "' already exists!\nDo you want to overwrite it?");
  EXPECT_EQ(w->DocumentPath, dir_.filePath("Pen 9.old").toStdString());
}

TEST_F(DocumentWindow, ADocumentSetsTheUnitsAndAnimalTypeOfItsWindow) {
  frmGrow* metric = Open();
  const QString path = dir_.filePath("Metric.RVX");
  SaveAs(*metric, path);
  frmGrow* w = Open();
  // Moves the window away from what the metric document holds, so that the checks below can pass
  // only if loading sets both choices back.
  w->Unit[1]->setChecked(true);
  w->Option6[1]->setChecked(true);
  // With a path pending, Load reads that file and no open dialog has to be scripted.
  ruvx::PendingFilePath = path.toStdString();
  {
    ui::PromptScript script;
    w->Load->click();
  }
  EXPECT_TRUE(w->Unit[0]->isChecked());
  EXPECT_TRUE(w->Option6[0]->isChecked());
  // OwnFlags() are the flags of this one window, which have to follow the option buttons that the
  // document set.
  EXPECT_TRUE(w->OwnFlags().MetricUnits);
  EXPECT_TRUE(w->OwnFlags().BeefCattle);
  EXPECT_FALSE(w->OwnFlags().DairyCattle);
  EXPECT_EQ(w->LabelCell(0)->text(), "iBW, kg");
  EXPECT_EQ(w->InputCell(1)->text(), metric->InputCell(1)->text());  // relabelled, not converted
}

TEST_F(DocumentWindow, ConvertedValuesAreStoredWholeAndShownRounded) {
  frmGrow* w = Open();
  // The price converts by 0.4536: 1.53 becomes 0.694008, shown as 0.69. If the shown text were
  // saved, switching back would give 0.69 / 0.4536 = 1.52.
  w->InputCell(22)->setText("1.53");
  w->FG1->SetTextMatrix(1, 8, "0.12");
  w->Unit[1]->setChecked(true);
  const QString path = dir_.filePath("English.RVX");
  SaveAs(*w, path);
  const QByteArray file = Contents(path);
  // The surrounding line ends make this match a whole record. InputValueText() gives the unrounded
  // value behind the box, and that is what belongs in the file.
  EXPECT_TRUE(file.contains("\r\n\"" + QByteArray::fromStdString(w->InputValueText(22)) + "\"\r\n"));
  EXPECT_FALSE(file.contains("\"0.69\""));

  frmGrow* v = Open(path);
  EXPECT_EQ(v->InputCell(22)->text(), "0.69");
  EXPECT_EQ(v->InputValueText(22), w->InputValueText(22));
  // The grid rounds as well: 0.12 x 0.4536 = 0.054432 is shown as 0.05. Converted back from the
  // shown text it would be 0.11, so the check of 0.12 below needs the stored value.
  EXPECT_EQ(v->FG1->TextMatrix(1, 8), "0.05");
  v->Unit[0]->setChecked(true);
  EXPECT_EQ(v->InputCell(22)->text(), "1.53");
  v->GetAnimalDietInfo();
  EXPECT_NEAR(v->PeriodDietCost(1), 0.12, 1e-12);
}

TEST_F(DocumentWindow, LongPathRetitlesTheWindow) {
  frmGrow* w = Open();
  QDir(dir_.path()).mkpath("a-rather-long-folder-name-for-the-caption");
  const QString path = dir_.filePath("a-rather-long-folder-name-for-the-caption/Steers.RVX");
  // The folder name has 41 characters and "/Steers.RVX" another 11, which makes 52 before the
  // temporary folder is counted, so the path is past the limit of 50 on any machine.
  ASSERT_GT(path.size(), 50);
  SaveAs(*w, path);
  EXPECT_TRUE(w->windowTitle().startsWith("RUVX - Growing/Finishing Cattle ("));
  EXPECT_TRUE(w->windowTitle().endsWith("/Steers.RVX)", Qt::CaseInsensitive));
}

TEST_F(DocumentWindow, ASavedDocumentLoadsBackWithoutQuestions) {
  frmGrow* w = Open();
  FillSampleGroup(*w);
  w->Unit[1]->setChecked(true);  // English: the boxes convert, the file keeps what the window shows
  w->Check18->setChecked(true);
  w->Option11[3]->setChecked(true);
  w->Option3[2]->setChecked(true);
  w->Text8->setText("1.05");
  const QString path = dir_.filePath("Group.RVX");
  SaveAs(*w, path);
  // Read after the switch to English, so these are the converted texts as shown, and the reopened
  // window has to show the same ones.
  const QString weight = w->InputCell(1)->text();
  const QString price = w->InputCell(36)->text();

  frmGrow* v = Open(path);
  // The text after << is evaluated only when the check fails, so asked_[0] is not touched while
  // the list is empty.
  EXPECT_TRUE(asked_.empty()) << asked_[0].toStdString();
  EXPECT_TRUE(ruvx::PendingFilePath.empty());
  EXPECT_EQ(v->DocumentPath, path.toStdString());
  EXPECT_FALSE(v->IsLoading);
  EXPECT_FALSE(ruvx::MetricUnits);
  EXPECT_TRUE(v->Unit[1]->isChecked());
  EXPECT_EQ(v->InputCell(1)->text(), weight);
  EXPECT_EQ(v->InputCell(9)->text(), "Steers, pen 12");
  EXPECT_TRUE(v->Option13[1]->isChecked());
  EXPECT_EQ(v->Check5[2]->checkState(), Qt::Checked);
  EXPECT_EQ(v->InputCell(5)->text(), "3");
  EXPECT_EQ(v->PeriodDays.ubound(), 3);
  // Three periods and the heading row.
  EXPECT_EQ(v->FG1->Rows(), 4);
  EXPECT_EQ(v->FG1->TextMatrix(3, 1), "98");
  EXPECT_EQ(v->FG1->TextMatrix(2, 3), "5.5");
  // Feed 1, item 1 of period 3 is feeds[2][0][0] in the sample group; the next line reads item 2
  // of feed 2 in period 2, which is feeds[1][1][1], the 60 percent of cracked corn.
  EXPECT_EQ(v->PeriodFeeds[3](1, 1), "Cracked corn");
  EXPECT_EQ(v->PeriodFeeds[2](2, 2), "60");
  EXPECT_EQ(v->Check7[1]->checkState(), Qt::Checked);
  EXPECT_EQ(v->InputCell(36)->text(), price);
  EXPECT_TRUE(v->Option1[0]->isChecked());
  // isEnabledTo() looks at the frame and its parents up to SSTab3 and leaves the state of SSTab3
  // itself out, so the result depends on what the click action did.
  EXPECT_TRUE(v->FrameGainProjection->isEnabledTo(v->SSTab3));  // Option1's click action ran
  EXPECT_TRUE(v->Option11[3]->isChecked());
  EXPECT_TRUE(v->Option3[2]->isChecked());
  EXPECT_FALSE(v->Option3[0]->isChecked());
  EXPECT_TRUE(v->Text5->isEnabledTo(v->SSTab3));  // Check18's click action ran
  EXPECT_EQ(v->Text8->text(), "1.05");
  EXPECT_TRUE(v->Option5[1]->isChecked());  // no environment file: English environment units
  EXPECT_EQ(RecentFile(0), path);
}

TEST_F(DocumentWindow, LoadAsksToSaveANamedDocumentThenOpensTheChosenFile) {
  frmGrow* w = Open();
  const QString first = dir_.filePath("First.RVX");
  SaveAs(*w, first);
  const QByteArray before = Contents(first);
  frmGrow* other = Open();
  other->InputCell(9)->setText("Heifers");
  const QString second = dir_.filePath("Second.RVX");
  SaveAs(*other, second);

  ui::PromptScript script;
  // Yes to saving, the save dialog cancelled, then the file to open.
  script.answer(ui::Answer::Yes).choose("").choose(second);
  w->InputCell(9)->setText("changed");
  w->Load->click();
  ASSERT_EQ(script.asked().size(), 3u);
  EXPECT_EQ(script.asked()[0].message.text, "Do you want to save this file?");
  EXPECT_EQ(script.asked()[2].file.title, "Open RUVX File");
  // The dialog starts in the folder of the window's document.
  EXPECT_EQ(script.asked()[2].file.initialFolder, QFileInfo(first).absolutePath());
  // The text "changed" never reached the first file, since the dialog that would have written it
  // was cancelled.
  EXPECT_EQ(Contents(first), before);
  EXPECT_EQ(w->DocumentPath, second.toStdString());
  EXPECT_EQ(w->InputCell(9)->text(), "Heifers");
  EXPECT_TRUE(w->windowTitle().contains("Second.RVX", Qt::CaseInsensitive));  // Save writes what it names

  // A cancelled open dialog changes nothing.
  ui::PromptScript cancel;
  cancel.answer(ui::Answer::No).choose("");
  w->Load->click();
  EXPECT_EQ(w->DocumentPath, second.toStdString());
}

TEST_F(DocumentWindow, RefusedAndDamagedFilesGiveTheirMessage) {
  frmGrow* w = Open();
  const QString good = dir_.filePath("Good.RVX");
  SaveAs(*w, good);
  QByteArray text = Contents(good);

  const QString upper = dir_.filePath("Upper.RVX");
  // The kind of document is compared with its case, so a head in capitals is refused like a
  // foreign file. The replacement works on a copy because QByteArray::replace changes the array it
  // is called on, and `text` is needed again below.
  Write(upper, QByteArray(text).replace("\"Growing\"", "\"GROWING\""));
  frmGrow* v = Open(upper);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], "The file you are trying to load is not for Growing/Finishing Cattle.");
  EXPECT_FALSE(v->IsLoading);
  EXPECT_TRUE(v->DocumentPath.empty());  // a Save asks for a name
  EXPECT_EQ(v->windowTitle(), "Growing/Finishing cattle (UNSAVED)");

  // Cut inside the period blocks: the head is in the window, then the message.
  const QString cut = dir_.filePath("Cut.RVX");
  QByteArray head = text.left(text.indexOf("\r\n\"Steers") >= 0 ? 0 : 0);
  int at = 0;
  // Each pass moves `at` behind one more line end, so the first 28 records are kept whole. Reading
  // then runs out at a record boundary, which gives "Input past end of file" rather than an error
  // about a broken value.
  for (int line = 0; line < 28; ++line) at = text.indexOf("\r\n", at) + 2;
  head = text.left(at);
  head.replace("\"\"\r\n\"", "\"Cut group\"\r\n\"");  // record 9, the first empty text after record 5
  Write(cut, head);
  frmGrow* c = Open(cut);
  ASSERT_EQ(asked_.size(), 1u);
  EXPECT_EQ(asked_[0], "The file '" + cut +
                           "' is not a RUVX file or is a wrong version.\n\n   Code:  62\n   Description: Input past end "
                           "of file\n   Source: RUVX");
  EXPECT_EQ(c->InputCell(9)->text(), "Cut group");
  EXPECT_FALSE(c->IsLoading);
  // A file that fails while being read must not join the recent files, even though its first
  // records reached the window.
  EXPECT_NE(RecentFile(0), cut);

  // A missing file, and plain noise.
  const QString noise = dir_.filePath("Noise.RVX");
  // The length is passed because the bytes end in a zero, at which a plain C string would stop.
  Write(noise, QByteArray("\x7f\x45\x4c\x46\x02\x01\x01\x00", 8));
  for (const QString& path : {dir_.filePath("Missing.RVX"), noise}) {
    frmGrow* m = Open(path);
    ASSERT_EQ(asked_.size(), 1u) << path.toStdString();
    EXPECT_TRUE(asked_[0].startsWith("The file you are trying to load") ||
                asked_[0].startsWith("The file '" + path + "' is not a RUVX file or is a wrong version."))
        << asked_[0].toStdString();
    EXPECT_FALSE(m->IsLoading);
  }
}

TEST_F(DocumentWindow, OlderFilesAreConvertedWithANotice) {
  frmGrow* w = Open();
  // Ticked before saving, so the current text holds a ticked Check34. If its record slipped into
  // the version-less file below, the box would load as ticked and the last checks would fail.
  w->Check34->setChecked(true);
  const QString good = dir_.filePath("Now.RVX");
  SaveAs(*w, good);
  const QByteArray text = Contents(good);

  struct Case {
    const char* version;
    const char* shown;
  };
  for (const Case& c : {Case{"1\r\n0\r\n31\r\n", "1.0.31"}}) {
    const QString path = dir_.filePath("Newer.RVX");
    // Swaps the version records 1, 0, 30 for 1, 0, 31 and leaves the rest alone. A version that
    // differs from the current one by a single step already brings the notice.
    Write(path, QByteArray(text).replace("\"Growing\"\r\n1\r\n0\r\n30\r\n", QByteArray("\"Growing\"\r\n") + c.version));
    Open(path);
    ASSERT_EQ(asked_.size(), 1u);
    EXPECT_EQ(asked_[0], QString("This file is being converted from version ") + c.shown +
                             " to current version. Please check all the inputs after conversion is done and save the "
                             "file.");
  }

  // A version-less file: records of later versions are absent and take a new window's values,
  // not what the window held before.
  ruvx::DocumentReading now = ruvx::ReadDocumentText(text.toStdString());
  ASSERT_FALSE(now.error);
  std::string old = "\"Growing\"\r\n";
  std::string full = ruvx::DocumentText(now.data, {0, 0, 69});
  // Drop records 2 to 4 and every record 0.0.69 lacks, by reading the current text's lines.
  std::vector<std::string> lines;
  // Splits at the CRLF pairs. A piece is kept when a line end follows it, so nothing is added for
  // the end of the text.
  for (size_t s = 0, e; (e = full.find("\r\n", s)) != std::string::npos; s = e + 2) lines.push_back(full.substr(s, e - s));
  // Starts behind the document kind and the three version records; the kind is already in `old`,
  // and the version is left out on purpose.
  size_t line = 4;
  for (const auto* table : {&ruvx::HeadRecords(), &ruvx::TailRecords()}) {
    for (const auto& spec : *table) {
      // A record stays when it was introduced no later than the version-less format.
      if (!(spec.from > ruvx::kVersionlessDocument)) old += lines[line] + "\r\n";
      // Advances for dropped records too, because `full` contains them and the index has to keep
      // step with the table.
      ++line;
    }
    // The period blocks stand between the head and tail records and are in neither table: five
    // periods of five lines each, copied unchanged.
    if (table == &ruvx::HeadRecords())
      for (int b = 0; b < 5 * 5; ++b) old += lines[line++] + "\r\n";
  }
  const QString versionless = dir_.filePath("Old.RVX");
  Write(versionless, QByteArray::fromStdString(old));
  frmGrow* v = Open();
  // Fills the window with values the file does not have, so that anything left over from before
  // the load would be seen.
  v->Check34->setChecked(true);
  v->InputCell(9)->setText("Heifers, pen 3");
  v->InputCell(10)->setText("131");
  ruvx::PendingFilePath = versionless.toStdString();
  ui::PromptScript script;
  v->Load->click();
  ASSERT_EQ(script.messages().size(), 1u);
  // Without version records the file counts as version 0.0.69.
  EXPECT_TRUE(script.messages()[0].startsWith("This file is being converted from version 0.0.69 to current"));
  EXPECT_EQ(v->InputCell(9)->text(), "");
  EXPECT_EQ(v->InputCell(10)->text(), "");
  EXPECT_EQ(v->Check34->checkState(), Qt::Unchecked);
  EXPECT_EQ(v->InputCell(5)->text(), "5");
}

// ---- what a user has is never lost ----

// A value the document cannot hold is named with its box at Save, and nothing is written or
// asked: a periods box that would not read back, a character beyond the document's 8-bit ones,
// a double quote (never turned into another character).
TEST_F(DocumentWindow, AValueTheDocumentCannotHoldIsNamedWithItsBox) {
  frmGrow* w = Open();
  const QString path = dir_.filePath("Pen.RVX");
  SaveAs(*w, path);
  const QByteArray saved = Contents(path);
  struct Case {
    QLineEdit* box;
    QString text;
    QString said;
  };
  const Case cases[] = {
      {w->InputCell(5), " 3",
       "\"Periods\" on the Group Management > Inputs tab holds \" 3\", which the document cannot "
       "read back as a number of periods."},
      {w->InputCell(9), "Ферма 1",
       "\"ID\" on the Group Management > Inputs tab holds \"Ферма 1\"; the document keeps 8-bit characters only, and "
       "'Ф' is not one of them."},
      {w->InputCell(9), "Pen \"12\"",
       "\"ID\" on the Group Management > Inputs tab holds \"Pen \"12\"\"; the document cannot keep a double quote "
       "in a text."},
      {w->InputCell(9), "São 1", ""},  // among the 8-bit characters: saved
  };
  // The order of the cases matters: the refused ones compare the file with `saved`, so the case
  // that does write it has to come last.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.toStdString());
    const QString was = c.box->text();
    c.box->setText(c.text);
    ui::PromptScript script;
    w->Save->click();
    ASSERT_EQ(script.messages().size(), 1u);
    if (c.said.isEmpty()) {
      EXPECT_EQ(script.messages()[0], "File '" + path + "' has been saved successfully");
      // The letter is stored as the single byte E3, not as UTF-8. The hex escape ends there
      // because the "o" after it is not a hex digit.
      EXPECT_TRUE(Contents(path).contains("\"S\xe3o 1\""));
    } else {
      EXPECT_EQ(script.messages()[0], "The document was not saved: " + c.said);
      EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
      EXPECT_EQ(Contents(path), saved);
    }
    // Puts the old text back, or a refused value would still be in its box at the next Save and be
    // reported instead of the value under test.
    c.box->setText(was);
  }
  // The feeds of a period are named by the period.
  w->PeriodFeeds[2](1, 1) = "Maïs \"doux\"";
  ui::PromptScript script;
  w->Save->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], "The document was not saved: the ration ingredients of period 2 holds \"Maïs "
                                  "\"doux\"\"; the document cannot keep a double quote in a text.");
}

TEST_F(DocumentWindow, AFileThatIsNotADocumentLeavesNothingBehindForLoadOrSave) {
  const QString refused = "The file you are trying to load is not for Growing/Finishing Cattle.";
  frmGrow* w = Open();
  w->InputCell(9)->setText("Steers");
  const QString document = dir_.filePath("Pen 12.RVX");
  SaveAs(*w, document);
  const QString caption = w->windowTitle();
  QByteArray exported;
  for (int row = 0; row < 2000; ++row) exported += "\"Pen 12\"," + QByteArray::number(row) + ",280.5\r\n";
  const QString text = dir_.filePath("feedlot_export.txt");
  Write(text, exported);

  // File > Open of the text export: refused at once, and no path is left pending.
  {
    ui::PromptScript script;
    script.choose(text);
    main_.mFileOpen_Click();
    EXPECT_EQ(script.messages(), std::vector<QString>{refused});
  }
  EXPECT_TRUE(ruvx::PendingFilePath.empty());
  // One window, the one opened by this test: the refused file has not left an empty second window
  // behind.
  EXPECT_EQ(main_.mdiArea->subWindowList().size(), 1);

  // The window's Load: it asks about saving its own document, then refuses the export and keeps
  // its name and caption.
  {
    ui::PromptScript script;
    // No skips saving the window's own document, and the export is then chosen in the open dialog.
    script.answer(ui::Answer::No).choose(text);
    w->Load->click();
    EXPECT_EQ(script.messages(), (std::vector<QString>{"Do you want to save this file?", refused}));
  }
  EXPECT_EQ(w->DocumentPath, document.toStdString());
  EXPECT_EQ(w->windowTitle(), caption);

  // Save writes the document the caption names, and leaves the export's bytes as they were.
  w->InputCell(9)->setText("Steers, moved");
  {
    ui::PromptScript script;
    w->Save->click();
    EXPECT_EQ(script.messages(), std::vector<QString>{"File '" + document + "' has been saved successfully"});
  }
  EXPECT_EQ(Contents(text), exported);
  EXPECT_TRUE(Contents(document).contains("\r\n\"Steers, moved\"\r\n"));
}

TEST_F(DocumentWindow, AUnitRoundTripSavesTheNumbersTheUserTyped) {
  // Boxes by their record in the document: weights, hip height, prices and a sale weight.
  const struct {
    int field, record;
    const char* typed;
  } boxes[] = {{1, 12, "280"},  {2, 18, "530"},  {4, 21, "906"},     {10, 24, "118"},
               {22, 46, "1.53"}, {36, 58, "3.07"}, {52, 23, "986.53"}, {58, 69, "500"}};
  frmGrow* w = Open();
  for (const auto& b : boxes) w->InputCell(b.field)->setText(b.typed);
  w->FG1->SetTextMatrix(1, 7, "2.55");
  w->FG1->SetTextMatrix(1, 8, "0.14");
  // To English and straight back. The box then shows 530.00 with two decimals, but the file has to
  // hold the "530" that was typed.
  w->Unit[1]->setChecked(true);
  w->Unit[0]->setChecked(true);
  EXPECT_EQ(w->InputCell(2)->text(), "530.00");
  const QString path = dir_.filePath("Round trip.RVX");
  SaveAs(*w, path);
  ruvx::DocumentReading saved = ruvx::ReadDocumentFile(path.toStdString());
  ASSERT_FALSE(saved.error);
  for (const auto& b : boxes) EXPECT_EQ(saved.data.text(b.record), b.typed) << "field " << b.field;
  // Compared exactly, without a tolerance: a round trip must bring back the same number, not one
  // close to it.
  EXPECT_EQ(saved.data.periods.at(0).me, 2.55);
  EXPECT_EQ(saved.data.periods.at(0).dietCost, 0.14);

  // Saved in English, opened again and switched back: the same numbers.
  w->Unit[1]->setChecked(true);
  {
    ui::PromptScript script;
    w->Save->click();
  }
  frmGrow* v = Open(path);
  // 530 / 0.4536 = 1168.43 after rounding. Going back from that shown text would give 529.999848,
  // so the file has to keep more than the box shows for the 530 below to come out.
  EXPECT_EQ(v->InputCell(2)->text(), "1168.43");
  v->Unit[0]->setChecked(true);
  {
    ui::PromptScript script;
    v->Save->click();
  }
  saved = ruvx::ReadDocumentFile(path.toStdString());
  ASSERT_FALSE(saved.error);
  EXPECT_EQ(saved.data.text(18), "530");
  for (const auto& b : boxes)
    EXPECT_EQ(ruvx::ToDouble(saved.data.text(b.record)), ruvx::ToDouble(b.typed)) << saved.data.text(b.record);
  EXPECT_EQ(saved.data.periods.at(0).me, 2.55);
  EXPECT_EQ(saved.data.periods.at(0).dietCost, 0.14);
}

TEST_F(DocumentWindow, AMissingEnvironmentFileIsNamedWhenTheDocumentOpensAndAtCalculate) {
  frmGrow* w = Open();
  FillSampleGroup(*w);
  const QString environment = dir_.filePath("Pen 12.Dat");
  ruvx::EnvironmentCells cells;
  for (auto& month : cells) month = {"10", "9", "60", "10", "8", "0", "0.5", "2"};
  ruvx::WriteEnvironmentFile(environment.toStdString(), true, cells);
  w->InputCell(21)->setText(environment);
  w->Check13->setChecked(true);
  w->Check9->setChecked(true);
  const QString path = dir_.filePath("Pen 12.RVX");
  SaveAs(*w, path);
  // Removed after the save, so the document names an environment file that existed when it was
  // written and is gone when it is opened.
  ASSERT_TRUE(QFile::remove(environment));

  frmGrow* v = Open(path);
  // The missing file is the single message and does not stop the load: the checks below find the
  // document's units and the file's name in place.
  EXPECT_EQ(asked_, std::vector<QString>{"The monthly environment file '" + environment + "' was not found."});
  EXPECT_TRUE(v->Option5[0]->isChecked());  // the document's metric units, not flipped to English
  EXPECT_EQ(v->FG2->TextMatrix(0, 1), "Tc, oC");
  EXPECT_EQ(v->InputCell(21)->text(), environment);
  ui::PromptScript script;
  v->Calculate->click();
  ASSERT_FALSE(script.messages().empty());
  // Calculate reports the environment file before anything else. Further messages may follow, so
  // the first one alone is compared.
  EXPECT_EQ(script.messages()[0],
            "Environment information is not correct. The monthly environment file '" + environment + "' was not found.");
}

}  // namespace
