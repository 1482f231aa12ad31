#include "app/shell/DatabaseCommands.h"

#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/growing/TemplateDatabase.h"
#include "app/shell/FileLocation.h"
#include "app/shell/ProgramState.h"
#include "platform/db/Compaction.h"
#include "platform/db/Database.h"
#include "platform/db/FileUse.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"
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
  {
    std::ifstream in(fs::u8path(templatePath), std::ios::binary);
    std::ostringstream read;
    if (!in || !(read << in.rdbuf()))
      rt::Raise(rt::kPathFileAccess, kSource,
                "The template could not be copied to '" + target + "': '" + templatePath + "' cannot be read");
    content = read.str();
  }
  // Held for this program alone from before the copy to the end of the copy's first open: a
  // connection of another copy would write on into the replaced file, and the engine would roll
  // what the replaced file's writer left beside it into the new one.
  db::ExclusiveUse alone(target);
  std::string written;
  // Written beside the target and renamed over it when whole (rt::SafeFile): a link at the
  // target keeps pointing at the new database, a read-only file is refused, and a killed copy
  // leaves only a scratch file that the next write of the target removes.
  try {
    rt::SafeFile out(target);
    out.write(content);
    alone.takeOver(out.descriptor(), out.path());
    out.commit();
    written = out.path();
  } catch (const rt::Error& e) {
    rt::Raise(rt::kPathFileAccess, kSource, "The template could not be copied to '" + target + "': " + e.description());
  }
  db::RemoveJournalsOfReplaced(written);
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
  if (IsTemplateDatabase(chosen.toStdString(), programFolder + "/" + kTemplateFileName)) {
    ui::MsgBox("Default database cannot be re-created", ui::Buttons::OK, ui::Icon::Critical);
    return;
  }
  const std::string target = chosen.toStdString();
  std::error_code ec;
  if (fs::exists(fs::u8path(target), ec)) {
    const QString question = "All data will be lost!\nDo you want to overwrite the file '" + chosen + "' ?";
    if (ui::MsgBox(question, ui::Buttons::YesNo, ui::Icon::Critical, {}, 1) != ui::Answer::Yes) return;
  }
  try {
    std::string templatePath = programFolder + "/" + kTemplateFileName;
    std::string errText;
    if (!FileExistsOrFind(templatePath, false, errText)) {
      ui::MsgBox("The DEFAULT.MDB file was not found in '" + QString::fromStdString(programFolder) +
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
    std::string path = ui::FileDialog(request).toStdString();
    std::string errText;
    if (FileExistsOrFind(path, false, errText)) CompactDatabaseFile(path, true, false);
  } catch (const rt::Error& e) {
    ui::MsgBox(QString("There was an error in the Compact & Repair task") +
                   "\n   Code: " + QString::fromStdString(rt::Str(e.number())) +
                   "\n   Description: " + QString::fromStdString(e.description()) +
                   "\n   Source: " + QString::fromStdString(e.source()),
               ui::Buttons::OK, ui::Icon::Critical);
  }
}

}  // namespace ruvx
