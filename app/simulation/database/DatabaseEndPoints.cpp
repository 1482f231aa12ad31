/*
 * Scans the daily series once, storing in the record the day each limit is first seen to hold.
 */
#include "app/simulation/database/DatabaseEndPoints.h"

#include "app/shell/ProgramState.h"

namespace ruvx {

void FindDatabaseEndPoints(SimulationRecord& ctx, int32_t lastDay, bool useCI, double fatThreshold) {
  auto& day = ctx.EndPointDay;
  const double select = (1 - 0.0786) * ctx.CurrentAFSBW;
  for (int32_t d = 0; d <= lastDay; ++d) {
    const double sbw = ctx.DailySBW(d);
    // Since 0 also means not reached, a limit met on day 0 is taken again on day 1.
    if (day(1) == 0 && sbw >= select) {
      day(1) = d;
    } else if (day(2) == 0 && sbw >= ctx.CurrentAFSBW) {
      day(2) = d;
    } else if (day(3) == 0) {
      // A failed test here still uses up the day, so the sale weight waits until day(3) is set.
      if (useCI ? ctx.DailyEBF(d) >= fatThreshold : ctx.DailyYG(d) >= ctx.DesiredYG) day(3) = d;
    } else if (day(5) == 0 && sbw >= ctx.DesiredSaleSBW) {
      day(5) = d;
    }
  }
}

}  // namespace ruvx
