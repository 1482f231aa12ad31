// The files the engine keeps beside a database follow the rule of the database itself: another
// user's journal or write-ahead log beside the user's database in a shared folder, or a link, a
// pipe or a folder at a companion's name, is refused by name before the engine opens anything,
// and the database stays as it was; the user's own are rolled in as the engine always does.
#include "platform/db/DatabaseFile.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/FileUse.h"
#include "platform/db/TestEngineScript.h"
#include "platform/db/TestFolder.h"
#include "platform/runtime/ErrorOf.h"

namespace {

namespace fs = std::filesystem;

using db::Bytes;

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// The commands of the program on a database, as the layer carries them out: choosing it (read),
// the run (a row written) and its compaction (copied, and the copy renamed over it).
struct Command {
  const char* name;
  std::function<void(const std::string&)> run;
};
const Command kCommands[] = {
    {"choosing it", [](const std::string& path) {
       db::Database::Open(path, db::Database::Mode::ReadOnly).openRecordSet("SELECT Count(*) FROM Owner");
     }},
    {"the run", [](const std::string& path) {
       db::Database::Open(path).execute("INSERT INTO Owner (Name) VALUES ('run')");
     }},
    {"Compact", [](const std::string& path) {
       const std::string copy = db::NewCopyBeside(path);
       db::CompactInto(path, copy);
       db::ReplaceFile(copy, path);
     }},
};

class Companions : public ::testing::Test {
 protected:
  // The user's database of two owners.
  std::string MakeOwners(const std::string& path) {
    EXPECT_EQ(db::RunWithTheEngine(path, "CREATE TABLE Owner (OwnerRecord INTEGER PRIMARY KEY, Name TEXT);"
                                         "INSERT INTO Owner (Name) VALUES ('North'), ('South');"),
              "");
    return path;
  }
  // What another user leaves beside a copy of `database`: the rollback journal of a writer killed
  // while it changed the owners (with the pages that name them PLANTED), or the write-ahead log of
  // one that named them so. Its bytes.
  std::string Planted(const std::string& database, const char* suffix) {
    const std::string copy = folder_.file("planted.db");
    fs::copy_file(database, copy, fs::copy_options::overwrite_existing);
    sqlite3* raw = nullptr;
    sqlite3_open(copy.c_str(), &raw);
    const bool journal = std::string(suffix) == "-journal";
    const char* script = journal ? "UPDATE Owner SET Name = 'PLANTED'; PRAGMA synchronous = OFF; BEGIN;"
                                   "UPDATE Owner SET Name = 'changed';"
                                 : "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                                   "UPDATE Owner SET Name = 'PLANTED';";
    EXPECT_EQ(sqlite3_exec(raw, script, nullptr, nullptr, nullptr), SQLITE_OK);
    std::string bytes = Bytes(copy + suffix);
    EXPECT_GT(bytes.size(), 0u);
    sqlite3_close(raw);
    fs::remove(copy);
    fs::remove(copy + "-journal");
    fs::remove(copy + "-wal");
    fs::remove(copy + "-shm");
    return bytes;
  }
  // The names of the owners, read with the engine alone.
  static std::string Owners(const std::string& path) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string names;
    sqlite3_prepare_v2(raw, "SELECT group_concat(Name) FROM (SELECT Name FROM Owner ORDER BY OwnerRecord LIMIT 2)", -1,
                       &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
      names = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(raw);
    return names;
  }

  db::TestFolder folder_{"ruvxcompanions"};
};

// A journal, a log or an index that is a link, a pipe or a folder: refused by name by every
// command, before anything opens it (nothing waits on the pipe), the database left as it was.
TEST_F(Companions, ALinkAPipeOrAFolderAtACompanionsNameIsRefusedByName) {
  const std::string database = MakeOwners(folder_.file("F.mdb"));
  const std::string before = Bytes(database);
  Write(folder_.file("elsewhere"), "not a journal");
  const struct {
    const char* suffix;
    std::function<void(const std::string&)> make;
  } companions[] = {
      {"-journal", [&](const std::string& at) { fs::create_symlink(folder_.file("elsewhere"), at); }},
      {"-wal", [](const std::string& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
      {"-shm", [](const std::string& at) { fs::create_directory(at); }},
  };
  const std::string kinds[] = {"journal", "write-ahead log", "write-ahead log's index"};
  for (size_t k = 0; k < std::size(companions); ++k) {
    const std::string companion = database + companions[k].suffix;
    companions[k].make(companion);
    for (const Command& command : kCommands) {
      SCOPED_TRACE(std::string(companions[k].suffix) + ", " + command.name);
      EXPECT_EQ(rt::DescriptionOf([&] { command.run(database); }),
                "Path/File access error: '" + companion + "', beside the database '" + database +
                    "', is not a file (a link, a pipe, a folder or a device), and the database engine would take it "
                    "up as the database's " + kinds[k] + "; nothing was opened");
      EXPECT_TRUE(Bytes(database) == before);
    }
    fs::remove(companion);
  }
  // A new database is not made beside one either.
  fs::create_symlink(folder_.file("elsewhere"), folder_.file("New.mdb-journal"));
  EXPECT_EQ(rt::ErrorOf([&] { db::Database::Create(folder_.file("New.mdb")); }), rt::kPathFileAccess);
  EXPECT_FALSE(fs::exists(folder_.file("New.mdb")));
  EXPECT_EQ(Bytes(folder_.file("elsewhere")), "not a journal");
}

// A journal and a log (with the pages of another's copy that name the owners PLANTED), owned by
// the user, by the folder's owner or by another user, in a sticky folder every user may write and
// in a plain one: only another user's in the sticky folder is refused, by every command and by
// name, and the database stays byte for byte; every other is rolled in as the engine always does.
TEST_F(Companions, AnotherUsersJournalInASharedFolderIsRefusedAndTheUsersOwnRolledIn) {
  if (::geteuid() != 0) GTEST_SKIP() << "files of other users are made only as the superuser";
  constexpr uid_t kFolderOwner = 4242, kAnother = 4343;
  const struct {
    const char* name;
    mode_t mode;
  } folders[] = {{"shared", 01777}, {"plain", 0755}};
  const struct {
    const char* name;
    uid_t uid;
  } owners[] = {{"the user", ::geteuid()}, {"the folder's owner", kFolderOwner}, {"another user", kAnother}};
  for (const char* suffix : {"-journal", "-wal"}) {
    for (const auto& folder : folders) {
      const std::string at = folder_.file(folder.name);
      fs::create_directory(at);
      ASSERT_EQ(::chown(at.c_str(), kFolderOwner, kFolderOwner), 0);
      ASSERT_EQ(::chmod(at.c_str(), folder.mode), 0);
      for (const auto& owner : owners) {
        for (const Command& command : kCommands) {
          SCOPED_TRACE(std::string(suffix) + " of " + owner.name + " in a " + folder.name + " folder, " + command.name);
          const std::string database = MakeOwners(at + "/F.mdb");
          ASSERT_EQ(::chmod(database.c_str(), 0644), 0);
          const std::string companion = database + suffix;
          Write(companion, Planted(database, suffix));
          ASSERT_EQ(::chown(companion.c_str(), owner.uid, owner.uid), 0);
          ASSERT_EQ(::chmod(companion.c_str(), 0666), 0);
          const std::string before = Bytes(database);
          const std::string refusal = rt::DescriptionOf([&] { command.run(database); });
          if (owner.uid == kAnother && folder.mode == 01777) {
            EXPECT_EQ(refusal, "Path/File access error: '" + companion +
                                   "' is another user's file beside the database '" + database +
                                   "' in a folder that every user may write, and the database engine would take it up "
                                   "as the database's " +
                                   (std::string(suffix) == "-wal" ? "write-ahead log" : "journal") +
                                   "; nothing was opened");
            EXPECT_TRUE(Bytes(database) == before);
            EXPECT_TRUE(fs::exists(companion));
          } else if (std::string(command.name) == "choosing it") {
            // A reading connection cannot roll a journal in, and says so in the engine's words.
            EXPECT_EQ(refusal.find("beside the database"), std::string::npos) << refusal;
          } else {
            // Rolled in: the pages it holds are the database's now.
            EXPECT_EQ(refusal, "");
            EXPECT_EQ(Owners(database), "PLANTED,PLANTED");
          }
          for (const char* left : {"", "-journal", "-wal", "-shm"}) fs::remove(database + left);
        }
      }
    }
  }
}

// The copy a compaction writes beside the database has a longer name: a database whose copy's
// path is too long for the engine is refused before anything is made, in words naming the
// lengths; the longest path whose copy fits is compacted.
TEST_F(Companions, ACompactionAtTheLongestPathIsMadeOrRefusedBeforeAnythingNamingTheLength) {
  std::error_code ec;
  const std::string base = fs::weakly_canonical(folder_.file(""), ec).string();
  if (base.size() > 300) GTEST_SKIP() << "the temporary folder's path is too long for paths of the engine's limit";
  const std::string name = "F.mdb";  // a copy named 18 bytes longer: ".F.mdb.ruvx-abcdef-1234"
  for (const size_t length : {504, 486}) {
    std::string folder = base + "/" + std::to_string(length);
    while (length - folder.size() - 1 - name.size() > 200) folder += "/" + std::string(150, 'f');
    folder += "/" + std::string(length - folder.size() - 2 - name.size(), 'g');
    fs::create_directories(folder);
    const std::string path = folder + "/" + name;
    ASSERT_EQ(path.size(), length);
    MakeOwners(path);
    const std::string before = Bytes(path);
    // The program accepts the path for every command that writes it.
    EXPECT_EQ(rt::DescriptionOf([&] { db::Database::Open(path).execute("UPDATE Owner SET Name = Name"); }), "");
    const std::string compacted = rt::DescriptionOf([&] { kCommands[2].run(path); });
    if (length == 504) {
      EXPECT_EQ(compacted, "Path/File access error: '" + path +
                               "' is a path of 504 bytes (its links followed), too long to be compacted: the compacted "
                               "copy beside it has a path of 522 bytes, and the database engine works with paths of "
                               "504 bytes at most; nothing was written");
      EXPECT_TRUE(Bytes(path) == before);
      EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    } else {
      EXPECT_EQ(compacted, "");
      EXPECT_EQ(Owners(path), "North,South");
    }
  }
}

}  // namespace
