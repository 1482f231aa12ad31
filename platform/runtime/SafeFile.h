// Saving a file so that nothing is lost: the new content is written to a temporary file of a
// unique name beside the target, flushed to the disk, and only then renamed over the target in
// one step. At every moment, whatever stops the program (a crash, kill -9, a full disk), the
// target's name holds either the whole old file or the whole new one. Every file the program
// writes goes this way.
//
// A target that is a link is written where the link points, and the link stays a link, unless
// the link is another user's in a shared folder (FileNamedBy). A replaced file keeps its
// permissions, its group and, for the superuser, its owner (TakeOverFileAttributes). A target
// whose permissions give the user no right to write it is refused before anything is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class SafeFile {
 public:
  // Makes the temporary file beside the file `path` names (NewFileBeside: the leftovers of
  // killed saves of the same file go first). A folder that cannot be written raises 75 (76
  // when it does not exist), and so does a target that is no file (a folder, a pipe, a device)
  // or one the user may not write (RefuseReadOnly); nothing is touched then.
  explicit SafeFile(const std::string& path);
  // Removes the temporary file unless it was committed.
  ~SafeFile();
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Appends to the temporary file. A full disk raises 61, any other failure 57; the target is
  // untouched and the temporary file is removed.
  void write(std::string_view bytes);
  // Bytes written so far through write().
  int64_t size() const { return size_; }
  // The temporary file's descriptor, for a caller that must lock the new file before it takes
  // the target's name; it stays the SafeFile's own.
  int descriptor() const { return fd_; }

  // A name that opens the temporary file itself, for a library that writes only to a file it
  // opens by name: it names the open file, not an entry of the folder, so nothing put in the
  // folder meanwhile (a link, a renamed file) can turn the library's writes elsewhere.
  std::string openedName() const;

  // Flushes the temporary file and renames it over the target, which keeps what it had
  // (TakeOverFileAttributes). Failures raise as write() does (75 for a failed rename), after which
  // the target is as it was and the temporary file is gone.
  void commit();
  // Drops what was written; the target stays as it was.
  void discard();

  // The file written: the target, or the file its link names.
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

// The file `path` names: `path` itself, or where its link (or chain of links) points, also when
// nothing is there yet; what is written goes there, so that the link stays a link. Every link on
// the way, of a folder or of the file, is followed only as the kernel follows one in a shared
// folder: a link in a sticky folder that every user may write (the system's temporary folder)
// is followed when the user or the folder's owner owns it; another user's link there raises 75
// naming it, before anything is written. A chain longer than the kernel follows raises 75 too.
std::string FileNamedBy(const std::string& path);

// Gives the new file open at `fd`, which is to replace the file `replaced`, what the replaced
// file had: its permissions; its group where the user may give it (as a member of that group),
// so that a file shared in a group stays shared; and as the superuser its owner too. Where the
// system refuses the group or the owner, the file keeps the user's. With nothing at `replaced`,
// the new file gets the permissions the user's mask allows, as a file made directly would. The
// one rule of every file the program replaces. 0, or the errno of failed permissions.
int TakeOverFileAttributes(int fd, const std::string& replaced);

// Raises 75 with a description naming `path` when a file is there whose permissions give the
// user no right to write it: the owner's write bit for the owner, the group's or the others'
// for the rest. The user marked such a file not to be changed, and the program keeps to that
// also where it could write (the superuser, or a file in a folder the user may write, which a
// rename would replace): for the superuser only a file nobody may write counts as marked.
void RefuseReadOnly(const std::string& path, const char* source);

// A new, empty file beside `target` for its next content, made under a name that did not exist
// (never through a link) and locked (flock) through the descriptor returned, so that another copy
// of the program sees that it is being written. The name carries this program's mark and a check of
// it, ".<name>.ruvx-<six letters or digits>-<four hex digits>" (".Feedlot.MDB.ruvx-x7Gq2P-5c1e"),
// so that its leftovers can be told from any file of the user's. Of a name too long for that within
// the system's limit (with room for the journal the database engine keeps beside a copy), the
// scratch name carries only the beginning; the check is of the whole name still. Before it is made,
// what killed saves of the same target left beside it is removed (RemoveLeftoversBeside). The
// descriptor, with the file's name in `name`; -1 with errno set when no file can be made.
int NewFileBeside(const std::string& target, std::string& name);

// True for a name NewFileBeside gives for the target named `name`, its check included.
bool IsScratchNameOf(std::string_view entry, std::string_view name);

// Removes the files beside `target` that NewFileBeside made for it and that no live process
// holds locked: what saves or compactions killed part-way left behind, with the journal the
// database engine kept beside such a copy once the copy is gone. Every other file, whatever its
// name, and the files of other targets are never touched.
void RemoveLeftoversBeside(const std::string& target);

}  // namespace rt
