// Bringing a database's stored queries to the template's text, and only where the text is one
// the program itself once shipped.
//
// An individual management database is a copy of the template Default.MDB as it stood when the
// database was made, and it keeps its stored queries. Where a later template changed a query,
// a database made earlier would go on running the old text. Opening a database, computing its
// AFSBW and allocating its feed therefore first bring every stored query of the template that
// the database holds to the template's text, when the database's text is one that an earlier
// template shipped (EarlierQueries.sql beside the program lists them all). Any other text was
// written by the user, and the program only runs stored queries by name: it stays as it is,
// and the log says so. A query that the database lacks stays missing: the program skips a
// missing query, and adding one would change that.
#pragma once

#include <string>
#include <vector>

#include "platform/db/Database.h"

namespace ruvx {

// The file beside the program that lists every text the template has shipped.
inline constexpr char kEarlierQueriesName[] = "EarlierQueries.sql";
std::string EarlierQueriesPath();

struct TemplateRefresh {
  int rewritten = 0;               // queries brought to the template's text
  std::vector<std::string> left;   // queries whose text is the user's own, by name
};

// Brings each stored query of the template at `templatePath` that `database` holds with an
// earlier template's text (as `earlierQueriesPath` lists them) to the template's text. The
// template and the list are only read: when either cannot be read, nothing is changed and
// nothing is reported. A query whose text the database refuses as it stands keeps its old
// text until a later call: while an earlier ResultTemp is there, the statements that make
// ResultTemp and the views of the other mode are refused, and the views of its own mode,
// which read only the keys and groups every earlier ResultTemp holds too, take the new text.
// The allocation calls this once it has dropped ResultTemp. A failure to read the database's
// queries raises rt::Error.
TemplateRefresh RefreshTemplateQueries(db::Database& database, const std::string& templatePath,
                                       const std::string& earlierQueriesPath);
// The same with the program's own template, Default.MDB beside the program, and its list.
TemplateRefresh RefreshTemplateQueries(db::Database& database);

// The log's line naming the queries a refresh left as the user wrote them, CR LF ended; empty
// when it left none, or when this running program has said the same of the same database
// already (every open, allocation and AFSBW computation refreshes, the log says it once).
std::string LeftQueriesNotice(const std::string& databasePath, const TemplateRefresh& refresh);

}  // namespace ruvx
