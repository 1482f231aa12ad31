// The template database's place and its password setting.
#include "app/growing/TemplateDatabase.h"

#include <QCoreApplication>
#include <sys/stat.h>

#include "app/shell/UserSettings.h"

namespace ruvx {

std::string TemplateDatabasePath() {
  return (QCoreApplication::applicationDirPath() + "/" + kTemplateDatabaseName).toStdString();
}

bool IsTemplateDatabase(const std::string& path, const std::string& templatePath) {
  if (QString::fromStdString(path).toUpper().contains("DEFAULT.MDB")) return true;
  struct stat named {}, templ {};
  return !path.empty() && ::stat(path.c_str(), &named) == 0 && ::stat(templatePath.c_str(), &templ) == 0 &&
         named.st_dev == templ.st_dev && named.st_ino == templ.st_ino;
}

QString TemplatePassword() { return UserSettings()->value(kTemplatePasswordKey, QString()).toString(); }

}  // namespace ruvx
