// Write beside, flush, rename into place. The temporary name starts with the target's own name
// and a dot, so that a file left behind by a killed program is plainly recognised as such.
#include "platform/runtime/SafeFile.h"

#include <fcntl.h>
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

std::string Describe(int number, const std::string& path, int systemError) {
  std::string text = StandardDescription(number) + ": '" + path + "'";
  if (systemError) text += " (" + std::string(std::strerror(systemError)) + ")";
  return text;
}

}  // namespace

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
  const fs::path target(path_);
  const std::string pattern = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  fd_ = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd_ < 0) {
    const int error = errno;
    const int number = error == ENOENT || error == ENOTDIR ? kPathNotFound : kPathFileAccess;
    Raise(number, kSource, Describe(number, path_, error));
  }
  temporary_ = name.data();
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
  if (::close(fd_) != 0) {
    const int error = errno;
    fd_ = -1;
    fail(error == ENOSPC || error == EDQUOT ? 61 : 57, error);
  }
  fd_ = -1;
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) fail(kPathFileAccess, errno);
  temporary_.clear();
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
