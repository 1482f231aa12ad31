#include "app/shell/FileLocation.h"

#include <QCoreApplication>
#include <QString>
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/growing/TemplateDatabase.h"
#include "app/shell/Helpers.h"
#include "app/shell/OneCommand.h"
#include "app/shell/ProgramState.h"
#include "platform/db/Compaction.h"
#include "platform/db/FileUse.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"
#include "sysfolder/SystemFolder.h"

namespace ruvx {

namespace fs = std::filesystem;

namespace {

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(fs::u8path(path), ec);
}

// The error box of a failed compaction step.
ui::Answer CompactionErrorBox(const rt::Error& e) {
  QString text = QString("There was an error in the compactation") +
                 "\n   Code: " + QString::fromStdString(rt::Str(e.number())) +
                 "\n   Description: " + QString::fromStdString(e.description()) +
                 "\n   Source: " + QString::fromStdString(e.source());
  return ui::MsgBox(text, ui::Buttons::AbortRetryIgnore, ui::Icon::Critical);
}

// Runs `step` until it succeeds (true) or the user, or the silent mode, gives it up (false).
bool RunStep(const std::function<void()>& step, bool reportErrors) {
  for (;;) {
    try {
      step();
      return true;
    } catch (const rt::Error& e) {
      if (!reportErrors || CompactionErrorBox(e) != ui::Answer::Retry) return false;
    } catch (const std::exception& e) {
      if (!reportErrors || CompactionErrorBox(rt::Error(rt::kPathFileAccess, e.what(), "Compaction")) != ui::Answer::Retry)
        return false;
    }
  }
}

}  // namespace

std::optional<std::string> ChosenFileBytes(const QString& name) {
  try {
    return ui::FileNameBytes(name);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()), ui::Buttons::OK, ui::Icon::Critical);
    return std::nullopt;
  }
}

bool NamesCarriedWhole(std::initializer_list<QString> names) {
  for (const QString& name : names)
    if (!name.isEmpty() && !ChosenFileBytes(name)) return false;
  return true;
}

bool FileExistsOrFind(std::string& path, bool searchTree, std::string& errText) {
  if (path.empty()) return false;
  try {
    if (IsFile(path)) return true;
    std::string slashed = path;
    std::replace(slashed.begin(), slashed.end(), '\\', '/');
    if (slashed != path && IsFile(slashed)) {
      path = slashed;
      return true;
    }
    if (!searchTree) return false;
    const std::string name = FileNameOfPath(path);
    if (name.empty()) return false;
    std::string found;
    if (SystemFolders().FileExistsInDirTree(DataFolder(), name, found) && !found.empty()) {
      path = found;
      return true;
    }
  } catch (const rt::Error& e) {
    errText = e.description();
  } catch (const std::exception& e) {
    errText = e.what();
  }
  return false;
}

CompactionSteps::CompactionSteps() : compact(db::CompactInto), replace(db::ReplaceFile) {}

bool CompactDatabaseFile(const std::string& path, bool reportErrors, bool silent, const CompactionSteps& steps) {
  std::error_code ec;
  if (path.empty() || !fs::exists(fs::u8path(path), ec)) {
    if (reportErrors) ui::MsgBox("Database not found", ui::Buttons::OK, ui::Icon::Critical);
    return false;
  }
  // The template beside the program is never written, whatever path names it.
  if (IsTemplateDatabase(path)) {
    if (reportErrors) ui::MsgBox("Default database cannot be compacted", ui::Buttons::OK, ui::Icon::Critical);
    return false;
  }
  ui::WaitCursor hourglass;
  LetEventsThrough();
  // The copy takes a name of its own beside the database, so that the remains of an interrupted
  // compaction never stand in the way of the next; it is removed on every way out but success.
  std::string copy;
  auto removeCopy = [&copy] {
    if (!copy.empty()) db::RemoveCopy(copy);
    copy.clear();
  };
  // No connection, of this program or another copy of it, may have the database open from the
  // copy to the rename: rows written meanwhile would go with the replaced file. A refused
  // compaction holds nothing while its error box waits for the user.
  std::optional<db::ExclusiveUse> alone;
  const bool compacted = RunStep(
      [&] {
        removeCopy();
        try {
          alone.emplace(path);
          copy = db::NewCopyBeside(path);
          steps.compact(path, copy);
        } catch (...) {
          alone.reset();
          throw;
        }
      },
      reportErrors);
  if (!compacted || !RunStep([&] { steps.replace(copy, path); }, reportErrors)) {
    removeCopy();
    return false;
  }
  if (!silent) ui::MsgBox("Database compacted successfully", ui::Buttons::OK, ui::Icon::Information);
  return true;
}

std::string DialogStartFolder(const std::string& documentPath) {
  std::error_code ignored;
  if (!documentPath.empty()) {
    const fs::path folder = fs::u8path(documentPath).parent_path();
    if (!folder.empty() && fs::is_directory(folder, ignored)) return folder.string();
  }
  const QString shown = ui::LastFolderUsed();
  const std::string last = ui::CarriedWhole(shown) ? ui::FileNameBytes(shown) : std::string();
  if (!last.empty() && fs::is_directory(fs::u8path(last), ignored)) return last;
  return DataFolder();
}

}  // namespace ruvx
