// The text of the settings file Settings.DAT, apart from where the file lies: one number a
// line, written in the general number form and read back as the window reads a number, each
// within the range its setting's meaning allows.
#include <array>
#include <string>
#include <vector>

#include "app/growing/ModelSettings.h"
#include "app/growing/WindowTexts.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {

// The delivered file's values and the ranges, by index.
constexpr std::array<double, kModelSettingsCount> kDelivered{1.12, 1,   1.12, 1,   .96,   1,     1.04,   1,        1.08, 1,
                                                             478,  .75, .2,   .96, .891, .4536, 2.54, 1.609344, .05};
constexpr SettingRange kMultiplier{0, false, 2, true};
constexpr SettingRange kFraction{0, false, 1, true};
constexpr std::array<SettingRange, kModelSettingsCount> kRanges{
    kMultiplier, kMultiplier, kMultiplier, kMultiplier, kMultiplier, kMultiplier, kMultiplier,
    kMultiplier, kMultiplier, kMultiplier,
    SettingRange{0, false, 1000, true},  // standard reference weight, kg
    kFraction, kFraction,                // efficiencies of fat and protein deposition
    kFraction, kFraction,                // full to shrunk, shrunk to empty body weight
    SettingRange{0.45, true, 0.46, true},  // kilograms a pound
    SettingRange{2.5, true, 2.6, true},    // centimetres an inch
    SettingRange{1.6, true, 1.62, true},   // kilometres a mile
    SettingRange{0, false, 1, true},       // price interval, $/kg
};

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string RangeWords(const SettingRange& range) {
  const std::string low = rt::NumberText(range.low), high = rt::NumberText(range.high);
  if (range.lowIncluded && range.highIncluded) return "from " + low + " to " + high;
  return (range.lowIncluded ? "at least " : "above ") + low + " and " + (range.highIncluded ? "at most " : "below ") +
         high;
}

}  // namespace

bool SettingRange::holds(double value) const {
  return (lowIncluded ? value >= low : value > low) && (highIncluded ? value <= high : value < high);
}

SettingRange RangeOf(int index) { return kRanges.at(static_cast<size_t>(index)); }

double DeliveredSetting(int index) { return kDelivered.at(static_cast<size_t>(index)); }

SettingsCell SettingsCellOf(int index) {
  if (index < 10) return {index / 2 + 1, index % 2 + 1};
  return {index - 4, 1};
}

std::string SettingName(int index) {
  const SettingsCell cell = SettingsCellOf(index);
  std::string name = kSettingsRowCaptions.at(static_cast<size_t>(cell.row - 1));
  if (cell.row <= 5) name += std::string(" (") + kSettingsGridTitles.at(static_cast<size_t>(cell.col)) + ")";
  return name;
}

std::string SettingRefusal(int index, std::string_view text, double& value) {
  std::string shown(text);
  const size_t first = shown.find_first_not_of(" \t");
  shown = first == std::string::npos ? std::string() : shown.substr(first, shown.find_last_not_of(" \t") - first + 1);
  double read = 0;
  if (!ReadNumber(std::string(text), read)) return Quoted(shown) + " is not a number";
  const SettingRange range = RangeOf(index);
  if (!range.holds(read)) return Quoted(shown) + " is outside the range its meaning allows: " + RangeWords(range);
  value = read;
  return {};
}

void ParseSettingsText(std::string_view text, rt::DoubleArray& settings, std::vector<RefusedSettingLine>& refused) {
  // A byte-order mark that an editor put before the first line is no part of it.
  size_t at = text.substr(0, rt::kUtf8ByteOrderMark.size()) == rt::kUtf8ByteOrderMark ? rt::kUtf8ByteOrderMark.size() : 0;
  int n = 0;
  for (; n < kModelSettingsCount && at < text.size(); ++n) {
    // Lines end in CR LF; a bare LF or CR is taken as a line end too. The text after the last
    // line end is a line only when it is not empty.
    size_t end = text.find_first_of("\r\n", at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(at, end - at);
    at = end;
    if (at < text.size()) at += (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ? 2 : 1;
    // A line that cannot be used costs the other lines nothing; its setting takes the delivered
    // value, never a 0 that would skew or stop every simulation.
    double value = 0;
    const std::string words = SettingRefusal(n, line, value);
    if (words.empty()) {
      settings(n) = value;
    } else {
      settings(n) = DeliveredSetting(n);
      refused.push_back({n + 1, words});
    }
  }
  for (; n < kModelSettingsCount; ++n) {
    settings(n) = DeliveredSetting(n);
    refused.push_back({n + 1, "the file has no such line"});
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
