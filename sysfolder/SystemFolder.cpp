// SystemFolder on a Linux desktop: special folders come from the XDG user directories, the
// desktop's opener is xdg-open started with an argument vector (never a shell line).
#include "platform/runtime/Text.h"
#include "platform/ui/FileName.h"
#include "sysfolder/SystemFolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QUrl>

#include <sys/utsname.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <cctype>
#include <filesystem>
#include <mutex>
#include <vector>

namespace fendrix {
namespace fs = std::filesystem;

namespace {

std::string Slashes(std::string path) {
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// Strips spaces only, so a tab at either end stays; a text of nothing but spaces gives "".
std::string Trimmed(const std::string& text) {
  auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  auto last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

// The length test keeps the root folder: "/a//" becomes "/a", but "/" stays "/".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string StandardFolder(QStandardPaths::StandardLocation location) {
  // A folder whose name cannot be carried whole is no folder the program can name.
  QString path = QStandardPaths::writableLocation(location);
  return ui::CarriedWhole(path) ? WithoutTrailingSlash(Trimmed(ui::FileNameBytes(path))) : std::string();
}

int32_t DesktopOpen(const std::string& location, int32_t /*windowState*/) {
  // A file named by bytes the text cannot give back would open another file: "file not found".
  if (!ui::CarriedWhole(ui::FileNameText(location))) return 2;
  QUrl url = QUrl::fromUserInput(ui::FileNameText(location, ui::NameUse::Opened), QString(), QUrl::AssumeLocalFile);
  if (!url.isValid()) return 2;
  // The same answers as the designed shell: above 32 is success, 2 "file not found".
  return QProcess::startDetached("xdg-open", {url.toString()}) ? 42 : 2;
}

// Guards the opener that CurrentOpener hands out; SetOpener and Open both take it, and it is not
// recursive.
std::mutex gOpenerMutex;
// Built on first use and starts as DesktopOpen. It returns a reference to the shared object, so a
// caller must hold gOpenerMutex for as long as it reads or changes it.
Opener& CurrentOpener() {
  static Opener opener = DesktopOpen;
  return opener;
}

int32_t Open(const std::string& location, int32_t windowState) {
  Opener opener;
  {
    // Only the copy is made under the lock. The call runs outside it, so an opener that itself
    // calls SetOpener does not deadlock, and the copy stays alive if another thread swaps the
    // opener meanwhile.
    std::lock_guard lock(gOpenerMutex);
    opener = CurrentOpener();
  }
  return opener(location, windowState);
}

// Tells whether `name` from n on matches `pattern` from p on. Plain characters advance both
// positions in the loop; only "*" recurses.
bool MatchFrom(const std::string& name, std::size_t n, const std::string& pattern, std::size_t p) {
  while (p < pattern.size()) {
    char c = pattern[p];
    if (c == '*') {
      // Tries each length the "*" may take, from none to the whole rest. For "abc" and "a*" it
      // starts at k = 1 and succeeds at k = 3, where name and pattern end together; stopping
      // before name.size() would lose that match.
      for (std::size_t k = n; k <= name.size(); ++k)
        if (MatchFrom(name, k, pattern, p + 1)) return true;
      return false;
    }
    // Stands after the "*" case because "*" may match an empty rest, while every other pattern
    // element needs a character to use up.
    if (n >= name.size()) return false;
    if (c == '?') {
    } else if (c == '#') {
      if (!std::isdigit(static_cast<unsigned char>(name[n]))) return false;
    } else if (c == '[') {
      // The first "]" after the bracket closes the list, so "[]" is an empty list that matches
      // nothing and "[!]" takes any one character.
      auto close = pattern.find(']', p + 1);
      if (close == std::string::npos) {  // an unclosed bracket matches itself
        if (name[n] != c) return false;
      } else {
        std::string list = pattern.substr(p + 1, close - p - 1);
        bool negate = !list.empty() && list[0] == '!';
        if (negate) list.erase(0, 1);
        bool found = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
          // A range needs a character on both sides of the "-"; at the start or end of the list,
          // as in "[a-]", the "-" stands for itself. The extra step of 2 jumps over the rest of
          // the range.
          if (i + 2 < list.size() && list[i + 1] == '-') {
            if (name[n] >= list[i] && name[n] <= list[i + 2]) found = true;
            i += 2;
          } else if (name[n] == list[i]) {
            found = true;
          }
        }
        // Fails in both wrong cases: not found in a plain list, or found in a negated one.
        if (found == negate) return false;
        // Moves to the "]" so that the common step below goes past it.
        p = close;
      }
    } else if (name[n] != c) {
      return false;
    }
    ++n;
    ++p;
  }
  return n == name.size();
}

// Depth first, the files of a folder before its subfolders, names in sorted order so the
// answer does not depend on the file system's listing order. Folder links are not followed.
bool SearchTree(const fs::path& folder, const std::string& lowerName, std::string& found) {
  // A folder that cannot be listed ends the loop without an exception and counts as having no more
  // entries; the search goes on with its neighbours.
  std::error_code ec;
  std::vector<fs::path> files, folders;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    // Links to folders are dropped here, so a link back to a parent cannot make the recursion
    // endless. Other links, even those whose target is gone, are compared by name like files.
    if (it->is_symlink(ec)) {
      if (!it->is_directory(ec)) files.push_back(it->path());
      continue;
    }
    (it->is_directory(ec) ? folders : files).push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  std::sort(folders.begin(), folders.end());
  // The first match in sorted order wins, and `found` is written only then; `lowerName` must
  // already be in lower case.
  for (const auto& f : files) {
    if (rt::LowerCase(f.filename().string()) == lowerName) {
      found = f.string();
      return true;
    }
  }
  for (const auto& d : folders)
    if (SearchTree(d, lowerName, found)) return true;
  return false;
}

// The hardware name the kernel reports, such as "x86_64"; "" when uname fails, which makes both
// 64-bit tests answer false.
std::string MachineName() {
  utsname info{};
  return uname(&info) == 0 ? std::string(info.machine) : std::string();
}

}  // namespace

// The swap leaves the former opener in the parameter, which is then returned. Calls already
// running keep their own copy. An empty function must not be set: calling it throws.
Opener SystemFolder::SetOpener(Opener opener) {
  std::lock_guard lock(gOpenerMutex);
  std::swap(CurrentOpener(), opener);
  return opener;
}

std::string SystemFolder::FindSystemFolder(int32_t lngNum) {
  try {
    switch (lngNum) {
      case Desktop:
      case Windows_Desktop:
        return StandardFolder(QStandardPaths::DesktopLocation);
      case My_Documents:
        return StandardFolder(QStandardPaths::DocumentsLocation);
      case StartMenu_Programs:
      case Start_Menu:
        return StandardFolder(QStandardPaths::ApplicationsLocation);
      case Fonts:
        return StandardFolder(QStandardPaths::FontsLocation);
      case ApplicationData:
        return StandardFolder(QStandardPaths::GenericDataLocation);
      case TemporaryInternetFiles:
        return StandardFolder(QStandardPaths::GenericCacheLocation);
      case Startup:
        return WithoutTrailingSlash(StandardFolder(QStandardPaths::GenericConfigLocation) + "/autostart");
      default:
        return {};  // no such folder on this desktop
    }
  } catch (const rt::Error& e) {
    // Number and description are kept; the method's name goes before the source, so the error
    // shows the route it came by.
    throw rt::Error(e.number(), e.description(), "FindSystemFolder::" + e.source());
  }
}

bool SystemFolder::DirExists(const std::string& DName) {
  std::error_code ec;
  std::string path = Slashes(DName);
  if (path.empty()) return false;
  return fs::is_directory(path, ec);
}

bool SystemFolder::FileExistsInDirTree(const std::string& DirName, const std::string& FileName,
                                       std::string& DirLocation) {
  std::string found;
  std::error_code ec;
  std::string root = Slashes(DirName);
  // The tests run from left to right: the tree is walked only when the root is a folder. The walk
  // compares bare file names, so a FileName holding a "/" is never found.
  bool ok = !root.empty() && fs::is_directory(root, ec) &&
            SearchTree(fs::path(root), rt::LowerCase(Slashes(FileName)), found);
  DirLocation = ok ? Trimmed(found) : std::string();
  return ok;
}

// Hands the text on unchanged, without turning "\" into "/", and returns the opener's own answer.
int32_t SystemFolder::OpenLocation(const std::string& URL, int32_t WindowState) {
  return Open(URL, WindowState);
}

std::string SystemFolder::ElapsedTime(const rt::DateTime& tStart, const rt::DateTime& tStop, bool ShowDays,
                                      bool ShowTime) {
  try {
    // The whole span between the two date-times, so that a span across midnight keeps its length.
    const double seconds = std::nearbyint((tStop.serial() - tStart.serial()) * 86400.0);
    // Written as a negation so that NaN fails too. The limit of 2e9 seconds, about 23148 days,
    // fits an int32_t; beyond it the throw ends in the error text below.
    if (!(std::fabs(seconds) < 2e9)) throw std::overflow_error("elapsed time");
    const int32_t elapsed = static_cast<int32_t>(seconds);
    std::string text;
    // For 90061 seconds: 1 day, 25 % 24 = 1 hour, 1501 % 60 = 1 minute and 1 second. Without
    // ShowDays the whole day is left out, not added to the hours.
    const int32_t days = elapsed / 86400;
    if (ShowDays && days > 0) text = std::to_string(days) + " d ";
    if (ShowTime) {
      // Integer division and remainder take the dividend's sign: a negative span adds nothing.
      int32_t hours = (elapsed / 3600) % 24;
      int32_t minutes = (elapsed / 60) % 60;
      int32_t seconds = elapsed % 60;
      if (hours > 0) text += std::to_string(hours) + " hr ";
      if (minutes > 0) text += std::to_string(minutes) + " min ";
      if (seconds > 0) text += std::to_string(seconds) + " sec";
    }
    return Trimmed(text);
  } catch (...) {
    return "Error in elapsed time calculation";
  }
}

// The answer travels through lngReturn, which keeps its old value when the file is missing, is not
// a regular file or the opener throws. The returned Variant is empty in every case.
rt::Variant SystemFolder::OpenFile(const std::string& strFileName, int32_t& lngReturn) {
  try {
    std::error_code ec;
    std::string path = Slashes(strFileName);
    if (path.empty() || !fs::is_regular_file(path, ec)) return {};
    lngReturn = Open(path, 1);
  } catch (...) {
    // A failing step is passed over.
  }
  return {};
}

bool SystemFolder::IsOS64Bit_1(bool IsWinXP) {
  if (!IsWinXP) return false;
  std::string machine = MachineName();
  return machine == "x86_64" || machine == "ia64" || machine == "aarch64";
}

bool SystemFolder::IsOS64bit_2() {
  // True only for a 32-bit process on a 64-bit system.
  return sizeof(void*) == 4 && (MachineName() == "x86_64" || MachineName() == "aarch64");
}

int32_t SystemFolder::FileSearch(rt::Array<std::string>& asMatchingFiles, const std::string& sRootPath,
                                 const std::string& sSearchFor, bool bRecursiveSearch) {
  // Only the outermost call empties the array; the calls made for subfolders add to what is there.
  if (!recursing_) asMatchingFiles.erase();
  std::string root = Slashes(sRootPath);
  if (root.empty() || root.back() != '/') root += '/';
  // Numbering goes on from the last filled place: with two matches gathered so far, the next
  // becomes element 3.
  long count = asMatchingFiles.hasElements() ? asMatchingFiles.ubound() : 0;
  std::vector<std::string> subfolders, names;
  std::error_code ec;
  std::vector<fs::directory_entry> entries;
  for (fs::directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) entries.push_back(*it);
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });
  std::string pattern = rt::LowerCase(sSearchFor);
  for (const auto& entry : entries) {
    std::string name = entry.path().filename().string();
    std::error_code entryError;
    // A link to a folder is not entered, but falls to the pattern test and can be listed by its
    // name, unlike in SearchTree.
    if (entry.is_directory(entryError) && !entry.is_symlink(entryError)) {
      subfolders.push_back(root + name);
    } else if (MatchesPattern(rt::LowerCase(name), pattern)) {
      ++count;
      asMatchingFiles.redimPreserve(1, count);
      asMatchingFiles(count) = root + name;
    }
  }
  if (bRecursiveSearch) {
    for (const auto& folder : subfolders) {
      // Must be set before each call, not once before the loop: a nested call that has subfolders
      // leaves the flag false. The catch below makes sure that it is also cleared after an
      // exception.
      recursing_ = true;
      try {
        FileSearch(asMatchingFiles, folder, sSearchFor, bRecursiveSearch);
      } catch (...) {
        // A failing step is passed over; what was gathered stands.
      }
      recursing_ = false;
    }
  }
  return asMatchingFiles.hasElements() ? static_cast<int32_t>(asMatchingFiles.ubound()) : 0;
}

bool MatchesPattern(const std::string& name, const std::string& pattern) { return MatchFrom(name, 0, pattern, 0); }

namespace {
// Its constructor runs during static initialisation, through gRegistration, and enters the class
// and its interface in the registry.
struct Registration {
  Registration() {
    auto& registry = rt::Registry::instance();
    registry.registerClass(kSystemFolderClassId, "SystemFolder", [] { return std::make_shared<SystemFolder>(); });
    // The order of the names gives each member its position, so a new name belongs at the end;
    // FileSearch is the ninth.
    registry.registerInterface(kSystemFolderInterfaceId,
                               {"_SystemFolder",
                                {"FindSystemFolder", "DirExists", "FileExistsInDirTree", "OpenLocation", "ElapsedTime",
                                 "OpenFile", "IsOS64Bit_1", "IsOS64bit_2", "FileSearch"}});
  }
} gRegistration;
}  // namespace

}  // namespace fendrix
