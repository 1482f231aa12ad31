/*
 * Small text helpers for result output, with a reader for typed dates. Dates travel as serials,
 * days counted from 1899-12-30: ReadDate produces them and ShortDateText prints them. Figures that
 * may not exist travel as an empty optional, from Ratio to FixedOrNa, so a missing value still
 * fills its column.
 */
#include "app/results/ResultText.h"

#include <QDate>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "app/growing/WindowTexts.h"
#include "app/shell/Helpers.h"

namespace ruvx {

namespace {
// The month must be 1 to 12; it is used as an index without a check.
std::string MonthAbbreviation(int month) { return kMonthNames[static_cast<size_t>(month - 1)]; }

// The buffer must hold at least 8 characters. It is returned so that the call can stand inside a
// string expression.
char* Two(char* out, int n) {
  std::snprintf(out, 8, "%02d", n % 100);
  return out;
}

// Day number of 1899-12-30, the date serial's day 0.
constexpr qint64 kSerialEpochJulian = 2415019;
}  // namespace

std::string ShortDateText(double serial) {
  const rt::DateTime date(serial);
  // Two buffers, because both texts are in use within the same expression.
  char day[8], year[8];
  return MonthAbbreviation(date.month()) + "/" + Two(day, date.day()) + "/" + Two(year, date.year());
}

std::string StampText(const rt::DateTime& when) {
  char text[40];
  const int seconds = when.secondsOfDay();
  // For 09:03:59 the 32639 seconds give 32639 / 3600 = 9 hours and 543 % 60 = 3 minutes.
  std::snprintf(text, sizeof text, "/%02d/%04d %02d:%02d", when.day(), when.year(), seconds / 3600,
                seconds / 60 % 60);
  return MonthAbbreviation(when.month()) + text;
}

// Four-digit years are tried first, and the first format that yields a real date wins. For
// example, 1 March 2024 becomes 2460371 - 2415019 = 45352.
std::optional<double> ReadDate(const std::string& text) {
  const QString trimmed = QString::fromStdString(text).trimmed();
  if (trimmed.isEmpty()) return std::nullopt;
  static const QStringList fourDigit = {"MMM/d/yyyy", "M/d/yyyy", "yyyy-M-d", "MMM d yyyy", "MMM d, yyyy",
                                        "d MMM yyyy", "d MMMM yyyy", "MMMM d yyyy", "MMMM d, yyyy",
                                        "MMM-d-yyyy", "d-MMM-yyyy"};
  // The short forms end in a two-digit year: it is written out in full (1930 to 2029) before the
  // text is read, so that a leap day such as 2/29/00 is read in its own century's year.
  static const QStringList twoDigit = {"MMM/d/yyyy", "M/d/yyyy", "d-MMM-yyyy", "MMM-d-yyyy"};
  QDate date;
  for (const QString& format : fourDigit) {
    date = QDate::fromString(trimmed, format);
    if (date.isValid()) break;
  }
  // The non-digit before the last two digits keeps a four-digit year from matching. A text such as
  // 2024-03-01 does match, which is why a date already found skips this step.
  static const QRegularExpression shortYear(QStringLiteral("^(.*[^0-9])([0-9]{2})$"));
  if (const QRegularExpressionMatch match = shortYear.match(trimmed); !date.isValid() && match.hasMatch()) {
    const QString full = match.captured(1) + QString::number(rt::FullYear(match.captured(2).toInt()));
    for (const QString& format : twoDigit) {
      date = QDate::fromString(full, format);
      if (date.isValid()) break;
    }
  }
  if (!date.isValid()) return std::nullopt;
  return static_cast<double>(date.toJulianDay() - kSerialEpochJulian);
}

std::string Fixed(double value, int width, int decimals) {
  int16_t align = 0;
  return FormatFixedWidth(rt::Variant(value), width, decimals, align);
}

// A zero denominator gives no value, where the division would give infinity or NaN.
std::optional<double> Ratio(double numerator, double denominator) {
  if (denominator == 0) return std::nullopt;
  return numerator / denominator;
}

// The substitute is right-aligned to the same width, so the columns after it stay in place.
std::string FixedOrNa(const std::optional<double>& value, int width, int decimals) {
  if (value) return Fixed(*value, width, decimals);
  int16_t align = kAlignRight;
  return PadAlign("n/a", width, align);
}

// The count must not be negative, as the cast would turn it into a huge length.
std::string Rule(char mark, int count) { return std::string(static_cast<size_t>(count), mark); }

}  // namespace ruvx
