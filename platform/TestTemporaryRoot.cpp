// Linked into every test program: what its tests put in the temporary folder goes into a folder
// of the program's own there (TMPDIR points at it), removed when the program ends. A program
// that does not reach its end (killed by a time limit or by hand) removes nothing; the next test
// program removes its folder, once the lock the folder holds is held by no process any longer.
// That lock is the proof that a test program made the folder and has ended: a folder without
// it, or whose lock is held, is never touched.
#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

constexpr char kMaking[] = "ruvx-test-making-";
constexpr char kMade[] = "ruvx-test-run-";
constexpr char kLock[] = ".lock";

// The folders of test programs that ended without removing them.
void RemoveEndedRuns(const fs::path& base) {
  std::error_code ec;
  for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
    const fs::path folder = it->path();
    if (folder.filename().string().rfind(kMade, 0) != 0 || it->is_symlink(ec) || !it->is_directory(ec)) continue;
    const int lock = ::open((folder / kLock).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (lock < 0) continue;
    std::error_code ignored;
    if (::flock(lock, LOCK_EX | LOCK_NB) == 0) fs::remove_all(folder, ignored);
    ::close(lock);
  }
}

class TemporaryRoot {
 public:
  TemporaryRoot() {
    std::error_code ec;
    const fs::path base = fs::temp_directory_path(ec);
    if (ec) return;
    RemoveEndedRuns(base);
    // Made and locked under another name first, so that no other program sees it unlocked.
    std::string making = (base / (std::string(kMaking) + "XXXXXX")).string();
    if (!::mkdtemp(making.data())) return;
    lock_ = ::open((fs::path(making) / kLock).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    const fs::path made = base / (kMade + making.substr(making.size() - 6));
    if (lock_ < 0 || ::flock(lock_, LOCK_SH) != 0 || ::rename(making.c_str(), made.c_str()) != 0) {
      if (lock_ >= 0) ::close(lock_);
      lock_ = -1;
      fs::remove_all(making, ec);
      return;
    }
    path_ = made;
    ::setenv("TMPDIR", path_.c_str(), 1);
  }
  // Runs after the tests' own temporary files are gone, at the program's normal end; a child
  // that a death test forked ends without it, leaving the folder to the program.
  ~TemporaryRoot() {
    if (path_.empty()) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
    ::close(lock_);
  }
  TemporaryRoot(const TemporaryRoot&) = delete;
  TemporaryRoot& operator=(const TemporaryRoot&) = delete;

 private:
  fs::path path_;
  int lock_ = -1;
};

const TemporaryRoot kRoot;

}  // namespace
