// The template database Default.MDB in the program folder, from which every individual
// management database is made, and the setting that holds its database password.
#pragma once

#include <QString>
#include <string>

namespace ruvx {

inline constexpr char kTemplateDatabaseName[] = "Default.MDB";
inline constexpr char kTemplatePasswordKey[] = "TemplatePassword";

// The program folder followed by "/Default.MDB"; "" when the program's folder cannot be named.
std::string TemplateDatabasePath();

// Whether `path` may not be a working database, since it is the template or named like it: a
// name that holds "DEFAULT.MDB" in any letter case, anywhere in the path, or any path to the
// template file `templatePath` itself (through a link, "..", another letter case where the file
// system ignores it, or a hard link: the same file). Opening, creating and re-creating a
// database, whether its path was chosen, typed or read from a document, ask this alone, so that
// the template is never written.
bool IsTemplateDatabase(const std::string& path, const std::string& templatePath = TemplateDatabasePath());

// The per-user setting TemplatePassword; empty when it was never set. The program holds no
// password of its own. The database files carry no password (the engine has none), so a
// working database is made by copying the template and opening the copy, whatever this says.
QString TemplatePassword();

}  // namespace ruvx
