// Compaction through a copy: VACUUM INTO writes a consistent, compacted snapshot to a new
// file, which is synced before it may replace the original.
#include "platform/db/Compaction.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"

namespace db {

namespace fs = std::filesystem;

namespace {

// Flushes a file or folder to the disk; a rename is only as durable as both.
void Sync(const fs::path& path, bool folder) {
  int fd = ::open(path.c_str(), folder ? (O_RDONLY | O_DIRECTORY) : O_RDONLY);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path FolderOf(const std::string& file) {
  fs::path folder = fs::absolute(file).parent_path();
  return folder.empty() ? fs::current_path() : folder;
}

}  // namespace

std::string NewCopyBeside(const std::string& database) {
  const fs::path path = fs::absolute(database);
  const std::string pattern = (path.parent_path() / ("." + path.filename().string() + ".XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: no copy can be made beside '" + database + "' (" + std::strerror(errno) + ")");
  ::close(fd);
  return name.data();
}

void CompactInto(const std::string& source, const std::string& copy) {
  std::error_code ec;
  if (source.empty() || !fs::is_regular_file(source, ec))
    rt::Raise(kCouldNotFindFile, kErrorSource, "Could not find file '" + source + "'.");
  if (IsOpenInThisProgram(source))
    rt::Raise(kFileInUse, kErrorSource, "Could not use '" + source + "'; file already in use.");
  if (fs::exists(copy, ec) && (!fs::is_regular_file(copy, ec) || fs::file_size(copy, ec) != 0))
    rt::Raise(kDatabaseExists, kErrorSource, "Database already exists.");
  try {
    // The engine fills an empty file as it would make a new one.
    Database database = Database::Open(source, Database::Mode::ReadOnly);
    database.compactInto(copy);
  } catch (...) {
    // The copy was missing or empty before, so whatever lies there now is this run's remains.
    fs::remove(copy, ec);
    throw;
  }
  Sync(copy, false);
}

void ReplaceFile(const std::string& copy, const std::string& target) {
  if (IsOpenInThisProgram(target))
    rt::Raise(kFileInUse, kErrorSource, "Could not use '" + target + "'; file already in use.");
  if (std::rename(copy.c_str(), target.c_str()) != 0)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: '" + copy + "' could not replace '" + target + "' (" + std::strerror(errno) + ")");
  Sync(FolderOf(target), true);
}

}  // namespace db
