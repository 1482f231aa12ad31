// Tivaron.EnvironmentalParameters: the per-day environment arrays of a run, filled day by day
// from the values of each day's feeding period or from a daily environment file; and the class's
// private unit conversion ConvertUnit.
//
// The daily environment file is read item by item: items are separated by commas or line
// breaks, blank lines are passed over, and an item may be enclosed in double quotes. A record is
// seven items: the date, Tp, Tc, RHc, Wind, HRS and Mud, numbers written with a point.
//
// Date items follow one rule, whatever the user's locale: the ISO form yyyy-mm-dd, optionally
// followed by blanks and a 24-hour time hh:mm or hh:mm:ss, with a year from 100 to 9999 (the
// platform's date range). A date item matches a day when both name the same second; a file for
// a CurrentDate without a time of day therefore carries no time either.
//
// A file that cannot be opened, a record cut short by the end of the file, a date item that is
// not a date and a value item that is not a number raise run-time errors (53 or 75, 62, 13) whose
// description names the file and the line. The two cases the caller is told about in MSG (no
// file named, no data for a day) are not errors: the member returns with the days before them
// filled.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <vector>

#include "growth/MousePointer.h"
#include "growth/Tivaron.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"

namespace growth {

namespace {

constexpr char kNoFileMessage[] = "The environmental datafile specified does not exist";
constexpr char kNoDataMessage[] =
    "There is no data for the simulation period in the environmental datafile specified.";

// ---- dates ----
// A date is a serial number of days since 30 Dec 1899 whose fraction is the time of day; before
// that day the whole part counts back and the fraction still counts forward (-1.25 is 29 Dec
// 1899, 6:00). Dates are compared and advanced as whole seconds, so that a day added to a date
// with a time of day never drifts.
constexpr int64_t kSecondsPerDay = 86400;
constexpr int64_t kFirstDay = -657434;        // 1 Jan 100
constexpr int64_t kLastDay = 2958465;         // 31 Dec 9999
constexpr int64_t kSerialOf1Jan1970 = 25569;  // the epoch of the standard calendar clock

int64_t DateToSeconds(double date) {
  if (!std::isfinite(date) || date < kFirstDay - 1.0 || date > kLastDay + 1.0)
    rt::Raise(rt::kOverflow, kLibrarySource);
  const double whole = std::trunc(date);
  const double fraction = std::fabs(date - whole);
  return static_cast<int64_t>(whole) * kSecondsPerDay +
         static_cast<int64_t>(std::llround(fraction * kSecondsPerDay));
}

// Raises 6 for a moment outside the platform's date range.
double SecondsToDate(int64_t seconds) {
  int64_t day = seconds / kSecondsPerDay;
  int64_t rest = seconds % kSecondsPerDay;
  if (rest < 0) {
    day -= 1;
    rest += kSecondsPerDay;
  }
  if (day < kFirstDay || day > kLastDay) rt::Raise(rt::kOverflow, kLibrarySource);
  const double fraction = static_cast<double>(rest) / kSecondsPerDay;
  return day >= 0 ? static_cast<double>(day) + fraction : static_cast<double>(day) - fraction;
}

// Reads a run of exactly `width` digits at `pos`.
bool ReadDigits(std::string_view text, std::size_t& pos, std::size_t width, int& value) {
  if (pos + width > text.size()) return false;
  value = 0;
  for (std::size_t k = 0; k < width; ++k) {
    const char c = text[pos + k];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  pos += width;
  return true;
}

// The date rule of the file (see the head of this file); nothing when the text breaks it.
std::optional<int64_t> ParseDate(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(" \t") - first + 1);

  std::size_t pos = 0;
  int y = 0, m = 0, d = 0;
  if (!ReadDigits(text, pos, 4, y) || pos >= text.size() || text[pos++] != '-' ||
      !ReadDigits(text, pos, 2, m) || pos >= text.size() || text[pos++] != '-' ||
      !ReadDigits(text, pos, 2, d))
    return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  if (y < 100 || !ymd.ok()) return std::nullopt;

  int hours = 0, minutes = 0, seconds = 0;
  if (pos < text.size()) {
    if (text[pos] != ' ' && text[pos] != '\t') return std::nullopt;
    while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
    if (!ReadDigits(text, pos, 2, hours) || pos >= text.size() || text[pos++] != ':' ||
        !ReadDigits(text, pos, 2, minutes))
      return std::nullopt;
    if (pos < text.size() && (text[pos++] != ':' || !ReadDigits(text, pos, 2, seconds)))
      return std::nullopt;
    if (pos != text.size() || hours > 23 || minutes > 59 || seconds > 59) return std::nullopt;
  }
  const int64_t day =
      std::chrono::sys_days{ymd}.time_since_epoch().count() + kSerialOf1Jan1970;
  return day * kSecondsPerDay + hours * 3600 + minutes * 60 + seconds;
}

// ---- the daily environment file ----
// Sequential reading, one line at a time, so that a fault is met only when the reading reaches
// it. The reader always knows whether another item follows (atEnd).
class EnvironmentFile {
 public:
  explicit EnvironmentFile(const std::string& path) : path_(path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!std::filesystem::exists(status))
      rt::Raise(rt::kFileNotFound, kLibrarySource, "File not found: " + path);
    if (!std::filesystem::is_regular_file(status))
      rt::Raise(rt::kPathFileAccess, kLibrarySource, "Path/File access error: " + path);
    stream_.open(path, std::ios::binary);
    if (!stream_) rt::Raise(rt::kPathFileAccess, kLibrarySource, "Path/File access error: " + path);
  }

  bool atEnd() {
    fillItems();
    return next_ >= items_.size();
  }

  int64_t nextDate() {
    const std::string text = nextItem("a date");
    const auto date = ParseDate(text);
    if (!date) fail(rt::kTypeMismatch, "\"" + text + "\" is not a date of the form yyyy-mm-dd");
    // A date is always followed by the six values of its record.
    if (atEnd()) fail(rt::kInputPastEnd, "the record dated \"" + text + "\" has no values");
    return *date;
  }

  double nextNumber(const char* name) {
    const std::string text = nextItem(name);
    double value = 0.0;
    if (!rt::ParseNumber(text, value))
      fail(rt::kTypeMismatch, std::string(name) + " \"" + text + "\" is not a number");
    return rt::Chk(value);
  }

 private:
  std::string nextItem(const char* what) {
    if (atEnd()) fail(rt::kInputPastEnd, std::string("the file ends where ") + what + " was due");
    return items_[next_++];
  }

  // Reads lines until one holds items or the file ends.
  void fillItems() {
    while (next_ >= items_.size()) {
      std::string text;
      if (!std::getline(stream_, text)) return;
      ++line_;
      if (!text.empty() && text.back() == '\r') text.pop_back();
      if (text.find_first_not_of(" \t") == std::string::npos) continue;
      items_ = splitLine(text);
      next_ = 0;
    }
  }

  std::vector<std::string> splitLine(const std::string& text) {
    std::vector<std::string> items;
    std::size_t pos = 0;
    for (;;) {
      while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
      std::string item;
      if (pos < text.size() && text[pos] == '"') {
        const auto close = text.find('"', pos + 1);
        if (close == std::string::npos) fail(rt::kTypeMismatch, "a quoted item is not closed");
        item = text.substr(pos + 1, close - pos - 1);
        pos = close + 1;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
        if (pos < text.size() && text[pos] != ',')
          fail(rt::kTypeMismatch, "text follows a quoted item");
      } else {
        const auto comma = std::min(text.find(',', pos), text.size());
        item = text.substr(pos, comma - pos);
        const auto last = item.find_last_not_of(" \t");
        item.erase(last == std::string::npos ? 0 : last + 1);
        pos = comma;
      }
      items.push_back(std::move(item));
      if (pos >= text.size()) return items;
      ++pos;  // the comma
    }
  }

  [[noreturn]] void fail(int number, const std::string& detail) {
    rt::Raise(number, kLibrarySource,
              rt::StandardDescription(number) + ": line " + std::to_string(line_) + " of " +
                  path_ + ": " + detail);
  }

  std::string path_;
  std::ifstream stream_;
  std::vector<std::string> items_;  // the items of the current line
  std::size_t next_ = 0;
  int line_ = 0;
};

// Rounded to one decimal place, a tie going to the even digit (the default rounding mode).
double RoundToTenth(double value) { return rt::Chk(std::nearbyint(rt::Chk(value * 10.0))) / 10.0; }

// Puts the default pointer back on every way out, error or not.
struct PointerReset {
  ~PointerReset() { RestoreDefaultPointer(); }
};

}  // namespace

double Tivaron::ConvertUnit(const rt::Variant& value, int16_t code) {
  double x = 0.0;
  if (value.isText()) {
    if (!rt::ParseNumber(value.toText(), x)) return 0.0;
  } else {
    x = value.toDouble();  // empty reads as 0
  }
  switch (code) {
    case 0: return rt::Chk(x * 0.4536);
    case 1: return rt::Chk(x * 2.2046);
    case 2: return rt::Chk(x * 0.3937);
    case 3: return rt::Chk(x * 2.54);
    case 4: return rt::Chk(x * 0.6214);
    case 5: return rt::Chk(x * 1.6093);
    case 6: return rt::Chk((x - 32.0) * 5.0 / 9.0);
    case 7: return rt::Chk(x * 9.0 / 5.0 + 32.0);
    default: return 0.0;
  }
}

void Tivaron::EnvironmentalParameters(double& CurrentDate, bool Metric, bool EnvMetric,
                                      const std::string& pEnvFile, int32_t TotalDays,
                                      const rt::Array<int16_t>& pEnv,
                                      const rt::Array<int16_t>& Period, rt::DoubleArray& Tc,
                                      const rt::DoubleArray& pTc, rt::DoubleArray& Wind,
                                      const rt::DoubleArray& pWind, rt::DoubleArray& Tp,
                                      const rt::DoubleArray& pTp, rt::DoubleArray& Mud,
                                      const rt::DoubleArray& pMud, rt::DoubleArray& RHc,
                                      const rt::DoubleArray& pRHc, rt::DoubleArray& HRS,
                                      const rt::DoubleArray& pHRS, std::string& MSG) {
  PointerReset pointerReset;
  std::optional<EnvironmentFile> file;
  if (!pEnvFile.empty()) file.emplace(pEnvFile);
  bool readFlag = true;
  int64_t lastDateRead = 0;  // the serial date 0, earlier than any day a file can serve

  // A day the file has no record for repeats the day before, whichever source filled it.
  auto hold = [&](int32_t i) {
    Tc(i) = Tc(i - 1);
    RHc(i) = RHc(i - 1);
    Wind(i) = Wind(i - 1);
    Tp(i) = Tp(i - 1);
    HRS(i) = HRS(i - 1);
    Mud(i) = Mud(i - 1);
  };

  for (int32_t i = 1; i <= TotalDays; ++i) {
    const int16_t p = Period(i);
    const int16_t source = pEnv(p);
    if (source == 0 || source == 1) {
      if (Metric) {
        Tc(i) = pTc(p);
        Wind(i) = pWind(p);
        Tp(i) = pTp(p);
        Mud(i) = pMud(p);
      } else {
        Tc(i) = RoundToTenth(ConvertUnit(pTc(p), 6));
        Wind(i) = RoundToTenth(ConvertUnit(pWind(p), 5));
        Tp(i) = RoundToTenth(ConvertUnit(pTp(p), 6));
        Mud(i) = RoundToTenth(ConvertUnit(pMud(p), 3));
      }
      RHc(i) = pRHc(p);
      HRS(i) = pHRS(p);
    } else if (source == 2) {
      if (!file || !std::filesystem::exists(pEnvFile)) {
        MSG = kNoFileMessage;
        return;
      }
      if (readFlag && !file->atEnd()) lastDateRead = file->nextDate();
      const int64_t today = DateToSeconds(CurrentDate);
      if (lastDateRead > today) {
        // The file resumes later: hold until its date comes, reading nothing meanwhile.
        readFlag = false;
        if (i == 1) {
          MSG = kNoDataMessage;
          return;
        }
        hold(i);
      } else if (lastDateRead == today && !file->atEnd()) {
        readFlag = true;
        // The whole record is read before the day is written, so a bad item leaves it alone.
        double tp = file->nextNumber("Tp");
        double tc = file->nextNumber("Tc");
        const double rhc = file->nextNumber("RHc");
        double wind = file->nextNumber("Wind");
        const double hrs = file->nextNumber("HRS");
        double mud = file->nextNumber("Mud");
        if (!EnvMetric) {
          tc = RoundToTenth(ConvertUnit(tc, 6));
          wind = RoundToTenth(ConvertUnit(wind, 5));
          tp = RoundToTenth(ConvertUnit(tp, 6));
          mud = RoundToTenth(ConvertUnit(mud, 3));
        }
        Tc(i) = tc;
        RHc(i) = rhc;
        Wind(i) = wind;
        Tp(i) = tp;
        HRS(i) = hrs;
        Mud(i) = mud;
      } else {
        // A record dated before today, or a file used up: the days after the last record
        // repeat it, but a file must never lag behind the days it serves.
        if (!file->atEnd() || i == 1) {
          MSG = kNoDataMessage;
          return;
        }
        hold(i);
      }
    }
    CurrentDate = SecondsToDate(DateToSeconds(CurrentDate) + kSecondsPerDay);
  }
}

}  // namespace growth
