// Date-time values as the designed platform held them: a double counting days from
// 1899-12-30, the fraction being the time of day. Local time throughout.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {

class DateTime {
 public:
  // The serials of 100-01-01 and of the end of 9999-12-31: the dates the platform's date type
  // held, and the years the program's dates lie in.
  static constexpr double kFirstSerial = -657434;
  static constexpr double kEndSerial = 2958466;

  DateTime() = default;
  explicit DateTime(double serial) : serial_(serial) {}
  static DateTime FromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  static DateTime Now();  // whole seconds

  double serial() const { return serial_; }
  // A date of the years 100 to 9999 (neither NaN nor infinite). Only such a value is a date of
  // the program; the members below are defined for any value all the same.
  bool inProgramYears() const { return serial_ >= kFirstSerial && serial_ < kEndSerial; }
  // The date part: whole days from 1899-12-30. Beyond the days an int32_t holds, the nearest of
  // them; NaN gives 0.
  int32_t dayNumber() const;
  // Seconds since midnight of the time of day, rounded to the nearest second; 0 for a value
  // that is not finite.
  int32_t secondsOfDay() const;
  // The parts of the date of dayNumber().
  int year() const;
  int month() const;
  int day() const;

 private:
  double serial_ = 0.0;
};

// A date as a user types it, in the forms the program writes and reads: "Mar/01/2024" (the
// month's abbreviation or full name, any letter case), "3/1/2024" (month first), "2024-03-01",
// each optionally followed by a blank and a time "14:30" or "14:30:15". Years have four digits,
// from 100 to 9999. False, with `serial` untouched, when the text is no such date or names no
// day of the calendar ("Feb/30/2024").
bool ParseDateText(std::string_view text, double& serial);

// The year a date written with a one- or two-digit year (0 to 99) stands for: the years 1930 to
// 2029, "30" being 1930 and "29" 2029, as the program and its databases' queries read them.
int FullYear(int shortYear);

// "Mar/01/2024", followed by " 14:30:15" when the value has a time of day. A value outside the
// years 100 to 9999 is written as its number.
std::string DateText(double serial);

// Seconds since midnight of the system clock, as the designed platform's Timer gave it.
double SecondsSinceMidnight();

}  // namespace rt
