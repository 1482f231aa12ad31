// The monthly environment file (extension Dat): the units flag, then twelve month lines of the
// eight environment cell texts in quotes. Texts are kept exactly as typed; nothing is converted
// on writing or reading, the flag says which units they are in.
#pragma once

#include <array>
#include <string>

namespace ruvx {

// The value cells of the monthly environment grid: [month 0 = January][value 0 = Tc].
using EnvironmentCells = std::array<std::array<std::string, 8>, 12>;

// Reads the file into `cells` and its units flag into `metric`. True when read, and also when
// `path` is empty or names no file (nothing is touched then). On a read error false with the
// error's description in `errText`; the cells read before it keep their new texts and `metric`
// keeps the flag when it was read.
bool ReadEnvironmentFile(const std::string& path, bool& metric, std::string& errText, EnvironmentCells& cells);

// Creates or replaces the file with the flag and the twelve month lines. Raises on failure.
void WriteEnvironmentFile(const std::string& path, bool metric, const EnvironmentCells& cells);

// Says which monthly environment file could not be found: "The monthly environment file '" +
// path + "' was not found.", or that none is named when `path` is empty. Shown when a document
// that names it is opened and when a run needs it.
std::string EnvironmentFileNotFound(const std::string& path);

}  // namespace ruvx
