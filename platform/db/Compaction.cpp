// Compaction through a copy: VACUUM INTO writes a consistent, compacted snapshot to a new
// file, which is synced before it may replace the original.
#include "platform/db/Compaction.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/DatabaseFile.h"
#include "platform/db/FileUse.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"

namespace db {

namespace fs = std::filesystem;

namespace {

// Flushes a file or folder to the disk; a rename is only as durable as both.
void Sync(const fs::path& path, bool folder) {
  // A copy is opened only as the file it is, never through a link put at its name.
  int fd = ::open(path.c_str(), (folder ? (O_RDONLY | O_DIRECTORY) : (O_RDONLY | O_NOFOLLOW | O_NONBLOCK)) | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

fs::path FolderOf(const std::string& file) {
  fs::path folder = fs::absolute(file).parent_path();
  return folder.empty() ? fs::current_path() : folder;
}

// The locked descriptors of the copies this program is making, by name: a copy stays locked
// until it took its database's name or was removed, so that no other copy of the program takes
// it for the remains of a killed compaction.
std::mutex gCopiesMutex;
std::map<std::string, int>& Copies() {
  static std::map<std::string, int> copies;
  return copies;
}

void LetGoOf(const std::string& copy) {
  std::lock_guard guard(gCopiesMutex);
  auto found = Copies().find(copy);
  if (found == Copies().end()) return;
  ::close(found->second);
  Copies().erase(found);
}

}  // namespace

std::string NewCopyBeside(const std::string& database) {
  // Beside the file itself, where the rename that replaces it can reach, when the name is a link.
  const std::string real = rt::SeeFileToReplace(fs::absolute(database).string(), kErrorSource).path;
  // The engine writes the copy, whose name is longer than the database's, and keeps a journal
  // beside it: a database whose copy's path it cannot use is refused before anything is made.
  RefuseCopyTheEngineCannotName(real, rt::ScratchNameLength(fs::path(real).filename().string()));
  std::string name;
  const int fd = rt::NewFileBeside(real, name);
  if (fd < 0)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: no copy can be made beside '" + real + "' (" + std::strerror(errno) + ")");
  std::lock_guard guard(gCopiesMutex);
  Copies()[name] = fd;
  return name;
}

void RemoveCopy(const std::string& copy) {
  std::error_code ec;
  fs::remove(copy, ec);
  LetGoOf(copy);
}

namespace {

// The findings of the engine's check that a refusal names; more are summed up.
constexpr int kFindingsNamed = 3;

// Runs the engine's check of the whole file and refuses a file it finds damaged, naming what it
// found. A compaction copies what the engine can read: of a damaged file it would make a copy as
// damaged, or one short of the rows it could not read, in place of the original, which a recovery
// tool might still read.
void RefuseDamaged(Database& database, const std::string& source) {
  std::vector<std::string> found;
  try {
    // One finding more than are named tells that there are more.
    RecordSet check = database.openRecordSet("PRAGMA integrity_check(" + std::to_string(kFindingsNamed + 1) + ")");
    // A row may hold several findings on lines of their own, under the name of the schema.
    for (; !check.eof(); check.moveNext()) {
      const std::string text = check.field(0).toText();
      for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string line = text.substr(at, end - at);
        if (!line.empty() && line.rfind("*** in database", 0) != 0) found.push_back(line);
        at = end + 1;
      }
    }
  } catch (const rt::Error& e) {
    // A file the check cannot even read through is no better.
    if (IsCancelled(e)) throw;
    found = {e.description()};
  }
  if (found.size() == 1 && found[0] == "ok") return;
  std::string findings;
  for (size_t k = 0; k < found.size() && k < kFindingsNamed; ++k) findings += (k ? "; " : "") + found[k];
  if (found.size() > kFindingsNamed) findings += "; and more";
  rt::Raise(kDamagedFile, kErrorSource,
            "'" + source + "' was not compacted: the database engine's check of the file found it damaged (" +
                findings + "). It was left as it is, for a recovery tool to read what it still holds.");
}

[[noreturn]] void RefuseUnheld(const std::string& database) {
  rt::Raise(kFileInUse, kErrorSource,
            "Could not use '" + database + "'; its database engine's lock could not be held against the writers of "
            "other programs. It was left as it is.");
}

}  // namespace

void CompactInto(const std::string& source, const std::string& copy) {
  std::error_code ec;
  if (source.empty() || !fs::exists(source, ec))
    rt::Raise(kCouldNotFindFile, kErrorSource, "Could not find file '" + source + "'.");
  if (IsOpenInThisProgram(source))
    rt::Raise(kFileInUse, kErrorSource, "Could not use '" + source + "'; file already in use.");
  if (fs::exists(copy, ec) && (!fs::is_regular_file(copy, ec) || fs::file_size(copy, ec) != 0))
    rt::Raise(kDatabaseExists, kErrorSource,
              "'" + source + "' could not be compacted: Database already exists ('" + copy + "').");
  const ExclusiveUse alone(source);
  try {
    // The engine makes the copy as a new database, and would take up a journal beside it.
    CheckCompanions(copy);
    // Opened for writing as any use of the database would open it; the use has rolled back what
    // a killed writer left in the journal already. The copy is all that is written otherwise.
    // The engine fills an empty file as it would make a new one.
    Database database = Database::Open(source, Database::Mode::ReadWrite);
    // Another program's writer waits from here to the rename, and cannot write into the
    // replaced file after it.
    if (!alone.holdsWriters()) RefuseUnheld(source);
    RefuseDamaged(database, source);
    database.compactInto(copy);
  } catch (const rt::Error& e) {
    // The copy was missing or empty before, so whatever lies there now is this run's remains.
    RemoveCopy(copy);
    // Every refusal names the database, whatever part of the engine gave it.
    if (e.description().find(source) != std::string::npos) throw;
    rt::Raise(e.number(), e.source(), "'" + source + "' could not be compacted: " + e.description());
  } catch (...) {
    RemoveCopy(copy);
    throw;
  }
  Sync(copy, false);
}

void ReplaceFile(const std::string& copy, const std::string& target) {
  if (IsOpenInThisProgram(target))
    rt::Raise(kFileInUse, kErrorSource, "Could not use '" + target + "'; file already in use.");
  ExclusiveUse alone(target);
  // A link keeps pointing at the database: the file it names is the one replaced.
  const rt::FileSeen seen = rt::SeeFileToReplace(target, kErrorSource);
  const std::string& real = seen.path;
  if (seen.exists() && !alone.holdsWriters()) RefuseUnheld(real);
  {
    // The copy's name must still hold the file this program made and filled under it.
    std::lock_guard guard(gCopiesMutex);
    auto found = Copies().find(copy);
    struct stat made {}, named {};
    if (found != Copies().end() &&
        (::fstat(found->second, &made) != 0 || ::lstat(copy.c_str(), &named) != 0 || made.st_dev != named.st_dev ||
         made.st_ino != named.st_ino))
      rt::Raise(rt::kPathFileAccess, kErrorSource,
                "Path/File access error: '" + copy + "' is no longer the compacted copy of '" + real +
                    "'; the database was left as it is");
    struct Opened {
      int fd;
      ~Opened() {
        if (fd >= 0) ::close(fd);
      }
    } opened{found == Copies().end() ? ::open(copy.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC) : -1};
    const int fd = found != Copies().end() ? found->second : opened.fd;
    if (fd < 0)
      rt::Raise(rt::kPathFileAccess, kErrorSource,
                "Path/File access error: '" + copy + "' could not replace '" + real + "' (" + std::strerror(errno) + ")");
    // Made with the owner's rights only, the copy takes what the database had, by the rule of
    // every replaced file; and it is held as the database from before the rename on.
    if (const int error = rt::TakeOverFileAttributes(fd, seen, kErrorSource))
      rt::Raise(rt::kPathFileAccess, kErrorSource,
                "Path/File access error: '" + copy + "' could not take the permissions of '" + real + "' (" +
                    std::strerror(error) + ")");
    alone.takeOver(fd, real);
  }
  RemoveJournalsOfReplaced(real);
  if (std::rename(copy.c_str(), real.c_str()) != 0)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: '" + copy + "' could not replace '" + real + "' (" + std::strerror(errno) + ")");
  LetGoOf(copy);
  Sync(FolderOf(real), true);
}

void RemoveJournalsOfReplaced(const std::string& database) {
  for (const char* suffix : kCompanionSuffixes) {
    const std::string companion = database + suffix;
    if (::unlink(companion.c_str()) != 0 && errno != ENOENT)
      rt::Raise(rt::kPathFileAccess, kErrorSource,
                "Path/File access error: '" + companion + "', which belongs to '" + database +
                    "', could not be removed (" + std::strerror(errno) + "); the database was left as it is");
  }
}

}  // namespace db
