// The model constants of a growing/finishing window and the settings file that holds them:
// one number a line, read and written here without any window, so that every window and the
// tests share one reading and one writing of the file.
#pragma once

#include <string>
#include <string_view>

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
// values, and lines after the 19th are not read. A file that does not exist, or one with a line
// that is not a finite number (empty, "abc", "1e999", "nan", a NUL byte), changes nothing; for
// the latter `badLine` gets that line's number, counted from 1.
enum class SettingsFileRead { Read, Missing, NotANumber };
SettingsFileRead ReadSettingsFile(const std::string& path, rt::DoubleArray& settings, int& badLine);
// The file's text as ReadSettingsFile reads it: false, with `settings` unchanged and the line in
// `badLine`, when a line is not a finite number. Only the first kSettingsFileReadLimit bytes of a
// file are read.
bool ParseSettingsText(std::string_view text, rt::DoubleArray& settings, int& badLine);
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
