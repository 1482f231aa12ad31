// Showing files in the text editor, and what the user is told when no editor starts.
#include <gtest/gtest.h>

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include "app/growing/frmGrow.h"
#include "app/shell/OutsidePrograms.h"
#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

// Starts nothing; says whether the editor "started" and keeps what was asked for.
struct FakeStarter {
  // The starter captures `this`, so the fake must stay where it was built until its destructor
  // puts the real starter back.
  explicit FakeStarter(bool starts) {
    ruvx::SetProgramStarter([this, starts](const QString& program, const QStringList& arguments) {
      // The program comes first and its arguments after it, so last() of an entry is the file that
      // was handed over.
      started.push_back(QStringList{program} + arguments);
      return starts;
    });
  }
  ~FakeStarter() { ruvx::SetProgramStarter(nullptr); }
  std::vector<QStringList> started;
};

TEST(TextEditor, AFileIsShownOrTheUserIsToldWhyNot) {
  ui::QtTestApp();
  QTemporaryDir dir;
  const QString path = dir.filePath("Notes 0001.TXT");
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.close();
  {
    // This script and starter end with the block: a first fake that outlived the making of the
    // second would reset the starter under it.
    ui::PromptScript script;
    FakeStarter starter(true);
    EXPECT_TRUE(ruvx::ShowInTextEditor(path.toStdString()));
    EXPECT_FALSE(ruvx::ShowInTextEditor(dir.filePath("gone.TXT").toStdString()));  // no file: nothing at all
    // Still one start after two calls, because the missing file is turned away before the starter
    // is reached.
    EXPECT_EQ(starter.started.size(), 1u);
    EXPECT_TRUE(script.asked().empty());
  }
  ui::PromptScript script;
  FakeStarter starter(false);
  EXPECT_FALSE(ruvx::ShowInTextEditor(path.toStdString()));
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_EQ(script.messages()[0], QString(ruvx::kNoTextEditor).arg(path));
  EXPECT_EQ(script.last().message.icon, ui::Icon::Exclamation);
}

TEST(TextEditor, ViewOfAReportWithoutAnEditorSaysWhereTheReportIs) {
  ui::QtTestApp();
  ruvx::TestHome home;
  // Cleared because a growing/finishing window opens the document named here.
  ruvx::PendingFilePath.clear();
  ruvx::frmGrow::ShowImplantStrategies = nullptr;
  ruvx::frmRUVX main;
  ui::PromptScript script;
  auto* window = new ruvx::frmGrow(main);
  window->Report("GROWTH REPORT");
  FakeStarter starter(false);
  window->View->click();
  ASSERT_EQ(starter.started.size(), 1u);
  // The report's path is learned from the recorded start, then looked for in the message and used
  // to read the file back.
  const QString report = starter.started[0].last();
  ASSERT_EQ(script.messages().size(), 1u);
  EXPECT_TRUE(script.messages()[0].contains(report)) << script.messages()[0].toStdString();
  QFile file(report);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), "GROWTH REPORT\r\n");
  file.remove();
  // These flags are program-wide, so they are set back to false for the tests that follow.
  for (bool* flag : {&ruvx::MetricUnits, &ruvx::BeefCattle, &ruvx::UseImplants, &ruvx::HolsteinBreed}) *flag = false;
}

}  // namespace
