// The monthly environment file (extension Dat): 97 items, the units flag and then twelve months,
// January to December, of the eight environment cell texts. It is written with the flag alone on
// line 1 and a line of eight quoted texts per month, and read item by item, so the same items
// laid out otherwise read the same. Texts are kept exactly as typed; nothing is converted on
// writing or reading, the flag says which units they are in. A file is used whole or not at all:
// one with items missing or left over, or whose values are no numbers or lie outside their
// ranges, is refused with words that name the item and its line.
#pragma once

#include <array>
#include <string>

namespace ruvx {

// The value cells of the monthly environment grid: [month 0 = January][value 0 = Tc].
using EnvironmentCells = std::array<std::array<std::string, 8>, 12>;

// Why a cell text of value column `column` (0 Tc to 7 hair-coat code) cannot stand in a monthly
// environment file in metric or English units: "" when it can (an empty text can: the month
// is not filled in yet), else the reason in words ("is not a number", "lies outside 0 to 100").
std::string EnvironmentCellFault(int column, const std::string& text, bool metric);

// Reads the file into `cells` and its units flag into `metric`. True when read, and also when
// `path` is empty or names no file (nothing is touched then). False when the file cannot be
// read or does not hold what it should, with words in `errText` that name the file, the item and
// its line; `cells` and `metric` are untouched then.
bool ReadEnvironmentFile(const std::string& path, bool& metric, std::string& errText, EnvironmentCells& cells);

// Creates or replaces the file with the flag and the twelve month lines. Raises on failure.
void WriteEnvironmentFile(const std::string& path, bool metric, const EnvironmentCells& cells);

// Says which monthly environment file could not be found: "The monthly environment file '" +
// path + "' was not found.", or that none is named when `path` is empty. Shown when a document
// that names it is opened and when a run needs it.
std::string EnvironmentFileNotFound(const std::string& path);

// The first cell of the grid whose text cannot stand in an environment file, in words that name
// its month and column ("Mar, RH, %: \"abc\" is not a number"); "" when every cell can.
std::string EnvironmentGridFault(const EnvironmentCells& cells, bool metric);

// Save refused for the grid's first cell that cannot stand in the file (EnvironmentGridFault).
std::string EnvironmentGridNotSaved(const std::string& fault);

// Asked before a document whose environment grid holds edits that no file keeps is saved, closed
// or replaced: whether to save them to the file named `path` (or to a file to be named, when
// `path` is empty).
std::string EnvironmentEditsQuestion(const std::string& path);

}  // namespace ruvx
