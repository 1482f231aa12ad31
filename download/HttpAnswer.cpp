// Reading the header of an answer line by line.
#include "download/HttpAnswer.h"
#include "platform/runtime/Text.h"

#include <cctype>

namespace pulvane {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A plain whole number of at most 18 digits, so that it cannot overflow; -1 otherwise.
int64_t WholeNumber(std::string_view text) {
  if (text.empty() || text.size() > 18) return -1;
  int64_t value = 0;
  for (char c : text) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

AnswerHeader ParseAnswerHeader(std::string_view text) {
  AnswerHeader header;
  header.statusOk = text.size() >= 13 && text.substr(0, 7) == "HTTP/1." &&
                    std::isdigit(static_cast<unsigned char>(text[7])) && text.substr(8, 4) == " 200" &&
                    (text[12] == ' ' || text[12] == '\r');
  const size_t end = text.find("\r\n\r\n");
  if (end == std::string_view::npos) return header;
  header.complete = true;
  header.bodyStart = end + 4;

  // The lines after the status line, up to the blank line.
  const size_t firstLineEnd = text.find("\r\n");
  std::string_view lines = text.substr(firstLineEnd + 2, end + 2 - (firstLineEnd + 2));
  while (!lines.empty()) {
    const size_t lineEnd = lines.find("\r\n");
    const std::string_view line = lines.substr(0, lineEnd);
    lines.remove_prefix(lineEnd == std::string_view::npos ? lines.size() : lineEnd + 2);
    const size_t colon = line.find(':');
    // No blank may stand between a field's name and its colon.
    if (colon == std::string_view::npos) continue;
    if (rt::SameText(line.substr(0, colon), "Transfer-Encoding")) {
      header.transferEncoded = header.transferEncoded || !rt::SameText(Trim(line.substr(colon + 1)), "identity");
      continue;
    }
    if (!rt::SameText(line.substr(0, colon), "Content-Length")) continue;
    const int64_t value = WholeNumber(Trim(line.substr(colon + 1)));
    if (value < 0 || (header.lengthState == AnnouncedLength::Valid && value != header.length) ||
        header.lengthState == AnnouncedLength::Invalid) {
      header.lengthState = AnnouncedLength::Invalid;
      continue;
    }
    header.length = value;
    header.lengthState = AnnouncedLength::Valid;
  }
  if (header.lengthState == AnnouncedLength::Valid && header.length > kMaxDownloadBytes)
    header.lengthState = AnnouncedLength::TooLarge;
  return header;
}

}  // namespace pulvane
