// Replacing this program's sheets inside an existing workbook package.
#include "app/exchange/WorkbookMerge.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <optional>
#include <set>

#include "app/exchange/WorkbookPackage.h"
#include "app/exchange/XmlTags.h"
#include "platform/runtime/Error.h"

namespace ruvx {
namespace {

constexpr char kRelationshipsUri[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr char kWorksheetType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
constexpr char kStylesType[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
constexpr char kWorksheetContent[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
constexpr char kCommentsContent[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.comments+xml";
constexpr char kVmlContent[] = "application/vnd.openxmlformats-officedocument.vmlDrawing";
constexpr char kStylesContent[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";
// The kinds of main part that may be merged into: plain and macro-enabled, each as workbook or
// template. The constructor refuses a main part of another kind.
constexpr const char* kWorkbookContents[] = {
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml",
    "application/vnd.ms-excel.sheet.macroEnabled.main+xml",
    "application/vnd.openxmlformats-officedocument.spreadsheetml.template.main+xml",
    "application/vnd.ms-excel.template.macroEnabled.main+xml",
};

// Reads an unsigned decimal and returns `fallback` for everything else: no value, an empty text, a
// sign, a space or more than nine digits. The limit of nine keeps std::stol in range where long
// has 32 bits, so this never throws on the content of a part.
long Number(const std::optional<std::string>& text, long fallback) {
  if (!text || text->empty() || text->size() > 9 || text->find_first_not_of("0123456789") != std::string::npos) return fallback;
  return std::stol(*text);
}

// Text edits applied in one pass: each replaces [begin, end) of the original.
class Splice {
 public:
  void replace(size_t begin, size_t end, std::string text) { edits_.push_back({begin, end, std::move(text)}); }
  void insert(size_t at, std::string text) { replace(at, at, std::move(text)); }
  std::string apply(const std::string& original) {
    // Offsets refer to the original text, so edits may be registered in any order. The sort must
    // be stable because edits can begin at the same offset: those keep their order of
    // registration, and an insertion registered before a replacement that starts there is written
    // in front of it.
    std::stable_sort(edits_.begin(), edits_.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
    std::string out;
    size_t copied = 0;
    for (const Edit& edit : edits_) {
      if (edit.begin < copied) continue;  // overlapping edits never arise; keep the first
      out.append(original, copied, edit.begin - copied);
      out += edit.text;
      copied = edit.end;
    }
    out.append(original, copied, std::string::npos);
    return out;
  }
  bool empty() const { return edits_.empty(); }

 private:
  struct Edit {
    size_t begin, end;
    std::string text;
  };
  std::vector<Edit> edits_;
};

// The start tag rewritten with other attributes, its form (empty or not) kept.
std::string Rewritten(const xml::Tag& tag, const std::string& attributes) {
  // The name is copied as it was written, prefix included, so the end tag further on in the text
  // still matches.
  return "<" + std::string(tag.name) + attributes + (tag.kind == xml::Tag::Kind::Empty ? "/>" : ">");
}

// Every element name in a snippet this program wrote, given `prefix`.
std::string Prefixed(const std::string& snippet, const std::string& prefix) {
  if (prefix.empty()) return snippet;
  std::string out;
  for (size_t i = 0; i < snippet.size(); ++i) {
    out += snippet[i];
    // For the prefix "x", "<font><b/></font>" becomes "<x:font><x:b/></x:font>". Each '<' is taken
    // for the start of a tag, so the snippet must hold no comments or processing instructions, and
    // a '<' in its text must be escaped.
    if (snippet[i] != '<') continue;
    if (i + 1 < snippet.size() && snippet[i + 1] == '/') out += snippet[++i];
    out += prefix + ":";
  }
  return out;
}

// One entry of the workbook's sheet list. Its position in Impl::sheets is the index that
// activeTab, firstSheet and localSheetId count by, so the order of the workbook part must be kept.
struct SheetEntry {
  std::string name;
  std::string rid;
  long sheetId = 0;
  // Extent of the whole element in Impl::workbookXml, used to cut the entry out or to insert in
  // front of it.
  size_t begin = 0, end = 0;
  // A view and not a copy, so the text it points into must outlive the entry.
  std::string_view prefix;
  // True where the name equals a replaced sheet's name exactly, letter case included. Such an
  // entry is removed in write().
  bool ours = false;
};

// A container of style records (fonts, fills, borders, cellXfs, numFmts) in a styles part.
struct Container {
  bool found = false;
  xml::Tag open;
  size_t close = std::string::npos;  // where its end tag starts; npos for an empty element
  std::vector<std::pair<size_t, size_t>> children;  // each child element's extent
};

// Takes the first element called `name` and records where its direct children called `child` lie.
// A child's position in `children` is the index by which cell formats refer to it. If there is no
// such element, `found` stays false; an empty element is found but has no children and no `close`.
Container FindContainer(const std::string& text, std::string_view name, std::string_view child) {
  Container container;
  xml::Tags tags(text);
  xml::Tag tag;
  while (tags.next(tag)) {
    if (!tag.is(name) || !tag.opens()) continue;
    container.found = true;
    container.open = tag;
    if (tag.kind == xml::Tag::Kind::Empty) return container;
    xml::Tag inner;
    while (tags.next(inner)) {
      if (inner.kind == xml::Tag::Kind::End && inner.name == tag.name) {
        container.close = inner.begin;
        return container;
      }
      if (inner.opens() && inner.is(child)) {
        const size_t end = xml::ElementEnd(text, inner);
        container.children.emplace_back(inner.begin, end);
        // Jumping behind the child keeps elements nested in it from being counted as records of
        // the list.
        tags.seek(end);
      } else if (inner.kind == xml::Tag::Kind::Start) {
        // Other elements are stepped over whole, so the end tag looked for above can only be the
        // container's own.
        tags.seek(xml::ElementEnd(text, inner));
      }
    }
    throw xml::SyntaxError{"an unclosed style list"};
  }
  return container;
}

// The cell formats of the new sheets, added to the workbook's styles part: the result and, by
// the new sheets' format number, the workbook's.
struct StylesMerge {
  std::string text;
  std::vector<long> xfMap;
};

// Appends this program's formats behind the workbook's and leaves the existing records at their
// indices, so cells of the kept sheets need no change. Only fonts, fills and borders that a new
// format uses are copied, while its number formats are all copied under new ids. Throws
// xml::SyntaxError if the workbook lacks a list that has to be extended.
StylesMerge MergeStyles(const std::string& target, const std::string& ours) {
  const Container ourFonts = FindContainer(ours, "fonts", "font");
  const Container ourFills = FindContainer(ours, "fills", "fill");
  const Container ourBorders = FindContainer(ours, "borders", "border");
  const Container ourXfs = FindContainer(ours, "cellXfs", "xf");
  const Container ourFormats = FindContainer(ours, "numFmts", "numFmt");
  StylesMerge merged;
  // At least one entry, so format 0 maps to the workbook's format 0 even when the new styles list
  // no formats.
  merged.xfMap.assign(std::max<size_t>(ourXfs.children.size(), 1), 0);
  // With the default format alone there is nothing to add, and the workbook's styles stay as they
  // are.
  if (ourXfs.children.size() <= 1) {
    merged.text = target;
    return merged;
  }
  const Container fonts = FindContainer(target, "fonts", "font");
  const Container fills = FindContainer(target, "fills", "fill");
  const Container borders = FindContainer(target, "borders", "border");
  const Container xfs = FindContainer(target, "cellXfs", "xf");
  const Container formats = FindContainer(target, "numFmts", "numFmt");
  if (!fonts.found || !fills.found || !borders.found || !xfs.found) throw xml::SyntaxError{"its styles lack a list of formats"};
  // Copied records take the prefix of the workbook's own list, as they must belong to the same
  // namespace as their neighbours.
  const std::string prefix(xfs.open.prefix());

  // Ids up to 163 are left to the built-in number formats, so the first added format gets 164 or
  // more. If the workbook already uses 164 and 165, the first new one becomes 166.
  long maxFormat = 163;
  for (auto [begin, end] : formats.children) {
    xml::Tags tags(target, begin);
    xml::Tag tag;
    tags.next(tag);
    maxFormat = std::max(maxFormat, Number(xml::Attribute(tag.attributes, "numFmtId"), 0));
  }
  std::map<long, long> formatMap;
  std::string newFormats;
  for (auto [begin, end] : ourFormats.children) {
    xml::Tags tags(ours, begin);
    xml::Tag tag;
    tags.next(tag);
    const long id = Number(xml::Attribute(tag.attributes, "numFmtId"), 0);
    formatMap[id] = ++maxFormat;
    newFormats += Prefixed("<numFmt" + xml::WithAttribute(tag.attributes, "numFmtId", std::to_string(maxFormat)) + "/>", prefix);
  }

  // Records referred to by the new cell formats are added behind the workbook's own; the first
  // of each list (the defaults) stand for the workbook's defaults.
  struct List {
    const Container& ours;
    const Container& target;
    // How many leading records are taken to be the same in both workbooks. Fills have two, since a
    // spreadsheet reserves the first two for the empty and the grey pattern.
    size_t defaults;
    std::map<long, long> map;
    std::string added;
  };
  List fontList{ourFonts, fonts, 1, {}, {}}, fillList{ourFills, fills, 2, {}, {}}, borderList{ourBorders, borders, 1, {}, {}};
  // Translates a record index of the new styles into one of the workbook and copies the record on
  // its first use. If the workbook has 6 fonts and the new formats use font 3 and then font 1,
  // these become 6 and 7; a second use of 3 finds 6 in the map. An index beyond the list gives 0.
  auto mapped = [&](List& list, long index) -> long {
    if (index < static_cast<long>(list.defaults)) return index;
    auto found = list.map.find(index);
    if (found != list.map.end()) return found->second;
    if (index >= static_cast<long>(list.ours.children.size())) return 0;
    // The number must be taken before the map grows. The map's size then equals the count of
    // records already in `added`, which keeps the numbers in step with the order in which the
    // records are appended.
    const long at = static_cast<long>(list.target.children.size() + list.map.size());
    list.map[index] = at;
    const auto [begin, end] = list.ours.children[static_cast<size_t>(index)];
    list.added += Prefixed(ours.substr(begin, end - begin), prefix);
    return at;
  };
  std::string newXfs;
  // Starts at 1 because format 0 of the new sheets stands for the workbook's own format 0.
  for (size_t i = 1; i < ourXfs.children.size(); ++i) {
    const auto [begin, end] = ourXfs.children[i];
    xml::Tags tags(ours, begin);
    xml::Tag tag;
    tags.next(tag);
    std::string attributes(tag.attributes);
    const long format = Number(xml::Attribute(attributes, "numFmtId"), 0);
    // Built-in number formats have no entry in the map and keep their id.
    if (formatMap.count(format)) attributes = xml::WithAttribute(attributes, "numFmtId", std::to_string(formatMap[format]));
    attributes = xml::WithAttribute(attributes, "fontId", std::to_string(mapped(fontList, Number(xml::Attribute(attributes, "fontId"), 0))));
    attributes = xml::WithAttribute(attributes, "fillId", std::to_string(mapped(fillList, Number(xml::Attribute(attributes, "fillId"), 0))));
    attributes = xml::WithAttribute(attributes, "borderId", std::to_string(mapped(borderList, Number(xml::Attribute(attributes, "borderId"), 0))));
    // The new styles' list of base formats (cellStyleXfs) is not merged, so each added format is
    // tied to the workbook's first one.
    attributes = xml::WithAttribute(attributes, "xfId", std::string("0"));
    // For an element with content this runs up to `end` and so includes the closing tag, which is
    // why only ">" is put in front of it below.
    const std::string inner = tag.kind == xml::Tag::Kind::Empty ? std::string() : ours.substr(tag.end, end - tag.end);
    newXfs += Prefixed("<xf" + attributes + (inner.empty() ? "/>" : ">" + inner), prefix);
    // With 5 formats in the workbook and 3 in the new styles, format 1 becomes 5 and format 2
    // becomes 6.
    merged.xfMap[i] = static_cast<long>(xfs.children.size() + i - 1);
  }

  Splice splice;
  // Adds records at the end of a list and corrects its count. `count` must be the number of
  // records in `added`.
  auto append = [&](const Container& container, const std::string& added, size_t count) {
    if (added.empty()) return;
    const std::string total = std::to_string(container.children.size() + count);
    const std::string attributes = xml::WithAttribute(container.open.attributes, "count", total);
    // An empty element has no end tag to insert before, so it is opened up into a start tag, the
    // records and an end tag.
    if (container.close == std::string::npos) {
      splice.replace(container.open.begin, container.open.end,
                     "<" + std::string(container.open.name) + attributes + ">" + added + "</" + std::string(container.open.name) + ">");
    } else {
      splice.replace(container.open.begin, container.open.end, Rewritten(container.open, attributes));
      splice.insert(container.close, added);
    }
  };
  if (!newFormats.empty()) {
    if (formats.found) {
      append(formats, newFormats, ourFormats.children.size());
    } else {
      // The list of number formats comes first in a styles part.
      xml::Tags tags(target);
      xml::Tag root;
      while (tags.next(root) && !root.is("styleSheet")) {
      }
      if (!root.is("styleSheet") || root.kind != xml::Tag::Kind::Start) throw xml::SyntaxError{"a styles part without its root"};
      const std::string list = xml::Qualified(prefix, "numFmts");
      // Must be registered before the edits to the fonts list. If that list begins right behind
      // the root tag, both edits share an offset, and Splice would drop an insertion that came
      // after the replacement.
      splice.insert(root.end, "<" + list + " count=\"" + std::to_string(ourFormats.children.size()) + "\">" + newFormats + "</" + list + ">");
    }
  }
  append(fonts, fontList.added, fontList.map.size());
  append(fills, fillList.added, fillList.map.size());
  append(borders, borderList.added, borderList.map.size());
  // One less than the new styles hold, since their format 0 was not copied.
  append(xfs, newXfs, ourXfs.children.size() - 1);
  merged.text = splice.apply(target);
  return merged;
}

// A new sheet's text with its format numbers those of the workbook, and its tab selected or not.
std::string RemapSheet(const std::string& text, const std::vector<long>& xfMap, bool selected) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  size_t copied = 0;
  bool viewDone = false;
  auto remap = [&](std::string_view value) -> std::string {
    const long index = Number(std::string(value), 0);
    return std::to_string(index >= 0 && static_cast<size_t>(index) < xfMap.size() ? xfMap[static_cast<size_t>(index)] : 0);
  };
  xml::Tags tags(text);
  xml::Tag tag;
  while (tags.next(tag)) {
    if (!tag.opens()) continue;
    std::optional<std::string> attributes;
    const std::string_view local = tag.local();
    if (local == "c" || local == "row") {
      if (auto s = xml::RawAttribute(tag.attributes, "s")) attributes = xml::WithAttribute(tag.attributes, "s", remap(*s));
    } else if (local == "col") {
      if (auto s = xml::RawAttribute(tag.attributes, "style")) attributes = xml::WithAttribute(tag.attributes, "style", remap(*s));
    } else if (local == "sheetView" && !viewDone) {
      viewDone = true;
      // The attribute is removed, not set to 0, on a sheet that is not to be shown. Two selected
      // tabs would open as a group in which typing into one sheet changes the other as well.
      attributes = xml::WithAttribute(tag.attributes, "tabSelected", selected ? std::optional<std::string_view>("1") : std::nullopt);
    }
    if (!attributes) continue;
    out.append(text, copied, tag.begin - copied);
    out += Rewritten(tag, *attributes);
    copied = tag.end;
  }
  out.append(text, copied, std::string::npos);
  return out;
}

// A drawing's shape numbers moved to the block `block` (1024 shapes a block), as the
// spreadsheet program numbers the comment shapes of all sheets apart.
std::string RemapVml(const std::string& text, long block) {
  long own = 0;
  std::string out;
  size_t copied = 0;
  xml::Tags tags(text);
  xml::Tag tag;
  while (tags.next(tag)) {
    if (tag.opens() && tag.is("idmap")) {
      own = Number(xml::Attribute(tag.attributes, "data"), 0);
      out.append(text, copied, tag.begin - copied);
      out += Rewritten(tag, xml::WithAttribute(tag.attributes, "data", std::to_string(block)));
      copied = tag.end;
    }
  }
  out.append(text, copied, std::string::npos);
  std::string shifted;
  shifted.reserve(out.size());
  static constexpr std::string_view kShape = "_x0000_s";
  size_t at = 0;
  for (size_t found; (found = out.find(kShape, at)) != std::string::npos;) {
    // At most nine digits are taken as the number, which keeps std::stol in range. A marker
    // without digits behind it is copied as it stands.
    size_t digits = found + kShape.size();
    size_t stop = digits;
    while (stop < out.size() && std::isdigit(static_cast<unsigned char>(out[stop])) && stop - digits < 9) ++stop;
    shifted.append(out, at, digits - at);
    if (stop > digits) shifted += std::to_string(std::stol(out.substr(digits, stop - digits)) - own * 1024 + block * 1024);
    at = stop;
  }
  shifted.append(out, at, std::string::npos);
  return shifted;
}

// The shape blocks a drawing claims.
void ClaimedBlocks(const std::string& text, std::set<long>& blocks) {
  try {
    xml::Tags tags(text);
    xml::Tag tag;
    while (tags.next(tag)) {
      if (!tag.opens() || !tag.is("idmap")) continue;
      const std::string data = xml::Attribute(tag.attributes, "data").value_or("");
      size_t at = 0;
      // The value may list several blocks: "1,3" claims 1 and 3. A piece that is no number counts
      // as 0, which write() holds as taken anyway.
      while (at < data.size()) {
        size_t comma = data.find(',', at);
        if (comma == std::string::npos) comma = data.size();
        blocks.insert(Number(data.substr(at, comma - at), 0));
        at = comma + 1;
      }
    }
  } catch (const xml::SyntaxError&) {
    // A drawing that cannot be read claims nothing this program can see; its own numbers stay.
  }
  static constexpr std::string_view kShape = "_x0000_s";
  // This search runs on the raw text, so it also covers a drawing the tag reader gave up on. Shape
  // 3073 claims block 3073 / 1024 = 3. The marker is 8 characters long, so the limit of 17 allows
  // nine digits.
  for (size_t found = text.find(kShape); found != std::string::npos; found = text.find(kShape, found + 1)) {
    size_t stop = found + kShape.size();
    while (stop < text.size() && std::isdigit(static_cast<unsigned char>(text[stop])) && stop - found < 17) ++stop;
    if (stop > found + kShape.size()) blocks.insert(std::stol(text.substr(found + kShape.size(), stop - found - kShape.size())) / 1024);
  }
}

}  // namespace

// What the constructor learned about the workbook. The offsets and tags kept here refer to
// workbookXml, so that text must not change once they are taken; write() only reads them and puts
// its edits into new strings.
struct WorkbookMerge::Impl {
  std::string path;
  std::optional<Package> package;
  std::string typesXml;
  std::string workbook;
  std::string workbookXml;
  std::string relsPart;
  std::string relsXml;
  std::vector<Relationship> rels;
  std::vector<SheetEntry> sheets;
  // The root tells which prefix stands for relationships, sheetsClose is where entries go when no
  // kept sheet follows them, and workbookView holds the shown tab.
  std::optional<xml::Tag> root, sheetsClose, workbookView;
  // A defined name. The extent serves to remove the element, the tag to rewrite its start alone,
  // and localSheet is the index of the sheet it belongs to, or -1 for a name of the whole
  // workbook.
  struct Name {
    size_t begin, end;
    xml::Tag tag;
    long localSheet;
  };
  std::vector<Name> names;
  bool dates1904 = false;

  // Does not return, so callers go on as if the condition they tested had been met, and write()
  // needs no return value after its handler.
  [[noreturn]] void refuse(const std::string& why) const {
    rt::Raise(kWorkbookError, kWorkbookErrorSource,
              "The workbook '" + path + "' cannot take the exported sheets: " + why + ". It is left as it was.");
  }
};

// Reads and checks all that can rule out a merge before any sheet is exported: the package, the
// kind of its main part, its sheets, protection and names. Nothing is written here. Each sheet
// named in `replaced` is marked as one to be removed, and a name the workbook does not have is no
// error.
WorkbookMerge::WorkbookMerge(const std::string& path, const std::vector<std::string>& replaced)
    : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.path = path;
  try {
    m.package.emplace(Package::Open(path));
  } catch (const rt::Error& error) {
    rt::Raise(kWorkbookError, kWorkbookErrorSource, error.description() + " It is left as it was.");
  }
  const Package& package = *m.package;
  if (!package.has("[Content_Types].xml") || !package.has("_rels/.rels")) m.refuse("it is no workbook package");
  m.typesXml = package.read("[Content_Types].xml");
  const ContentTypes types(m.typesXml);
  for (const Relationship& rel : ReadRelationships(package.read("_rels/.rels"), "_rels/.rels"))
    if (rel.type == kOfficeDocumentRelationship) m.workbook = ResolveTarget("", rel.target);
  if (m.workbook.empty() || !package.has(m.workbook)) m.refuse("it names no workbook part in the form this program writes");
  const std::string content = types.of(m.workbook);
  if (std::none_of(std::begin(kWorkbookContents), std::end(kWorkbookContents), [&](const char* c) { return content == c; }))
    m.refuse("its workbook part is of the kind '" + content + "'");
  m.workbookXml = package.read(m.workbook);
  m.relsPart = RelationshipsPartOf(m.workbook);
  if (!package.has(m.relsPart)) m.refuse("its workbook has no relationships");
  m.relsXml = package.read(m.relsPart);
  m.rels = ReadRelationships(m.relsXml, m.relsPart);

  // Spreadsheets treat names that differ only in case as the same. With "Data" to be replaced and
  // "data" in the workbook, the old sheet would not match and the new one would clash with it, so
  // the merge is refused.
  std::set<std::string> ourNames;
  for (const std::string& name : replaced) ourNames.insert(LowerCase(name));
  try {
    xml::Tags tags(m.workbookXml);
    xml::Tag tag;
    while (tags.next(tag)) {
      // End tags matter only for the sheet list, whose end is a place to insert at.
      if (!tag.opens() && !tag.is("sheets")) continue;
      if (tag.is("workbook") && tag.opens() && !m.root) m.root = tag;
      else if (tag.is("sheets") && tag.kind == xml::Tag::Kind::End) m.sheetsClose = tag;
      else if (tag.is("sheet")) {
        SheetEntry sheet;
        sheet.name = xml::Attribute(tag.attributes, "name").value_or("");
        sheet.rid = xml::Attribute(tag.attributes, "id", true).value_or("");
        sheet.sheetId = Number(xml::Attribute(tag.attributes, "sheetId"), 0);
        sheet.begin = tag.begin;
        sheet.end = xml::ElementEnd(m.workbookXml, tag);
        sheet.prefix = tag.prefix();
        sheet.ours = std::find(replaced.begin(), replaced.end(), sheet.name) != replaced.end();
        if (!sheet.ours && ourNames.count(LowerCase(sheet.name)))
          m.refuse("its sheet '" + sheet.name + "' differs from this program's sheet of that name only in letter case");
        m.sheets.push_back(sheet);
        tags.seek(sheet.end);
      } else if (tag.is("workbookView") && !m.workbookView) {
        m.workbookView = tag;
      } else if (tag.is("workbookPr")) {
        m.dates1904 = UsesDates1904(std::string(m.workbookXml, tag.begin, tag.end - tag.begin));
      } else if (tag.is("workbookProtection")) {
        const std::string lock = xml::Attribute(tag.attributes, "lockStructure").value_or("0");
        // A locked structure forbids adding and removing sheets, which is just what the merge
        // does.
        if (lock == "1" || lock == "true") m.refuse("its structure is protected");
      } else if (tag.is("definedName")) {
        const size_t end = xml::ElementEnd(m.workbookXml, tag);
        m.names.push_back({tag.begin, end, tag, Number(xml::Attribute(tag.attributes, "localSheetId"), -1)});
        tags.seek(end);
      }
    }
  } catch (const xml::SyntaxError& error) {
    m.refuse("its workbook part cannot be read (" + error.what + ")");
  } catch (const rt::Error& error) {
    m.refuse(error.description());
  }
  // An empty sheets element has no end tag and is refused here too, since there would be no place
  // to insert at.
  if (!m.root || !m.sheetsClose) m.refuse("its workbook part lists no sheets");
}

WorkbookMerge::~WorkbookMerge() = default;

bool WorkbookMerge::dates1904() const { return impl_->dates1904; }

// Builds the merged package in memory and returns its bytes; the file itself is not written. The
// order of the steps matters: the styles give the format map the sheets need, the sheets get their
// part names before relationships point to them, and the relationship ids must exist before the
// workbook part lists the sheets. Unreadable XML in a part ends in refuse().
std::string WorkbookMerge::write(const std::string& sheetsPackage, const CancelCheck& cancelled) const {
  const Impl& m = *impl_;
  const Package& package = *m.package;
  const Package ours = Package::Open(sheetsPackage);
  try {
    // The new sheets, in the order their package holds them.
    const std::string ourWorkbook = "xl/workbook.xml";
    std::map<std::string, std::string> ourTargets;
    for (const Relationship& rel : ReadRelationships(ours.read("xl/_rels/workbook.xml.rels"), "xl/_rels/workbook.xml.rels"))
      ourTargets[rel.id] = ResolveTarget(ourWorkbook, rel.target);
    struct NewSheet {
      std::string name, part, source;
    };
    std::vector<NewSheet> newSheets;
    {
      const std::string text = ours.read(ourWorkbook);
      xml::Tags tags(text);
      xml::Tag tag;
      while (tags.next(tag))
        if (tag.opens() && tag.is("sheet"))
          newSheets.push_back({xml::Attribute(tag.attributes, "name").value_or(""), "",
                               ourTargets[xml::Attribute(tag.attributes, "id", true).value_or("")]});
    }

    // Where they go, and what becomes of the old indices.
    std::vector<size_t> kept;
    for (size_t i = 0; i < m.sheets.size(); ++i)
      if (!m.sheets[i].ours) kept.push_back(i);
    long active = m.workbookView ? Number(xml::Attribute(m.workbookView->attributes, "activeTab"), 0) : 0;
    if (active < 0 || static_cast<size_t>(active) >= m.sheets.size()) active = 0;
    // The new sheets go in front of the first kept sheet at or behind the shown one, or to the end
    // if there is none. Take A, B, C, D with B and D replaced and B shown: kept is {0, 2} and
    // insertAt is 1, so two new sheets give A, N1, N2, C.
    size_t insertAt = kept.size();
    for (size_t k = 0; k < kept.size(); ++k)
      if (kept[k] >= static_cast<size_t>(active)) {
        insertAt = k;
        break;
      }
    const bool activeKept = !m.sheets.empty() && !m.sheets[static_cast<size_t>(active)].ours;
    // Old index to new index, for kept sheets only; a missing entry means the sheet was replaced.
    // In the example above, 0 stays 0 and 2 becomes 3.
    std::map<long, long> newIndex;
    for (size_t k = 0; k < kept.size(); ++k) newIndex[static_cast<long>(kept[k])] = static_cast<long>(k < insertAt ? k : k + newSheets.size());

    // Parts: the replaced sheets and whatever only they refer to go.
    std::set<std::string> deletedIds;
    std::set<std::string> deletedParts;
    std::map<std::string, std::string> relTargets;
    for (const Relationship& rel : m.rels)
      if (!rel.external) relTargets[rel.id] = ResolveTarget(m.workbook, rel.target);
    for (const SheetEntry& sheet : m.sheets)
      if (sheet.ours) {
        deletedIds.insert(sheet.rid);
        if (relTargets.count(sheet.rid)) deletedParts.insert(relTargets[sheet.rid]);
      }
    std::string calcChain;
    // The calculation chain lists formula cells by sheet and would name cells that are gone. It is
    // dropped, and the spreadsheet program builds it anew.
    if (!deletedIds.empty())
      for (const Relationship& rel : m.rels)
        if (rel.type.ends_with("/calcChain")) {
          deletedIds.insert(rel.id);
          calcChain = relTargets[rel.id];
        }

    std::map<std::string, std::vector<std::string>> links;  // part -> parts it refers to
    for (const std::string& name : package.names()) {
      const std::optional<std::string> relsSource = SourceOfRelationships(name);
      if (!relsSource) continue;
      const std::string& source = *relsSource;
      for (const Relationship& rel : ReadRelationships(package.read(name), name)) {
        if (rel.external) continue;
        // Leaving out the links to the replaced sheets is what makes them unreachable from the
        // package root in the search below.
        if (source == m.workbook && deletedIds.count(rel.id)) continue;
        // Part names are compared without regard to case, so the keys here and the sets below hold
        // them in lower case.
        links[LowerCase(source)].push_back(ResolveTarget(source, rel.target));
      }
    }
    // Follows links from the given parts and returns all it meets, the starting parts included.
    // The check against `seen` also ends cycles, such as a sheet and a pivot table that refer to
    // each other.
    auto reach = [&](const std::vector<std::string>& from) {
      std::set<std::string> seen;
      std::deque<std::string> todo(from.begin(), from.end());
      while (!todo.empty()) {
        const std::string part = todo.front();
        todo.pop_front();
        if (!seen.insert(LowerCase(part)).second) continue;
        for (const std::string& next : links[LowerCase(part)]) todo.push_back(next);
      }
      return seen;
    };
    // A part goes only if a replaced sheet leads to it and the root no longer does. An image used
    // by a replaced and a kept sheet therefore stays, while the replaced sheet's own comments go.
    // Parts that nothing referred to before are left alone.
    const std::set<std::string> live = reach({""});
    std::set<std::string> removed;
    for (const std::string& part : reach(std::vector<std::string>(deletedParts.begin(), deletedParts.end())))
      if (!live.count(part)) removed.insert(part);
    if (!calcChain.empty()) removed.insert(LowerCase(calcChain));
    std::set<std::string> removedNames;
    for (const std::string& name : package.names()) {
      const std::string key = LowerCase(name);
      if (removed.count(key)) removedNames.insert(name);
      const std::optional<std::string> source = SourceOfRelationships(name);
      // The relationships part of a removed part goes with it, though no link leads to it.
      if (source && removed.count(LowerCase(*source))) removedNames.insert(name);
    }

    Package::Changes changes;
    changes.level = 1;
    // Holds the names of removed parts too, so a new part never gets a name that is also on the
    // list of removals.
    std::set<std::string> taken;
    for (const std::string& name : package.names()) taken.insert(LowerCase(name));
    const std::string folder = FolderOfPart(m.workbook);
    // Finding a name also reserves it, so successive calls give different names. With sheet1.xml
    // and sheet2.xml present, the first call gives sheet3.xml, even if sheet1.xml is being
    // removed.
    auto freeName = [&](const std::string& stem, const std::string& extension) {
      for (int n = 1;; ++n) {
        const std::string name = folder + stem + std::to_string(n) + extension;
        if (taken.insert(LowerCase(name)).second) return name;
      }
    };

    // Styles.
    std::vector<long> xfMap{0};
    std::string stylesPart;
    for (const Relationship& rel : m.rels)
      if (rel.type == kStylesType) stylesPart = relTargets[rel.id];
    std::string newStylesRelation;
    const std::string ourStyles = ours.read("xl/styles.xml");
    if (!stylesPart.empty() && package.has(stylesPart)) {
      StylesMerge merged = MergeStyles(package.read(stylesPart), ourStyles);
      xfMap = merged.xfMap;
      changes.replaced[stylesPart] = std::move(merged.text);
    } else {
      // A workbook without styles takes this program's whole.
      stylesPart = freeName("styles", ".xml");
      changes.added.emplace_back(stylesPart, ourStyles);
      newStylesRelation = stylesPart;
      xfMap.clear();
      // The formats keep their numbers when the styles are taken whole, so the map leads each
      // index to itself.
      for (long i = 0; i < 4096; ++i) xfMap.push_back(i);
    }

    // Shape blocks the workbook's drawings claim.
    std::set<long> blocks{0};
    for (const std::string& name : package.names())
      if (!removedNames.count(name) && LowerCase(name).ends_with(".vml")) ClaimedBlocks(package.read(name), blocks);
    // New drawings are numbered on from the highest claimed block: with 1 and 3 claimed, the first
    // gets 4. Gaps are not filled.
    long nextBlock = *blocks.rbegin();

    // The new sheets and the parts each refers to, renamed into free names.
    std::string typeOverrides;
    for (size_t i = 0; i < newSheets.size(); ++i) {
      StopIfCancelled(cancelled);
      NewSheet& sheet = newSheets[i];
      sheet.part = freeName("worksheets/sheet", ".xml");
      // If the shown sheet is replaced, the first new sheet takes its place as the selected tab.
      // Otherwise the kept sheet stays selected and no new one may be.
      const bool selected = !activeKept && i == 0;
      changes.added.emplace_back(sheet.part, RemapSheet(ours.read(sheet.source), xfMap, selected));
      typeOverrides += "<Override PartName=\"/" + xml::Escape(sheet.part) + "\" ContentType=\"" + kWorksheetContent + "\"/>";
      const std::string ourRels = RelationshipsPartOf(sheet.source);
      if (!ours.has(ourRels)) continue;
      std::string relsText = std::string("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<Relationships xmlns=\"") +
                             kRelationshipsNamespace + "\">";
      for (const Relationship& rel : ReadRelationships(ours.read(ourRels), ourRels)) {
        std::string target = rel.target;
        if (!rel.external) {
          const std::string source = ResolveTarget(sheet.source, rel.target);
          std::string part;
          if (rel.type.ends_with("/comments")) {
            part = freeName("comments", ".xml");
            changes.added.emplace_back(part, ours.read(source));
            typeOverrides += "<Override PartName=\"/" + xml::Escape(part) + "\" ContentType=\"" + kCommentsContent + "\"/>";
          } else if (rel.type.ends_with("/vmlDrawing")) {
            part = freeName("drawings/vmlDrawing", ".vml");
            changes.added.emplace_back(part, RemapVml(ours.read(source), ++nextBlock));
          } else {
            continue;  // this program writes nothing else beside a sheet
          }
          // The part has a new name and perhaps another folder, so the target is worked out afresh
          // from the new sheet's place.
          target = RelativeTarget(sheet.part, part);
        }
        // The id is kept, because the sheet's own text refers to its links and its comment drawing
        // by it.
        relsText += "<Relationship Id=\"" + xml::Escape(rel.id) + "\" Type=\"" + xml::Escape(rel.type) + "\" Target=\"" +
                    xml::Escape(target) + "\"" + (rel.external ? " TargetMode=\"External\"" : "") + "/>";
      }
      relsText += "</Relationships>";
      changes.added.emplace_back(RelationshipsPartOf(sheet.part), relsText);
    }

    // The workbook's relationships.
    std::set<std::string> ids;
    for (const Relationship& rel : m.rels)
      if (!deletedIds.count(rel.id)) ids.insert(rel.id);
    // Avoids the ids of the relationships that stay and, as each id is entered on being given out,
    // those handed out before.
    auto freeId = [&]() {
      for (int n = 1;; ++n) {
        const std::string id = "rIdRuvx" + std::to_string(n);
        if (ids.insert(id).second) return id;
      }
    };
    Splice relsEdit;
    std::string addedRelations;
    // Runs parallel to newSheets: entry i is the relationship id that the workbook part uses for
    // new sheet i.
    std::vector<std::string> sheetIds;
    {
      xml::Tags tags(m.relsXml);
      xml::Tag tag;
      std::string prefix;
      size_t close = std::string::npos;
      while (tags.next(tag)) {
        if (tag.is("Relationships")) {
          prefix = std::string(tag.prefix());
          if (tag.kind == xml::Tag::Kind::End) close = tag.begin;
        } else if (tag.opens() && tag.is("Relationship") && deletedIds.count(xml::Attribute(tag.attributes, "Id").value_or(""))) {
          relsEdit.replace(tag.begin, xml::ElementEnd(m.relsXml, tag), "");
        }
      }
      // An empty Relationships element leaves no place to insert at and is treated as unreadable.
      if (close == std::string::npos) throw xml::SyntaxError{"relationships without their end"};
      for (const NewSheet& sheet : newSheets) {
        sheetIds.push_back(freeId());
        addedRelations += Prefixed("<Relationship Id=\"" + sheetIds.back() + "\" Type=\"" + kWorksheetType + "\" Target=\"" +
                                       xml::Escape(RelativeTarget(m.workbook, sheet.part)) + "\"/>",
                                   prefix);
      }
      if (!newStylesRelation.empty())
        addedRelations += Prefixed("<Relationship Id=\"" + freeId() + "\" Type=\"" + kStylesType + "\" Target=\"" +
                                       xml::Escape(RelativeTarget(m.workbook, newStylesRelation)) + "\"/>",
                                   prefix);
      relsEdit.insert(close, addedRelations);
    }
    changes.replaced[m.relsPart] = relsEdit.apply(m.relsXml);

    // The workbook part: the sheet list, the local names and the shown sheet.
    Splice bookEdit;
    // Starts from the highest id in the list, replaced sheets included, so a new sheet never takes
    // over an old one's id. With 1, 4 and 2 present, the new sheets get 5 and 6.
    long sheetId = 0;
    for (const SheetEntry& sheet : m.sheets) sheetId = std::max(sheetId, sheet.sheetId);
    const std::string_view sheetPrefix = m.sheets.empty() ? m.sheetsClose->prefix() : m.sheets.front().prefix;
    // If the root binds no prefix to the relationships namespace, each new entry declares one for
    // itself.
    const std::optional<std::string> relPrefix = xml::PrefixOf(m.root->attributes, kRelationshipsUri);
    std::string newEntries;
    for (size_t i = 0; i < newSheets.size(); ++i) {
      newEntries += "<" + xml::Qualified(sheetPrefix, "sheet") + " name=\"" + xml::Escape(newSheets[i].name) + "\" sheetId=\"" +
                    std::to_string(++sheetId) + "\"";
      if (relPrefix) newEntries += " " + *relPrefix + ":id=\"" + sheetIds[i] + "\"/>";
      else newEntries += " xmlns:r=\"" + std::string(kRelationshipsUri) + "\" r:id=\"" + sheetIds[i] + "\"/>";
    }
    for (const SheetEntry& sheet : m.sheets)
      if (sheet.ours) bookEdit.replace(sheet.begin, sheet.end, "");
    // The offset belongs to a kept sheet or to the end tag, never to an entry being cut out, so
    // this insertion cannot fall inside another edit.
    bookEdit.insert(insertAt < kept.size() ? m.sheets[kept[insertAt]].begin : m.sheetsClose->begin, newEntries);
    for (const Impl::Name& name : m.names) {
      // Names of the whole workbook do not depend on sheet positions and stay as they are.
      if (name.localSheet < 0) continue;
      auto found = newIndex.find(name.localSheet);
      // A name local to a replaced sheet goes with it. Left in place, its index would point to
      // some other sheet.
      if (found == newIndex.end()) bookEdit.replace(name.begin, name.end, "");
      else
        bookEdit.replace(name.tag.begin, name.tag.end,
                         Rewritten(name.tag, xml::WithAttribute(name.tag.attributes, "localSheetId", std::to_string(found->second))));
    }
    if (m.workbookView) {
      std::string attributes(m.workbookView->attributes);
      const long shown = activeKept ? newIndex[active] : static_cast<long>(insertAt);
      // A missing activeTab means 0, so the attribute is added only if another tab is to be shown.
      if (xml::RawAttribute(attributes, "activeTab") || shown != 0)
        attributes = xml::WithAttribute(attributes, "activeTab", std::to_string(shown));
      if (auto first = xml::Attribute(attributes, "firstSheet")) {
        auto found = newIndex.find(Number(first, 0));
        // firstSheet is the leftmost tab in view. It is limited to insertAt so the new sheets are
        // not scrolled out on the left: in the example above, 2 becomes 3 and is then lowered to
        // 1. If that sheet was replaced, the tabs start at 0.
        attributes = xml::WithAttribute(attributes, "firstSheet", std::to_string(found != newIndex.end() ? std::min(found->second, static_cast<long>(insertAt)) : 0));
      }
      bookEdit.replace(m.workbookView->begin, m.workbookView->end, Rewritten(*m.workbookView, attributes));
    }
    changes.replaced[m.workbook] = bookEdit.apply(m.workbookXml);

    // Content types.
    {
      const ContentTypes types(m.typesXml);
      Splice typesEdit;
      xml::Tags tags(m.typesXml);
      xml::Tag tag;
      std::string prefix;
      size_t close = std::string::npos;
      while (tags.next(tag)) {
        if (tag.is("Types")) {
          prefix = std::string(tag.prefix());
          if (tag.kind == xml::Tag::Kind::End) close = tag.begin;
        } else if (tag.opens() && tag.is("Override")) {
          std::string part = xml::Attribute(tag.attributes, "PartName").value_or("");
          // Content types write part names with a leading slash, while the names in `removed` have
          // none.
          if (!part.empty() && part.front() == '/') part.erase(0, 1);
          if (removed.count(LowerCase(part))) typesEdit.replace(tag.begin, xml::ElementEnd(m.typesXml, tag), "");
        }
      }
      if (close == std::string::npos) throw xml::SyntaxError{"content types without their end"};
      std::string added = typeOverrides;
      // Drawings get their type by extension, which is why no Override was written for them above.
      if (!types.hasDefault("vml")) added += std::string("<Default Extension=\"vml\" ContentType=\"") + kVmlContent + "\"/>";
      if (!newStylesRelation.empty())
        added += "<Override PartName=\"/" + xml::Escape(newStylesRelation) + "\" ContentType=\"" + kStylesContent + "\"/>";
      // All additions are made without a prefix and get the one of this part here, in a single
      // step.
      typesEdit.insert(close, Prefixed(added, prefix));
      changes.replaced["[Content_Types].xml"] = typesEdit.apply(m.typesXml);
    }
    changes.removed = removedNames;
    return package.writeToMemory(changes, cancelled);
  } catch (const xml::SyntaxError& error) {
    m.refuse("a part of it cannot be read (" + error.what + ")");
  }
}

}  // namespace ruvx
