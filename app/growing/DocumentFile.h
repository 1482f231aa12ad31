// The growing/finishing document file (.RVX), without any window: a record of every value the
// document holds, its writing as sequential text (one record a line, CR LF, fields separated by
// commas, texts in double quotes, Booleans as #TRUE#/#FALSE#, numbers with a point) and its
// reading field by field, older versions included. A file of an older version lacks the
// records that later versions added; the version column of the record table says which.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "platform/runtime/Error.h"

namespace ruvx {

struct DocumentVersion {
  int32_t major = 0;
  int32_t minor = 0;
  int32_t revision = 0;
  auto operator<=>(const DocumentVersion&) const = default;
};

// The version this program writes in its documents: the one whose records the tables hold in
// full, so that a file written here reads back record for record.
inline constexpr DocumentVersion kDocumentVersion{1, 0, 30};
// The version a file without version records counts as.
inline constexpr DocumentVersion kVersionlessDocument{0, 0, 69};
// The first field of every document, in exactly this letter case.
inline constexpr char kDocumentKind[] = "Growing";

enum class FieldKind {
  Text,    // between double quotes
  Check,   // whole number, 0 unticked, 1 ticked
  Option,  // #TRUE# / #FALSE#
  Flag,    // #TRUE# / #FALSE#, a program-wide flag
  Whole,   // whole number
};

// One record of the head (5 to 25) or of the tail (26 to 150), with the first version whose
// files hold it ({0,0,0}: every file).
struct RecordSpec {
  int number;
  FieldKind kind;
  DocumentVersion from;
};
const std::vector<RecordSpec>& HeadRecords();  // 5 to 25, in file order
const std::vector<RecordSpec>& TailRecords();  // 26 to 150, in file order
// The spec of record `number` (5 to 150); nullptr for any other number.
const RecordSpec* FindRecord(int number);

// The value of one record; which member counts follows the record's kind.
struct FieldValue {
  std::string text;   // Text
  int32_t whole = 0;  // Check, Whole
  bool flag = false;  // Option, Flag
};

// One growth period: its number, the five values of its second record, the three of its third
// and its feed slots (name, share of dry matter in % as typed, cost in $ per kg DM).
struct PeriodBlock {
  int32_t number = 0;
  int32_t days = 0;
  double me = 0;
  double dietCost = 0;
  int32_t animals = 0;
  double rdmi = 0;
  double bcs = 0;
  double activity = 0;
  double hideCode = 0;
  std::vector<std::array<std::string, 3>> feeds;
};

struct DocumentData {
  DocumentVersion version;                // as read; the writer writes its own
  std::map<int, FieldValue> records;      // records 5 to 150 by number
  std::vector<PeriodBlock> periods;       // in file order

  // Accessors by record number; a record not held reads as empty / 0 / false.
  std::string text(int number) const;
  int32_t whole(int number) const;
  bool flag(int number) const;
  bool has(int number) const { return records.count(number) > 0; }
  void setText(int number, std::string value) { records[number].text = std::move(value); }
  void setWhole(int number, int32_t value) { records[number].whole = value; }
  void setFlag(int number, bool value) { records[number].flag = value; }
};

// The document as text, written by `version` (records 2 to 4). Every record 5 to 150 is
// written; one the data lacks is written empty, 0 or #FALSE#. The window refuses a text with a
// double quote or a line break before it saves (DocumentBytesOfText); should one reach this
// writer, the quote is written as a single quote and the line break as a blank, since the
// format has no escape and would not read such a text back.
std::string DocumentText(const DocumentData& data, const DocumentVersion& version);
// Writes DocumentText to `path` through a temporary file that replaces the old one only when
// the whole text is written, so a failed save leaves the old document intact. Raises 75 when
// the file cannot be written (76: no such folder; 61: a full disk; 57: another failure of the
// write), with a description that names the file and the system's reason.
void WriteDocumentFile(const std::string& path, const DocumentData& data, const DocumentVersion& version);

// What reading a document gives. `notGrowing`: the first field is not "Growing" (nothing else is
// read). `error`: the error that stopped the reading; every record read before it is in `data`,
// in the order read (`order`), so that the caller can apply them and then report it.
struct DocumentReading {
  bool notGrowing = false;
  DocumentData data;
  bool versioned = false;    // the file has version records
  int32_t periodCount = 0;   // blocks to read: "0" followed by the text of record 13, as a whole number
  std::optional<rt::Error> error;
};
DocumentReading ReadDocumentText(const std::string& text);
// Reads the file at `path`; a missing file gives error 53 in `error`, an unreadable one or one
// that is no file (a pipe, a device) 75.
DocumentReading ReadDocumentFile(const std::string& path);

// The period count written in record 13's text: the whole number of "0" + text (empty counts as
// 0); raises 13 when that is no number.
int32_t PeriodCountOf(const std::string& text);

// ---- texts between the window and the file ----
// The document keeps its texts and file names as 8-bit characters, Latin-1, each between double
// quotes on one line. The window holds them as text.
QString TextOfDocumentBytes(const std::string& bytes);
// `text` as the document's bytes. False when the document cannot hold it, with `fault` saying
// why in words: a character that is not one of its 8-bit characters (never written as "?"), a
// double quote or a line break, which the format has no way to write.
bool DocumentBytesOfText(const QString& text, std::string& bytes, std::string& fault);
// Why record 13's text cannot be written as the document's period count ("" when it can): one
// that does not read back as a count, or more periods than a document holds.
std::string PeriodCountFault(const std::string& text);

}  // namespace ruvx
