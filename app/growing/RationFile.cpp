// Reading the ration-information file and taking its name from the command line; the texts a
// ration group gives the period grid and the information window.
#include "app/growing/RationFile.h"

#include "app/growing/SequentialItems.h"
#include "app/shell/Helpers.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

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
}  // namespace

bool ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, RationGroupSet& set) {
  try {
    SequentialReader in(path);
    const int32_t g = in.ReadLong();
    const int32_t f = in.ReadLong();
    groupCount = g;
    feedCount = f;
    if (g < 0 || f < 0 || g > kMaxRationGroups) rt::Raise(rt::kSubscriptOutOfRange, kSource);
    const bool metric = in.ReadFlag();

    // Items are gathered first and the arrays sized afterwards, so a count far beyond what the
    // file holds ends at the end of the file instead of in a huge allocation.
    std::vector<GroupItems> groups;
    for (int32_t k = 1; k <= g; ++k) {
      GroupItems group;
      group.name = in.ReadText();
      group.code = in.ReadText();
      for (double& v : group.values) v = ToDouble(in.ReadText());
      groups.push_back(std::move(group));
    }
    std::vector<std::string> feedNames;
    for (int32_t k = 1; k <= f; ++k) feedNames.push_back(in.ReadText());
    std::vector<std::string> figures;  // % as DM and cost, group by group, feed by feed
    for (int64_t k = 0; k < 2LL * g * f; ++k) figures.push_back(in.ReadText());

    RationGroupSet read;
    read.Metric = metric;
    read.GroupNames.redim(0, g);
    read.GroupCodes.redim(0, g);
    for (auto& values : read.GroupValues) values.redim(0, g);
    // Only the groups the file holds get feed tables: sizing all sixteen by the stated feed
    // count would let a small file of empty items claim gigabytes.
    for (int32_t k = 1; k <= g; ++k) read.GroupFeeds[static_cast<size_t>(k)].redim(0, 3, 0, f);
    for (int32_t k = 1; k <= g; ++k) {
      const GroupItems& group = groups[static_cast<size_t>(k - 1)];
      read.GroupNames(k) = group.name;
      read.GroupCodes(k) = group.code;
      for (int v = 0; v < 8; ++v) read.GroupValues[static_cast<size_t>(v)](k) = group.values[static_cast<size_t>(v)];
      auto& feeds = read.GroupFeeds[static_cast<size_t>(k)];
      for (int32_t j = 1; j <= f; ++j) {
        const size_t at = 2 * (static_cast<size_t>(k - 1) * static_cast<size_t>(f) + static_cast<size_t>(j - 1));
        feeds(1, j) = feedNames[static_cast<size_t>(j - 1)];
        feeds(2, j) = figures[at];
        feeds(3, j) = figures[at + 1];
      }
    }
    set = std::move(read);
    return true;
  } catch (const rt::Error&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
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

void CopyRationGroupFeeds(const RationGroupSet& set, int32_t g, rt::Array<std::string>& periodFeeds) {
  const auto& feeds = set.GroupFeeds.at(static_cast<size_t>(g));
  const long fileFeeds = feeds.hasElements() ? feeds.ubound(2) : 0;
  for (long k = 1; k <= periodFeeds.ubound(2); ++k)
    for (long field = 1; field <= 3; ++field)
      // A file with fewer feeds than the period has slots leaves those slots empty, so that no
      // feed of the period's former ration stays behind the new one.
      periodFeeds(field, k) = k <= fileFeeds ? feeds(field, k) : std::string();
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
