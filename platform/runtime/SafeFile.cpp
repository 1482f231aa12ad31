// Write beside, flush, rename into place. The temporary name starts with the target's own name
// and a dot, so that a file left behind by a killed program is plainly recognised as such.
#include "platform/runtime/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/runtime/Error.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr char kSource[] = "SafeFile";

std::string FolderOf(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// A rename is only as durable as the folder entry it changed.
void SyncFolder(const std::string& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool IsRandomPart(std::string_view text) {
  if (text.size() != 6) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

// ".<name>.XXXXXX", or "..<name>.XXXXXX.XXXXXX" (a copy of such a file, as the compaction at
// window close of an earlier version made one).
bool IsLeftoverOf(std::string_view entry, std::string_view name) {
  if (entry.size() < name.size() + 8 || entry[0] != '.') return false;
  entry.remove_prefix(1);
  bool nested = false;
  if (entry[0] == '.' && entry.substr(1, name.size()) == name && entry.size() == name.size() + 15) {
    nested = true;
    entry.remove_prefix(1);
  }
  if (entry.substr(0, name.size()) != name || entry[name.size()] != '.') return false;
  entry.remove_prefix(name.size() + 1);
  if (!nested) return IsRandomPart(entry);
  return entry.size() == 13 && IsRandomPart(entry.substr(0, 6)) && entry[6] == '.' && IsRandomPart(entry.substr(7));
}

std::string Describe(int number, const std::string& path, int systemError) {
  std::string text = StandardDescription(number) + ": '" + path + "'";
  if (systemError) text += " (" + std::string(std::strerror(systemError)) + ")";
  return text;
}

}  // namespace

void RemoveLeftoversBeside(const std::string& target) {
  const fs::path path(target);
  const std::string name = path.filename().string();
  if (name.empty()) return;
  const std::string folder = FolderOf(target);
  DIR* listing = ::opendir(folder.c_str());
  if (!listing) return;
  const int folderFd = ::dirfd(listing);
  std::vector<std::string> removable, companions;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view entryName(entry->d_name);
    if (IsLeftoverOf(entryName, name)) {
      removable.emplace_back(entryName);
      continue;
    }
    // The database engine's own files beside a copy of a database it was writing.
    for (std::string_view suffix : {"-journal", "-wal", "-shm"})
      if (entryName.size() > suffix.size() && entryName.substr(entryName.size() - suffix.size()) == suffix &&
          IsLeftoverOf(entryName.substr(0, entryName.size() - suffix.size()), name))
        companions.emplace_back(entryName);
  }
  for (const std::string& leftover : removable) {
    // Only a plain file that no live process holds: a save or compaction under way, in this
    // copy of the program or another, keeps its file locked until it has renamed it.
    const int fd = ::openat(folderFd, leftover.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) continue;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(folderFd, leftover.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == opened.st_dev &&
        named.st_ino == opened.st_ino)
      ::unlinkat(folderFd, leftover.c_str(), 0);
    ::close(fd);
  }
  // A companion goes once the file it belongs to is gone; while that file is there, it may be
  // in use.
  for (const std::string& companion : companions) {
    const std::string owner = companion.substr(0, companion.rfind('-'));
    struct stat about {};
    if (::fstatat(folderFd, owner.c_str(), &about, AT_SYMLINK_NOFOLLOW) == 0) continue;
    if (::fstatat(folderFd, companion.c_str(), &about, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(about.st_mode))
      ::unlinkat(folderFd, companion.c_str(), 0);
  }
  ::closedir(listing);
}

int NewFileBeside(const std::string& target, std::string& name) {
  RemoveLeftoversBeside(target);
  const fs::path path(target);
  const std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  for (;;) {
    std::vector<char> chosen(pattern.begin(), pattern.end());
    chosen.push_back('\0');
    const int fd = ::mkostemp(chosen.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // Locked before anything is written; a cleaner that removed the file before the lock was
    // taken leaves a name that holds no longer this file, and another is made. A shared lock is
    // enough to keep cleaners off, and lets the file be opened as what it is meanwhile (a copy
    // of a database that the engine fills).
    struct stat opened {}, named {};
    if (::flock(fd, LOCK_SH) == 0 && ::fstat(fd, &opened) == 0 && ::stat(chosen.data(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      name = chosen.data();
      return fd;
    }
    ::close(fd);
  }
}

SafeFile::SafeFile(const std::string& path) : path_(path) {
  if (path.empty() || fs::path(path).filename().empty()) Raise(kBadFileName, kSource);
  // A link is followed, so that the file it names is replaced and the link stays.
  std::error_code ec;
  if (fs::is_symlink(path, ec)) {
    const fs::path real = fs::canonical(path, ec);
    if (!ec) path_ = real.string();
  }
  // A pipe or a device in the target's place is not replaced by a file.
  if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec))
    Raise(kPathFileAccess, kSource, StandardDescription(kPathFileAccess) + ": '" + path_ + "' is not a file");
  fd_ = NewFileBeside(path_, temporary_);
  if (fd_ < 0) {
    const int error = errno;
    const int number = error == ENOENT || error == ENOTDIR ? kPathNotFound : kPathFileAccess;
    Raise(number, kSource, Describe(number, path_, error));
  }
}

SafeFile::~SafeFile() { discard(); }

void SafeFile::fail(int number, int systemError) {
  discard();
  Raise(number, kSource, Describe(number, path_, systemError));
}

void SafeFile::write(std::string_view bytes) {
  if (fd_ < 0) Raise(kPathFileAccess, kSource, Describe(kPathFileAccess, path_, 0));
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      fail(error == ENOSPC || error == EDQUOT ? 61 : 57, error);
    }
    bytes.remove_prefix(static_cast<size_t>(n));
    size_ += n;
  }
}

void SafeFile::commit() {
  if (fd_ < 0) Raise(kPathFileAccess, kSource, Describe(kPathFileAccess, path_, 0));
  // A file that is replaced keeps its permissions; a new one gets what the user's mask allows,
  // as a file the program created directly would.
  struct stat existing {};
  mode_t mode;
  if (::stat(path_.c_str(), &existing) == 0) {
    mode = existing.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (::fchmod(fd_, mode) != 0) fail(kPathFileAccess, errno);
  if (::fsync(fd_) != 0) {
    const int error = errno;
    fail(error == ENOSPC || error == EDQUOT ? 61 : 57, error);
  }
  // Renamed while still open and locked, so that no other copy of the program takes it for the
  // leftover of a killed save in between; everything was flushed above.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) fail(kPathFileAccess, errno);
  temporary_.clear();
  ::close(fd_);
  fd_ = -1;
  SyncFolder(FolderOf(path_));
}

void SafeFile::discard() {
  if (fd_ >= 0) {
    ::close(fd_);
    fd_ = -1;
  }
  if (!temporary_.empty()) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
  }
}

void WriteFileSafely(const std::string& path, std::string_view content) {
  SafeFile file(path);
  file.write(content);
  file.commit();
}

}  // namespace rt
