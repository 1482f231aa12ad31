// The growing/finishing document file: the record table with the version that brought each
// record, the writer and the field-by-field reader.
#include "app/growing/DocumentFile.h"

#include <QFile>
#include <QFileInfo>
#include <cmath>

#include "platform/runtime/Arith.h"
#include "platform/runtime/Format.h"
#include "platform/runtime/SafeFile.h"
#include "platform/ui/FileName.h"

namespace ruvx {

namespace {

constexpr char kSource[] = "RUVX";
constexpr DocumentVersion kAll{0, 0, 0};
constexpr DocumentVersion k70{0, 0, 70}, k71{0, 0, 71}, k72{0, 0, 72}, k80{0, 0, 80}, k84{0, 0, 84};
constexpr DocumentVersion k109{1, 0, 9}, k113{1, 0, 13};
// Bounds both the count accepted by PeriodCountFault and the block numbers accepted when reading.
constexpr int kMaxPeriod = 15;
// Beyond this a feed count is taken for a garbled file rather than sized in memory.
constexpr int32_t kMostFeedSlots = 32767;

using K = FieldKind;

// The order here is the order in the file. The file carries no record numbers, so writer and
// reader stay in step only by walking the same table; moving or inserting an entry shifts all that
// follow. Record 25, the feed slot count, must come before the period blocks, whose length depends
// on it.
const std::vector<RecordSpec> kHead{
    {5, K::Text, kAll},    {6, K::Flag, kAll},    {7, K::Flag, kAll},    {8, K::Whole, k72},
    {9, K::Text, k72},     {10, K::Text, kAll},   {11, K::Text, kAll},   {12, K::Text, kAll},
    {13, K::Text, kAll},   {14, K::Flag, kAll},   {15, K::Flag, kAll},   {16, K::Check, kAll},
    {17, K::Check, k72},   {18, K::Text, kAll},   {19, K::Check, k72},   {20, K::Text, kAll},
    {21, K::Text, kAll},   {22, K::Text, kAll},   {23, K::Text, kAll},   {24, K::Text, k72},
    {25, K::Whole, kAll},
};

// These records follow the period blocks, again in file order, and run from 26 to 150 without a
// gap. The version on each line tells the reader whether to expect the record at all.
std::vector<RecordSpec> MakeTail() {
  std::vector<RecordSpec> t;
  auto add = [&](int from, int to, K kind, DocumentVersion v) {
    for (int n = from; n <= to; ++n) t.push_back({n, kind, v});
  };
  add(26, 26, K::Check, k72);
  add(27, 28, K::Option, k72);
  add(29, 29, K::Check, kAll);
  add(30, 30, K::Text, kAll);
  add(31, 31, K::Check, kAll);
  add(32, 32, K::Text, kAll);
  add(33, 33, K::Check, kAll);
  add(34, 34, K::Check, k71);
  add(35, 35, K::Check, kAll);
  add(36, 36, K::Check, k72);
  add(37, 39, K::Check, kAll);
  add(40, 42, K::Option, kAll);
  add(43, 45, K::Check, kAll);
  add(46, 54, K::Text, kAll);
  // Check and text alternate: 55 is a check, 56 its neighbouring text, and so on to 63 and 64.
  for (int n = 55; n <= 63; n += 2) {
    add(n, n, K::Check, kAll);
    add(n + 1, n + 1, K::Text, kAll);
  }
  add(65, 66, K::Check, kAll);
  add(67, 69, K::Text, kAll);
  for (int n = 70; n <= 74; n += 2) {
    add(n, n, K::Option, kAll);
    add(n + 1, n + 1, K::Text, kAll);
  }
  add(76, 81, K::Option, kAll);
  add(82, 82, K::Check, kAll);
  add(83, 86, K::Text, kAll);
  add(87, 87, K::Check, kAll);
  add(88, 89, K::Text, kAll);
  add(90, 90, K::Check, kAll);
  add(91, 91, K::Text, kAll);
  add(92, 92, K::Option, kAll);
  add(93, 93, K::Text, kAll);
  add(94, 96, K::Check, k71);
  add(97, 101, K::Option, k70);
  add(102, 104, K::Text, k70);
  add(105, 107, K::Option, kAll);
  add(108, 109, K::Text, kAll);
  add(110, 114, K::Option, kAll);
  add(115, 119, K::Check, kAll);
  add(120, 120, K::Check, k72);
  add(121, 121, K::Check, kAll);
  add(122, 123, K::Text, kAll);
  add(124, 124, K::Check, kAll);
  add(125, 125, K::Text, k70);
  add(126, 129, K::Check, kAll);
  add(130, 131, K::Option, kAll);
  add(132, 132, K::Check, k84);
  add(133, 135, K::Option, kAll);
  add(136, 137, K::Option, k113);
  add(138, 138, K::Text, k80);
  add(139, 141, K::Check, kAll);
  add(142, 142, K::Text, kAll);
  add(143, 143, K::Check, k70);
  add(144, 144, K::Check, k84);
  add(145, 146, K::Check, k109);
  add(147, 147, K::Check, k113);
  add(148, 148, K::Check, k70);
  add(149, 150, K::Option, k70);
  return t;
}

// ---- writing ----

std::string Quoted(std::string text) {
  // The reader ends a quoted field at the next double quote and knows no escape, so a quote inside
  // the text would cut it short and shift the fields after it. A text such as 5" is therefore
  // stored as 5'.
  for (char& c : text) {
    if (c == '"') c = '\'';
    else if (c == '\r' || c == '\n') c = ' ';
  }
  return "\"" + text + "\"";
}

// Written without quotes, because the reader recognises these two words only in an unquoted field.
std::string Bool(bool value) { return value ? "#TRUE#" : "#FALSE#"; }
std::string Real(double value) { return rt::NumberText(value); }

void Line(std::string& out, const std::string& fields) { out += fields + "\r\n"; }

// A record absent from the data is still written, as an empty text, 0 or #FALSE#, so that the
// positions of later records hold.
void WriteRecord(std::string& out, const RecordSpec& spec, const DocumentData& data) {
  switch (spec.kind) {
    case K::Text: Line(out, Quoted(data.text(spec.number))); break;
    case K::Check: Line(out, data.whole(spec.number) != 0 ? "1" : "0"); break;
    case K::Whole: Line(out, std::to_string(data.whole(spec.number))); break;
    case K::Option:
    case K::Flag: Line(out, Bool(data.flag(spec.number))); break;
  }
}

// ---- reading: one field at a time, as the designed sequential input read them ----

class FieldReader {
 public:
  // Keeps a reference, not a copy: the text must outlive the reader.
  explicit FieldReader(const std::string& text) : s_(text) {}

  struct Field {
    std::string text;
    bool quoted = false;
  };

  // Commas and line ends separate fields alike, so the grouping into lines does not matter to the
  // reader. For example, "a,b",3 gives the quoted text a,b and then the unquoted 3.
  Field next() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    // Running out of fields raises an error, which ReadDocumentText catches and hands back in its
    // result.
    if (pos_ >= s_.size()) rt::Raise(rt::kInputPastEnd, kSource);
    Field f;
    if (s_[pos_] == '"') {
      f.quoted = true;
      const size_t close = s_.find('"', pos_ + 1);
      // Without a closing quote, the rest of the text becomes this field.
      const size_t end = close == std::string::npos ? s_.size() : close;
      f.text = s_.substr(pos_ + 1, end - pos_ - 1);
      pos_ = close == std::string::npos ? s_.size() : close + 1;
      // Anything between the closing quote and the separator is not part of the field.
      while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '\r' && s_[pos_] != '\n') ++pos_;
    } else {
      const size_t start = pos_;
      while (pos_ < s_.size() && s_[pos_] != ',' && s_[pos_] != '\r' && s_[pos_] != '\n') ++pos_;
      f.text = s_.substr(start, pos_ - start);
      while (!f.text.empty() && (f.text.back() == ' ' || f.text.back() == '\t')) f.text.pop_back();
    }
    skipSeparator();
    return f;
  }

 private:
  // Takes one separator and no more, with CR LF counted as one. Thus 1,,2 yields an empty field
  // between the numbers, and an empty line yields an empty field too.
  void skipSeparator() {
    if (pos_ >= s_.size()) return;
    if (s_[pos_] == ',') {
      ++pos_;
    } else if (s_[pos_] == '\r') {
      ++pos_;
      if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    } else if (s_[pos_] == '\n') {
      ++pos_;
    }
  }

  const std::string& s_;
  size_t pos_ = 0;
};

[[noreturn]] void Mismatch() { rt::Raise(rt::kTypeMismatch, kSource); }

// An unquoted empty field counts as 0 and #TRUE# as -1. In quotes these get no special treatment
// and go to the number parser, whose refusal raises a type mismatch.
double NumberOf(const FieldReader::Field& f) {
  if (!f.quoted) {
    if (f.text.empty()) return 0;
    if (f.text == "#TRUE#") return -1;
    if (f.text == "#FALSE#") return 0;
  }
  double value = 0;
  if (!rt::ParseNumber(f.text, value)) Mismatch();
  return value;
}

int32_t WholeOf(const FieldReader::Field& f) { return rt::CLng(NumberOf(f)); }

// Numbers are accepted as well as the two words, and any value but zero is true, so 1 and -1 mean
// the same.
bool BoolOf(const FieldReader::Field& f) {
  if (!f.quoted && f.text == "#TRUE#") return true;
  if (!f.quoted && f.text == "#FALSE#") return false;
  return NumberOf(f) != 0;
}

// Fills just the member that belongs to the kind, so a record must be read back through the
// accessor of that same kind.
FieldValue ValueOf(const FieldReader::Field& f, FieldKind kind) {
  FieldValue v;
  switch (kind) {
    case K::Text: v.text = f.text; break;
    // Reduced to 1 or 0: #TRUE# arrives as -1 and is kept as 1.
    case K::Check: v.whole = NumberOf(f) != 0 ? 1 : 0; break;
    case K::Whole: v.whole = WholeOf(f); break;
    case K::Option:
    case K::Flag: v.flag = BoolOf(f); break;
  }
  return v;
}

// A record introduced in 0.0.71 is expected in a 0.0.71 document but not in a 0.0.70 one;
// expecting it there would consume the next record's field.
bool Holds(const RecordSpec& spec, const DocumentVersion& version) { return version >= spec.from; }

}  // namespace

const std::vector<RecordSpec>& HeadRecords() { return kHead; }

// Built at the first call and kept for the life of the program, so the pointers FindRecord returns
// into it stay valid.
const std::vector<RecordSpec>& TailRecords() {
  static const std::vector<RecordSpec> tail = MakeTail();
  return tail;
}

// Gives null for a number in neither table, such as 151. The result points into the shared tables
// and is not the caller's to free.
const RecordSpec* FindRecord(int number) {
  for (const auto* table : {&HeadRecords(), &TailRecords()})
    for (const RecordSpec& spec : *table)
      if (spec.number == number) return &spec;
  return nullptr;
}

// A missing record reads as empty, and as 0 or false in the two accessors below. That is how a
// record which an older document does not hold appears after reading.
std::string DocumentData::text(int number) const {
  auto it = records.find(number);
  return it == records.end() ? std::string() : it->second.text;
}
int32_t DocumentData::whole(int number) const {
  auto it = records.find(number);
  return it == records.end() ? 0 : it->second.whole;
}
bool DocumentData::flag(int number) const {
  auto it = records.find(number);
  return it != records.end() && it->second.flag;
}

// The zero put in front makes an empty text count as 0 and leaves the value of "12" unchanged, as
// "012".
int32_t PeriodCountOf(const std::string& text) {
  double value = 0;
  if (!rt::ParseNumber("0" + text, value)) Mismatch();
  return rt::CLng(value);
}

// Latin-1 maps each byte to the character of the same code, so no byte is lost and
// DocumentBytesOfText can reverse it.
QString TextOfDocumentBytes(const std::string& bytes) {
  return QString::fromLatin1(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Refuses the characters that Quoted would silently replace and those that do not fit one byte.
// The bytes are assigned only on success; on failure the caller's string is left alone and the
// fault says why.
bool DocumentBytesOfText(const QString& text, std::string& bytes, std::string& fault) {
  std::string out;
  out.reserve(static_cast<size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair is joined so that the message can show the whole character. The loop need
    // not skip the second half, as a joined pair is above 0xFF and ends the function here.
    const char32_t c = text.at(i).isHighSurrogate() && i + 1 < text.size()
                           ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                           : text.at(i).unicode();
    if (c == '"') {
      fault = "the document cannot keep a double quote in a text";
      return false;
    }
    if (c == '\r' || c == '\n') {
      fault = "the document cannot keep a line break in a text";
      return false;
    }
    if (c > 0xFF) {
      fault = "the document keeps 8-bit characters only, and '" + QString::fromUcs4(&c, 1).toStdString() +
              "' is not one of them";
      return false;
    }
    out.push_back(static_cast<char>(c));
  }
  bytes = std::move(out);
  return true;
}

// An empty result means the count is acceptable. Otherwise the words begin with "which", ready to
// follow the caller's mention of the value.
std::string PeriodCountFault(const std::string& text) {
  int32_t count = 0;
  try {
    count = PeriodCountOf(text);
  } catch (const rt::Error&) {
    return "which the document cannot read back as a number of periods";
  }
  if (count < 0 || count > kMaxPeriod) return "which is not a number of periods from 0 to " + std::to_string(kMaxPeriod);
  return {};
}

// The version goes into the header but does not filter the records: all are written. The reader
// does filter by version, so the two agree only for a version that holds every record, 1.0.13 or
// later. The number of period blocks must likewise match the count in record 13, which the reader
// goes by.
std::string DocumentText(const DocumentData& data, const DocumentVersion& version) {
  std::string out;
  Line(out, Quoted(kDocumentKind));
  Line(out, std::to_string(version.major));
  Line(out, std::to_string(version.minor));
  Line(out, std::to_string(version.revision));
  for (const RecordSpec& spec : HeadRecords()) WriteRecord(out, spec, data);
  const int32_t feedSlots = data.whole(25);
  for (const PeriodBlock& p : data.periods) {
    Line(out, std::to_string(p.number));
    Line(out, std::to_string(p.days) + "," + Real(p.me) + "," + Real(p.dietCost) + "," + std::to_string(p.animals) +
                  "," + Real(p.rdmi));
    Line(out, Real(p.bcs) + "," + Real(p.activity) + "," + Real(p.hideCode));
    // Each period gets exactly the number of slots in record 25. With three slots and one feed,
    // two lines of empty texts are added; feeds beyond the slots are not written.
    for (int32_t k = 1; k <= feedSlots; ++k) {
      const size_t i = static_cast<size_t>(k - 1);
      const std::array<std::string, 3> feed = i < p.feeds.size() ? p.feeds[i] : std::array<std::string, 3>{};
      Line(out, Quoted(feed[0]) + "," + Quoted(feed[1]) + "," + Quoted(feed[2]));
    }
  }
  for (const RecordSpec& spec : TailRecords()) WriteRecord(out, spec, data);
  return out;
}

void WriteDocumentFile(const std::string& path, const DocumentData& data, const DocumentVersion& version) {
  // Written beside and renamed into place; a failure names the file and what the system said
  // (a full disk, a folder that cannot be written).
  rt::WriteFileSafely(path, DocumentText(data, version));
}

// Runtime errors raised while reading do not leave this function: they land in the result's error,
// next to whatever was read before them. Callers must check it before relying on the data.
DocumentReading ReadDocumentText(const std::string& text) {
  DocumentReading r;
  FieldReader in(text);
  try {
    // Another kind of document is flagged without setting an error.
    if (in.next().text != kDocumentKind) {
      r.notGrowing = true;
      return r;
    }
    FieldReader::Field field = in.next();
    double number = 0;
    // An unquoted number after the kind starts the version. Anything else is already record 5 of a
    // versionless document. The writer quotes that record, so even a text of "12" is not mistaken
    // for a version.
    if (!field.quoted && rt::ParseNumber(field.text, number)) {
      r.data.version.major = rt::CLng(number);
      r.data.version.minor = WholeOf(in.next());
      r.data.version.revision = WholeOf(in.next());
      r.versioned = true;
      field = in.next();
    } else {
      r.data.version = kVersionlessDocument;
    }
    // Both branches leave record 5 in this field, which is why the loop below skips it rather than
    // reading another.
    r.data.records[5].text = field.text;

    const DocumentVersion& version = r.data.version;
    for (const RecordSpec& spec : HeadRecords()) {
      if (spec.number == 5 || !Holds(spec, version)) continue;
      r.data.records[spec.number] = ValueOf(in.next(), spec.kind);
    }

    // The period arrays are sized by the count as a whole number, which an empty or
    // non-numeric text is not; the feed dimension cannot be negative.
    const std::string countText = r.data.text(13);
    double count = 0;
    if (!rt::ParseNumber(countText, count)) Mismatch();
    // Checked before any block is read, since both counts control the loops below.
    if (rt::CLng(count) < 0 || r.data.whole(25) < 0) rt::Raise(rt::kSubscriptOutOfRange, kSource);
    if (r.data.whole(25) > kMostFeedSlots) rt::Raise(rt::kOutOfMemory, kSource);
    r.periodCount = PeriodCountOf(countText);
    const int32_t feedSlots = r.data.whole(25);

    for (int32_t b = 1; b <= r.periodCount; ++b) {
      PeriodBlock p;
      p.number = WholeOf(in.next());
      // The number comes from the file and need not equal the loop counter, but it must lie within
      // the count: with 4 periods, a block numbered 5 is refused.
      if (p.number < 0 || p.number > r.periodCount || p.number > kMaxPeriod)
        rt::Raise(rt::kSubscriptOutOfRange, kSource);
      p.days = WholeOf(in.next());
      p.me = NumberOf(in.next());
      p.dietCost = NumberOf(in.next());
      p.animals = WholeOf(in.next());
      p.rdmi = NumberOf(in.next());
      p.bcs = NumberOf(in.next());
      p.activity = NumberOf(in.next());
      p.hideCode = NumberOf(in.next());
      for (int32_t k = 1; k <= feedSlots; ++k) {
        std::array<std::string, 3> feed;
        for (auto& item : feed) item = in.next().text;
        p.feeds.push_back(std::move(feed));
      }
      // Added only once complete, so an error midway leaves no half-read period in the list.
      r.data.periods.push_back(std::move(p));
    }

    for (const RecordSpec& spec : TailRecords()) {
      if (!Holds(spec, version)) continue;
      r.data.records[spec.number] = ValueOf(in.next(), spec.kind);
    }
  } catch (const rt::Error& e) {
    r.error = e;
    // An error that already names its source keeps it.
    if (r.error->source().empty()) r.error->setSource(kSource);
  }
  return r;
}

DocumentReading ReadDocumentFile(const std::string& path) {
  DocumentReading r;
  if (!ui::CarriedWhole(ui::FileNameText(path))) {
    r.error = rt::Error(rt::kPathFileAccess, ui::NotCarriedWhole(ui::FileNameText(path)), kSource);
    return r;
  }
  QFile file(ui::FileNameText(path, ui::NameUse::Opened));
  // An empty path is reported as a file not found.
  if (path.empty() || !file.exists()) {
    r.error = rt::Error(rt::kFileNotFound, rt::StandardDescription(rt::kFileNotFound), kSource);
    return r;
  }
  // A pipe or a device would keep the reading waiting, or growing, without end.
  if (!QFileInfo(file).isFile()) {
    r.error = rt::Error(rt::kPathFileAccess,
                        rt::StandardDescription(rt::kPathFileAccess) + ": '" + path + "' is not a file", kSource);
    return r;
  }
  if (!file.open(QIODevice::ReadOnly)) {
    r.error = rt::Error(rt::kPathFileAccess, rt::StandardDescription(rt::kPathFileAccess), kSource);
    return r;
  }
  // Opened without text translation, so the line ends reach the reader as stored. The length is
  // passed along with the bytes, so a zero byte does not cut the text short.
  const QByteArray bytes = file.readAll();
  return ReadDocumentText(std::string(bytes.constData(), static_cast<size_t>(bytes.size())));
}

}  // namespace ruvx
