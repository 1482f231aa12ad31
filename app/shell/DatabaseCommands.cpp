#include "app/shell/DatabaseCommands.h"

#include <QString>
#include <filesystem>
#include <optional>

#include "app/growing/TemplateDatabase.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramFolder.h"
#include "app/shell/ProgramState.h"
#include "app/shell/ProtectedFiles.h"
#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/FileUse.h"
#include "platform/db/Template.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "platform/ui/WaitCursor.h"

namespace ruvx {

namespace fs = std::filesystem;

namespace {

constexpr char kSource[] = "Recreate MDB";

// The database engine keeps no database password, so the copy carries none: opening it once
// for writing and closing it is what is left of clearing the template's password, and it
// proves the copy is a database (a file that is not one -> 3343).
void OpenCopyOnce(const std::string& copyPath) {
  db::Database copy = db::Database::Open(copyPath, db::Database::Mode::ReadWrite);
  copy.close();
}

}  // namespace

RecreationSteps::RecreationSteps() : copy(CopyTemplate), clearPassword(OpenCopyOnce) {}

void CopyTemplate(const std::string& templatePath, const std::string& target) {
  if (db::IsOpenInThisProgram(target))
    rt::Raise(db::kFileInUse, kSource, "The file '" + target + "' is already in use.");
  std::string content;
  try {
    content = db::ReadTextFile(templatePath);
  } catch (const rt::Error&) {
    rt::Raise(rt::kPathFileAccess, kSource,
              "The template could not be copied to '" + target + "': '" + templatePath + "' cannot be read");
  }
  // Held for this program alone from before the copy to the end of the copy's first open: a
  // connection of another copy would write on into the replaced file. The use settles the
  // replaced database first, so that nothing its writers left beside it meets the new file.
  std::optional<db::ExclusiveUse> alone;
  // Written beside the target and renamed over it when whole (rt::SafeFile): a link at the
  // target keeps pointing at the new database, a read-only file is refused, and a killed copy
  // leaves only a scratch file that the next write of the target removes.
  try {
    alone.emplace(target);
    rt::SafeFile out(target);
    out.write(content);
    alone->takeOver(out.descriptor(), out.path());
    db::RemoveJournalsOfReplaced(out.path());
    out.commit();
  } catch (const rt::Error& e) {
    if (e.number() == db::kFileInUse) throw;
    rt::Raise(rt::kPathFileAccess, kSource, "The template could not be copied to '" + target + "': " + e.description());
  }
  OpenCopyOnce(target);
}

void RecreateDatabaseCommand(const std::string& programFolder, const RecreationSteps& steps) {
  ui::FileRequest request;
  request.kind = ui::FileRequest::Kind::Save;  // a file that does not exist yet may be named
  request.title = "Re-Create Individual Management Database";
  request.filter = "All Files (*.*)|*.*|Access Files (*.MDB)|*.MDB";
  request.filterIndex = 2;
  // No folder named: the dialog starts in the current document's folder.
  const QString chosen = ui::FileDialog(request);
  if (chosen.isEmpty()) return;
  const std::optional<std::string> named = ChosenFileBytes(chosen);
  if (!named) return;
  const std::string& target = *named;
  // A program folder that cannot be named holds no template: none elsewhere stands in for it.
  const std::string templateBeside = programFolder.empty() ? std::string() : programFolder + "/" + kTemplateFileName;
  if (IsTemplateDatabase(target, templateBeside)) {
    ui::MsgBox("Default database cannot be re-created", ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  // A database a window has open (or the template by a path the name does not show) is refused
  // in words before the question; the copy checks the same again.
  if (RefuseToWrite(target)) return;
  std::error_code ec;
  if (fs::exists(fs::u8path(target), ec)) {
    const QString question = "All data will be lost!\nDo you want to overwrite the file '" + chosen + "' ?";
    if (ui::MsgBox(question, ui::Buttons::YesNo, ui::Icon::Critical, {}, 1) != ui::Answer::Yes) return;
  }
  try {
    std::string templatePath = templateBeside;
    std::string errText;
    if (!FileExistsOrFind(templatePath, false, errText)) {
      ui::MsgBox("The DEFAULT.MDB file was not found in '" +
                     (programFolder.empty() ? ProgramFolderShown() : ui::FileNameText(programFolder)) +
                     "'. The database re-creation will be aborted.",
                 ui::Buttons::OK, ui::Icon::Critical);
      return;
    }
    steps.copy(templatePath, target);
    steps.clearPassword(target);
    ui::MsgBox("Database was re-created successfully", ui::Buttons::OK, ui::Icon::Information);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString::fromStdString(e.description()));
  } catch (const std::exception& e) {
    ui::MsgBox(QString::fromLocal8Bit(e.what()));
  }
}

void CompactDatabaseCommand() {
  try {
    ui::WaitCursor hourglass;
    ui::FileRequest request;
    request.title = "Compact & Repair Database File";
    request.filter = "MS Access File (*.MDB)|*.MDB";
    request.filterIndex = 1;
    std::string path = ui::FileNameBytes(ui::FileDialog(request));
    std::string errText;
    // A name that holds no file (a pipe, a folder) is refused in words by the compaction, not
    // passed over as a missing file.
    std::error_code ec;
    if (FileExistsOrFind(path, false, errText) || (!path.empty() && fs::exists(fs::u8path(path), ec)))
      CompactDatabaseFile(path, true, false);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString("There was an error in the Compact & Repair task") +
                   "\n   Code: " + QString::fromStdString(rt::Str(e.number())) +
                   "\n   Description: " + QString::fromStdString(e.description()) +
                   "\n   Source: " + QString::fromStdString(e.source()),
               ui::Buttons::OK, ui::Icon::Critical);
  }
}

}  // namespace ruvx
