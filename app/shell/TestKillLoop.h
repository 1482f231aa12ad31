// For tests: a save killed with SIGKILL at any moment, again and again. The test runs itself
// anew in a child process, which saves without end; the parent kills the child at a random
// moment after its first save and checks what the file holds. Header-only.
//
//   TEST(Suite, Name) {
//     if (test::InKillLoopChild()) test::SaveForever([] (int n) { Save(test::KillLoopFile(), n % 2); });
//     ... make the file ...
//     test::RunKillLoop(path, 30, 20000, [&] (int run) { check the file });
//   }
//
// Each save removes what the saves killed before it left, so a kill leaves at most the file of
// the save it cut short (LeftoversBeside).
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>

namespace ruvx::test {

inline constexpr char kKillLoopVariable[] = "RUVX_KILL_LOOP_FILE";
inline constexpr char kKillLoopReady[] = "ruvx-kill-loop-ready";

// True in the child process that RunKillLoop started.
inline bool InKillLoopChild() { return qEnvironmentVariableIsSet(kKillLoopVariable); }
// The file the child saves.
inline std::string KillLoopFile() { return qEnvironmentVariable(kKillLoopVariable).toStdString(); }

// The child's whole life: `save(n)` for n = 0, 1, 2, ... until it is killed. After the first
// save the parent is told that the file is there.
[[noreturn]] inline void SaveForever(const std::function<void(long n)>& save) {
  for (long n = 0;; ++n) {
    save(n);
    if (n == 0) {
      std::printf("\n%s\n", kKillLoopReady);
      std::fflush(stdout);
    }
  }
}

// Starts the running test in `runs` child processes, one after the other, each killed at a
// random moment up to `maxDelayMicroseconds` after its first save; `check(run)` follows each kill.
inline void RunKillLoop(const std::string& file, int runs, int maxDelayMicroseconds,
                        const std::function<void(int run)>& check) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString filter = QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(0, maxDelayMicroseconds);
  for (int run = 0; run < runs; ++run) {
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kKillLoopVariable, QString::fromStdString(file));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string()), {filter});
    ASSERT_TRUE(child.waitForStarted(10000)) << "run " << run;
    QByteArray said;
    while (!said.contains(kKillLoopReady)) {
      ASSERT_TRUE(child.waitForReadyRead(20000)) << "run " << run << ": the child never saved: " << said.toStdString();
      said += child.readAll();
    }
    QThread::usleep(static_cast<unsigned long>(delay(random)));
    child.kill();
    ASSERT_TRUE(child.waitForFinished(10000)) << "run " << run;
    ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "run " << run << ": the child ended by itself";
    check(run);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The files a save of `file` writes beside it before renaming (".<name>.XXXXXX"), as a killed
// save leaves them.
inline int LeftoversBeside(const std::string& file) {
  const std::filesystem::path path(file);
  const std::string prefix = "." + path.filename().string() + ".";
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(path.parent_path()))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  return count;
}

}  // namespace ruvx::test
