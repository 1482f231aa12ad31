// Saving beside and renaming into place: the target holds the old file or the new one, never a
// part of either, and no temporary file stays behind.
#include "platform/runtime/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <fcntl.h>
#include <grp.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorOf.h"
#include "platform/runtime/TestAccessList.h"

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "safefile-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, ec);
    fs::remove_all(dir_, ec);
  }
  std::string file(const std::string& name) const { return (dir_ / name).string(); }
  static std::string Text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every entry of the folder: a temporary file left behind would show here.
  std::vector<std::string> Entries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  fs::path dir_;
};

using rt::test::AccessList;
using rt::test::Attribute;
using rt::test::kGroupEntry;
using rt::test::kMaskEntry;
using rt::test::kOthersEntry;
using rt::test::kOwnerEntry;
using rt::test::kUserEntry;
constexpr uint32_t kNobody = 65534;

TEST_F(SafeFileTest, ANewFileAndAReplacedOneHoldExactlyWhatWasWritten) {
  const std::string path = file("notes.TXT");
  rt::WriteFileSafely(path, "first\r\n");
  EXPECT_EQ(Text(path), "first\r\n");
  ::chmod(path.c_str(), 0640);
  rt::WriteFileSafely(path, std::string("second\0line", 11));
  EXPECT_EQ(Text(path), std::string("second\0line", 11));
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
  EXPECT_EQ(Entries(), std::vector<std::string>{"notes.TXT"});
}

TEST_F(SafeFileTest, ANewFileGetsThePermissionsTheUserMaskAllows) {
  const mode_t old = ::umask(027);
  rt::WriteFileSafely(file("a.Dat"), "x");
  ::umask(old);
  struct stat st {};
  ASSERT_EQ(::stat(file("a.Dat").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SafeFileTest, UntilCommitTheOldFileStandsAndAnUncommittedWriteLeavesNothing) {
  const std::string path = file("Settings.DAT");
  rt::WriteFileSafely(path, "old");
  {
    rt::SafeFile saving(path);
    saving.write("new, but never committed");
    EXPECT_EQ(Text(path), "old");
    EXPECT_EQ(saving.size(), 24);
    EXPECT_TRUE(fs::exists(saving.temporaryPath()));
    EXPECT_EQ(fs::path(saving.temporaryPath()).parent_path(), dir_);  // beside, for one rename
  }
  EXPECT_EQ(Text(path), "old");
  EXPECT_EQ(Entries(), std::vector<std::string>{"Settings.DAT"});
}

TEST_F(SafeFileTest, FailuresRaiseTheirNumbersAndTouchNothing) {
  EXPECT_THROW(
      try { rt::WriteFileSafely(file("no/such/folder/x.Dat"), "x"); } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kPathNotFound);
        throw;
      },
      rt::Error);
  EXPECT_THROW(
      try { rt::WriteFileSafely("", "x"); } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kBadFileName);
        throw;
      },
      rt::Error);
  // A folder in the target's place cannot be replaced by a file.
  fs::create_directory(dir_ / "folder");
  EXPECT_THROW(rt::WriteFileSafely(file("folder"), "x"), rt::Error);
  EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
  if (::geteuid() != 0) {  // root writes to any folder
    rt::WriteFileSafely(file("kept.Dat"), "kept");
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_THROW(rt::WriteFileSafely(file("kept.Dat"), "lost"), rt::Error);
    fs::permissions(dir_, fs::perms::owner_all);
    EXPECT_EQ(Text(file("kept.Dat")), "kept");
  }
  const std::vector<std::string> left =
      ::geteuid() != 0 ? std::vector<std::string>{"folder", "kept.Dat"} : std::vector<std::string>{"folder"};
  EXPECT_EQ(Entries(), left);
}

TEST_F(SafeFileTest, AWriteThatRunsOutOfRoomLeavesTheOldFileWhole) {
  // A file-size limit fails the write part-way, as a full disk does.
  const std::string path = file("Environment.Dat");
  const std::string old(597, 'o');
  rt::WriteFileSafely(path, old);
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  auto* previous = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 300;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  int number = 0;
  try {
    rt::WriteFileSafely(path, std::string(4000, 'n'));
  } catch (const rt::Error& e) {
    number = e.number();
  }
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, previous);
  EXPECT_EQ(number, 57);
  EXPECT_EQ(Text(path), old);
  EXPECT_EQ(Entries(), std::vector<std::string>{"Environment.Dat"});
}

TEST_F(SafeFileTest, ALinkIsFollowedAndStaysALink) {
  // The file a link names is written, whether it exists yet or not, through a chain of links
  // and into another folder; the links stay links and the replaced file keeps its mode.
  fs::create_directory(dir_ / "real");
  const std::string real = file("real/real.Dat");
  rt::WriteFileSafely(real, "old");
  ::chmod(real.c_str(), 0640);
  fs::create_symlink("real/real.Dat", dir_ / "link.Dat");
  fs::create_symlink("link.Dat", dir_ / "chain.Dat");
  rt::WriteFileSafely(file("chain.Dat"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.Dat"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "chain.Dat"));
  EXPECT_EQ(Text(real), "new");
  struct stat st {};
  ASSERT_EQ(::stat(real.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  fs::create_symlink("real/later.Dat", dir_ / "dangling.Dat");
  rt::WriteFileSafely(file("dangling.Dat"), "made");
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.Dat"));
  EXPECT_EQ(Text(file("real/later.Dat")), "made");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"chain.Dat", "dangling.Dat", "link.Dat", "real"}));
}

// A file whose permissions give the user no write access was marked not to be changed: it is
// refused in words naming it before anything is written, also where a rename could replace it.
TEST_F(SafeFileTest, AFileTheUserMayNotWriteIsRefusedAndLeftAsItIs) {
  const struct {
    mode_t mode;
    bool refused;
  } cases[] = {{0444, true}, {0400, true}, {0464, true}, {0555, true}, {0644, false}, {0600, false}, {0200, false}};
  for (const auto& c : cases) {
    const std::string path = file("pen.rvx");
    fs::remove(path);
    rt::WriteFileSafely(path, "kept");
    ASSERT_EQ(::chmod(path.c_str(), c.mode), 0);
    std::string description;
    try {
      rt::WriteFileSafely(path, "replaced");
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), rt::kPathFileAccess);
      description = e.description();
    }
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(Text(path), c.refused ? "kept" : "replaced") << std::oct << c.mode;
    if (c.refused) {
      EXPECT_EQ(description, "Path/File access error: '" + path +
                                 "' is read-only (its permissions allow no writing); it was left as it is");
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"pen.rvx"});
  }
  // Through a link as well: the file it names is judged.
  rt::WriteFileSafely(file("pen.rvx"), "kept");
  ::chmod(file("pen.rvx").c_str(), 0444);
  fs::create_symlink("pen.rvx", dir_ / "link.rvx");
  EXPECT_THROW(rt::WriteFileSafely(file("link.rvx"), "x"), rt::Error);
  EXPECT_EQ(Text(file("pen.rvx")), "kept");
}

// A save removes what killed saves of the same file left, and nothing else: a file of the
// user's is never taken for a leftover, whatever it is called, nor a file of another document,
// nor the file of a save under way, nor a link.
TEST_F(SafeFileTest, OnlyTheLeftoversOfKilledSavesOfTheFileAreRemoved) {
  const std::string path = file("pen.rvx");
  rt::WriteFileSafely(path, "document");
  // What a killed save leaves: its file, no longer locked by anyone.
  std::string killed, live, other;
  int fd = rt::NewFileBeside(path, killed);
  ASSERT_GE(fd, 0);
  ::close(fd);
  std::ofstream(killed) << "half";
  const int held = rt::NewFileBeside(path, live);  // a save under way in another copy
  ASSERT_GE(held, 0);
  fd = rt::NewFileBeside(file("other.rvx"), other);
  ASSERT_GE(fd, 0);
  ::close(fd);
  const std::string killedName = fs::path(killed).filename().string();
  EXPECT_TRUE(rt::IsScratchNameOf(killedName, "pen.rvx"));
  EXPECT_FALSE(rt::IsScratchNameOf(killedName, "other.rvx"));
  // The user's files beside it, of the old scratch shape among them, and one of the new shape
  // whose check is wrong.
  std::string forged = killedName;
  forged.back() = forged.back() == '0' ? '1' : '0';
  const std::vector<std::string> users{".pen.rvx.backup", ".pen.rvx.old001", ".pen.rvx.Backup", ".pen.rvx.a1B2c3",
                                       "..pen.rvx.a1B2c3.Jq0c3L", forged, forged + "-journal"};
  for (const std::string& name : users) std::ofstream(file(name)) << "the user's";
  // A link of the right name is no leftover either, and what it names is not touched.
  std::string planted;
  fd = rt::NewFileBeside(path, planted);
  ASSERT_GE(fd, 0);
  ::close(fd);
  fs::remove(planted);
  std::ofstream(file("victim.txt")) << "victim";
  fs::create_symlink("victim.txt", planted);

  rt::WriteFileSafely(path, "saved");
  EXPECT_EQ(Text(path), "saved");
  EXPECT_FALSE(fs::exists(killed));
  EXPECT_TRUE(fs::exists(live));
  EXPECT_TRUE(fs::exists(other));
  EXPECT_TRUE(fs::is_symlink(planted));
  EXPECT_EQ(Text(file("victim.txt")), "victim");
  for (const std::string& name : users) EXPECT_EQ(Text(file(name)), "the user's") << name;
  ::close(held);
}

// The scratch name refuses to exist already: a name that is there, a link among them, is never
// opened, so nothing planted at a scratch name can turn a save elsewhere.
TEST_F(SafeFileTest, AScratchFileIsAlwaysANewFileOfItsOwn) {
  const std::string path = file("Settings.DAT");
  std::set<std::string> names;
  for (int i = 0; i < 50; ++i) {
    std::string name;
    const int fd = rt::NewFileBeside(path, name);
    ASSERT_GE(fd, 0);
    struct stat st {};
    ASSERT_EQ(::lstat(name.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_size, 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(names.insert(name).second);
    ::close(fd);
  }
  // Written through its opened name, the scratch file itself takes the bytes.
  rt::SafeFile saving(path);
  {
    std::ofstream library(saving.openedName(), std::ios::binary);
    library << "through the descriptor";
  }
  saving.commit();
  EXPECT_EQ(Text(path), "through the descriptor");
}

}  // namespace

namespace {

// A name up to the system's limit saves. Its scratch name carries as much of the name as fits
// (cut between characters), with room for the journal of a database copy; what a killed save of
// it left is still removed, and a file of the user's of the same shape but another check is not.
TEST_F(SafeFileTest, ANameUpToTheSystemsLimitSaves) {
  std::string twoByteLetters;
  for (int i = 0; i < 127; ++i) twoByteLetters += "\xC3\xA9";  // é
  const std::string names[] = {std::string(229, 'n'), std::string(230, 'n'), std::string(238, 'n'),
                               std::string(251, 'n') + ".rvx", twoByteLetters + "x"};
  for (const std::string& name : names) {
    SCOPED_TRACE(name.size());
    const std::string path = file(name);
    rt::WriteFileSafely(path, "first");
    std::string killed;
    const int fd = rt::NewFileBeside(path, killed);
    ASSERT_GE(fd, 0);
    ::close(fd);
    const std::string scratch = fs::path(killed).filename().string();
    EXPECT_LE(scratch.size(), 255u - std::string("-journal").size());
    EXPECT_TRUE(rt::IsScratchNameOf(scratch, name));
    // Another name that begins alike, and a file of the user's with another check.
    EXPECT_FALSE(rt::IsScratchNameOf(scratch, name.substr(0, name.size() - 1) + "m"));
    std::string forged = scratch;
    forged.back() = forged.back() == '0' ? '1' : '0';
    std::ofstream(file(forged)) << "the user's";
    const size_t carried = scratch.size() - std::string("..ruvx-abcdef-0123").size();
    EXPECT_EQ(scratch.substr(1, carried), name.substr(0, carried));
    EXPECT_NE(static_cast<unsigned char>(name[carried]) & 0xC0, 0x80) << "cut inside a character";

    rt::WriteFileSafely(path, "second");
    EXPECT_EQ(Text(path), "second");
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(Text(file(forged)), "the user's");
    fs::remove(file(forged));
    fs::remove(path);
  }
  EXPECT_TRUE(Entries().empty());
}

// The group and, for the superuser, the owner of a replaced file stay, and its permissions but
// the set-id bits, which a write clears; the rule is the one of every replaced file
// (TakeOverFileAttributes).
TEST_F(SafeFileTest, AReplacedFileKeepsItsOwnerAndGroupButNoSetIdBitAsTheSuperuser) {
  if (::geteuid() != 0) GTEST_SKIP() << "only the superuser can give a file to another user";
  const std::string path = file("Settings.DAT");
  const struct {
    mode_t before, after;
  } cases[] = {{06755, 0755}, {02644, 0644}, {04700, 0700}, {01640, 01640}};
  for (const auto& c : cases) {
    rt::WriteFileSafely(path, "old");
    ASSERT_EQ(::chown(path.c_str(), 4321, 4322), 0);
    ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
    rt::WriteFileSafely(path, "new");
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
    EXPECT_EQ(st.st_mode & 07777, c.after) << std::oct << c.before;
    EXPECT_EQ(Text(path), "new");
  }
}

// As a member of the file's group (a real second user, in a child process): a shared file of
// another member keeps its group and mode and becomes the saving user's; a file of a group the
// user is no member of is still saved, in the user's own group.
TEST_F(SafeFileTest, AGroupMemberKeepsTheGroupOfASharedFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "a second user is made by the superuser only";
  constexpr uid_t kUser = 4321, kOther = 4444;
  constexpr gid_t kOwn = 4321, kShared = 4400, kForeign = 4500;
  fs::permissions(dir_, fs::perms::all);
  const struct {
    const char* name;
    gid_t group;
    gid_t kept;
  } cases[] = {{"shared.RVX", kShared, kShared}, {"foreign.RVX", kForeign, kOwn}};
  for (const auto& c : cases) {
    rt::WriteFileSafely(file(c.name), "another member's");
    ASSERT_EQ(::chown(file(c.name).c_str(), kOther, c.group), 0);
    ASSERT_EQ(::chmod(file(c.name).c_str(), c.group == kShared ? 0664 : 0666), 0);
  }
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The folders above the test's own are the superuser's: the child works from inside it.
    const gid_t groups[] = {kShared};
    if (::chdir(dir_.c_str()) != 0 || ::setgroups(1, groups) != 0 || ::setgid(kOwn) != 0 || ::setuid(kUser) != 0)
      ::_exit(2);
    try {
      for (const auto& c : cases) rt::WriteFileSafely(c.name, "saved by a member");
    } catch (...) {
      ::_exit(3);
    }
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  for (const auto& c : cases) {
    struct stat st {};
    ASSERT_EQ(::stat(file(c.name).c_str(), &st), 0);
    EXPECT_EQ(Text(file(c.name)), "saved by a member") << c.name;
    EXPECT_EQ(st.st_uid, kUser) << c.name;
    EXPECT_EQ(st.st_gid, c.kept) << c.name;
    EXPECT_EQ(st.st_mode & 07777, c.group == kShared ? 0664u : 0666u) << c.name;
  }
}

// In a sticky folder that every user may write, a link is followed only when the user or the
// folder's owner owns it, at every hop and for a folder on the way as well; another user's link
// there is refused, naming it, before anything is written. Elsewhere every link is followed.
TEST_F(SafeFileTest, ALinkInASharedFolderIsFollowedOnlyAsTheKernelWould) {
  constexpr uid_t kFolderOwner = 4242, kAnother = 65534;
  fs::create_directory(dir_ / "home");
  fs::create_directory(dir_ / "shared");
  fs::create_directory(dir_ / "plain");
  if (::chown(file("shared").c_str(), kFolderOwner, kFolderOwner) != 0 ||
      ::chown(file("plain").c_str(), kFolderOwner, kFolderOwner) != 0)
    GTEST_SKIP() << "links and folders of other users cannot be made here: " << std::strerror(errno);
  ASSERT_EQ(::chmod(file("shared").c_str(), 01777), 0);
  ASSERT_EQ(::chmod(file("plain").c_str(), 0777), 0);
  const struct {
    const char* link;
    const char* pointsAt;  // from the link's folder
    uid_t owner;
    bool followedInShared;
  } cases[] = {
      {"mine.txt", "../home/mine.txt", ::geteuid(), true},
      {"owners.txt", "../home/owners.txt", kFolderOwner, true},
      {"others.txt", "../home/precious.txt", kAnother, false},
      {"dangling.txt", "../home/.profile", kAnother, false},
  };
  for (const char* folder : {"shared", "plain"}) {
    for (const auto& c : cases) {
      const bool shared = std::string(folder) == "shared";
      const std::string link = file(std::string(folder) + "/" + c.link);
      const std::string target = (fs::path(link).parent_path() / c.pointsAt).lexically_normal().string();
      SCOPED_TRACE(link);
      fs::remove(target);
      if (std::string(c.link) != "dangling.txt") rt::WriteFileSafely(target, "precious");
      fs::create_symlink(c.pointsAt, link);
      ASSERT_EQ(::lchown(link.c_str(), c.owner, static_cast<gid_t>(-1)), 0);
      const std::vector<std::string> before = Entries();
      std::string refusal;
      try {
        rt::WriteFileSafely(link, "export");
      } catch (const rt::Error& e) {
        EXPECT_EQ(e.number(), rt::kPathFileAccess);
        refusal = e.description();
      }
      EXPECT_TRUE(fs::is_symlink(link));
      if (!shared || c.followedInShared) {
        EXPECT_EQ(refusal, "");
        EXPECT_EQ(Text(target), "export");
      } else {
        EXPECT_EQ(refusal, "Path/File access error: '" + link +
                               "' is another user's link in a folder that every user may write; it was not "
                               "followed, and nothing was written");
        if (std::string(c.link) == "dangling.txt") EXPECT_FALSE(fs::exists(target));
        else EXPECT_EQ(Text(target), "precious");
      }
      std::vector<std::string> home;
      for (const auto& e : fs::directory_iterator(dir_ / "home")) home.push_back(e.path().filename().string());
      for (const std::string& name : home) EXPECT_EQ(name.find(".ruvx-"), std::string::npos) << name;
      fs::remove(link);
    }
  }
  // A chain through another user's link in the shared folder, and a folder on the way that is
  // another user's link there.
  rt::WriteFileSafely(file("home/precious.txt"), "precious");
  fs::create_symlink("../home/precious.txt", dir_ / "shared" / "theirs.txt");
  ASSERT_EQ(::lchown(file("shared/theirs.txt").c_str(), kAnother, static_cast<gid_t>(-1)), 0);
  fs::create_symlink("../shared/theirs.txt", dir_ / "plain" / "chain.txt");
  fs::create_symlink("../home", dir_ / "shared" / "folder");
  ASSERT_EQ(::lchown(file("shared/folder").c_str(), kAnother, static_cast<gid_t>(-1)), 0);
  for (const char* name : {"plain/chain.txt", "shared/folder/precious.txt"}) {
    EXPECT_THROW(rt::WriteFileSafely(file(name), "export"), rt::Error) << name;
    EXPECT_EQ(Text(file("home/precious.txt")), "precious") << name;
  }
}

// The access list of a replaced file stays exactly as it was: the entries that let another user
// read it, and also the absence of the entry that the folder's default list would give a new
// file, which the user took away. Its extended attributes of the user's namespace stay too.
TEST_F(SafeFileTest, AnAccessListAndADenialStay) {
  const std::string path = file("notes.TXT");
  rt::WriteFileSafely(path, "old");
  const std::string granted =
      AccessList({{kOwnerEntry, 6}, {kUserEntry, 4, kNobody}, {kGroupEntry, 4}, {kMaskEntry, 4}, {kOthersEntry, 0}});
  if (::setxattr(path.c_str(), rt::test::kAccessList, granted.data(), granted.size(), 0) != 0)
    GTEST_SKIP() << "the temporary folder's file system keeps no access lists: " << std::strerror(errno);
  ASSERT_EQ(::setxattr(path.c_str(), "user.origin", "pen 7", 5, 0), 0);
  rt::WriteFileSafely(path, "new");
  EXPECT_EQ(Attribute(path, rt::test::kAccessList), granted);
  EXPECT_EQ(Attribute(path, "user.origin"), "pen 7");
  EXPECT_EQ(Text(path), "new");

  // The folder's default list gives another user access to every new file; the user denied it
  // to this one.
  const std::string shared =
      AccessList({{kOwnerEntry, 7}, {kUserEntry, 6, kNobody}, {kGroupEntry, 5}, {kMaskEntry, 7}, {kOthersEntry, 0}});
  ASSERT_EQ(::setxattr(dir_.c_str(), rt::test::kDefaultAccessList, shared.data(), shared.size(), 0), 0);
  const std::string denied = file("denied.TXT");
  rt::WriteFileSafely(denied, "old");
  EXPECT_NE(Attribute(denied, rt::test::kAccessList), "") << "a new file takes the folder's list";
  ASSERT_EQ(::removexattr(denied.c_str(), rt::test::kAccessList), 0);
  ASSERT_EQ(::chmod(denied.c_str(), 0640), 0);
  rt::WriteFileSafely(denied, "new");
  EXPECT_EQ(Attribute(denied, rt::test::kAccessList), "");
  struct stat st {};
  ASSERT_EQ(::stat(denied.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ::removexattr(dir_.c_str(), rt::test::kDefaultAccessList);
}

// In a sticky folder that every user may write, the superuser never writes into another user's
// file there, nor gives what it writes to him: a file there that neither the user nor the
// folder's owner owns is refused, naming it, before anything is written or when it is put at the
// name while the save runs; the owner taken over is that of the file seen before the write, and
// only while it still holds the name.
TEST_F(SafeFileTest, TheSuperuserKeepsWhatItWritesInASharedFolder) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of other users are made by the superuser only";
  constexpr uid_t kFolderOwner = 4242, kAnother = 4343;
  fs::create_directory(dir_ / "shared");
  ASSERT_EQ(::chown(file("shared").c_str(), kFolderOwner, kFolderOwner), 0);
  ASSERT_EQ(::chmod(file("shared").c_str(), 01777), 0);
  const std::string path = file("shared/Export.txt");
  auto PutFile = [&](uid_t owner, const std::string& text) {
    fs::remove(path);
    std::ofstream(path) << text;
    ASSERT_EQ(::chown(path.c_str(), owner, owner), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);
  };
  auto Owner = [&] {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_uid : static_cast<uid_t>(-1);
  };
  const std::string refusal = "Path/File access error: '" + path +
                              "' is another user's file in a folder that every user may write; it was left as it "
                              "is, and nothing was written";
  // Before the save.
  PutFile(kAnother, "theirs");
  EXPECT_EQ(rt::DescriptionOf([&] { rt::WriteFileSafely(path, "export"); }), refusal);
  EXPECT_EQ(Text(path), "theirs");
  EXPECT_EQ(Owner(), kAnother);
  // The folder's owner's file is replaced and stays his.
  PutFile(kFolderOwner, "owner's");
  rt::WriteFileSafely(path, "export");
  EXPECT_EQ(Text(path), "export");
  EXPECT_EQ(Owner(), kFolderOwner);
  // Put at the name while the save runs.
  fs::remove(path);
  {
    rt::SafeFile saving(path);
    saving.write("export");
    PutFile(kAnother, "theirs");
    EXPECT_EQ(rt::DescriptionOf([&] { saving.commit(); }), refusal);
  }
  EXPECT_EQ(Text(path), "theirs");
  EXPECT_EQ(Owner(), kAnother);
  // The file seen, the folder owner's, replaced by another of his while the save runs: nothing of
  // it is taken over, and the new file is the superuser's own.
  PutFile(kFolderOwner, "owner's");
  {
    rt::SafeFile saving(path);
    saving.write("export");
    PutFile(kFolderOwner, "owner's, made anew");
    saving.commit();
  }
  EXPECT_EQ(Text(path), "export");
  EXPECT_EQ(Owner(), 0u);
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(st.st_mode & 07777, 0666 & ~mask);
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_ / "shared")) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"Export.txt"});
}

// Only a regular file is opened: a pipe that no program writes, a device and a folder are
// refused at once, before anything opens them.
TEST_F(SafeFileTest, OnlyARegularFileIsOpened) {
  const std::string pipe = file("pipe");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(dir_ / "folder");
  rt::WriteFileSafely(file("plain"), "text");
  fs::create_symlink("plain", dir_ / "link");
  const struct {
    std::string path;
    int error;  // 0: opened
  } cases[] = {{pipe, EINVAL}, {"/dev/null", EINVAL}, {file("folder"), EINVAL}, {file("none"), ENOENT},
               {file("plain"), 0},  {file("link"), 0}};
  for (const auto& c : cases) {
    errno = 0;
    const int fd = rt::OpenRegularFile(c.path, O_RDONLY);
    if (c.error == 0) {
      ASSERT_GE(fd, 0) << c.path;
      char read[8] = {};
      EXPECT_EQ(::read(fd, read, sizeof read), 4) << c.path;
      ::close(fd);
    } else {
      EXPECT_EQ(fd, -1) << c.path;
      EXPECT_EQ(errno, c.error) << c.path;
    }
  }
}

}  // namespace
