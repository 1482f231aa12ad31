// Item-by-item reading and writing of the program's sequential text files.
#include "app/growing/SequentialItems.h"

#include <filesystem>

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
}

std::string SequentialReader::NextItem(bool& quoted) {
  quoted = false;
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
    // A quoted item runs to the closing quote, commas and all; a missing one ends it at the file's
    // end. Two quotes inside it are one quote of the text, as CSV writes it.
    while ((c = in_.get()) != std::char_traits<char>::eof()) {
      if (c == '"' && in_.peek() != '"') break;
      if (c == '"') in_.get();
      item.push_back(static_cast<char>(c));
    }
    // Whatever stands between the closing quote and the delimiter is dropped.
    while ((c = in_.peek()) != std::char_traits<char>::eof() && c != ',' && c != '\r' && c != '\n') in_.get();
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
  return item;
}

std::string SequentialReader::ReadText() {
  bool quoted = false;
  return NextItem(quoted);
}

bool SequentialReader::ReadFlag() {
  bool quoted = false;
  const std::string item = rt::UpperCase(NextItem(quoted));
  if (item == "#TRUE#" || item == "TRUE") return true;
  if (item == "#FALSE#" || item == "FALSE" || item.empty()) return false;
  double number = 0;
  if (!rt::ParseNumber(item, number)) rt::Raise(rt::kTypeMismatch, kSource);
  return number != 0;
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
  // A quote inside the text is doubled, as the reader takes it.
  text_ += '"';
  for (char c : text) text_ += c == '"' ? std::string("\"\"") : std::string(1, c);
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
