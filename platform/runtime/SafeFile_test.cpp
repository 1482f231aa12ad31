// Saving beside and renaming into place: the target holds the old file or the new one, never a
// part of either, and no temporary file stays behind.
#include "platform/runtime/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/runtime/Error.h"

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
