// The main window's two database commands that need no document window: File > "&Recreate MDB"
// makes a fresh individual management database from the template "Default.MDB" of the program
// folder, and Tools > "&Compact database" compacts and repairs a database file. Each asks for
// its file, runs to its end and reports in its own words.
#pragma once

#include <functional>
#include <string>

namespace ruvx {

inline constexpr char kTemplateFileName[] = "Default.MDB";

// The two steps of a re-creation after its questions; tests replace them to make one fail.
struct RecreationSteps {
  // Copies the template byte for byte onto the target, replacing any file there, and opens the
  // copy once (CopyTemplate). The template is only read.
  std::function<void(const std::string& templatePath, const std::string& target)> copy;
  // Opens the copy for writing and clears the template's password; the engine keeps no
  // database password, so the copy opens without one.
  std::function<void(const std::string& copyPath)> clearPassword;
  RecreationSteps();
};

// Copies `templatePath` onto `target` through a new file beside the target that replaces it in
// one rename (rt::SafeFile), so a failed copy leaves the target as it was, and opens the copy
// once (a file that is no database -> the engine's error, the copy staying). The target is held
// for this program alone from before the copy to the end of that open (db::ExclusiveUse), which
// first settles a database there (its hot journal rolled back, its write-ahead log written back)
// and holds other programs' writers off, and what is left of its journals goes before the rename
// (db::RemoveJournalsOfReplaced): a kill at any moment leaves the old file or the new one, whole.
// A target open in this program, or in another copy of it or another program -> 3045; a target a
// replacement may not touch (rt::SeeFileToReplace), a name the engine cannot use, a template
// that is no file, or any failure to read or write -> 75.
void CopyTemplate(const std::string& templatePath, const std::string& target);

// File > Recreate MDB: asks for the target, refuses template-like names, asks before replacing
// a file, copies the template from `programFolder` and clears the copy's password. An empty
// `programFolder` (one whose name cannot be carried whole) holds no template.
void RecreateDatabaseCommand(const std::string& programFolder, const RecreationSteps& steps = {});

// Tools > Compact database: asks for a database file and compacts it in place; a name that holds
// something other than a file, or the template, is refused in words (CompactDatabaseFile).
void CompactDatabaseCommand();

}  // namespace ruvx
