// The text of the settings file Settings.DAT, apart from where the file lies: one number a
// line, written in the general number form and read back as the window reads a number.
#include <string>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"

namespace ruvx {

void ParseSettingsText(std::string_view text, rt::DoubleArray& settings, std::vector<int>& badLines) {
  size_t at = 0;
  for (int n = 0; n < kModelSettingsCount && at < text.size(); ++n) {
    // Lines end in CR LF; a bare LF or CR is taken as a line end too. The text after the last
    // line end is a line only when it is not empty.
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end;
    if (at < text.size()) at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
    // A line that is no number reads as 0, as the window reads a box; it is named, since a
    // constant of 0 skews every simulation, but it costs the other lines nothing.
    double value = 0;
    if (!ReadNumber(std::string(line), value)) badLines.push_back(n + 1);
    settings(n) = value;
  }
}

std::string SettingsValueText(double value) {
  std::string text = rt::NumberText(value);
  // The general number form writes no 0 before the point of a value between -1 and 1.
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return (value >= 0 ? " " : "") + text + " ";
}

std::string SettingsFileText(const rt::DoubleArray& settings) {
  std::string text;
  for (int k = 0; k < kModelSettingsCount; ++k) text += SettingsValueText(settings(k)) + "\r\n";
  return text;
}

}  // namespace ruvx
