// Bringing a database's stored queries to the template's text where they hold a text the
// program shipped.
#include "app/allocation/TemplateQueries.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "app/growing/TemplateDatabase.h"
#include "platform/db/JetSql.h"
#include "platform/db/Template.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(std::filesystem::u8path(a), std::filesystem::u8path(b), ec);
}

// The texts of the list, by the query's name in capitals (names are compared without regard to
// letter case, as the database does). Each text is read as the template's script is: the lines
// after "-- @query Name" that are not comments, as one statement.
std::map<std::string, std::set<std::string>> EarlierTexts(const std::string& path) {
  std::map<std::string, std::set<std::string>> texts;
  std::istringstream in(db::ReadTextFile(path));
  std::string line, name, body;
  auto finish = [&] {
    if (name.empty()) return;
    const std::vector<std::string> statements = db::SplitStatements(body);
    if (statements.size() == 1) texts[rt::UpperCase(name)].insert(statements[0]);
    name.clear();
    body.clear();
  };
  while (std::getline(in, line)) {
    const std::string t = rt::Trim(line);
    if (t.rfind("-- @query ", 0) == 0) {
      finish();
      name = rt::Trim(t.substr(10));
    } else if (t.rfind("--", 0) != 0 && !name.empty()) {
      body += line + "\n";
    }
  }
  finish();
  return texts;
}

}  // namespace

std::string EarlierQueriesPath() {
  // Beside the template, or none where the program's folder cannot be named.
  const std::string templatePath = TemplateDatabasePath();
  if (templatePath.empty()) return {};
  return (std::filesystem::u8path(templatePath).parent_path() / kEarlierQueriesName).string();
}

TemplateRefresh RefreshTemplateQueries(db::Database& database, const std::string& templatePath,
                                       const std::string& earlierQueriesPath) {
  TemplateRefresh refresh;
  if (SameFile(database.path(), templatePath)) return refresh;
  // The template's texts and the shipped ones first, so that nothing is written when either
  // cannot be read whole.
  std::map<std::string, std::string> texts;
  std::map<std::string, std::set<std::string>> shipped;
  try {
    db::Database templ = db::Database::Open(templatePath, db::Database::Mode::ReadOnly);
    for (const std::string& name : templ.queryNames()) texts[name] = templ.queryText(name);
    shipped = EarlierTexts(earlierQueriesPath);
  } catch (const rt::Error&) {
    return refresh;
  }
  for (const auto& [name, text] : texts) {
    if (!database.queryExists(name)) continue;
    const std::string present = database.queryText(name);
    if (present == text) continue;
    const auto earlier = shipped.find(rt::UpperCase(name));
    if (earlier == shipped.end() || !earlier->second.count(present)) {
      refresh.left.push_back(name);
      continue;
    }
    try {
      database.storeQuery(name, text);
    } catch (const rt::Error&) {
      // The database refuses the text as things stand: a query that makes ResultTemp while
      // ResultTemp is there. It is brought up to date once the table is gone.
      continue;
    }
    ++refresh.rewritten;
  }
  return refresh;
}

TemplateRefresh RefreshTemplateQueries(db::Database& database) {
  return RefreshTemplateQueries(database, TemplateDatabasePath(), EarlierQueriesPath());
}

std::string LeftQueriesNotice(const std::string& databasePath, const TemplateRefresh& refresh) {
  static std::mutex mutex;
  static std::map<std::string, std::vector<std::string>> said;  // by database, what was said
  if (refresh.left.empty()) return {};
  std::error_code ec;
  std::filesystem::path key = std::filesystem::weakly_canonical(std::filesystem::u8path(databasePath), ec);
  if (ec) key = std::filesystem::u8path(databasePath);
  {
    std::lock_guard lock(mutex);
    auto& before = said[key.string()];
    if (before == refresh.left) return {};
    before = refresh.left;
  }
  std::string names;
  for (const std::string& name : refresh.left) names += (names.empty() ? "" : ", ") + name;
  return "Stored queries left as the database holds them (they differ from the template's): " + names + "\r\n";
}

}  // namespace ruvx
