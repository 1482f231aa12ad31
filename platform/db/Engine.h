// What the database layer tells the engine of every file it opens, how it reads the engine's
// failures, and its measure of a file's schema before the engine reads it: one place that the
// layer's connections (Database.cpp) and the whole use of a file (FileUse.cpp) both call, and
// that calls neither.
#pragma once

#include <string>

struct sqlite3;

namespace db {

// How long a statement waits for another program that holds the file locked (reading it while
// this one would commit, say) before it fails as busy: 5 seconds unless set otherwise, for the
// connections opened after. Returns the wait it replaces.
int SetLockWaitMilliseconds(int milliseconds);
int LockWaitMilliseconds();

// Tells a connection of the engine what every connection of the layer is told of the file it
// opens: no extension or code of the file runs (its triggers and foreign key actions among them),
// no value or statement passes the bounds of Database.h, and a file another program holds locked
// is waited for as SetLockWaitMilliseconds says. False when the library cannot be told so.
bool GuardAgainstTheFile(sqlite3* handle);

// The engine's failure `code` as the layer's error (Database.h's numbers): its text `text`, and
// where the engine could not read, write or open a file the system's reason (`systemError`).
[[noreturn]] void RaiseEngineFailure(int code, std::string text, int systemError = 0);
// The same, the text and the reason read from `handle` (none: the code's own text).
[[noreturn]] void RaiseEngineFailure(sqlite3* handle, int code);

// What of the schema of the database file `path` passes the bounds of SchemaBounds.h, in words;
// "" when nothing does. It is read as the rows of the schema table, on a connection of its own on
// which the engine prepares none of it. A file that is no database raises 3343, one that cannot
// be read the engine's failure.
std::string FileSchemaBeyondBounds(const std::string& path);

}  // namespace db
