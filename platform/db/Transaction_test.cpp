#include "platform/db/Transaction.h"

#include <gtest/gtest.h>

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
