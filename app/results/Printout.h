// The text of one printout as the printer will receive it: every print is a text followed by
// a line break, a new page is a line holding only the form-feed character, and headings go
// out in bold. Builders write into it piece by piece, so that a failure halfway leaves what was
// already printed for the error path to send to the printer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Variant.h"

namespace ruvx {

class Printout {
 public:
  // A stretch of the text printed in one weight; it ends with the line break of its last print.
  struct Run {
    bool Bold = false;
    std::string Text;
  };

  // One print: the text (CR LF pairs inside make several lines), then a line break.
  void Print(const std::string& text) { Append(false, text + "\r\n"); }
  // The same in bold.
  void PrintBold(const std::string& text) { Append(true, text + "\r\n"); }
  void NewPage() { Append(false, "\f\r\n"); }
  // The whole text, bold and regular alike.
  const std::string& Text() const { return text_; }
  const std::vector<Run>& Runs() const { return runs_; }
  bool Empty() const { return text_.empty(); }

 private:
  void Append(bool bold, const std::string& piece) {
    text_ += piece;
    if (runs_.empty() || runs_.back().Bold != bold) runs_.push_back(Run{bold, {}});
    runs_.back().Text += piece;
  }
  std::string text_;
  std::vector<Run> runs_;
};

// The page a printout is laid out for: lines of its font that fit down it, characters that fit
// across.
struct PrintedPage {
  int Lines = 1;
  int Characters = 1;
};

// The present date and time as the titles of printouts show it, "mmm/dd/yyyy hh:mm".
std::string PrintStamp();

// FormatFixedWidth right-aligned: a value in exactly `width` characters with `decimals`.
std::string FieldOf(const rt::Variant& value, int32_t width, int32_t decimals);

// A line of `count` copies of `c`.
inline std::string RuleOf(int count, char c = '-') { return std::string(count > 0 ? count : 0, c); }

// An input box's text as a whole number, halves to the even neighbour; empty text is 0, text
// that does not read as a number raises 13.
int32_t WholeNumberOf(const std::string& text);

}  // namespace ruvx
