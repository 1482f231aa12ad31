/*
 * Converts between calendar dates, date texts and serials, the doubles that count days from
 * 1899-12-30. Parsing checks the fields against the calendar before FromParts turns them into a
 * serial through DaysFromCivil; a value's year, month and day come back through dayNumber and
 * CivilFromDays. The two civil conversions count from 1970-01-01, so kUnixEpochDay is added on the
 * way in and subtracted on the way out. Nothing is cached: each part asked for repeats the whole
 * conversion.
 */
#include "platform/runtime/DateTime.h"

#include <cctype>
#include <cstdint>
#include <chrono>
#include <cmath>
#include <ctime>

#include "platform/runtime/Format.h"

namespace rt {
namespace {
// Days from 1899-12-30 to 1970-01-01.
constexpr int32_t kUnixEpochDay = 25569;

// Civil-date conversion (proleptic Gregorian) to days since 1970-01-01 and back; in 64 bits, so
// that any int year, and any day of an int32_t, is converted without overflow.
int64_t DaysFromCivil(int year, unsigned m, unsigned d) {
  // Counts the year from March, so that the leap day falls at its end: 2024-02-29 belongs to year
  // 2023 here.
  const int64_t y = static_cast<int64_t>(year) - (m <= 2);
  // Integer division truncates toward zero, so negative years are shifted first to round down: y =
  // -1 gives era -1 and yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 2024-03-01, era is 5, yoe 24, doy 0 and doe 8766, which gives 730485 + 8766 - 719468 =
  // 19783, or serial 45352 once kUnixEpochDay is added.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes out the leap days before dividing by 365, so that the last day of a leap year does not
  // spill into the next.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};

// Reads 1 to `most` digits at `at`; -1 when there is none.
int Number(std::string_view text, size_t& at, size_t most) {
  int value = 0;
  size_t digits = 0;
  while (at < text.size() && digits < most && std::isdigit(static_cast<unsigned char>(text[at]))) {
    value = value * 10 + (text[at++] - '0');
    ++digits;
  }
  return digits ? value : -1;
}

// A month by its name: the whole name or its first three letters, any letter case.
int MonthOfName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int m = 0; m < 12; ++m) {
    std::string full = kMonths[m];
    full[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(full[0])));
    if (lower == full || (lower.size() == 3 && full.compare(0, 3, lower) == 0)) return m + 1;
  }
  return -1;
}

// The month must be 1 to 12, since it indexes the table unchecked; 1900 has no leap day, 2000 has
// one.
int DaysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool ParseDateText(std::string_view text, double& serial) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  size_t at = 0;
  int year = -1, month = -1, day = -1;
  if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0]))) {
    // Mar/01/2024
    while (at < text.size() && std::isalpha(static_cast<unsigned char>(text[at]))) ++at;
    month = MonthOfName(text.substr(0, at));
    if (at >= text.size() || text[at++] != '/') return false;
    day = Number(text, at, 2);
    if (at >= text.size() || text[at++] != '/') return false;
    const size_t start = at;
    year = Number(text, at, 4);
    // Counts the digits read rather than testing the value, so "24" and "024" are refused.
    if (at - start != 4) return false;
  } else {
    const size_t start = at;
    const int first = Number(text, at, 4);
    if (first < 0 || at >= text.size()) return false;
    // The separator and the width of the first number together choose the form: four digits and
    // '-' mean year first, one or two and '/' mean month first.
    if (text[at] == '-' && at - start == 4) {
      // 2024-03-01
      year = first;
      ++at;
      month = Number(text, at, 2);
      if (at >= text.size() || text[at++] != '-') return false;
      day = Number(text, at, 2);
    } else if (text[at] == '/' && at - start <= 2) {
      // 3/1/2024
      month = first;
      ++at;
      day = Number(text, at, 2);
      if (at >= text.size() || text[at++] != '/') return false;
      const size_t yearStart = at;
      year = Number(text, at, 4);
      if (at - yearStart != 4) return false;
    } else {
      return false;
    }
  }
  // A -1 from Number fails here too, and the month is tested before DaysInMonth uses it as an
  // index.
  if (year < 100 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
  int hour = 0, minute = 0, second = 0;
  if (at < text.size()) {
    if (text[at] != ' ' && text[at] != 'T') return false;
    while (at < text.size() && (text[at] == ' ' || text[at] == 'T')) ++at;
    hour = Number(text, at, 2);
    if (hour < 0 || hour > 23 || at >= text.size() || text[at++] != ':') return false;
    minute = Number(text, at, 2);
    if (minute < 0 || minute > 59) return false;
    if (at < text.size() && text[at] == ':') {
      ++at;
      second = Number(text, at, 2);
      if (second < 0 || second > 59) return false;
    }
    if (at != text.size()) return false;
  }
  serial = DateTime::FromParts(year, month, day, hour, minute, second).serial();
  return true;
}

int FullYear(int shortYear) { return shortYear < 30 ? 2000 + shortYear : 1900 + shortYear; }

std::string DateText(double serial) {
  const DateTime value(serial);
  if (!value.inProgramYears()) return NumberText(serial);
  auto two = [](int n) { return std::string(n < 10 ? "0" : "") + std::to_string(n); };
  std::string text = std::string(kMonths[value.month() - 1], 3) + "/" + two(value.day()) + "/" + std::to_string(value.year());
  // 52215 seconds are written as 14:30:15; midnight adds no time at all.
  const int seconds = value.secondsOfDay();
  if (seconds != 0) text += " " + two(seconds / 3600) + ":" + two(seconds / 60 % 60) + ":" + two(seconds % 60);
  return text;
}

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  double days = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDay);
  // The fraction is added even to days before 1899-12-30, so 06:00 on 1899-12-29 is -1 + 0.25 =
  // -0.75, which floor takes back to day -1.
  return DateTime(days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0);
}

DateTime DateTime::Now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

int32_t DateTime::dayNumber() const {
  const double day = std::floor(serial_);
  // The bounds are tested before the cast, which is undefined for values an int32_t cannot hold;
  // NaN fails both tests and is caught by day == day.
  if (day >= 2147483647.0) return INT32_MAX;
  if (day <= -2147483648.0) return INT32_MIN;
  return day == day ? static_cast<int32_t>(day) : 0;
}

int32_t DateTime::secondsOfDay() const {
  if (!std::isfinite(serial_)) return 0;
  double fraction = serial_ - std::floor(serial_);
  // A fraction just below 1 can round to 86400, which the remainder turns into 0 to stay within 0
  // to 86399.
  return static_cast<int32_t>(std::lround(fraction * 86400.0)) % 86400;
}

int DateTime::year() const {
  int y, m, d;
  CivilFromDays(int64_t{dayNumber()} - kUnixEpochDay, y, m, d);
  return y;
}
int DateTime::month() const {
  int y, m, d;
  CivilFromDays(int64_t{dayNumber()} - kUnixEpochDay, y, m, d);
  return m;
}
int DateTime::day() const {
  int y, m, d;
  CivilFromDays(int64_t{dayNumber()} - kUnixEpochDay, y, m, d);
  return d;
}

double SecondsSinceMidnight() {
  using namespace std::chrono;
  // The whole seconds and the fraction both come from this one reading; two readings could fall
  // either side of a second and disagree.
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction = duration<double>(now.time_since_epoch()).count();
  fraction -= std::floor(fraction);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace rt
