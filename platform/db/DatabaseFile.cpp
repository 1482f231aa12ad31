// The rules of a database file and of its companions, on names and on what the names hold.
#include "platform/db/DatabaseFile.h"

#include <sys/stat.h>

#include <climits>
#include <filesystem>

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"

namespace db {

namespace {

namespace fs = std::filesystem;

// The engine names its journal after the file, links followed, and works with paths of its
// journal's length at most.
constexpr size_t kJournalSuffix = sizeof "-journal" - 1;
// Less the journal suffix's 8 bytes, this leaves 504 bytes for the database's own full path.
constexpr size_t kEngineLongestPath = 512;

// The file the engine opens for `path`: its full name, links followed.
fs::path Opened(const std::string& path) {
  std::error_code ec;
  // The part of the path that exists has its links followed and the rest is appended as written,
  // so a database not made yet gets a full name too.
  return fs::weakly_canonical(fs::absolute(path, ec), ec);
}

// The companion in words: "journal", "write-ahead log", "write-ahead log's index".
const char* KindOf(const char* suffix) {
  const std::string s = suffix;
  // Whatever is neither of the first two counts as the index, so a suffix added to
  // kCompanionSuffixes needs its own case here.
  return s == "-journal" ? "journal" : s == "-wal" ? "write-ahead log" : "write-ahead log's index";
}

}  // namespace

void CheckCompanions(const std::string& path) {
  // Companions are looked for beside the file a link leads to: for a link a.mdb to /data/b.mdb,
  // the first is /data/b.mdb-journal.
  const fs::path database = Opened(path);
  const std::string folder = database.parent_path().string();
  for (const char* suffix : kCompanionSuffixes) {
    const std::string companion = database.string() + suffix;
    struct stat about {};
    // None there: the engine makes its own when it needs one.
    if (::lstat(companion.c_str(), &about) != 0) continue;
    // lstat describes a link itself, so a link is refused here even when it leads to a regular
    // file. Looking without opening also keeps a pipe from making the check wait.
    if (!S_ISREG(about.st_mode))
      rt::Raise(rt::kPathFileAccess, kErrorSource,
                "Path/File access error: '" + companion + "', beside the database '" + path +
                    "', is not a file (a link, a pipe, a folder or a device), and the database engine would take it "
                    "up as the database's " + KindOf(suffix) + "; nothing was opened");
    if (!rt::PassesSharedFolderRule(about, folder))
      rt::Raise(rt::kPathFileAccess, kErrorSource,
                "Path/File access error: '" + companion + "' is another user's file beside the database '" + path +
                    "' in a folder that every user may write, and the database engine would take it up as the "
                    "database's " + KindOf(suffix) + "; nothing was opened");
  }
}

void CheckDatabaseToRead(const std::string& path) {
  std::error_code ec;
  // Links are followed here, so one that leads nowhere counts as a missing file.
  if (path.empty() || !fs::exists(path, ec))
    rt::Raise(kCouldNotFindFile, kErrorSource, "Could not find file '" + path + "'.");
  // Unlike a companion, the database itself may be a link, as long as it leads to a regular file.
  if (!fs::is_regular_file(path, ec))
    rt::Raise(kUnrecognizedFormat, kErrorSource, "'" + path + "' is not a database file.");
  CheckCompanions(path);
}

void RefuseNameTheEngineCannotUse(const std::string& path) {
  const fs::path full = Opened(path);
  // With NAME_MAX at 255, a name of 247 bytes passes and one of 248 raises. The name measured is
  // that of the link's target.
  if (full.filename().string().size() + kJournalSuffix > NAME_MAX)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: '" + path + "' has a name too long for the journal the database engine keeps "
              "beside it (at most " + std::to_string(NAME_MAX - kJournalSuffix) + " bytes); nothing was written");
  if (full.string().size() + kJournalSuffix > kEngineLongestPath)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: '" + path + "' is a path too long for the database engine (at most " +
                  std::to_string(kEngineLongestPath - kJournalSuffix) +
                  " bytes, its links followed); nothing was written");
}

void CheckDatabaseToWrite(const std::string& path) {
  // The link rule runs first, and the lengths are measured on the name it returns.
  RefuseNameTheEngineCannotUse(rt::FileNamedBy(path, kErrorSource));
  CheckCompanions(path);
}

void CheckOpenedAsChecked(const std::string& path, const char* opened) {
  // The name is resolved afresh, not kept from the earlier checks, so that a link put there since
  // shows as a difference.
  const fs::path named = Opened(rt::FileNamedBy(path, kErrorSource));
  // Null is tested first because a string cannot be compared with a null pointer; it is refused
  // like a changed name.
  if (!opened || named.string() != opened)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: '" + path +
                  "' changed while the database engine opened it; nothing was written");
}

void RefuseCopyTheEngineCannotName(const std::string& path, size_t copyNameBytes) {
  const fs::path full = Opened(path);
  // Folder, slash and copy name: a 504-byte path ending in F.mdb has a 498-byte folder, so a
  // 23-byte copy name gives 522 and is refused. A 486-byte path gives 504, which with the suffix
  // is exactly 512 and passes.
  const size_t copyPath = full.parent_path().string().size() + 1 + copyNameBytes;
  if (copyPath + kJournalSuffix > kEngineLongestPath)
    rt::Raise(rt::kPathFileAccess, kErrorSource,
              "Path/File access error: '" + path + "' is a path of " + std::to_string(full.string().size()) +
                  " bytes (its links followed), too long to be compacted: the compacted copy beside it has a path of " +
                  std::to_string(copyPath) + " bytes, and the database engine works with paths of " +
                  std::to_string(kEngineLongestPath - kJournalSuffix) + " bytes at most; nothing was written");
}

}  // namespace db
