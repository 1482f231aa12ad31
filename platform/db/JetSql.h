// The one place where the SQL dialect of the designed database engine meets SQLite.
//
// Statements of the program, of its users and of the stored queries are written the way the
// designed engine read them. Most of that dialect SQLite reads as it is ([bracketed names],
// True and False, IIf); what it reads differently is rewritten here, token by token, never
// inside a text literal or a comment:
//   - `&` joins texts: it becomes `||` (SQLite would take it as a bitwise and);
//   - #date# literals become date serial numbers (days from 1899-12-30, the platform's dates;
//     date fields hold these numbers, so date arithmetic is plain arithmetic);
//   - a leading "PARAMETERS name type, ...;" clause is dropped and every use of a declared name
//     (bare or in brackets, not after a ".") becomes the bound parameter `:name`.
// The functions whose meaning differs or that SQLite lacks (Round with halves to even, Nz,
// DateAdd, DateDiff) are registered on every connection by RegisterJetFunctions.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace db {

struct JetStatement {
  std::string sql;                      // SQLite's form
  std::vector<std::string> parameters;  // the names the PARAMETERS clause declared, in order
};

// Translates one statement. A malformed date literal or PARAMETERS clause -> 3000.
JetStatement TranslateJetSql(const std::string& text);

// Splits a script into its statements at the semicolons that stand outside literals, names
// and comments; empty statements are dropped and each statement is trimmed.
std::vector<std::string> SplitStatements(const std::string& script);

// A date serial number from a date literal's text: "m/d/yyyy" or "yyyy-mm-dd", optionally
// followed by a time "h:mm[:ss]" with an optional AM or PM. Not a date -> 3000.
double ParseJetDate(const std::string& text);

// Registers Round, Nz, DateAdd and DateDiff as the designed engine computed them.
void RegisterJetFunctions(sqlite3* handle);

}  // namespace db
