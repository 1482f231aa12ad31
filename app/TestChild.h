// For tests that need a second process: the test program started again as a child. A child is
// a function registered under a name; the program started with `--ruvx-child=<name> <arguments>`
// runs that function instead of the tests (the main of every test program of the program's
// folders, TestIsolation.cpp, sees to it), so a child is no test of its own.
//
// A child's temporary files go to a folder the parent owns (TMPDIR), removed with TestChild
// however the child ended: a child that is killed cleans up nothing itself.
//
// Waits on a child end on the child's own signs (its output, its end); their limits, kHangGuardMs,
// only keep a hung child from hanging the test, and hold on a machine under any load.
#pragma once

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <filesystem>
#include <optional>

#include <sys/prctl.h>

namespace ruvx::test {

using ChildMain = int (*)(const QStringList& arguments);

inline constexpr int kHangGuardMs = 120000;

// Registers `main` as the child `name`; meant for a namespace-scope initialiser:
//   const bool kChild = test::RegisterChild("SlowRun", [](const QStringList& arguments) { ... });
bool RegisterChild(const char* name, ChildMain main);

// The exit code of the child that argv names, or nothing when argv names none.
std::optional<int> RunChildIfAsked(int argc, char** argv);

// The path of the running test program.
inline QString TestProgramPath() {
  return QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
}

// A child process of the running test program with a temporary folder of its own. Started with
// `startChild` it runs a registered child; with `startTests` the given test-program arguments.
// The destructor kills the child if it still runs and removes its temporary folder.
class TestChild {
 public:
  explicit TestChild(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment()) {
    environment.insert("TMPDIR", temp_.path());
    process.setProcessEnvironment(environment);
    // A test program that is itself killed (a test's time limit) takes its child along.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
  }
  ~TestChild() {
    if (process.state() != QProcess::NotRunning) {
      process.kill();
      process.waitForFinished(-1);
    }
  }
  TestChild(const TestChild&) = delete;
  TestChild& operator=(const TestChild&) = delete;

  void startChild(const char* name, QStringList arguments = {}) {
    arguments.prepend(QString("--ruvx-child=") + name);
    startTests(arguments);
  }
  void startTests(const QStringList& arguments) { process.start(TestProgramPath(), arguments); }
  // The child's temporary folder.
  QString tempPath() const { return temp_.path(); }

 private:
  QTemporaryDir temp_;  // made before the process and removed after it has ended

 public:
  QProcess process;
};

}  // namespace ruvx::test
