#include "app/growing/ModelSettings.h"

#include <QFile>

#include "app/shell/FileLocation.h"
#include "app/shell/ProgramFolder.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/FileName.h"

namespace ruvx {

namespace {
std::string& SettingsFolderChoice() {
  static std::string folder;
  return folder;
}
}  // namespace

rt::DoubleArray NewModelSettings() { return rt::DoubleArray(0, kModelSettingsCount - 1); }

std::string SettingsFilePath() {
  const std::string& chosen = SettingsFolderChoice();
  // A program folder whose name cannot be carried whole holds no settings file the program can
  // name: none is read or written then.
  return chosen.empty() ? FileBesideProgram(kSettingsFileName) : chosen + "/" + kSettingsFileName;
}

void SetSettingsFolder(const std::string& folder) { SettingsFolderChoice() = folder; }

SettingsFileRead ReadSettingsFile(const std::string& path, rt::DoubleArray& settings,
                                  std::vector<RefusedSettingLine>& refused) {
  std::string found = path;
  std::string errText;
  if (!FileExistsOrFind(found, false, errText)) return SettingsFileRead::Missing;
  if (!ui::CarriedWhole(ui::FileNameText(found))) return SettingsFileRead::Missing;
  QFile file(ui::FileNameText(found, ui::NameUse::Opened));
  if (!file.open(QIODevice::ReadOnly)) return SettingsFileRead::Missing;
  // Only the first lines are read, so a huge file costs no more than a short one.
  const QByteArray text = file.read(kSettingsFileReadLimit);
  ParseSettingsText(std::string_view(text.constData(), static_cast<size_t>(text.size())), settings, refused);
  return SettingsFileRead::Read;
}

bool WriteSettingsFile(const std::string& path, const rt::DoubleArray& settings, std::string& errText) {
  if (path.empty()) {
    errText = ProgramFolderNotNamed();
    return false;
  }
  try {
    rt::WriteFileSafely(path, SettingsFileText(settings));
  } catch (const rt::Error& e) {
    errText = e.description();
    return false;
  }
  return true;
}

}  // namespace ruvx
