// Reading the ration-information file and taking its name from the command line; the texts a
// ration group gives the period grid and the information window.
#include "app/growing/RationFile.h"

#include <algorithm>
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
  // Only the 0 goes, the sign stays: "0.5" becomes ".5" and "-0.5" becomes "-.5". A plain "0" has
  // no point after it and is left as it is.
  if (text.rfind("0.", 0) == 0) text.erase(0, 1);
  else if (text.rfind("-0.", 0) == 0) text.erase(1, 1);
  return value >= 0 ? " " + text : text;
}

// Holds one group's items while the rest of the file is still being checked; the figures sit in
// the order of RationGroupValue.
struct GroupItems {
  std::string name, code;
  std::array<double, 8> values{};
};

// The eight figures of a group in file order, in words, with the range each must lie in.
struct FigureRule {
  const char* name;
  double low, high;
};
// Marks a figure without an upper limit, which also selects the shorter "is below" wording in
// FigureFault.
constexpr double kNoLimit = std::numeric_limits<double>::infinity();
// The position of a rule is also the index of its figure in GroupItems::values and
// RationGroupSet::GroupValues, so this order must match both RationGroupValue and the file.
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

// Why `text` cannot be the figure `rule` names: "" when it can.
std::string FigureFault(const std::string& text, const FigureRule& rule, double& value) {
  // The finite check matters because an infinite value would otherwise pass the rules that have no
  // upper limit.
  if (!rt::ParseNumber(text, value) || !std::isfinite(value)) return Quoted(text) + " is not a number";
  if (rule.high == kNoLimit && value < rule.low) return Quoted(text) + " is below " + rt::NumberText(rule.low);
  if (value < rule.low || value > rule.high)
    return Quoted(text) + " lies outside " + rt::NumberText(rule.low) + " to " + rt::NumberText(rule.high);
  return {};
}

std::string GroupItem(int32_t g, const std::string& what) { return "group " + std::to_string(g) + "'s " + what; }
std::string FeedItem(int32_t g, int32_t f, const char* what) {
  return "group " + std::to_string(g) + "'s " + what + " of feed " + std::to_string(f);
}

// Reads and checks the whole file into `read`: "" when it holds what it should, else the reason.
std::string ReadRationFile(SequentialReader& in, int32_t& groupCount, int32_t& feedCount, RationGroupSet& read) {
  // Each item is asked for under a name so that a refusal can say which one was wrong. Every check
  // comes before the first write to `read`, and each early return hands back the reason.
  NamedItems items(in, "text");
  std::string fault;
  int32_t counts[2] = {0, 0};
  for (int k = 0; k < 2; ++k) {
    if (!items.next(k == 0 ? "the group count" : "the feed count", fault)) return fault;
    double number = 0;
    // The upper bound keeps rt::CLng within 32 bits. A fraction is not refused here but rounded,
    // halves to even, so "2.5" counts as 2.
    if (!rt::ParseNumber(items.text(), number) || !std::isfinite(number) || number < 0 || number > 2147483647.0)
      return items.name() + ": " + Quoted(items.text()) + " is not a count";
    counts[k] = rt::CLng(number);
  }
  const int32_t g = counts[0], f = counts[1];
  // Handed out before the group limit is checked, so the caller sees both counts even when the
  // file is then refused.
  groupCount = g;
  feedCount = f;
  if (g > kMaxRationGroups)
    return "item 1 (the group count): the file holds " + std::to_string(g) + " groups; at most " +
           std::to_string(kMaxRationGroups) + " fit";
  // Two counts and the units flag make 3; each group has 10 items, each feed a name, and each pair
  // of group and feed 2 figures. For 2 groups and 3 feeds that is 3 + 20 + 3 + 12 = 38. The sum is
  // taken in 64 bits because a large feed count would overflow 32.
  const int64_t total = 3 + 10 * int64_t{g} + int64_t{f} + 2 * int64_t{g} * int64_t{f};
  items.expect("; it should hold " + std::to_string(total) + " items for its " + std::to_string(g) +
               (g == 1 ? " group and " : " groups and ") + std::to_string(f) + (f == 1 ? " feed" : " feeds"));
  bool metric = false;
  {
    if (!items.next("the units flag", fault)) return fault;
    if (!ItemFlag(items.text(), metric))
      return items.name() + ": " + Quoted(items.text()) +
             " is no units flag (#TRUE# for metric figures, #FALSE# for English ones)";
  }

  // Nothing is kept ahead of the items read, so a count far beyond what the file holds ends at
  // the file's end instead of in a huge allocation.
  std::vector<GroupItems> groups;
  for (int32_t k = 1; k <= g; ++k) {
    GroupItems group;
    if (!items.next(GroupItem(k, "name"), fault)) return fault;
    group.name = items.text();
    if (!items.next(GroupItem(k, "code"), fault)) return fault;
    group.code = items.text();
    for (size_t v = 0; v < 8; ++v) {
      if (!items.next(GroupItem(k, kGroupFigures[v].name), fault)) return fault;
      // FigureFault stores the parsed number straight into the group while it checks it, so
      // nothing is left to assign when it returns an empty text.
      if (std::string refused = FigureFault(items.text(), kGroupFigures[v], group.values[v]); !refused.empty())
        return items.name() + ": " + refused;
    }
    groups.push_back(std::move(group));
  }
  std::vector<std::string> feedNames;
  // The names come once, after all the groups, and are shared: the final loop copies them into the
  // feed table of each group.
  for (int32_t j = 1; j <= f; ++j) {
    if (!items.next("feed " + std::to_string(j) + "'s name", fault)) return fault;
    feedNames.push_back(items.text());
  }
  std::vector<std::vector<std::string>> figures;  // per group: % as DM and cost, feed by feed
  for (int32_t k = 1; k <= g; ++k) {
    std::vector<std::string> row;
    for (int32_t j = 1; j <= f; ++j)
      for (const FigureRule* rule : {&kShareRule, &kCostRule}) {
        if (!items.next(FeedItem(k, j, rule->name), fault)) return fault;
        double value = 0;
        // The number serves only the range check. The text is what is kept, since the feed tables
        // hold strings.
        if (std::string refused = FigureFault(items.text(), *rule, value); !refused.empty())
          return items.name() + ": " + refused;
        row.push_back(items.text());
      }
    figures.push_back(std::move(row));
  }
  // The last check that can refuse the file; it stands before the filling below so that surplus
  // items leave `read` empty.
  if (std::string more = items.leftOver(total, "of the file's groups and feeds"); !more.empty()) return more;

  read.Metric = metric;
  read.GroupNames.redim(0, g);
  read.GroupCodes.redim(0, g);
  // The bounds run from 0 to g because groups are numbered from 1, while the local vectors start
  // at 0; hence the k - 1 and j - 1 below.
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
      // A row holds share and cost in turn, so feed j has its share at 2(j - 1) and its cost right
      // after it: feed 3 uses entries 4 and 5.
      feeds(2, j) = row[2 * static_cast<size_t>(j - 1)];
      feeds(3, j) = row[2 * static_cast<size_t>(j - 1) + 1];
    }
  }
  return {};
}
}  // namespace

// Reads into a local set and moves it into `set` only after success, so a refused file or an error
// halfway leaves the caller's groups as they were. The two counts do not share this protection:
// they may already have changed when the result is false. Runtime errors and exhausted memory are
// turned into words in `fault` instead of being passed on.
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
    // A feed count far too large for memory can end here, for instance while the names are
    // gathered or the tables sized.
    fault = rt::StandardDescription(rt::kOutOfMemory);
    return false;
  }
}

// For callers that need only success or failure; the reason is dropped.
bool ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, RationGroupSet& set) {
  std::string fault;
  return ReadQORDAInfo(path, groupCount, feedCount, set, fault);
}

std::string RationFileNotFound(const std::string& path) {
  return "The QORDA information file '" + path + "' was not found.";
}

// Takes the text between the first marker and the next apostrophe, so blanks in a name are kept:
// /F'my ration.Lst' gives my ration.Lst. A name that itself contains an apostrophe is cut off
// there.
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
  // Maps grid columns to file positions. The diet cost, third in the file, moves to the last
  // column, and BCS, activity and hide code move ahead of relative DMI and ME.
  static constexpr std::array<int, 8> kOrder = {kGroupDays,     kGroupAnimals,     kGroupBCS, kGroupActivity,
                                                kGroupHideCode, kGroupRelativeDMI, kGroupME,  kGroupDietCost};
  std::array<std::string, 8> cells;
  for (size_t c = 0; c < 8; ++c) cells[c] = rt::NumberText(set.GroupValues[static_cast<size_t>(kOrder[c])](g));
  return cells;
}

std::array<double, 8> RationGroupPeriodValues(const RationGroupSet& set, int32_t g, bool metricWindow,
                                              const rt::DoubleArray& settings) {
  // The conversion below picks ME and the diet cost by their places in this order, 6 and 7, so a
  // change here must be carried over to it.
  static constexpr std::array<int, 8> kOrder = {kGroupDays,     kGroupAnimals,     kGroupBCS, kGroupActivity,
                                                kGroupHideCode, kGroupRelativeDMI, kGroupME,  kGroupDietCost};
  std::array<double, 8> values{};
  for (size_t c = 0; c < 8; ++c) values[c] = set.GroupValues[static_cast<size_t>(kOrder[c])](g);
  if (set.Metric != metricWindow) {
    // Per unit of mass: a figure per lb becomes one per kg by the opposite kind of a mass.
    const int16_t kind = metricWindow ? kKilogramsToPounds : kPoundsToKilograms;
    // A pound is the smaller unit, so a figure per kg is the larger one: with 0.4536 kg to the
    // pound, 1.27 per lb is about 2.80 per kg. The other six figures are left as read.
    for (size_t c : {size_t{6}, size_t{7}}) values[c] = UnitConv(values[c], kind, settings);
  }
  return values;
}

long RationGroupFeedCount(const RationGroupSet& set, int32_t g) {
  const auto& feeds = set.GroupFeeds.at(static_cast<size_t>(g));
  // Groups that were not in the file have no elements, so this is asked before the bound is taken;
  // they count as 0 feeds.
  return feeds.hasElements() ? feeds.ubound(2) : 0;
}

void CopyRationGroupFeeds(const RationGroupSet& set, int32_t g, PeriodFeedStore& feeds, int period) {
  const auto& group = set.GroupFeeds.at(static_cast<size_t>(g));
  const long groupFeeds = RationGroupFeedCount(set, g);
  // Checked ahead of the loop, so a group that is refused leaves the store untouched.
  if (groupFeeds > kMostPeriodFeedSlots) rt::Raise(rt::kSubscriptOutOfRange, kSource);
  // A period with fewer feeds than the group grows, for every period, as the diet dialog's OK
  // grows it; slots beyond the group's feeds are emptied, so that no feed of the period's former
  // ration stays behind the new one.
  const long slots = std::max(groupFeeds, FeedSlots(feeds));
  // With 3 feeds and 5 slots, slots 1 to 3 are filled and 4 and 5 are written empty. With 7 feeds
  // and 5 slots, StoreFeed grows the store at slot 6 and again at slot 7.
  for (long k = 1; k <= slots; ++k) {
    std::array<std::string, 4> item;
    if (k <= groupFeeds)
      for (long field = 1; field <= 3; ++field) item[static_cast<size_t>(field)] = group(field, k);
    // An empty cost must skip the conversion, which would turn it into "0" and leave a cost in an
    // emptied slot. The factor is the fixed 2.205 of the diet dialog, not the pound factor in the
    // model settings that RationGroupPeriodValues uses.
    if (!set.Metric && !item[3].empty()) item[3] = FeedCostFromDialog(item[3], false);
    StoreFeed(feeds, period, k, item[1], item[2], item[3]);
  }
}

std::vector<std::string> RationGroupReport(const RationGroupSet& set, int32_t g) {
  const bool metric = set.Metric;
  // Figures are printed in the file's own units; only the labels change with the units flag, and
  // nothing is converted.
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
    // A feed without a name gets no line in the report, although CopyRationGroupFeeds still copies
    // its share and cost.
    if (feeds(1, k).empty()) continue;
    int16_t left = kAlignLeft, right = kAlignRight;
    lines.push_back(PadAlign(feeds(1, k), 20, left) + "  " + FormatFixedWidth(rt::Variant(feeds(2, k)), 5, 2, right) +
                    "  " + FormatFixedWidth(rt::Variant(feeds(3, k)), 5, 2, right));
  }
  lines.push_back(std::string(35, '-'));
  return lines;
}

}  // namespace ruvx
