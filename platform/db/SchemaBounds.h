// The bounds of a database file's schema (Database.h): how many objects, how much text, and how
// far its views read other views. The engine reads the whole schema when a file is first used,
// and expands every view a statement reads into the views it reads in turn while it prepares
// the statement; neither calls the statement watch, so a schema beyond these bounds is refused
// before the engine does either.
//
// Which views a view or a trigger reads is read from its text here, before the engine may be
// given it: every name the text holds counts, bare or quoted, also in a comment or a literal, so
// that a view is never read where the engine would read one; a name counted where the engine
// reads none makes the measure larger, never smaller.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace db {

// A table, view, index or trigger, as the schema table lists it.
struct SchemaObject {
  std::string type;  // "table", "view", "index" or "trigger"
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

// The names `sql` may refer to, in lower case (the engine compares names without regard to the
// case of the letters A to Z), each with the most times it may refer to it: the runs of the
// characters a bare name is made of, and the contents of its quoted names and literals, each
// counted on its own (a quoted name is a run of such characters too, or the only way to name a
// name of other characters), and the larger count taken.
std::map<std::string, int> NamesIn(const std::string& sql);

}  // namespace db
