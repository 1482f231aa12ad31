// For benchmarks: the most memory the process has held so far (its peak resident set).
#pragma once

#include <sys/resource.h>

inline double PeakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024.0;
}
