// The text export file: per exported table a quoted title line ("***** Animal *****"), a line
// of the quoted field names and one line per record, every item followed by a comma, written
// as the program's sequential files write items. A quote inside a text is doubled, so that the
// program's sequential reader and any CSV reader (RFC 4180) read each text back whole.
#pragma once

#include <string>

#include "app/exchange/ExchangeTables.h"
#include "platform/db/Database.h"
#include "platform/runtime/Variant.h"

namespace ruvx {

// One value as an item of the file (without its comma); a Null is replaced by the field's
// type: a quoted blank for a text, an empty item for anything else (a number, a date).
std::string TextItem(const rt::Variant& value, db::FieldType type);
// A text in quotes, each quote inside it doubled.
std::string QuotedItem(const std::string& text);

// Writes the file at `path` from the open database; the records written per table. The file is
// written whole beside `path` and replaces it only when complete (rt::SafeFile): a link keeps
// pointing at the file, and a file the user may not write is refused. A database without
// calculated results leaves the Result section out and says so in `note`. Failures raise
// rt::Error and leave `path` as it was: nothing of a failed export is kept.
ExportCounts ExportText(db::Database& database, const std::string& path, const ExportOptions& options,
                        const ExportProgress& progress, std::string* note = nullptr);

}  // namespace ruvx
