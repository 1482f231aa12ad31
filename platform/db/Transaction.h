// One transaction on a database, begun when the object is made and ended by commit(). One that
// is left without a commit (a failure unwinding through it) ends as its owner chose: rolled back,
// so that nothing of a failed whole stays, or committed, so that what was stored before the
// failure stays. The engine may end it first by itself, taking back all of it (Database.h); then
// no statement runs on the database until this object has ended, and ended() tells the owner so
// that it says what was taken back.
//
// Every commit of the program goes through here, and a commit that fails is never passed over:
// it raises kNotStored, whose words say what was not stored and why. A database another program
// holds (reading it while this one would commit) is waited for as long as every statement of the
// program waits for it (SetLockWaitMilliseconds), and only then is the commit told as failed.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"

namespace db {

// A commit that failed: nothing the transaction wrote is stored yet.
inline constexpr int kNotStored = 3046;
bool IsNotStored(const rt::Error& error);

class Transaction {
 public:
  enum class Unwind { RollBack, Commit };

  // `stores` names what the transaction stores, as the user is told of it when it cannot be
  // stored ("the adjusted final weights"); empty: what the operation wrote. `notStored` runs when
  // the transaction ends with nothing stored after its owner asked for it to be kept (a commit
  // that failed, or an end by Unwind::Commit whose commit failed), so that the owner forgets
  // what it counted as stored.
  explicit Transaction(Database& database, Unwind unwind = Unwind::RollBack, std::string stores = {},
                       std::function<void()> notStored = {});
  // Ends a transaction left open as `unwind` says. A failure of that step is passed over: the
  // engine may have ended the transaction itself with the failure that is unwinding. A commit
  // that fails here cannot be reported, so the transaction is rolled back instead, and the
  // database is not left inside it; an owner that must report a failed commit calls commit()
  // (or commitAfter) before it lets the transaction go. One whose commit failed and was raised
  // is rolled back without a second try: the user was told it was not stored.
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // A failed commit raises kNotStored and leaves the transaction open, to be committed again or
  // let go, unless the engine ended it with the failure. One the engine ended before raises
  // kTransactionEnded: nothing of it was stored.
  void commit();
  // For an owner that keeps what it stored before its work failed with `failure`: commits, then
  // raises `failure`; when the commit fails too, the raised error says also what was not stored.
  [[noreturn]] void commitAfter(const rt::Error& failure);
  // What it stores from now on, as a commit that fails names it (more was written since).
  void setStores(std::string stores) { stores_ = std::move(stores); }
  // True when the engine ended the transaction by itself: everything written in it is gone.
  bool ended() const { return open_ && database_.transactionEnded(); }

 private:
  Database& database_;
  Unwind unwind_;
  std::string stores_;
  std::function<void()> notStored_;
  bool open_ = true;
  bool commitFailed_ = false;
};

// The words of a commit of `stores` that failed with `failure`.
std::string NotStoredText(const std::string& stores, const rt::Error& failure);

}  // namespace db
