// Shared and exclusive flocks on database files, one descriptor per file and process, and the
// engine's write lock that an exclusive use holds.
#include "platform/db/FileUse.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/Engine.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Text.h"

namespace db {

namespace {

namespace fs = std::filesystem;

struct Entry {
  int fd = -1;        // the process's descriptor of the file, open while the entry lives
  int shared = 0;     // connections of this process
  int exclusive = 0;  // compactions of this process
  sqlite3* hold = nullptr;  // the exclusive use's connection that holds the engine's write lock
  int replaced = -1;  // the replaced file's descriptor, open while `hold` holds that file's locks
};

std::mutex gMutex;
std::map<std::string, Entry>& Entries() {
  static std::map<std::string, Entry> entries;
  return entries;
}

std::string KeyOf(const std::string& path) {
  std::error_code ec;
  return fs::weakly_canonical(fs::absolute(path, ec), ec).string();
}

// Network file systems carry flock by record locks, which would mix with SQLite's own.
bool OnNetworkFileSystem(int fd) {
  struct statfs about {};
  if (::fstatfs(fd, &about) != 0) return false;
  switch (static_cast<unsigned long>(about.f_type)) {
    case 0x6969:      // NFS
    case 0xFF534D42:  // CIFS
    case 0xFE534D42:  // SMB2
    case 0x517B:      // SMB
      return true;
    default: return false;
  }
}

bool SameFile(int fd, const std::string& path) {
  struct stat opened {}, named {};
  return ::fstat(fd, &opened) == 0 && ::stat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

// Whether a process other than this one holds one of the engine's record locks on the file:
// one of its statements or transactions is under way there. This process has no descriptor
// of the file that the engine uses (see TryLock), so it holds none of them itself.
bool EngineLockedElsewhere(int fd) {
  // The engine's lock bytes: the pending byte, the reserved byte and the shared range.
  constexpr off_t kPendingByte = 0x40000000;
  struct flock probe {};
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = kPendingByte;
  probe.l_len = 2 + 510;
  return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
}

enum class Lock {
  Taken,      // fd holds the lock
  Unlocked,   // fd is open, but the file cannot be locked here
  Busy,       // another program holds a lock that stands in the way; fd closed
  NoFile,     // the file cannot be opened; fd -1
  NotAFile,   // the name holds a folder, a pipe or a device, which is never opened; fd -1
};

// Opens `path` and locks it with `operation` (LOCK_SH or LOCK_EX), without waiting. Called only
// while this process has no descriptor of the file that SQLite uses, so that closing one here
// drops no record lock of SQLite's.
Lock TryLock(const std::string& path, int operation, int& fd) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    // Only a file: opening a pipe would wait for a writer without end.
    fd = rt::OpenRegularFile(path, O_RDONLY);
    if (fd < 0) return errno == EINVAL ? Lock::NotAFile : Lock::NoFile;
    if (OnNetworkFileSystem(fd)) return Lock::Unlocked;
    if (::flock(fd, operation | LOCK_NB) != 0) {
      const int error = errno;
      if (error != EWOULDBLOCK) return Lock::Unlocked;
      ::close(fd);
      fd = -1;
      return Lock::Busy;
    }
    // The lock holds the file the name named when it was opened; a compaction may have put
    // another file in its place since.
    if (SameFile(fd, path)) return Lock::Taken;
    ::close(fd);
    fd = -1;
  }
  return Lock::Busy;
}

[[noreturn]] void RefuseNotAFile(const std::string& path) {
  rt::Raise(rt::kPathFileAccess, kErrorSource, rt::NotAFile(path));
}

[[noreturn]] void RefuseInUseElsewhere(const std::string& path) {
  rt::Raise(kFileInUse, kErrorSource,
            "Could not use '" + path + "'; the file is open in another program. Close it there and try again.");
}

// Whether the engine would keep a write-ahead log for the file open at `fd`: its header says so,
// or a log lies beside it, which the engine takes up whatever the header says.
bool KeepsWriteAheadLog(const std::string& path, int fd) {
  unsigned char header[20] = {};
  if (::pread(fd, header, sizeof header, 0) == static_cast<ssize_t>(sizeof header) &&
      std::memcmp(header, "SQLite format 3", 16) == 0 && (header[18] == 2 || header[19] == 2))
    return true;
  struct stat log {};
  return ::lstat((path + "-wal").c_str(), &log) == 0;
}

// Runs one of the holder's own statements; its first value, where it gives one, in `value`.
int RunOwn(sqlite3* connection, const char* sql, std::string* value = nullptr) {
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(connection, sql, -1, &statement, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW && value) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
      *value = text ? text : "";
    }
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
  }
  sqlite3_finalize(statement);
  return rc;
}

// Settles the database `path` (open at `fd` for the flock) and holds the engine's write lock on
// it: a connection of its own begins a write transaction, which rolls back what a killed writer
// left in the journal, and holds it. A write-ahead log is first written back into the file and
// the rollback journal put in its place: it can be so only while no other connection uses the
// log, and then no connection of another program that opens the file later keeps one, which would
// outlive the file's replacement (its engine refuses to write into a replaced file only through
// a rollback journal). The connection, or none for a file that is no database the engine can
// use; a file another program uses -> 3045.
sqlite3* SettleAndHold(const std::string& path, int fd) {
  const bool logged = KeepsWriteAheadLog(path, fd);
  if (logged) {
    // The schema is measured before the engine reads it, as changing the journal mode makes it do;
    // a file beyond the bounds, or no database, is only locked.
    try {
      if (!FileSchemaBeyondBounds(path).empty()) return nullptr;
    } catch (const rt::Error&) {
      return nullptr;
    }
  }
  sqlite3* hold = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &hold, SQLITE_OPEN_READWRITE, nullptr);
  // A database file comes from anywhere: as every connection of the layer, this one runs no
  // code of the file's and reads no value without bound.
  if (rc == SQLITE_OK && !GuardAgainstTheFile(hold)) rc = SQLITE_ERROR;
  bool busy = false;
  if (rc == SQLITE_OK && logged) {
    std::string mode;
    rc = RunOwn(hold, "PRAGMA journal_mode = DELETE", &mode);
    // The engine keeps the log where another connection still uses it.
    busy = rc == SQLITE_OK && !rt::SameText(mode, "delete");
  }
  if (rc == SQLITE_OK && !busy) rc = RunOwn(hold, "BEGIN IMMEDIATE");
  busy = busy || (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
  if (rc == SQLITE_OK && !busy) return hold;
  sqlite3_close_v2(hold);
  if (busy) RefuseInUseElsewhere(path);
  return nullptr;
}

// Ends the holder's transaction, which wrote nothing, and closes it.
void LetGo(sqlite3* hold) {
  if (!hold) return;
  RunOwn(hold, "ROLLBACK");
  sqlite3_close_v2(hold);
}

}  // namespace

void FileUse::mark(const std::string& path) {
  if (!key_.empty()) return;
  const std::string key = KeyOf(path);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    {
      std::lock_guard guard(gMutex);
      auto found = Entries().find(key);
      if (found != Entries().end()) {
        ++found->second.shared;
        key_ = key;
        return;
      }
      int fd = -1;
      const Lock lock = TryLock(path, LOCK_SH, fd);
      if (lock == Lock::NoFile) return;
      if (lock == Lock::NotAFile) RefuseNotAFile(path);
      if (lock != Lock::Busy) {
        Entries()[key] = Entry{fd, 1, 0};
        key_ = key;
        return;
      }
    }
    if (std::chrono::steady_clock::now() >= deadline)
      rt::Raise(kFileInUse, kErrorSource,
                "Could not use '" + path + "'; another copy of the program is compacting or re-creating the file.");
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FileUse::~FileUse() {
  if (key_.empty()) return;
  std::lock_guard guard(gMutex);
  auto found = Entries().find(key_);
  if (found == Entries().end()) return;
  Entry& entry = found->second;
  if (--entry.shared > 0 || entry.exclusive > 0) return;
  ::close(entry.fd);
  Entries().erase(found);
}

ExclusiveUse::ExclusiveUse(const std::string& path) : path_(path) {
  // What every replacement checks, before anything opens the file.
  const rt::FileSeen seen = rt::SeeFileToReplace(path, kErrorSource);
  RefuseNameTheEngineCannotUse(seen.path);
  CheckCompanions(seen.path);
  const std::string key = KeyOf(path);
  int fd = -1;
  {
    std::lock_guard guard(gMutex);
    auto found = Entries().find(key);
    if (found != Entries().end()) {
      if (found->second.shared > 0)
        rt::Raise(kFileInUse, kErrorSource, "Could not use '" + path + "'; file already in use.");
      ++found->second.exclusive;
      key_ = key;
      return;
    }
    const Lock lock = TryLock(seen.path, LOCK_EX, fd);
    if (lock == Lock::NoFile) return;
    if (lock == Lock::NotAFile) RefuseNotAFile(seen.path);
    if (lock == Lock::Busy || EngineLockedElsewhere(fd)) {
      if (fd >= 0) ::close(fd);
      RefuseInUseElsewhere(path);
    }
    Entries()[key] = Entry{fd, 0, 1};
    key_ = key;
  }
  // Outside the lock of the entries: settling opens the file as a connection of the program does.
  sqlite3* hold = nullptr;
  try {
    hold = SettleAndHold(seen.path, fd);
  } catch (...) {
    release();
    throw;
  }
  std::lock_guard guard(gMutex);
  Entries()[key].hold = hold;
}

void ExclusiveUse::takeOver(int fd, const std::string& renamedTo) {
  // A copy of the descriptor shares its open file and the lock on it, which the writer holds
  // shared: made exclusive here, and held by the copy once the writer closes its own.
  const int held = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
  if (held < 0 || (!OnNetworkFileSystem(held) && ::flock(held, LOCK_EX) != 0)) {
    const int error = errno;
    if (held >= 0) ::close(held);
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: the new file for '" + path_ + "' could not be locked (" + std::strerror(error) + ")");
  }
  std::lock_guard guard(gMutex);
  // Named as every connection will name it once it has the name: a link that pointed nowhere
  // points at it then.
  const std::string key = key_.empty() ? KeyOf(renamedTo) : key_;
  auto found = Entries().find(key);
  if (found == Entries().end()) {
    Entries()[key] = Entry{held, 0, 1};
  } else {
    // The replaced file's lock is of no use once the name holds the new one, but its descriptor
    // stays open while the use lasts: closing any descriptor of a file lets go of the engine's
    // record locks the process holds on it, the holder's among them.
    Entry& entry = found->second;
    if (entry.replaced < 0) entry.replaced = entry.fd;
    else ::close(entry.fd);
    entry.fd = held;
    if (key_.empty()) ++entry.exclusive;
  }
  key_ = key;
}

bool ExclusiveUse::holdsWriters() const {
  std::lock_guard guard(gMutex);
  auto found = Entries().find(key_);
  // The engine ends a transaction by itself on some failures: asked, not assumed.
  return found != Entries().end() && found->second.hold != nullptr && sqlite3_get_autocommit(found->second.hold) == 0;
}

ExclusiveUse::~ExclusiveUse() { release(); }

void ExclusiveUse::release() {
  if (key_.empty()) return;
  std::lock_guard guard(gMutex);
  auto found = Entries().find(key_);
  if (found == Entries().end()) return;
  Entry& entry = found->second;
  if (--entry.exclusive > 0) return;
  // The holder first, so that no descriptor closed before it takes its locks along.
  LetGo(std::exchange(entry.hold, nullptr));
  if (entry.replaced >= 0) ::close(std::exchange(entry.replaced, -1));
  if (entry.shared > 0) {
    // Connections opened meanwhile keep the file marked as theirs.
    ::flock(entry.fd, LOCK_SH | LOCK_NB);
    return;
  }
  ::close(entry.fd);
  Entries().erase(found);
}

}  // namespace db
