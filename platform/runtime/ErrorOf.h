// For tests: the number of the run-time error that a call raises, 0 when it raises none.
#pragma once

#include <functional>

#include "platform/runtime/Error.h"

namespace rt {

inline int ErrorOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.number();
  }
  return 0;
}

}  // namespace rt
