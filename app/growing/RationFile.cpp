// Reading the ration-information file and taking its name from the command line; the texts a
// ration group gives the period grid and the information window.
#include "app/growing/RationFile.h"

#include <cmath>
#include <limits>

#include "app/growing/PeriodGrid.h"
#include "app/growing/SequentialItems.h"
#include "app/growing/UnitConv.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {
constexpr const char* kSource = "ReadQORDAInfo";

// A figure of the report: a blank before a number that is not negative, and no 0 before the
// decimal point of a number between -1 and 1 (" 120", " .5", "-1").
std::string ReportNumber(double value) {
  std::string text = rt::NumberText(value);
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return value >= 0 ? " " + text : text;
}

struct GroupItems {
  std::string name, code;
  std::array<double, 8> values{};
};

// The eight figures of a group in file order, in words, with the range each must lie in.
struct FigureRule {
  const char* name;
  double low, high;
};
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
constexpr std::array<FigureRule, 8> kGroupFigures{{{"days", 0, kNoLimit},
                                                   {"animals", 0, kNoLimit},
                                                   {"diet cost", 0, kNoLimit},
                                                   {"relative DMI", 0, kNoLimit},
                                                   {"ME", 0, kNoLimit},
                                                   {"BCS", 1, 9},
                                                   {"activity", 0, kNoLimit},
                                                   {"hide code", 1, 3}}};
constexpr FigureRule kShareRule{"% as DM", 0, 100};
constexpr FigureRule kCostRule{"cost", 0, kNoLimit};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }
std::string LineName(int line) { return "line " + std::to_string(line); }

// Why `text` cannot be the figure `rule` names: "" when it can.
std::string FigureFault(const std::string& text, const FigureRule& rule, double& value) {
  if (!rt::ParseNumber(text, value) || !std::isfinite(value))
    return std::string("the ") + rule.name + " " + Quoted(text) + " is not a number";
  if (rule.high == kNoLimit && value < rule.low)
    return std::string("the ") + rule.name + " " + Quoted(text) + " is below " + rt::NumberText(rule.low);
  if (value < rule.low || value > rule.high)
    return std::string("the ") + rule.name + " " + Quoted(text) + " lies outside " + rt::NumberText(rule.low) +
           " to " + rt::NumberText(rule.high);
  return {};
}

// A record of the file: one line of `expected` items, else the reason in words.
std::string ReadRecord(SequentialReader& in, size_t expected, const std::string& what,
                       std::vector<std::string>& items) {
  const int line = in.Line();
  if (in.OnlyBlanksLeft()) return "the file ends before " + LineName(line) + ", which should hold " + what;
  SequentialReader::LineItems record = in.ReadLine();
  if (record.items.size() != expected)
    return LineName(line) + " holds " + std::to_string(record.items.size()) +
           (record.items.size() == 1 ? " value" : " values") + " instead of " + std::to_string(expected) + " (" +
           what + ")";
  if (record.garbled) return LineName(line) + " holds a quoted value without its closing quote or with text after it";
  items = std::move(record.items);
  return {};
}

// Reads and checks the whole file into `read`: "" when it holds what it should, else the reason.
std::string ReadRationFile(SequentialReader& in, int32_t& groupCount, int32_t& feedCount, RationGroupSet& read) {
  if (in.OnlyBlanksLeft()) return "the file is empty";
  std::vector<std::string> items;
  if (std::string fault = ReadRecord(in, 3, "the group count, the feed count and the units flag", items);
      !fault.empty())
    return fault;
  int32_t counts[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    double number = 0;
    if (!rt::ParseNumber(items[static_cast<size_t>(k)], number) || !std::isfinite(number) || number < 0 ||
        number > 2147483647.0)
      return "line 1: the " + std::string(k == 0 ? "group" : "feed") + " count " + Quoted(items[static_cast<size_t>(k)]) +
             " is not a count";
    counts[k] = rt::CLng(number);
  }
  const int32_t g = counts[0], f = counts[1];
  groupCount = g;
  feedCount = f;
  if (g > kMaxRationGroups)
    return "line 1: the file holds " + std::to_string(g) + " groups; at most " + std::to_string(kMaxRationGroups) + " fit";
  bool metric = false;
  {
    const std::string flag = rt::UpperCase(items[2]);
    double number = 0;
    if (flag == "#TRUE#" || flag == "TRUE") metric = true;
    else if (flag == "#FALSE#" || flag == "FALSE") metric = false;
    else if (rt::ParseNumber(items[2], number)) metric = number != 0;
    else return "line 1: " + Quoted(items[2]) + " is no units flag (#TRUE# for metric figures, #FALSE# for English ones)";
  }

  // Every record is checked against its counts before anything is kept, so a count far beyond
  // what the file holds ends at the first short line instead of in a huge allocation.
  std::vector<GroupItems> groups;
  for (int32_t k = 1; k <= g; ++k) {
    const int line = in.Line();
    if (std::string fault = ReadRecord(in, 10, "a group's name, code and its eight figures", items); !fault.empty())
      return fault;
    GroupItems group;
    group.name = items[0];
    group.code = items[1];
    for (size_t v = 0; v < 8; ++v)
      if (std::string fault = FigureFault(items[v + 2], kGroupFigures[v], group.values[v]); !fault.empty())
        return LineName(line) + ": " + fault;
    groups.push_back(std::move(group));
  }
  std::vector<std::string> feedNames;
  std::vector<std::vector<std::string>> figures;  // per group: % as DM and cost, feed by feed
  if (f > 0) {
    if (std::string fault = ReadRecord(in, static_cast<size_t>(f), "the names of the feeds", feedNames); !fault.empty())
      return fault;
    for (int32_t k = 1; k <= g; ++k) {
      const int line = in.Line();
      if (std::string fault = ReadRecord(in, 2 * static_cast<size_t>(f), "a group's % as DM and cost of each feed", items);
          !fault.empty())
        return fault;
      for (size_t j = 0; j < items.size(); ++j) {
        double value = 0;
        if (std::string fault = FigureFault(items[j], j % 2 == 0 ? kShareRule : kCostRule, value); !fault.empty())
          return LineName(line) + ": " + fault;
      }
      figures.push_back(std::move(items));
    }
  }
  if (!in.OnlyBlanksLeft()) return LineName(in.Line()) + " holds more than the file's groups and feeds";

  read.Metric = metric;
  read.GroupNames.redim(0, g);
  read.GroupCodes.redim(0, g);
  for (auto& values : read.GroupValues) values.redim(0, g);
  // Only the groups the file holds get feed tables.
  for (int32_t k = 1; k <= g; ++k) read.GroupFeeds[static_cast<size_t>(k)].redim(0, 3, 0, f);
  for (int32_t k = 1; k <= g; ++k) {
    const GroupItems& group = groups[static_cast<size_t>(k - 1)];
    read.GroupNames(k) = group.name;
    read.GroupCodes(k) = group.code;
    for (int v = 0; v < 8; ++v) read.GroupValues[static_cast<size_t>(v)](k) = group.values[static_cast<size_t>(v)];
    auto& feeds = read.GroupFeeds[static_cast<size_t>(k)];
    for (int32_t j = 1; j <= f; ++j) {
      const auto& row = figures[static_cast<size_t>(k - 1)];
      feeds(1, j) = feedNames[static_cast<size_t>(j - 1)];
      feeds(2, j) = row[2 * static_cast<size_t>(j - 1)];
      feeds(3, j) = row[2 * static_cast<size_t>(j - 1) + 1];
    }
  }
  return {};
}
}  // namespace

bool ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, RationGroupSet& set,
                   std::string& fault) {
  fault.clear();
  try {
    SequentialReader in(path);
    RationGroupSet read;
    fault = ReadRationFile(in, groupCount, feedCount, read);
    if (!fault.empty()) return false;
    set = std::move(read);
    return true;
  } catch (const rt::Error& e) {
    fault = e.description();
    return false;
  } catch (const std::bad_alloc&) {
    fault = rt::StandardDescription(rt::kOutOfMemory);
    return false;
  }
}

bool ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, RationGroupSet& set) {
  std::string fault;
  return ReadQORDAInfo(path, groupCount, feedCount, set, fault);
}

std::string RationFileNotFound(const std::string& path) {
  return "The QORDA information file '" + path + "' was not found.";
}

std::string GetQORDAFileNameFromCommand(const std::string& commandLine) {
  static const std::string kMarker = "/F'";
  if (commandLine.empty()) return {};
  const size_t marker = commandLine.find(kMarker);
  if (marker == std::string::npos) return {};
  const size_t start = marker + kMarker.size();
  const size_t end = commandLine.find('\'', start);
  if (end == std::string::npos) return {};
  return commandLine.substr(start, end - start);
}

std::array<std::string, 8> RationGroupPeriodCells(const RationGroupSet& set, int32_t g) {
  static constexpr std::array<int, 8> kOrder = {kGroupDays,     kGroupAnimals,     kGroupBCS, kGroupActivity,
                                                kGroupHideCode, kGroupRelativeDMI, kGroupME,  kGroupDietCost};
  std::array<std::string, 8> cells;
  for (size_t c = 0; c < 8; ++c) cells[c] = rt::NumberText(set.GroupValues[static_cast<size_t>(kOrder[c])](g));
  return cells;
}

std::array<double, 8> RationGroupPeriodValues(const RationGroupSet& set, int32_t g, bool metricWindow,
                                              const rt::DoubleArray& settings) {
  static constexpr std::array<int, 8> kOrder = {kGroupDays,     kGroupAnimals,     kGroupBCS, kGroupActivity,
                                                kGroupHideCode, kGroupRelativeDMI, kGroupME,  kGroupDietCost};
  std::array<double, 8> values{};
  for (size_t c = 0; c < 8; ++c) values[c] = set.GroupValues[static_cast<size_t>(kOrder[c])](g);
  if (set.Metric != metricWindow) {
    // Per unit of mass: a figure per lb becomes one per kg by the opposite kind of a mass.
    const int16_t kind = metricWindow ? kKilogramsToPounds : kPoundsToKilograms;
    for (size_t c : {size_t{6}, size_t{7}}) values[c] = UnitConv(values[c], kind, settings);
  }
  return values;
}

void CopyRationGroupFeeds(const RationGroupSet& set, int32_t g, rt::Array<std::string>& periodFeeds) {
  const auto& feeds = set.GroupFeeds.at(static_cast<size_t>(g));
  const long fileFeeds = feeds.hasElements() ? feeds.ubound(2) : 0;
  for (long k = 1; k <= periodFeeds.ubound(2); ++k)
    for (long field = 1; field <= 3; ++field) {
      // A file with fewer feeds than the period has slots leaves those slots empty, so that no
      // feed of the period's former ration stays behind the new one.
      std::string item = k <= fileFeeds ? feeds(field, k) : std::string();
      if (field == 3 && !set.Metric && !item.empty()) item = FeedCostFromDialog(item, false);
      periodFeeds(field, k) = std::move(item);
    }
}

std::vector<std::string> RationGroupReport(const RationGroupSet& set, int32_t g) {
  const bool metric = set.Metric;
  auto value = [&](RationGroupValue v) { return ReportNumber(set.GroupValues[static_cast<size_t>(v)](g)); };
  std::vector<std::string> lines = {
      "Animal Information",
      metric ? "Metric unit" : "English unit",
      "Group Name            : " + set.GroupNames(g),
      "Group Code            : " + set.GroupCodes(g),
      "Days                  : " + value(kGroupDays),
      "Animals               : " + value(kGroupAnimals),
      std::string(metric ? "Diet cost, $/kg       : " : "Diet cost, $/lb       : ") + value(kGroupDietCost),
      "Relative DMI          : " + value(kGroupRelativeDMI),
      std::string(metric ? "Met. Energy, Mcal/kg  : " : "Met. Energy, Mcal/lb  : ") + value(kGroupME),
      "Body Condition Score  : " + value(kGroupBCS),
      "Physical Activity     : " + value(kGroupActivity),
      "Hide code             : " + value(kGroupHideCode),
      "Diet Information",
      metric ? "Feed                % as DM  $/kg" : "Feed                % as DM  $/lb",
      std::string(35, '-'),
  };
  const auto& feeds = set.GroupFeeds.at(static_cast<size_t>(g));
  const long fileFeeds = feeds.hasElements() ? feeds.ubound(2) : 0;
  for (long k = 1; k <= fileFeeds; ++k) {
    if (feeds(1, k).empty()) continue;
    int16_t left = kAlignLeft, right = kAlignRight;
    lines.push_back(PadAlign(feeds(1, k), 20, left) + "  " + FormatFixedWidth(rt::Variant(feeds(2, k)), 5, 2, right) +
                    "  " + FormatFixedWidth(rt::Variant(feeds(3, k)), 5, 2, right));
  }
  lines.push_back(std::string(35, '-'));
  return lines;
}

}  // namespace ruvx
