#include "platform/db/Transaction.h"

namespace db {

Transaction::Transaction(Database& database, Unwind unwind) : database_(database), unwind_(unwind) {
  database_.beginTransaction();
}

Transaction::~Transaction() {
  if (!open_) return;
  // One the engine ended has nothing left to end: it is only forgotten.
  const bool commit = unwind_ == Unwind::Commit && !database_.transactionEnded();
  try {
    database_.endTransaction(commit);
    return;
  } catch (...) {
  }
  if (!commit) return;
  try {
    database_.endTransaction(false);
  } catch (...) {
  }
}

void Transaction::commit() {
  // One the engine ended is forgotten as its commit raises: nothing is left to end after it.
  if (database_.transactionEnded()) open_ = false;
  database_.endTransaction(true);
  open_ = false;
}

}  // namespace db
