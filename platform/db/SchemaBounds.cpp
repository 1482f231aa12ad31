// The bounds of a database file's schema, measured on its text.
#include "platform/db/SchemaBounds.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/runtime/Format.h"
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
  enum Kind { Word, Quoted, Literal, Punct, Other, Number, Blob, Variable };
  Kind kind;
  std::string text;  // a word as written, the content of a quoted name or literal, the punctuation,
                     // a number or a blob's digits as written, an operator's character
  size_t begin = 0, end = 0;  // where it stands in the text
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
    const size_t begin = i;
    auto add = [&](Token::Kind kind, std::string text) { tokens.push_back({kind, std::move(text), begin, i}); };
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
      ++i;
      add(Token::Punct, std::string(1, c));
    } else if (c == '\'' || c == '"' || c == '`' || c == '[') {
      std::string content;
      i = std::min(QuotedEnd(sql, i, content), n);
      add(c == '\'' ? Token::Literal : Token::Quoted, std::move(content));
    } else if (c == '$' || c == '@' || c == ':' || c == '#' || c == '?') {
      i = std::min(c == '?' ? i + 1 : VariableEnd(sql, i), n);
      add(Token::Variable, "");
    } else if ((c == 'x' || c == 'X') && next == '\'') {
      std::string blob;
      i = std::min(QuotedEnd(sql, i + 1, blob), n);
      add(Token::Blob, std::move(blob));
    } else if (IsNameChar(u) && !std::isdigit(u)) {
      size_t j = i;
      while (j < n && IsNameChar(static_cast<unsigned char>(sql[j]))) ++j;
      i = j;
      add(Token::Word, sql.substr(begin, j - begin));
    } else if (std::isdigit(u) || c == '.') {
      // A number, and the name characters the engine reads into it as a malformed one; an
      // exponent's sign belongs to it.
      const bool hex = c == '0' && (next == 'x' || next == 'X');
      size_t j = i + 1;
      while (j < n && (IsNameChar(static_cast<unsigned char>(sql[j])) || sql[j] == '.' ||
                       (!hex && (sql[j] == '+' || sql[j] == '-') && (sql[j - 1] == 'e' || sql[j - 1] == 'E'))))
        ++j;
      i = j;
      add(Token::Number, sql.substr(begin, j - begin));
    } else {
      ++i;
      add(Token::Other, std::string(1, c));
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

// ---- the file's own expressions ----

// The calls `tokens` makes: a name followed by its parenthesis, but a table's or an index's name
// before its list of columns, a type's name after AS (in CAST) and a common table expression's
// name before its columns.
std::map<std::string, std::set<int>> CallsIn(const std::vector<Token>& tokens) {
  std::map<std::string, std::set<int>> calls;
  const bool makesIndex = tokens.size() > 1 && tokens[0].is("CREATE") &&
                          std::any_of(tokens.begin(), tokens.begin() + std::min<size_t>(tokens.size(), 4),
                                      [](const Token& t) { return t.is("INDEX"); });
  // Words the engine reads as such before a parenthesis, never as a function's name.
  static const std::set<std::string> kKeywords = {
      "all",    "and",      "as",       "between",   "by",       "case",      "check",     "collate",
      "constraint", "default", "distinct", "do",      "else",     "escape",    "except",    "exists",
      "filter", "following", "foreign", "from",      "generated", "glob",     "group",     "groups",
      "having", "in",       "indexed",  "intersect", "into",     "is",        "join",      "key",
      "like",   "limit",    "match",    "not",       "offset",   "on",        "or",        "order",
      "over",   "partition", "preceding", "primary", "range",    "recursive", "references", "regexp",
      "returning", "rows",  "select",   "set",       "table",    "then",      "union",     "unique",
      "update", "using",    "values",   "when",      "where",    "with"};
  for (size_t i = 0; i + 1 < tokens.size(); ++i) {
    const Token& t = tokens[i];
    if ((t.kind != Token::Word && t.kind != Token::Quoted) || !tokens[i + 1].is('(')) continue;
    if (t.kind == Token::Word && kKeywords.count(rt::LowerCase(t.text))) continue;
    if (i > 0) {
      const Token& before = tokens[i - 1];
      if (before.is('.') || before.is("INTO") || before.is("TABLE") || before.is("VIEW") || before.is("EXISTS") ||
          before.is("REFERENCES") || before.is("AS") || before.is("WITH") || (makesIndex && before.is("ON")))
        continue;
    }
    int depth = 0, arguments = 0;
    size_t j = i + 1;
    for (; j < tokens.size(); ++j) {
      if (tokens[j].is('(')) {
        ++depth;
      } else if (tokens[j].is(')')) {
        if (--depth == 0) break;
      } else if (depth == 1 && tokens[j].is(',')) {
        ++arguments;
      }
    }
    // "()" holds no argument, "(*)" one (count's), and each comma one more.
    if (i + 2 < tokens.size() && !tokens[i + 2].is(')')) ++arguments;
    calls[rt::LowerCase(t.text)].insert(arguments);
  }
  return calls;
}

// What a value of an expression may hold: bytes made of its own (literals, numbers, what a
// function makes of them), and the row's values, each as many times as it may stand in it.
struct Size {
  double made = 0;
  std::map<std::string, double> columns;  // by name in lower case

  double growth() const {
    double most = 0;
    for (const auto& [name, times] : columns) most = std::max(most, times);
    return most;
  }
  // The longest the value can be: no value passes the engine's bound.
  double worst() const {
    return std::min<double>(kMostValueBytes, made + growth() * static_cast<double>(kMostValueBytes));
  }
  bool fromTheRow() const { return growth() > 0; }
};

Size Plus(Size a, const Size& b) {
  a.made += b.made;
  for (const auto& [name, times] : b.columns) a.columns[name] += times;
  return a;
}
Size Larger(Size a, const Size& b) {
  a.made = std::max(a.made, b.made);
  for (const auto& [name, times] : b.columns) a.columns[name] = std::max(a.columns[name], times);
  return a;
}
Size Times(Size a, double factor, double extra = 0) {
  a.made = a.made * factor + extra;
  for (auto& [name, times] : a.columns) times *= factor;
  return a;
}
Size Made(double bytes) { return Size{bytes, {}}; }

// A number, a date or a short text a function gives whatever its arguments.
constexpr double kSmallValue = 128;

std::string Bytes(double n) {
  if (n >= static_cast<double>(kMostValueBytes)) return std::to_string(kMostValueBytes / (1024 * 1024)) + " MB";
  const long long whole = static_cast<long long>(n);
  return std::to_string(whole) + (whole == 1 ? " byte" : " bytes");
}

// What of the bounds of a value the file's expressions make it passes, in words following
// "which"; "" for none.
std::string BeyondValueBounds(const Size& s) {
  if (s.made > kMostSchemaValueBytes)
    return "makes values of up to " + Bytes(s.made) + " of its own (at most " + std::to_string(kMostSchemaValueBytes) +
           ")";
  if (s.growth() > kMostSchemaGrowth)
    return "makes values up to " + std::to_string(static_cast<long long>(s.growth())) +
           " times as long as a value of the row (at most " + std::to_string(kMostSchemaGrowth) + ")";
  return "";
}

// Reads one expression of a table or an index, token by token as the engine's parser reads it,
// and measures what each step of it may take: the values each function and operator makes, the
// bytes it goes through, and for a function that looks for a pattern in a text, the text's length
// times the pattern's. The first step beyond a bound is the fault, in words.
class ExpressionMeasure {
 public:
  ExpressionMeasure(const std::vector<Token>& tokens, size_t begin, size_t end, double& work)
      : t_(tokens), at_(begin), end_(end), work_(work) {}

  Size measure() {
    Size s = expression(0);
    if (at_ < end_ && fault_.empty()) cannotRead();
    return s;
  }
  const std::string& fault() const { return fault_; }

 private:
  const Token* peek(size_t ahead = 0) const { return at_ + ahead < end_ ? &t_[at_ + ahead] : nullptr; }
  template <class What>
  bool peekIs(What what, size_t ahead = 0) const {
    const Token* t = peek(ahead);
    return t && t->is(what);
  }
  bool isOther(const char* text, size_t ahead = 0) const {
    const Token* t = peek(ahead);
    return t && t->kind == Token::Other && t->text == text;
  }
  // The operator of one or two characters at the cursor ("||", "<=", "->>", ...), "" for none.
  std::string op() const {
    const Token* a = peek();
    if (!a || a->kind != Token::Other) return "";
    std::string text = a->text;
    for (size_t k = 1; k < 3; ++k) {
      const Token* next = peek(k);
      if (!next || next->kind != Token::Other || next->begin != t_[at_ + k - 1].end) break;
      const std::string longer = text + next->text;
      static const char* const kLong[] = {"||", "<=", ">=", "<>", "!=", "==", "<<", ">>", "->", "->>"};
      if (std::none_of(std::begin(kLong), std::end(kLong), [&longer](const char* o) { return longer == o; })) break;
      text = longer;
    }
    return text;
  }
  void skip(size_t tokens) { at_ = std::min(end_, at_ + tokens); }
  void expect(char punctuation) {
    if (peekIs(punctuation)) ++at_;
    else cannotRead();
  }
  void cannotRead() {
    if (fault_.empty()) fault_ = "cannot be read as an expression";
    at_ = end_;
  }
  void fail(std::string why) {
    if (fault_.empty()) fault_ = std::move(why);
    at_ = end_;
  }
  // Counts the bytes a step goes through.
  void goThrough(std::initializer_list<const Size*> values) {
    for (const Size* v : values) work_ += v->worst();
  }
  // A value a function or an operator made, which it goes through as it makes it. Where it is
  // kept in the file, its size is checked with the expression's (ExpressionsBeyondBounds).
  Size made(Size s) {
    goThrough({&s});
    return s;
  }
  // A search for the pattern `pattern` in the text `text`, which takes the one's length times
  // the other's, as LIKE does.
  void search(const Size& text, const Size& pattern, const std::string& by) {
    if (pattern.fromTheRow() || text.worst() * std::max(pattern.worst(), 1.0) > static_cast<double>(kMostSchemaWork))
      fail("calls " + by + " on a text of up to " + Bytes(text.worst()) + " with a pattern of up to " +
           Bytes(pattern.worst()) + " in one step");
    work_ += text.worst() * std::max(pattern.worst(), 1.0);
  }

  static int Precedence(const std::string& o) {
    if (o == "=" || o == "==" || o == "!=" || o == "<>") return 4;
    if (o == "<" || o == "<=" || o == ">" || o == ">=") return 5;
    if (o == "&" || o == "|" || o == "<<" || o == ">>") return 7;
    if (o == "+" || o == "-") return 8;
    if (o == "*" || o == "/" || o == "%") return 9;
    if (o == "||" || o == "->" || o == "->>") return 10;
    return -1;
  }

  Size expression(int least) {
    Size left = unary();
    while (at_ < end_ && fault_.empty()) {
      const Token& t = *peek();
      // A word the engine reads as an operator, with NOT before some of them.
      const bool negated = t.is("NOT") && (peekIs("IN", 1) || peekIs("LIKE", 1) || peekIs("GLOB", 1) ||
                                           peekIs("MATCH", 1) || peekIs("REGEXP", 1) || peekIs("BETWEEN", 1) ||
                                           peekIs("NULL", 1));
      const Token& w = negated ? *peek(1) : t;
      if (t.is("OR") || t.is("AND")) {
        const int precedence = t.is("OR") ? 1 : 2;
        if (precedence < least) break;
        ++at_;
        const Size right = expression(precedence + 1);
        goThrough({&left, &right});
        left = Made(kSmallValue);
      } else if (w.is("IS") || w.is("ISNULL") || w.is("NOTNULL") || (negated && w.is("NULL"))) {
        if (4 < least) break;
        skip(negated ? 2 : 1);
        if (w.is("IS")) {
          if (peekIs("NOT")) ++at_;
          if (peekIs("DISTINCT") && peekIs("FROM", 1)) skip(2);
          const Size right = expression(5);
          goThrough({&right});
        }
        goThrough({&left});
        left = Made(kSmallValue);
      } else if (w.is("IN")) {
        if (4 < least) break;
        skip(negated ? 2 : 1);
        if (!peekIs('(') || peekIs("SELECT", 1) || peekIs("WITH", 1) || peekIs("VALUES", 1)) {
          fail("reads a table");
          break;
        }
        ++at_;
        goThrough({&left});
        while (!peekIs(')') && fault_.empty() && at_ < end_) {
          const Size item = expression(0);
          goThrough({&item});
          if (peekIs(',')) ++at_;
          else break;
        }
        expect(')');
        left = Made(kSmallValue);
      } else if (w.is("LIKE") || w.is("GLOB") || w.is("MATCH") || w.is("REGEXP")) {
        if (4 < least) break;
        const std::string name = rt::LowerCase(w.text);
        skip(negated ? 2 : 1);
        const Size pattern = expression(5);
        if (peekIs("ESCAPE")) {
          ++at_;
          expression(6);
        }
        call(name, {pattern, left});
        left = Made(kSmallValue);
      } else if (w.is("BETWEEN")) {
        if (4 < least) break;
        skip(negated ? 2 : 1);
        const Size low = expression(5);
        if (peekIs("AND")) ++at_;
        else cannotRead();
        const Size high = expression(5);
        goThrough({&left, &low, &left, &high});
        left = Made(kSmallValue);
      } else if (t.is("COLLATE")) {
        if (11 < least) break;
        skip(2);
      } else if (const std::string o = op(); !o.empty() && Precedence(o) >= 0) {
        const int precedence = Precedence(o);
        if (precedence < least) break;
        skip(o.size());
        const Size right = expression(precedence + 1);
        goThrough({&left, &right});
        if (o == "||") left = made(Plus(left, right));
        else if (o == "->" || o == "->>") left = made(Plus(left, Made(kSmallValue)));
        else left = Made(kSmallValue);
      } else {
        break;
      }
    }
    return left;
  }

  Size unary() {
    const Token* t = peek();
    if (!t) {
      cannotRead();
      return {};
    }
    if (t->kind == Token::Other && (t->text == "-" || t->text == "+" || t->text == "~")) {
      ++at_;
      const Size operand = expression(12);
      goThrough({&operand});
      return t->text == "+" ? operand : Made(kSmallValue);
    }
    if (t->is("NOT")) {
      ++at_;
      const Size operand = expression(3);
      goThrough({&operand});
      return Made(kSmallValue);
    }
    return primary();
  }

  Size primary() {
    const Token t = *peek();
    ++at_;
    switch (t.kind) {
      case Token::Literal: return Made(static_cast<double>(t.text.size()));
      case Token::Blob: return Made(static_cast<double>(t.text.size() / 2));
      case Token::Number: return Made(kSmallValue);
      case Token::Variable:
        fail("holds a parameter");
        return {};
      case Token::Punct:
        if (t.is('(')) {
          if (peekIs("SELECT") || peekIs("WITH") || peekIs("VALUES")) {
            fail("reads a table");
            return {};
          }
          // One value, or a row of them.
          Size all = expression(0);
          while (peekIs(',') && fault_.empty()) {
            ++at_;
            all = Plus(all, expression(0));
          }
          expect(')');
          return all;
        }
        cannotRead();
        return {};
      case Token::Quoted:
      case Token::Word: {
        if (t.kind == Token::Word) {
          if (t.is("NULL")) return {};
          if (t.is("CASE")) return caseOf();
          if (t.is("EXISTS") || t.is("SELECT")) {
            fail("reads a table");
            return {};
          }
          if (t.is("RAISE")) {
            fail("raises an error");
            return {};
          }
        }
        if (peekIs('(')) return function(t);
        // A column, "table.column" or "schema.table.column"; a name in double quotes that names
        // no column is a text.
        Size column;
        std::string name = t.text;
        while (peekIs('.') && peek(1) && peek(1)->naming()) {
          name = peek(1)->text;
          skip(2);
        }
        column.columns[rt::LowerCase(name)] = 1;
        if (t.kind == Token::Quoted) column.made = static_cast<double>(name.size());
        return column;
      }
      default:
        cannotRead();
        return {};
    }
  }

  Size caseOf() {
    Size result;
    std::optional<Size> base;
    if (!peekIs("WHEN")) base = expression(0);
    while (peekIs("WHEN") && fault_.empty()) {
      ++at_;
      const Size when = expression(0);
      goThrough({&when});
      if (base) goThrough({&*base});
      if (peekIs("THEN")) ++at_;
      else cannotRead();
      result = Larger(result, expression(0));
    }
    if (peekIs("ELSE")) {
      ++at_;
      result = Larger(result, expression(0));
    }
    if (peekIs("END")) ++at_;
    else cannotRead();
    return result;
  }

  Size function(const Token& named) {
    const std::string name = rt::LowerCase(named.text);
    ++at_;  // the parenthesis
    std::vector<Size> arguments;
    std::vector<std::pair<size_t, size_t>> spans;  // each argument's tokens
    if (name == "cast") {
      Size operand = expression(0);
      while (at_ < end_ && !peekIs(')')) ++at_;  // AS and the type's name
      expect(')');
      return Larger(operand, Made(kSmallValue));
    }
    if (peekIs("DISTINCT") || peekIs("ALL")) ++at_;
    if (isOther("*") && peekIs(')', 1)) {
      ++at_;
    } else {
      while (!peekIs(')') && fault_.empty() && at_ < end_) {
        const size_t first = at_;
        arguments.push_back(expression(0));
        spans.push_back({first, at_});
        if (peekIs(',')) ++at_;
        else break;
      }
    }
    expect(')');
    if (peekIs("FILTER") || peekIs("OVER")) {
      fail("calls the window function " + name);
      return {};
    }
    return call(name, arguments, &spans);
  }

  // A whole number the argument's tokens write (a sign and a number), or nothing.
  std::optional<double> WholeNumber(const std::pair<size_t, size_t>& span) const {
    size_t i = span.first;
    double sign = 1;
    if (i < span.second && t_[i].kind == Token::Other && (t_[i].text == "-" || t_[i].text == "+")) {
      if (t_[i].text == "-") sign = -1;
      ++i;
    }
    if (i + 1 != span.second || t_[i].kind != Token::Number) return std::nullopt;
    char* stop = nullptr;
    const double value = rt::ReadDouble(t_[i].text.c_str(), &stop);
    if (!stop || *stop) return std::nullopt;
    return sign * value;
  }
  // The literal text the argument's tokens write, or nothing.
  const std::string* LiteralText(const std::pair<size_t, size_t>& span) const {
    return span.second == span.first + 1 && t_[span.first].kind == Token::Literal ? &t_[span.first].text : nullptr;
  }

  // What printf makes of the format `format` and the arguments after it: the format's text, and
  // for each conversion its width or precision, or the argument it writes.
  Size Printed(const std::string& format, const std::vector<Size>& arguments,
               const std::vector<std::pair<size_t, size_t>>& spans) {
    Size out;
    size_t next = 1;
    // A width or a precision taken from the row may be any the engine makes.
    auto takeNumber = [&]() -> double {
      if (next >= spans.size()) return 0;
      const std::optional<double> n = WholeNumber(spans[next++]);
      return n ? std::fabs(*n) : static_cast<double>(kMostValueBytes);
    };
    for (size_t i = 0; i < format.size(); ++i) {
      if (format[i] != '%') {
        out.made += 1;
        continue;
      }
      ++i;
      double width = 0, precision = -1;
      while (i < format.size() && std::strchr("-+ #0,!", format[i])) ++i;
      if (i < format.size() && format[i] == '*') {
        width = takeNumber();
        ++i;
      } else {
        for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
          width = width * 10 + (format[i] - '0');
      }
      if (i < format.size() && format[i] == '.') {
        ++i;
        precision = 0;
        if (i < format.size() && format[i] == '*') {
          precision = takeNumber();
          ++i;
        } else {
          for (; i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])); ++i)
            precision = precision * 10 + (format[i] - '0');
        }
      }
      while (i < format.size() && format[i] == 'l') ++i;
      if (i >= format.size()) break;
      const char conversion = format[i];
      if (conversion == '%') {
        out.made += 1;
        continue;
      }
      Size written;
      if (std::strchr("sqQwz", conversion)) {
        written = next < arguments.size() ? arguments[next] : Size{};
        ++next;
        if (conversion != 's' && conversion != 'z') written = Times(written, 2, 2);
        if (precision >= 0 && written.made + written.growth() * kMostValueBytes > precision) written = Made(precision);
      } else {
        ++next;
        // A number's digits (a double in full has some 330), or a character repeated.
        written = Made(conversion == 'c' ? std::max(precision, 1.0) * 4 : std::max(precision, 0.0) + 400);
      }
      out = Plus(out, Larger(written, Made(width)));
    }
    return out;
  }

  // A call of the function `name`: what it makes, and what it takes. `spans` gives the tokens of
  // each argument where the call is written as one (not for an operator).
  Size call(const std::string& name, const std::vector<Size>& a,
            const std::vector<std::pair<size_t, size_t>>* spans = nullptr) {
    const size_t n = a.size();
    for (const Size& argument : a) goThrough({&argument});
    auto arg = [&a](size_t i) { return i < a.size() ? a[i] : Size{}; };
    auto largest = [&a](size_t from, size_t step = 1) {
      Size s;
      for (size_t i = from; i < a.size(); i += step) s = Larger(s, a[i]);
      return s;
    };
    static const std::set<std::string> kSmall = {
        "abs", "acos", "acosh", "asin", "asinh", "atan", "atan2", "atanh", "ceil", "ceiling", "changes", "cos",
        "cosh", "date", "dateadd", "datediff", "datetime", "degrees", "exp", "floor", "json_array_length",
        "json_type", "json_valid", "julianday", "last_insert_rowid", "length", "ln", "log", "log10", "log2", "mod",
        "pi", "pow", "power", "radians", "random", "round", "sign", "sin", "sinh", "soundex", "sqlite_compileoption_get",
        "sqlite_compileoption_used", "sqlite_source_id", "sqlite_version", "sqrt", "subtype", "tan", "tanh", "time",
        "total_changes", "trunc", "typeof", "unicode", "unixepoch", "sqlite_log"};
    if (kSmall.count(name)) return Made(kSmallValue);
    if (name == "like") return Made(kSmallValue);  // the program's own, bounded as it runs
    if (name == "glob") {
      search(arg(1), arg(0), "glob");
      return Made(kSmallValue);
    }
    if (name == "instr" && n == 2) {
      search(arg(0), arg(1), "instr");
      return Made(kSmallValue);
    }
    if ((name == "trim" || name == "ltrim" || name == "rtrim") && (n == 1 || n == 2)) {
      if (n == 2) search(arg(0), arg(1), name);
      return arg(0);
    }
    if ((name == "max" || name == "min") && n >= 2) return largest(0);
    if (name == "coalesce" || name == "ifnull" || name == "nz") return largest(0);
    if (name == "iif" && n == 3) return largest(1);
    if ((name == "nullif" || name == "likely" || name == "unlikely" || name == "likelihood" || name == "lower" ||
         name == "upper" || name == "substr" || name == "substring" || name == "json" || name == "json_remove") &&
        n >= 1)
      return arg(0);
    if (name == "hex" && n == 1) return made(Times(arg(0), 2));
    if (name == "quote" && n == 1) return made(Times(arg(0), 2, 3));
    if (name == "json_quote" && n == 1) return made(Times(arg(0), 6, 2));
    if (name == "char") return made(Made(4.0 * static_cast<double>(n)));
    if (name == "strftime" && n >= 1) return made(Times(arg(0), 10, kSmallValue));
    if (name == "json_extract" && n >= 2) return made(Times(arg(0), static_cast<double>(n - 1), kSmallValue));
    if (name == "json_array" || name == "json_object") {
      Size s = Made(2);
      for (const Size& argument : a) s = Plus(s, Times(argument, 6, 2));
      return made(s);
    }
    if ((name == "json_insert" || name == "json_replace" || name == "json_set") && n >= 1) {
      Size s = arg(0);
      for (size_t i = 2; i < n; i += 2) s = Plus(s, Times(a[i], 6, 2));
      return made(s);
    }
    if (name == "json_patch" && n == 2) {
      search(arg(0), arg(1), name);
      return made(Plus(arg(0), arg(1)));
    }
    if ((name == "zeroblob" || name == "randomblob") && n == 1) {
      // A length taken from the row may be any the engine makes.
      const std::optional<double> bytes = spans ? WholeNumber((*spans)[0]) : std::nullopt;
      return made(Made(bytes ? std::max(*bytes, 0.0) : static_cast<double>(kMostValueBytes)));
    }
    if (name == "replace" && n == 3) {
      search(arg(0), arg(1), name);
      // Each match of the pattern (one byte at the least; an empty one replaces nothing) becomes
      // the replacement.
      const std::string* pattern = spans ? LiteralText((*spans)[1]) : nullptr;
      const double shortest = pattern && !pattern->empty() ? static_cast<double>(pattern->size()) : 1;
      // The row's text times the row's text may be any length the engine makes.
      if (arg(2).fromTheRow() && arg(0).fromTheRow()) return made(Made(kMostValueBytes));
      const double factor = std::max(1.0, (arg(2).made + arg(2).growth() * kMostValueBytes) / shortest);
      if (arg(2).fromTheRow()) return made(Times(arg(2), std::max(1.0, arg(0).made / shortest)));
      return made(Times(arg(0), factor));
    }
    if ((name == "printf" || name == "format") && n >= 1) {
      // A format taken from the row may make any length the engine makes.
      const std::string* format = spans ? LiteralText((*spans)[0]) : nullptr;
      return made(format ? Printed(*format, a, *spans) : Made(kMostValueBytes));
    }
    fail("calls the function " + name + (n == 1 ? " with 1 argument" : " with " + std::to_string(n) + " arguments") +
         ", which this program does not let a database's own expressions call");
    return {};
  }

  const std::vector<Token>& t_;
  size_t at_;
  size_t end_;
  double& work_;
  std::string fault_;
};

// One expression of the file's schema, and where it stands.
struct Expression {
  std::string what;  // "CHECK constraint", "DEFAULT of the column Pad", "generated column Pad", "expression", "WHERE"
  const SchemaObject* object;
  std::vector<Token> tokens;  // of the object's statement
  size_t begin, end;          // the expression's tokens
  bool stored;                // a value kept in the file for each row
};

// The index of the parenthesis that closes the one at `open`, or `end` when none does.
size_t Closing(const std::vector<Token>& tokens, size_t open, size_t end) {
  int depth = 0;
  for (size_t i = open; i < end; ++i) {
    if (tokens[i].is('(')) ++depth;
    else if (tokens[i].is(')') && --depth == 0) return i;
  }
  return end;
}

// The CHECK constraints, DEFAULTs and generated columns of a table's statement.
void TableExpressions(const SchemaObject& table, std::vector<Expression>& found) {
  std::vector<Token> tokens = Tokens(table.sql);
  size_t open = 0;
  while (open < tokens.size() && !tokens[open].is('(')) {
    if (tokens[open].is("VIRTUAL") || tokens[open].is("AS")) return;  // a virtual table, or a table made by a select
    ++open;
  }
  const size_t close = Closing(tokens, open, tokens.size());
  auto add = [&](std::string what, size_t begin, size_t end, bool stored) {
    found.push_back({std::move(what), &table, tokens, begin, end, stored});
  };
  std::string column;
  bool first = true;  // at the first token of a column or a table constraint
  for (size_t i = open + 1; i < close; ++i) {
    const Token& t = tokens[i];
    if (first) {
      first = false;
      const bool constraint = t.is("CONSTRAINT") || t.is("PRIMARY") || t.is("UNIQUE") || t.is("CHECK") ||
                              t.is("FOREIGN");
      column = constraint ? "" : t.text;
      if (!constraint) continue;
    }
    if (t.is(',')) {
      first = true;
    } else if ((t.is("CHECK") || t.is("AS")) && i + 1 < close && tokens[i + 1].is('(')) {
      const size_t end = Closing(tokens, i + 1, close);
      if (t.is("CHECK")) {
        add("CHECK constraint", i + 2, end, false);
      } else {
        // Stored unless it says VIRTUAL, as the engine takes it.
        const bool stored = end + 1 < close && tokens[end + 1].is("STORED");
        add("generated column " + column, i + 2, end, stored);
      }
      i = end;
    } else if (t.is("DEFAULT") && i + 1 < close) {
      if (tokens[i + 1].is('(')) {
        const size_t end = Closing(tokens, i + 1, close);
        add("DEFAULT of the column " + column, i + 2, end, true);
        i = end;
      } else {
        // A literal, a signed number or a word.
        size_t end = i + 2;
        if (tokens[i + 1].kind == Token::Other && end < close) ++end;
        add("DEFAULT of the column " + column, i + 1, end, true);
        i = end - 1;
      }
    } else if (t.is('(')) {
      i = Closing(tokens, i, close);  // a type's size, or a list of columns
    }
  }
}

// The expressions of an index's columns, and of its WHERE.
void IndexExpressions(const SchemaObject& index, std::vector<Expression>& found) {
  std::vector<Token> tokens = Tokens(index.sql);
  size_t on = 0;
  while (on < tokens.size() && !tokens[on].is("ON")) ++on;
  size_t open = on;
  while (open < tokens.size() && !tokens[open].is('(')) ++open;
  const size_t close = Closing(tokens, open, tokens.size());
  for (size_t begin = open + 1; begin < close;) {
    int depth = 0;
    size_t end = begin;
    for (; end < close; ++end) {
      if (tokens[end].is('(')) ++depth;
      else if (tokens[end].is(')')) --depth;
      else if (depth == 0 && tokens[end].is(',')) break;
    }
    // Its order is no part of the expression.
    size_t last = end;
    if (last > begin && (tokens[last - 1].is("ASC") || tokens[last - 1].is("DESC"))) --last;
    found.push_back({"expression", &index, tokens, begin, last, true});
    begin = end + 1;
  }
  for (size_t i = close; i < tokens.size(); ++i)
    if (tokens[i].is("WHERE")) {
      found.push_back({"WHERE", &index, tokens, i + 1, tokens.size(), false});
      break;
    }
}

// The expression's text as the statement writes it, shortened.
std::string Shown(const Expression& e) {
  if (e.begin >= e.end) return "";
  const std::string text = e.object->sql.substr(e.tokens[e.begin].begin, e.tokens[e.end - 1].end - e.tokens[e.begin].begin);
  constexpr size_t kShown = 80;
  if (text.size() <= kShown) return text;
  size_t keep = kShown;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  return text.substr(0, keep) + "...";
}

// What of the tables' and indexes' own expressions passes the bounds of one step, in words; "".
std::string ExpressionsBeyondBounds(const std::vector<SchemaObject>& objects) {
  // By table in lower case: its name as the schema writes it, and its expressions and indexes'.
  std::map<std::string, std::pair<std::string, std::vector<Expression>>> tables;
  for (const SchemaObject& o : objects) {
    if (IsA(o, "table")) {
      auto& [name, expressions] = tables[rt::LowerCase(o.name)];
      name = o.name;
      TableExpressions(o, expressions);
    }
  }
  for (const SchemaObject& o : objects) {
    if (!IsA(o, "index") || o.sql.empty()) continue;
    auto& [name, expressions] = tables[rt::LowerCase(o.table)];
    if (name.empty()) name = o.table;
    IndexExpressions(o, expressions);
  }
  for (const auto& [key, table] : tables) {
    const auto& [name, expressions] = table;
    double work = 0;
    for (const Expression& e : expressions) {
      double own = 0;
      ExpressionMeasure measure(e.tokens, e.begin, e.end, own);
      Size value = measure.measure();
      std::string fault = measure.fault();
      // A value kept for each row is itself a value the expression makes.
      if (fault.empty() && e.stored) fault = BeyondValueBounds(value);
      const std::string whose = (IsA(*e.object, "index") ? "the index " + e.object->name + " of the table " + name
                                                         : "the table " + name) +
                                ", whose " + e.what + " (" + Shown(e) + ")";
      if (!fault.empty()) return whose + " " + fault;
      work += own;
      if (work > static_cast<double>(kMostSchemaWork))
        return "the table " + name + ", whose CHECK constraints, DEFAULTs, generated columns and indexes go through " +
               "more than " + std::to_string(kMostSchemaWork / (1000 * 1000)) +
               " MB of the row's values in one step (as far as " + e.what + " (" + Shown(e) + "))";
    }
  }
  return "";
}

// The table or index `sql` makes (or the column it adds to a table), as the schema would list it;
// nothing for another statement.
std::optional<SchemaObject> ObjectMadeBy(const std::string& sql) {
  const std::vector<Token> tokens = Tokens(sql);
  // The name before `at` (after its schema's, when it has one).
  auto nameAt = [&tokens](size_t at) { return at < tokens.size() ? tokens[at].text : std::string(); };
  if (tokens.size() > 3 && tokens[0].is("ALTER") && tokens[1].is("TABLE")) {
    size_t at = 2;
    if (at + 2 < tokens.size() && tokens[at + 1].is('.')) at += 2;
    const std::string table = nameAt(at);
    size_t add = at + 1;
    if (add >= tokens.size() || !tokens[add].is("ADD")) return std::nullopt;
    if (add + 1 < tokens.size() && tokens[add + 1].is("COLUMN")) ++add;
    if (add + 1 >= tokens.size()) return std::nullopt;
    return SchemaObject{"table", table, table, "CREATE TABLE t (" + sql.substr(tokens[add + 1].begin) + ")"};
  }
  if (tokens.empty() || !tokens[0].is("CREATE")) return std::nullopt;
  for (size_t w = 1; w < std::min<size_t>(tokens.size(), 4); ++w) {
    if (tokens[w].is("TABLE")) {
      size_t open = w + 1;
      while (open < tokens.size() && !tokens[open].is('(') && !tokens[open].is("AS")) ++open;
      if (open >= tokens.size() || !tokens[open].is('(')) return std::nullopt;
      const std::string table = nameAt(open - 1);
      return SchemaObject{"table", table, table, sql};
    }
    if (tokens[w].is("INDEX")) {
      size_t on = w + 1;
      while (on < tokens.size() && !tokens[on].is("ON")) ++on;
      size_t at = on + 1;
      if (at + 2 < tokens.size() && tokens[at + 1].is('.')) at += 2;
      return SchemaObject{"index", nameAt(on - 1), nameAt(at), sql};
    }
  }
  return std::nullopt;
}

}  // namespace

std::string StatementExpressionsBeyondBounds(const std::string& sql) {
  const std::optional<SchemaObject> made = ObjectMadeBy(sql);
  return made ? ExpressionsBeyondBounds({*made}) : "";
}

std::map<std::string, std::set<int>> FunctionCallsIn(const std::string& sql) { return CallsIn(Tokens(sql)); }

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
  return ExpressionsBeyondBounds(objects);
}

}  // namespace db
