/*
 * Finds desktop programs on the search path and starts them through one replaceable function.
 * ShowInTextEditor checks the file, picks an editor and goes through StartProgram, so a starter
 * set by SetProgramStarter sees the call. OpenInWebBrowser takes another route: it uses the
 * browser search only as a yes-or-no test and leaves the opening to the shared SystemFolder
 * object. The current starter is the state shared here, and a mutex guards both its replacement
 * and its reading.
 */
#include "app/shell/OutsidePrograms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <mutex>

#include "app/shell/ProgramState.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"
#include "sysfolder/SystemFolder.h"

namespace ruvx {

namespace {

bool StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

std::mutex gStarterMutex;
// Hold gStarterMutex while using the returned reference, since it refers to the shared starter
// itself and not to a copy.
ProgramStarter& CurrentStarter() {
  static ProgramStarter starter = StartDetached;
  return starter;
}

// The order of `names` is the order of preference; the result is the full path of the first hit,
// or empty.
QString FirstOnPath(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    const QString found = QStandardPaths::findExecutable(name);
    if (!found.isEmpty()) return found;
  }
  return {};
}

}  // namespace

ProgramStarter SetProgramStarter(ProgramStarter starter) {
  if (!starter) starter = StartDetached;
  std::lock_guard lock(gStarterMutex);
  // After the swap the parameter holds the former starter, which the caller can keep and put back
  // later.
  std::swap(CurrentStarter(), starter);
  return starter;
}

bool StartProgram(const QString& program, const QStringList& arguments) {
  ProgramStarter starter;
  {
    std::lock_guard lock(gStarterMutex);
    // Copied under the lock but called outside it, so a starter that itself calls
    // SetProgramStarter does not deadlock.
    starter = CurrentStarter();
  }
  return starter(program, arguments);
}

QString TextEditorProgram() {
  const QString editor = FirstOnPath({"gnome-text-editor", "gedit", "kate", "kwrite", "mousepad", "xed", "pluma",
                                      "featherpad", "leafpad"});
  return editor.isEmpty() ? QString("xdg-open") : editor;
}

bool ShowInTextEditor(const std::string& path) {
  // The editor is handed the name itself: one that cannot be carried whole is refused in words.
  if (!ui::CarriedWhole(ui::FileNameText(path))) {
    ui::MsgBox(QString::fromStdString(ui::NotCarriedWhole(ui::FileNameText(path))), ui::Buttons::OK,
               ui::Icon::Exclamation);
    return false;
  }
  const QString file = ui::FileNameText(path, ui::NameUse::Opened);
  // A missing file or a folder ends here without a message.
  if (path.empty() || !QFileInfo(file).isFile()) return false;
  if (StartProgram(TextEditorProgram(), {file})) return true;
  // Nothing else would tell the user why the command did nothing.
  ui::MsgBox(QString(kNoTextEditor).arg(QDir::toNativeSeparators(file)), ui::Buttons::OK, ui::Icon::Exclamation);
  return false;
}

QString SystemInformationProgram() {
  return FirstOnPath({"kinfocenter", "hardinfo2", "hardinfo", "gnome-system-monitor"});
}

QString WebBrowserProgram() {
  // $BROWSER lists commands separated by colons; a command's first word is its program.
  for (const QString& command : qEnvironmentVariable("BROWSER").split(':', Qt::SkipEmptyParts)) {
    // With BROWSER="firefox %s: dillo" the candidates are "firefox" and then "dillo"; a part of
    // blanks alone gives an empty program and is skipped.
    const QString program = command.trimmed().section(' ', 0, 0);
    if (program.isEmpty()) continue;
    const QString found = QStandardPaths::findExecutable(program);
    if (!found.isEmpty()) return found;
  }
  return FirstOnPath({"x-www-browser", "firefox", "firefox-esr", "chromium", "chromium-browser", "google-chrome",
                      "google-chrome-stable", "microsoft-edge", "brave-browser", "epiphany-browser", "epiphany",
                      "konqueror", "falkon", "qutebrowser", "midori", "vivaldi", "opera", "librewolf", "seamonkey",
                      "palemoon", "netsurf-gtk", "dillo", "surf", "luakit"});
}

QString HelpFilePath() { return QCoreApplication::applicationDirPath() + "/" + kHelpFileName; }

bool OpenInWebBrowser(const QString& location) {
  if (WebBrowserProgram().isEmpty()) return false;
  try {
    // The shell's answers: above 32 is success.
    return SystemFolders().OpenLocation(location.toStdString(), 1) > 32;
  } catch (...) {
    // An exception, whether from making the shared object or from the call, becomes the same false
    // as a refused opening.
    return false;
  }
}

}  // namespace ruvx
