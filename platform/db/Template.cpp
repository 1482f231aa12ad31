// Building a database from its schema and query scripts.
#include "platform/db/Template.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/db/Database.h"
#include "platform/db/JetSql.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/SafeFile.h"
#include "platform/runtime/Text.h"

namespace db {

// Works line by line with `table` as its state: set by a CREATE TABLE line, cleared by a line that
// starts with ")". Notes are taken only in between, so a field must stand on one line with its
// comment.
std::vector<FieldNote> FieldDescriptionsOf(const std::string& schema) {
  std::vector<FieldNote> notes;
  std::istringstream in(schema);
  std::string line, table;
  while (std::getline(in, line)) {
    std::string t = rt::Trim(line);
    if (rt::UpperCase(t).rfind("CREATE TABLE ", 0) == 0) {
      std::string rest = rt::Trim(t.substr(13));
      table = rest.substr(0, rest.find_first_of(" (\t"));
      continue;
    }
    if (table.empty()) continue;
    if (t.rfind(")", 0) == 0) {
      table.clear();
      continue;
    }
    size_t comment = t.find("--");
    // A comment at position 0 makes the whole line a note, with no field to describe.
    if (comment == std::string::npos || comment == 0) continue;
    std::string field;
    // In "[Two Words] DOUBLE" the bracket closes at 10, so nine characters from position 1 give
    // "Two Words".
    if (t[0] == '[') field = t.substr(1, t.find(']') - 1);
    else field = t.substr(0, t.find_first_of(" \t"));
    notes.push_back({table, field, rt::Trim(t.substr(comment + 2))});
  }
  return notes;
}

std::vector<std::pair<std::string, std::string>> QueriesOf(const std::string& script) {
  std::vector<std::pair<std::string, std::string>> queries;
  std::set<std::string> seen;
  std::istringstream in(script);
  std::string line, name, text;
  // Closes the open block. Each "-- @query" header calls it for the block before, and the call
  // after the loop closes the last one; with no block open it does nothing.
  auto finish = [&]() {
    if (name.empty()) return;
    std::vector<std::string> statements = SplitStatements(text);
    if (statements.size() != 1)
      rt::Raise(kEngineError, kErrorSource, "The stored query '" + name + "' must hold exactly one statement");
    queries.emplace_back(name, statements[0]);
    name.clear();
    text.clear();
  };
  while (std::getline(in, line)) {
    std::string t = rt::Trim(line);
    if (t.rfind("-- @query ", 0) == 0) {
      finish();
      name = rt::Trim(t.substr(10));
      // Compared in upper case, so "A" and "a" are the same name.
      if (!seen.insert(rt::UpperCase(name)).second)
        rt::Raise(kEngineError, kErrorSource, "The stored query '" + name + "' is given twice");
    } else if (t.rfind("--", 0) != 0 && !name.empty()) {
      text += line + "\n";
    }
  }
  finish();
  return queries;
}

void BuildDatabase(const std::string& path, const std::string& schema, const std::string& queries) {
  // Stands outside the try: when the path already exists, Create raises and the existing file is
  // not removed.
  Database d = Database::Create(path);
  try {
    d.execute("BEGIN");
    // Tables come first, since the descriptions name their fields.
    for (const std::string& statement : SplitStatements(schema)) d.execute(statement);
    for (const FieldNote& note : FieldDescriptionsOf(schema))
      d.setFieldDescription(note.table, note.field, note.description);
    for (const auto& [name, sql] : QueriesOf(queries)) d.storeQuery(name, sql);
    d.execute("COMMIT");
    d.close();
  } catch (...) {
    d.close();
    // With an error code the removal does not throw, so the error passed on is the one that
    // stopped the build.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    throw;
  }
}

std::string ReadTextFile(const std::string& path) {
  // Only a file is read: a pipe would keep the read waiting, a device might never end.
  const int fd = rt::OpenRegularFile(path, O_RDONLY);
  if (fd < 0 && errno == EINVAL)
    rt::Raise(rt::kPathFileAccess, kErrorSource, rt::NotAFile(path));
  if (fd < 0) rt::Raise(53, kErrorSource, "File not found: '" + path + "'");
  std::string text;
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // Kept before close, which may change errno; 0 means the end of the file.
      const int error = n < 0 ? errno : 0;
      ::close(fd);
      if (error)
        rt::Raise(57, kErrorSource, "Device I/O error: '" + path + "' (" + std::strerror(error) + ")");
      return text;
    }
    text.append(buffer, static_cast<size_t>(n));
  }
}

}  // namespace db
