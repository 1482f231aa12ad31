// For the fuzz targets of readers that take a path: one scratch file per process in $TMPDIR (or
// /tmp), rewritten with each input and removed at a normal exit. A run that crashes or times out
// ends without it: scripts/fuzz points TMPDIR at a folder of its own, which it removes.
// Header-only.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

namespace ruvx::fuzz {

inline const std::string& ScratchPath() {
  static const std::string path = [] {
    const char* folder = std::getenv("TMPDIR");
    std::string pattern = std::string(folder && *folder ? folder : "/tmp") + "/ruvx-fuzz-XXXXXX";
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0) std::abort();
    ::close(fd);
    return pattern;
  }();
  return path;
}

// The scratch file, now holding exactly `data`.
inline const std::string& InputFile(const uint8_t* data, size_t size) {
  static const bool removedAtExit = (std::atexit([] { ::unlink(ScratchPath().c_str()); }), true);
  (void)removedAtExit;
  std::ofstream file(ScratchPath(), std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  // A reader must never be handed the previous input as if it were this one.
  if (!file.flush()) std::abort();
  return ScratchPath();
}

}  // namespace ruvx::fuzz
