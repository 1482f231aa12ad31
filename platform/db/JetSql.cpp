// The designed engine's SQL dialect read into SQLite's: the token rewriting and the functions.
#include "platform/db/JetSql.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <set>

#include "platform/db/Database.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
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

int64_t DaysFromCivil(int y, int m, int d) {
  // Whole months beyond the year roll into it, so that DateAdd can add months freely.
  y += (m - 1) >= 0 ? (m - 1) / 12 : -((12 - m) / 12);
  m = ((m - 1) % 12 + 12) % 12 + 1;
  rt::DateTime first = rt::DateTime::FromParts(y, m, 1);
  return first.dayNumber() + d - 1;
}

int DaysInMonth(int y, int m) {
  return static_cast<int>(DaysFromCivil(y, m + 1, 1) - DaysFromCivil(y, m, 1));
}

// A value given to a date function: a serial number, or a text as a date literal holds it.
bool DateArgument(sqlite3_value* v, double& serial) {
  switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
      serial = sqlite3_value_double(v);
      return true;
    case SQLITE_TEXT: {
      std::string text(reinterpret_cast<const char*>(sqlite3_value_text(v)));
      try {
        serial = ParseJetDate(text);
      } catch (const rt::Error&) {
        return false;
      }
      return true;
    }
    default:
      return false;
  }
}

void JetRoundFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
  double x = sqlite3_value_double(argv[0]);
  int digits = argc > 1 ? sqlite3_value_int(argv[1]) : 0;
  if (digits < 0 || digits > 15) return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
  double scale = std::pow(10.0, digits);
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
  if (sqlite3_value_type(argv[1]) == SQLITE_NULL || !DateArgument(argv[2], date))
    return sqlite3_result_null(ctx);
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
    int months = static_cast<int>(n) * (unit == "M" ? 1 : unit == "Q" ? 3 : 12);
    rt::DateTime d(date);
    int m = d.month() - 1 + months;
    int y = d.year() + (m >= 0 ? m / 12 : -((11 - m) / 12));
    m = (m % 12 + 12) % 12 + 1;
    // The day is kept, or the month's last day when the month is shorter.
    int day = std::min(d.day(), DaysInMonth(y, m));
    result = static_cast<double>(DaysFromCivil(y, m, day)) + (date - std::floor(date));
  } else {
    return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
  }
  sqlite3_result_double(ctx, result);
}

void DateDiffFunction(sqlite3_context* ctx, int, sqlite3_value** argv) {
  double a, b;
  if (!DateArgument(argv[1], a) || !DateArgument(argv[2], b)) return sqlite3_result_null(ctx);
  std::string unit = Interval(argv[0]);
  rt::DateTime da(a), dbt(b);
  int64_t result;
  if (unit == "D" || unit == "Y") {
    result = dbt.dayNumber() - da.dayNumber();
  } else if (unit == "W" || unit == "WW") {
    result = (dbt.dayNumber() - da.dayNumber()) / 7;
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
    return sqlite3_result_error(ctx, "Invalid procedure call or argument", -1);
  }
  sqlite3_result_int64(ctx, result);
}

}  // namespace

double ParseJetDate(const std::string& raw) {
  std::string text = rt::Trim(raw);
  int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
  char sep = 0;
  size_t used = 0;
  const char* p = text.c_str();
  int a = 0, b = 0, c = 0;
  int n = std::sscanf(p, "%d%c%d%*c%d%zn", &a, &sep, &b, &c, &used);
  if (n < 4 || (sep != '/' && sep != '-')) Malformed("Syntax error in date in query expression '" + raw + "'");
  if (sep == '-') {
    y = a, m = b, d = c;
  } else {
    m = a, d = b, y = c;
  }
  std::string rest = rt::Trim(text.substr(used));
  if (!rest.empty()) {
    size_t timeUsed = 0;
    int k = std::sscanf(rest.c_str(), "%d:%d%zn", &h, &mi, &timeUsed);
    if (k < 2) Malformed("Syntax error in date in query expression '" + raw + "'");
    if (timeUsed < rest.size() && rest[timeUsed] == ':') {
      size_t more = 0;
      if (std::sscanf(rest.c_str() + timeUsed + 1, "%d%zn", &s, &more) < 1)
        Malformed("Syntax error in date in query expression '" + raw + "'");
      timeUsed += 1 + more;
    }
    std::string meridiem = rt::UpperCase(rt::Trim(rest.substr(timeUsed)));
    if (meridiem == "PM" && h < 12) h += 12;
    else if (meridiem == "AM" && h == 12) h = 0;
    else if (!meridiem.empty() && meridiem != "AM" && meridiem != "PM")
      Malformed("Syntax error in date in query expression '" + raw + "'");
  }
  if (m < 1 || m > 12 || d < 1 || d > DaysInMonth(y, m) || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59)
    Malformed("Syntax error in date in query expression '" + raw + "'");
  return rt::DateTime::FromParts(y, m, d, h, mi, s).serial();
}

JetStatement TranslateJetSql(const std::string& text) {
  JetStatement out;
  size_t start = ReadParameters(text, out.parameters);
  std::set<std::string> declared;
  for (const auto& name : out.parameters) declared.insert(rt::UpperCase(name));

  const std::string& s = text;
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
      char number[40];
      std::snprintf(number, sizeof number, "%.17g", ParseJetDate(s.substr(i + 1, close - i - 1)));
      sql += number;
      i = close + 1;
      continue;
    }
    if (IsWordChar(c) && !std::isdigit(static_cast<unsigned char>(c))) {
      size_t j = i;
      while (j < s.size() && IsWordChar(s[j])) ++j;
      std::string word = s.substr(i, j - i);
      bool afterDot = previousSignificant() == '.';
      bool isParameter = i == 0 || (s[i - 1] != ':' && s[i - 1] != '@' && s[i - 1] != '$');
      if (isParameter && !afterDot && declared.count(rt::UpperCase(word))) sql += ":" + word;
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

void RegisterJetFunctions(sqlite3* handle) {
  // Each works on the values it is given and nothing else, so a view or a trigger of the file
  // may call them too (the engine allows only such functions there).
  const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
  sqlite3_create_function(handle, "Round", 1, flags, nullptr, JetRoundFunction, nullptr, nullptr);
  sqlite3_create_function(handle, "Round", 2, flags, nullptr, JetRoundFunction, nullptr, nullptr);
  sqlite3_create_function(handle, "Nz", 1, flags, nullptr, NzFunction, nullptr, nullptr);
  sqlite3_create_function(handle, "Nz", 2, flags, nullptr, NzFunction, nullptr, nullptr);
  sqlite3_create_function(handle, "DateAdd", 3, flags, nullptr, DateAddFunction, nullptr, nullptr);
  sqlite3_create_function(handle, "DateDiff", 3, flags, nullptr, DateDiffFunction, nullptr, nullptr);
}

}  // namespace db
