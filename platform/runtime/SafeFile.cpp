// Write beside, flush, rename into place. The temporary name starts with the target's own name,
// carries this program's mark and a check of it, so that a file left behind by a killed program
// is recognised as such and no file of the user's is ever taken for one.
#include "platform/runtime/SafeFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <random>
#include <utility>
#include <vector>

#include "platform/runtime/Error.h"

namespace rt {

namespace fs = std::filesystem;

namespace {

constexpr char kSource[] = "SafeFile";
constexpr char kMark[] = "ruvx-";
constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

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

// Four hex digits from the target's name and the random part (FNV-1a), so that a name of the
// right shape that this program did not give is told apart.
std::string CheckOf(std::string_view name, std::string_view random) {
  uint32_t hash = 2166136261u;
  auto add = [&hash](std::string_view text) {
    for (unsigned char c : text) {
      hash ^= c;
      hash *= 16777619u;
    }
  };
  add("ruvx scratch:");
  add(name);
  add("/");
  add(random);
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04x", (hash ^ (hash >> 16)) & 0xffffu);
  return digits;
}

// ".", ".", the mark, the random part, "-" and the check.
constexpr size_t kScratchExtra = 1 + 1 + (sizeof kMark - 1) + 6 + 1 + 4;
// The longest scratch name: one that leaves room for the journal the database engine keeps
// beside a copy of a database it writes, within the system's limit on a name.
constexpr size_t kLongestScratch = NAME_MAX - (sizeof "-journal" - 1);

// The part of the target's name that its scratch name carries: the whole name, or as much of
// its beginning as fits (cut before a character, never inside one). The check is still of the
// whole name, so that a scratch file of another target that begins alike is told apart.
std::string_view NameInScratch(std::string_view name) {
  if (name.size() + kScratchExtra <= kLongestScratch) return name;
  size_t keep = kLongestScratch - kScratchExtra;
  while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
  return name.substr(0, keep);
}

std::string ScratchName(std::string_view name, std::string_view random) {
  return "." + std::string(NameInScratch(name)) + "." + kMark + std::string(random) + "-" + CheckOf(name, random);
}

std::string RandomPart() {
  unsigned char bytes[6];
  if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) {
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  std::string part;
  for (unsigned char b : bytes) part += kLetters[b % (sizeof kLetters - 1)];
  return part;
}

std::string Describe(int number, const std::string& path, int systemError) {
  std::string text = StandardDescription(number) + ": '" + path + "'";
  if (systemError) text += " (" + std::string(std::strerror(systemError)) + ")";
  return text;
}

}  // namespace

size_t ScratchNameLength(std::string_view name) { return NameInScratch(name).size() + kScratchExtra; }

bool IsScratchNameOf(std::string_view entry, std::string_view name) {
  // "." name "." "ruvx-" random(6) "-" check(4), the name shortened as NameInScratch does
  const std::string_view carried = NameInScratch(name);
  const size_t markAt = 1 + carried.size() + 1;
  if (name.empty() || entry.size() != markAt + 5 + 6 + 1 + 4) return false;
  if (entry[0] != '.' || entry.substr(1, carried.size()) != carried || entry[markAt - 1] != '.') return false;
  if (entry.substr(markAt, 5) != kMark || entry[markAt + 11] != '-') return false;
  const std::string_view random = entry.substr(markAt + 5, 6);
  return IsRandomPart(random) && entry.substr(markAt + 12) == CheckOf(name, random);
}

bool PassesSharedFolderRule(const struct stat& about, const std::string& folder) {
  struct stat shared {};
  if (::stat(folder.c_str(), &shared) != 0) return false;
  const bool protectedFolder = (shared.st_mode & S_ISVTX) != 0 && (shared.st_mode & S_IWOTH) != 0;
  return !protectedFolder || about.st_uid == ::geteuid() || about.st_uid == shared.st_uid;
}

namespace {

std::vector<std::string> PartsOf(const std::string& path) {
  std::vector<std::string> parts;
  for (const fs::path& part : fs::path(path).relative_path()) parts.push_back(part.string());
  return parts;
}

}  // namespace

std::string FileNamedBy(const std::string& path, const char* source) {
  // Walked part by part as the kernel walks a name, so that every link on the way, of a folder
  // or of the file, is judged where it lies.
  std::string start = path;
  if (fs::path(path).is_relative()) {
    std::error_code ec;
    start = (fs::current_path(ec) / path).string();
  }
  const std::vector<std::string> initial = PartsOf(start);
  std::deque<std::string> rest(initial.begin(), initial.end());
  std::string resolved = "/";
  bool beyondWhatExists = false;
  int links = 0;
  while (!rest.empty()) {
    const std::string part = rest.front();
    rest.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      resolved = fs::path(resolved).parent_path().string();
      continue;
    }
    const std::string next = (fs::path(resolved) / part).string();
    struct stat about {};
    // What is not there yet is taken as named; opening it will tell.
    if (!beyondWhatExists && ::lstat(next.c_str(), &about) != 0) beyondWhatExists = true;
    if (beyondWhatExists || !S_ISLNK(about.st_mode)) {
      resolved = next;
      continue;
    }
    if (!PassesSharedFolderRule(about, resolved))
      Raise(kPathFileAccess, source,
            StandardDescription(kPathFileAccess) + ": '" + next +
                "' is another user's link in a folder that every user may write; it was not followed, and nothing "
                "was written");
    if (++links > 40)
      Raise(kPathFileAccess, source, StandardDescription(kPathFileAccess) + ": '" + path + "' (" + std::strerror(ELOOP) + ")");
    std::error_code ec;
    const fs::path target = fs::read_symlink(next, ec);
    if (ec) Raise(kPathFileAccess, source, Describe(kPathFileAccess, next, ec.value()));
    const std::vector<std::string> parts = PartsOf(target.string());
    rest.insert(rest.begin(), parts.begin(), parts.end());
    if (target.is_absolute()) resolved = "/";
  }
  // A name that is no link stays as the user gave it.
  struct stat named {};
  if (::lstat(path.c_str(), &named) != 0 || !S_ISLNK(named.st_mode)) return path;
  return resolved;
}

void RefuseReadOnly(const std::string& path, const char* source) {
  struct stat about {};
  if (::stat(path.c_str(), &about) != 0 || !S_ISREG(about.st_mode)) return;
  const uid_t user = ::geteuid();
  bool writable;
  if (about.st_uid == user) writable = (about.st_mode & S_IWUSR) != 0;
  else if (user == 0) writable = (about.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0;
  else writable = ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
  if (!writable)
    Raise(kPathFileAccess, source,
          StandardDescription(kPathFileAccess) + ": '" + path + "' is read-only (its permissions allow no writing); it was left as it is");
}

std::string NotAFile(const std::string& path) {
  return StandardDescription(kPathFileAccess) + ": '" + path + "' is not a file";
}

namespace {

[[noreturn]] void RefuseOthersFile(const std::string& path, const char* source) {
  Raise(kPathFileAccess, source,
        StandardDescription(kPathFileAccess) + ": '" + path +
            "' is another user's file in a folder that every user may write; it was left as it is, and nothing was "
            "written");
}

constexpr char kAccessList[] = "system.posix_acl_access";

// The value of the extended attribute `name` of the file `path` names; 0, or the errno.
int ReadAttribute(const std::string& path, const char* name, std::string& value) {
  for (;;) {
    const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
    if (size < 0) return errno;
    value.resize(static_cast<size_t>(size));
    const ssize_t read = ::getxattr(path.c_str(), name, value.data(), value.size());
    if (read >= 0) {
      value.resize(static_cast<size_t>(read));
      return 0;
    }
    if (errno != ERANGE) return errno;  // grown meanwhile: read again
  }
}

// The access list of the file `from` names, exactly, onto the file open at `to` (none where it
// has none), and its extended attributes of the user's and the trusted namespaces where the user
// may set them. Those of the security namespace are the system's to give (a label, the file
// capabilities that a write clears as it clears set-id bits). 0, or the errno.
int TakeOverAccessList(const std::string& from, int to) {
  std::string value;
  const int read = ReadAttribute(from, kAccessList, value);
  if (read == 0) {
    if (::fsetxattr(to, kAccessList, value.data(), value.size(), 0) != 0) return errno;
  } else if (read == ENODATA || read == ENOTSUP) {
    // What the folder's default list gave the new file when it was made goes.
    if (::fremovexattr(to, kAccessList) != 0 && errno != ENODATA && errno != ENOTSUP) return errno;
  } else {
    return read;
  }
  std::string names;
  for (;;) {
    const ssize_t size = ::listxattr(from.c_str(), nullptr, 0);
    if (size < 0) return errno == ENOTSUP ? 0 : errno;
    names.resize(static_cast<size_t>(size));
    const ssize_t listed = ::listxattr(from.c_str(), names.data(), names.size());
    if (listed >= 0) {
      names.resize(static_cast<size_t>(listed));
      break;
    }
    if (errno != ERANGE) return errno;
  }
  for (size_t at = 0; at < names.size();) {
    const std::string name(names.c_str() + at);
    at += name.size() + 1;
    if (name.rfind("user.", 0) != 0 && name.rfind("trusted.", 0) != 0) continue;
    const int got = ReadAttribute(from, name.c_str(), value);
    if (got == ENODATA) continue;  // removed meanwhile
    if (got != 0) return got;
    if (::fsetxattr(to, name.c_str(), value.data(), value.size(), 0) != 0 && errno != EPERM && errno != EACCES &&
        errno != ENOTSUP)
      return errno;
  }
  return 0;
}

}  // namespace

FileSeen::FileSeen(FileSeen&& other) noexcept
    : path(std::move(other.path)), descriptor(std::exchange(other.descriptor, -1)), found(other.found) {}

FileSeen& FileSeen::operator=(FileSeen&& other) noexcept {
  if (this != &other) {
    if (descriptor >= 0) ::close(descriptor);
    path = std::move(other.path);
    descriptor = std::exchange(other.descriptor, -1);
    found = other.found;
  }
  return *this;
}

FileSeen::~FileSeen() {
  if (descriptor >= 0) ::close(descriptor);
}

FileSeen SeeFileToReplace(const std::string& path, const char* source) {
  FileSeen seen;
  seen.path = FileNamedBy(path, source);
  const int named = ::open(seen.path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat about {};
  if (named < 0 || ::fstat(named, &about) != 0) {
    if (named >= 0) ::close(named);
    return seen;  // nothing there: opening it will tell
  }
  seen.descriptor = named;
  // A folder, a pipe or a device is never written, nor a link put here after FileNamedBy looked.
  if (!S_ISREG(about.st_mode)) Raise(kPathFileAccess, source, NotAFile(seen.path));
  if (!PassesSharedFolderRule(about, FolderOf(seen.path))) RefuseOthersFile(seen.path, source);
  RefuseReadOnly(seen.path, source);
  seen.found = about;
  return seen;
}

namespace {
std::mutex gRuleMutex;
WriteRefusalRule& InstalledRule() {
  static WriteRefusalRule rule;
  return rule;
}
}  // namespace

WriteRefusalRule SetWriteRefusalRule(WriteRefusalRule rule) {
  std::lock_guard lock(gRuleMutex);
  std::swap(InstalledRule(), rule);
  return rule;
}

std::string WriteRefusalOf(const std::string& path) {
  WriteRefusalRule rule;
  {
    std::lock_guard lock(gRuleMutex);
    rule = InstalledRule();
  }
  if (!rule) return {};
  std::string words = rule(path);
  if (!words.empty()) return words;
  // A link is written where it points: the file it names is asked about too. A link the write
  // would refuse to follow is refused there, in its own words.
  std::string named;
  try {
    named = FileNamedBy(path, kSource);
  } catch (const Error&) {
    return {};
  }
  return named == path ? std::string() : rule(named);
}

FileSeen CheckFileToWrite(const std::string& path, const char* source) {
  const std::string refusal = WriteRefusalOf(path);
  if (!refusal.empty()) Raise(kPathFileAccess, source, refusal);
  return SeeFileToReplace(path, source);
}

int TakeOverFileAttributes(int fd, const FileSeen& seen, const char* source) {
  // What the name holds now, opened as a name only.
  const int named = ::open(seen.path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat now {};
  const bool there = named >= 0 && ::fstat(named, &now) == 0;
  if (named >= 0) ::close(named);
  const bool same = there && seen.exists() && now.st_dev == seen.found.st_dev && now.st_ino == seen.found.st_ino;
  if (there && !same && !PassesSharedFolderRule(now, FolderOf(seen.path))) RefuseOthersFile(seen.path, source);
  if (!same) {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return ::fchmod(fd, 0666 & ~mask) == 0 ? 0 : errno;
  }
  // Owner and group before the permissions: a change of them clears the set-id bits.
  struct stat made {};
  if (::fstat(fd, &made) == 0) {
    if (::geteuid() == 0) {
      if ((made.st_uid != seen.found.st_uid || made.st_gid != now.st_gid) &&
          ::fchown(fd, seen.found.st_uid, now.st_gid) != 0) {
        // A file system that keeps no owners: the file stays as made.
      }
    } else if (made.st_gid != now.st_gid && ::fchown(fd, static_cast<uid_t>(-1), now.st_gid) != 0) {
      // A group the user is no member of: the file stays in the user's own group.
    }
  }
  // A write clears the set-id bits of a file; a file written anew does not get them back.
  if (::fchmod(fd, now.st_mode & 07777 & ~static_cast<mode_t>(S_ISUID | S_ISGID)) != 0) return errno;
  // The file seen, through the process's own view of what it holds open; without /proc, its name.
  const std::string opened = "/proc/self/fd/" + std::to_string(seen.descriptor);
  struct stat viaProc {};
  const bool procShown = ::stat(opened.c_str(), &viaProc) == 0 && viaProc.st_ino == now.st_ino;
  return TakeOverAccessList(procShown ? opened : seen.path, fd);
}

int OpenRegularFile(const std::string& path, int flags) {
  const int named = ::open(path.c_str(), O_PATH | O_CLOEXEC);
  if (named < 0) return -1;
  struct stat about {};
  if (::fstat(named, &about) != 0 || !S_ISREG(about.st_mode)) {
    const int error = S_ISREG(about.st_mode) ? errno : EINVAL;
    ::close(named);
    errno = error;
    return -1;
  }
  // Opened anew through the process's view of the name looked at, so that nothing put at the name
  // meanwhile is opened instead; without /proc, through the name, checked to be the same file.
  const int opens = flags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  int fd = ::open(("/proc/self/fd/" + std::to_string(named)).c_str(), opens);
  if (fd < 0 && errno == ENOENT) fd = ::open(path.c_str(), opens);
  const int error = errno;
  ::close(named);
  struct stat opened {};
  if (fd >= 0 && (::fstat(fd, &opened) != 0 || opened.st_dev != about.st_dev || opened.st_ino != about.st_ino)) {
    ::close(fd);
    errno = EINVAL;
    return -1;
  }
  if (fd < 0) errno = error;
  return fd;
}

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
    if (IsScratchNameOf(entryName, name)) {
      removable.emplace_back(entryName);
      continue;
    }
    // The database engine's own files beside a copy of a database it was writing.
    for (std::string_view suffix : {"-journal", "-wal", "-shm"})
      if (entryName.size() > suffix.size() && entryName.substr(entryName.size() - suffix.size()) == suffix &&
          IsScratchNameOf(entryName.substr(0, entryName.size() - suffix.size()), name))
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
  const std::string targetName = path.filename().string();
  for (int attempt = 0;; ++attempt) {
    const std::string chosen = (path.parent_path() / ScratchName(targetName, RandomPart())).string();
    // A name that exists, a link among them, is never opened: another is chosen.
    const int fd = ::open(chosen.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
      if (errno == EEXIST && attempt < 100) continue;
      return -1;
    }
    // Locked before anything is written; a cleaner that removed the file before the lock was
    // taken leaves a name that holds no longer this file, and another is made. A shared lock is
    // enough to keep cleaners off, and lets the file be opened as what it is meanwhile (a copy
    // of a database that the engine fills).
    struct stat opened {}, named {};
    if (::flock(fd, LOCK_SH) == 0 && ::fstat(fd, &opened) == 0 && ::lstat(chosen.c_str(), &named) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino) {
      name = chosen;
      return fd;
    }
    ::close(fd);
  }
}

SafeFile::SafeFile(const std::string& path) : path_(path) {
  if (path.empty() || fs::path(path).filename().empty()) Raise(kBadFileName, kSource);
  // A link is followed, so that the file it names is replaced and the link stays.
  seen_ = CheckFileToWrite(path, kSource);
  path_ = seen_.path;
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

std::string SafeFile::openedName() const {
  if (fd_ < 0) Raise(kPathFileAccess, kSource, Describe(kPathFileAccess, path_, 0));
  return "/proc/self/fd/" + std::to_string(fd_);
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
  int error;
  try {
    error = TakeOverFileAttributes(fd_, seen_, kSource);
  } catch (...) {
    discard();
    throw;
  }
  if (error) fail(kPathFileAccess, error);
  if (::fsync(fd_) != 0) {
    error = errno;
    fail(error == ENOSPC || error == EDQUOT ? 61 : 57, error);
  }
  // Renamed while still open and locked, so that no other copy of the program takes it for the
  // leftover of a killed save in between; everything was flushed above.
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) fail(kPathFileAccess, errno);
  temporary_.clear();
  ::close(fd_);
  fd_ = -1;
  seen_ = FileSeen();  // the replaced file goes with its last name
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
