// Building a database from its scripts: the tables (with the Description of each field taken
// from the comment on the field's line) and the stored queries. The build makes the template
// database Default.MDB this way, and tests make their fixtures from the same scripts.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace db {

struct FieldNote {
  std::string table;
  std::string field;
  std::string description;
};

// The fields of the CREATE TABLE statements of a schema script whose line carries a comment
// "-- text" after the field's definition.
std::vector<FieldNote> FieldDescriptionsOf(const std::string& schema);

// The stored queries of a query script: each statement follows a line "-- @query Name";
// other comment lines are notes. A name twice, or a query without a statement -> 3000.
std::vector<std::pair<std::string, std::string>> QueriesOf(const std::string& script);

// Makes the database `path` (an existing file -> 3204) from the two scripts, all or nothing:
// on any failure the file is removed again and the error passed on.
void BuildDatabase(const std::string& path, const std::string& schema, const std::string& queries);

// The bytes of a file, read only when the name holds a regular file: a pipe, a folder or a device
// -> 75, a file that cannot be opened -> 53, one that fails while it is read -> 57.
std::string ReadTextFile(const std::string& path);

}  // namespace db
