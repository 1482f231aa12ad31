// Fuzz target: the settings file Settings.DAT, read and written back.
#include <cstdint>
#include <string_view>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "platform/runtime/Format.h"

// Passes the raw bytes to the parser as one text. ParseSettingsText gives every setting a value
// even for empty input, so the loop and SettingsFileText read only filled elements.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  rt::DoubleArray settings(0, ruvx::kModelSettingsCount - 1);
  std::vector<ruvx::RefusedSettingLine> refused;
  ruvx::ParseSettingsText(std::string_view(reinterpret_cast<const char*>(data), size), settings, refused);
  for (int k = 0; k < ruvx::kModelSettingsCount; ++k) rt::Format(settings(k), "0.0000");
  ruvx::SettingsFileText(settings);
  return 0;
}
