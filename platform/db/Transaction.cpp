#include "platform/db/Transaction.h"

namespace db {

Transaction::Transaction(Database& database, Unwind unwind) : database_(database), unwind_(unwind) {
  database_.execute("BEGIN");
}

Transaction::~Transaction() {
  if (!open_) return;
  try {
    database_.execute(unwind_ == Unwind::Commit ? "COMMIT" : "ROLLBACK");
    return;
  } catch (...) {
  }
  if (unwind_ != Unwind::Commit) return;
  try {
    database_.execute("ROLLBACK");
  } catch (...) {
  }
}

void Transaction::commit() {
  database_.execute("COMMIT");
  open_ = false;
}

}  // namespace db
