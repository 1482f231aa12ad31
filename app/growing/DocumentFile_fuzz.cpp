// Fuzz target: a growing/finishing document as a user may be handed it.
#include <cstdint>
#include <string>

#include "app/growing/DocumentFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const ruvx::DocumentReading reading = ruvx::ReadDocumentText(std::string(reinterpret_cast<const char*>(data), size));
  // What was read can be written again.
  if (!reading.notGrowing && !reading.error) ruvx::DocumentText(reading.data, ruvx::DocumentVersion{});
  return 0;
}
