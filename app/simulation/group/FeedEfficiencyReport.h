// The adjusted feed-efficiency report of a group run: days, intake, weights, gain and feed
// conversion on shrunk-body and carcass basis while the group passes from 50 to 100 % of its
// adjusted final shrunk weight in steps of 10 %, as lines of fixed-width text.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Array.h"

namespace ruvx {

struct SimulationRecord;

// The report's lines, without line ends. `stamp` is the date and time of the title
// ("mmm/dd/yyyy hh:mm"); `settings` the window's ModelSettings, for English units.
std::vector<std::string> FeedEfficiencyReportLines(const SimulationRecord& ctx, bool metric,
                                                   const rt::DoubleArray& settings, const std::string& stamp);

}  // namespace ruvx
