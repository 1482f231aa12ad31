// Every command that writes a file refuses the template database beside the program, by any
// path to it, and a database that a window of the program has open: in words, before any question
// about replacing the file, and every file as it was, byte for byte.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <filesystem>
#include <functional>
#include <unistd.h>

#include "app/exchange/EvaluationHandOff.h"
#include "app/exchange/frmImpExp.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TestDatabase.h"
#include "app/growing/TestGrowWindow.h"
#include "app/growing/TemplateDatabase.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/frmInfo.h"
#include "platform/ui/Printer.h"
#include "platform/ui/PromptScript.h"

namespace ruvx {
namespace {

// Gives the grow window a database of its own by path, so that the commands can be aimed at a file
// the program has in use.
class WriteCommands : public GrowWindowTest {
 protected:
  void SetUp() override {
    GrowWindowTest::SetUp();
    // The window's database, with enough periods for the evaluation hand-off.
    db::Database database = own_.open();
    for (int i = 0; i < 5; ++i)
      database.execute("INSERT INTO Period (pDMI, oDMI, pADG, oADG, pTotalDMI) VALUES (8, 7.5, 1.2, 1.5, 500)");
    // Closed before the window gets the path, so that this connection is no longer open when the
    // test takes the file's bytes.
    database.close();
    window_->InputCell(frmGrow::kDatabaseBox)->setText(QString::fromStdString(own_.path()));
  }

  TestDatabase own_;
};

TEST_F(WriteCommands, EachRefusesTheTemplateAndAnOpenDatabaseInWordsBeforeAnyQuestion) {
  const QString templ = QString::fromStdString(TemplateDatabasePath());
  const QString own = QString::fromStdString(own_.path());
  const QByteArray templateBytes = Contents(templ), ownBytes = Contents(own);
  // Two empty reads would compare equal, so the byte comparisons below mean something only if
  // these first reads brought content.
  ASSERT_FALSE(templateBytes.isEmpty());
  ASSERT_FALSE(ownBytes.isEmpty());
  // The links' names differ from the template's Default.MDB, so a check by file name alone would
  // let the first one through.
  const QString linkToTemplate = home_.file("Lot.mdb"), linkToOwn = home_.file("Pens.mdb");
  ASSERT_TRUE(QFile::link(templ, linkToTemplate));
  ASSERT_TRUE(QFile::link(own, linkToOwn));

  const QString templateWords = "is the template database beside the program and cannot be written over";
  const QString openWords = "is a database that a window of the program has open and cannot be written over";
  struct Target {
    const char* what;
    QString path;
    bool isTemplate;
  };
  // Each path reaches one of two files. With the template at /a/share/Default.MDB the third entry
  // is /a/share/../share/Default.MDB, which differs as text and names the same file.
  std::vector<Target> targets = {
      {"the template", templ, true},
      {"a link to the template", linkToTemplate, true},
      {"the template through its folder's parent", QFileInfo(templ).absolutePath() + "/../" +
                                                       QFileInfo(QFileInfo(templ).absolutePath()).fileName() +
                                                       "/Default.MDB",
       true},
      {"the window's database", own, false},
      {"a link to the window's database", linkToOwn, false},
  };
  // A hard link is made in the template's own folder (a file system of its own), and goes again.
  struct HardLink {
    QString path;
    bool made = false;
    // The process number in the name keeps test runs side by side from using the same link. When
    // the link cannot be made, made stays false and the target is left out of the list.
    explicit HardLink(const QString& of)
        : path(QFileInfo(of).absolutePath() + "/.ruvx-test-herd-" + QString::number(::getpid()) + ".mdb") {
      made = ::link(of.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0;
    }
    ~HardLink() {
      // A file already standing under this name makes the link call fail, and is then left where
      // it is.
      if (made) QFile::remove(path);
    }
  } hardLink(templ);
  // A hard link has no target to resolve: it is a second name of the same file, so resolving paths
  // does not show that it is the template.
  if (hardLink.made) targets.push_back({"a hard link of the template", hardLink.path, true});

  // The program's own names of a file: made a link to the target for the command's run.
  struct OwnName {
    QString path;
    explicit OwnName(const QString& name, const QString& target) : path(name) {
      // QFile::link does not replace an existing file, so whatever stands at the path goes first;
      // it is not put back afterwards.
      QFile::remove(path);
      EXPECT_TRUE(QFile::link(target, path)) << path.toStdString();
    }
    ~OwnName() { QFile::remove(path); }
  };

  // One exchange window serves both export commands, which hold it by reference, so it is closed
  // only after the loop.
  frmImpExp& exchange = frmImpExp::Open(own_.path(), false);
  const QString dataFile = QString::fromStdString(EvaluationFileName(DataFolder(), 0));
  SetEvaluationProgramPath(home_.file("Quandor").toStdString());
  {
    QFile program(home_.file("Quandor"));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
  }
  // Reports success and starts nothing, so a command that goes through it launches no program. The
  // old starter is kept to be put back after the loop.
  const ProgramStarter previousStarter = SetProgramStarter([](const QString&, const QStringList&) { return true; });
  QPrinter& printer = ui::ProgramPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString());

  struct Command {
    const char* what;
    // Runs the command with `target` as its file: chosen in its dialog, or the name it writes.
    std::function<void(const QString& target, ui::PromptScript& prompts)> run;
    bool databaseWords;  // a database command names the template in its own words
  };
  auto notes = [] {
    auto* window = new frmInfo();
    window->SetTitle("Notes editor");
    window->Check2->setChecked(false);
    window->SetText("Pen 4 moved to the south yard.");
    window->setAttribute(Qt::WA_DeleteOnClose);
    return window;
  };
  const Command commands[] = {
      {"Save As of the document", [&](const QString& t, ui::PromptScript& p) {
         // The Yes is there for a command that would ask about replacing the file: it could then
         // go on to write, and the message count and the byte comparison would show it.
         p.choose(t).answer(ui::Answer::Yes);
         window_->SaveAs->click();
       }, false},
      {"Save of a document named so", [&](const QString& t, ui::PromptScript&) {
         // Save takes the name from here without a dialog. It is emptied afterwards, or the
         // following commands would run with the target as the window's document.
         window_->DocumentPath = t.toStdString();
         window_->Save->click();
         window_->DocumentPath.clear();
       }, false},
      {"Save Environment Data File", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         window_->EnvSaveAs->click();
       }, false},
      {"Create Environment Data File", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         window_->EnvNew->click();
       }, false},
      {"Create Individual Management Database", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         window_->NewDatabase->click();
       }, true},
      {"Recreate MDB", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         main_.mnurecreatemdb->trigger();
       }, true},
      {"the notes editor's Save", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         frmInfo* window = notes();
         window->Command3->click();
         window->close();
       }, false},
      {"Print to File (PDF)", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         frmInfo* window = notes();
         window->Command2->click();
         window->close();
       }, false},
      {"printing into the printer's own file", [&](const QString& t, ui::PromptScript&) {
         printer.setOutputFileName(t);
         frmInfo* window = notes();
         window->Command2->click();
         window->close();
         printer.setOutputFormat(QPrinter::PdfFormat);
         printer.setOutputFileName(QString());
       }, false},
      {"the workbook export", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         exchange.TypeImpExp[0]->click();
         exchange.Export->click();
       }, false},
      {"the text export", [&](const QString& t, ui::PromptScript& p) {
         p.choose(t).answer(ui::Answer::Yes);
         exchange.TypeImpExp[1]->click();
         exchange.Export->click();
       }, false},
      {"Save settings", [&](const QString& t, ui::PromptScript&) {
         // Lives until the end of the lambda, so the link is in place during the click; a plain
         // write to the settings path would go through it into the database.
         const OwnName settings(QString::fromStdString(SettingsFilePath()), t);
         window_->Command18->click();
       }, false},
      {"the evaluation data file", [&](const QString& t, ui::PromptScript&) {
         const OwnName data(dataFile, t);
         EvaluationChoice choice;
         choice.saveFiles = false;
         RunModelEvaluation(own_.path(), choice);
       }, false},
  };

  // Thirteen commands against six targets make 78 runs, or 65 when the hard link could not be
  // made.
  for (const Command& command : commands) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(command.what) + ", " + target.what);
      ui::PromptScript prompts;
      command.run(target.path, prompts);
      const std::vector<QString> said = prompts.messages();
      // Stops the test before said[0] and said.back() are read from an empty list.
      ASSERT_FALSE(said.empty());
      // Recreate MDB on the template expects the database commands' own words, but on the window's
      // database it expects openWords, like the other commands.
      const QString words = target.isTemplate && command.databaseWords ? QString("Default database cannot be re-created")
                            : target.isTemplate                         ? templateWords
                                                                        : openWords;
      EXPECT_TRUE(said[0].contains(words)) << said[0].toStdString();
      // Refused before any question: the one message is the refusal.
      EXPECT_EQ(said.size(), 1u) << said.back().toStdString();
      for (const ui::PromptScript::Asked& asked : prompts.asked())
        if (asked.kind == ui::PromptScript::Kind::Message) EXPECT_EQ(asked.message.icon, ui::Icon::Critical);
      EXPECT_EQ(Contents(templ), templateBytes);
      EXPECT_EQ(Contents(own), ownBytes);
      // A command that wrote a new file and renamed it over the path would replace the link and
      // leave the target's bytes alone, so the comparisons above would miss it.
      EXPECT_TRUE(QFileInfo(linkToTemplate).isSymLink());
      EXPECT_TRUE(QFileInfo(linkToOwn).isSymLink());
    }
  }
  // Puts back the starter replaced before the loop; the lambda would otherwise stay in force for
  // tests run after this one in the same process.
  SetProgramStarter(previousStarter);
  SetEvaluationProgramPath("");
  exchange.close();
  // The window kept its own files' names.
  EXPECT_EQ(window_->InputCell(frmGrow::kDatabaseBox)->text(), own);
  EXPECT_TRUE(window_->InputCell(21)->text().isEmpty());
}

}  // namespace
}  // namespace ruvx
