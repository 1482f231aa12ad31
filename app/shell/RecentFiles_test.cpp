// The recent-files list: order, ten entries, listed paths, letter case, missing and moved
// files, and what the per-user settings hold.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/shell/ProgramState.h"
#include "app/shell/TestHome.h"
#include "app/shell/UserSettings.h"
#include "app/shell/frmRUVX.h"
#include "platform/ui/PromptScript.h"
#include "platform/ui/QtTestApp.h"

namespace {

using ruvx::frmRUVX;

class RecentFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    // The pending path is global, so one left by an earlier test would otherwise carry over into
    // this one.
    ruvx::PendingFilePath.clear();
    // Opening a document hands its path over in PendingFilePath. This factory records that path at
    // the moment a window is asked for and returns a plain widget, so made_ lists what was opened,
    // in order, without loading anything.
    w_.makeGrowingWindow = [this] {
      made_.push_back(ruvx::PendingFilePath);
      return new QWidget();
    };
  }
  // The captions of the visible items, in menu order.
  std::vector<std::string> Shown() const {
    // Hidden items are skipped, so the length of the result is the number of visible entries. It
    // reads captions instead of action texts, where an ampersand is doubled.
    std::vector<std::string> shown;
    for (int k = 0; k < 10; ++k)
      if (w_.mnuRecentFileName[k]->isVisible()) shown.push_back(w_.RecentFileCaption(k));
    return shown;
  }
  // Keys count from 1 and menu items from 0: RecentFile1 belongs to item 0, RecentFile10 to item
  // 9.
  std::string Stored(int number) const {
    return ruvx::UserSettings()->value("Recent Files/RecentFile" + QString::number(number)).toString().toStdString();
  }
  // Makes the folders too, and writes the "Growing" first line that lets the file be opened as a
  // growing document. The check is EXPECT because ASSERT cannot be used in a function that returns
  // a value.
  std::string Document(const QString& name) {
    const QString path = home_.file(name);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("\"Growing\",\"1.0.30\"\n");
    return path.toStdString();
  }

  // The application comes before any window of the fixture.
  struct App {
    // SetUp runs only after all members are built, too late for w_, because a widget needs an
    // existing QApplication.
    App() { ui::QtTestApp(); }
  } app_;
  ruvx::TestHome home_;
  frmRUVX w_;
  std::vector<std::string> made_;
};

TEST_F(RecentFiles, NewestFirstTenAtMostListedPathsKeepTheirPlace) {
  EXPECT_EQ(Shown(), std::vector<std::string>{""});  // the designed empty item 0
  // Eleven paths go into ten places: doc11 ends at item 0, doc2 at item 9, and doc1 drops out.
  for (int i = 1; i <= 11; ++i) w_.UpdateFileMenu("/pens/doc" + std::to_string(i) + ".RVX");
  std::vector<std::string> expected;
  for (int i = 11; i >= 2; --i) expected.push_back("/pens/doc" + std::to_string(i) + ".RVX");
  EXPECT_EQ(Shown(), expected);
  EXPECT_EQ(Stored(1), "/pens/doc11.RVX");
  EXPECT_EQ(Stored(10), "/pens/doc2.RVX");
  EXPECT_TRUE(ruvx::UserSettings()->value("Recent Files/RecentFile11").isNull());

  w_.UpdateFileMenu("/pens/doc5.RVX");  // listed: not moved
  EXPECT_EQ(Shown(), expected);
  w_.UpdateFileMenu("/pens/DOC5.RVX");  // letter case counts
  EXPECT_EQ(Shown()[0], "/pens/DOC5.RVX");
  EXPECT_EQ(Shown()[1], "/pens/doc11.RVX");
  // Adding DOC5 pushed out doc2, the oldest, so doc5 is still listed beside it. Doc5 matches
  // neither spelling.
  EXPECT_TRUE(w_.OnRecentFilesList("/pens/doc5.RVX"));
  EXPECT_FALSE(w_.OnRecentFilesList("/pens/Doc5.RVX"));

  // A new main window reads the same list, numbers in order (RecentFile10 after RecentFile9).
  frmRUVX again;
  again.GetRecentFiles();
  for (int k = 0; k < 10; ++k) EXPECT_EQ(again.RecentFileCaption(k), Shown()[static_cast<size_t>(k)]);
}

TEST_F(RecentFiles, FewEntriesAndAnAmpersandInAPath) {
  w_.UpdateFileMenu("/pens/a.RVX");
  w_.UpdateFileMenu("/pens/Smith & Sons.RVX");
  EXPECT_EQ(Shown(), (std::vector<std::string>{"/pens/Smith & Sons.RVX", "/pens/a.RVX"}));
  // Qt takes a single ampersand in an action's text as a shortcut mark, so the text doubles it
  // while the caption and the lookup keep the real path.
  EXPECT_EQ(w_.mnuRecentFileName[0]->text(), "/pens/Smith && Sons.RVX");
  EXPECT_TRUE(w_.OnRecentFilesList("/pens/Smith & Sons.RVX"));
}

TEST_F(RecentFiles, AnEmptyFirstKeyLeavesTheMenuAsItIs) {
  auto settings = ruvx::UserSettings();
  settings->setValue("Recent Files/RecentFile1", "");
  settings->setValue("Recent Files/RecentFile2", "/pens/b.RVX");
  // Writes the values out now, so that a reader with a settings object of its own finds them.
  settings->sync();
  w_.GetRecentFiles();
  // An empty RecentFile1 ends the reading: the filled RecentFile2 behind it is not shown.
  EXPECT_EQ(Shown(), std::vector<std::string>{""});
}

TEST_F(RecentFiles, ClearRecentLeavesOneEmptyItemThatDoesNothing) {
  w_.UpdateFileMenu("/pens/a.RVX");
  w_.UpdateFileMenu("/pens/b.RVX");
  w_.mnuClearRecent->trigger();
  EXPECT_EQ(Shown(), std::vector<std::string>{""});
  // Clearing removes the whole group from the settings instead of storing empty values.
  EXPECT_TRUE(ruvx::UserSettings()->childGroups().isEmpty());
  ui::PromptScript script;
  w_.mnuRecentFileName[0]->trigger();
  EXPECT_TRUE(script.asked().empty());
  EXPECT_TRUE(made_.empty());
  frmRUVX again;
  again.GetRecentFiles();
  EXPECT_EQ(again.RecentFileCaption(0), "");
}

TEST_F(RecentFiles, ClickOpensByTheRuleMissingFilesSaySoAndStayListed) {
  const std::string doc = Document("Documents/KELO/RUVX Files/pen 1.RVX");
  const std::string gone = home_.file("elsewhere/gone.RVX").toStdString();
  w_.UpdateFileMenu(gone);
  w_.UpdateFileMenu(doc);
  w_.mnuRecentFileName[0]->trigger();
  EXPECT_EQ(made_, std::vector<std::string>{doc});

  // The script must exist before the click, so that it takes the message the missing file brings
  // up.
  ui::PromptScript script;
  w_.mnuRecentFileName[1]->trigger();
  ASSERT_EQ(script.asked().size(), 1u);
  EXPECT_EQ(script.last().message.text, QString::fromStdString("File '" + gone + "' not found!"));
  EXPECT_EQ(script.last().message.icon, ui::Icon::Critical);
  EXPECT_EQ(script.last().message.buttons, ui::Buttons::OK);
  // Neither click reorders the list: doc, added last, stays at item 0 and the missing file at item
  // 1.
  EXPECT_EQ(Shown(), (std::vector<std::string>{doc, gone}));
  EXPECT_EQ(made_.size(), 1u);
}

TEST_F(RecentFiles, AMovedDocumentIsFoundInTheDataFolderTree) {
  // This path is never created. Only the file name matches the document made below, one folder
  // deeper in the data folder.
  const std::string old = home_.file("old place/moved.RVX").toStdString();
  w_.UpdateFileMenu(old);
  const std::string now = Document("Documents/KELO/RUVX Files/2024/moved.RVX");
  w_.mnuRecentFileName[0]->trigger();
  EXPECT_EQ(made_, std::vector<std::string>{now});
  EXPECT_EQ(Shown(), std::vector<std::string>{old});  // the window adds the new path when it loads

  // A non-growing file found there opens nothing and says why.
  const QString other = home_.file("Documents/KELO/RUVX Files/notes.RVX");
  QFile file(other);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("\"Notes\"\n");
  // Closing flushes the line to disk, so the click below can read what kind of file it is.
  file.close();
  // The newest entry takes item 0, so the next click is on notes.RVX and not on the moved
  // document.
  w_.UpdateFileMenu(home_.file("x/notes.RVX").toStdString());
  ui::PromptScript script;
  w_.mnuRecentFileName[0]->trigger();
  EXPECT_EQ(script.messages(), std::vector<QString>{"The file you are trying to load is not for Growing/Finishing Cattle."});
  EXPECT_EQ(made_.size(), 1u);
  // A refused file must not stay pending, or the next window could pick up its path.
  EXPECT_TRUE(ruvx::PendingFilePath.empty());
}

}  // namespace
