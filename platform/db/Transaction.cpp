#include "platform/db/Transaction.h"

#include <cctype>
#include <utility>

namespace db {

namespace {

// The engine's words for a file another program holds locked.
bool HeldByAnother(const rt::Error& failure) {
  return failure.description().find("database is locked") != std::string::npos ||
         failure.description().find("database table is locked") != std::string::npos;
}

std::string Seconds(int milliseconds) {
  if (milliseconds % 1000 == 0) {
    const int seconds = milliseconds / 1000;
    return std::to_string(seconds) + (seconds == 1 ? " second" : " seconds");
  }
  return std::to_string(milliseconds) + " milliseconds";
}

}  // namespace

bool IsNotStored(const rt::Error& error) { return error.number() == kNotStored && error.source() == kErrorSource; }

std::string NotStoredText(const std::string& stores, const rt::Error& failure) {
  std::string what = stores.empty() ? std::string("what the operation wrote") : stores;
  what[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(what[0])));
  std::string text = what + " could not be stored: ";
  if (HeldByAnother(failure))
    return text + "another program held the database for longer than the " + Seconds(LockWaitMilliseconds()) +
           " every write waits for it (" + failure.description() + "). Nothing of it is stored.";
  text += failure.description();
  if (!text.empty() && text.back() != '.') text += '.';
  return text + " Nothing of it is stored.";
}

Transaction::Transaction(Database& database, Unwind unwind, std::string stores, std::function<void()> notStored)
    : database_(database), unwind_(unwind), stores_(std::move(stores)), notStored_(std::move(notStored)) {
  database_.beginTransaction();
}

Transaction::~Transaction() {
  if (!open_) return;
  // One the engine ended has nothing left to end: it is only forgotten. One whose commit failed
  // and was told is let go, not tried again.
  const bool ended = database_.transactionEnded();
  const bool commit = unwind_ == Unwind::Commit && !commitFailed_ && !ended;
  bool stored = false;
  try {
    database_.endTransaction(commit);
    stored = commit;
  } catch (...) {
    if (commit) {
      try {
        database_.endTransaction(false);
      } catch (...) {
      }
    }
  }
  const bool kept = unwind_ == Unwind::Commit || commitFailed_;
  if (kept && !stored && notStored_) {
    try {
      notStored_();
    } catch (...) {
    }
  }
}

void Transaction::commit() {
  // One the engine ended is forgotten as its commit raises: nothing is left to end after it.
  if (database_.transactionEnded()) {
    open_ = false;
    if (notStored_) notStored_();
    database_.endTransaction(true);
  }
  try {
    database_.endTransaction(true);
  } catch (const rt::Error& e) {
    // Open still (another program held the file), or ended by the engine with the failure:
    // either way nothing of it is stored.
    commitFailed_ = true;
    rt::Raise(kNotStored, kErrorSource, NotStoredText(stores_, e));
  }
  open_ = false;
  commitFailed_ = false;
}

void Transaction::commitAfter(const rt::Error& failure) {
  try {
    commit();
  } catch (const rt::Error& commitFailure) {
    std::string text = failure.description();
    if (!text.empty()) text += text.back() == '.' ? " " : ". ";
    rt::Raise(failure.number(), failure.source(), text + commitFailure.description());
  }
  throw failure;
}

}  // namespace db
