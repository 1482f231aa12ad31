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
//   - a call of Round becomes a call of the dialect's own (kDialectRound, halves to the even
//     neighbour), but in the text of a table, view, index or trigger, which is the file's and
//     keeps the engine's round.
// The functions whose meaning differs or that SQLite lacks (Round, Nz, DateAdd, DateDiff) are
// registered on every connection by RegisterJetFunctions, none under a name the engine has, and
// so is LIKE, bounded: one call of the engine's own works on a text and a pattern for as long as
// the one times the other, where no watch is called.
#pragma once

#include <string>
#include <vector>

struct sqlite3;

namespace db {

// The name of the dialect's Round in the statements the engine is given.
inline constexpr char kDialectRound[] = "ruvx_round";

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
// followed by a time "h:mm[:ss]" with an optional AM or PM. A year of one or two digits is one
// of 1930 to 2029 ("1/1/99" is 1 January 1999). Not a date -> 3000; a date outside the years 100
// to 9999 -> 5 "Invalid procedure call or argument", as DateAdd and DateDiff.
double ParseJetDate(const std::string& text);

// The bounds of one LIKE: the pattern's length, far above the program's own patterns (2 bytes in
// the template's queries, 15 in the engine's own statements), and the work of comparing a text
// with a pattern, which grows as the length of the one times that of the other: a text of 16 MB
// may meet a pattern of 5 bytes; 100 million takes about a fifth of a second.
inline constexpr int kMostLikePatternBytes = 1000;
inline constexpr long long kMostLikeWork = 100'000'000;

// Where a function of the dialect tells the connection why a call failed, with the number the
// failure is to be raised with, just before the engine fails the statement with the same text.
class FunctionFailures {
 public:
  virtual ~FunctionFailures() = default;
  virtual void Failed(int number, const std::string& text) = 0;
};

// Registers Round (as kDialectRound, for the program's statements alone), Nz, DateAdd and DateDiff
// as the designed engine computed them, and LIKE (with
// and without ESCAPE) as the engine's own compares, within the bounds above. A call that fails
// tells `failures` (when given): a date outside the years 100 to 9999, or an unknown interval,
// with 5 (rt::kInvalidCall), a LIKE beyond its bounds with 3035 (kTooLarge).
void RegisterJetFunctions(sqlite3* handle, FunctionFailures* failures = nullptr);

}  // namespace db
