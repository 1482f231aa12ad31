// Brings a workbook package that another program wrote into the form the spreadsheet reader
// (liborcus's xlsx filter) reads in full. Spreadsheet programs write things the reader passes
// over without a word: parts named by absolute paths ("/xl/worksheets/sheet1.xml"), inline
// strings, dates as ISO 8601 texts, and formula cells whose cached results it reads only for
// some result types. So, before it reads:
//   - absolute relationship targets become relative ones;
//   - in each worksheet, an inline string, a formula's text result and an error value become
//     entries of the shared strings; an ISO 8601 date becomes its date serial number (of the
//     workbook's date system, as the sheet's other dates are); a
//     formula cell keeps its cached result and loses its formula (the import reads what the
//     spreadsheet shows, never recalculates); one without a cached result (written by a program
//     that leaves computing to the next spreadsheet that opens it) becomes an empty cell, and
//     its place is kept so that the import can say so rather than read nothing.
// Everything else is handed over as it stands.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/exchange/WorkbookPackage.h"

namespace ruvx {

// A cell's place: its row and column, from 1.
using CellPlace = std::pair<int, int>;

// The worksheet text with its cells in the reader's form, or "" when it needs no change. The
// texts that become shared strings are appended to `strings` and numbered from `base`; the
// places of formula cells without a cached result are appended to `withoutResult`. `dates1904`:
// the workbook counts its dates from 1904 (WorkbookPackage.h).
std::string NormaliseWorksheet(std::string_view xml, std::vector<std::string>& strings, size_t base,
                               std::vector<CellPlace>* withoutResult = nullptr, bool dates1904 = false);

// The package as the reader should get it, as a zip archive in memory: the parts copied as
// checked, those above changed. Raises kWorkbookError for a package that is no spreadsheet
// workbook or that holds a part the reader must not be handed. `withoutResult` gets, by sheet
// name, the places of formula cells without a cached result; `dates1904`, whether the workbook
// counts its date serials from 1904 (the reader itself does not say).
std::string PrepareWorkbookForReading(const Package& package,
                                      std::map<std::string, std::vector<CellPlace>>* withoutResult = nullptr,
                                      bool* dates1904 = nullptr);

// "2010-03-05", "2010-03-05T14:30:00", "14:30" ... as a date serial number; false when the text
// is no ISO 8601 date or time.
bool IsoDateSerial(std::string_view text, double& serial);

}  // namespace ruvx
