// For tests: the number, or the description, of the run-time error that a call raises; 0, or "",
// when it raises none.
#pragma once

#include <functional>
#include <string>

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

inline std::string DescriptionOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const Error& error) {
    return error.description();
  }
  return "";
}

}  // namespace rt
