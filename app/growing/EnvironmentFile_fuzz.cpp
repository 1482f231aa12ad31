// Fuzz target: the monthly environment file as a user may be handed it.
#include <cstdint>

#include "app/growing/EnvironmentFile.h"
#include "app/growing/FuzzInputFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ruvx::EnvironmentCells cells{};
  bool metric = false;
  std::string errText;
  ruvx::ReadEnvironmentFile(ruvx::fuzz::InputFile(data, size), metric, errText, cells);
  return 0;
}
