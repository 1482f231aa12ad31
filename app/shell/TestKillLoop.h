// For tests: a save killed with SIGKILL at any moment, again and again. The test runs itself
// anew in a child process, which saves without end; the parent kills the child at a random
// moment after its first save and checks what the file holds. What the child's fixtures made in
// the temporary folder goes with the child's own temporary folder (TestChild.h). Header-only.
//
//   TEST(Suite, Name) {
//     if (test::InKillLoopChild()) test::SaveForever([] (int n) { Save(test::KillLoopFile(), n % 2); });
//     ... make the file ...
//     test::RunKillLoop(path, 30, 20000, [&] (int run) { check the file });
//   }
//
// Each save removes what the saves killed before it left, so a kill leaves at most the file of
// the save it cut short (LeftoversBeside).
//
// A kill at a random moment lands wherever the machine's speed puts it. Where a test must know
// that its kills land inside the save, whatever the load, the save announces the points it passes
// (KillPoint) and RunKillLoopAtPoints kills the child at a chosen one, run after run further on:
// the child stops there and waits to be killed, so no timing decides where it is cut short.
//
//   if (test::InKillLoopChild()) test::SaveForever([] (long) { ...; test::KillPoint(); ...; });
//   test::RunKillLoopAtPoints(path, 30, [&] (int run) { check the file });
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/TestChild.h"

namespace ruvx::test {

inline constexpr char kKillLoopVariable[] = "RUVX_KILL_LOOP_FILE";
inline constexpr char kKillLoopPointVariable[] = "RUVX_KILL_LOOP_POINT";
inline constexpr char kKillLoopReady[] = "ruvx-kill-loop-ready";
inline constexpr char kKillLoopStopped[] = "ruvx-kill-loop-stopped";

// True in the child process that RunKillLoop started.
inline bool InKillLoopChild() { return qEnvironmentVariableIsSet(kKillLoopVariable); }
// The file the child saves.
inline std::string KillLoopFile() { return qEnvironmentVariable(kKillLoopVariable).toStdString(); }

// Whether the child's first save, which makes the file, has ended.
inline bool& FirstSaveDone() {
  static bool done = false;
  return done;
}

// The child's whole life: `save(n)` for n = 0, 1, 2, ... until it is killed. After the first
// save the parent is told that the file is there.
[[noreturn]] inline void SaveForever(const std::function<void(long n)>& save) {
  for (long n = 0;; ++n) {
    save(n);
    if (n == 0) {
      FirstSaveDone() = true;
      std::printf("\n%s\n", kKillLoopReady);
      std::fflush(stdout);
    }
  }
}

// A point inside a save where it may be cut short. In a child of RunKillLoopAtPoints, the
// point that its run chose (counted after the first save) stops the child there until it is
// killed; anywhere else it does nothing.
inline void KillPoint() {
  static long passed = 0;
  static const long chosen = qEnvironmentVariable(kKillLoopPointVariable).toLong();
  if (!InKillLoopChild() || chosen <= 0 || !FirstSaveDone() || ++passed != chosen) return;
  std::printf("\n%s\n", kKillLoopStopped);
  std::fflush(stdout);
  for (;;) ::pause();
}

namespace detail {

// One child of the kill loop: started with the file (and the point its run stops at, when it
// is not 0), killed once it has printed `killAfter` and then waited `delayMicroseconds`.
inline void KillOneChild(const std::string& file, int run, long point, const char* killAfter,
                         unsigned long delayMicroseconds) {
  const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
  const QString filter = QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name());
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(kKillLoopVariable, QString::fromStdString(file));
  if (point > 0) environment.insert(kKillLoopPointVariable, QString::number(point));
  TestChild started(environment);
  QProcess& child = started.process;
  child.setProcessChannelMode(QProcess::MergedChannels);
  started.startTests({filter});
  ASSERT_TRUE(child.waitForStarted(kHangGuardMs)) << "run " << run;
  QByteArray said;
  while (!said.contains(killAfter)) {
    ASSERT_TRUE(child.waitForReadyRead(kHangGuardMs))
        << "run " << run << ": the child never said " << killAfter << ": " << said.toStdString();
    said += child.readAll();
  }
  if (delayMicroseconds) QThread::usleep(delayMicroseconds);
  child.kill();
  ASSERT_TRUE(child.waitForFinished(kHangGuardMs)) << "run " << run;
  ASSERT_EQ(child.exitStatus(), QProcess::CrashExit) << "run " << run << ": the child ended by itself";
}

}  // namespace detail

// Starts the running test in `runs` child processes, one after the other, each killed at a
// random moment up to `maxDelayMicroseconds` after its first save; `check(run)` follows each kill.
inline void RunKillLoop(const std::string& file, int runs, int maxDelayMicroseconds,
                        const std::function<void(int run)>& check) {
  std::mt19937 random(std::random_device{}());
  std::uniform_int_distribution<int> delay(0, maxDelayMicroseconds);
  for (int run = 0; run < runs; ++run) {
    detail::KillOneChild(file, run, 0, kKillLoopReady, static_cast<unsigned long>(delay(random)));
    if (::testing::Test::HasFatalFailure()) return;
    check(run);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The same, each child killed where it stopped at a KillPoint: run r at the (r + 1)th point its
// saves pass after the first one, so that the runs together cut the saves short at every point
// of one save after the other.
inline void RunKillLoopAtPoints(const std::string& file, int runs, const std::function<void(int run)>& check) {
  for (int run = 0; run < runs; ++run) {
    detail::KillOneChild(file, run, run + 1, kKillLoopStopped, 0);
    if (::testing::Test::HasFatalFailure()) return;
    check(run);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

// The same at the points given only (counted as above, 1 the first point after the first save):
// run r kills the child where it stopped at points[r].
inline void RunKillLoopAtPoints(const std::string& file, const std::vector<long>& points,
                                const std::function<void(int run)>& check) {
  for (size_t run = 0; run < points.size(); ++run) {
    detail::KillOneChild(file, static_cast<int>(run), points[run], kKillLoopStopped, 0);
    if (::testing::Test::HasFatalFailure()) return;
    check(static_cast<int>(run));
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
