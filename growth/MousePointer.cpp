/*
 * Keeps one process-wide handler behind a mutex, swapped by one function and called by the other.
 */
#include "growth/MousePointer.h"

#include <mutex>
#include <utility>

namespace growth {
namespace {
std::mutex gMutex;
PointerHandler& Handler() {
  static PointerHandler handler;
  return handler;
}
}  // namespace

PointerHandler SetDefaultPointerHandler(PointerHandler handler) {
  std::lock_guard lock(gMutex);
  std::swap(Handler(), handler);
  return handler;
}

void RestoreDefaultPointer() {
  PointerHandler handler;
  {
    std::lock_guard lock(gMutex);
    handler = Handler();
  }
  // Called outside the lock so that a handler may itself install another without deadlock.
  if (handler) handler();
}

}  // namespace growth
