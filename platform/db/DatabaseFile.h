// The rules of a database file and of the files the engine keeps beside it, checked before the
// engine opens the file: one place that the layer's connections, the whole use of a file
// (FileUse.h) and compaction call, and that calls none of them.
//
// The engine keeps three companions beside a database, named after the file (its links
// followed): its rollback journal ("-journal"), its write-ahead log ("-wal") and the log's index
// ("-shm"). It opens them without making them anew, and rolls a journal or a log it finds there
// into the database as the database's own pages: they are files of the database as much as the
// file itself, and follow its rule. In a sticky folder that every user may write (the system's
// temporary folder) another user could put them there, with pages of his choosing, where the
// kernel's protection of such folders does not reach (it guards only files made anew).
#pragma once

#include <cstddef>
#include <string>

namespace db {

// The companions' suffixes, in the order the engine takes them up.
inline constexpr const char* kCompanionSuffixes[] = {"-journal", "-wal", "-shm"};

// The checks of a database's companions before the engine opens the database `path`, for reading
// or for writing: a companion there that is no regular file (a link, a pipe, a folder, a device),
// or that neither the user nor the folder's owner owns in a sticky folder every user may write,
// raises 75, naming it; nothing of the database is opened then. The user's own and the folder
// owner's are the engine's to take up, as a killed writer's journal is rolled back.
void CheckCompanions(const std::string& path);

// The checks before the engine opens the database `path` to read it: no file -> 3024, a name that
// holds no regular file -> 3343 (a pipe or a device is no database, and reading one could wait
// without end), and its companions (CheckCompanions).
void CheckDatabaseToRead(const std::string& path);

// Raises 75, naming the file, when the database engine cannot use the file `path` (the file
// itself, links followed) for writing: a name too long for the journal the engine keeps beside
// it ("-journal" within the system's 255 bytes), or a path too long for the engine (its journal's
// within 512 bytes). Checked before the file is opened or replaced.
void RefuseNameTheEngineCannotUse(const std::string& path);

// The checks of a database's name before the engine opens the file to write it, the same for
// every command that writes a database (the run, the allocation, AFSBW Compute, the table
// windows, a query, a new database): the link rule of every file the program writes
// (rt::FileNamedBy: another user's link in a shared folder raises 75, naming it),
// RefuseNameTheEngineCannotUse, and its companions (CheckCompanions).
void CheckDatabaseToWrite(const std::string& path);

// The same checks once the engine has opened the file, whose full name, links followed, it gives
// as `opened`: a name changed in between (a link put in its place) raises 75, so that nothing is
// written where the checks before the open did not look.
void CheckOpenedAsChecked(const std::string& path, const char* opened);

// Raises 75, naming the database and the lengths, when a copy of the database `path` named
// `copyNameBytes` long beside it (the compacted copy a compaction writes there) has a path the
// engine cannot use: its journal's beyond 512 bytes. Checked before anything is made.
void RefuseCopyTheEngineCannotName(const std::string& path, std::size_t copyNameBytes);

}  // namespace db
