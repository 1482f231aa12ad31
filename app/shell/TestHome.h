// For tests: a home folder and runtime folder of the test's own, so that the documents folder,
// the data folder and the running-copy socket belong to it alone. Restores the environment.
// The runtime folder lies in the temporary folder when its path is short, and otherwise in a
// folder of the test program's own in /tmp: a socket's path has room for 107 bytes, and the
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

// The short folder for runtime folders, made once by the test program and removed at its end;
// the processes it starts (and kills) take their parent's through the environment, so that
// nothing of theirs is left behind.
inline QString ShortRuntimeRoot() {
  struct Root {
    QString path;
    bool own = false;
    Root() {
      const QString inherited = qEnvironmentVariable("RUVX_TEST_RUNTIME_ROOT");
      if (!inherited.isEmpty() && QDir(inherited).exists()) {
        path = inherited;
        return;
      }
      QByteArray made = "/tmp/ruvx-run-XXXXXX";
      if (!::mkdtemp(made.data())) return;
      path = QString::fromUtf8(made);
      own = true;
      qputenv("RUVX_TEST_RUNTIME_ROOT", made);
    }
    ~Root() {
      if (own) QDir(path).removeRecursively();
    }
  };
  static Root root;
  return root.path.isEmpty() ? QStringLiteral("/tmp") : root.path;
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
  static QString RuntimeTemplate() {
    const QString temporary = QDir::tempPath();
    return (temporary.size() <= 60 ? temporary : ShortRuntimeRoot()) + "/run-XXXXXX";
  }
  QTemporaryDir dir_;
  QTemporaryDir runtime_{RuntimeTemplate()};
  std::vector<QByteArray> saved_;
};

}  // namespace ruvx
