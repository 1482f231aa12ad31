// Reading and writing the monthly environment file.
#include "app/growing/EnvironmentFile.h"

#include <filesystem>

#include "app/growing/SequentialItems.h"
#include "platform/runtime/Error.h"

namespace ruvx {

bool ReadEnvironmentFile(const std::string& path, bool& metric, std::string& errText, EnvironmentCells& cells) {
  std::error_code ec;
  // A document may name no file or one that is gone; it loads without a message.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return true;
  try {
    SequentialReader in(path);
    metric = in.ReadFlag();
    for (auto& month : cells)
      for (auto& cell : month) cell = in.ReadText();
    return true;
  } catch (const rt::Error& e) {
    errText = e.description();
    return false;
  }
}

void WriteEnvironmentFile(const std::string& path, bool metric, const EnvironmentCells& cells) {
  SequentialWriter out(path);
  out.WriteFlag(metric);
  out.EndLine();
  for (const auto& month : cells) {
    for (const auto& cell : month) out.WriteText(cell);
    out.EndLine();
  }
  out.Close();
}

std::string EnvironmentFileNotFound(const std::string& path) {
  if (path.empty()) return "No monthly environment file is named.";
  return "The monthly environment file '" + path + "' was not found.";
}

}  // namespace ruvx
