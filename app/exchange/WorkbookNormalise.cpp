// Preparing a workbook package for the spreadsheet reader.
#include "app/exchange/WorkbookNormalise.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>

#include "app/exchange/XmlTags.h"
#include "platform/runtime/DateTime.h"
#include "platform/runtime/Error.h"
#include "platform/runtime/Format.h"

namespace ruvx {
namespace {

// Builds, in memory, a copy of a workbook package in which sheet cells hold plain values or shared
// string numbers, so that a reader needs no support for inline strings, typed dates, error texts
// or formulas. PrepareWorkbookForReading drives the work: relationship targets are made relative
// first, since the parts are found through them, then the date system and the count of existing
// shared strings are read. NormaliseWorksheet then rewrites the sheets one after another, adding
// texts to one common list. That list is written out after the last sheet, because cells already
// refer to its entries by number. A package that cannot be used ends in kWorkbookError.
constexpr char kMainNamespace[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr char kStrictOfficeDocument[] = "http://purl.oclc.org/ooxml/officeDocument/relationships/officeDocument";
constexpr char kSharedStringsType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
constexpr char kSharedStringsContent[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
constexpr char kBinaryWorkbook[] = "application/vnd.ms-excel.sheet.binary.macroEnabled.main";

// A plain text search that spares most of the parsing for sheets with nothing to rewrite. A marker
// that turns up inside ordinary text costs one full pass and nothing more, because the pass
// decides again for each cell from its parsed tags. The forms with a colon catch formula elements
// written with a namespace prefix.
bool NeedsNormalising(std::string_view xml) {
  for (std::string_view marker : {"inlineStr", "t=\"d\"", "t='d'", "t=\"str\"", "t='str'", "t=\"e\"", "t='e'", "<f>",
                                  "<f ", "<f/", ":f>", ":f ", ":f/"})
    if (xml.find(marker) != std::string_view::npos) return true;
  return false;
}

std::string SerialText(double serial) { return rt::GeneralText(serial, 17); }

// Reads exactly `count` digits from `at`, and gives -1 when the text ends too early or holds
// anything else. Callers may therefore pass a position beyond the end and test only the result:
// Digits("2024-03-15", 5, 2) gives 3.
int Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return -1;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// `why` is a clause that completes the sentence, without a full stop of its own. Control does not
// come back, so callers go on without a return after it.
[[noreturn]] void Refuse(const Package& package, const std::string& why) {
  rt::Raise(kWorkbookError, kWorkbookErrorSource, "The file '" + package.path() + "' is not a workbook that can be used: " + why + ".");
}

std::string Reading(const Package& package, const std::string& part, const std::string& why) {
  return "The part '" + part + "' of the workbook '" + package.path() + "' cannot be read: " + why + ".";
}

// The relationships part with its absolute targets made relative to the part it belongs to; ""
// when it has none.
std::string RelativeTargets(const std::string& xml, const std::string& source) {
  // Without a target that starts with a slash, in either kind of quotes, the part is left as it is
  // and not parsed.
  if (xml.find("Target=\"/") == std::string::npos && xml.find("Target='/") == std::string::npos) return {};
  std::string out;
  size_t copied = 0;
  xml::Tags tags(xml);
  xml::Tag tag;
  while (tags.next(tag)) {
    if (!tag.opens() || !tag.is("Relationship")) continue;
    const std::string target = xml::Attribute(tag.attributes, "Target").value_or("");
    // Targets that are already relative stay as written, and external ones name something outside
    // the package, so they have no part to be relative to.
    if (target.empty() || target.front() != '/' || xml::Attribute(tag.attributes, "TargetMode").value_or("") == "External")
      continue;
    const std::string part = ResolveTarget(source, target);
    if (part.empty()) continue;
    // Everything between the last rewritten tag and this one is copied unchanged. `copied` then
    // moves past the old tag, so that its text is not written a second time.
    out.append(xml, copied, tag.begin - copied);
    // The tag keeps its form, empty or opening: an opening tag still has its end tag further on in
    // the text copied later.
    out += "<" + std::string(tag.name) +
           xml::WithAttribute(tag.attributes, "Target", xml::Escape(RelativeTarget(source, part))) +
           (tag.kind == xml::Tag::Kind::Empty ? "/>" : ">");
    copied = tag.end;
  }
  // Zero means that no tag was rewritten, since the end of a tag lies beyond the start of the
  // text.
  if (copied == 0) return {};
  out.append(xml, copied, std::string::npos);
  return out;
}

// The text of an element's content up to the next tag.
std::string_view TextAfter(std::string_view xml, const xml::Tag& open) {
  // The result is a view into `xml`, still escaped, and must not outlive that text. Without a
  // further tag it runs to the end.
  const size_t next = xml.find('<', open.end);
  return xml.substr(open.end, (next == std::string_view::npos ? xml.size() : next) - open.end);
}

// "B3" -> row 3, column 2; false for a text that is no cell reference.
bool CellReference(std::string_view text, int& row, int& column) {
  // Letters count in base 26 with A as 1, so "AB12" gives column 1 * 26 + 2 = 28 and row 12. `row`
  // and `column` are set only on success, because the caller keeps its running position in the
  // same variables when this fails.
  size_t at = 0;
  int letters = 0;
  for (; at < text.size() && at < 3 && text[at] >= 'A' && text[at] <= 'Z'; ++at)
    letters = letters * 26 + (text[at] - 'A' + 1);
  // Either the letters or the digits are missing.
  if (at == 0 || at == text.size()) return false;
  int digits = 0;
  for (size_t i = at; i < text.size(); ++i) {
    // At most seven digits are taken, which keeps the row well inside an int. A fourth letter also
    // ends here, as it is no digit.
    if (text[i] < '0' || text[i] > '9' || i - at >= 7) return false;
    digits = digits * 10 + (text[i] - '0');
  }
  row = digits;
  column = letters;
  return true;
}

}  // namespace

// `serial` is written only on success. "2024-03-15T12:00" gives 45366.5. A time alone keeps the
// starting date of 30 December 1899, which is day zero of the count, so "06:00" gives 0.25.
bool IsoDateSerial(std::string_view text, double& serial) {
  // yyyy-mm-dd, then optionally T or a blank and hh:mm[:ss[.fff]]; or a time alone.
  int year = 1899, month = 12, day = 30, hour = 0, minute = 0;
  double second = 0;
  size_t at = 0;
  // The length is tested first, so that the two dashes can be looked up without reading past the
  // end.
  if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    year = Digits(text, 0, 4);
    month = Digits(text, 5, 2);
    day = Digits(text, 8, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || day > 31) return false;
    at = 10;
    if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) ++at;
    else if (at != text.size()) return false;
  }
  if (at < text.size()) {
    hour = Digits(text, at, 2);
    // A colon must follow the hour, so an hour without minutes is refused.
    if (hour < 0 || hour > 23 || at + 2 >= text.size() || text[at + 2] != ':') return false;
    minute = Digits(text, at + 3, 2);
    if (minute < 0 || minute > 59) return false;
    at += 5;
    if (at < text.size() && text[at] == ':') {
      const int whole = Digits(text, at + 1, 2);
      // 60 is let through for a leap second. It is added as a duration below, so it simply runs
      // into the next minute.
      if (whole < 0 || whole > 60) return false;
      second = whole;
      at += 3;
      if (at < text.size() && text[at] == '.') {
        double scale = 0.1;
        // Each further digit weighs a tenth of the one before: ".25" adds 0.2 and then 0.05.
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at, scale /= 10) second += (text[at] - '0') * scale;
      }
    }
    // A zone marker (Z or an offset) is passed over: the sheet's dates carry none of their own.
    if (at < text.size() && text[at] != 'Z' && text[at] != '+' && text[at] != '-') return false;
  } else if (at == 0) {
    // Reached for an empty text, which holds neither a date nor a time.
    return false;
  }
  // The seconds are added as a share of the day's 86400 instead of going through FromParts, whose
  // seconds argument is 0 here. This keeps their fraction: 30.5 seconds add 30.5 / 86400.
  serial = rt::DateTime::FromParts(year, month, day, hour, minute, 0).serial() + second / 86400.0;
  return true;
}

// Returns the whole new sheet text, or "" when the sheet can stay as it is. New texts are appended
// to `strings`, and a cell refers to one as `base` plus its position there. The sheets of a
// workbook must therefore share one list and one `base`, and the list may only grow.
// `withoutResult` may be null.
std::string NormaliseWorksheet(std::string_view xml, std::vector<std::string>& strings, size_t base,
                               std::vector<CellPlace>* withoutResult, bool dates1904) {
  if (!NeedsNormalising(xml)) return {};
  std::string out;
  out.reserve(xml.size());
  // Marks how far the source has been copied or replaced. Cells that need no change do not move
  // it, so they go out unchanged with the next copied stretch.
  size_t copied = 0;
  std::string lastPrefix, c, v;
  // Where the cell stands: by its reference, or (where a writer leaves references out) next to
  // the cell before it, as readers place it.
  int row = 0, column = 0;
  xml::Tags tags(xml);
  xml::Tag tag;
  while (tags.next(tag)) {
    if (tag.opens() && tag.is("row")) {
      const std::optional<std::string> number = xml::Attribute(tag.attributes, "r");
      // A row without a number follows the one before. The column restarts at 0, so a first cell
      // without a reference lands in column 1.
      row = number ? static_cast<int>(std::strtol(number->c_str(), nullptr, 10)) : row + 1;
      column = 0;
      continue;
    }
    if (!tag.opens() || !tag.is("c")) continue;
    const std::optional<std::string> reference = xml::Attribute(tag.attributes, "r");
    // After B3, a cell without a reference is taken as row 3, column 3. This comes before the test
    // for empty cells below, because those take up a place too.
    if (!reference || !CellReference(*reference, row, column)) ++column;
    if (tag.kind != xml::Tag::Kind::Start) continue;
    const std::string_view prefix = tag.prefix();
    const std::string_view attributes = tag.attributes;
    // A cell without a type attribute is a number.
    const std::string_view type = xml::RawAttribute(attributes, "t").value_or("n");
    bool formula = false, hasValue = false, hasInline = false, phonetic = false;
    std::string_view rawValue;
    std::string inlineText;
    size_t cellEnd = std::string_view::npos;
    xml::Tag child;
    // This loop uses up the cell's own tags from the same scanner, so the outer loop goes on
    // behind the cell.
    while (tags.next(child)) {
      if (child.kind == xml::Tag::Kind::End && child.name == tag.name) {
        cellEnd = child.end;
        break;
      }
      if (child.is("f") && child.opens()) {
        formula = true;
        // Jumps over the formula's content, so that nothing inside it is taken for a part of the
        // cell. The formula itself is not written out again.
        tags.seek(xml::ElementEnd(xml, child));
      } else if (child.is("v") && child.kind == xml::Tag::Kind::Start) {
        rawValue = TextAfter(xml, child);
        // An empty value element is what writers leave where they computed nothing.
        hasValue = !rawValue.empty();
      } else if (child.is("is") && child.opens()) {
        // From here on, text elements belong to the inline string. Rich text comes in several
        // runs, which are joined: "ab" and "c" give "abc".
        hasInline = true;
      } else if (child.is("rPh")) {
        // Phonetic runs hold reading aids for the text beside them. Their text elements are left
        // out, or they would be mixed into the cell's text.
        phonetic = child.kind == xml::Tag::Kind::Start;
      } else if (child.is("t") && child.kind == xml::Tag::Kind::Start && hasInline && !phonetic) {
        inlineText += xml::Unescape(TextAfter(xml, child));
      }
    }
    // Thrown as a syntax error so that the caller can name the sheet's part in its message.
    if (cellEnd == std::string_view::npos) throw xml::SyntaxError{"a cell that is never closed"};
    // Most cells (numbers, shared strings, Yes/No values) are handed over as they stand.
    if (!formula && type != "inlineStr" && type != "str" && type != "e" && type != "d") continue;
    const std::string value = xml::Unescape(rawValue);

    // Unset keeps the type as it was, which suits a formula whose cached number, Yes/No value or
    // shared string number stays valid under its old type.
    std::optional<std::string> newType;  // the cell's new type attribute ("" drops it)
    std::string content;                 // its new value text, written escaped
    auto asString = [&](std::string text) {
      newType = "s";
      // The number is taken before the text is appended: with a base of 10 and two texts in the
      // list, the new one gets 12.
      content = std::to_string(base + strings.size());
      strings.push_back(std::move(text));
    };
    double serial = 0;
    if (type == "inlineStr") {
      asString(hasInline ? std::move(inlineText) : value);
    } else if (type == "str" || type == "e") {
      // An error value such as #N/A is handed over as its text. Without a value the cell loses its
      // type and becomes blank.
      if (hasValue) asString(value);
      else newType = "";
    } else if (type == "d") {
      // A readable date becomes a number in the workbook's own date system and so drops its type.
      // One that cannot be parsed is kept as text, so that its content is not lost.
      if (!hasValue) newType = "";
      else if (IsoDateSerial(value, serial)) newType = "", content = SerialText(WorkbookSerial(serial, dates1904));
      else asString(value);
    } else {
      // A formula cell: what it shows is its cached result; without one it shows nothing here,
      // and its place is told.
      if (hasValue) content = xml::Escape(value);
      else newType = "";
    }
    if (formula && !hasValue && withoutResult) withoutResult->emplace_back(row, column);
    std::string cellAttributes(attributes);
    // The other attributes stay, among them the reference and the style, which is what still makes
    // a date's number show as a date.
    if (newType) cellAttributes = xml::WithAttribute(cellAttributes, "t", newType->empty() ? std::nullopt : std::optional<std::string_view>(*newType));
    out.append(xml.substr(copied, tag.begin - copied));
    // The names are built again only when the prefix changes. The test for an empty `c` covers the
    // first cell, whose empty prefix would otherwise look like no change.
    if (prefix != lastPrefix || c.empty()) {
      lastPrefix = std::string(prefix);
      c = xml::Qualified(prefix, "c");
      v = xml::Qualified(prefix, "v");
    }
    out += '<';
    out += c;
    out += cellAttributes;
    // A cell that lost its type and has no value is written as an empty element, which keeps its
    // place and style. A date has also lost its type, but has content and goes the other way.
    if (content.empty() && newType && newType->empty()) {
      out += "/>";
    } else {
      // With a base of 10 and no new texts yet, an inline string "ab" in B3 ends up as a cell of
      // type s with the value 10.
      out += "><";
      out += v;
      out += '>';
      out += content;
      out += "</";
      out += v;
      out += "></";
      out += c;
      out += '>';
    }
    copied = cellEnd;
  }
  // The markers stood only in text or in places that need no change, so the caller keeps the
  // original part.
  if (copied == 0) return {};
  out.append(xml.substr(copied));
  return out;
}

// Returns the bytes of the prepared package. Both pointers may be null. `withoutResult` receives,
// by sheet name, the formula cells that have no cached result, and sheets without such cells get
// no entry.
std::string PrepareWorkbookForReading(const Package& package,
                                      std::map<std::string, std::vector<CellPlace>>* withoutResult,
                                      bool* dates1904) {
  if (!package.has("[Content_Types].xml")) Refuse(package, "it has no list of content types");
  std::string typesXml = package.read("[Content_Types].xml");
  const ContentTypes types(typesXml);
  Package::Changes changes;
  changes.level = 0;  // the reader's copy is read once: stored is quickest
  // Gives a part as changed so far. Relationships have to be read through this, or their targets
  // would still be the absolute ones.
  auto current = [&](const std::string& part) {
    auto found = changes.replaced.find(part);
    return found != changes.replaced.end() ? found->second : package.read(part);
  };
  try {
    // Every relationships part is rewritten, not just the workbook's, since sheets and drawings
    // can have their own.
    for (const std::string& name : package.names()) {
      if (!name.ends_with(".rels")) continue;
      std::string rewritten = RelativeTargets(package.read(name), SourceOfRelationships(name).value_or(""));
      if (!rewritten.empty()) changes.replaced[name] = std::move(rewritten);
    }
  } catch (const xml::SyntaxError& error) {
    Refuse(package, "its relationships cannot be read (" + error.what + ")");
  }
  if (!package.has("_rels/.rels")) Refuse(package, "it has no relationships");
  std::string workbook;
  for (const Relationship& rel : ReadRelationships(current("_rels/.rels"), "_rels/.rels")) {
    if (rel.type == kStrictOfficeDocument) Refuse(package, "it is saved in the strict Open XML form, which this program does not read");
    if (rel.type == kOfficeDocumentRelationship) workbook = ResolveTarget("", rel.target);
  }
  if (workbook.empty() || !package.has(workbook)) Refuse(package, "it names no workbook part");
  // A binary workbook is told apart by its content type, as it is reached through the same
  // relationship as an ordinary one.
  if (types.of(workbook) == kBinaryWorkbook) Refuse(package, "it is a binary workbook (.xlsb)");

  const std::string workbookRels = RelationshipsPartOf(workbook);
  std::vector<Relationship> rels;
  if (package.has(workbookRels)) rels = ReadRelationships(current(workbookRels), workbookRels);
  std::string sharedStrings;
  std::vector<std::string> sheets;
  std::map<std::string, std::string> partOfRelationship;
  for (const Relationship& rel : rels) {
    if (rel.external) continue;
    const std::string part = ResolveTarget(workbook, rel.target);
    // Relationships that point to a part the package does not hold are passed over.
    if (rel.type.ends_with("/sharedStrings") && package.has(part)) sharedStrings = part;
    if (rel.type.ends_with("/worksheet") && package.has(part)) {
      sheets.push_back(part);
      partOfRelationship[rel.id] = part;
    }
  }
  // The sheets' names by their parts, for the places told in `withoutResult`; the date system,
  // which the dates typed as dates are written in.
  std::map<std::string, std::string> nameOfPart;
  bool from1904 = false;
  try {
    const std::string workbookXml = current(workbook);
    // Must be known before the sheets are rewritten, because their typed dates are converted with
    // it.
    from1904 = UsesDates1904(workbookXml);
    if (withoutResult) {
      xml::Tags tags(workbookXml);
      xml::Tag tag;
      while (tags.next(tag)) {
        if (!tag.opens() || !tag.is("sheet")) continue;
        // The workbook lists a sheet's name with a relationship id, and the id leads to the part:
        // name to id here, id to part from the loop above.
        auto part = partOfRelationship.find(xml::Attribute(tag.attributes, "id", true).value_or(""));
        if (part != partOfRelationship.end())
          nameOfPart[part->second] = xml::Attribute(tag.attributes, "name").value_or("");
      }
    }
  } catch (const xml::SyntaxError& error) {
    rt::Raise(kWorkbookError, kWorkbookErrorSource, Reading(package, workbook, error.what));
  }
  if (dates1904) *dates1904 = from1904;

  // The shared strings come first: the new ones are numbered after them.
  std::string stringsXml;
  size_t base = 0;
  std::string stringsPrefix;
  size_t stringsEnd = std::string::npos;
  if (!sharedStrings.empty()) {
    stringsXml = package.read(sharedStrings);
    try {
      xml::Tags tags(stringsXml);
      xml::Tag tag;
      while (tags.next(tag)) {
        // The items themselves are counted, because their position is what cells refer to. Three
        // items have the numbers 0 to 2, so the first new text gets 3. An empty item counts as
        // well, since it takes up a number.
        if (tag.opens() && tag.is("si")) ++base;
        if (tag.is("sst")) {
          stringsPrefix = std::string(tag.prefix());
          // New items go in just before this closing tag. An element written as empty has none,
          // and the position stays unset.
          if (tag.kind == xml::Tag::Kind::End) stringsEnd = tag.begin;
        }
      }
    } catch (const xml::SyntaxError& error) {
      rt::Raise(kWorkbookError, kWorkbookErrorSource, Reading(package, sharedStrings, error.what));
    }
  }
  std::vector<std::string> strings;
  std::set<std::string> checked;
  for (const std::string& sheet : sheets) {
    try {
      const std::string text = package.read(sheet);
      // The normalising pass reads every tag of the sheets it changes.
      if (NeedsNormalising(text)) xml::CheckReferences(text);
      else xml::CheckReadable(text);
      // Collected for each sheet anew and handed on below only if the caller asked and the
      // workbook names the sheet.
      std::vector<CellPlace> places;
      std::string normalised = NormaliseWorksheet(text, strings, base, &places, from1904);
      if (!normalised.empty()) changes.replaced[sheet] = std::move(normalised);
      if (withoutResult && !places.empty() && nameOfPart.count(sheet))
        (*withoutResult)[nameOfPart[sheet]] = std::move(places);
      checked.insert(sheet);
    } catch (const xml::SyntaxError& error) {
      rt::Raise(kWorkbookError, kWorkbookErrorSource, Reading(package, sheet, error.what));
    }
  }
  // The reader's own XML parser reads past the end of a part that leaves a tag or a quoted
  // value open: every other part it may read is checked first.
  for (const std::string& name : package.names()) {
    // Sheets were checked above. For a changed part the new text is checked, as that is what the
    // reader gets.
    if (checked.count(name) || !(name.ends_with(".xml") || name.ends_with(".rels"))) continue;
    try {
      auto replaced = changes.replaced.find(name);
      xml::CheckReadable(replaced != changes.replaced.end() ? replaced->second : package.read(name));
    } catch (const xml::SyntaxError& error) {
      rt::Raise(kWorkbookError, kWorkbookErrorSource, Reading(package, name, error.what));
    }
  }
  if (!strings.empty()) {
    std::string items;
    // An existing part may use a namespace prefix, and the new items must carry the same one to
    // belong to its list.
    const std::string si = xml::Qualified(stringsPrefix, "si"), t = xml::Qualified(stringsPrefix, "t");
    for (const std::string& text : strings)
      items += "<" + si + "><" + t + " xml:space=\"preserve\">" + xml::Escape(text) + "</" + t + "></" + si + ">";
    if (!sharedStrings.empty() && stringsEnd != std::string::npos) {
      // Appending leaves the existing items at their numbers, so cells that already refer to them
      // stay right.
      changes.replaced[sharedStrings] = stringsXml.substr(0, stringsEnd) + items + stringsXml.substr(stringsEnd);
    } else {
      // A workbook without shared strings (or with an empty one) gets a part of its own.
      std::string part = sharedStrings;
      if (part.empty()) {
        // The new part goes into the workbook's folder. For a workbook at the package's root,
        // rfind finds no slash and npos + 1 wraps to 0, which gives an empty folder.
        part = workbook.substr(0, workbook.rfind('/') + 1) + "sharedStrings.xml";
        // Takes the first free name, trying sharedStrings2.xml after sharedStrings.xml, so that no
        // part of the package is overwritten.
        for (int n = 2; package.has(part); ++n) part = workbook.substr(0, workbook.rfind('/') + 1) + "sharedStrings" + std::to_string(n) + ".xml";
        std::string relsXml = package.has(workbookRels) ? current(workbookRels)
                                                         : std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Relationships xmlns=\"") +
                                                               kRelationshipsNamespace + "\"></Relationships>";
        // The last closing tag is that of the root element, so the new relationship becomes its
        // last child.
        const size_t close = relsXml.rfind("</");
        if (close == std::string::npos) Refuse(package, "the relationships of its workbook cannot be read");
        const std::string relation = "<Relationship Id=\"rIdRuvxStrings\" Type=\"" + std::string(kSharedStringsType) +
                                     "\" Target=\"" + xml::Escape(RelativeTarget(workbook, part)) + "\"/>";
        relsXml.insert(close, relation);
        // A part the package already has is replaced, and one it lacks is added. The same choice
        // is made for the strings part below.
        if (package.has(workbookRels)) changes.replaced[workbookRels] = relsXml;
        else changes.added.emplace_back(workbookRels, relsXml);
        const size_t typesClose = typesXml.rfind("</");
        if (typesClose == std::string::npos) Refuse(package, "its list of content types cannot be read");
        // The new part needs its content type declared as well as a relationship.
        typesXml.insert(typesClose, "<Override PartName=\"/" + xml::Escape(part) + "\" ContentType=\"" + kSharedStringsContent + "\"/>");
        changes.replaced["[Content_Types].xml"] = typesXml;
      }
      // Numbering fits a list that starts here: with no shared strings before, the base was 0, and
      // the first text is item 0.
      std::string text = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><sst xmlns=\"") + kMainNamespace + "\">";
      for (const std::string& item : strings) text += "<si><t xml:space=\"preserve\">" + xml::Escape(item) + "</t></si>";
      text += "</sst>";
      if (package.has(part)) changes.replaced[part] = text;
      else changes.added.emplace_back(part, text);
    }
  }
  // The reader always gets the package as written here: its directory is the one checked, so
  // no second directory or local header of the file can tell the reader other sizes.
  return package.writeToMemory(changes);
}

}  // namespace ruvx
