// The model constants of a growing/finishing window and the settings file that holds them:
// one number a line, read and written here without any window, so that every window and the
// tests share one reading and one writing of the file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/Array.h"

namespace ruvx {

// ModelSettings: indices 0 to 18.
inline constexpr int kModelSettingsCount = 19;
inline constexpr char kSettingsFileName[] = "Settings.DAT";

// A new window's ModelSettings: indices 0 to 18, all 0.
rt::DoubleArray NewModelSettings();

// The settings file: in the program's own folder, unless SetSettingsFolder chose another.
std::string SettingsFilePath();
// "" returns to the program's folder.
void SetSettingsFolder(const std::string& folder);

// Reads the file into `settings`, line n (from 0) into index n; indices with no line keep their
// values, and lines after the 19th are not read. Each line is read as the window reads a number
// (ToDouble: a point, or the system's own decimal sign; blanks around it do not matter): a line
// that is empty or not a finite number ("abc", "1e999", "nan", a NUL byte) reads as 0, and its
// number, counted from 1, is added to `badLines`, so that the caller can name it while every
// other line keeps its value. A file that does not exist changes nothing.
enum class SettingsFileRead { Read, Missing };
SettingsFileRead ReadSettingsFile(const std::string& path, rt::DoubleArray& settings, std::vector<int>& badLines);
// The file's text as ReadSettingsFile reads it. Only the first kSettingsFileReadLimit bytes of a
// file are read.
void ParseSettingsText(std::string_view text, rt::DoubleArray& settings, std::vector<int>& badLines);
inline constexpr int kSettingsFileReadLimit = 64 * 1024;

// The file's text: indices 0 to 18, one a line ending in CR LF, each value as " .4536 " (a
// blank before a value that is not negative, no 0 before the point, a blank after).
std::string SettingsFileText(const rt::DoubleArray& settings);
// One value in the file's form.
std::string SettingsValueText(double value);

// Replaces the file with SettingsFileText, written beside it and renamed into place: an existing
// file stays whole when writing fails or the program is stopped meanwhile.
// False, with the reason in errText, when the file could not be written.
bool WriteSettingsFile(const std::string& path, const rt::DoubleArray& settings, std::string& errText);

// The settings grid: where index `index` stands (rows 1 to 5 hold pairs, ON value in column 1
// and OFF value in column 2; rows 6 to 14 hold indices 10 to 18 in column 1).
struct SettingsCell {
  int row;
  int col;
};
SettingsCell SettingsCellOf(int index);

}  // namespace ruvx
