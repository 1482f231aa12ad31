// For tests: a second copy of the program that writes rows to a database without end, as another
// user's copy does while this one compacts the database. The running test starts itself anew in
// a child process, which adds one Owner row after another, each in its own transaction, holding
// its connection for one to three rows as a window holds one and then letting it go; it says the
// number of each row once the row is committed. It stops when its input is closed and returns
// from the test, so that the fixture's temporary folders go with it; a writer that has to be
// killed leaves them in its own temporary folder, which goes with the RowWriter (TestChild.h).
// Header-only.
//
//   TEST_F(Suite, Name) {
//     if (test::InRowWriterChild()) return test::WriteRowsUntilStopped();
//     ... make the database ...
//     test::RowWriter writer(path);
//     ... compact ...
//     const std::vector<long> committed = writer.Stop();  // each one must be in the database
//   }
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "app/TestChild.h"
#include "platform/db/Database.h"
#include "platform/runtime/Error.h"

namespace ruvx::test {

inline constexpr char kRowWriterVariable[] = "RUVX_ROW_WRITER_DATABASE";

inline bool InRowWriterChild() { return qEnvironmentVariableIsSet(kRowWriterVariable); }

// True once the parent has closed the child's input.
inline bool InputClosed() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  char byte;
  return ::poll(&input, 1, 0) > 0 && (input.revents & (POLLIN | POLLHUP)) && ::read(STDIN_FILENO, &byte, 1) <= 0;
}

inline void WriteRowsUntilStopped() {
  const std::string path = qEnvironmentVariable(kRowWriterVariable).toStdString();
  for (long n = 1; !InputClosed();) {
    try {
      db::Database database = db::Database::Open(path);
      for (long last = n + n % 3; n <= last; ++n) {
        database.execute("INSERT INTO Owner (OwnerName) VALUES (?)", {std::to_string(n)});
        std::printf("%ld\n", n);
        std::fflush(stdout);
      }
    } catch (const rt::Error&) {
      // Refused while the other copy compacts, or busy: the row is tried again.
    }
    QThread::usleep(500);
  }
}

class RowWriter {
 public:
  // Starts the writer on `database` and waits for its first committed row.
  explicit RowWriter(const std::string& database) : started_(Environment(database)) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    started_.startTests({QString("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    EXPECT_TRUE(child_.waitForStarted(kHangGuardMs));
    while (child_.state() == QProcess::Running && !said_.contains('\n') && child_.waitForReadyRead(kHangGuardMs))
      said_ += child_.readAllStandardOutput();
    EXPECT_TRUE(said_.contains('\n')) << "the writer never wrote a row";
  }
  ~RowWriter() { Stop(); }

  // Stops the writer and gives the rows it committed.
  std::vector<long> Stop() {
    if (child_.state() != QProcess::NotRunning) {
      child_.closeWriteChannel();
      if (!child_.waitForFinished(kHangGuardMs)) {
        ADD_FAILURE() << "the writer did not stop";
        child_.kill();
        child_.waitForFinished(kHangGuardMs);
      }
    }
    said_ += child_.readAllStandardOutput();
    std::vector<long> committed;
    for (const QByteArray& line : said_.split('\n'))
      if (bool number = false; line.toLong(&number), number) committed.push_back(line.toLong());
    return committed;
  }

 private:
  static QProcessEnvironment Environment(const std::string& database) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(kRowWriterVariable, QString::fromStdString(database));
    return environment;
  }

  TestChild started_;
  QProcess& child_ = started_.process;
  QByteArray said_;
};

// The database is whole and holds every row the writer committed.
inline void ExpectEveryCommittedRow(const std::string& path, const std::vector<long>& committed) {
  ASSERT_FALSE(committed.empty());
  db::Database database = db::Database::Open(path);
  EXPECT_EQ(database.openRecordSet("PRAGMA integrity_check").field(0).toText(), "ok");
  std::set<long> stored;
  for (db::RecordSet rs = database.openRecordSet("SELECT OwnerName FROM Owner"); !rs.eof(); rs.moveNext())
    stored.insert(std::stol(rs.field(0).toText()));
  for (long row : committed) EXPECT_EQ(stored.count(row), 1u) << "committed row " << row << " is lost";
}

}  // namespace ruvx::test
