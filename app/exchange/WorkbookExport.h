// The exchange workbook: the exported tables written to an .xlsx file, one sheet per table
// ("Animal" ... "Pen", "Result"), row 1 the field names with each field's description as the
// cell's comment, one record per row from row 2, the output columns coloured or hidden, panes
// frozen and a plain table format. The workbook import reads it back.
//
// The file is written whole into a scratch file beside it and only moved over the chosen path
// once complete, so a failing export leaves an existing workbook as it was. An existing
// workbook keeps its other sheets (their values; formatting is not carried over) behind the
// written ones; its sheets of the seven names are replaced.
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

// Writes the workbook at `path` from the open database; the records written per table.
// Failures raise rt::Error (database, file, a field without a description, an overflowing
// record counter) and leave `path` untouched.
ExportCounts ExportWorkbook(db::Database& database, const std::string& path, const ExportOptions& options,
                            const ExportProgress& progress);

}  // namespace ruvx
