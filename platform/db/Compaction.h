// Compaction of a database file through a copy, in two steps that the caller can report and
// repeat one at a time. The original is never removed before its compacted copy exists: the
// copy takes the original's name in one rename, which replaces the file atomically, so at every
// moment the name holds either the whole old database or the whole compacted one.
#pragma once

#include <string>

namespace db {

// Writes a compacted copy of the database `source` to `copy`, which must lie in the same folder
// for the later replacement to be atomic. Errors: `source` missing -> 3024, open in this
// program -> 3045, `copy` exists -> 3204 (the engine never writes over a file), not a database
// -> 3343. On failure no partial copy is left behind.
void CompactInto(const std::string& source, const std::string& copy);

// Gives `copy` the name `target`, replacing it in one rename, and makes the change durable.
// `target` open in this program -> 3045; a failed rename -> 75 with the system's reason; the
// target is untouched in both cases.
void ReplaceFile(const std::string& copy, const std::string& target);

}  // namespace db
