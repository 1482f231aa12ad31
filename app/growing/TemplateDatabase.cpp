// The template database's place and its password setting.
#include "app/growing/TemplateDatabase.h"

#include <QCoreApplication>

#include "app/shell/UserSettings.h"

namespace ruvx {

std::string TemplateDatabasePath() {
  return (QCoreApplication::applicationDirPath() + "/" + kTemplateDatabaseName).toStdString();
}

QString TemplatePassword() { return UserSettings()->value(kTemplatePasswordKey, QString()).toString(); }

}  // namespace ruvx
