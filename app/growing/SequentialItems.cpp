// Item-by-item reading and writing of the program's sequential text files.
#include "app/growing/SequentialItems.h"

#include <filesystem>
#include <string_view>

#include "platform/runtime/Arith.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/Text.h"

namespace ruvx {

namespace {
constexpr const char* kSource = "SequentialFile";

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

std::string TrimRight(std::string text) {
  while (!text.empty() && IsBlank(static_cast<unsigned char>(text.back()))) text.pop_back();
  return text;
}
}  // namespace

SequentialReader::SequentialReader(const std::string& path) {
  // A pipe or a device would keep the reader waiting, or feeding it, without end.
  std::error_code ec;
  if (!path.empty() && std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec))
    rt::Raise(rt::kPathFileAccess, kSource, rt::StandardDescription(rt::kPathFileAccess) + ": '" + path + "' is not a file");
  in_.open(path, std::ios::binary);
  if (path.empty() || !in_.is_open()) rt::Raise(rt::kFileNotFound, kSource);
  // A byte-order mark that an editor put before the first item is passed over.
  char head[3] = {};
  in_.read(head, 3);
  if (in_.gcount() != 3 || std::string_view(head, 3) != rt::kUtf8ByteOrderMark) {
    in_.clear();
    in_.seekg(0);
  }
}

std::string SequentialReader::NextItem(bool& quoted) {
  bool lineEnded = false, garbled = false;
  return NextItem(quoted, lineEnded, garbled);
}

std::string SequentialReader::NextItem(bool& quoted, bool& lineEnded, bool& garbled) {
  quoted = false;
  lineEnded = false;
  garbled = false;
  int c = in_.peek();
  while (IsBlank(c)) {
    in_.get();
    c = in_.peek();
  }
  if (c == std::char_traits<char>::eof()) rt::Raise(rt::kInputPastEnd, kSource);
  std::string item;
  if (c == '"') {
    quoted = true;
    in_.get();
    // A quoted item runs to the closing quote, commas and all; a quote written twice stands for
    // one. A missing closing quote ends the item at the file's end.
    bool closed = false;
    while ((c = in_.get()) != std::char_traits<char>::eof()) {
      if (c == '"') {
        if (in_.peek() != '"') {
          closed = true;
          break;
        }
        in_.get();
      }
      if (c == '\n' || (c == '\r' && in_.peek() != '\n')) ++line_;
      item.push_back(static_cast<char>(c));
    }
    garbled = !closed;
    // Whatever stands between the closing quote and the delimiter is dropped.
    while ((c = in_.peek()) != std::char_traits<char>::eof() && c != ',' && c != '\r' && c != '\n') {
      if (!IsBlank(c)) garbled = true;
      in_.get();
    }
  } else {
    while ((c = in_.peek()) != std::char_traits<char>::eof() && c != ',' && c != '\r' && c != '\n') {
      item.push_back(static_cast<char>(c));
      in_.get();
    }
    item = TrimRight(std::move(item));
  }
  // The delimiter: a comma, or one line end (CR LF, LF or CR).
  c = in_.get();
  if (c == '\r' && in_.peek() == '\n') in_.get();
  if (c == '\r' || c == '\n') ++line_;
  lineEnded = c != ',';
  return item;
}

bool SequentialReader::ReadItem(Item& item) {
  int c = in_.peek();
  // After a line end, blanks and empty lines lead up to the next item; after a comma only blanks.
  while (IsBlank(c) || (!afterComma_ && (c == '\r' || c == '\n'))) {
    in_.get();
    if (c == '\n' || (c == '\r' && in_.peek() != '\n')) ++line_;
    c = in_.peek();
  }
  item = Item{};
  item.line = line_;
  if (c == std::char_traits<char>::eof()) {
    // A comma at the file's end leaves one more, empty, item.
    if (!afterComma_) return false;
    afterComma_ = false;
    return true;
  }
  bool quoted = false, lineEnded = false;
  item.text = NextItem(quoted, lineEnded, item.garbled);
  afterComma_ = !lineEnded;
  return true;
}

std::string SequentialReader::ReadText() {
  bool quoted = false;
  return NextItem(quoted);
}

bool SequentialReader::ReadFlag() {
  bool quoted = false;
  const std::string item = NextItem(quoted);
  bool flag = false;
  if (item.empty()) return false;
  if (!ItemFlag(item, flag)) rt::Raise(rt::kTypeMismatch, kSource);
  return flag;
}

bool ItemFlag(const std::string& item, bool& flag) {
  const std::string upper = rt::UpperCase(item);
  double number = 0;
  if (upper == "#TRUE#" || upper == "TRUE") flag = true;
  else if (upper == "#FALSE#" || upper == "FALSE") flag = false;
  else if (rt::ParseNumber(item, number)) flag = number != 0;
  else return false;
  return true;
}

bool NamedItems::next(const std::string& what, std::string& fault) {
  ++number_;
  what_ = what;
  if (!in_.ReadItem(item_)) {
    fault = number_ == 1 ? "the file is empty"
                         : "the file ends before item " + std::to_string(number_) + " (" + what + ")" + expected_;
    return false;
  }
  if (item_.garbled) {
    fault = name() + " is a quoted " + kind_ + " without its closing quote or with text after it";
    return false;
  }
  return true;
}

std::string NamedItems::name() const {
  return "item " + std::to_string(number_) + " (" + what_ + ") on line " + std::to_string(item_.line);
}

std::string NamedItems::leftOver(int64_t items, const std::string& whatTheyAre) {
  SequentialReader::Item more;
  if (!in_.ReadItem(more)) return {};
  return "item " + std::to_string(items + 1) + " on line " + std::to_string(more.line) + " is one more than the " +
         std::to_string(items) + " items " + whatTheyAre;
}

double SequentialReader::ReadNumber() {
  bool quoted = false;
  const std::string item = NextItem(quoted);
  if (item.empty()) return 0;
  double number = 0;
  if (!rt::ParseNumber(item, number)) rt::Raise(rt::kTypeMismatch, kSource);
  return number;
}

int32_t SequentialReader::ReadLong() { return rt::CLng(ReadNumber()); }

SequentialWriter::SequentialWriter(const std::string& path) : file_(path) {}

void SequentialWriter::WriteFlag(bool value) {
  if (lineStarted_) text_ += ',';
  text_ += value ? "#TRUE#" : "#FALSE#";
  lineStarted_ = true;
}

void SequentialWriter::WriteText(const std::string& text) {
  if (lineStarted_) text_ += ',';
  // A double quote of the text is written twice, so that the text reads back whole.
  text_ += '"';
  for (char c : text) {
    if (c == '"') text_ += '"';
    text_ += c;
  }
  text_ += '"';
  lineStarted_ = true;
}

void SequentialWriter::EndLine() {
  text_ += "\r\n";
  lineStarted_ = false;
}

void SequentialWriter::Close() {
  file_.write(text_);
  file_.commit();
}

}  // namespace ruvx
