// Saving beside and renaming into place: the target holds the old file or the new one, never a
// part of either, and no temporary file stays behind.
#include "platform/runtime/SafeFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/runtime/Error.h"

namespace {

namespace fs = std::filesystem;

class SafeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/safefile-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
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
  const std::string real = file("real.Dat");
  rt::WriteFileSafely(real, "old");
  fs::create_symlink(real, dir_ / "link.Dat");
  rt::WriteFileSafely(file("link.Dat"), "new");
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.Dat"));
  EXPECT_EQ(Text(real), "new");
}

}  // namespace
