// Run-time errors: one exception type carrying number, description and source, as the
// designed platform reported them. Every layer raises and passes on this type only.
#pragma once

#include <exception>
#include <string>

namespace rt {

// The error numbers the system raises or handles by number.
enum ErrorNumber : int {
  kInvalidCall = 5,           // invalid argument of a function (log of 0, sqrt of -1, ...)
  kOverflow = 6,              // overflow, also the invalid operation 0/0
  kOutOfMemory = 7,
  kSubscriptOutOfRange = 9,   // index outside the bounds, or an array with no elements
  kDivisionByZero = 11,       // a nonzero number divided by 0
  kTypeMismatch = 13,
  kInternalError = 51,        // a failure the program did not raise itself (a library's exception)
  kBadFileName = 52,
  kFileNotFound = 53,
  kInputPastEnd = 62,
  kPathFileAccess = 75,
  kPathNotFound = 76,
  kObjectNotSet = 91,
  kCannotCreateObject = 429,
  kNoSuchMember = 438,
  kMatrixError = 1000,        // raised by the Matrix record members
};

class Error : public std::exception {
 public:
  explicit Error(int number, std::string description = {}, std::string source = {});

  int number() const noexcept { return number_; }
  const std::string& description() const noexcept { return description_; }
  const std::string& source() const noexcept { return source_; }
  void setSource(std::string source) { source_ = std::move(source); }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  int number_;
  std::string description_;
  std::string source_;
};

// The platform's own wording for an error number; an empty text for numbers it has none for.
std::string StandardDescription(int number);

// Raises error `number`; an empty description takes the standard wording.
[[noreturn]] void Raise(int number, std::string source = {}, std::string description = {});

}  // namespace rt
