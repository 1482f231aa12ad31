// What the result grid and the group reports read of the growing/finishing window besides the
// simulation record: input texts, period lengths, check boxes and model settings, gathered by
// the window (ResultInputsOf in app/growing/frmGrow_Results.h) so that the builders here need no widget.
// Check boxes hold 0 (clear), 1 (ticked) or 2 (greyed); only 1 counts as ticked.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/runtime/Array.h"
#include "platform/runtime/DateTime.h"

namespace ruvx {

struct ResultInputs {
  std::string FirstDateText;      // InputCell(0), the first simulation date
  std::string PeriodsText;        // InputCell(5), the number of growth periods
  rt::Array<int32_t> PeriodDays;  // the window's period lengths, 1 to the period count
  rt::DoubleArray ModelSettings;  // 0 to 18; 15 to 17 are the unit factors
  bool Metric = true;             // the window's own units when the results are written
  std::array<int, 5> Check7{};    // end points: Select, low Choice, YG, background lot, sale SBW
  std::array<int, 2> Check14{};   // -30 d and +30 d from the predicted Select / low Choice day
  int CarcassBasis = 0;           // Check6(0) "Profits/costs are on carcass basis ?"
  int Check3 = 0;                 // "Compute carcass discounts ?": the carcass-weight discount
  int Check4 = 0;                 // "Compute yield grade discounts ?": the yield-grade discount
  double FirstSimulationDate = 0;  // date serial; SetResults sets it, the summary reads it
  rt::DateTime Now = rt::DateTime::Now();  // the stamp of the report titles
};

inline bool Ticked(int checkValue) { return checkValue == 1; }

}  // namespace ruvx
