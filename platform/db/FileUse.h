// Which copies of the program have a database file open. SQLite locks a file only while a
// statement or a transaction runs, so an idle connection of another process leaves no trace;
// yet a compaction that renames its copy over the file while such a connection is open makes
// that connection write on into the replaced file, and its rows are lost. So every connection
// of this program holds a shared lock (flock) on its database file for as long as it is open,
// and a compaction holds the lock exclusively from the first read of the file to the rename:
// it starts only when no other connection has the file open, and no connection opens the file
// until it is done. A re-creation holds it so from before its copy to the end of its first open.
//
// Another program knows nothing of these locks; its engine keeps only its own. So the exclusive
// use holds the engine's own write lock on the file as well, through a connection of its own,
// from before the copy to after the rename: another program's commit waits meanwhile, and once
// the file is replaced its engine refuses to write into the file it has open, which no longer has
// the name. That connection first settles the file (rolls back what a killed writer left in the
// journal, writes a write-ahead log back into the file and leaves the rollback journal in its
// place), so that nothing of the replaced file's lies beside the new one.
//
// The lock is a whole-file flock, which on a local file system does not touch SQLite's own
// record locks. One descriptor per file and process carries it, closed only when no connection
// of the process has the file open any more (closing a descriptor of a file drops the record
// locks the process holds on it). On network file systems, where flock is carried by record
// locks, nothing is locked.
#pragma once

#include <string>

namespace db {

// A connection's mark on its database file, held for the connection's life.
class FileUse {
 public:
  FileUse() = default;
  ~FileUse();
  FileUse(const FileUse&) = delete;
  FileUse& operator=(const FileUse&) = delete;

  // Marks the file `path` as open in this program, once: later calls do nothing. While another
  // program compacts the file, waits for the end of the compaction (ten seconds at most), then
  // raises 3045. A file that does not exist is not marked, so that a connection that makes its
  // file marks it once more after making it.
  void mark(const std::string& path);

 private:
  std::string key_;  // empty until marked
};

// The whole use of a database file, for a compaction or a re-creation: no other connection, of
// this program or another, has it open while one lives, and none opens it. Nested uses of one
// file in this program share the lock. Another program whose engine holds a lock on the file
// (a statement or a transaction under way there, or a connection in write-ahead-log mode) has it
// open too.
class ExclusiveUse {
 public:
  // Checks the file as every write that replaces a file does (rt::SeeFileToReplace, and
  // RefuseNameTheEngineCannotUse and CheckCompanions of DatabaseFile.h), before anything opens it:
  // a refusal raises 75 in words. The
  // file open elsewhere -> 3045, saying where; a file that does not exist is not locked. A
  // database is then settled and held (see above); a file that is no database the engine can use
  // is only locked.
  explicit ExclusiveUse(const std::string& path);
  ~ExclusiveUse();
  ExclusiveUse(const ExclusiveUse&) = delete;
  ExclusiveUse& operator=(const ExclusiveUse&) = delete;

  // The new file open at `fd` is about to take the name `renamedTo` (the file's own name, or the
  // file its link names) in a rename: it is locked now, before the rename, through a copy of
  // `fd`, so that no other copy of the program opens it before this use ends, and the use holds
  // it in the replaced file's place from then on (also when no file had the name before).
  // Raises 75 when it cannot be locked.
  void takeOver(int fd, const std::string& renamedTo);

  // Whether the engine's write lock on the file is held: other programs' writers wait.
  bool holdsWriters() const;

 private:
  void release();

  std::string path_;
  std::string key_;
};

}  // namespace db
