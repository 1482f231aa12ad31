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

// The settings file: in the program's own folder, unless SetSettingsFolder chose another; "" when
// the program's folder cannot be named (FileBesideProgram), which reads as a missing file and
// which WriteSettingsFile refuses.
std::string SettingsFilePath();
// "" returns to the program's folder.
void SetSettingsFolder(const std::string& folder);

// What a setting's meaning allows: a number above `low` (from it, with `lowIncluded`) and below
// `high` (up to it, with `highIncluded`). Multipliers of the diet's energy and of intake lie above
// 0 and at most 2 (twice the diet's figure); efficiencies and the factors from full to shrunk and
// from shrunk to empty body weight above 0 and at most 1; the standard reference weight above 0
// and at most 1000 kg; each unit factor close to its definition (0.45359237 kg a pound, 2.54 cm
// an inch, 1.609344 km a mile); the price interval above 0 and at most 1 $/kg, so that the profit
// table steps in amounts below the prices of cattle.
struct SettingRange {
  double low;
  bool lowIncluded;
  double high;
  bool highIncluded;
  bool holds(double value) const;
};
SettingRange RangeOf(int index);

// The value of setting `index` in the settings file delivered with the program: what a setting
// takes where the file read refuses its line.
double DeliveredSetting(int index);

// The setting's name as the settings grid shows it: its row's caption, with "(ON Value)" or
// "(OFF Value)" for the rows of two values.
std::string SettingName(int index);

// Reads `text` as the value of setting `index`, as the window reads a number (ToDouble: a point,
// or the system's own decimal sign; blanks around it do not matter). "" with the number in
// `value`; otherwise the words that refuse it: text that is no finite number (letters, an empty
// text, "1e999", "nan"), or a number outside RangeOf(index). A refused text never reads as 0.
std::string SettingRefusal(int index, std::string_view text, double& value);

// A line of the settings file that cannot be used, counted from 1, with the words refusing it
// (SettingRefusal's, or that the file holds no line for it).
struct RefusedSettingLine {
  int line;
  std::string words;
};

// Reads the file into `settings`, line n (from 0) into index n; lines after the 19th are not
// read. A line refused (SettingRefusal) or missing leaves its setting the value delivered with
// the program (DeliveredSetting) and is added to `refused`, so that the caller can say so while
// every other line keeps its value. A file that does not exist changes nothing.
enum class SettingsFileRead { Read, Missing };
SettingsFileRead ReadSettingsFile(const std::string& path, rt::DoubleArray& settings,
                                  std::vector<RefusedSettingLine>& refused);
// The file's text as ReadSettingsFile reads it. Only the first kSettingsFileReadLimit bytes of a
// file are read.
void ParseSettingsText(std::string_view text, rt::DoubleArray& settings, std::vector<RefusedSettingLine>& refused);
inline constexpr int kSettingsFileReadLimit = 64 * 1024;

// The file's text: indices 0 to 18, one a line ending in CR LF, each value as " .4536 " (a
// blank before a value that is not negative, no 0 before the point, a blank after).
std::string SettingsFileText(const rt::DoubleArray& settings);
// One value in the file's form.
std::string SettingsValueText(double value);

// Replaces the file with SettingsFileText, written beside it and renamed into place: an existing
// file stays whole when writing fails or the program is stopped meanwhile.
// False, with the reason in errText, when the file could not be written or `path` is empty.
bool WriteSettingsFile(const std::string& path, const rt::DoubleArray& settings, std::string& errText);

// The settings grid: where index `index` stands (rows 1 to 5 hold pairs, ON value in column 1
// and OFF value in column 2; rows 6 to 14 hold indices 10 to 18 in column 1).
struct SettingsCell {
  int row;
  int col;
};
SettingsCell SettingsCellOf(int index);

}  // namespace ruvx
