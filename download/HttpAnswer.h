// The header of a web server's answer, read strictly: the status line, the announced length
// ("Content-Length", any letter case, blanks around the value allowed, digits only), and where
// the body starts. Nothing here trusts a position in the text: "Content-Length:1300000" and
// "content-length:   1300000" both announce 1300000 bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace pulvane {

// The largest file a download accepts.
inline constexpr int64_t kMaxDownloadBytes = 256LL * 1024 * 1024;
// A header that grows beyond this without its blank line is not waited for any longer.
inline constexpr size_t kMaxHeaderBytes = 64 * 1024;

enum class AnnouncedLength {
  None,      // no Content-Length line
  Valid,     // `length` holds it
  Invalid,   // a value that is not a plain whole number, or two lines that disagree
  TooLarge,  // above kMaxDownloadBytes
};

struct AnswerHeader {
  bool complete = false;  // the blank line that ends the header has come
  size_t bodyStart = 0;   // where the body starts in the text, once complete
  bool statusOk = false;  // the status line is "HTTP/1.", a digit, " 200" and anything after
  AnnouncedLength lengthState = AnnouncedLength::None;
  int64_t length = 0;
};

// Reads the header at the start of `text`, which may stop part-way or run on into the body.
// The length is read from the header lines only, and only once the header is complete.
AnswerHeader ParseAnswerHeader(std::string_view text);

}  // namespace pulvane
