// Reading, checking and writing the monthly environment file.
#include "app/growing/EnvironmentFile.h"

#include <cmath>
#include <filesystem>

#include "app/growing/SequentialItems.h"
#include "app/growing/EnvironmentTitles.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {

// A file of the flag and 96 values takes about a kilobyte; one far larger is no such file, and
// is not read into memory to find that out.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

// The range of each value column, metric and English: temperatures in °C / °F, humidity in %,
// hours of sunlight a day, wind in km/h / mph, mud and hair depth in cm / in, the hair-coat
// code 1 to 4.
struct Range {
  double low, high;
};
constexpr std::array<Range, 8> kMetricRanges{{{-60, 60}, {-60, 60}, {0, 100}, {0, 24}, {0, 200}, {0, 100}, {0, 10}, {1, 4}}};
constexpr std::array<Range, 8> kEnglishRanges{{{-76, 140}, {-76, 140}, {0, 100}, {0, 24}, {0, 125}, {0, 40}, {0, 4}, {1, 4}}};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// The 97 items of the file: the units flag, then twelve months of eight values.
constexpr int kItems = 1 + 12 * 8;
constexpr char kWhatTheFileHolds[] = "the units flag and twelve months of eight values";

// What item `number` of the file is: "the units flag", or a value's month and column ("Jan, RH, %").
std::string ItemWhat(int number, bool metric) {
  if (number == 1) return "the units flag";
  const int value = number - 2;
  return std::string(kMonthNames.at(static_cast<size_t>(value / 8))) + ", " + EnvironmentGridTitle(value % 8 + 1, metric);
}

// The words that refuse the file.
std::string Refused(const std::string& path, const std::string& reason) {
  return "The monthly environment file '" + path + "' cannot be used: " + reason + ". Nothing of it was used.";
}

// Reads the file's items into `cells` and `metric`, however they are laid out on lines; "" when
// it holds what it should, else the reason naming the item.
std::string ReadItems(const std::string& path, bool& metric, EnvironmentCells& cells) {
  SequentialReader in(path);
  NamedItems items(in, "value");
  items.expect("; it should hold " + std::to_string(kItems) + " items, " + kWhatTheFileHolds);
  std::string fault;
  for (int number = 1; number <= kItems; ++number) {
    if (!items.next(ItemWhat(number, metric), fault)) return fault;
    if (number == 1) {
      if (!ItemFlag(items.text(), metric))
        return items.name() + ": " + Quoted(items.text()) +
               " is no units flag (#TRUE# for metric values, #FALSE# for English ones)";
      continue;
    }
    const int value = number - 2;
    const std::string refused = EnvironmentCellFault(value % 8, items.text(), metric);
    if (!refused.empty()) return items.name() + ": " + Quoted(items.text()) + " " + refused;
    cells[static_cast<size_t>(value / 8)][static_cast<size_t>(value % 8)] = items.text();
  }
  return items.leftOver(kItems, std::string("of the file, ") + kWhatTheFileHolds);
}

}  // namespace

std::string EnvironmentCellFault(int column, const std::string& text, bool metric) {
  if (text.find_first_not_of(" \t") == std::string::npos) return {};
  double value = 0;
  if (!rt::ParseNumber(text, value) || !std::isfinite(value)) return "is not a number";
  const Range range = (metric ? kMetricRanges : kEnglishRanges).at(static_cast<size_t>(column));
  if (value < range.low || value > range.high)
    return "lies outside " + rt::NumberText(range.low) + " to " + rt::NumberText(range.high);
  return {};
}

bool ReadEnvironmentFile(const std::string& path, bool& metric, std::string& errText, EnvironmentCells& cells) {
  std::error_code ec;
  // A document may name no file or one that is gone; it loads without a message.
  if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return true;
  try {
    if (std::filesystem::file_size(path, ec) > kLargestFile) {
      errText = Refused(path, "it is far larger than a monthly environment file");
      return false;
    }
    bool readMetric = metric;
    EnvironmentCells read = cells;
    const std::string fault = ReadItems(path, readMetric, read);
    if (!fault.empty()) {
      errText = Refused(path, fault);
      return false;
    }
    metric = readMetric;
    cells = read;
    return true;
  } catch (const rt::Error& e) {
    errText = Refused(path, e.description());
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

std::string EnvironmentGridFault(const EnvironmentCells& cells, bool metric) {
  for (int m = 0; m < 12; ++m)
    for (int v = 0; v < 8; ++v) {
      const std::string& text = cells[static_cast<size_t>(m)][static_cast<size_t>(v)];
      const std::string fault = EnvironmentCellFault(v, text, metric);
      if (!fault.empty())
        return std::string(kMonthNames[static_cast<size_t>(m)]) + ", " + EnvironmentGridTitle(v + 1, metric) + ": " +
               Quoted(text) + " " + fault;
    }
  return {};
}

std::string EnvironmentGridNotSaved(const std::string& fault) {
  return "The monthly environment file was not saved: " + fault + ".";
}

std::string EnvironmentEditsQuestion(const std::string& path) {
  if (path.empty())
    return "The monthly environment grid was changed and no environment file holds it. Do you want to save it to "
           "an environment file?";
  return "The monthly environment grid was changed and the environment file '" + path +
         "' does not hold the changes. Do you want to save them to it?";
}

}  // namespace ruvx
