// The template database Default.MDB in the program folder, from which every individual
// management database is made, and the setting that holds its database password.
#pragma once

#include <QString>
#include <string>

namespace ruvx {

inline constexpr char kTemplateDatabaseName[] = "Default.MDB";
inline constexpr char kTemplatePasswordKey[] = "TemplatePassword";

// The program folder followed by "/Default.MDB".
std::string TemplateDatabasePath();

// The per-user setting TemplatePassword; empty when it was never set. The program holds no
// password of its own. The database files carry no password (the engine has none), so a
// working database is made by copying the template and opening the copy, whatever this says.
QString TemplatePassword();

}  // namespace ruvx
