// The stored queries whose text the program depends on, kept as the template database holds
// them.
//
// An individual management database is a copy of the template Default.MDB as it stood when the
// database was made, and it keeps its stored queries. Where a later template changed a query
// whose text the program relies on (the re-creation of ResultTemp, the result views that read
// it, the user-input AFSBW queries), a database made earlier would go on running the old text.
// Opening a database, computing its AFSBW and allocating its feed therefore first bring every
// such query that the database holds to the template's text. A query that the database lacks
// stays missing: the program skips a missing query, and adding one would change that.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace ruvx {

// The names of the queries kept as the template holds them.
const std::vector<std::string>& TemplateKeptQueryNames();

// Rewrites each kept query that `database` holds with a text other than the template's; the
// result is the number rewritten. The template at `templatePath` is only read: a template that
// cannot be opened, or that lacks a query, leaves the database's queries as they are. A query
// whose text the database refuses as it stands keeps its old text until a later call: while
// an earlier ResultTemp is there, the statements that make ResultTemp and the views of the other
// mode are refused, and the views of its own mode, which read only the keys and groups every
// earlier ResultTemp holds too, take the new text. The allocation calls this once it has
// dropped ResultTemp. A failure to read the database's queries raises rt::Error.
int RefreshTemplateQueries(db::Database& database, const std::string& templatePath);
// The same with the program's own template, Default.MDB beside the program.
int RefreshTemplateQueries(db::Database& database);

}  // namespace ruvx
