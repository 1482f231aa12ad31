// Shared pieces of the printouts and text reports.
#include "app/results/Printout.h"

#include <ctime>

#include "app/shell/Helpers.h"
#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {

std::string PrintStamp() {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The month comes from the table, so it stays English whatever the locale. The rest is numeric,
  // such as "/05/2026 10:30", with 1900 added because tm_year counts from there.
  char rest[32];
  std::snprintf(rest, sizeof rest, "/%02d/%04d %02d:%02d", local.tm_mday, local.tm_year + 1900, local.tm_hour,
                local.tm_min);
  return std::string(kMonths[local.tm_mon]) + rest;
}

std::string FieldOf(const rt::Variant& value, int32_t width, int32_t decimals) {
  int16_t align = 0;
  return FormatFixedWidth(value, width, decimals, align);
}

int32_t WholeNumberOf(const std::string& text) {
  // A blank box returns before parsing, so it cannot end in the type mismatch.
  if (text.empty()) return 0;
  double number = 0;
  if (!rt::ParseNumber(text, number)) rt::Raise(rt::kTypeMismatch, "Printout");
  // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
  return rt::CLng(number);
}

}  // namespace ruvx
