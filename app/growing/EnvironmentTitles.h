// The monthly environment grid's month names and column titles: the grid shows them, and the
// environment file's refusals name a cell by them, so they stand apart from the window's other
// texts, where the file's reader (built without the window toolkit) can reach them.
#pragma once

#include <array>

#include "platform/runtime/Error.h"

namespace ruvx {

inline constexpr std::array<const char*, 12> kMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

struct EnvironmentTitle {
  const char* metric;
  const char* english;
};
inline constexpr std::array<EnvironmentTitle, 9> kEnvironmentTitles{{
    {"Month", "Month"},
    {"Tc, oC", "Tc, oF"},
    {"Tp, oC", "Tp, oF"},
    {"RH, %", "RH, %"},
    {"HRS, h", "HRS, h"},
    {"Wind, kph", "Wind, mph"},
    {"Mud, cm", "Mud, in"},
    {"Hair Depth, cm", "Hair Depth, in"},
    {"Hair Coat code", "Hair Coat code"},
}};

// Title of environment grid column 0 to 8 in metric or English units.
inline const char* EnvironmentGridTitle(int column, bool metric) {
  if (column < 0 || column >= static_cast<int>(kEnvironmentTitles.size())) rt::Raise(rt::kSubscriptOutOfRange);
  const EnvironmentTitle& title = kEnvironmentTitles[static_cast<size_t>(column)];
  return metric ? title.metric : title.english;
}

}  // namespace ruvx
