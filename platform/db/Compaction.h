// Compaction of a database file through a copy, in two steps that the caller can report and
// repeat one at a time. The original is never removed before its compacted copy exists: the
// copy takes the original's name in one rename, which replaces the file atomically, so at every
// moment the name holds either the whole old database or the whole compacted one.
//
// Each step holds the file for its own use alone (ExclusiveUse, FileUse.h): a file that another
// connection, of this program or another copy of it, has open is refused with 3045, and another
// program's writer waits on the engine's lock while the use lasts (its engine refuses the write
// once the file is replaced). A caller that runs both steps holds an ExclusiveUse across them, so
// that no row is written to the original between the copy and the rename.
#pragma once

#include <string>

namespace db {

// Makes an empty file for a compacted copy of `database`, beside the file it names (where its
// link points, when it is a link) and under a name that no other file has
// (rt::NewFileBeside: ".Feedlot.MDB.ruvx-x7Gq2P-5c1e" for "Feedlot.MDB"), so that neither a
// second compaction nor the remains of an interrupted one can stand in the way; those remains,
// where no live process holds them, are removed first. The copy stays locked as this program's
// own until ReplaceFile or RemoveCopy. A database that a replacement may not touch
// (rt::SeeFileToReplace: another user's link or file in a shared folder, no file, read-only) or a
// folder that cannot be written raises 75, naming the file, before anything is made; so does a
// database whose copy's path, longer than its own, the engine cannot use
// (RefuseCopyTheEngineCannotName, DatabaseFile.h), in words naming the lengths.
std::string NewCopyBeside(const std::string& database);

// Removes a copy (made by NewCopyBeside or not) and lets go of it; a missing copy is no error.
void RemoveCopy(const std::string& copy);

// Writes a compacted copy of the database `source` to `copy`, which must lie in the same folder
// for the later replacement to be atomic and may be an empty file (NewCopyBeside). The database
// is settled and held first (ExclusiveUse), so that the engine rolls back what a program killed
// while it wrote left in its journal, and no other program's writer commits until the use ends.
// Nothing is copied from a file the engine's check (integrity_check) finds damaged: it is
// refused with 3049, naming what the check found, and left byte for byte.
// Errors: `source` missing -> 3024, open in this program or another, or not to be held -> 3045,
// a name that is no file -> 75, `copy` a file with contents -> 3204 (the engine never writes
// over one), not a database -> 3343, damaged -> 3049; every description names `source`, and the
// system's reason where the engine could not read or write a file. On failure `copy` is removed,
// unless it held something before.
void CompactInto(const std::string& source, const std::string& copy);

// Gives `copy` the name of the file `target` names (a link stays a link and points at the compacted
// database), replacing it in one rename, and makes the change durable; the copy is held as the
// database from before the rename (ExclusiveUse::takeOver), and what is left of the replaced
// file's journals goes before it (RemoveJournalsOfReplaced). The copy takes the target's
// permissions, access list, group and owner as every replaced file does
// (rt::TakeOverFileAttributes), so that a database shared by its users stays shared. `target`
// open in this program or another, or not to be held -> 3045; a target a replacement may not
// touch (rt::SeeFileToReplace), a copy whose name no longer holds the file NewCopyBeside made,
// or a failed rename -> 75 with the reason; the target is untouched in all these cases.
void ReplaceFile(const std::string& copy, const std::string& target);

// Removes the rollback journal, the write-ahead log and its index ("-journal", "-wal", "-shm")
// beside `database` before a new file takes its name, under the ExclusiveUse that replaces it:
// they belong to the replaced file, and the engine would roll them into the new one, which is
// then no whole database. The use settled a database already, so that nothing of worth is left
// (a journal of another program's that keeps it, emptied); of a file that is no database, all of
// them go. Nothing is removed after the rename, where a connection to the new file may have
// made them. A file of theirs that cannot be removed raises 75, naming it.
void RemoveJournalsOfReplaced(const std::string& database);

}  // namespace db
