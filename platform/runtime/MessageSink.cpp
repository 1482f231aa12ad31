/*
 * Passes message texts to a replaceable handler kept behind a mutex.
 */
#include "platform/runtime/MessageSink.h"

#include <iostream>
#include <mutex>

namespace rt {
namespace {
std::mutex gMutex;
MessageHandler& Handler() {
  static MessageHandler handler;
  return handler;
}
}  // namespace

MessageHandler SetMessageHandler(MessageHandler handler) {
  std::lock_guard lock(gMutex);
  std::swap(Handler(), handler);
  return handler;
}

void ShowMessage(const std::string& text, MessageIcon icon) {
  MessageHandler handler;
  {
    // Only the copy is made under the lock, so a handler may itself call ShowMessage or
    // SetMessageHandler.
    std::lock_guard lock(gMutex);
    handler = Handler();
  }
  if (handler) handler(text, icon);
  else std::cerr << text << '\n';
}

}  // namespace rt
