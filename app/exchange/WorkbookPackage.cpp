// Workbook packages through libzip.
#include "app/exchange/WorkbookPackage.h"

#include <zip.h>

#include <algorithm>
#include <filesystem>

#include "app/exchange/XmlTags.h"
#include "platform/runtime/Error.h"

namespace ruvx {
namespace {

// Turns a zip archive on disk into an index of parts and builds new archives in memory from it.
// Open checks an entry's directory data before indexing it under its lower-case name, and the
// lookups and copies that follow fold names the same way. The Package keeps the archive handle
// open because both read and the raw copies of writeToMemory draw on it. The free functions work
// on text alone: ReadRelationships yields targets that ResolveTarget turns into part names,
// ContentTypes finds a part's type, and the serial functions shift dates between the two systems.
std::string ZipErrorText(int code) {
  zip_error_t error;
  zip_error_init_with_code(&error, code);
  std::string text = zip_error_strerror(&error);
  zip_error_fini(&error);
  return text;
}

// "a/b/../c/./d" -> "a/c/d"; false when it climbs above the top.
bool Normalise(const std::string& path, std::string& out) {
  // The parts act as a stack: a name is pushed, ".." pops one, and empty pieces and "." are
  // dropped, so "a//b" gives "a/b". A ".." on an empty stack is the climb above the top, and `out`
  // is then left untouched.
  std::vector<std::string> parts;
  size_t start = 0;
  // With <= the piece after the last slash is handled too, even when it is empty; start then
  // becomes size + 1 and the loop ends.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    const std::string piece = path.substr(start, slash - start);
    if (piece == "..") {
      if (parts.empty()) return false;
      parts.pop_back();
    } else if (!piece.empty() && piece != ".") {
      parts.push_back(piece);
    }
    start = slash + 1;
  }
  out.clear();
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? "/" : "") + parts[i];
  return true;
}

}  // namespace

// zip_ starts as null through its member initializer, so the assignment finds no archive of its
// own to discard.
Package::Package(Package&& other) noexcept { *this = std::move(other); }

// The handle has one owner: the archive held so far is discarded, then the other's pointer is
// taken and set to null so that its destructor does not close it again. Without the self test, an
// object assigned to itself would discard the archive it goes on using.
Package& Package::operator=(Package&& other) noexcept {
  if (this != &other) {
    if (zip_) zip_discard(zip_);
    path_ = std::move(other.path_);
    zip_ = other.zip_;
    other.zip_ = nullptr;
    names_ = std::move(other.names_);
    index_ = std::move(other.index_);
    sizes_ = std::move(other.sizes_);
  }
  return *this;
}

Package::~Package() {
  if (zip_) zip_discard(zip_);
}

// Callers count on this not returning: read, for one, uses its iterator and file handle right
// after the check that calls it.
void Package::fail(const std::string& why) const {
  rt::Raise(kWorkbookError, kWorkbookErrorSource, "The file '" + path_ + "' is not a workbook that can be used: " + why + ".");
}

// The handle goes into `package` at once, so a check that raises later still closes the archive
// through the destructor. As an example of the ratio check, 10 packed bytes may declare up to
// 12383 bytes, since 12383 / 1032 is 11 and not above 10 + 1; 12384 gives 12 and is refused.
Package Package::Open(const std::string& path) {
  Package package;
  package.path_ = path;
  // The overload with an error code does not throw, so a path that cannot be examined is reported
  // as not found, like a missing one.
  std::error_code ignored;
  if (!std::filesystem::is_regular_file(path, ignored))
    rt::Raise(kWorkbookError, kWorkbookErrorSource, "The workbook '" + path + "' could not be found.");
  int code = 0;
  package.zip_ = zip_open(path.c_str(), ZIP_RDONLY, &code);
  if (!package.zip_) package.fail("it is no .xlsx package (" + ZipErrorText(code) + ")");
  const zip_int64_t count = zip_get_num_entries(package.zip_, 0);
  if (count < 0 || count > kMaxPackageEntries) package.fail("it holds too many parts");
  uint64_t total = 0;
  for (zip_int64_t i = 0; i < count; ++i) {
    zip_stat_t stat;
    // libzip fills only the fields whose bits are set in `valid`. Name and size are required here;
    // the optional ones are tested bit by bit before use.
    if (zip_stat_index(package.zip_, static_cast<zip_uint64_t>(i), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_NAME) ||
        !(stat.valid & ZIP_STAT_SIZE))
      package.fail("its directory cannot be read");
    const std::string name = stat.name;
    if (name.empty() || name.back() == '/') continue;  // a folder entry holds no part
    if ((stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method != ZIP_EM_NONE)
      package.fail("its part '" + name + "' is encrypted");
    if ((stat.valid & ZIP_STAT_COMP_METHOD) && stat.comp_method != ZIP_CM_STORE && stat.comp_method != ZIP_CM_DEFLATE)
      package.fail("its part '" + name + "' is compressed in a way this program does not read");
    // Sizes are checked as declared, before anything is inflated. Deflate packs at most about
    // 1032 bytes into one: a part that claims more than that of its packed size is lying.
    if ((stat.valid & ZIP_STAT_COMP_SIZE) && (stat.valid & ZIP_STAT_COMP_METHOD) &&
        ((stat.comp_method == ZIP_CM_STORE && stat.size != stat.comp_size) ||
         (stat.comp_method == ZIP_CM_DEFLATE && stat.size / 1032 > stat.comp_size + 1)))
      package.fail("its part '" + name + "' claims a size its packed data cannot hold");
    // The order matters: the first test bounds stat.size, and total never exceeds the limit, so
    // the sum in the second cannot wrap around 64 bits.
    if (stat.size > kMaxPackageBytes || total + stat.size > kMaxPackageBytes)
      package.fail("its parts would take more than " + std::to_string(kMaxPackageBytes >> 20) + " MB once unpacked");
    total += stat.size;
    // The index keeps the archive's own entry number, which differs from the position in names_
    // once a folder entry has been skipped. Names that differ only in case share a key and count
    // as duplicates.
    if (!package.index_.emplace(LowerCase(name), i).second) package.fail("it holds two parts named '" + name + "'");
    package.names_.push_back(name);
    package.sizes_[LowerCase(name)] = stat.size;
  }
  return package;
}

bool Package::has(const std::string& name) const { return index_.count(LowerCase(name)) != 0; }

// A missing part and an empty one both give 0; has() tells them apart.
uint64_t Package::declaredSize(const std::string& name) const {
  auto found = sizes_.find(LowerCase(name));
  return found == sizes_.end() ? 0 : found->second;
}

std::string Package::read(const std::string& name) const {
  auto found = index_.find(LowerCase(name));
  if (found == index_.end()) fail("its part '" + name + "' is missing");
  const uint64_t size = sizes_.at(LowerCase(name));
  zip_file_t* file = zip_fopen_index(zip_, static_cast<zip_uint64_t>(found->second), 0);
  if (!file) fail("its part '" + name + "' cannot be read (" + std::string(zip_strerror(zip_)) + ")");
  std::string data(size, '\0');
  // An empty part skips this read but still goes through the one-byte read below, so data behind a
  // declared size of 0 is noticed.
  zip_int64_t got = size ? zip_fread(file, data.data(), size) : 0;
  char extra = 0;
  // One byte more than declared would mean the directory lied about the size.
  const zip_int64_t more = got == static_cast<zip_int64_t>(size) ? zip_fread(file, &extra, 1) : 0;
  // The error text belongs to the open file, so it is copied into a string before zip_fclose ends
  // it.
  const std::string why = zip_file_strerror(file);
  zip_fclose(file);
  // A read error gives -1, which matches no size here and is not 0 for the extra byte either, so
  // failures and wrong lengths end in the same refusal.
  if (got != static_cast<zip_int64_t>(size) || more != 0)
    fail("its part '" + name + "' does not unpack to the size it declares (" + why + ")");
  return data;
}

// This only queues sources on the target; the bytes are read when zip_close runs. Until then
// `changes` must stay alive, because the buffer sources point into its strings, and so must this
// package, whose archive feeds the raw copies.
void Package::copyInto(zip_t* target, const Changes& changes) const {
  auto add = [&](const std::string& name, zip_source_t* source, bool changed) {
    if (!source) fail("its part '" + name + "' cannot be copied");
    const zip_int64_t at = zip_file_add(target, name.c_str(), source, ZIP_FL_ENC_UTF_8);
    if (at < 0) {
      // zip_file_add takes over the source only when it succeeds, so on failure it is still ours
      // to free.
      zip_source_free(source);
      fail("its part '" + name + "' cannot be written (" + std::string(zip_strerror(target)) + ")");
    }
    if (changed) {
      // Level 0 or below stores the part. Raw copies skip this block, as they keep the compression
      // they came with.
      const zip_int32_t method = changes.level > 0 ? ZIP_CM_DEFLATE : ZIP_CM_STORE;
      zip_set_file_compression(target, static_cast<zip_uint64_t>(at), method, static_cast<zip_uint32_t>(std::max(changes.level, 0)));
    }
  };
  std::set<std::string> removed;
  // Removal is tested before replacement, so a name in both sets is dropped. Names in either set
  // that match no entry have no effect; new parts have to come through changes.added.
  for (const std::string& name : changes.removed) removed.insert(LowerCase(name));
  std::map<std::string, const std::string*> replaced;
  for (const auto& [name, data] : changes.replaced) replaced[LowerCase(name)] = &data;
  for (const std::string& name : names_) {
    const std::string key = LowerCase(name);
    if (removed.count(key)) continue;
    auto swap = replaced.find(key);
    if (swap != replaced.end()) {
      add(name, zip_source_buffer(target, swap->second->data(), swap->second->size(), 0), true);
      continue;
    }
    // The compressed data as it stands: the part stays byte for byte what it was.
    add(name, zip_source_zip(target, zip_, static_cast<zip_uint64_t>(index_.at(key)), ZIP_FL_COMPRESSED, 0, -1), false);
  }
  for (const auto& [name, data] : changes.added) add(name, zip_source_buffer(target, data.data(), data.size(), 0), true);
}

std::string Package::writeToMemory(const Changes& changes, const ruvx::CancelCheck& cancelled) const {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!buffer) fail("it cannot be prepared for reading");
  zip_t* target = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  if (!target) {
    zip_source_free(buffer);
    fail("it cannot be prepared for reading");
  }
  // The target owns the buffer source and releases it on close or discard. This extra reference
  // keeps the finished bytes readable afterwards, and each way out below has to give it back.
  zip_source_keep(buffer);
  try {
    copyInto(target, changes);
  } catch (...) {
    zip_discard(target);
    zip_source_free(buffer);
    throw;
  }
  // Compressing a large sheet takes seconds: the library asks the check as it goes.
  bool cancel = false;
  // Holds pointers to locals of this function, which works because the callback runs inside
  // zip_close, before they go out of scope.
  struct Asked {
    const ruvx::CancelCheck* check;
    bool* cancel;
  } asked{&cancelled, &cancel};
  if (cancelled)
    zip_register_cancel_callback_with_state(
        target,
        [](zip_t*, void* state) {
          // Once set, the flag stays set and the check is not asked again, so a Cancel reported a
          // single time is not lost.
          const Asked& a = *static_cast<Asked*>(state);
          *a.cancel = *a.cancel || ruvx::CancelPressed(*a.check);
          return *a.cancel ? 1 : 0;
        },
        nullptr, &asked);
  const bool closed = zip_close(target) == 0;
  // A failed zip_close leaves the archive open, so it must be discarded; after a successful one
  // the handle is already gone.
  if (!closed) zip_discard(target);
  // The library may finish after a Cancel it heard at its last part: the Cancel holds all the same.
  if (cancel) {
    // Freed first, because the next call leaves by raising the cancellation.
    zip_source_free(buffer);
    ruvx::StopIfCancelled([] { return true; });
  }
  if (!closed) {
    zip_source_free(buffer);
    fail("it cannot be prepared for reading");
  }
  std::string out;
  if (zip_source_open(buffer) == 0) {
    // Seeking to the end and asking the position gives the size; a short read clears the result,
    // so it ends in the failure below instead of a truncated package.
    zip_source_seek(buffer, 0, SEEK_END);
    const zip_int64_t size = zip_source_tell(buffer);
    zip_source_seek(buffer, 0, SEEK_SET);
    if (size > 0) {
      out.resize(static_cast<size_t>(size));
      if (zip_source_read(buffer, out.data(), static_cast<zip_uint64_t>(size)) != size) out.clear();
    }
    zip_source_close(buffer);
  }
  zip_source_free(buffer);
  if (out.empty()) fail("it cannot be prepared for reading");
  return out;
}

std::string FolderOfPart(const std::string& part) {
  const size_t slash = part.rfind('/');
  return slash == std::string::npos ? std::string() : part.substr(0, slash + 1);
}

std::string RelationshipsPartOf(const std::string& part) {
  const std::string folder = FolderOfPart(part);
  return folder + "_rels/" + part.substr(folder.size()) + ".rels";
}

// For "xl/_rels/workbook.xml.rels" the marker is at 3, so the result is "xl/" plus the 26 - 3 - 6
// - 5 = 12 characters from position 9, "workbook.xml". The 6 and 5 are the lengths of "_rels/" and
// ".rels".
std::optional<std::string> SourceOfRelationships(const std::string& name) {
  const size_t marker = name.rfind("_rels/");
  if (marker == std::string::npos || !name.ends_with(".rels")) return std::nullopt;
  return name.substr(0, marker) + name.substr(marker + 6, name.size() - marker - 6 - 5);
}

std::string ResolveTarget(const std::string& source, const std::string& target) {
  if (target.empty() || target.find("://") != std::string::npos) return {};
  std::string path = target;
  const size_t cut = path.find_first_of("#?");
  if (cut != std::string::npos) path.resize(cut);
  // From "xl/worksheets/sheet1.xml" the target "../comments1.xml" is joined to
  // "xl/worksheets/../comments1.xml" and normalised to "xl/comments1.xml". A leading slash means
  // the package's top, so the source's folder is left out.
  std::string joined = path.front() == '/' ? path.substr(1) : FolderOfPart(source) + path;
  std::string out;
  if (!Normalise(joined, out)) return {};
  return out;
}

// From "xl/worksheets/sheet1.xml" to "xl/comments1.xml", common stops at 3, after "xl/"; the one
// slash left in the folder gives one "../". Counting common only at slashes keeps folders that
// merely begin alike from being cut inside a name.
std::string RelativeTarget(const std::string& source, const std::string& part) {
  const std::string from = FolderOfPart(source);
  // Climb out of the source's folder as far as the two share no folder, then down.
  size_t common = 0;
  for (size_t i = 0; i < from.size() && i < part.size() && from[i] == part[i]; ++i)
    if (from[i] == '/') common = i + 1;
  std::string up;
  for (size_t i = common; i < from.size(); ++i)
    if (from[i] == '/') up += "../";
  return up + part.substr(common);
}

// Missing attributes become empty strings instead of errors, so callers have to expect an empty
// id, type or target.
std::vector<Relationship> ReadRelationships(const std::string& xml, const std::string& partName) {
  std::vector<Relationship> found;
  try {
    xml::Tags tags(xml);
    xml::Tag tag;
    while (tags.next(tag)) {
      if (!tag.opens() || !tag.is("Relationship")) continue;
      Relationship rel;
      rel.id = xml::Attribute(tag.attributes, "Id").value_or("");
      rel.type = xml::Attribute(tag.attributes, "Type").value_or("");
      rel.target = xml::Attribute(tag.attributes, "Target").value_or("");
      rel.external = xml::Attribute(tag.attributes, "TargetMode").value_or("") == "External";
      found.push_back(std::move(rel));
    }
  } catch (const xml::SyntaxError& error) {
    rt::Raise(kWorkbookError, kWorkbookErrorSource, "The part '" + partName + "' of the workbook cannot be read: " + error.what + ".");
  }
  return found;
}

ContentTypes::ContentTypes(const std::string& xml) {
  try {
    xml::Tags tags(xml);
    xml::Tag tag;
    while (tags.next(tag)) {
      if (!tag.opens()) continue;
      if (tag.is("Override")) {
        std::string part = xml::Attribute(tag.attributes, "PartName").value_or("");
        if (!part.empty() && part.front() == '/') part.erase(0, 1);
        // The key has neither the leading slash nor capitals, to match the entry names that of()
        // is asked about. A later entry for the same part replaces an earlier one.
        overrides_[LowerCase(part)] = xml::Attribute(tag.attributes, "ContentType").value_or("");
      } else if (tag.is("Default")) {
        defaults_[LowerCase(xml::Attribute(tag.attributes, "Extension").value_or(""))] =
            xml::Attribute(tag.attributes, "ContentType").value_or("");
      }
    }
  } catch (const xml::SyntaxError& error) {
    rt::Raise(kWorkbookError, kWorkbookErrorSource, "The content types of the workbook cannot be read: " + error.what + ".");
  }
}

// An Override wins even when its type is empty. Otherwise the text after the last dot picks the
// Default, and a part with neither gives "".
std::string ContentTypes::of(const std::string& part) const {
  auto found = overrides_.find(LowerCase(part));
  if (found != overrides_.end()) return found->second;
  const size_t dot = part.rfind('.');
  if (dot == std::string::npos) return {};
  auto byExtension = defaults_.find(LowerCase(part.substr(dot + 1)));
  return byExtension == defaults_.end() ? std::string() : byExtension->second;
}

bool ContentTypes::hasDefault(const std::string& extension) const { return defaults_.count(LowerCase(extension)) != 0; }

bool UsesDates1904(const std::string& workbookXml) {
  xml::Tags tags(workbookXml);
  xml::Tag tag;
  while (tags.next(tag)) {
    if (!tag.opens() || !tag.is("workbookPr")) continue;
    // An XML Boolean: "1" or "true" (the strict form's "on" too).
    const std::string value = LowerCase(xml::Attribute(tag.attributes, "date1904").value_or("0"));
    // The first workbookPr decides, and the scan stops there without reading the rest of the text.
    return value == "1" || value == "true" || value == "on";
  }
  return false;
}

namespace {
bool TimeAlone(double serial) { return serial >= 0 && serial < 1; }
}  // namespace

// In a 1904 workbook, serial 1 becomes 1463 while 0.5 stays 0.5. Negative serials are no time of
// day, so they are shifted as well: -1 becomes 1461.
double UsualSerial(double serial, bool dates1904) {
  return dates1904 && !TimeAlone(serial) ? serial + kFirstDayOf1904 : serial;
}

double WorkbookSerial(double serial, bool dates1904) {
  return dates1904 && !TimeAlone(serial) ? serial - kFirstDayOf1904 : serial;
}

}  // namespace ruvx
