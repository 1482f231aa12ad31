// The bounds of a database file's schema (Database.h): how many objects, how much text, how far
// its views read other views, and what one step of its tables' and indexes' own expressions may
// take. The engine reads the whole schema when a file is first used,
// and expands every view a statement reads into the views it reads in turn while it prepares
// the statement; neither calls the statement watch, so a schema beyond these bounds is refused
// before the engine does either.
//
// Which views a view or a trigger reads is read from its text here, before the engine may be
// given it, token by token as the engine's tokenizer reads them: a name counts where it stands
// as a table the statement reads rows of (after FROM, JOIN, a comma of a FROM list, IN, UPDATE
// and INTO, in sub-selects as well), and not in a comment, a literal, a column or an alias, nor
// where a common table expression of the statement takes the name. Where the text could be read
// either way, the name counts: the measure may come out larger than the engine's work, never
// smaller. A view that reads itself, directly or through others, the engine refuses when it is
// used; it is measured as if each view of such a cycle were read once on the way.
//
// A table's CHECK constraints, DEFAULTs and generated columns, and the expressions and WHERE of
// its indexes, are the file's own code as well: the engine evaluates them for every row it writes
// (a generated column that is not stored, for every row it reads), with its own functions, where
// the program is not asked and the watch is not called within a function. They are read from the
// same tokens, as the engine's parser reads an expression, and measured on the longest values a
// row may hold (kMostValueBytes each), as the program's LIKE is bounded: a function that looks
// for a pattern in a text (glob, instr, replace, trim with two arguments) takes its text's length
// times its pattern's; a value kept in the file for each row (a DEFAULT, a stored generated
// column, an index's expression) may hold at most kMostSchemaValueBytes of its own (zeroblob(n),
// printf's widths, a long text) and at most kMostSchemaGrowth times a value of the row (hex,
// quote, replace); and all of a table's together, searches and the values they make on the way
// included, go through at most kMostSchemaWork bytes for one row. A value made only to be read
// (a generated column that is not stored) is bounded as every value a reader takes. A function the
// measure does not know is refused.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

namespace db {

// A table, view, index or trigger, as the schema table lists it.
struct SchemaObject {
  std::string type;  // "table", "view", "index" or "trigger", in any letter case
  std::string name;
  std::string table;  // the table an index or a trigger belongs to
  std::string sql;    // the statement that makes it; "" for the engine's own indexes
};

// What of `objects` passes a bound, in words that follow "holds" or "holding": "more than 2000
// tables, views, indexes and triggers", "the view V, which reads views more than 32 deep (views
// on views)", ...; "" when all stay within them.
std::string SchemaBeyondBounds(const std::vector<SchemaObject>& objects);
// The words for more objects, or more text, than the bounds.
std::string MoreObjectsThanBound();
std::string MoreTextThanBound();

// The functions `sql` calls, by name in lower case, each with the numbers of arguments its calls
// give it ("count(*)" one). A name before its parenthesis that names a table, a type or a common
// table expression is no call; where the text could be read either way, it counts.
std::map<std::string, std::set<int>> FunctionCallsIn(const std::string& sql);

// What of the expressions of the table or index the statement `sql` makes (or of the column it
// adds) passes the bounds of one step, in words that follow "would make"; "" for none, or for a
// statement that makes neither. Measured before the engine evaluates them for the rows there are.
std::string StatementExpressionsBeyondBounds(const std::string& sql);

// The names `sql` reads rows of as tables or views, in lower case (the engine compares names
// without regard to the case of the letters A to Z), each with the number of times it reads
// them; a name qualified by its schema ("main.Pen") is counted by its own name.
std::map<std::string, int> TablesReadIn(const std::string& sql);

}  // namespace db
