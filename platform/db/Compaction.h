// Compaction of a database file through a copy, in two steps that the caller can report and
// repeat one at a time. The original is never removed before its compacted copy exists: the
// copy takes the original's name in one rename, which replaces the file atomically, so at every
// moment the name holds either the whole old database or the whole compacted one.
//
// Each step holds the file for its own use alone (ExclusiveUse, FileUse.h): a file that another
// connection, of this program or another copy of it, has open is refused with 3045. A caller
// that runs both steps holds an ExclusiveUse across them, so that no row is written to the
// original between the copy and the rename.
#pragma once

#include <string>

namespace db {

// Makes an empty file for a compacted copy of `database`, beside the file it names (where its
// link points, when it is a link) and under a name that no other file has
// (rt::NewFileBeside: ".Feedlot.MDB.ruvx-x7Gq2P-5c1e" for "Feedlot.MDB"), so that neither a
// second compaction nor the remains of an interrupted one can stand in the way; those remains,
// where no live process holds them, are removed first. The copy stays locked as this program's
// own until ReplaceFile or RemoveCopy. A database the user may not write (rt::RefuseReadOnly)
// or a folder that cannot be written raises 75, naming the file, before anything is made.
std::string NewCopyBeside(const std::string& database);

// Removes a copy (made by NewCopyBeside or not) and lets go of it; a missing copy is no error.
void RemoveCopy(const std::string& copy);

// Writes a compacted copy of the database `source` to `copy`, which must lie in the same folder
// for the later replacement to be atomic and may be an empty file (NewCopyBeside). The database
// is opened as for any use first, so that the engine rolls back what a program killed while it
// wrote left in its journal. Errors: `source` missing -> 3024, open in this program or another
// -> 3045, `copy` a file with contents -> 3204 (the engine never writes over one), not a
// database -> 3343; every description names `source`, and the system's reason where the engine
// could not read or write a file. On failure `copy` is removed, unless it held something before.
void CompactInto(const std::string& source, const std::string& copy);

// Gives `copy` the name of the file `target` names (a link stays a link and points at the compacted
// database), replacing it in one rename, and makes the change durable; the copy is held as the
// database from before the rename (ExclusiveUse::takeOver), and the replaced file's journals go
// after it (RemoveJournalsOfReplaced). The copy takes the target's permissions, group and owner as
// every replaced file does (rt::TakeOverFileAttributes), so that a database shared by its users
// stays shared. `target` open in this program or another -> 3045; a target the user may not write,
// a copy whose name no longer holds the file NewCopyBeside made, or a failed rename -> 75 with the
// reason; the target is untouched in all these cases.
void ReplaceFile(const std::string& copy, const std::string& target);

// Removes the rollback journal, the write-ahead log and its index ("-journal", "-wal", "-shm")
// beside `database`, once a new file has replaced it under the use that replaced it: they
// belong to the replaced file, and the engine would roll them into the new one, which is then
// no whole database. Called after the rename and before the engine opens the new file. A file
// of theirs that cannot be removed raises 75, naming it.
void RemoveJournalsOfReplaced(const std::string& database);

}  // namespace db
