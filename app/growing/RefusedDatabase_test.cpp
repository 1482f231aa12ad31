// A database the rules of every database file refuse where it is opened, chosen in the Database
// box or computed by AFSBW Compute: the command says why in those words alone and stops.
#include <gtest/gtest.h>

#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "app/growing/TemplateDatabase.h"
#include "app/growing/TestGrowWindow.h"
#include "app/shell/DatabaseCommands.h"
#include "platform/db/TestFolder.h"

namespace ruvx {
namespace {

namespace fs = std::filesystem;

using db::Bytes;

// Puts a copy of the template database into a state that is refused at opening, then runs the
// window's own commands on it. A PromptScript stands in for the user and records the messages, so
// each test can demand exactly one message and then check that the box or the file is unchanged.
class RefusedDatabase : public GrowWindowTest {};

TEST_F(RefusedDatabase, ChoosingItSaysWhyAloneAndTheBoxKeepsWhatItNamed) {
  const std::string path = home_.file("Feedlot.mdb").toStdString();
  CopyTemplate(TemplateDatabasePath(), path);
  std::ofstream(path + ".elsewhere") << "not a journal";
  // The link's target exists, so the refusal must come from its being a link and not from a
  // missing file.
  fs::create_symlink(path + ".elsewhere", path + "-journal");
  ui::PromptScript script;
  script.choose(QString::fromStdString(path));
  window_->OpenDatabaseFile();
  EXPECT_EQ(script.messages(),
            std::vector<QString>{QString::fromStdString(
                "Path/File access error: '" + path + "-journal', beside the database '" + path +
                "', is not a file (a link, a pipe, a folder or a device), and the database engine would take it up as "
                "the database's journal; nothing was opened")});
  EXPECT_EQ(window_->InputCell(frmGrow::kDatabaseBox)->text(), "");
}

TEST_F(RefusedDatabase, AFSBWComputeOfADatabaseMarkedReadOnlySaysSoAloneAndWritesNothing) {
  const std::string path = home_.file("Feedlot.mdb").toStdString();
  CopyTemplate(TemplateDatabasePath(), path);
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  // The bytes are taken before the command runs, to be compared afterwards.
  const std::string before = Bytes(path);
  window_->InputCell(frmGrow::kDatabaseBox)->setText(QString::fromStdString(path));
  ui::PromptScript script;
  window_->Command21_Click();
  EXPECT_EQ(script.messages(), std::vector<QString>{QString::fromStdString(
                                   "Path/File access error: '" + path +
                                   "' is read-only (its permissions allow no writing); it was left as it is")});
  // Comparing inside EXPECT_TRUE keeps a failure from printing two whole databases.
  EXPECT_TRUE(Bytes(path) == before);
  ::chmod(path.c_str(), 0644);
}

}  // namespace
}  // namespace ruvx
