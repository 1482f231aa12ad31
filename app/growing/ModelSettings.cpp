#include "app/growing/ModelSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include "app/shell/FileLocation.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"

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
  const std::string folder =
      chosen.empty() ? QCoreApplication::applicationDirPath().toStdString() : chosen;
  return folder + "/" + kSettingsFileName;
}

void SetSettingsFolder(const std::string& folder) { SettingsFolderChoice() = folder; }

bool ReadSettingsFile(const std::string& path, rt::DoubleArray& settings) {
  std::string found = path;
  std::string errText;
  if (!FileExistsOrFind(found, false, errText)) return false;
  QFile file(QString::fromStdString(found));
  if (!file.open(QIODevice::ReadOnly)) return false;
  // Lines end in CR LF; a bare LF or CR is taken as a line end too.
  const QList<QByteArray> lines = file.readAll().replace("\r\n", "\n").replace('\r', '\n').split('\n');
  // The text after the last line end is no line of its own when it is empty.
  int count = static_cast<int>(lines.size());
  if (count > 0 && lines.back().isEmpty()) --count;
  for (int n = 0; n < count && n < kModelSettingsCount; ++n)
    settings(n) = ToDouble(lines[n].toStdString());
  return true;
}

std::string SettingsValueText(double value) {
  std::string text = rt::NumberText(value);
  // The general number form writes no 0 before the point of a value between -1 and 1.
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return (value >= 0 ? " " : "") + text + " ";
}

std::string SettingsFileText(const rt::DoubleArray& settings) {
  std::string text;
  for (int k = 0; k < kModelSettingsCount; ++k) text += SettingsValueText(settings(k)) + "\r\n";
  return text;
}

bool WriteSettingsFile(const std::string& path, const rt::DoubleArray& settings, std::string& errText) {
  QSaveFile file(QString::fromStdString(path));
  const std::string text = SettingsFileText(settings);
  if (!file.open(QIODevice::WriteOnly) || file.write(text.data(), static_cast<qint64>(text.size())) < 0 ||
      !file.commit()) {
    errText = file.errorString().toStdString();
    return false;
  }
  return true;
}

SettingsCell SettingsCellOf(int index) {
  if (index < 10) return {index / 2 + 1, index % 2 + 1};
  return {index - 4, 1};
}

}  // namespace ruvx
