// Sequential text files read and written item by item: a comma or a line end ends an item, a
// text item may stand in double quotes (a double quote inside it written twice), flags are
// written #TRUE# and #FALSE#. The monthly environment file and the ration-information file have
// this form; a file may begin with the byte-order mark of UTF-8, which is no part of its first
// item. Reading past the last item raises 62; an item that cannot be taken as the asked kind
// raises 13.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>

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

  // One item of a file read item by item, however its items are laid out on lines.
  struct Item {
    std::string text;      // without its quotes
    bool garbled = false;  // a quoted item with text after its closing quote, or without one
    int line = 0;          // the line it starts on, counted from 1
  };
  // The next item: a comma or a line end ends it. Lines that hold nothing but blanks hold no
  // item and are passed over; a comma at the end of a line (or of the file) leaves one more,
  // empty, item. False, with nothing read, when no item is left.
  bool ReadItem(Item& item);

 private:
  // Raw item and whether it stood in quotes; `lineEnded` tells whether a line end (or the
  // file's end) closed it.
  std::string NextItem(bool& quoted);
  std::string NextItem(bool& quoted, bool& lineEnded, bool& garbled);
  std::ifstream in_;
  int line_ = 1;
  bool afterComma_ = false;  // the last item was ended by a comma
};

// The flag an item holds: #TRUE#, #FALSE#, True, False (in any letter case) or a number, 0
// being false. False when the item holds none of these.
bool ItemFlag(const std::string& item, bool& flag);

// The items of a file that is used whole or refused, read in order, each named by what it is:
// every refusal names the item, its number and the line it stands on, however the file's items
// are laid out on lines.
class NamedItems {
 public:
  // `kind`: what an item of the file is called ("value", "text").
  NamedItems(SequentialReader& in, std::string kind) : in_(in), kind_(std::move(kind)) {}

  // The next item, which is `what`; false, with the reason in `fault`, when the file ends before
  // it or it is a garbled quoted item.
  bool next(const std::string& what, std::string& fault);
  const std::string& text() const { return item_.text; }
  // "item 6 (group 1's days) on line 2"
  std::string name() const;
  // What the whole file holds, for the words of a file that ends early: "; it should hold ...".
  void expect(std::string whatTheFileHolds) { expected_ = std::move(whatTheFileHolds); }
  // "" when no item follows the `items` the file holds, else the words that refuse the one left
  // over, with what those items are (`whatTheyAre`).
  std::string leftOver(int64_t items, const std::string& whatTheyAre);

 private:
  SequentialReader& in_;
  std::string kind_;
  SequentialReader::Item item_;
  int64_t number_ = 0;
  std::string what_;
  std::string expected_;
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
