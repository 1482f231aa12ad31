/*
 * Drives the information window through its own buttons and public calls, then checks files,
 * captions, questions and layout. Each test works in the data folder of its home_. A PromptScript
 * plays the user: answers queued by choose and answer are used up in order, and asked() and
 * messages() keep what the window put to the user. Closed windows are deleted late, so tests of
 * closing call Flush before they look at the pointer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QRegularExpression>
#include <QToolButton>

#include "app/shell/TestHome.h"
#include "app/shell/frmInfo.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"
#include "platform/ui/Twips.h"

namespace {

using ruvx::frmInfo;
using ruvx::TestHome;

class InfoWindow : public ::testing::Test {
 protected:
  // The application object has to exist before the first widget is built, and the data folder
  // before the first notes file is written.
  void SetUp() override {
    ui::QtTestApp();
    QDir().mkpath(home_.dataFolder());
  }
  QString notes(const QString& name) const { return home_.dataFolder() + "/" + name; }
  // Makes an empty file, and empties one that is there already. It returns nothing because
  // ASSERT_TRUE can stand only in a void function.
  static void Touch(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  // An empty result stands both for an empty file and for one that cannot be opened.
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // WA_DeleteOnClose deletes through a posted event, and no event loop runs in these tests; this
  // delivers the waiting deletes at once.
  static void Flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  TestHome home_;
};

// With 0000 and 0001 taken, the counter stops at 0002. The content check covers the dated first
// line, the blank line after it, and the change from \n to \r\n in the text.
TEST_F(InfoWindow, AutoNamedSaveTakesTheNextFreeNotesFile) {
  Touch(notes("Notes0000.TXT"));
  Touch(notes("Notes0001.TXT"));
  frmInfo w;
  w.SetTitle("Notes editor");
  w.Check2->setChecked(true);
  w.SetText("First line\nSecond line");
  ui::PromptScript script;
  w.Command3->click();
  // Auto naming goes through with no dialog and no overwrite question.
  EXPECT_TRUE(script.asked().empty());

  const QString saved = notes("Notes0002.TXT");
  const QByteArray content = Read(saved);
  EXPECT_TRUE(QRegularExpression("^RUVX - InfoNotes \\(\\d\\d/[A-Z][a-z]{2}/\\d{4} \\d\\d:\\d\\d\\)\r\n\r\n"
                                 "First line\r\nSecond line\r\n$")
                  .match(QString::fromUtf8(content))
                  .hasMatch())
      << content.toStdString();
  EXPECT_EQ(w.windowTitle(), "Notes editor (..." + saved.right(20) + ")");
  // The 20 characters kept are a space, "Files/" and the 13 of "Notes0002.TXT", so the caption is
  // the same wherever the home folder lies.
  EXPECT_EQ(w.windowTitle(), "Notes editor (... Files/Notes0002.TXT)");
}

TEST_F(InfoWindow, AfterNotes9999ComesNotes10000) {
  // Every four-digit name has to be taken, since the search would stop at the first gap.
  for (int i = 0; i <= 9999; ++i) Touch(notes(QString("Notes%1.TXT").arg(i, 4, 10, QChar('0'))));
  EXPECT_EQ(frmInfo::NextAutoName(), notes("Notes10000.TXT"));
}

TEST_F(InfoWindow, SavesItselfPastThirtyTwoThousandCharacters) {
  frmInfo w;
  w.SetTitle("Calculation");
  // Exactly at the limit: 32000 is not more than kSelfSaveLength, so nothing is saved yet.
  w.SetText(QString(32000, 'a'));
  EXPECT_EQ(w.Text().size(), 32000);
  EXPECT_FALSE(w.Check2->isChecked());
  EXPECT_FALSE(QFile::exists(notes("Notes0000.TXT")));

  // The 32001st character tips it over. The save runs inside this call, so file, caption and
  // notice can be checked straight after it.
  w.Append("b");
  EXPECT_TRUE(w.Check2->isChecked());
  const QByteArray content = Read(notes("Notes0000.TXT"));
  EXPECT_TRUE(content.contains(QByteArray(32000, 'a') + "b\r\n"));
  EXPECT_EQ(w.windowTitle(), "Calculation (... Files/Notes0000.TXT)");
  EXPECT_EQ(w.Text(), "!!!!! Text saved to Calculation (... Files/Notes0000.TXT) !!!!!\n\n");
}

TEST_F(InfoWindow, AFailedSelfSaveKeepsTheText) {
  // The data folder cannot hold files: its place is taken by a file.
  QDir(home_.dataFolder()).removeRecursively();
  // With a file where the folder should be, no path below it exists. NextAutoName therefore still
  // finds a name, and it is the write that fails.
  Touch(home_.dataFolder());
  frmInfo w;
  ui::PromptScript script;
  w.SetText(QString(32001, 'a'));
  EXPECT_EQ(w.Text(), QString(32001, 'a'));
  // A lower bound, because the text stays over the limit after a failure and each further change
  // signal tries the save again.
  ASSERT_GE(script.messages().size(), 1u);
  EXPECT_FALSE(script.messages().front().isEmpty());
  // The caption changes only after a successful write, so it still has the title from the
  // constructor.
  EXPECT_EQ(w.windowTitle(), "Info");
}

TEST_F(InfoWindow, SaveThroughTheDialog) {
  frmInfo w;
  w.SetTitle("Notes editor");
  w.SetText("x");
  // A path short enough to stand whole in the caption, also when TMPDIR names a long folder.
  const QString folder = QDir::tempPath().size() <= 8 ? QDir::tempPath() : QStringLiteral("/tmp");
  // At most 8 characters of folder, 4 of "/rvx", 4 digits and 4 of ".txt" make 20, the longest
  // path that the caption shows whole. The process number helps to keep runs side by side off each
  // other's file.
  const QString shortPath = folder + "/rvx" + QString::number(QCoreApplication::applicationPid() % 10000) + ".txt";
  ASSERT_LT(shortPath.size(), 21);
  QFile::remove(shortPath);
  {
    ui::PromptScript script;
    // An empty choice is how the dialog reports a cancel; Save then returns before it touches file
    // or caption.
    script.choose("");  // cancelled
    EXPECT_FALSE(w.Save());
    const auto& request = script.last().file;
    EXPECT_EQ(request.kind, ui::FileRequest::Kind::Save);
    EXPECT_EQ(request.title, "Save");
    EXPECT_EQ(request.fileName, "");
    EXPECT_EQ(request.filter, "All Files (*.*)|*.*|Text Files(*.TXT)|*.TXT");
    EXPECT_EQ(request.filterIndex, 2);
    EXPECT_EQ(request.initialFolder, home_.dataFolder());
    EXPECT_EQ(w.windowTitle(), "Notes editor");
  }
  {
    ui::PromptScript script;
    // The file was removed above, so no overwrite question comes and no answer needs to be queued.
    script.choose(shortPath);
    EXPECT_TRUE(w.Save());
    EXPECT_EQ(w.windowTitle(), "Notes editor (" + shortPath + ")");
  }
  {
    // An existing file: overwrite only on Yes.
    w.SetTitle("Notes editor");
    // A new text, so that the file's content tells which of the two saves wrote it.
    w.SetText("y");
    ui::PromptScript script;
    script.choose(shortPath).answer(ui::Answer::No);
    EXPECT_FALSE(w.Save());
    EXPECT_EQ(script.last().message.text, "The file '" + shortPath + "' already exists!\nDo you want to overwrite it?");
    EXPECT_EQ(script.last().message.defaultAnswer(), ui::Answer::No);
    EXPECT_EQ(script.last().message.icon, ui::Icon::Question);
    // Still the "x" of the first save: No came before anything was written.
    EXPECT_TRUE(Read(shortPath).endsWith("\r\n\r\nx\r\n"));
    EXPECT_EQ(w.windowTitle(), "Notes editor");
    script.choose(shortPath).answer(ui::Answer::Yes);
    EXPECT_TRUE(w.Save());
    EXPECT_TRUE(Read(shortPath).endsWith("\r\n\r\ny\r\n"));
  }
  // This file lies outside the test's home folder, so it is removed by hand.
  QFile::remove(shortPath);
}

TEST_F(InfoWindow, ReturnOffersToSaveThenCloses) {
  {
    // Made with new because Return closes the window, which deletes it; the QPointer shows when
    // that has happened.
    QPointer<frmInfo> w = new frmInfo();
    w->show();
    ui::PromptScript script;
    w->Command1->click();  // empty: no question
    Flush();
    EXPECT_TRUE(script.asked().empty());
    EXPECT_TRUE(w.isNull());
  }
  {
    QPointer<frmInfo> w = new frmInfo();
    w->show();
    w->SetText("notes");
    ui::PromptScript script;
    // No skips the save but not the closing.
    script.answer(ui::Answer::No);
    w->Command1->click();
    Flush();
    ASSERT_EQ(script.asked().size(), 1u);
    EXPECT_EQ(script.last().message.text, "Do you want to save the information?");
    EXPECT_EQ(script.last().message.title, "Info");
    EXPECT_EQ(script.last().message.buttons, ui::Buttons::YesNo);
    EXPECT_TRUE(w.isNull());
  }
}

// The notes editor kept on top asks each of its questions as their owner, so that each opens
// above it: Return's, and Save's file dialog and overwrite question with "Auto name?" off.
TEST_F(InfoWindow, TheQuestionsOfANotesEditorKeptOnTopAreItsOwn) {
  const QString existing = notes("Pens.TXT");
  // The file has to exist, or Save would not ask about overwriting it.
  Touch(existing);
  QPointer<frmInfo> editor = new frmInfo();
  editor->SetTitle("Notes editor");
  // Ticked while the window is still hidden: the handler then sets the flag without showing
  // anything, and show() below brings the window up with it.
  editor->Check3->setChecked(true);
  editor->show();
  ASSERT_TRUE(editor->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
  editor->SetText("Pen 4 back on feed");
  ui::PromptScript script;
  // In the order they are used: the file for the dialog, Yes to overwriting it, and No to Return's
  // offer to save.
  script.choose(existing).answer(ui::Answer::Yes).answer(ui::Answer::No);
  editor->Command3->click();
  editor->Command1->click();
  ASSERT_EQ(script.asked().size(), 3u);
  EXPECT_EQ(script.asked()[0].file.owner.data(), editor.data());
  EXPECT_EQ(script.asked()[1].message.text, "The file '" + existing + "' already exists!\nDo you want to overwrite it?");
  EXPECT_EQ(script.asked()[1].message.owner.data(), editor.data());
  EXPECT_EQ(script.asked()[2].message.text, "Do you want to save the information?");
  EXPECT_EQ(script.asked()[2].message.owner.data(), editor.data());
  EXPECT_TRUE(Read(existing).endsWith("Pen 4 back on feed\r\n"));
  Flush();
  EXPECT_TRUE(editor.isNull());
}

// Notes saved under the template's name would put text where the template stands: refused in
// words before the overwrite question, the file as it was.
TEST_F(InfoWindow, SaveRefusesATemplateName) {
  const QString templ = notes("Default.MDB");
  Touch(templ);
  frmInfo w;
  w.SetText("x");
  ui::PromptScript script;
  // The Yes is there to be left over. If the overwrite question did come, it would be accepted,
  // and messages() would hold more than the one refusal.
  script.choose(templ).answer(ui::Answer::Yes);
  EXPECT_FALSE(w.Save());
  EXPECT_EQ(script.messages(), std::vector<QString>{"'" + templ +
                                                    "' is the template database beside the program and cannot be "
                                                    "written over. Choose another file."});
  EXPECT_EQ(script.last().message.owner.data(), &w);
  EXPECT_EQ(Read(templ), "");
}

TEST_F(InfoWindow, SharedInstanceLivesUntilReturn) {
  frmInfo& shared = frmInfo::Shared();
  // The same address both times: a second call hands out the existing window.
  EXPECT_EQ(&shared, &frmInfo::Shared());
  EXPECT_FALSE(shared.isVisible());
  shared.Append("Pen 1\n");
  shared.Append("Pen 2\n");
  EXPECT_EQ(frmInfo::Shared().Text(), "Pen 1\nPen 2\n");
  ui::PromptScript script;
  // The text is not empty, so Return asks before it closes.
  script.answer(ui::Answer::No);
  shared.Command1->click();
  Flush();
  EXPECT_FALSE(frmInfo::SharedExists());
  EXPECT_EQ(frmInfo::Shared().Text(), "");  // a fresh one
  // The check above made a new shared window that nobody closes; deleting it empties the shared
  // pointer, so that a later test starts without one.
  delete &frmInfo::Shared();
}

// Appending adds at the end and gives the very text that setting the whole text anew gives:
// line breaks of every kind, a break split between two pieces, empty pieces.
TEST_F(InfoWindow, AppendGivesTheTextThatSettingItWholeGives) {
  struct Case {
    const char* what;
    std::vector<QString> pieces;
  };
  // The split break counts as two: after "a\r" the text already reads "a\n", so adding "\nb" gives
  // "a\n\nb" by either way.
  const Case cases[] = {
      {"lines", {"Pen 1\n", "Pen 2\n", "Pen 3"}},
      {"carriage returns", {"a\r\nb\r\n", "c\rd\r"}},
      {"a break split between pieces", {"a\r", "\nb", "\n", "\n"}},
      {"empty pieces", {"", "x", "", "\n", ""}},
      {"tabs and other spaces", {"\ta\u00a0b", QString(QChar(0x2029)) + "c" + QChar(0x2028), "d "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    frmInfo appended, set;
    appended.SetText("start\n");
    set.SetText("start\n");
    for (const QString& piece : c.pieces) {
      // Compared after each piece, not once at the end, so a failure points to the piece that
      // caused it.
      appended.Append(piece);
      set.SetText(set.Text() + piece);
      EXPECT_EQ(appended.Text(), set.Text());
    }
  }
}

TEST_F(InfoWindow, EditingCleaningAndCopying) {
  frmInfo w;
  EXPECT_TRUE(w.TxtInfo->isReadOnly());
  w.Check1->click();
  EXPECT_FALSE(w.TxtInfo->isReadOnly());
  w.Check1->click();
  EXPECT_TRUE(w.TxtInfo->isReadOnly());
  w.Append("still appended\n");  // the program writes whatever the box allows
  EXPECT_EQ(w.Text(), "still appended\n");

  ui::PromptScript script;
  // OK is for the notice after copying, then No and Yes for the two clicks on the erase button.
  script.answer(ui::Answer::OK).answer(ui::Answer::No).answer(ui::Answer::Yes);
  w.Command4->click();
  EXPECT_EQ(QApplication::clipboard()->text(), "still appended\n");
  EXPECT_EQ(script.messages()[0], "Information copied in the Clipboard");
  EXPECT_EQ(script.asked()[0].message.icon, ui::Icon::Information);
  w.Command5->click();
  EXPECT_EQ(script.messages()[1], "Do you want to erase the current notes?");
  EXPECT_EQ(script.asked()[1].message.icon, ui::Icon::Question);
  EXPECT_EQ(w.Text(), "still appended\n");
  w.Command5->click();
  EXPECT_EQ(w.Text(), "");
}

TEST_F(InfoWindow, LayoutFollowsTheSizeAndStopsAtTheMinimum) {
  frmInfo w;
  w.show();
  w.SetSizeTwips(1000, 1000);
  EXPECT_EQ(w.size(), w.minimumSize());
  // Here Qt's own minimum size holds the window, not the limit inside SetSizeTwips.
  w.resize(100, 100);
  EXPECT_EQ(w.size(), w.minimumSize());
  w.SetSizeTwips(7500, 6500);  // the implant-strategy table's size
  const int W = 7500, H = 6500;
  // One pixel of slack, because LayOut works from the window's size in whole pixels turned back
  // into twips, which need not give exactly 7500 x 6500.
  EXPECT_NEAR(w.Command1->x(), ui::TwipsToPixelsX(W - 640), 1);
  EXPECT_NEAR(w.Command5->x(), ui::TwipsToPixelsX(W - 2560), 1);
  EXPECT_NEAR(w.Command3->y(), ui::TwipsToPixelsY(H - 1050), 1);
  EXPECT_NEAR(w.Check2->y(), ui::TwipsToPixelsY(H - 810), 1);
  EXPECT_NEAR(w.TxtInfo->width(), ui::TwipsToPixelsX(W - 385), 1);
  EXPECT_NEAR(w.TxtInfo->height(), ui::TwipsToPixelsY(H - 1398), 1);
  w.Check3->click();
  EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
  // Changing the flag hides the window for a moment; this checks that the handler has shown it
  // again.
  EXPECT_TRUE(w.isVisible());
  w.Check3->click();
  EXPECT_FALSE(w.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(InfoWindow, PrintsHeadingAndText) {
  // The printer is shared by the whole program, so setting its output here decides where the
  // window's Print button writes.
  QPrinter& printer = ui::ProgramPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(home_.file("info.pdf"));
  frmInfo w;
  w.SetTitle("Notes editor");
  w.SetText("some notes");
  ui::PromptScript script;
  w.Command2->click();
  EXPECT_TRUE(script.asked().empty());
  EXPECT_TRUE(Read(home_.file("info.pdf")).startsWith("%PDF"));
  // A failure is shown with its description.
  printer.setOutputFileName(home_.file("missing/info.pdf"));
  // The folder "missing" does not exist, so the output cannot be opened. The error is not a cancel
  // and therefore reaches the user as a message.
  w.Command2->click();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.messages()[0].startsWith("Printer error"));
}

}  // namespace
