// A small simulation record for the result tests: a steady gain of 1 kg/d from 300 kg, carcass
// 180 kg + 0.5 kg/d, 8 kg/d of dry matter at 0.25 $/kg, 100 animals, over days 0 to `days`.
#pragma once

#include "app/results/ResultInputs.h"
#include "app/shell/ProgramState.h"
#include "platform/runtime/DateTime.h"

namespace ruvx::fixture {

inline SimulationRecord SteadyRecord(int days) {
  SimulationRecord r;
  r.SimulationDays = days;
  r.SizeDailySeries();
  r.DailyHideAdj.redim(0, days);
  for (int d = 0; d <= days; ++d) {
    r.DailySBW(d) = 300 + d;
    r.DailyCW(d) = 180 + 0.5 * d;
    r.DailyDMI(d) = 8;
    r.DailyDietCost(d) = 0.25;
    r.DailyAnimals(d) = 100;
    r.DailyCWP(d) = 62;
    r.DailyYG(d) = 2.5;
  }
  r.InitialSBW = 300;
  return r;
}

// Model settings with the usual unit factors: 0.4536 kg/lb, 2.54 cm/in, 1.609344 km/mi.
inline rt::DoubleArray UnitSettings() {
  rt::DoubleArray s(0, 18);
  s(15) = 0.4536;
  s(16) = 2.54;
  s(17) = 1.609344;
  s(18) = 0.05;
  return s;
}

inline ResultInputs BasicInputs() {
  ResultInputs in;
  in.FirstDateText = "Mar/01/2024";
  in.PeriodsText = "3";
  in.PeriodDays = rt::Array<int32_t>(0, 3);
  in.PeriodDays(1) = 61;  // 60 entered, lengthened by the run's day 0
  in.PeriodDays(2) = 90;
  in.PeriodDays(3) = 50;
  in.ModelSettings = UnitSettings();
  in.FirstSimulationDate = rt::DateTime::FromParts(2024, 3, 1).serial();
  in.Now = rt::DateTime::FromParts(2024, 3, 5, 14, 7);
  return in;
}

}  // namespace ruvx::fixture
