// What a long operation without widgets (the database run, the allocation, the AFSBW
// computation, the readers of a database's rows) shares with the window that starts it: whether
// the user pressed "Cancel" in the status window, asked between its steps (pens, animals, rows,
// stored queries), the stored queries it refused and went on without, and the words for rows
// that do not fit in memory. The window's side of Cancel is CancellableOperation (frmStatus.h).
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Error.h"

namespace ruvx {

// True once the user pressed "Cancel"; an empty check is never cancelled.
using CancelCheck = std::function<bool()>;

inline bool CancelPressed(const CancelCheck& check) { return check && check(); }

// What a Cancel between two statements says: no statement was cancelled then.
inline constexpr char kOperationCancelled[] = "The operation was cancelled";

// Ends the operation as a cancelled database statement ends it (the layer's kCanceled, which
// every caller already handles), when the user pressed Cancel.
inline void StopIfCancelled(const CancelCheck& check) {
  if (CancelPressed(check)) rt::Raise(db::kCanceled, db::kErrorSource, kOperationCancelled);
}

// The stored queries an operation refused and went on without, each as the refusal names it
// and what it would have done: told in one message when the operation ends, however many pens
// or steps refused them.
class RefusedQueries {
 public:
  void Add(const std::string& refusal) {
    if (std::find(refusals_.begin(), refusals_.end(), refusal) == refusals_.end()) refusals_.push_back(refusal);
  }
  bool empty() const { return refusals_.empty(); }
  // `operation` names what went on ("The calculation").
  std::string Message(const std::string& operation) const {
    std::string text = operation + " went on without these stored queries of the database, which were refused:";
    for (const std::string& refusal : refusals_) text += "\n\n" + refusal;
    return text;
  }

 private:
  std::vector<std::string> refusals_;
};

// `what` ("The rows of the result view X") held more than the memory there is: refused as rows
// beyond the database layer's bounds are (kTooLarge), so every caller that tells a refusal
// tells this one. Raised where the reader catches std::bad_alloc, once what it read is let go;
// `outcome` says what became of the operation.
[[noreturn]] inline void RaiseNotEnoughMemory(const std::string& what, const std::string& outcome = "they were not read") {
  rt::Raise(db::kTooLarge, db::kErrorSource, what + " need more memory than is free; " + outcome + ".");
}

}  // namespace ruvx
