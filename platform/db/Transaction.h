// One transaction on a database, begun when the object is made and ended by commit(). One that
// is left without a commit (a failure unwinding through it) ends as its owner chose: rolled back,
// so that nothing of a failed whole stays, or committed, so that what was stored before the
// failure stays. The engine may end it first by itself, taking back all of it (Database.h); then
// no statement runs on the database until this object has ended, and ended() tells the owner so
// that it says what was taken back.
#pragma once

#include "platform/db/Database.h"

namespace db {

class Transaction {
 public:
  enum class Unwind { RollBack, Commit };

  explicit Transaction(Database& database, Unwind unwind = Unwind::RollBack);
  // Ends a transaction left open as `unwind` says. A failure of that step is passed over: the
  // engine may have ended the transaction itself with the failure that is unwinding. A commit
  // that fails here cannot be reported, so the transaction is rolled back instead, and the
  // database is not left inside it; an owner that must report a failed commit calls commit()
  // before it lets the transaction go.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // A failed commit raises and leaves the transaction open, to be ended again, unless the engine
  // ended it with the failure. One the engine ended before raises kTransactionEnded: nothing of
  // it was stored.
  void commit();
  // True when the engine ended the transaction by itself: everything written in it is gone.
  bool ended() const { return open_ && database_.transactionEnded(); }

 private:
  Database& database_;
  Unwind unwind_;
  bool open_ = true;
};

}  // namespace db
