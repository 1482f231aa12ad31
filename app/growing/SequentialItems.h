// Sequential text files read and written item by item: a comma or a line end ends an item, a
// text item may stand in double quotes (two quotes inside it standing for one), flags are written
// #TRUE# and #FALSE#. The monthly
// environment file and the ration-information file have this form. Reading past the last item
// raises 62; an item that cannot be taken as the asked kind raises 13.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "platform/runtime/SafeFile.h"

namespace ruvx {

class SequentialReader {
 public:
  // Opens `path` for reading; a missing or unreadable file raises 53, a pipe or a device 75.
  explicit SequentialReader(const std::string& path);

  // The next item as text, without its quotes.
  std::string ReadText();
  // The next item as a flag: #TRUE#/#FALSE#, True/False, or a number (0 is false).
  bool ReadFlag();
  // The next item as a number; an empty item is 0.
  double ReadNumber();
  // The next item as a 32-bit whole number, rounded halves to even.
  int32_t ReadLong();

 private:
  // Raw item and whether it stood in quotes.
  std::string NextItem(bool& quoted);
  std::ifstream in_;
};

// Writes beside `path` and replaces it only at Close, so that a failure or a kill at any moment
// leaves the old file whole. A writer destroyed without Close leaves the file as it was.
class SequentialWriter {
 public:
  // A folder that cannot be written raises 75 (76 when it does not exist).
  explicit SequentialWriter(const std::string& path);

  void WriteFlag(bool value);
  void WriteText(const std::string& text);
  // Ends the current line.
  void EndLine();
  // Puts the written file in place of `path`; a write failure raises (61 for a full disk, 75
  // or 57 otherwise) and leaves `path` as it was.
  void Close();

 private:
  rt::SafeFile file_;
  std::string text_;
  bool lineStarted_ = false;
};

}  // namespace ruvx
