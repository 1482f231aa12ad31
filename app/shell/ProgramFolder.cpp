/*
 * Names the program's folder and the files in it from the path Qt reports, with an empty string
 * standing for a folder that cannot be named.
 */
#include "app/shell/ProgramFolder.h"

#include <QCoreApplication>

#include "platform/ui/FileName.h"

namespace ruvx {

std::string ProgramFolder() {
  const QString folder = QCoreApplication::applicationDirPath();
  return !folder.isEmpty() && ui::CarriedWhole(folder) ? ui::FileNameBytes(folder) : std::string();
}

std::string FileBesideProgram(const std::string& name) {
  const std::string folder = ProgramFolder();
  // Joining a name to an empty folder would give "/Help.html", which is a valid path to a
  // different file.
  return folder.empty() ? std::string() : folder + "/" + name;
}

QString ProgramFolderShown() { return QCoreApplication::applicationDirPath(); }

std::string ProgramFolderNotNamed() {
  return "the program's folder '" + ProgramFolderShown().toStdString() +
         "' has a name that holds bytes that are no text (shown as \xEF\xBF\xBD), so no file in it can be named; "
         "no file elsewhere is read or written in its place";
}

}  // namespace ruvx
