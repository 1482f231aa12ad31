// The tag scanner of the workbook exchange.
#include "app/exchange/XmlTags.h"

#include <cstring>

namespace ruvx::xml {
namespace {

// Scans XML text tag by tag without building a tree, and edits or decodes attribute text on
// request. Tags::next cuts out a tag's name and raw attribute text as views into the scanned text,
// so that text must outlive them. The attribute functions walk such a slice through NextAttribute,
// and values stay escaped until Attribute or Unescape decodes them. Text that cannot be read
// raises SyntaxError, which callers have to catch.
bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool IsNameChar(char c) { return !IsSpace(c) && c != '/' && c != '>' && c != '=' && c != '<'; }

// Writes one code point in one to four bytes: 0x20AC falls in the three-byte range and gives E2 82
// AC. Zero, surrogates and values above 0x10FFFF are refused before anything is appended.
void AppendUtf8(std::string& out, unsigned long code) {
  if (code == 0 || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) throw SyntaxError{"a character reference names no character"};
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Each attribute of a tag's attribute text: name, value (without quotes), and where the
// attribute starts and ends in the text.
struct RawAttr {
  std::string_view name;
  std::string_view value;
  size_t begin = 0;
  size_t end = 0;
};

// Reads the attribute at or after `at` and moves `at` past its closing quote, so repeated calls
// walk the text. It returns false at the end of the text or at a slash.
bool NextAttribute(std::string_view text, size_t& at, RawAttr& attr) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at >= text.size() || text[at] == '/') return false;
  const size_t begin = at;
  while (at < text.size() && IsNameChar(text[at])) ++at;
  attr.name = text.substr(begin, at - begin);
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at >= text.size() || text[at] != '=') throw SyntaxError{"an attribute without a value"};
  ++at;
  while (at < text.size() && IsSpace(text[at])) ++at;
  if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) throw SyntaxError{"an unquoted attribute"};
  const char quote = text[at++];
  // Only the quote character that opened the value closes it, so the other kind may stand inside.
  const size_t close = text.find(quote, at);
  if (close == std::string_view::npos) throw SyntaxError{"an unclosed attribute"};
  attr.value = text.substr(at, close - at);
  at = close + 1;
  attr.begin = begin;
  attr.end = at;
  return !attr.name.empty();
}

// With anyPrefix, "r:id" matches "id". A declaration such as "xmlns:id" does not, because there
// the part after the colon is a prefix being declared and no attribute name.
bool NameMatches(std::string_view written, std::string_view wanted, bool anyPrefix) {
  if (written == wanted) return true;
  if (!anyPrefix) return false;
  const size_t colon = written.find(':');
  if (colon == std::string_view::npos || written.substr(0, colon) == "xmlns") return false;
  return written.substr(colon + 1) == wanted;
}

}  // namespace

std::string_view Tag::prefix() const {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? std::string_view() : name.substr(0, colon);
}

std::string_view Tag::local() const {
  const size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Gives the next start, end or empty tag and leaves at_ just past it. Text between tags is
// skipped, and so are comments, CDATA and processing instructions, so markup quoted inside those
// is not taken for tags. After false, at_ stands at the end and later calls return false again.
bool Tags::next(Tag& tag) {
  for (;;) {
    const size_t open = text_.find('<', at_);
    if (open == std::string_view::npos) {
      at_ = text_.size();
      return false;
    }
    std::string_view rest = text_.substr(open);
    auto skipTo = [&](std::string_view closing) {
      const size_t close = text_.find(closing, open);
      if (close == std::string_view::npos) throw SyntaxError{"an unclosed markup declaration"};
      at_ = close + closing.size();
    };
    if (rest.substr(0, 4) == "<!--") {
      skipTo("-->");
      continue;
    }
    if (rest.substr(0, 9) == "<![CDATA[") {
      skipTo("]]>");
      continue;
    }
    if (rest.substr(0, 2) == "<?") {
      skipTo("?>");
      continue;
    }
    // Comments and CDATA begin with "<!" too, so they must be tested first. As declarations are
    // refused, a document cannot define entities of its own, and Unescape needs to know only the
    // five built-in names.
    if (rest.substr(0, 2) == "<!") throw SyntaxError{"a document type declaration"};
    size_t at = open + 1;
    tag.kind = Tag::Kind::Start;
    if (at < text_.size() && text_[at] == '/') {
      tag.kind = Tag::Kind::End;
      ++at;
    }
    const size_t nameBegin = at;
    while (at < text_.size() && IsNameChar(text_[at])) ++at;
    tag.name = text_.substr(nameBegin, at - nameBegin);
    if (tag.name.empty()) throw SyntaxError{"a tag without a name"};
    // The closing '>' is the first one outside quoted attribute values.
    const size_t attrBegin = at;
    // Holds the quote that is open, or 0 outside a value; in <a b="x>y"> the first '>' is passed
    // over because a quote is open.
    char quote = 0;
    for (; at < text_.size(); ++at) {
      const char c = text_[at];
      if (quote) {
        if (c == quote) quote = 0;
      } else if (c == '"' || c == '\'') {
        quote = c;
      } else if (c == '>') {
        break;
      }
    }
    if (at >= text_.size()) throw SyntaxError{"an unclosed tag"};
    size_t attrEnd = at;
    // The slash of an empty tag is cut from the attribute text: <c r="A1"/> gives the name "c" and
    // the attributes ` r="A1"`, with begin 0 and end 11.
    if (tag.kind == Tag::Kind::Start && attrEnd > attrBegin && text_[attrEnd - 1] == '/') {
      tag.kind = Tag::Kind::Empty;
      --attrEnd;
    }
    tag.attributes = text_.substr(attrBegin, attrEnd - attrBegin);
    tag.begin = open;
    tag.end = at + 1;
    at_ = tag.end;
    return true;
  }
}

// The first match wins, and its value is returned still escaped, as a view into `attributes`.
std::optional<std::string_view> RawAttribute(std::string_view attributes, std::string_view name, bool anyPrefix) {
  size_t at = 0;
  RawAttr attr;
  while (NextAttribute(attributes, at, attr))
    if (NameMatches(attr.name, name, anyPrefix)) return attr.value;
  return std::nullopt;
}

std::optional<std::string> Attribute(std::string_view attributes, std::string_view name, bool anyPrefix) {
  auto raw = RawAttribute(attributes, name, anyPrefix);
  if (!raw) return std::nullopt;
  return Unescape(*raw);
}

// Changes one attribute and keeps the rest of the text as written. With ` r="A1" s="3"`, setting s
// to 5 gives ` r="A1" s="5"`, and no value gives ` r="A1"`. An attribute not found is appended, or
// nothing changes when there is no value. The value is written as given, so it must already be
// escaped.
std::string WithAttribute(std::string_view attributes, std::string_view name, std::optional<std::string_view> value) {
  size_t at = 0;
  RawAttr attr;
  while (NextAttribute(attributes, at, attr)) {
    if (attr.name != name) continue;
    std::string out(attributes.substr(0, attr.begin));
    if (value) {
      out += std::string(name) + "=\"" + std::string(*value) + "\"";
    } else {
      // Drop the blank before the attribute as well.
      while (!out.empty() && IsSpace(out.back())) out.pop_back();
    }
    out += attributes.substr(attr.end);
    return out;
  }
  std::string out(attributes);
  if (value) out += " " + std::string(name) + "=\"" + std::string(*value) + "\"";
  return out;
}

// Decodes in a single pass, so "&amp;lt;" becomes "&lt;" and is not decoded again. A bare
// ampersand raises SyntaxError.
std::string Unescape(std::string_view text) {
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '&') {
      out += text[i];
      continue;
    }
    const size_t semi = text.find(';', i);
    // The limit leaves at most 11 characters between '&' and ';', so a stray ampersand is refused
    // instead of being paired with a semicolon far away.
    if (semi == std::string_view::npos || semi - i > 12) throw SyntaxError{"an unfinished entity"};
    const std::string_view entity = text.substr(i + 1, semi - i - 1);
    if (entity == "amp") out += '&';
    else if (entity == "lt") out += '<';
    else if (entity == "gt") out += '>';
    else if (entity == "quot") out += '"';
    else if (entity == "apos") out += '\'';
    else if (entity.size() > 1 && entity[0] == '#') {
      const bool hex = entity[1] == 'x' || entity[1] == 'X';
      const std::string digits(entity.substr(hex ? 2 : 1));
      if (digits.empty() || digits.find_first_not_of(hex ? "0123456789abcdefABCDEF" : "0123456789") != std::string::npos)
        throw SyntaxError{"a malformed character reference"};
      AppendUtf8(out, std::stoul(digits, nullptr, hex ? 16 : 10));
    } else {
      throw SyntaxError{"an unknown entity"};
    }
    // Jumps to the semicolon; the loop's own step then moves past it.
    i = semi;
  }
  return out;
}

// Single quotes stay as they are, so an escaped value belongs between double quotes, as
// WithAttribute writes it.
std::string Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Gives the position just past the end tag that matches `open`. Only tags of the same written
// name, prefix included, are counted: in <a><a></a></a> the depth goes 1, 2, 1, 0. An empty tag of
// that name leaves it unchanged.
size_t ElementEnd(std::string_view text, const Tag& open) {
  if (open.kind == Tag::Kind::Empty) return open.end;
  Tags tags(text, open.end);
  Tag tag;
  int depth = 1;
  while (tags.next(tag)) {
    if (tag.name != open.name) continue;
    if (tag.kind == Tag::Kind::Start) ++depth;
    else if (tag.kind == Tag::Kind::End && --depth == 0) return tag.end;
  }
  throw SyntaxError{"an element that is never closed"};
}

// The loop has no body because it is run for the SyntaxError that next may raise. It does not
// check that elements nest, and since next leaves references undecoded, they get a pass of their
// own.
void CheckReadable(std::string_view text) {
  Tags tags(text);
  Tag tag;
  while (tags.next(tag)) {
  }
  CheckReferences(text);
}

void CheckReferences(std::string_view text) {
  for (size_t at = text.find('&'); at != std::string_view::npos; at = text.find('&', at + 1)) {
    const size_t semi = text.find(';', at);
    if (semi == std::string_view::npos || semi - at > 12) throw SyntaxError{"an unfinished entity"};
    // Inside comments and CDATA an ampersand is text, but a reference that reads is harmless
    // there too; only what cannot be read is refused.
    (void)Unescape(text.substr(at, semi - at + 1));
  }
}

std::string Qualified(std::string_view prefix, std::string_view local) {
  return prefix.empty() ? std::string(local) : std::string(prefix) + ":" + std::string(local);
}

// Finds the prefix bound to a namespace: xmlns:r="..." with that URI gives "r". A default
// declaration, plain xmlns, has no prefix and is passed over. The URI is compared with the raw
// value, without decoding.
std::optional<std::string> PrefixOf(std::string_view attributes, std::string_view uri) {
  size_t at = 0;
  RawAttr attr;
  while (NextAttribute(attributes, at, attr))
    if (attr.name.substr(0, 6) == "xmlns:" && attr.value == uri) return std::string(attr.name.substr(6));
  return std::nullopt;
}

}  // namespace ruvx::xml
