// A run whose database is refused where it is opened, or that can only be read: the run stops
// there, saying why in the layer's words, and no later message names another cause.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/simulation/database/TestFeedlot.h"

namespace ruvx {
namespace {

namespace fs = std::filesystem;

TEST(DatabaseRunOnARefusedDatabase, StopsWithTheRefusalAlone) {
  const struct {
    const char* what;
    void (*make)(const std::string& path);
    std::string said;  // in the one message of the run
  } cases[] = {
      {"a link in the journal's place",
       [](const std::string& path) {
         std::ofstream(path + ".elsewhere") << "not a journal";
         fs::create_symlink(path + ".elsewhere", path + "-journal");
       },
       "', beside the database '"},
      {"a database marked read-only",
       [](const std::string& path) { ASSERT_EQ(::chmod(path.c_str(), 0444), 0); },
       "' is read-only (its permissions allow no writing); it was left as it is"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DatabaseRunHarness h;
    const std::string path = h.feedlot.path();
    const long unweighed = h.count("SELECT Count(*) FROM Animal WHERE cAFSBW IS NULL");
    c.make(path);
    EXPECT_FALSE(h.Run());
    const std::vector<QString> messages = h.prompts.messages();
    ASSERT_EQ(messages.size(), 1u) << (messages.empty() ? std::string() : messages.back().toStdString());
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(c.said))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QString::fromStdString(path))) << messages[0].toStdString();
    EXPECT_TRUE(h.model.Calls.empty());
    EXPECT_EQ(h.allocations, 0);
    ::chmod(path.c_str(), 0644);
    fs::remove(path + "-journal");
    EXPECT_EQ(h.count("SELECT Count(*) FROM Animal WHERE cAFSBW IS NULL"), unweighed);
  }
}

}  // namespace
}  // namespace ruvx
