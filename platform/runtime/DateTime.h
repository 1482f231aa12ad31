// Date-time values as the designed platform held them: a double counting days from
// 1899-12-30, the fraction being the time of day. Local time throughout.
#pragma once

#include <cstdint>
#include <string>

namespace rt {

class DateTime {
 public:
  DateTime() = default;
  explicit DateTime(double serial) : serial_(serial) {}
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime Now();  // whole seconds

  double serial() const { return serial_; }
  // The date part: whole days from 1899-12-30.
  int32_t dayNumber() const;
  // Seconds since midnight of the time of day, rounded to the nearest second.
  int32_t secondsOfDay() const;
  int year() const;
  int month() const;
  int day() const;

 private:
  double serial_ = 0.0;
};

// Seconds since midnight of the system clock, as the designed platform's Timer gave it.
double SecondsSinceMidnight();

}  // namespace rt
