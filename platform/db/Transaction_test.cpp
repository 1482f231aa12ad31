#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/db/TestEngineScript.h"
#include "platform/db/TestFolder.h"
#include "platform/runtime/Error.h"

namespace {

class TransactionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A commit fails while another program reads the file; it is not waited for long here.
    wait_ = db::SetLockWaitMilliseconds(50);
    d_ = db::Database::Create(path());
    d_.execute("CREATE TABLE Pen (PenID INTEGER PRIMARY KEY)");
  }
  void TearDown() override {
    d_.close();
    db::SetLockWaitMilliseconds(wait_);
  }
  std::string path() const { return folder_.file("pens.db"); }
  int rows(const std::string& table) {
    return static_cast<int>(d_.openRecordSet("SELECT COUNT(*) FROM " + table).field(0).toDouble());
  }

  db::TestFolder folder_{"ruvxtransaction"};
  db::Database d_;
  int wait_ = 0;
};

TEST_F(TransactionTest, AFailureEndsItAsTheOwnerChose) {
  struct Case {
    db::Transaction::Unwind unwind;
    int kept;
  };
  for (const Case& c : {Case{db::Transaction::Unwind::RollBack, 0}, Case{db::Transaction::Unwind::Commit, 2}}) {
    d_.execute("DELETE FROM Pen");
    try {
      db::Transaction transaction(d_, c.unwind);
      d_.execute("INSERT INTO Pen VALUES (1)");
      d_.execute("INSERT INTO Pen VALUES (2)");
      throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows("Pen"), c.kept) << static_cast<int>(c.unwind);
    // The transaction is over: the next one can begin.
    EXPECT_NO_THROW(db::Transaction(d_).commit());
  }
}

TEST_F(TransactionTest, ACommitKeepsTheRowsAndEndsIt) {
  {
    db::Transaction transaction(d_);
    d_.execute("INSERT INTO Pen VALUES (1)");
    transaction.commit();
    // A transaction begun after the commit is not this one's to end.
    d_.execute("BEGIN");
    d_.execute("INSERT INTO Pen VALUES (2)");
  }
  d_.execute("COMMIT");
  EXPECT_EQ(rows("Pen"), 2);
}

TEST_F(TransactionTest, AFailedCommitLeavesItOpenToBeRolledBack) {
  {
    db::ReadingProgram reader(path());
    db::Transaction transaction(d_, db::Transaction::Unwind::RollBack);
    d_.execute("INSERT INTO Pen VALUES (1)");
    EXPECT_THROW(transaction.commit(), rt::Error);
    EXPECT_FALSE(transaction.ended());
  }
  EXPECT_EQ(rows("Pen"), 0);
  // Open still, a failed commit is tried again once the other program has let the file go.
  db::ReadingProgram reader(path());
  db::Transaction transaction(d_);
  d_.execute("INSERT INTO Pen VALUES (2)");
  EXPECT_THROW(transaction.commit(), rt::Error);
  reader.stop();
  transaction.commit();
  EXPECT_EQ(rows("Pen"), 1);
}

// A failed commit is told in words: what was not stored, and that another program held the
// database longer than every write waits; nothing of it is stored.
TEST_F(TransactionTest, AFailedCommitSaysWhatWasNotStored) {
  const struct {
    const char* stores;
    const char* words;
  } cases[] = {
      {"the adjusted final weights", "The adjusted final weights could not be stored: "},
      {"", "What the operation wrote could not be stored: "},
  };
  for (const auto& c : cases) {
    db::ReadingProgram reader(path());
    db::Transaction transaction(d_, db::Transaction::Unwind::RollBack, c.stores);
    d_.execute("INSERT INTO Pen VALUES (1)");
    try {
      transaction.commit();
      ADD_FAILURE() << c.stores;
    } catch (const rt::Error& e) {
      EXPECT_TRUE(db::IsNotStored(e)) << c.stores;
      EXPECT_EQ(e.description(), std::string(c.words) +
                                     "another program held the database for longer than the 50 milliseconds every "
                                     "write waits for it (database is locked). Nothing of it is stored.")
          << c.stores;
    }
  }
  EXPECT_EQ(rows("Pen"), 0);
}

// A failure after which the owner keeps what it stored: the failure is raised as it was, and
// says also what was not stored when the commit fails too; the owner then forgets what it counted
// as stored. A commit that failed and was told is not tried again as the transaction ends,
// though the other program let the file go meanwhile; nor is one that fails as a failure unwinds.
TEST_F(TransactionTest, WhatWasNotStoredIsToldAndForgotten) {
  const rt::Error failure(13, "Row 4 holds no number", "Import");
  for (bool held : {false, true}) {
    d_.execute("DELETE FROM Pen");
    std::optional<db::ReadingProgram> reader;
    if (held) reader.emplace(path());
    int forgotten = 0;
    try {
      db::Transaction transaction(d_, db::Transaction::Unwind::Commit, "the imported rows", [&] { ++forgotten; });
      d_.execute("INSERT INTO Pen VALUES (1)");
      transaction.commitAfter(failure);
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.number(), 13) << held;
      EXPECT_EQ(e.source(), "Import") << held;
      EXPECT_EQ(e.description(), held ? "Row 4 holds no number. The imported rows could not be stored: another "
                                        "program held the database for longer than the 50 milliseconds every write "
                                        "waits for it (database is locked). Nothing of it is stored."
                                      : "Row 4 holds no number")
          << held;
    }
    reader.reset();
    EXPECT_EQ(rows("Pen"), held ? 0 : 1) << held;
    EXPECT_EQ(forgotten, held ? 1 : 0) << held;
  }
  d_.execute("DELETE FROM Pen");
  const struct {
    const char* name;
    db::Transaction::Unwind unwind;
    bool commits;  // the owner commits; else a failure unwinds through the transaction
    int forgotten;
  } cases[] = {{"a told commit, rolled back", db::Transaction::Unwind::RollBack, true, 1},
               {"a told commit, to be kept", db::Transaction::Unwind::Commit, true, 1},
               {"a failure unwinding, to be kept", db::Transaction::Unwind::Commit, false, 1},
               {"a failure unwinding, rolled back", db::Transaction::Unwind::RollBack, false, 0}};
  for (const auto& c : cases) {
    int forgotten = 0;
    try {
      std::optional<db::ReadingProgram> reader(std::in_place, path());
      db::Transaction transaction(d_, c.unwind, "", [&] { ++forgotten; });
      d_.execute("INSERT INTO Pen VALUES (2)");
      if (c.commits) {
        EXPECT_THROW(transaction.commit(), rt::Error) << c.name;
        reader.reset();
      } else {
        throw std::runtime_error("failed");
      }
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(rows("Pen"), 0) << c.name;
    EXPECT_EQ(forgotten, c.forgotten) << c.name;
  }
}

TEST_F(TransactionTest, ACommitThatFailsAtItsEndIsRolledBack) {
  {
    db::ReadingProgram reader(path());
    db::Transaction transaction(d_, db::Transaction::Unwind::Commit);
    d_.execute("INSERT INTO Pen VALUES (1)");
  }
  // Not left inside the transaction: nothing of it is stored, and the next one can begin.
  EXPECT_EQ(rows("Pen"), 0);
  EXPECT_NO_THROW(db::Transaction(d_).commit());
}

TEST_F(TransactionTest, ATransactionEndedByAStatementOfTheProgramIsLeftAlone) {
  for (auto unwind : {db::Transaction::Unwind::RollBack, db::Transaction::Unwind::Commit}) {
    {
      db::Transaction transaction(d_, unwind);
      d_.execute("INSERT INTO Pen VALUES (7)");
      d_.execute("ROLLBACK");
      EXPECT_FALSE(transaction.ended());
    }  // its own end finds no transaction and is passed over
    EXPECT_EQ(rows("Pen"), 0);
    EXPECT_NO_THROW(db::Transaction(d_).commit());
  }
}

}  // namespace
