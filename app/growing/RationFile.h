// The ration-information file (extension Lst) that the outside ration-formulation program QORDA
// writes, and the option /F'<file>' by which the program is started with one. This program only
// reads the file, item by item, however its items are laid out on lines: the group count, the
// feed count and the units flag; ten items per group (name, code, days, animals, diet cost,
// relative DMI, ME, BCS, activity, hide code); the feed names; then for each group each feed's %
// as dry matter and cost. A file is used whole or not at all: items missing or left over, or a
// figure that is no number or lies outside its range, refuse it in words naming the item.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "app/growing/PeriodGrid.h"
#include "platform/runtime/Array.h"

namespace ruvx {

// Order of the eight figures of a group in the file and in RationGroupSet::Values.
enum RationGroupValue : int {
  kGroupDays = 0,
  kGroupAnimals,
  kGroupDietCost,
  kGroupRelativeDMI,
  kGroupME,
  kGroupBCS,
  kGroupActivity,
  kGroupHideCode,
};

// At most this many groups fit the feed table (group indices 0 to 15).
inline constexpr int32_t kMaxRationGroups = 15;

// One file's ration groups. Index 0 of groups and feeds is never used.
struct RationGroupSet {
  bool Metric = false;                            // QORDAMetric
  rt::Array<std::string> GroupNames;              // QORDAGroupNames, 0 to G
  rt::Array<std::string> GroupCodes;              // QORDAGroupCodes, 0 to G
  std::array<rt::DoubleArray, 8> GroupValues;     // QORDAGroupValues, each 0 to G
  // QORDAGroupFeeds[group](field, feed): groups 1 to G of the file, fields 0 to 3 (1 name,
  // 2 % as DM, 3 cost), feeds 0 to F; the other groups have no elements.
  std::array<rt::Array<std::string>, 16> GroupFeeds;
};

// Reads the file into `set`, replacing it only when the whole file holds what it should.
// `groupCount` and `feedCount` get G and F as soon as both are read. False after any error, with
// words in `fault` that name the item and its line: a missing file, a count that is not a
// number, more than 15 groups, a file that ends before its last item, a figure that is no number
// or out of its range (BCS 1 to 9, hide code 1 to 3, % as DM 0 to 100, every other figure 0 or
// more), an item left over.
bool ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, RationGroupSet& set,
                   std::string& fault);
bool ReadQORDAInfo(const std::string& path, int32_t& groupCount, int32_t& feedCount, RationGroupSet& set);

// Says that the ration-information file a document names is not found: "The QORDA information
// file '" + path + "' was not found."
std::string RationFileNotFound(const std::string& path);

// The file name carried by the option /F'<name>' (exact case), or "" when there is none or its
// closing apostrophe is missing.
std::string GetQORDAFileNameFromCommand(const std::string& commandLine);

// The texts of period grid columns 1 to 8 for group g: days, animals, BCS, activity, hide code,
// relative DMI, ME and diet cost, in the file's units.
std::array<std::string, 8> RationGroupPeriodCells(const RationGroupSet& set, int32_t g);

// The same eight values as numbers in the units of a window (`metricWindow`): ME and the diet
// cost, per kg or per lb of dry matter as the file's units flag says, are converted into the
// window's by the pound factor of `settings` (ModelSettings), kept whole.
std::array<double, 8> RationGroupPeriodValues(const RationGroupSet& set, int32_t g, bool metricWindow,
                                              const rt::DoubleArray& settings);

// The number of feeds group g brings into a period.
long RationGroupFeedCount(const RationGroupSet& set, int32_t g);

// Copies every feed of group g into `period` of `feeds`, slot k from feed k, growing the slots of
// every period as the diet dialog grows them when the group has more feeds than the periods have
// slots (kMostPeriodFeedSlots at most: a group of more feeds raises 9 and copies nothing). Slots
// beyond the group's feeds are emptied. A period keeps its feed costs in $ per kg: the costs of
// an English file are converted as the diet dialog converts a cost typed in $ per lb.
void CopyRationGroupFeeds(const RationGroupSet& set, int32_t g, PeriodFeedStore& feeds, int period);

// The report of group g shown in the information window, one text per line.
std::vector<std::string> RationGroupReport(const RationGroupSet& set, int32_t g);

}  // namespace ruvx
