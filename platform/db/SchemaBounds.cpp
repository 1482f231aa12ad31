// The bounds of a database file's schema, measured on its text.
#include "platform/db/SchemaBounds.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/db/Database.h"
#include "platform/runtime/Text.h"

namespace db {

namespace {

// A character of a bare name as the engine reads one: ASCII letters and digits, '_', '$', and
// every byte of a multi-byte character.
bool IsNameChar(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
         c >= 0x80;
}

// White space as the engine's tokenizer knows it.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

// The end (one past) of the variable that starts at `i` ("$a", ":a", "@a", "#a"), read as the
// engine reads one: its "(...)" and "::" forms may hold a quote that starts nothing.
size_t VariableEnd(const std::string& s, size_t i) {
  size_t j = i + 1;
  int length = 0;
  while (j < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[j]);
    if (IsNameChar(c)) {
      ++length;
      ++j;
    } else if (c == '(' && length > 0) {
      while (j < s.size() && s[j] != ')' && !IsSpace(s[j])) ++j;
      return j < s.size() && s[j] == ')' ? j + 1 : j;
    } else if (c == ':' && j + 1 < s.size() && s[j + 1] == ':') {
      j += 2;
    } else {
      break;
    }
  }
  return j;
}

constexpr int kBeyond = 1 << 30;  // a measure past every bound, also for views that read themselves

// The views each view and trigger reads, and how far and how much each view reads in turn.
class ViewReading {
 public:
  explicit ViewReading(const std::vector<SchemaObject>& objects) {
    for (const SchemaObject& o : objects) {
      if (o.type != "view") continue;
      index_.emplace(rt::LowerCase(o.name), static_cast<int>(views_.size()));
      views_.push_back(&o);
    }
    reads_.resize(views_.size());
    for (size_t v = 0; v < views_.size(); ++v) reads_[v] = ViewsIn(*views_[v]);
    depth_.assign(views_.size(), -1);
    total_.assign(views_.size(), -1);
    visiting_.assign(views_.size(), false);
  }

  int viewCount() const { return static_cast<int>(views_.size()); }
  const std::string& viewName(int v) const { return views_[static_cast<size_t>(v)]->name; }

  // The views `object` names, each with the number of times it names it; itself left out (a
  // view that truly reads itself is refused by the engine before it is expanded).
  std::map<int, int> ViewsIn(const SchemaObject& object) const {
    std::map<int, int> found;
    const std::string self = rt::LowerCase(object.name);
    for (const auto& [name, times] : NamesIn(object.sql)) {
      auto it = index_.find(name);
      if (it != index_.end() && !(object.type == "view" && name == self)) found[it->second] += times;
    }
    return found;
  }

  // How many views deep the view reads (1: tables only).
  int depth(int v) {
    if (depth_[v] >= 0) return depth_[v];
    if (visiting_[v]) return kBeyond;
    visiting_[v] = true;
    int deepest = 1;
    for (const auto& [read, times] : reads_[v]) deepest = std::max(deepest, Saturated(1LL + depth(read)));
    visiting_[v] = false;
    return depth_[v] = deepest;
  }

  // How many views reading the view expands, counting each time a view is read.
  int total(int v) {
    if (total_[v] >= 0) return total_[v];
    if (visiting_[v]) return kBeyond;
    visiting_[v] = true;
    total_[v] = Saturated(TotalOf(reads_[v]));
    visiting_[v] = false;
    return total_[v];
  }

  // The views expanded for the views in `reads`.
  long long TotalOf(const std::map<int, int>& reads) {
    long long sum = 0;
    for (const auto& [read, times] : reads) {
      sum += static_cast<long long>(times) * (1LL + total(read));
      if (sum >= kBeyond) return kBeyond;
    }
    return sum;
  }

 private:
  static int Saturated(long long n) { return static_cast<int>(std::min<long long>(n, kBeyond)); }

  std::vector<const SchemaObject*> views_;
  std::unordered_map<std::string, int> index_;  // by the name in lower case
  std::vector<std::map<int, int>> reads_;
  std::vector<int> depth_, total_;
  std::vector<bool> visiting_;
};

}  // namespace

std::map<std::string, int> NamesIn(const std::string& sql) {
  std::map<std::string, int> bare, quoted;
  const size_t n = sql.size();
  // Bare names, wherever they stand: a quote the engine reads otherwise than here hides none.
  for (size_t i = 0; i < n;) {
    if (!IsNameChar(static_cast<unsigned char>(sql[i]))) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && IsNameChar(static_cast<unsigned char>(sql[j]))) ++j;
    ++bare[rt::LowerCase(sql.substr(i, j - i))];
    i = j;
  }
  // Quoted names and literals, read as the engine's tokenizer reads them.
  for (size_t i = 0; i < n;) {
    const char c = sql[i];
    if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      const size_t end = sql.find('\n', i);
      i = end == std::string::npos ? n : end + 1;
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string::npos ? n : end + 2;
    } else if (c == '$' || c == '@' || c == ':' || c == '#') {
      i = VariableEnd(sql, i);
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const char close = c == '[' ? ']' : c;
      std::string content;
      size_t j = i + 1;
      for (; j < n; ++j) {
        if (sql[j] != close) {
          content += sql[j];
        } else if (close != ']' && j + 1 < n && sql[j + 1] == close) {
          content += close;  // a doubled quote stands for itself
          ++j;
        } else {
          break;
        }
      }
      ++quoted[rt::LowerCase(content)];
      i = j + 1;
    } else {
      ++i;
    }
  }
  for (const auto& [name, times] : quoted) bare[name] = std::max(bare[name], times);
  return bare;
}

std::string MoreObjectsThanBound() {
  return "more than " + std::to_string(kMostSchemaObjects) + " tables, views, indexes and triggers";
}

std::string MoreTextThanBound() {
  return "more than " + std::to_string(kMostSchemaBytes / (1024 * 1024)) +
         " MB of statements making its tables, views, indexes and triggers";
}

std::string SchemaBeyondBounds(const std::vector<SchemaObject>& objects) {
  if (objects.size() > static_cast<size_t>(kMostSchemaObjects)) return MoreObjectsThanBound();
  int64_t bytes = 0;
  for (const SchemaObject& o : objects) bytes += static_cast<int64_t>(o.sql.size());
  if (bytes > kMostSchemaBytes) return MoreTextThanBound();
  for (const SchemaObject& o : objects)
    if (o.sql.size() > static_cast<size_t>(kMostStatementBytes))
      return "the " + o.type + " " + o.name + ", whose statement is longer than " +
             std::to_string(kMostStatementBytes / 1024) + " KB";
  ViewReading reading(objects);
  for (int v = 0; v < reading.viewCount(); ++v) {
    if (reading.depth(v) > kMostViewDepth)
      return "the view " + reading.viewName(v) + ", which reads views more than " + std::to_string(kMostViewDepth) +
             " deep (views on views)";
    if (reading.total(v) > kMostViewsRead)
      return "the view " + reading.viewName(v) + ", which reads more than " + std::to_string(kMostViewsRead) +
             " views in all through other views";
  }
  // A statement that writes a table prepares every trigger of the table with it.
  std::map<std::string, std::pair<std::string, long long>> triggers;  // by table in lower case: its name, the views
  for (const SchemaObject& o : objects) {
    if (o.type != "trigger") continue;
    auto& [table, total] = triggers[rt::LowerCase(o.table)];
    table = o.table;
    total = std::min<long long>(total + reading.TotalOf(reading.ViewsIn(o)), kBeyond);
    if (total > kMostViewsRead)
      return "triggers on " + table + " that read more than " + std::to_string(kMostViewsRead) + " views in all";
  }
  return "";
}

}  // namespace db
