// The application's mouse pointer, as far as the growth library touches it. The library has no
// windows: a member that ends a long piece of work asks for the default pointer back, and the
// program installs what that means for its windows. Without a handler the request does nothing.
#pragma once

#include <functional>

namespace growth {

using PointerHandler = std::function<void()>;

// Installs `handler` and returns the one it replaces.
PointerHandler SetDefaultPointerHandler(PointerHandler handler);
void RestoreDefaultPointer();

}  // namespace growth
