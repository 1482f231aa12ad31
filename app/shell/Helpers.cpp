#include "app/shell/Helpers.h"

#include <QLocale>
#include <QString>
#include <cmath>

#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// Left$ of the designed platform: a negative length is an invalid argument.
QString LeftOf(const QString& text, int32_t length) {
  if (length < 0) rt::Raise(rt::kInvalidCall);
  return text.left(length);
}

QString Repeated(QChar c, int32_t count) {
  if (count < 0) rt::Raise(rt::kInvalidCall);
  return QString(count, c);
}

QString WithoutLeadingBlanks(const QString& text) {
  int i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  return text.mid(i);
}

// The value under a number pattern; a text that is no number stands as itself.
std::string Formatted(const rt::Variant& value, const std::string& pattern) {
  if (value.isNumber()) return rt::Format(value.toDouble(), pattern);
  std::string text = value.toText();
  double number = 0;
  if (rt::ParseNumber(text, number)) return rt::Format(number, pattern);
  return text;
}

int LastSeparator(const QString& path) { return std::max(path.lastIndexOf('/'), path.lastIndexOf('\\')); }

}  // namespace

std::string PadAlign(const std::string& text, int32_t width, int16_t& align) {
  QString t = Q(text);
  if (t.isEmpty()) return {};
  if (t.size() > width) return S(LeftOf(t, width));
  if (align != kAlignLeft && align != kAlignCentre && align != kAlignRight) align = kAlignLeft;
  const int32_t blanks = width - static_cast<int32_t>(t.size());
  switch (align) {
    case kAlignCentre:
      return S(Repeated(' ', blanks / 2) + t + Repeated(' ', blanks - blanks / 2));
    case kAlignRight:
      return S(Repeated(' ', blanks) + WithoutLeadingBlanks(t));
    default:
      return S(WithoutLeadingBlanks(t) + Repeated(' ', blanks));
  }
}

std::string FormatFixedWidth(const rt::Variant& value, int32_t width, int32_t decimals, int16_t& align) {
  if (align == 0) align = kAlignRight;
  if (decimals < 0) rt::Raise(rt::kInvalidCall);
  const std::string firstPattern = decimals != 0 ? "." + std::string(static_cast<size_t>(decimals), '0') : "#";
  const std::string first = Formatted(value, firstPattern);
  if (static_cast<int32_t>(Q(first).size()) > width) return PadAlign("n/a", width, align);
  if (first == ".") return PadAlign(width >= 3 ? "0.0" : width == 2 ? ".0" : "0", width, align);
  if (first.empty()) return S(Repeated(' ', width));
  // The second pattern shows a 0 before the point; it may make a value below 1 one character
  // longer than the first text, and PadAlign then keeps the first `width` characters.
  std::string secondPattern;
  if (decimals != 0)
    secondPattern = S(Repeated('#', width - decimals - 2)) + "0." + std::string(static_cast<size_t>(decimals), '0');
  else
    secondPattern = S(Repeated('#', width - 1));
  return PadAlign(Formatted(value, secondPattern), width, align);
}

double ToDouble(const std::string& text) {
  double number = 0;
  ReadNumber(text, number);
  return number;
}

bool ReadNumber(const std::string& text, double& number) {
  number = 0;
  if (text.empty()) return false;
  double read = 0;
  if (rt::ParseNumber(text, read) && std::isfinite(read)) {
    number = read;
    return true;
  }
  bool ok = false;
  // The C locale's form, whatever the desk's: "1,200" is a thousand and two hundred everywhere.
  read = QLocale::c().toDouble(Q(text).trimmed(), &ok);
  if (!ok || !std::isfinite(read)) return false;
  number = read;
  return true;
}

bool ReadsAsNumber(const std::string& text) {
  double number = 0;
  return ReadNumber(text, number);
}

std::string YesNo(const rt::Variant& value) {
  if (value.isNumber()) return value.toDouble() != 0 ? "Yes" : "No";
  if (value.isText()) {
    const std::string& text = value.toText();
    if (Q(text).contains("TRUE", Qt::CaseInsensitive)) return "Yes";
    double number = 0;
    if (rt::ParseNumber(text, number) && number != 0) return "Yes";
  }
  return "No";
}

double MaxOf(const rt::Variant& a, const rt::Variant& b) {
  const double x = a.toDouble();
  const double y = b.toDouble();
  return x > y ? x : y;
}

int32_t CeilingInt(double x) {
  const double whole = std::floor(x);
  return rt::CLng(whole == x ? whole : whole + 1);
}

std::string ProperCasePath(const std::string& text) {
  QString t = Q(text);
  QString result;
  result.reserve(t.size());
  for (int i = 0; i < t.size(); ++i) {
    const bool startsWord = i == 0 || t[i - 1] == '\\' || t[i - 1] == '/' || t[i - 1] == ' ';
    result += startsWord ? t[i].toUpper() : t[i].toLower();
  }
  return S(result);
}

std::string ShortenPath(const std::string& path, int32_t maxLen) {
  const QString p = Q(path);
  if (p.size() <= maxLen) return path;
  const int last = LastSeparator(p);
  if (last < 0) return path;
  auto isSeparator = [](QChar c) { return c == '/' || c == '\\'; };
  // The root ("/", "\\\\", none for a relative path), then the first named folder ("/home/", "C:\").
  int root = 0;
  while (root < last && isSeparator(p[root])) ++root;
  int head = root;
  while (head < last && !isSeparator(p[head])) ++head;
  const QChar separator = p[last];
  QString shortened;
  if (head < last) {
    // Whole folders after the first are taken from the end while they fit; the file name stands.
    const QString front = p.left(head + 1) + "..." + separator;
    int from = last + 1;
    while (from - 1 > head + 1) {
      const int before = std::max(p.lastIndexOf('/', from - 2), p.lastIndexOf('\\', from - 2));
      if (before <= head || front.size() + (p.size() - before - 1) > maxLen) break;
      from = before + 1;
    }
    shortened = front + p.mid(from);
  }
  // A first folder too long to keep goes as well: only the root stands before "...".
  if (shortened.isEmpty() || shortened.size() > maxLen) shortened = p.left(root) + "..." + separator + p.mid(last + 1);
  return shortened.size() < p.size() ? S(shortened) : path;
}

// A name's bytes are taken apart at its separators alone, which no character of more bytes holds,
// so that every byte of it is kept.
std::string FolderOfPath(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return path + "/";
  return path.substr(0, separator + 1);
}

std::string FileNameOfPath(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string::npos) return {};
  return path.substr(separator + 1);
}

std::string NoticeOfLines(const std::string& heading, const std::vector<std::string>& lines, size_t untold,
                          const std::string& log) {
  std::string text = heading;
  for (const std::string& line : lines) text += "\r\n" + line;
  if (untold > 0) text += "\r\nAnd " + std::to_string(untold) + " more of these; " + log + " names them all.";
  return text;
}

}  // namespace ruvx
