// The template database's place and its password setting.
#include "app/growing/TemplateDatabase.h"

#include <sys/stat.h>

#include "app/shell/ProgramFolder.h"
#include "app/shell/UserSettings.h"
#include "platform/ui/FileName.h"

namespace ruvx {

std::string TemplateDatabasePath() {
  // A program folder whose name cannot be carried whole holds no template the program can name:
  // it is not found, in words, where it is needed, and no file elsewhere stands in for it.
  return FileBesideProgram(kTemplateDatabaseName);
}

bool IsTemplateDatabase(const std::string& path, const std::string& templatePath) {
  if (ui::FileNameText(path).toUpper().contains("DEFAULT.MDB")) return true;
  struct stat named {}, templ {};
  return !path.empty() && ::stat(path.c_str(), &named) == 0 && ::stat(templatePath.c_str(), &templ) == 0 &&
         named.st_dev == templ.st_dev && named.st_ino == templ.st_ino;
}

QString TemplatePassword() { return UserSettings()->value(kTemplatePasswordKey, QString()).toString(); }

}  // namespace ruvx
