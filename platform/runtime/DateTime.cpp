#include "platform/runtime/DateTime.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace rt {
namespace {
// Days from 1899-12-30 to 1970-01-01.
constexpr int32_t kUnixEpochDay = 25569;

// Civil-date conversion (proleptic Gregorian) to days since 1970-01-01 and back.
int64_t DaysFromCivil(int y, unsigned m, unsigned d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}
}  // namespace

DateTime DateTime::FromParts(int year, int month, int day, int hour, int minute, int second) {
  double days = static_cast<double>(DaysFromCivil(year, month, day) + kUnixEpochDay);
  return DateTime(days + (hour * 3600.0 + minute * 60.0 + second) / 86400.0);
}

DateTime DateTime::Now() {
  std::time_t t = std::time(nullptr);
  std::tm local{};
  localtime_r(&t, &local);
  return FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                   local.tm_sec);
}

int32_t DateTime::dayNumber() const { return static_cast<int32_t>(std::floor(serial_)); }

int32_t DateTime::secondsOfDay() const {
  double fraction = serial_ - std::floor(serial_);
  return static_cast<int32_t>(std::lround(fraction * 86400.0)) % 86400;
}

int DateTime::year() const {
  int y, m, d;
  CivilFromDays(dayNumber() - kUnixEpochDay, y, m, d);
  return y;
}
int DateTime::month() const {
  int y, m, d;
  CivilFromDays(dayNumber() - kUnixEpochDay, y, m, d);
  return m;
}
int DateTime::day() const {
  int y, m, d;
  CivilFromDays(dayNumber() - kUnixEpochDay, y, m, d);
  return d;
}

double SecondsSinceMidnight() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  double fraction = duration<double>(now.time_since_epoch()).count();
  fraction -= std::floor(fraction);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + fraction;
}

}  // namespace rt
