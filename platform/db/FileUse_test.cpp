// The whole use of a database file that a compaction or a re-creation takes, against the writers
// of other programs, and the checks every command that writes a database makes of its name before
// the engine opens the file.
#include "platform/db/FileUse.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/Template.h"
#include "platform/db/TestFolder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/ErrorOf.h"

namespace {

namespace fs = std::filesystem;

constexpr int kHangGuardMs = 120000;

using db::Bytes;

class FileUseTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name) const { return folder_.file(name); }
  // A database of pens, in a write-ahead log's mode where asked: its header says so once a
  // connection set it, whoever opens it later.
  std::string MakePens(const std::string& path, bool writeAheadLog = false) {
    {
      db::Database d = db::Database::Create(path);
      d.execute("CREATE TABLE Pen (PenID INTEGER PRIMARY KEY, Name TEXT)");
      for (int i = 1; i <= 50; ++i) d.execute("INSERT INTO Pen (Name) VALUES (?)", {std::string(200, 'p')});
    }
    if (writeAheadLog) {
      sqlite3* raw = nullptr;
      EXPECT_EQ(sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      EXPECT_EQ(sqlite3_exec(raw, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr), SQLITE_OK);
      sqlite3_close(raw);
    }
    return path;
  }
  bool NothingBeside(const std::string& path) const {
    for (const char* suffix : {"-journal", "-wal", "-shm"})
      if (fs::exists(path + suffix)) return false;
    return true;
  }

  db::TestFolder folder_{"ruvxfileuse"};
};

// Another program's writer, in a child process: it opens the database with the engine alone
// (reading it once, where asked), and on the word adds one row in a statement of its own,
// retrying while the file is locked, as most programs do. It says 'o' once open, 'w' when it
// first finds the file locked, then 'c' when its row is committed or 'r' when it was refused.
class OtherProgramsWriter {
 public:
  OtherProgramsWriter(const std::string& path, bool readFirst) {
    int go[2], said[2];
    if (::pipe2(go, O_CLOEXEC) != 0 || ::pipe2(said, O_CLOEXEC) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(go[1]);
      ::close(said[0]);
      Write(path, readFirst, go[0], said[1]);
    }
    ::close(go[0]);
    ::close(said[1]);
    go_ = go[1];
    said_ = said[0];
  }
  ~OtherProgramsWriter() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    ::close(go_);
    ::close(said_);
  }
  void Go() { EXPECT_EQ(::write(go_, "g", 1), 1); }
  // The next word the writer says; 0 when it says nothing.
  char Next() {
    pollfd wait{said_, POLLIN, 0};
    char word = 0;
    if (::poll(&wait, 1, kHangGuardMs) != 1 || ::read(said_, &word, 1) != 1) return 0;
    return word;
  }

 private:
  [[noreturn]] static void Write(const std::string& path, bool readFirst, int go, int said) {
    sqlite3* raw = nullptr;
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) ::_exit(2);
    if (readFirst && sqlite3_exec(raw, "SELECT Count(*) FROM Pen", nullptr, nullptr, nullptr) != SQLITE_OK) ::_exit(3);
    char word;
    if (::write(said, "o", 1) != 1 || ::read(go, &word, 1) != 1) ::_exit(4);
    struct Waiting {
      int said;
      bool told;
    } waiting{said, false};
    sqlite3_busy_handler(
        raw,
        [](void* context, int tries) -> int {
          auto* w = static_cast<Waiting*>(context);
          if (!w->told && ::write(w->said, "w", 1) == 1) w->told = true;
          ::usleep(2000);
          return tries < 60000;
        },
        &waiting);
    const int rc = sqlite3_exec(raw, "INSERT INTO Pen (Name) VALUES ('written elsewhere')", nullptr, nullptr, nullptr);
    if (::write(said, rc == SQLITE_OK ? "c" : "r", 1) != 1) ::_exit(5);
    ::_exit(0);
  }

  pid_t pid_ = -1;
  int go_ = -1, said_ = -1;
};

// Another program has the database open while it is compacted and commits a row while the copy
// is made: the commit waits on the engine's lock the compaction holds, and is then either in the
// compacted database or refused; it is never told "committed" of a row that is gone. A writer
// that keeps a write-ahead log open has the compaction refused, and its row stays.
TEST_F(FileUseTest, AnotherProgramsWriterIsNeverLostToACompaction) {
  const struct {
    const char* what;
    bool writeAheadLog, readFirst, refused;
  } cases[] = {
      {"rollback journal, writer idle", false, false, false},
      {"rollback journal, writer has read", false, true, false},
      {"write-ahead log, writer idle", true, false, false},
      {"write-ahead log, writer has read", true, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = MakePens(file(std::string("pens-") + (c.writeAheadLog ? "wal" : "journal") +
                                           (c.readFirst ? "-read" : "") + ".db"),
                                      c.writeAheadLog);
    OtherProgramsWriter writer(path, c.readFirst);
    ASSERT_EQ(writer.Next(), 'o');
    if (c.refused) {
      EXPECT_EQ(rt::ErrorOf([&] { db::ExclusiveUse alone(path); }), db::kFileInUse);
      writer.Go();
      EXPECT_EQ(writer.Next(), 'c');
    } else {
      char outcome;
      {
        // The two steps as the command runs them, under one use.
        db::ExclusiveUse alone(path);
        const std::string copy = db::NewCopyBeside(path);
        writer.Go();
        ASSERT_EQ(writer.Next(), 'w') << "the writer waits while the file is held";
        db::CompactInto(path, copy);
        db::ReplaceFile(copy, path);
        EXPECT_TRUE(NothingBeside(path));
      }
      outcome = writer.Next();
      ASSERT_TRUE(outcome == 'c' || outcome == 'r') << outcome;
      db::Database d = db::Database::Open(path, db::Database::Mode::ReadOnly);
      EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
      EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pen WHERE Name = 'written elsewhere'").field(0).toDouble(),
                outcome == 'c' ? 1 : 0)
          << "the writer was told " << (outcome == 'c' ? "committed" : "refused");
    }
    db::Database d = db::Database::Open(path, db::Database::Mode::ReadOnly);
    EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pen WHERE Name <> 'written elsewhere'").field(0).toDouble(), 50);
  }
}

// The use settles the file before anything replaces it: a hot journal is rolled back and a
// write-ahead log written back into the file, so that nothing of the old file's is left beside
// it to meet the new one.
TEST_F(FileUseTest, TheUseSettlesTheFileBeforeItIsReplaced) {
  for (const bool writeAheadLog : {false, true}) {
    SCOPED_TRACE(writeAheadLog ? "write-ahead log" : "rollback journal");
    const std::string path = MakePens(file(writeAheadLog ? "logged.db" : "journaled.db"), writeAheadLog);
    const std::string live = file("live.db");
    fs::remove(live);
    fs::copy_file(path, live);
    {
      // What a writer killed part-way leaves: a journal its transaction filled, or rows in the
      // log that no checkpoint wrote back.
      sqlite3* raw = nullptr;
      ASSERT_EQ(sqlite3_open_v2(live.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
      if (writeAheadLog) {
        sqlite3_db_config(raw, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA wal_autocheckpoint = 0; INSERT INTO Pen (Name) VALUES ('logged')", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        sqlite3_close(raw);
        fs::copy_file(live + "-wal", path + "-wal");
      } else {
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA cache_size = 2; BEGIN; UPDATE Pen SET Name = 'never committed'", nullptr,
                               nullptr, nullptr),
                  SQLITE_OK);
        fs::remove(path);
        fs::copy_file(live, path);
        fs::copy_file(live + "-journal", path + "-journal");
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
      }
    }
    {
      db::ExclusiveUse alone(path);
      EXPECT_TRUE(alone.holdsWriters());
      EXPECT_TRUE(NothingBeside(path));
    }
    db::Database d = db::Database::Open(path, db::Database::Mode::ReadOnly);
    EXPECT_EQ(d.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
    EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pen WHERE Name = 'never committed'").field(0).toDouble(), 0);
    EXPECT_EQ(d.openRecordSet("SELECT Count(*) FROM Pen WHERE Name = 'logged'").field(0).toDouble(),
              writeAheadLog ? 1 : 0);
  }
}

// A name the engine cannot use for writing (one that leaves no room for "-journal" within the
// system's 255 bytes, or a path longer than the engine's 512 bytes with its journal's suffix) is
// refused in words before anything opens or replaces the file; the file stays as it was and can
// still be read.
TEST_F(FileUseTest, ANameTheEngineCannotUseIsRefusedBeforeTheFileIsTouched) {
  std::error_code ec;
  const std::string base = fs::weakly_canonical(file(""), ec).string();
  if (base.size() + 1 + 255 + 8 > 512)
    GTEST_SKIP() << "the temporary folder's path leaves no room for the longest name";
  const std::string fits = file(std::string(247, 'n'));
  MakePens(fits);
  const std::string before = Bytes(fits);
  for (const size_t length : {248, 255}) {
    const std::string path = file(std::string(length, 'n'));
    fs::copy_file(fits, path);
    const std::string said = "Path/File access error: '" + path +
                             "' has a name too long for the journal the database engine keeps beside it (at most 247 "
                             "bytes); nothing was written";
    EXPECT_EQ(rt::DescriptionOf([&] { db::ExclusiveUse alone(path); }), said) << length;
    EXPECT_EQ(rt::DescriptionOf([&] { db::Database::Open(path); }), said) << length;
    EXPECT_TRUE(Bytes(path) == before) << length;
    EXPECT_EQ(db::Database::Open(path, db::Database::Mode::ReadOnly).openRecordSet("SELECT Count(*) FROM Pen").field(0)
                  .toDouble(),
              50);
    fs::remove(path);
  }
  EXPECT_EQ(rt::DescriptionOf([&] { db::Database::Open(fits).execute("INSERT INTO Pen (Name) VALUES ('fits')"); }), "");

  // A path of 505 bytes, links followed, and one of 504.
  if (base.size() > 300) GTEST_SKIP() << "the temporary folder's path is too long for paths of the engine's limit";
  for (const size_t length : {504, 505}) {
    std::string folder = base;
    while (length - folder.size() - 1 > 200) folder += "/" + std::string(150, 'f');
    fs::create_directories(folder);
    const std::string path = folder + "/" + std::string(length - folder.size() - 1, 'p');
    ASSERT_EQ(path.size(), length);
    fs::copy_file(fits, path);
    const std::string copied = Bytes(path);
    const std::string refusal = rt::DescriptionOf([&] { db::ExclusiveUse alone(path); });
    if (length == 504) {
      EXPECT_EQ(refusal, "");
      EXPECT_EQ(rt::DescriptionOf([&] { db::Database::Open(path).execute("INSERT INTO Pen (Name) VALUES ('fits')"); }),
                "");
    } else {
      EXPECT_EQ(refusal, "Path/File access error: '" + path +
                             "' is a path too long for the database engine (at most 504 bytes, its links followed); "
                             "nothing was written");
      EXPECT_EQ(rt::DescriptionOf([&] { db::Database::Open(path); }), refusal);
      EXPECT_TRUE(Bytes(path) == copied);
    }
  }
}

// A name that holds no file (a pipe no program writes, a folder) is refused in words by every
// step that would replace or write it, before anything opens it: nothing waits on the pipe.
TEST_F(FileUseTest, ANameThatHoldsNoFileIsRefusedWithoutOpeningIt) {
  const std::string pipe = file("Pipe.mdb");
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  fs::create_directory(file("Folder.mdb"));
  for (const std::string& path : {pipe, file("Folder.mdb")}) {
    SCOPED_TRACE(path);
    const std::string notAFile = "Path/File access error: '" + path + "' is not a file";
    EXPECT_EQ(rt::DescriptionOf([&] { db::ExclusiveUse alone(path); }), notAFile);
    EXPECT_EQ(rt::DescriptionOf([&] { db::NewCopyBeside(path); }), notAFile);
    EXPECT_EQ(rt::DescriptionOf([&] { db::CompactInto(path, file("copy.db")); }), notAFile);
    EXPECT_EQ(rt::DescriptionOf([&] { db::ReplaceFile(file("copy.db"), path); }), notAFile);
    EXPECT_EQ(rt::DescriptionOf([&] { db::ReadTextFile(path); }), notAFile);
    for (const auto mode : {db::Database::Mode::ReadWrite, db::Database::Mode::ReadOnly})
      EXPECT_EQ(rt::ErrorOf([&] { db::Database::Open(path, mode); }), db::kUnrecognizedFormat);
    EXPECT_EQ(rt::ErrorOf([&] { db::Database::Create(path); }), db::kDatabaseExists);
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  EXPECT_FALSE(fs::exists(file("copy.db")));
}

// Every command that writes a database follows a link as every write of the program does: in a
// sticky folder that every user may write, another user's link is refused in words naming it
// before the engine opens anything, the file it points at left as it was; reading follows it.
TEST_F(FileUseTest, AnotherUsersLinkInASharedFolderIsNeverWrittenThrough) {
  constexpr uid_t kFolderOwner = 4242, kAnother = 4343;
  const std::string own = MakePens(file("own.db"));
  const std::string before = Bytes(own);
  fs::create_directory(file("shared"));
  if (::chown(file("shared").c_str(), kFolderOwner, kFolderOwner) != 0)
    GTEST_SKIP() << "links and folders of other users cannot be made here: " << std::strerror(errno);
  ASSERT_EQ(::chmod(file("shared").c_str(), 01777), 0);
  const std::string link = file("shared/feed.db"), dangling = file("shared/new.db");
  fs::create_symlink(own, link);
  fs::create_symlink(file("made-through-a-link.db"), dangling);
  for (const std::string& made : {link, dangling}) ASSERT_EQ(::lchown(made.c_str(), kAnother, kAnother), 0);
  const std::string refusal = "Path/File access error: '" + link +
                              "' is another user's link in a folder that every user may write; it was not followed, "
                              "and nothing was written";
  auto writeThrough = [&] { db::Database::Open(link).execute("INSERT INTO Pen (Name) VALUES ('through')"); };
  EXPECT_EQ(rt::DescriptionOf(writeThrough), refusal);
  EXPECT_EQ(rt::DescriptionOf([&] { db::ExclusiveUse alone(link); }), refusal);
  EXPECT_NE(rt::DescriptionOf([&] { db::Database::Create(dangling); }), "");
  EXPECT_FALSE(fs::exists(file("made-through-a-link.db")));
  EXPECT_TRUE(Bytes(own) == before);
  EXPECT_EQ(db::Database::Open(link, db::Database::Mode::ReadOnly).openRecordSet("SELECT Count(*) FROM Pen").field(0)
                .toDouble(),
            50);
  // The user's own link there, and the folder owner's, are followed.
  for (const uid_t owner : {::geteuid(), kFolderOwner}) {
    ASSERT_EQ(::lchown(link.c_str(), owner, owner), 0);
    EXPECT_EQ(rt::DescriptionOf(writeThrough), "");
  }
}

}  // namespace
