// Shared and exclusive flocks on database files, one descriptor per file and process.
#include "platform/db/FileUse.h"

#include <fcntl.h>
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

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"

namespace db {

namespace {

namespace fs = std::filesystem;

struct Entry {
  int fd = -1;        // the process's descriptor of the file, open while the entry lives
  int shared = 0;     // connections of this process
  int exclusive = 0;  // compactions of this process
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
};

// Opens `path` and locks it with `operation` (LOCK_SH or LOCK_EX), without waiting. Called only
// while this process has no descriptor of the file that SQLite uses, so that closing one here
// drops no record lock of SQLite's.
Lock TryLock(const std::string& path, int operation, int& fd) {
  for (int attempt = 0; attempt < 10; ++attempt) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Lock::NoFile;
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
  const std::string key = KeyOf(path);
  std::lock_guard guard(gMutex);
  auto found = Entries().find(key);
  if (found != Entries().end()) {
    if (found->second.shared > 0)
      rt::Raise(kFileInUse, kErrorSource, "Could not use '" + path + "'; file already in use.");
    ++found->second.exclusive;
    key_ = key;
    return;
  }
  int fd = -1;
  const Lock lock = TryLock(path, LOCK_EX, fd);
  if (lock == Lock::NoFile) return;
  if (lock == Lock::Busy || EngineLockedElsewhere(fd)) {
    if (fd >= 0) ::close(fd);
    rt::Raise(kFileInUse, kErrorSource,
              "Could not use '" + path + "'; the file is open in another program. Close it there and try again.");
  }
  Entries()[key] = Entry{fd, 0, 1};
  key_ = key;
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
    // The replaced file's descriptor goes; its lock is of no use once the name holds the new one.
    ::close(found->second.fd);
    found->second.fd = held;
    if (key_.empty()) ++found->second.exclusive;
  }
  key_ = key;
}

ExclusiveUse::~ExclusiveUse() {
  if (key_.empty()) return;
  std::lock_guard guard(gMutex);
  auto found = Entries().find(key_);
  if (found == Entries().end()) return;
  Entry& entry = found->second;
  if (--entry.exclusive > 0) return;
  if (entry.shared > 0) {
    // Connections opened meanwhile keep the file marked as theirs.
    ::flock(entry.fd, LOCK_SH | LOCK_NB);
    return;
  }
  ::close(entry.fd);
  Entries().erase(found);
}

}  // namespace db
