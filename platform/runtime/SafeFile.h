// Saving a file so that nothing is lost: the new content is written to a temporary file of a
// unique name beside the target, flushed to the disk, and only then renamed over the target in
// one step. At every moment, whatever stops the program (a crash, kill -9, a full disk), the
// target's name holds either the whole old file or the whole new one. Every file the program
// writes goes this way.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class SafeFile {
 public:
  // Makes the temporary file beside `path` (NewFileBeside: the leftovers of killed saves of the
  // same file go first). A folder that cannot be written raises 75 (76 when it does not
  // exist), and so does a target that is no file (a folder, a pipe, a device); nothing is
  // touched then.
  explicit SafeFile(const std::string& path);
  // Removes the temporary file unless it was committed.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Appends to the temporary file. A full disk raises 61, any other failure 57; the target is
  // untouched and the temporary file is removed.
  void write(std::string_view bytes);
  // Bytes written so far.
  int64_t size() const { return size_; }

  // Flushes the temporary file and renames it over the target, keeping the permissions of a
  // target that exists. Failures raise as write() does (75 for a failed rename), after which
  // the target is as it was and the temporary file is gone.
  void commit();
  // Drops what was written; the target stays as it was.
  void discard();

  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporary_; }

 private:
  [[noreturn]] void fail(int number, int systemError);

  std::string path_;
  std::string temporary_;
  int fd_ = -1;
  int64_t size_ = 0;
};

// The whole file in one call: a SafeFile written with `content` and committed.
void WriteFileSafely(const std::string& path, std::string_view content);

// A new, empty file beside `target` for its next content, named ".<name>.XXXXXX" after the
// target's own name ".Feedlot.MDB.x7Gq2P" and locked (flock) through the descriptor returned,
// so that another copy of the program sees that it is being written. Before it is made, what
// killed saves of the same target left beside it is removed (RemoveLeftoversBeside). The
// descriptor, with the file's name in `name`; -1 with errno set when no file can be made.
int NewFileBeside(const std::string& target, std::string& name);

// Removes the files of the name pattern above (and of the pattern an earlier version used for a
// copy of such a copy, "..Feedlot.MDB.x7Gq2P.Jq0c3L") beside `target` that no live process
// holds locked: what saves or compactions killed part-way left behind, with the journal the
// database engine kept beside such a copy once the copy is gone. Other files, and files of
// other targets, are never touched.
void RemoveLeftoversBeside(const std::string& target);

}  // namespace rt
