/*
 * Each call opens the INI file anew, and the web address falls back to the built-in page when the
 * stored value trims to nothing.
 */
#include "app/shell/UserSettings.h"

#include <QStandardPaths>

namespace ruvx {

std::unique_ptr<QSettings> UserSettings() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::make_unique<QSettings>(folder + "/RUVX/RUVX.ini", QSettings::IniFormat);
}

QString WebSiteAddress() {
  const QString address = UserSettings()->value("Program/WebSite").toString().trimmed();
  return address.isEmpty() ? QString(kDefaultWebSite) : address;
}

}  // namespace ruvx
