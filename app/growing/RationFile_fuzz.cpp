// Fuzz target: the ration-information file, and every text its groups give the window.
#include <cstdint>

#include "app/growing/FuzzInputFile.h"
#include "app/growing/RationFile.h"

// Takes the input bytes as a ration file and, once the reader accepts them, builds the period
// cells and report of each group, then copies its feeds into the period of the same number unless
// they exceed kMostPeriodFeedSlots.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ruvx::RationGroupSet set;
  int32_t groups = 0, feeds = 0;
  if (!ruvx::ReadQORDAInfo(ruvx::fuzz::InputFile(data, size), groups, feeds, set)) return 0;
  ruvx::PeriodFeedStore periodFeeds;
  for (auto& period : periodFeeds) period.redim(0, 3, 0, 10);
  for (int32_t g = 1; g <= groups; ++g) {
    ruvx::RationGroupPeriodCells(set, g);
    ruvx::RationGroupReport(set, g);
    if (ruvx::RationGroupFeedCount(set, g) <= ruvx::kMostPeriodFeedSlots)
      ruvx::CopyRationGroupFeeds(set, g, periodFeeds, static_cast<int>(g));
  }
  return 0;
}
