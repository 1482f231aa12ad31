// File utilities of the module layer: the bytes of a name the user chose, a file test that can
// find a moved file again under the data folder, the folder file dialogs start in, and the
// compaction of a database file in place.
#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace ruvx {

// The bytes of the file name `name` that the user chose, typed or was shown (ui::FileNameBytes):
// a name that cannot be carried whole is refused in words in a box, and nothing is given.
std::optional<std::string> ChosenFileBytes(const QString& name);
// True when each of `names` (an empty one stands for no file) can be carried whole; the first
// that cannot is refused as ChosenFileBytes refuses it.
bool NamesCarriedWhole(std::initializer_list<QString> names);

// True when `path` names an existing file. A path read from a file may use "\": when only its
// "/" form exists, `path` becomes that form. Otherwise, with `searchTree`, the folder tree
// under the data folder is searched for a file of the same name (letter case not told apart)
// and `path` becomes the file found. Any failure gives false with its description in
// `errText`, and `path` keeps its value. An empty path gives false without a search.
bool FileExistsOrFind(std::string& path, bool searchTree, std::string& errText);

// Where a file dialog starts: the folder of `documentPath` (the document the user works in),
// else the last folder a file dialog gave, else the data folder; a folder that no longer
// exists is passed over.
std::string DialogStartFolder(const std::string& documentPath);

// The two steps of a compaction; tests replace them to make one fail.
struct CompactionSteps {
  std::function<void(const std::string& source, const std::string& copy)> compact;
  std::function<void(const std::string& copy, const std::string& target)> replace;
  CompactionSteps();
};

// Compacts the database file `path` in place: a compacted copy is written beside it, under a
// name no other file has, and then takes its name in one atomic rename; the original is never
// deleted first, so a failure or a kill at any step leaves it whole, and the copy of a failed
// run is removed. The database is held from the copy to the rename against every writer, of this
// program or another (db::ExclusiveUse). True when the database was compacted and replaced.
// reportErrors: "Database not found" when nothing is at `path`, "Default database cannot be
// compacted" for the template (IsTemplateDatabase), and an Abort/Retry/Ignore box for a failing
// step, a name that holds no file among them (Retry repeats the step; Abort and Ignore end with
// false, the original intact).
// silent: no "Database compacted successfully" message.
bool CompactDatabaseFile(const std::string& path, bool reportErrors, bool silent,
                         const CompactionSteps& steps = {});

}  // namespace ruvx
