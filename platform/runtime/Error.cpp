/*
 * Builds the exceptions that carry run-time errors and fills in a text where the caller gives
 * none. The constructor takes the caller's description first, then the standard wording, then a
 * general phrase.
 */
#include "platform/runtime/Error.h"

#include <map>

namespace rt {

Error::Error(int number, std::string description, std::string source)
    : number_(number),
      description_(description.empty() ? StandardDescription(number) : std::move(description)),
      source_(std::move(source)) {
  // Reached for numbers the table lacks, such as kMatrixError, when raised without a description.
  if (description_.empty()) description_ = "Application-defined or object-defined error";
}

std::string StandardDescription(int number) {
  static const std::map<int, std::string> kTexts = {
      {3, "Return without GoSub"},
      {5, "Invalid procedure call or argument"},
      {6, "Overflow"},
      {7, "Out of memory"},
      {9, "Subscript out of range"},
      {11, "Division by zero"},
      {13, "Type mismatch"},
      {51, "Internal error"},
      {52, "Bad file name or number"},
      {53, "File not found"},
      {54, "Bad file mode"},
      {55, "File already open"},
      {57, "Device I/O error"},
      {58, "File already exists"},
      {61, "Disk full"},
      {62, "Input past end of file"},
      {70, "Permission denied"},
      {75, "Path/File access error"},
      {76, "Path not found"},
      {91, "Object variable not set"},
      {94, "Invalid use of Null"},
      {429, "Cannot create object"},
      {438, "Object doesn't support this property or method"},
      {482, "Printer error"},
  };
  auto it = kTexts.find(number);
  return it == kTexts.end() ? std::string() : it->second;
}

// Source comes before description here but after it in Error's constructor; both are strings, so
// swapped arguments would still compile.
void Raise(int number, std::string source, std::string description) {
  throw Error(number, std::move(description), std::move(source));
}

}  // namespace rt
