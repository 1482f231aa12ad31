// The template and the open databases, refused as the target of a write.
#include "app/shell/ProtectedFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <sys/stat.h>

#include "app/exchange/frmEvaluate.h"
#include "app/exchange/frmImpExp.h"
#include "app/growing/TemplateDatabase.h"
#include "app/growing/frmGrow.h"
#include "platform/db/Database.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/WriteRefusal.h"
#include "platform/ui/FileName.h"
#include "platform/ui/Prompt.h"

namespace ruvx {

namespace {

// The file itself when it exists (a link, "..", a hard link lead to the same file); otherwise
// the path as the file system would resolve it once the file is made.
bool SameFile(const std::string& a, const std::string& b) {
  if (a.empty() || b.empty()) return false;
  struct stat first {}, second {};
  const bool firstExists = ::stat(a.c_str(), &first) == 0, secondExists = ::stat(b.c_str(), &second) == 0;
  if (firstExists || secondExists)
    return firstExists && secondExists && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  auto resolved = [](const std::string& path) {
    const QFileInfo info(ui::FileNameText(path));
    QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (folder.isEmpty()) folder = QDir::cleanPath(info.absolutePath());
    return folder + "/" + info.fileName();
  };
  return resolved(a) == resolved(b);
}

// The file a box names; a name that cannot be carried whole names none the program can reach.
std::string FileOfBox(const QString& named) { return ui::CarriedWhole(named) ? ui::FileNameBytes(named) : std::string(); }

}  // namespace

bool DatabaseOpenInAWindow(const std::string& path) {
  if (db::IsOpenInThisProgram(path)) return true;
  // The windows are asked on their own thread only.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance()) ||
      QThread::currentThread() != QCoreApplication::instance()->thread())
    return false;
  for (QWidget* widget : QApplication::allWidgets())
    if (const auto* document = qobject_cast<const frmGrow*>(widget))
      if (SameFile(path, FileOfBox(document->InputCell(frmGrow::kDatabaseBox)->text()))) return true;
  if (frmImpExp::IsLoaded() && SameFile(path, FileOfBox(frmImpExp::Shared().Label2->text()))) return true;
  return frmEvaluate::IsLoaded() && SameFile(path, FileOfBox(frmEvaluate::Shared().Label3->text()));
}

QString WriteRefusal(const std::string& path) {
  const QString name = ui::FileNameText(path);
  if (IsTemplateDatabase(path))
    return "'" + name + "' is the template database beside the program and cannot be written over. " +
           "Choose another file.";
  if (DatabaseOpenInAWindow(path))
    return "'" + name + "' is a database that a window of the program has open and cannot be written over. " +
           "Choose another file.";
  return {};
}

bool RefuseToWrite(const std::string& path, QWidget* owner) {
  return ui::RefuseToWrite(QString::fromStdString(path), owner);
}

namespace {
// Installed when the library is loaded, before any window can write: the program and its tests
// alike.
const bool kRuleInstalled = [] {
  rt::SetWriteRefusalRule([](const std::string& path) { return WriteRefusal(path).toStdString(); });
  return true;
}();
}  // namespace

}  // namespace ruvx
