#include "app/shell/OutsidePrograms.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <mutex>

#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

bool StartDetached(const QString& program, const QStringList& arguments) {
  return QProcess::startDetached(program, arguments);
}

std::mutex gStarterMutex;
ProgramStarter& CurrentStarter() {
  static ProgramStarter starter = StartDetached;
  return starter;
}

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
  std::swap(CurrentStarter(), starter);
  return starter;
}

bool StartProgram(const QString& program, const QStringList& arguments) {
  ProgramStarter starter;
  {
    std::lock_guard lock(gStarterMutex);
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
  if (path.empty() || !QFileInfo(file).isFile()) return false;
  if (StartProgram(TextEditorProgram(), {file})) return true;
  // Nothing else would tell the user why the command did nothing.
  ui::MsgBox(QString(kNoTextEditor).arg(QDir::toNativeSeparators(file)), ui::Buttons::OK, ui::Icon::Exclamation);
  return false;
}

QString SystemInformationProgram() {
  return FirstOnPath({"kinfocenter", "hardinfo2", "hardinfo", "gnome-system-monitor"});
}

}  // namespace ruvx
