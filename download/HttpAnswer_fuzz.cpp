// Fuzz target: the header of a web server's answer, whole or cut anywhere.
#include <cstdint>
#include <string_view>

#include "download/HttpAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (size_t cut : {size, size / 2}) {
    const pulvane::AnswerHeader header = pulvane::ParseAnswerHeader(text.substr(0, cut));
    if (header.complete && header.bodyStart > cut) __builtin_trap();
    if (header.lengthState == pulvane::AnnouncedLength::Valid &&
        (header.length < 0 || header.length > pulvane::kMaxDownloadBytes))
      __builtin_trap();
  }
  return 0;
}
