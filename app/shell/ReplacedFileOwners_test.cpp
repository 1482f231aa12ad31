// Every file the program replaces keeps its owner and group: a user's file that the superuser
// saves stays the user's, and a file shared in a group that a member of the group saves stays
// in the group. The member is a second user for real: a child process that gives up the
// superuser's rights before it writes.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <grp.h>
#include <sys/xattr.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/TestChild.h"
#include "app/exchange/TextExport.h"
#include "app/exchange/WorkbookExport.h"
#include "app/growing/DocumentFile.h"
#include "app/growing/ModelSettings.h"
#include "app/growing/TemplateDatabase.h"
#include "app/shell/DatabaseCommands.h"
#include "app/shell/FileLocation.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/TestAccessList.h"
#include "platform/ui/QtTestApp.h"

namespace ruvx {
namespace {

constexpr uid_t kSaver = 4321, kOtherMember = 4444, kUser = 4323;
constexpr gid_t kSaversGroup = 4321, kSharedGroup = 4400, kUsersGroup = 4322;

// The writes that replace a file, each by the program's own routine, in the folder `folder`:
// the file's name and the write. The exports read Source.MDB, the re-creation Template.MDB.
using Write = std::function<void(const std::string& path, const std::string& folder)>;
const std::vector<std::pair<std::string, Write>>& Writes() {
  static const std::vector<std::pair<std::string, Write>> writes{
      {"Steers.RVX", [](const std::string& path, const std::string&) { WriteDocumentFile(path, {}, kDocumentVersion); }},
      {"Settings.DAT",
       [](const std::string& path, const std::string&) {
         std::string errText;
         if (!WriteSettingsFile(path, NewModelSettings(), errText)) rt::Raise(rt::kPathFileAccess, "test", errText);
       }},
      {"Export.txt",
       [](const std::string& path, const std::string& folder) {
         db::Database source = db::Database::Open(folder + "/Source.MDB", db::Database::Mode::ReadOnly);
         ExportText(source, path, {}, {});
       }},
      {"Export.xlsx",
       [](const std::string& path, const std::string& folder) {
         db::Database source = db::Database::Open(folder + "/Source.MDB", db::Database::Mode::ReadOnly);
         ExportWorkbook(source, path, {}, {});
       }},
      {"Recreated.MDB",
       [](const std::string& path, const std::string& folder) { CopyTemplate(folder + "/Template.MDB", path); }},
      {"Compacted.MDB",
       [](const std::string& path, const std::string&) {
         if (!CompactDatabaseFile(path, false, true)) rt::Raise(rt::kPathFileAccess, "test", "not compacted");
       }},
  };
  return writes;
}

// Runs every write in `folder`; says for each "<name> ok" or what failed, one a line.
std::string RunWrites(const std::string& folder) {
  std::string said;
  for (const auto& [name, write] : Writes()) {
    try {
      write(folder + "/" + name, folder);
      said += name + " ok\n";
    } catch (const rt::Error& e) {
      said += name + " " + e.description() + "\n";
    }
  }
  return said;
}

// The second user: a member of the shared group, whose own group is another.
int GroupMemberChild(const QStringList& arguments) {
  const gid_t groups[] = {kSharedGroup};
  if (::setgroups(1, groups) != 0 || ::setgid(kSaversGroup) != 0 || ::setuid(kSaver) != 0) return 2;
  ui::QtTestApp();
  std::fputs(RunWrites(arguments.value(0).toStdString()).c_str(), stdout);
  return 0;
}
const bool kChild = test::RegisterChild("GroupMember", GroupMemberChild);

class ReplacedFileOwners : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::QtTestApp();
    if (::geteuid() != 0) GTEST_SKIP() << "files of other users and a second user are made by the superuser only";
    folder_ = dir_.filePath("shared").toStdString();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(folder_)));
    CopyTemplate(TemplateDatabasePath(), folder_ + "/Source.MDB");
    CopyTemplate(TemplateDatabasePath(), folder_ + "/Template.MDB");
    CopyTemplate(TemplateDatabasePath(), folder_ + "/Compacted.MDB");
    // Each file made by its own write first, as the superuser.
    const std::string made = RunWrites(folder_);
    for (const auto& [name, write] : Writes()) ASSERT_NE(made.find(name + " ok\n"), std::string::npos) << made;
  }
  void TearDown() override {
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) ::chmod(it->first.c_str(), it->second);
  }
  // The folders above `folder_` up to the system's temporary folder let others pass, as a
  // shared folder's do; they are the test program's own, and get their modes back.
  void LetOthersPass() {
    const std::string top = QDir::tempPath().toStdString();
    // Above the temporary folder the folders are not the test's to open.
    for (std::filesystem::path path = std::filesystem::path(top).parent_path(); path != path.parent_path();
         path = path.parent_path()) {
      struct stat about {};
      if (::stat(path.c_str(), &about) == 0 && (about.st_mode & S_IXOTH) == 0)
        GTEST_SKIP() << "another user cannot pass " << path << ", above the temporary folder";
    }
    for (std::filesystem::path path = std::filesystem::path(folder_).parent_path();
         path.string().size() >= top.size() && path.string().compare(0, top.size(), top) == 0;
         path = path.parent_path()) {
      struct stat about {};
      ASSERT_EQ(::stat(path.c_str(), &about), 0);
      opened_.emplace_back(path.string(), about.st_mode & 07777);
      ASSERT_EQ(::chmod(path.c_str(), (about.st_mode & 07777) | 0011), 0);
    }
  }
  void GiveAway(uid_t owner, gid_t group, mode_t mode) {
    for (const auto& [name, write] : Writes()) {
      const std::string path = folder_ + "/" + name;
      ASSERT_EQ(::chown(path.c_str(), owner, group), 0) << name;
      ASSERT_EQ(::chmod(path.c_str(), mode), 0) << name;
    }
  }
  void ExpectEveryFile(uid_t owner, gid_t group, mode_t mode) {
    for (const auto& [name, write] : Writes()) {
      struct stat about {};
      ASSERT_EQ(::stat((folder_ + "/" + name).c_str(), &about), 0) << name;
      EXPECT_EQ(about.st_uid, owner) << name;
      EXPECT_EQ(about.st_gid, group) << name;
      EXPECT_EQ(about.st_mode & 07777, mode) << name;
    }
  }

  QTemporaryDir dir_;
  std::string folder_;
  std::vector<std::pair<std::string, mode_t>> opened_;
};

TEST_F(ReplacedFileOwners, TheSuperuserLeavesAUsersFileTheUsers) {
  GiveAway(kUser, kUsersGroup, 0644);
  const std::string said = RunWrites(folder_);
  for (const auto& [name, write] : Writes()) EXPECT_NE(said.find(name + " ok\n"), std::string::npos) << said;
  ExpectEveryFile(kUser, kUsersGroup, 0644);
}

TEST_F(ReplacedFileOwners, AGroupMemberLeavesASharedFileInTheGroup) {
  // Another member's files in the group's folder, which the group may write.
  GiveAway(kOtherMember, kSharedGroup, 0664);
  ASSERT_EQ(::chown(folder_.c_str(), kOtherMember, kSharedGroup), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 0775), 0);
  LetOthersPass();
  if (IsSkipped()) return;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("QT_QPA_PLATFORM", "offscreen");
  test::TestChild member(environment);
  member.startChild("GroupMember", {QString::fromStdString(folder_)});
  ASSERT_TRUE(member.process.waitForFinished(test::kHangGuardMs));
  const std::string said = member.process.readAllStandardOutput().toStdString();
  ASSERT_EQ(member.process.exitCode(), 0) << member.process.readAllStandardError().toStdString();
  for (const auto& [name, write] : Writes()) EXPECT_NE(said.find(name + " ok\n"), std::string::npos) << said;
  // The saver owns what he wrote; the group and the permissions stay the file's.
  ExpectEveryFile(kSaver, kSharedGroup, 0664);
}

using rt::test::AccessList;
using rt::test::Attribute;
using rt::test::kAccessList;
using rt::test::kGroupEntry;
using rt::test::kMaskEntry;
using rt::test::kOthersEntry;
using rt::test::kOwnerEntry;
using rt::test::kUserEntry;

// Every write keeps the access list of the file it replaces exactly: another user's right to
// read it stays, and so does the user's denial of the access that the folder's default list
// gives every new file there. The user's extended attributes stay too.
TEST_F(ReplacedFileOwners, EveryWriteKeepsAnAccessListAndADenial) {
  const std::string granted = AccessList(
      {{kOwnerEntry, 6}, {kUserEntry, 4, kOtherMember}, {kGroupEntry, 4}, {kMaskEntry, 4}, {kOthersEntry, 0}});
  for (const auto& [name, write] : Writes()) {
    const std::string path = folder_ + "/" + name;
    if (::setxattr(path.c_str(), kAccessList, granted.data(), granted.size(), 0) != 0)
      GTEST_SKIP() << "the temporary folder's file system keeps no access lists: " << std::strerror(errno);
    ASSERT_EQ(::setxattr(path.c_str(), "user.pen", "7", 1, 0), 0) << name;
  }
  std::string said = RunWrites(folder_);
  for (const auto& [name, write] : Writes()) {
    const std::string path = folder_ + "/" + name;
    EXPECT_NE(said.find(name + " ok\n"), std::string::npos) << said;
    EXPECT_EQ(Attribute(path, kAccessList), granted) << name;
    EXPECT_EQ(Attribute(path, "user.pen"), "7") << name;
  }
  const std::string everyone = AccessList(
      {{kOwnerEntry, 7}, {kUserEntry, 6, kOtherMember}, {kGroupEntry, 5}, {kMaskEntry, 7}, {kOthersEntry, 0}});
  ASSERT_EQ(::setxattr(folder_.c_str(), rt::test::kDefaultAccessList, everyone.data(), everyone.size(), 0), 0);
  for (const auto& [name, write] : Writes()) {
    const std::string path = folder_ + "/" + name;
    ASSERT_EQ(::removexattr(path.c_str(), kAccessList), 0) << name;
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0) << name;
  }
  said = RunWrites(folder_);
  for (const auto& [name, write] : Writes()) {
    const std::string path = folder_ + "/" + name;
    EXPECT_NE(said.find(name + " ok\n"), std::string::npos) << said;
    EXPECT_EQ(Attribute(path, kAccessList), "") << name << ": the denied user may read it";
    struct stat about {};
    ASSERT_EQ(::stat(path.c_str(), &about), 0);
    EXPECT_EQ(about.st_mode & 07777, 0640u) << name;
  }
}

// In a sticky folder that every user may write, the superuser writes into no other user's file,
// nor gives what it writes to him: each write refuses a file there that neither the superuser nor
// the folder's owner owns, naming it, and leaves it as it was. A file of the folder's owner is
// replaced and stays his.
TEST_F(ReplacedFileOwners, TheSuperuserRefusesAnotherUsersFileInASharedFolder) {
  ASSERT_EQ(::chown(folder_.c_str(), kOtherMember, kSharedGroup), 0);
  ASSERT_EQ(::chmod(folder_.c_str(), 01777), 0);
  GiveAway(kUser, kUsersGroup, 0666);
  std::map<std::string, QByteArray> before;
  for (const auto& [name, write] : Writes()) {
    QFile file(QString::fromStdString(folder_ + "/" + name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    before[name] = file.readAll();
  }
  const std::string said = RunWrites(folder_);
  for (const auto& [name, write] : Writes()) {
    const std::string path = folder_ + "/" + name;
    EXPECT_EQ(said.find(name + " ok\n"), std::string::npos) << said;
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == before[name]) << name;
  }
  const std::string refusal = "Path/File access error: '" + folder_ +
                              "/Export.txt' is another user's file in a folder that every user may write; it was left "
                              "as it is, and nothing was written";
  EXPECT_NE(said.find("Export.txt " + refusal + "\n"), std::string::npos) << said;
  ExpectEveryFile(kUser, kUsersGroup, 0666);
  // The folder's owner's files.
  GiveAway(kOtherMember, kSharedGroup, 0644);
  const std::string again = RunWrites(folder_);
  for (const auto& [name, write] : Writes()) EXPECT_NE(again.find(name + " ok\n"), std::string::npos) << again;
  ExpectEveryFile(kOtherMember, kSharedGroup, 0644);
}

}  // namespace
}  // namespace ruvx
