// The per-user settings of the application "RUVX": the one store of every setting the program
// keeps (recent files, the evaluation program's path, the update server, the template's
// password, the web site), one settings file per user, each section a group of keys. The file
// is looked up afresh at every use, so that it follows the user's configuration folder (tests
// give each case a home of its own).
#pragma once

#include <QSettings>
#include <QString>
#include <memory>

namespace ruvx {

std::unique_ptr<QSettings> UserSettings();

// The program's web page, opened by Help > Web site: the section "Program", key "WebSite",
// with the program's own page when the key is missing or empty.
QString WebSiteAddress();
inline constexpr char kDefaultWebSite[] = "https://bovalyx.example.org/";

}  // namespace ruvx
