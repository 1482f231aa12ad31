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

// The web browser that would show a page: the first program of $BROWSER found on the search
// path, else the first of the usual browsers (x-www-browser first); "" when the machine has none.
QString WebBrowserProgram();

// The help file beside the program, which Help > Help shows, as it is shown; there is none where
// the program's folder cannot be named (FileBesideProgram).
inline constexpr char kHelpFileName[] = "Help.html";
QString HelpFilePath();

// Shows `location` (a web address or a file) in the web browser through the desktop's opener
// (SystemFolder.OpenLocation, window state 1). False when there is no browser, or the opener
// failed.
bool OpenInWebBrowser(const QString& location);

// The words of Help > Help and Help > Web site when no browser can show them, saying where the
// help file is ("%1": the help file; "%2": the web site's address).
inline constexpr char kNoBrowserForHelp[] =
    "No web browser could be started to show the help.\n\nThe help is in the file\n%1";
inline constexpr char kNoBrowserForWebSite[] =
    "No web browser could be started to show the web site %2.\n\nThe help is in the file\n%1";
inline constexpr char kNoHelpFile[] = "The help file\n%1\nwas not found.";

}  // namespace ruvx
