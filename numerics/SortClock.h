// The system's date and time as the simple sorts read it for their running time: whole
// seconds, so that a sort crossing a second boundary reports 1 however short it was. Tests put
// a reader of their own in place of the system clock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace calvora {

using SystemTimeReader = std::function<std::chrono::system_clock::time_point()>;

// Installs `reader` in place of the system clock (an empty reader restores the system clock);
// returns the reader it replaces.
SystemTimeReader SetSystemTimeReader(SystemTimeReader reader);

// The system's date and time in whole seconds.
int64_t SystemSecondsNow();

}  // namespace calvora
