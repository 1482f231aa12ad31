// The designed engine's SQL dialect read into SQLite's: the token rewriting and the functions.
#include "platform/db/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>

#include "platform/db/Database.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace db {

namespace {

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The end (one past) of the literal, quoted name or comment that starts at `i`, or `i` when
// none starts there. Unterminated ones run to the end of the text.
size_t SkipOpaque(const std::string& s, size_t i) {
  char c = s[i];
  if (c == '\'' || c == '"' || c == '`') {
    size_t j = i + 1;
    while (j < s.size()) {
      if (s[j] == c) {
        if (j + 1 < s.size() && s[j + 1] == c) {
          j += 2;  // a doubled quote stands for itself
          continue;
        }
        return j + 1;
      }
      ++j;
    }
    return s.size();
  }
  if (c == '[') {
    size_t j = s.find(']', i + 1);
    return j == std::string::npos ? s.size() : j + 1;
  }
  if (c == '-' && i + 1 < s.size() && s[i + 1] == '-') {
    size_t j = s.find('\n', i);
    return j == std::string::npos ? s.size() : j + 1;
  }
  if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
    size_t j = s.find("*/", i + 2);
    return j == std::string::npos ? s.size() : j + 2;
  }
  return i;
}

[[noreturn]] void Malformed(const std::string& what) { rt::Raise(kEngineError, kErrorSource, what); }

// Reads "PARAMETERS a Long, [b] DateTime;" at the start of `s`; returns where the statement
// proper begins, or 0 when there is no such clause.
size_t ReadParameters(const std::string& s, std::vector<std::string>& names) {
  size_t i = s.find_first_not_of(" \t\r\n");
  if (i == std::string::npos || rt::UpperCase(s.substr(i, 10)) != "PARAMETERS" ||
      (i + 10 < s.size() && IsWordChar(s[i + 10])))
    return 0;
  size_t end = s.find(';', i);
  if (end == std::string::npos) Malformed("The PARAMETERS clause must end with a semicolon");
  std::string list = s.substr(i + 10, end - i - 10);
  size_t p = 0;
  while (p <= list.size()) {
    size_t comma = list.find(',', p);
    std::string item = rt::Trim(list.substr(p, comma == std::string::npos ? std::string::npos : comma - p));
    std::string name;
    if (!item.empty() && item[0] == '[') {
      size_t close = item.find(']');
      if (close == std::string::npos) Malformed("Unclosed parameter name in the PARAMETERS clause");
      name = item.substr(1, close - 1);
    } else {
      name = item.substr(0, item.find_first_of(" \t\r\n"));
    }
    if (name.empty() || !std::all_of(name.begin(), name.end(), IsWordChar))
      Malformed("A parameter name must be a single word: '" + name + "'");
    names.push_back(name);
    if (comma == std::string::npos) break;
    p = comma + 1;
  }
  return end + 1;
}

// The years of the designed platform's dates; a date function whose argument or result lies
// outside them fails as the platform's did.
constexpr int kFirstYear = 100;
constexpr int kLastYear = 9999;
constexpr char kInvalidCallText[] = "Invalid procedure call or argument";

bool InProgramYears(double serial) { return rt::DateTime(serial).inProgramYears(); }

// The serial of day `d` of month `m` (1 to 12) of year `y`, a year near the program's years.
double SerialOf(int y, int m, int d) { return rt::DateTime::FromParts(y, m, d).serial(); }

int DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return m == 2 && leap ? 29 : kDays[m - 1];
}

// A call that fails: the connection hears why and with which number, the engine the same text.
void Fail(sqlite3_context* ctx, int number, const std::string& text) {
  if (auto* failures = static_cast<FunctionFailures*>(sqlite3_user_data(ctx))) failures->Failed(number, text);
  sqlite3_result_error(ctx, text.c_str(), static_cast<int>(text.size()));
}
void FailInvalidCall(sqlite3_context* ctx) { Fail(ctx, rt::kInvalidCall, kInvalidCallText); }

// A value given to a date function: a serial number, or a text as a date literal holds it.
// Neither (Null, a text that is no date): false. A date outside the program's years: the call
// fails, and false.
bool DateArgument(sqlite3_context* ctx, sqlite3_value* v, double& serial, bool& failed) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      serial = sqlite3_value_double(v);
      break;
    case SQLITE_TEXT: {
      std::string text(reinterpret_cast<const char*>(sqlite3_value_text(v)));
      try {
        serial = ParseJetDate(text);
      } catch (const rt::Error& e) {
        if (e.number() != rt::kInvalidCall) return false;
        serial = rt::DateTime::kEndSerial;  // past the program's years: the call fails below
      }
      break;
    }
    default:
      return false;
  }
  if (InProgramYears(serial)) return true;
  FailInvalidCall(ctx);
  failed = true;
  return false;
}

void JetRoundFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double x = sqlite3_value_double(argv[0]);
  int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
  if (digits < 0 || digits > 15) return FailInvalidCall(ctx);
  double scale = std::pow(10.0, digits);
  // From 2^52 on a double holds no fraction, and scaled it may pass the range of a double: such a
  // value rounds to itself.
  if (!(std::fabs(x) < 4503599627370496.0)) return sqlite3_result_double(ctx, x);
  // Halves go to the even neighbour, as the designed engine rounded.
  double scaled = std::nearbyint(x * scale);
  sqlite3_result_double(ctx, scaled / scale);
}

void NzFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) != SQLITE_NULL) return sqlite3_result_value(ctx, argv[0]);
  if (argc > 1) return sqlite3_result_value(ctx, argv[1]);
  sqlite3_result_int(ctx, 0);
}

std::string Interval(sqlite3_value* v) {
  const unsigned char* text = sqlite3_value_text(v);
  return rt::UpperCase(rt::Trim(text ? reinterpret_cast<const char*>(text) : ""));
}

void DateAddFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double date;
  bool failed = false;
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || !DateArgument(ctx, argv[2], date, failed)) {
    if (!failed) sqlite3_result_null(ctx);
    return;
  }
  std::string unit = Interval(argv[0]);
  double n = std::trunc(sqlite3_value_double(argv[1]));
  double result;
  if (unit == "D" || unit == "Y" || unit == "W") {
    result = date + n;
  } else if (unit == "WW") {
    result = date + 7 * n;
  } else if (unit == "H" || unit == "N" || unit == "S") {
    double perDay = unit == "H" ? 24.0 : unit == "N" ? 1440.0 : 86400.0;
    result = date + n / perDay;
  } else if (unit == "M" || unit == "Q" || unit == "YYYY") {
    // More years than the calendar holds leave it whatever the date.
    if (!(std::fabs(n) <= 12.0 * (kLastYear - kFirstYear + 1))) return FailInvalidCall(ctx);
    const int64_t months = static_cast<int64_t>(n) * (unit == "M" ? 1 : unit == "Q" ? 3 : 12);
    rt::DateTime d(date);
    const int64_t m0 = d.month() - 1 + months;
    const int64_t y = d.year() + (m0 >= 0 ? m0 / 12 : -((11 - m0) / 12));
    if (y < kFirstYear || y > kLastYear) return FailInvalidCall(ctx);
    const int m = static_cast<int>((m0 % 12 + 12) % 12 + 1);
    // The day is kept, or the month's last day when the month is shorter.
    const int day = std::min(d.day(), DaysInMonth(static_cast<int>(y), m));
    result = SerialOf(static_cast<int>(y), m, day) + (date - std::floor(date));
  } else {
    return FailInvalidCall(ctx);
  }
  if (!InProgramYears(result)) return FailInvalidCall(ctx);
  sqlite3_result_double(ctx, result);
}

void DateDiffFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double a, b;
  bool failed = false;
  if (!DateArgument(ctx, argv[1], a, failed) || !DateArgument(ctx, argv[2], b, failed)) {
    if (!failed) sqlite3_result_null(ctx);
    return;
  }
  std::string unit = Interval(argv[0]);
  rt::DateTime da(a), dbt(b);
  int64_t result;
  if (unit == "D" || unit == "Y") {
    result = int64_t{dbt.dayNumber()} - da.dayNumber();
  } else if (unit == "W" || unit == "WW") {
    result = (int64_t{dbt.dayNumber()} - da.dayNumber()) / 7;
  } else if (unit == "M") {
    result = (dbt.year() - da.year()) * 12 + (dbt.month() - da.month());
  } else if (unit == "Q") {
    result = (dbt.year() - da.year()) * 4 + ((dbt.month() - 1) / 3 - (da.month() - 1) / 3);
  } else if (unit == "YYYY") {
    result = dbt.year() - da.year();
  } else if (unit == "H" || unit == "N" || unit == "S") {
    double perDay = unit == "H" ? 24.0 : unit == "N" ? 1440.0 : 86400.0;
    result = static_cast<int64_t>(std::floor(b * perDay + 1e-9) - std::floor(a * perDay + 1e-9));
  } else {
    return FailInvalidCall(ctx);
  }
  sqlite3_result_int64(ctx, result);
}

// One character of UTF-8 as the engine reads it at `p`, which moves past it: a byte below 0xC0
// stands alone; a malformed character reads as U+FFFD.
unsigned ReadCharacter(const unsigned char*& p) {
  unsigned c = *p++;
  if (c < 0xC0) return c;
  int ones = 0;
  while (ones < 8 && (c & (0x80u >> ones))) ++ones;
  c &= 0x7Fu >> ones;
  while ((*p & 0xC0) == 0x80) c = (c << 6) + (0x3Fu & *p++);
  if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
  return c;
}

// LIKE as the engine's own compares (letter case of A to Z not told apart; "%" any run of
// characters, "_" one character; the escape character makes the next one plain), within the
// bounds of one call. Arguments: the pattern, the text, and the escape character.
void LikeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  const int patternBytes = sqlite3_value_bytes(argv[0]);
  if (patternBytes > kMostLikePatternBytes)
    return Fail(ctx, kTooLarge,
                "A LIKE pattern longer than " + std::to_string(kMostLikePatternBytes) +
                    " bytes is refused, far longer than any query of this program uses");
  unsigned escape = 0;
  if (argc == 3) {
    const auto* given = sqlite3_value_text(argv[2]);
    if (!given) return sqlite3_result_null(ctx);
    if (!*given || (escape = ReadCharacter(given), *given))
      return sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
  }
  const auto* pattern = sqlite3_value_text(argv[0]);
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  if (!pattern || !text) return sqlite3_result_null(ctx);
  const int textBytes = sqlite3_value_bytes(argv[1]);
  if (static_cast<long long>(textBytes) * std::max(patternBytes, 1) > kMostLikeWork)
    return Fail(ctx, kTooLarge,
                "A LIKE of a text of " + std::to_string(textBytes) + " bytes with a pattern of " +
                    std::to_string(patternBytes) +
                    " bytes is refused: comparing them could keep the database engine busy for minutes, and no "
                    "query of this program compares so much");
  // An escape character that is "%" or "_" is no wildcard there. Written with another escape
  // character, one the pattern does not hold, the engine's comparison reads it so.
  std::string rewritten;
  if (escape == '%' || escape == '_') {
    std::set<unsigned> held;
    for (const unsigned char* p = pattern; *p;) held.insert(ReadCharacter(p));
    unsigned other = 0xE000;  // a character of private use; the pattern holds at most 1000
    while (held.count(other)) ++other;
    const char otherText[] = {static_cast<char>(0xE0 | (other >> 12)), static_cast<char>(0x80 | ((other >> 6) & 0x3F)),
                              static_cast<char>(0x80 | (other & 0x3F))};
    for (const unsigned char* p = pattern; *p;) {
      const unsigned char* start = p;
      if (ReadCharacter(p) != escape) {
        rewritten.append(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(p));
        continue;
      }
      if (!*p) return sqlite3_result_int(ctx, 0);  // an escape with nothing after it matches nothing
      rewritten.append(otherText, sizeof otherText);
      start = p;
      ReadCharacter(p);
      rewritten.append(reinterpret_cast<const char*>(start), reinterpret_cast<const char*>(p));
    }
    escape = other;
    pattern = reinterpret_cast<const unsigned char*>(rewritten.c_str());
  }
  sqlite3_result_int(ctx, sqlite3_strlike(reinterpret_cast<const char*>(pattern), text, escape) == 0 ? 1 : 0);
}

// A whole number as scanf's %d reads one: blanks, a sign, and at least one digit, from `at` on
// (moved past it). Its value saturates far beyond any part of a date. False when there is none.
// `shortNumber`, when given, tells whether it was written without a sign in one or two digits.
bool ReadWhole(const std::string& text, size_t& at, int64_t& value, bool* shortNumber = nullptr) {
  size_t i = at;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  const bool sign = i < text.size() && (text[i] == '-' || text[i] == '+');
  const bool negative = sign && text[i] == '-';
  if (sign) ++i;
  if (i >= text.size() || !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  const size_t first = i;
  value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), 1'000'000'000'000);
  if (negative) value = -value;
  if (shortNumber) *shortNumber = !sign && i - first <= 2;
  at = i;
  return true;
}

// The words of `s` from `at` on, up to the first that is not a plain word (a name in quotes, a
// parenthesis), in capitals; at most `most` of them.
std::vector<std::string> LeadingWords(const std::string& s, size_t at, size_t most) {
  std::vector<std::string> words;
  while (words.size() < most) {
    at = s.find_first_not_of(" \t\r\n", at);
    if (at == std::string::npos || !IsWordChar(s[at])) break;
    size_t end = at;
    while (end < s.size() && IsWordChar(s[end])) ++end;
    words.push_back(rt::UpperCase(s.substr(at, end - at)));
    at = end;
  }
  return words;
}

// Whether the statement from `start` on makes or alters a table, view, index or trigger whose text
// the file keeps (CREATE TABLE ... AS SELECT keeps no text of its select).
bool MakesSchemaText(const std::string& s, size_t start) {
  const std::vector<std::string> words = LeadingWords(s, start, 4);
  if (words.empty()) return false;
  if (words[0] == "ALTER") return true;
  if (words[0] != "CREATE") return false;
  for (size_t w = 1; w < words.size(); ++w) {
    if (words[w] == "VIEW" || words[w] == "TRIGGER" || words[w] == "INDEX") return true;
    if (words[w] == "TABLE") {
      // The name, possibly qualified and quoted, then "(" for a definition or AS for a select.
      for (size_t i = start; i < s.size();) {
        const size_t skipped = SkipOpaque(s, i);
        if (skipped > i) {
          i = skipped;
          continue;
        }
        if (s[i] == '(') return true;
        if (IsWordChar(s[i])) {
          size_t end = i;
          while (end < s.size() && IsWordChar(s[end])) ++end;
          if (rt::SameText(s.substr(i, end - i), "AS")) return false;
          i = end;
          continue;
        }
        ++i;
      }
      return true;
    }
  }
  return false;
}

}  // namespace

double ParseJetDate(const std::string& raw) {
  const std::string text = rt::Trim(raw);
  auto malformed = [&raw] { Malformed("Syntax error in date in query expression '" + raw + "'"); };
  // "a/b/c" or "a-b-c": the first separator says which is the year; the second may be any character.
  size_t at = 0;
  int64_t a = 0, b = 0, c = 0;
  bool shortA = false, shortC = false;
  if (!ReadWhole(text, at, a, &shortA) || at >= text.size()) malformed();
  const char sep = text[at++];
  if (!ReadWhole(text, at, b) || at >= text.size()) malformed();
  ++at;
  if (!ReadWhole(text, at, c, &shortC) || (sep != '/' && sep != '-')) malformed();
  int64_t y = sep == '-' ? a : c;
  const int64_t m = sep == '-' ? b : a, d = sep == '-' ? c : b;
  // A year of one or two digits is one of 1930 to 2029, as the dialect reads it; longer ones
  // stand as written.
  if (sep == '-' ? shortA : shortC) y = rt::FullYear(static_cast<int>(y));
  int64_t h = 0, mi = 0, s = 0;
  const std::string rest = rt::Trim(text.substr(at));
  if (!rest.empty()) {
    size_t timeAt = 0;
    if (!ReadWhole(rest, timeAt, h) || timeAt >= rest.size() || rest[timeAt++] != ':' || !ReadWhole(rest, timeAt, mi))
      malformed();
    if (timeAt < rest.size() && rest[timeAt] == ':' && !ReadWhole(rest, ++timeAt, s)) malformed();
    const std::string meridiem = rt::UpperCase(rt::Trim(rest.substr(timeAt)));
    if (meridiem == "PM" && h < 12) h += 12;
    else if (meridiem == "AM" && h == 12) h = 0;
    else if (!meridiem.empty() && meridiem != "AM" && meridiem != "PM") malformed();
  }
  if (m < 1 || m > 12 || d < 1 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59) malformed();
  // A date the calendar of the program's dates does not hold.
  if (y < kFirstYear || y > kLastYear) rt::Raise(rt::kInvalidCall, kErrorSource, kInvalidCallText);
  if (d > DaysInMonth(static_cast<int>(y), static_cast<int>(m))) malformed();
  return rt::DateTime::FromParts(static_cast<int>(y), static_cast<int>(m), static_cast<int>(d), static_cast<int>(h),
                                 static_cast<int>(mi), static_cast<int>(s))
      .serial();
}

JetStatement TranslateJetSql(const std::string& text) {
  JetStatement out;
  size_t start = ReadParameters(text, out.parameters);
  std::set<std::string> declared;
  for (const auto& name : out.parameters) declared.insert(rt::UpperCase(name));

  const std::string& s = text;
  // The text of a table, view, index or trigger is the file's own and keeps the engine's Round.
  const bool schemaText = MakesSchemaText(s, start);
  std::string& sql = out.sql;
  sql.reserve(s.size() + 16);
  auto previousSignificant = [&sql]() {
    size_t k = sql.find_last_not_of(" \t\r\n");
    return k == std::string::npos ? '\0' : sql[k];
  };
  size_t i = start;
  while (i < s.size()) {
    char c = s[i];
    size_t opaqueEnd = SkipOpaque(s, i);
    if (c == '[' && opaqueEnd > i) {
      std::string name = s.substr(i + 1, opaqueEnd - i - 2);
      if (declared.count(rt::UpperCase(name)) && previousSignificant() != '.') sql += ":" + name;
      else sql.append(s, i, opaqueEnd - i);
      i = opaqueEnd;
      continue;
    }
    if (opaqueEnd > i) {
      sql.append(s, i, opaqueEnd - i);
      i = opaqueEnd;
      continue;
    }
    if (c == '&') {
      sql += "||";
      ++i;
      continue;
    }
    if (c == '#') {
      size_t close = s.find('#', i + 1);
      if (close == std::string::npos) Malformed("Syntax error in date in query expression");
      sql += rt::GeneralText(ParseJetDate(s.substr(i + 1, close - i - 1)), 17);
      i = close + 1;
      continue;
    }
    if (IsWordChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < s.size() && IsWordChar(s[j])) ++j;
      std::string word = s.substr(i, j - i);
      bool afterDot = previousSignificant() == '.';
      bool isParameter = i == 0 || (s[i - 1] != ':' && s[i - 1] != '@' && s[i - 1] != '$');
      const size_t after = s.find_first_not_of(" \t\r\n", j);
      if (isParameter && !afterDot && declared.count(rt::UpperCase(word))) sql += ":" + word;
      else if (!afterDot && !schemaText && rt::SameText(word, "Round") && after != std::string::npos && s[after] == '(')
        sql += kDialectRound;
      else sql += word;
      i = j;
      continue;
    }
    sql += c;
    ++i;
  }
  return out;
}

std::vector<std::string> SplitStatements(const std::string& script) {
  std::vector<std::string> statements;
  std::string current;
  size_t i = 0;
  auto flush = [&]() {
    std::string t = rt::Trim(current);
    // A piece holding only comments is no statement.
    bool onlyComments = true;
    for (size_t k = 0; k < t.size();) {
      size_t e = SkipOpaque(t, k);
      if (e > k && (t[k] == '-' || t[k] == '/')) {
        k = e;
      } else if (std::isspace(static_cast<unsigned char>(t[k]))) {
        ++k;
      } else {
        onlyComments = false;
        break;
      }
    }
    if (!t.empty() && !onlyComments) statements.push_back(t);
    current.clear();
  };
  while (i < script.size()) {
    size_t e = SkipOpaque(script, i);
    if (e > i) {
      current.append(script, i, e - i);
      i = e;
    } else if (script[i] == ';') {
      // A PARAMETERS clause ends with a semicolon of its own and belongs to its statement.
      std::string head = rt::UpperCase(rt::Trim(current));
      if (head.rfind("PARAMETERS", 0) == 0 && head.find(';') == std::string::npos) {
        current += ';';
      } else {
        flush();
      }
      ++i;
    } else {
      current += script[i++];
    }
  }
  flush();
  return statements;
}

void RegisterJetFunctions(sqlite3* handle, FunctionFailures* failures) {
  // Each works on the values it is given and nothing else, so a view or a trigger of the file
  // may call them too (the engine allows only such functions there).
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  struct Function {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
  };
  static const Function kFunctions[] = {
      {"Nz", 1, NzFunction},     {"Nz", 2, NzFunction},     {"DateAdd", 3, DateAddFunction},
      {"DateDiff", 3, DateDiffFunction},
      // In the place of the engine's own LIKE, which would compare without bound; it gives what
      // the engine's gives, or refuses, so that an index or a constraint on a LIKE of the file
      // means the same in the program as in every other.
      {"like", 2, LikeFunction}, {"like", 3, LikeFunction},
  };
  for (const Function& f : kFunctions)
    sqlite3_create_function(handle, f.name, f.arguments, flags, failures, f.call, nullptr, nullptr);
  // The dialect's Round, under a name the engine does not have and that the file's schema cannot
  // call: an index or a generated column on round() keeps the engine's, as in every other program.
  for (const int arguments : {1, 2})
    sqlite3_create_function(handle, kDialectRound, arguments, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                            failures, JetRoundFunction, nullptr, nullptr);
}

}  // namespace db
