// Bringing a database's kept stored queries to the template's text.
#include "app/allocation/TemplateQueries.h"

#include <filesystem>
#include <map>
#include <optional>

#include "app/allocation/ResultViews.h"
#include "app/growing/TemplateDatabase.h"
#include "platform/runtime/Error.h"

namespace ruvx {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(std::filesystem::u8path(a), std::filesystem::u8path(b), ec);
}

}  // namespace

const std::vector<std::string>& TemplateKeptQueryNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> list{"CreateProjectionResultTemp", "CreatePerformanceResultTemp"};
    for (const std::string& view : ResultViewNames()) list.push_back(view);
    list.push_back("UpdateAFSBWUserShrunk");
    list.push_back("UpdateAFSBWUserNotShrunk");
    return list;
  }();
  return names;
}

int RefreshTemplateQueries(db::Database& database, const std::string& templatePath) {
  if (SameFile(database.path(), templatePath)) return 0;
  // The template's texts first, so that nothing is written when it cannot be read whole.
  std::map<std::string, std::string> texts;
  try {
    db::Database templ = db::Database::Open(templatePath, db::Database::Mode::ReadOnly);
    for (const std::string& name : TemplateKeptQueryNames())
      if (templ.queryExists(name)) texts[name] = templ.queryText(name);
  } catch (const rt::Error&) {
    return 0;
  }
  int rewritten = 0;
  for (const auto& [name, text] : texts) {
    if (!database.queryExists(name) || database.queryText(name) == text) continue;
    try {
      database.storeQuery(name, text);
    } catch (const rt::Error&) {
      // The database refuses the text as things stand: a query that makes ResultTemp while
      // ResultTemp is there. It is brought up to date once the table is gone.
      continue;
    }
    ++rewritten;
  }
  return rewritten;
}

int RefreshTemplateQueries(db::Database& database) { return RefreshTemplateQueries(database, TemplateDatabasePath()); }

}  // namespace ruvx
