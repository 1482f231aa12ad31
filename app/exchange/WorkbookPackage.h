// The zip package of a workbook (.xlsx), reached through libzip: opened read-only and checked
// before anything is read from it, its parts read within the sizes its directory declares, and
// a new package written from it with some parts replaced, removed or added while every other
// part is copied as it stands, compressed data and all.
//
// The checks keep a hostile file cheap to refuse: a directory that declares more than
// kMaxPackageBytes in all, or more than kMaxPackageEntries entries, an entry that declares more
// than its packed data can hold, an encrypted entry, a compression other than stored or
// deflated, or two entries of one name are refused before any entry is inflated; an entry that
// inflates to more than it declared is refused while it is read.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/shell/OperationLimits.h"
#include "platform/runtime/Text.h"

struct zip;

namespace ruvx {

inline constexpr uint64_t kMaxPackageBytes = uint64_t{512} << 20;
inline constexpr int64_t kMaxPackageEntries = 20000;

// Errors of the package layer and the exchange: rt::Error with this number and source and a
// description that names the file and says why.
inline constexpr int kWorkbookError = 1004;
inline constexpr char kWorkbookErrorSource[] = "RUVX Workbook";

class Package {
 public:
  // A missing file, a file that is no zip archive or a package that fails the checks raises
  // kWorkbookError.
  static Package Open(const std::string& path);
  Package(Package&&) noexcept;
  Package& operator=(Package&&) noexcept;
  ~Package();

  const std::string& path() const { return path_; }
  // The entries in the order the archive holds them.
  const std::vector<std::string>& names() const { return names_; }
  bool has(const std::string& name) const;
  uint64_t declaredSize(const std::string& name) const;
  // The whole part; a missing part raises kWorkbookError.
  std::string read(const std::string& name) const;

  struct Changes {
    std::map<std::string, std::string> replaced;  // part -> new content
    std::set<std::string> removed;
    std::vector<std::pair<std::string, std::string>> added;
    // Compression of the replaced and added parts: 0 stores them, 1 to 9 deflates at that level.
    int level = 6;
  };
  // A new package, in memory: this one's entries in their order, each copied raw unless
  // replaced or removed, then the added parts. Failures raise kWorkbookError; a Cancel the
  // check reports while the parts are compressed ends it as a cancelled statement does.
  std::string writeToMemory(const Changes& changes, const ruvx::CancelCheck& cancelled = {}) const;

 private:
  Package() = default;
  void fail(const std::string& why) const;
  void copyInto(struct zip* target, const Changes& changes) const;

  std::string path_;
  struct zip* zip_ = nullptr;
  std::vector<std::string> names_;
  std::map<std::string, int64_t> index_;
  std::map<std::string, uint64_t> sizes_;
};

// Open Packaging Conventions: the relationships of a part and their targets.
inline constexpr char kRelationshipsNamespace[] = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr char kOfficeDocumentRelationship[] =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";

struct Relationship {
  std::string id;
  std::string type;
  std::string target;  // as written
  bool external = false;
};

// Part names are compared without regard to case: the name in ASCII lower case.
using rt::LowerCase;
// "xl/worksheets/sheet1.xml" -> "xl/worksheets/"; "" for a part at the top.
std::string FolderOfPart(const std::string& part);
// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
std::string RelationshipsPartOf(const std::string& part);
// The other way: the part whose relationships `name` holds ("" for the package's own); none when
// `name` is no ".rels" part in a "_rels/" folder.
std::optional<std::string> SourceOfRelationships(const std::string& name);
// The part a target names, relative to the part `source` or absolute ("/xl/styles.xml"), as an
// entry name ("xl/styles.xml"); "" for a target that leaves the package.
std::string ResolveTarget(const std::string& source, const std::string& target);
// The target that names `part` from `source`, relative ("../comments1.xml").
std::string RelativeTarget(const std::string& source, const std::string& part);
// The relationships of a relationships part; text that cannot be read raises kWorkbookError.
std::vector<Relationship> ReadRelationships(const std::string& xml, const std::string& partName);

// A workbook's date system. Most workbooks count their date serials from 1899-12-30, as this
// program does; a workbook saved in the 1904 date system (workbookPr date1904, the default of
// some older spreadsheet programs) counts them from 1904-01-01, which is day 1462 of the usual
// count. The import stores the usual serials, and an export writes a workbook's own.
inline constexpr double kFirstDayOf1904 = 1462;
// Whether the workbook part's text sets the 1904 date system; text that cannot be read raises
// xml::SyntaxError.
bool UsesDates1904(const std::string& workbookXml);
// A serial of the workbook's date system as the usual serial, and the other way. A time of day
// alone (a serial from 0 to below 1: the date part is no day) stays as it is, as it shows in
// either system.
double UsualSerial(double serial, bool dates1904);
double WorkbookSerial(double serial, bool dates1904);

// The content type of each part: from the Override entries, else by the Default of its extension.
class ContentTypes {
 public:
  explicit ContentTypes(const std::string& xml);
  std::string of(const std::string& part) const;
  bool hasDefault(const std::string& extension) const;

 private:
  std::map<std::string, std::string> overrides_;  // part name in lower case, without '/'
  std::map<std::string, std::string> defaults_;   // extension in lower case
};

}  // namespace ruvx
