// The bounds of a database file's schema, measured on its text.
#include "platform/db/SchemaBounds.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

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

// White space as the engine's tokenizer knows it: a blank and the characters 0x09 to 0x0D. The
// engine takes a vertical tab (0x0B) for a blank only after another blank and refuses the text
// where one stands alone, so reading it as a blank everywhere finds every name the engine reads.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The engine reads an object's type without regard to the case of its letters: a row of the
// schema typed 'View' or 'VIEW' makes a view as 'view' does.
bool IsA(const SchemaObject& object, const char* type) { return rt::SameText(object.type, type); }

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

// A token as the engine's tokenizer reads one; blanks and comments are none.
struct Token {
  enum Kind { Word, Quoted, Literal, Punct, Other };
  Kind kind;
  std::string text;  // a word as written, the content of a quoted name or literal, the punctuation
  bool is(const char* keyword) const { return kind == Word && rt::SameText(text, keyword); }
  bool is(char punctuation) const { return kind == Punct && text[0] == punctuation; }
  // A word or a quoted name or literal: the engine takes each for a name where a name stands.
  bool naming() const { return kind == Word || kind == Quoted || kind == Literal; }
};

// The end (one past) of the quoted name or literal that starts at `i`, and its content in
// `content`; an unterminated one runs to the end.
size_t QuotedEnd(const std::string& s, size_t i, std::string& content) {
  const char close = s[i] == '[' ? ']' : s[i];
  size_t j = i + 1;
  for (; j < s.size(); ++j) {
    if (s[j] != close) {
      content += s[j];
    } else if (close != ']' && j + 1 < s.size() && s[j + 1] == close) {
      content += close;  // a doubled quote stands for itself
      ++j;
    } else {
      return j + 1;
    }
  }
  return j;
}

// The tokens of `sql`, up to its first NUL character, where the engine stops reading.
std::vector<Token> Tokens(const std::string& sql) {
  std::vector<Token> tokens;
  const size_t n = std::min(sql.size(), sql.find('\0'));
  for (size_t i = 0; i < n;) {
    const char c = sql[i];
    const unsigned char u = static_cast<unsigned char>(c);
    const char next = i + 1 < n ? sql[i + 1] : '\0';
    if (IsSpace(c)) {
      ++i;
    } else if (c == '-' && next == '-') {
      const size_t end = sql.find('\n', i);
      i = end == std::string::npos || end > n ? n : end;
    } else if (c == '/' && next == '*') {
      const size_t end = sql.find("*/", i + 2);
      i = end == std::string::npos || end > n ? n : end + 2;
    } else if (c == '(' || c == ')' || c == ',' || c == ';' ||
               (c == '.' && !std::isdigit(static_cast<unsigned char>(next)))) {
      tokens.push_back({Token::Punct, std::string(1, c)});
      ++i;
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      std::string content;
      i = std::min(QuotedEnd(sql, i, content), n);
      tokens.push_back({c == '\'' ? Token::Literal : Token::Quoted, std::move(content)});
    } else if (c == '$' || c == '@' || c == ':' || c == '#' || c == '?') {
      i = std::min(c == '?' ? i + 1 : VariableEnd(sql, i), n);
      tokens.push_back({Token::Other, ""});
    } else if ((c == 'x' || c == 'X') && next == '\'') {
      std::string blob;
      i = std::min(QuotedEnd(sql, i + 1, blob), n);
      tokens.push_back({Token::Other, ""});
    } else if (IsNameChar(u) && !std::isdigit(u)) {
      size_t j = i;
      while (j < n && IsNameChar(static_cast<unsigned char>(sql[j]))) ++j;
      tokens.push_back({Token::Word, sql.substr(i, j - i)});
      i = j;
    } else if (std::isdigit(u) || c == '.') {
      // A number, and the name characters the engine reads into it as a malformed one.
      size_t j = i + 1;
      while (j < n && (IsNameChar(static_cast<unsigned char>(sql[j])) || sql[j] == '.')) ++j;
      tokens.push_back({Token::Other, ""});
      i = j;
    } else {
      tokens.push_back({Token::Other, std::string(1, c)});
      ++i;
    }
  }
  return tokens;
}

// The names a statement reads rows of, found walking its tokens. Each level of parentheses is a
// frame: a sub-select, a group of joined tables, the arguments of a call, a list of columns.
class TableReading {
 public:
  explicit TableReading(const std::string& sql) : tokens_(Tokens(sql)) {}

  std::map<std::string, int> read() {
    frames_.assign(1, Frame{});
    for (at_ = 0; at_ < tokens_.size(); ++at_) take(tokens_[at_]);
    return found_;
  }

 private:
  // What the next token is, when it names a table: after FROM, JOIN or a comma of a FROM list
  // (where a parenthesis opens a group of joined tables or a sub-select), or after IN, UPDATE or
  // INTO (a name only).
  enum class Next { Nothing, Source, Name };
  // Where a WITH clause stands: before a name, after it (its columns, AS), before the
  // parenthesis of its select, after that select (a comma: one more).
  enum class With { None, Name, AfterName, BeforeSelect, AfterSelect };
  struct Frame {
    bool fromList = false;  // in a FROM clause of this level, or a group of joined tables
    Next next = Next::Nothing;
    With with = With::None;
    bool firstWithName = false;             // right after WITH, where RECURSIVE may stand
    std::string naming;                     // the common table expression named, before its select
    std::vector<std::string> commonTables;  // the names this level's WITH has given so far
    bool columnList = false;                // the columns of a common table expression
    bool commonSelect = false;              // the select of a common table expression
  };

  const Token* peek(size_t ahead = 1) const { return at_ + ahead < tokens_.size() ? &tokens_[at_ + ahead] : nullptr; }
  template <class What>
  bool peekIs(What what, size_t ahead = 1) const {
    const Token* t = peek(ahead);
    return t && t->is(what);
  }

  // A name one of the statement's own common table expressions gives reads that, not a view.
  bool common(const std::string& name) const {
    for (const Frame& f : frames_)
      if (std::find(f.commonTables.begin(), f.commonTables.end(), name) != f.commonTables.end()) return true;
    return false;
  }

  void open(bool group) {
    Frame inner;
    inner.fromList = group;
    inner.next = group ? Next::Source : Next::Nothing;
    frames_.push_back(std::move(inner));
  }

  void close() {
    if (frames_.size() == 1) return;  // a parenthesis that closes none: the engine refuses the text
    const bool commonSelect = frames_.back().commonSelect;
    frames_.pop_back();
    if (commonSelect && frames_.back().with == With::BeforeSelect) frames_.back().with = With::AfterSelect;
  }

  void take(const Token& t) {
    Frame& f = frames_.back();
    if (f.columnList) {
      if (t.is('(')) {
        open(false);
        frames_.back().columnList = true;
      } else if (t.is(')')) {
        close();
      }
      return;
    }
    if (f.next != Next::Nothing) {
      const Next next = std::exchange(f.next, Next::Nothing);
      if (t.naming()) {
        // "schema.name" names a table of that schema, never a common table expression.
        if (peekIs('.') && peek(2) && peek(2)->naming()) {
          at_ += 2;
          ++found_[rt::LowerCase(tokens_[at_].text)];
        } else if (const std::string name = rt::LowerCase(t.text); !common(name)) {
          ++found_[name];
        }
        return;
      }
      if (t.is('(') && next == Next::Source) {
        // A sub-select, or tables joined in parentheses.
        open(!(peekIs("SELECT") || peekIs("WITH") || peekIs("VALUES")));
        return;
      }
    }
    if (f.with != With::None && takeWith(f, t)) return;
    if (t.is('(')) {
      open(false);
    } else if (t.is(')')) {
      close();
    } else if (t.is(';')) {
      f = Frame{};  // the next statement of a trigger
    } else if (t.is(',')) {
      if (f.fromList) f.next = Next::Source;
    } else if (t.kind == Token::Word) {
      takeWord(f, t);
    }
  }

  // A token of a WITH clause; false when the clause has ended before it (or was none).
  bool takeWith(Frame& f, const Token& t) {
    switch (f.with) {
      case With::Name:
        if (f.firstWithName && t.is("RECURSIVE") && !peekIs("AS") && !peekIs('(')) {
          f.firstWithName = false;
          return true;
        }
        if (t.naming() && (peekIs("AS") || peekIs('('))) {
          f.naming = rt::LowerCase(t.text);
          f.with = With::AfterName;
          return true;
        }
        break;
      case With::AfterName:
        if (t.is('(')) {
          open(false);
          frames_.back().columnList = true;
          return true;
        }
        if (t.is("AS")) {
          f.with = With::BeforeSelect;
          return true;
        }
        break;
      case With::BeforeSelect:
        if (t.is("NOT") || t.is("MATERIALIZED")) return true;
        if (t.is('(')) {
          // The name reads the expression from here on, in its own select too, where the engine
          // refuses it as a circular reference.
          f.commonTables.push_back(f.naming);
          open(false);
          frames_.back().commonSelect = true;
          return true;
        }
        break;
      case With::AfterSelect:
        if (t.is(',')) {
          f.with = With::Name;
          f.firstWithName = false;
          return true;
        }
        break;
      case With::None:
        break;
    }
    f.with = With::None;
    return false;
  }

  void takeWord(Frame& f, const Token& t) {
    const Token* before = at_ > 0 ? &tokens_[at_ - 1] : nullptr;
    if (t.is("FROM")) {
      // "a IS [NOT] DISTINCT FROM b" compares two values.
      if (before && before->is("DISTINCT") && at_ > 1 && (tokens_[at_ - 2].is("IS") || tokens_[at_ - 2].is("NOT")))
        return;
      f.fromList = true;
      f.next = Next::Source;
    } else if (t.is("JOIN")) {
      f.next = Next::Source;
    } else if (t.is("IN") || t.is("INTO")) {
      f.next = Next::Name;
    } else if (t.is("UPDATE")) {
      if (peekIs("OR")) at_ += 2;  // UPDATE OR REPLACE ...
      f.next = Next::Name;
    } else if (t.is("WITH")) {
      if (before && before->is('.')) return;  // a column named so
      f.with = With::Name;
      f.firstWithName = true;
    } else if (t.is("WINDOW")) {
      // A word the engine takes for a name unless a window's definition follows.
      if (peek() && peek()->naming() && peekIs("AS", 2)) f.fromList = false;
    } else {
      // The words that end a FROM list; none of them can be a bare name (an alias, a column).
      static const char* const kEndingFromList[] = {"WHERE",     "GROUP",  "HAVING", "ORDER",  "LIMIT", "UNION",
                                                    "INTERSECT", "EXCEPT", "SELECT", "VALUES", "SET"};
      for (const char* ending : kEndingFromList)
        if (t.is(ending)) f.fromList = false;
    }
  }

  std::vector<Token> tokens_;
  size_t at_ = 0;
  std::vector<Frame> frames_;
  std::map<std::string, int> found_;
};

constexpr int kBeyond = 1 << 30;  // a measure past every bound

int Saturated(long long n) { return static_cast<int>(std::min<long long>(n, kBeyond)); }

// The views each view and trigger reads, and how far and how much each view reads in turn.
//
// Views reading each other in a cycle the engine refuses when it meets the cycle, but reading
// one of them may expand the others on the way: the depth counts each view of a cycle once, and
// the views read in all are counted along every path that meets no view twice.
class ViewReading {
 public:
  explicit ViewReading(const std::vector<SchemaObject>& objects) {
    for (const SchemaObject& o : objects) {
      if (!IsA(o, "view")) continue;
      index_.emplace(rt::LowerCase(o.name), static_cast<int>(views_.size()));
      views_.push_back(&o);
    }
    reads_.resize(views_.size());
    for (size_t v = 0; v < views_.size(); ++v) reads_[v] = ViewsIn(*views_[v]);
    FindCycles();
    depth_.assign(cycles_.size(), -1);
    total_.assign(views_.size(), -1);
    onPath_.assign(views_.size(), false);
  }

  int viewCount() const { return static_cast<int>(views_.size()); }
  const std::string& viewName(int v) const { return views_[static_cast<size_t>(v)]->name; }

  // The views `object` reads, each with the number of times it reads it; a view's reading of
  // itself left out (the engine refuses it before it is expanded).
  std::map<int, int> ViewsIn(const SchemaObject& object) const {
    std::map<int, int> found;
    const std::string self = rt::LowerCase(object.name);
    for (const auto& [name, times] : TablesReadIn(object.sql)) {
      auto it = index_.find(name);
      if (it != index_.end() && !(IsA(object, "view") && name == self)) found[it->second] += times;
    }
    return found;
  }

  // How many views deep the view reads (1: tables only), each view of a cycle counted once.
  int depth(int v) { return cycleDepth(cycleOf_[static_cast<size_t>(v)]); }

  // How many views reading the view expands, counting each time a view is read. Only once the
  // depth is within its bound: a cycle then holds at most that many views.
  int total(int v) {
    if (total_[v] >= 0) return total_[v];
    onPath_[v] = true;
    int walked = 0;
    const long long sum = Expand(v, walked);
    onPath_[v] = false;
    return total_[v] = Saturated(sum);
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
  // The views expanded below `v` along paths that meet no view of the path again, where the
  // engine would refuse the cycle. A view's count is kept where it does not depend on the path
  // (the view reaches no cycle), and a kept count stands for the view on any path (counted from
  // the view alone, it is no smaller). `walked` counts the views walked: past the bound, the walk
  // ends.
  long long Expand(int v, int& walked) {
    long long sum = 0;
    for (const auto& [read, times] : reads_[v]) {
      if (onPath_[read]) continue;
      long long below;
      if (total_[read] >= 0) {
        below = total_[read];
      } else {
        if (++walked > kMostViewsRead) return kBeyond;
        onPath_[read] = true;
        below = Expand(read, walked);
        onPath_[read] = false;
        if (!reachesCycle_[static_cast<size_t>(read)]) total_[read] = Saturated(below);
      }
      sum += static_cast<long long>(times) * (1 + below);
      if (sum >= kBeyond) return kBeyond;
    }
    return sum;
  }

  // The cycles of views reading each other (strongly connected components; a view in none is a
  // cycle of its own), by Tarjan's method without recursion, and the views that reach a cycle.
  void FindCycles() {
    const int n = viewCount();
    cycleOf_.assign(static_cast<size_t>(n), -1);
    std::vector<int> order(static_cast<size_t>(n), -1), low(static_cast<size_t>(n), 0), stack;
    std::vector<bool> stacked(static_cast<size_t>(n), false);
    int counter = 0;
    for (int root = 0; root < n; ++root) {
      if (order[root] >= 0) continue;
      // Each view being walked, and how far the walk through its reads has come.
      std::vector<std::pair<int, std::map<int, int>::const_iterator>> walk{{root, reads_[root].cbegin()}};
      order[root] = low[root] = counter++;
      stack.push_back(root);
      stacked[root] = true;
      while (!walk.empty()) {
        const int v = walk.back().first;
        auto& it = walk.back().second;
        if (it != reads_[v].cend()) {
          const int w = (it++)->first;
          if (order[w] < 0) {
            order[w] = low[w] = counter++;
            stack.push_back(w);
            stacked[w] = true;
            walk.push_back({w, reads_[w].cbegin()});
          } else if (stacked[w]) {
            low[v] = std::min(low[v], order[w]);
          }
          continue;
        }
        walk.pop_back();
        if (!walk.empty()) low[walk.back().first] = std::min(low[walk.back().first], low[v]);
        if (low[v] != order[v]) continue;
        const int cycle = static_cast<int>(cycles_.size());
        cycles_.emplace_back();
        for (int w = -1; w != v;) {
          w = stack.back();
          stack.pop_back();
          stacked[w] = false;
          cycleOf_[w] = cycle;
          cycles_.back().push_back(w);
        }
      }
    }
    // Each cycle is found after every cycle it reads.
    reachesCycle_.assign(static_cast<size_t>(n), false);
    for (const std::vector<int>& cycle : cycles_) {
      bool reaches = cycle.size() > 1;
      for (int v : cycle)
        for (const auto& [read, times] : reads_[v]) reaches = reaches || reachesCycle_[read];
      for (int v : cycle) reachesCycle_[v] = reaches;
    }
  }

  // The depth of a cycle: its views, and the deepest cycle any of them reads besides.
  int cycleDepth(int cycle) {
    if (depth_[cycle] >= 0) return depth_[cycle];
    int deepest = 0;
    for (int v : cycles_[cycle])
      for (const auto& [read, times] : reads_[v])
        if (cycleOf_[read] != cycle) deepest = std::max(deepest, cycleDepth(cycleOf_[read]));
    return depth_[cycle] = Saturated(static_cast<long long>(cycles_[cycle].size()) + deepest);
  }

  std::vector<const SchemaObject*> views_;
  std::unordered_map<std::string, int> index_;  // by the name in lower case
  std::vector<std::map<int, int>> reads_;
  std::vector<int> cycleOf_;              // each view's cycle
  std::vector<std::vector<int>> cycles_;  // each cycle's views; a cycle reads only cycles before it
  std::vector<bool> reachesCycle_;        // the view reads views of a cycle, its own or further on
  std::vector<int> depth_;                // by cycle
  std::vector<int> total_;                // by view
  std::vector<bool> onPath_;
};

}  // namespace

std::map<std::string, int> TablesReadIn(const std::string& sql) { return TableReading(sql).read(); }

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
      return "the " + rt::LowerCase(o.type) + " " + o.name + ", whose statement is longer than " +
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
    if (!IsA(o, "trigger")) continue;
    auto& [table, total] = triggers[rt::LowerCase(o.table)];
    table = o.table;
    total = std::min<long long>(total + reading.TotalOf(reading.ViewsIn(o)), kBeyond);
    if (total > kMostViewsRead)
      return "triggers on " + table + " that read more than " + std::to_string(kMostViewsRead) + " views in all";
  }
  return "";
}

}  // namespace db
