// Sequential text files read and written item by item: a comma or a line end ends an item, a
// text item may stand in double quotes (a double quote inside it written twice), flags are
// written #TRUE# and #FALSE#. The monthly environment file and the ration-information file have
// this form. Reading past the last item raises 62; an item that cannot be taken as the asked kind
// raises 13.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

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

  // The items of one line, for files whose records are lines: every item up to the next line
  // end (or the file's end), which is passed over. An empty line gives no items. `garbled`
  // tells of a quoted item that has text after its closing quote or no closing quote at all.
  // Raises 62 at the file's end.
  struct LineItems {
    std::vector<std::string> items;
    bool garbled = false;
  };
  LineItems ReadLine();
  // The number of the line the next item starts on, counted from 1.
  int Line() const { return line_; }
  // True when nothing but blanks and line ends is left to read; otherwise the blanks and empty
  // lines before the next item are passed over.
  bool OnlyBlanksLeft();

 private:
  // Raw item and whether it stood in quotes; `lineEnded` tells whether a line end (or the
  // file's end) closed it.
  std::string NextItem(bool& quoted);
  std::string NextItem(bool& quoted, bool& lineEnded, bool& garbled);
  std::ifstream in_;
  int line_ = 1;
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
