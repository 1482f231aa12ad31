// Outside programs that the shell starts: the desktop's text editor and its system-information
// program. Each is started detached with an argument vector, never through a shell line, so a
// path with blanks or quotes is one argument and nothing in it is run.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <string>

namespace ruvx {

// Starts `program` with `arguments` in a window of its own; true when it started. Replaceable
// so that tests start nothing and see what would have been started.
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
ProgramStarter SetProgramStarter(ProgramStarter starter);  // nullptr: the real starter
bool StartProgram(const QString& program, const QStringList& arguments);

// The desktop's text editor: the first of the usual graphical editors found on the search path,
// else the desktop's opener, which hands a text file to whatever editor the user chose.
QString TextEditorProgram();

// Shows the file in the text editor, only when the file exists; true when the editor started.
// An editor that cannot be started is reported with kNoTextEditor, the file's path in place of
// "%1".
inline constexpr char kNoTextEditor[] =
    "No text editor could be started to show the file\n%1\n\nInstall a text editor, or open the file with a program "
    "of your choice.";
bool ShowInTextEditor(const std::string& path);

// The desktop's system-information program, or "" when this desktop has none.
QString SystemInformationProgram();

}  // namespace ruvx
