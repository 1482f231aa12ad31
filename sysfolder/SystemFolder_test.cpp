/*
 * Checks folder lookup, tree and pattern searches, elapsed-time texts and opening, mostly against
 * real files. Tests that need files share a fixture that builds a small tree before each of them
 * and deletes it afterwards. The opener belongs to the whole process, so the test that replaces it
 * has to put the former one back.
 */
#include "sysfolder/SystemFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
namespace fs = std::filesystem;
using fendrix::SystemFolder;

class TempTree : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep test runs going on side by side out of each other's
    // folders.
    root = fs::temp_directory_path() / ("fendrix-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears what an interrupted run under the same name may have left, since stray files would
    // change the counts.
    fs::remove_all(root);
    fs::create_directories(root / "sub" / "deeper");
    for (auto rel : {"A.TXT", "b.txt", "c.dat", "sub/Data.TXT", "sub/deeper/target.rvx", "sub/x1.txt"})
      std::ofstream(root / rel) << "x";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

TEST(SystemFolder, FindsDocumentsWithoutTrailingSlash) {
  // The last argument overwrites a HOME that is already set, and the change lasts for the rest of
  // the process.
  setenv("HOME", "/tmp/fendrix-home", 1);
  SystemFolder folders;
  std::string documents = folders.FindSystemFolder(fendrix::My_Documents);
  ASSERT_FALSE(documents.empty());
  EXPECT_NE(documents.back(), '/');
  EXPECT_EQ(folders.FindSystemFolder(12345), "");
  EXPECT_EQ(folders.FindSystemFolder(fendrix::Cookies), "") << "no meaning on this desktop";
}

TEST_F(TempTree, DirExistsWithAndWithoutSlash) {
  SystemFolder folders;
  EXPECT_TRUE(folders.DirExists(root.string()));
  EXPECT_TRUE(folders.DirExists(root.string() + "/"));
  // The backslashes become "/", so this asks for "/sub/" under the root.
  EXPECT_TRUE(folders.DirExists(root.string() + "\\sub\\"));
  EXPECT_FALSE(folders.DirExists((root / "A.TXT").string()));
  EXPECT_FALSE(folders.DirExists((root / "missing").string()));
}

TEST_F(TempTree, FileExistsInDirTreeIgnoresLetterCase) {
  SystemFolder folders;
  // A preset text shows that the search writes its output both on success and, as "", on failure.
  std::string location = "unchanged";
  EXPECT_TRUE(folders.FileExistsInDirTree(root.string(), "TARGET.RVX", location));
  EXPECT_EQ(location, (root / "sub/deeper/target.rvx").string());
  EXPECT_FALSE(folders.FileExistsInDirTree(root.string(), "nothing.rvx", location));
  EXPECT_EQ(location, "");
  EXPECT_FALSE(folders.FileExistsInDirTree((root / "missing").string(), "A.TXT", location));
}

TEST(SystemFolder, ElapsedTimeTexts) {
  using rt::DateTime;
  SystemFolder folders;
  auto at = [](int day, int h, int m, int s) { return DateTime::FromParts(2026, 3, day, h, m, s); };
  // The two flags are ShowDays and ShowTime. The 25-hour case without days expects "1 hr", because
  // the full day is dropped.
  struct Case {
    DateTime start, stop;
    bool days, time;
    const char* text;
  } cases[] = {
      {at(1, 10, 0, 0), at(1, 11, 2, 5), false, true, "1 hr 2 min 5 sec"},
      {at(1, 10, 0, 0), at(1, 12, 0, 0), false, true, "2 hr"},
      {at(1, 10, 0, 0), at(1, 10, 1, 0), false, true, "1 min"},
      {at(1, 10, 0, 0), at(1, 10, 0, 0), false, true, ""},
      {at(1, 10, 0, 0), at(2, 11, 0, 0), false, true, "1 hr"},
      {at(1, 23, 59, 50), at(2, 0, 0, 10), false, true, "20 sec"},  // across midnight
      {at(1, 10, 0, 0), at(2, 9, 0, 0), true, true, "23 hr"},
      {at(1, 10, 0, 0), at(1, 9, 0, 0), true, true, ""},
      {at(1, 10, 0, 0), at(2, 11, 1, 1), true, true, "1 d 1 hr 1 min 1 sec"},
      {at(1, 10, 0, 0), at(1, 11, 0, 0), true, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(folders.ElapsedTime(c.start, c.stop, c.days, c.time), c.text) << c.text;
}

TEST_F(TempTree, FileSearchByPattern) {
  SystemFolder folders;
  rt::Array<std::string> found;
  std::string r = root.string();
  // Four names end in .txt once lowered: two in the root, two in "sub".
  EXPECT_EQ(folders.FileSearch(found, r, "*.txt"), 4);
  EXPECT_EQ(found(1), r + "/A.TXT");
  EXPECT_EQ(found(2), r + "/b.txt");
  EXPECT_EQ(found(3), r + "/sub/Data.TXT") << "a folder's matches before its subfolders'";
  EXPECT_EQ(folders.FileSearch(found, r, "*.txt", false), 2) << "a new call starts from an empty array";
  // The array is emptied before the folder is listed, so a missing folder leaves no old matches
  // behind.
  EXPECT_EQ(folders.FileSearch(found, r + "/missing", "*"), 0);
  EXPECT_FALSE(found.hasElements());
  EXPECT_EQ(folders.FileSearch(found, r, "x#.txt"), 1);
  EXPECT_EQ(folders.FileSearch(found, r, "[a-c].*", false), 3);
  // Only b.txt fits: "b" is not "a", "?" takes the dot, and "txt" follows. A.TXT is lowered first
  // and so excluded.
  EXPECT_EQ(folders.FileSearch(found, r, "[!a]?txt", false), 1);
}

TEST(SystemFolder, PatternRules) {
  // The name "" against "*" covers the empty run, and "a.txt.bak" shows that a match must reach
  // the name's end.
  struct { const char* name; const char* pattern; bool match; } cases[] = {
      {"abc", "a*", true}, {"abc", "*", true}, {"", "*", true}, {"abc", "a?c", true}, {"abc", "a?", false},
      {"a1", "a#", true}, {"ab", "a#", false}, {"b", "[a-c]", true}, {"d", "[a-c]", false},
      {"d", "[!a-c]", true}, {"a.txt", "*.txt", true}, {"a.txt.bak", "*.txt", false}, {"[", "[", true},
  };
  for (auto c : cases) EXPECT_EQ(fendrix::MatchesPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(TempTree, OpenFileUsesTheOpenerOnlyForAnExistingFile) {
  std::string opened;
  // The lambda holds a reference to the local `opened`, so it must be replaced before the test
  // returns. The checks are EXPECT, which lets a failing test still reach that step.
  auto previous = SystemFolder::SetOpener([&](const std::string& where, int32_t) {
    opened = where;
    return 42;
  });
  SystemFolder folders;
  // No opener here answers -7, so finding it again proves that nothing was written.
  int32_t answer = -7;
  folders.OpenFile((root / "nothing.txt").string(), answer);
  EXPECT_EQ(answer, -7);
  EXPECT_EQ(opened, "");
  folders.OpenFile((root / "A.TXT").string(), answer);
  EXPECT_EQ(answer, 42);
  EXPECT_EQ(folders.OpenLocation("https://example.invalid/", 1), 42);
  EXPECT_EQ(opened, "https://example.invalid/");
  SystemFolder::SetOpener(previous);
}

TEST(SystemFolder, SixtyFourBitTests) {
  SystemFolder folders;
  EXPECT_FALSE(folders.IsOS64Bit_1(false));
  EXPECT_FALSE(folders.IsOS64bit_2()) << "this build is a 64-bit process";
}

TEST(SystemFolder, CreatedThroughTheRegistry) {
  // Works only if the static registration has already run under this class id.
  auto folders = rt::CreateObject<SystemFolder>(fendrix::kSystemFolderClassId);
  EXPECT_EQ(rt::Registry::instance().memberPosition(fendrix::kSystemFolderInterfaceId, "FileSearch"), 9);
}

}  // namespace
