// The exchange workbook: the exported tables written to an .xlsx file, one sheet per table
// ("Animal" ... "Pen", "Result"), row 1 the field names with each field's description as the
// cell's comment, one record per row from row 2, the output columns coloured or hidden, panes
// frozen and a plain table format. The workbook import reads it back.
//
// The file is written whole into a scratch file beside it and only moved over the chosen path
// once complete (rt::SafeFile), so a failing or killed export leaves an existing workbook as it
// was; a link keeps pointing at the workbook, and a workbook the user may not write is refused.
// In an existing workbook only the sheets of the seven names are replaced; every other part of
// it stays byte for byte (WorkbookMerge.h). A file that is no workbook is refused and left as
// it is. Texts are written as the UTF-8 any reader takes: a text that is not UTF-8 is read as
// the 8-bit text the documents keep, and what XML cannot hold is escaped as the import reads it.
#pragma once

#include <string>
#include <vector>

#include "app/exchange/ExchangeTables.h"
#include "platform/db/Database.h"

namespace ruvx {

// The output fields of a table's sheet (numbers from 0): the fields the simulation computes.
bool IsOutputField(int table, int field);
// The freeze cell's column, from 0 (row 2 is always the first scrolling row).
int FreezeColumn(int table);

// The sheet names this program owns in a workbook, replaced by every export.
const std::vector<std::string>& ExchangeSheetNames();

// Writes the workbook at `path` from the open database; the records written per table. A
// database without calculated results leaves the Result sheet out and says so in `note`.
// Failures raise rt::Error (database, file, a field without a description, a workbook that
// cannot take the sheets) and leave `path` untouched.
ExportCounts ExportWorkbook(db::Database& database, const std::string& path, const ExportOptions& options,
                            const ExportProgress& progress, std::string* note = nullptr);

}  // namespace ruvx
