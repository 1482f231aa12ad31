// Saving a file so that nothing is lost: the new content is written to a temporary file of a
// unique name beside the target, flushed to the disk, and only then renamed over the target in
// one step. At every moment, whatever stops the program (a crash, kill -9, a full disk), the
// target's name holds either the whole old file or the whole new one. Every file the program
// writes goes this way.
//
// Before anything is written, the target is checked as every written file is (CheckFileToWrite):
// first against the files the program itself never lets a write replace (the template database,
// a database a window has open: WriteRefusalOf), then as every replaced file (SeeFileToReplace):
// a link is written where it points and stays a link, unless it is another user's in a shared
// folder (FileNamedBy); a folder, a pipe or a device is refused, and so is another user's file in
// a shared folder and a file whose permissions give the user no right to write it. A replaced
// file keeps its permissions (its set-id bits excepted), its access list and extended attributes,
// its group and, for the superuser, its owner (TakeOverFileAttributes).
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

// What a write that replaces a file found at its name before it wrote anything. The file found
// is kept open as a name only (nothing of it is read or written, and closing it lets go of no
// lock the process holds on it), so that it is known again at the rename whatever happened at
// its name meanwhile: while it is open, no file made anew can take its place in the file system.
struct FileSeen {
  std::string path;     // the file written: the name itself, or the file its link names
  int descriptor = -1;  // the regular file found there, or -1
  struct stat found {};  // what it was when it was found

  FileSeen() = default;
  FileSeen(FileSeen&& other) noexcept;
  FileSeen& operator=(FileSeen&& other) noexcept;
  ~FileSeen();
  bool exists() const { return descriptor >= 0; }
};

// The checks of every write that replaces a file, made before anything is written, in one place:
// the file `path` names (FileNamedBy: another user's link in a shared folder raises 75, naming
// it) must be a regular file or nothing (a folder, a pipe or a device raises 75 "... is not a
// file", found without opening it); not another user's file in a shared folder
// (PassesSharedFolderRule); and not a file the user marked read-only (RefuseReadOnly). Gives
// what was found, for TakeOverFileAttributes.
FileSeen SeeFileToReplace(const std::string& path, const char* source);

// The program's own rule of the files no write may replace: the words that refuse writing over
// `path`, or "" where it may be written. The library knows no such file; the program installs its
// rule (the template database, a database a window has open) once, before any window opens.
using WriteRefusalRule = std::function<std::string(const std::string& path)>;
// Installs `rule` (nullptr: none) and gives the one it replaces.
WriteRefusalRule SetWriteRefusalRule(WriteRefusalRule rule);
// The installed rule's words for `path` and for the file it names (its link followed, as the
// write would follow it); "" where there is no rule or it refuses neither.
std::string WriteRefusalOf(const std::string& path);

// Every check of a write, in the one place every write of a file passes (SafeFile): the program's
// rule (WriteRefusalOf raises 75 with its words), then SeeFileToReplace. A command that asks
// before it replaces a file calls this first, so that a refused name is refused in words before
// the question, and the write checks it again.
FileSeen CheckFileToWrite(const std::string& path, const char* source);

class SafeFile {
 public:
  // Makes the temporary file beside the file `path` names (NewFileBeside: the leftovers of
  // killed saves of the same file go first), once the target passed CheckFileToWrite. A folder
  // that cannot be written raises 75 (76 when it does not exist), and so does a target that
  // CheckFileToWrite refuses; nothing is touched then.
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
  // (TakeOverFileAttributes). Failures raise as write() does (75 for a failed rename, or for
  // another user's file put at the name in a shared folder meanwhile), after which the target is
  // as it was and the temporary file is gone.
  void commit();
  // Drops what was written; the target stays as it was.
  void discard();

  // The file written: the target, or the file its link names.
  const std::string& path() const { return path_; }
  const std::string& temporaryPath() const { return temporary_; }

 private:
  [[noreturn]] void fail(int number, int systemError);

  FileSeen seen_;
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
// `source` is the source of the errors raised.
std::string FileNamedBy(const std::string& path, const char* source = "SafeFile");

// Gives the new file open at `fd`, which is to take the place of the file `seen` found, what
// that file has, when its name still holds it (the same device and inode): its permissions, but
// never the set-user-ID and set-group-ID bits, which a write would clear; its access list exactly
// (an entry of the folder's default list that the new file took when it was made goes, so that
// no save gives anyone access the file denied them) and its extended attributes of the user's
// and the trusted namespaces where the user may set them; its group where the user may give it
// (as a member of that group), so that a file shared in a group stays shared; and as the
// superuser the owner the file had when it was seen. Where the system refuses the group or the
// owner, the file keeps the user's. When the name holds no file, or another one than was seen,
// nothing of it is taken: the new file gets the permissions the user's mask allows, as a file
// made directly would; and another user's file there in a shared folder raises 75 naming it
// (PassesSharedFolderRule). The one rule of every file the program replaces. 0, or the errno of
// what failed.
int TakeOverFileAttributes(int fd, const FileSeen& seen, const char* source);

// Whether the kernel's protection of shared folders (fs.protected_symlinks for a link,
// fs.protected_regular for a file) lets the user follow or write the entry `about` of the folder
// `folder`: in a sticky folder that every user may write (the system's temporary folder), only
// an entry of the user's own or of the folder's owner; elsewhere any. So another user cannot turn
// the user's writes into a file of his choice with a link, nor take what the user writes with a
// file of his own put at its name.
bool PassesSharedFolderRule(const struct stat& about, const std::string& folder);

// The words that refuse the name `path` where it holds no regular file: "Path/File access error:
// '<path>' is not a file".
std::string NotAFile(const std::string& path);

// Opens the file `path` names (links followed) with `flags` (O_RDONLY or O_RDWR), only when it is
// a regular file: what the name holds is looked at before anything opens it, since opening a pipe
// waits for a writer and a device may act on being opened, and the file opened is the one looked
// at. The descriptor; -1 with errno set otherwise, EINVAL where the name holds no regular file.
int OpenRegularFile(const std::string& path, int flags);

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

// The length of the names NewFileBeside gives beside a target named `name`.
size_t ScratchNameLength(std::string_view name);

// True for a name NewFileBeside gives for the target named `name`, its check included.
bool IsScratchNameOf(std::string_view entry, std::string_view name);

// Removes the files beside `target` that NewFileBeside made for it and that no live process
// holds locked: what saves or compactions killed part-way left behind, with the journal the
// database engine kept beside such a copy once the copy is gone. Every other file, whatever its
// name, and the files of other targets are never touched.
void RemoveLeftoversBeside(const std::string& target);

}  // namespace rt
