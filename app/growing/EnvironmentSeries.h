// The weather a simulation takes from the monthly environment grid: every day gets the row of
// its calendar month, always in metric units whatever units the grid shows. The eight values,
// in the grid's column order: current temperature Tc (°C), previous temperature Tp (°C),
// relative humidity (%), hours of sunlight, wind (km/h), mud depth (cm), hair depth (cm) and
// the hair-coat code. No window here: callers pass the grid's cell texts and its units.
#pragma once

#include <cstdint>
#include <string>

#include "app/growing/EnvironmentFile.h"
#include "platform/runtime/Array.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// EnvironmentTable(month 1 to 12, value 1 to 8) from the grid's cells, converting English values
// to metric with the factors of `settings` (ModelSettings). An empty or unreadable text is a
// value not given: its entry is NaN, which GetAllEnvironmentInfo refuses for the days of its
// month. Only indices 1 to 12 and 1 to 8 are written; a table that lacks one raises 9.
void ReadAllEnvironmentInfo(const EnvironmentCells& cells, bool metric, const rt::DoubleArray& settings,
                            rt::DoubleArray& table);

// Entries 0 to `days` of the eight daily series for the days from `startDate` (a date serial) on,
// from the table's month rows; all 0 when `noEnvironment` (the table is not read then). False
// with the error's description in `errText` when a series or the table is too short, or when a
// day's month lacks a value; the entries written before keep their values.
bool GetAllEnvironmentInfo(double startDate, int32_t days, rt::DoubleArray& tc, rt::DoubleArray& tp,
                           rt::DoubleArray& rh, rt::DoubleArray& hrs, rt::DoubleArray& wind, rt::DoubleArray& mud,
                           rt::DoubleArray& hairDepth, rt::DoubleArray& hairCoatCode, const rt::DoubleArray& table,
                           bool noEnvironment, std::string& errText);

// One date's eight metric values read straight from the grid's cells. `date` must hold a date
// serial (a number); otherwise false and nothing written. All 0 with `noEnvironment`. Every cell
// is read strictly, in metric and English units alike: an empty or non-numeric text gives false
// with the error's description in `errText`. English temperatures, wind and depths are then
// converted with UnitConv.
bool GetEnvironmentInfo(const rt::Variant& date, double& tc, double& tp, double& rh, double& hrs, double& wind,
                        double& mud, double& hairDepth, double& hairCoatCode, bool noEnvironment,
                        std::string& errText, const EnvironmentCells& cells, bool metric,
                        const rt::DoubleArray& settings);

}  // namespace ruvx
