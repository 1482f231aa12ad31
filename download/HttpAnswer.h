// The header of a web server's answer, read strictly: the status line, the announced length
// ("Content-Length", any letter case, blanks around the value allowed, digits only), whether the
// body is framed by a transfer coding, and where the body starts. Nothing here trusts a position
// in the text: "Content-Length:1300000" and "content-length:   1300000" both announce 1300000
// bytes.
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace pulvane {

// The largest file a download accepts: what the 32-bit length and progress counts can hold.
inline constexpr int64_t kMaxDownloadBytes = std::numeric_limits<int32_t>::max();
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
  // The status line is "HTTP/1.", a digit and " 200", then the end of the line or a blank and
  // anything ("HTTP/1.0 2000" is no 200).
  bool statusOk = false;
  // A Transfer-Encoding line other than "identity": the body is not the file's bytes as they are.
  bool transferEncoded = false;
  AnnouncedLength lengthState = AnnouncedLength::None;
  int64_t length = 0;
};

// Reads the header at the start of `text`, which may stop part-way or run on into the body.
// The length is read from the header lines only, and only once the header is complete.
AnswerHeader ParseAnswerHeader(std::string_view text);

}  // namespace pulvane
