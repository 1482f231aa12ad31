// For tests: a home folder and runtime folder of the test's own, so that the documents folder,
// the data folder and the running-copy socket belong to it alone. Restores the environment.
// The runtime folder lies in RuntimeRoot(): a socket's path has room for 107 bytes, and the
// running copy's socket lies in it.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdlib.h>
#include <string>

#include "app/shell/ProgramState.h"

namespace ruvx {

// The folder that holds the runtime folders of a test program and of the processes it starts:
// its temporary folder when that path is short, else a folder of its own in /tmp, removed at its
// end. A process it starts (and may kill) takes the same folder through the environment, so what
// that process leaves goes when the test program that started it ends.
inline QString RuntimeRoot() {
  struct Root {
    QString path;
    bool own = false;
    Root() {
      const QString inherited = qEnvironmentVariable("RUVX_TEST_RUNTIME_ROOT");
      if (!inherited.isEmpty() && QDir(inherited).exists()) {
        path = inherited;
        return;
      }
      path = QDir::tempPath();
      if (path.size() > 60) {
        QByteArray made = "/tmp/ruvx-run-XXXXXX";
        path = ::mkdtemp(made.data()) ? QString::fromUtf8(made) : QStringLiteral("/tmp");
        own = path != "/tmp";
      }
      qputenv("RUVX_TEST_RUNTIME_ROOT", path.toUtf8());
    }
    ~Root() {
      if (own) QDir(path).removeRecursively();
    }
  };
  static Root root;
  return root.path;
}

class TestHome {
 public:
  TestHome() {
    for (const char* name : kVariables) saved_.push_back(qgetenv(name));
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", dir_.path().toUtf8());
    qputenv("XDG_RUNTIME_DIR", runtime_.path().toUtf8());
    qunsetenv("XDG_CONFIG_HOME");
    DocumentsFolder = dir_.filePath("Documents").toStdString();
  }
  ~TestHome() {
    for (size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i].isNull()) qunsetenv(kVariables[i]);
      else qputenv(kVariables[i], saved_[i]);
    }
    DocumentsFolder.clear();
  }
  QString path() const { return dir_.path(); }
  QString file(const QString& name) const { return dir_.filePath(name); }
  QString dataFolder() const { return QString::fromStdString(DataFolder()); }

 private:
  static constexpr const char* kVariables[] = {"HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME"};
  static QString RuntimeTemplate() { return RuntimeRoot() + "/run-XXXXXX"; }
  QTemporaryDir dir_;
  QTemporaryDir runtime_{RuntimeTemplate()};
  std::vector<QByteArray> saved_;
};

}  // namespace ruvx
