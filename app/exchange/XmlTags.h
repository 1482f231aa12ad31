// A small scanner over the tags of an XML part of a workbook package, for the few edits the
// exchange makes to parts that other programs wrote: it finds start, end and empty-element tags
// with their places in the text, so an edit can splice the text and leave every other byte as it
// was. It does not build a tree and does not check well-formedness beyond what it needs; a
// document type declaration (the road to entity expansion) is refused.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ruvx::xml {

struct Tag {
  enum class Kind { Start, End, Empty };
  Kind kind = Kind::Start;
  size_t begin = 0;  // the '<'
  size_t end = 0;    // one past the '>'
  std::string_view name;   // as written, with its prefix
  std::string_view attributes;  // the text between the name and the closing '>' or '/>'

  std::string_view prefix() const;  // "" when the name has none
  std::string_view local() const;
  bool is(std::string_view localName) const { return local() == localName; }
  bool opens() const { return kind != Kind::End; }
};

// Raised for text the scanner cannot read as XML tags.
struct SyntaxError {
  std::string what;
};

class Tags {
 public:
  explicit Tags(std::string_view text, size_t from = 0) : text_(text), at_(from) {}
  // The next tag; false at the end. Comments, processing instructions and CDATA are passed
  // over; a DOCTYPE or an unclosed tag raises SyntaxError.
  bool next(Tag& tag);
  size_t position() const { return at_; }
  void seek(size_t at) { at_ = at; }

 private:
  std::string_view text_;
  size_t at_;
};

// The value of an attribute by its name as written ("name", "r:id"), entities left as written;
// with `anyPrefix` a name without a prefix also matches "x:name" for any prefix but xmlns.
std::optional<std::string_view> RawAttribute(std::string_view attributes, std::string_view name, bool anyPrefix = false);
// The same with its entities replaced.
std::optional<std::string> Attribute(std::string_view attributes, std::string_view name, bool anyPrefix = false);
// The attribute text with one attribute's value replaced (or the attribute added at the end,
// or, with no value, removed).
std::string WithAttribute(std::string_view attributes, std::string_view name, std::optional<std::string_view> value);

// Character data or an attribute value with &amp; &lt; &gt; &quot; &apos; and character
// references replaced; a reference that names no character raises SyntaxError.
std::string Unescape(std::string_view text);
// Text for an attribute value or character data.
std::string Escape(std::string_view text);

// The position of the end tag that closes the start tag `open` (nested elements of the same
// name counted), one past its '>'.
size_t ElementEnd(std::string_view text, const Tag& open);

// Checks what a reader must not be handed: a tag, attribute value, comment or CDATA section left
// open, a document type declaration, or an entity or character reference that names nothing.
// Raises SyntaxError.
void CheckReadable(std::string_view text);
// The references alone (for text whose tags are read in full anyway).
void CheckReferences(std::string_view text);

// A name with the prefix a document binds its namespace to ("x:sheet"), or without one.
std::string Qualified(std::string_view prefix, std::string_view local);

// The prefix ("r") bound to namespace `uri` in the attributes of a tag, if any.
std::optional<std::string> PrefixOf(std::string_view attributes, std::string_view uri);

}  // namespace ruvx::xml
