/*
 * Converts the held value on demand, ruling out empty and number first, so that what remains is
 * read as text.
 */
#include "platform/runtime/Variant.h"

#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace rt {

double Variant::toDouble() const {
  if (isEmpty()) return 0.0;
  if (isNumber()) return std::get<double>(value_);
  double parsed = 0.0;
  // The text is parsed anew on each call; the stored value stays text.
  if (!ParseNumber(std::get<std::string>(value_), parsed)) Raise(kTypeMismatch);
  return parsed;
}

std::string Variant::toText() const {
  if (isEmpty()) return {};
  if (isNumber()) return NumberText(std::get<double>(value_));
  return std::get<std::string>(value_);
}

}  // namespace rt
