// For tests: copies of a database file damaged as a disk or a cut-off copy damages one, each of
// them a file the engine's check (integrity_check) finds damaged or cannot read at all. The
// damages fall on the first leaf page of a named table, found by its root page in the file's
// schema, so that they hold whatever rows the file holds.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Database.h"
#include "platform/db/TestFolder.h"

namespace db {

struct DamagedFile {
  const char* what;
  std::string bytes;
};

// The damaged copies of the database at `path`, on the table `table`:
// - a byte of a record flipped: the size of the first record's header, so that its fields no
//   longer stand where the header says;
// - a cell pointer flipped: the first, which then points outside its page;
// - the file cut short by 3,000 bytes, an odd count that leaves half a page;
// - a page header flipped: the page type of that leaf page;
// - the file cut in half.
inline std::vector<DamagedFile> DamagedCopiesOf(const std::string& path, const std::string& table) {
  int64_t root = 0;
  {
    Database database = Database::Open(path, Database::Mode::ReadOnly);
    RecordSet found = database.openRecordSet("SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?",
                                             {rt::Variant(table)});
    EXPECT_FALSE(found.eof()) << table;
    if (!found.eof()) root = static_cast<int64_t>(found.field(0).toDouble());
  }
  const std::string whole = Bytes(path);
  auto byteAt = [&whole](size_t at) { return at < whole.size() ? static_cast<unsigned char>(whole[at]) : 0u; };
  // The page size stands in bytes 16 and 17 of the file's header; 1 there means 65536.
  const size_t named = byteAt(16) * 256 + byteAt(17);
  const size_t pageSize = named == 1 ? 65536 : named;
  // Down the leftmost children of interior pages (type 5) to the first leaf (type 13).
  size_t page = root > 0 ? static_cast<size_t>(root - 1) * pageSize : 0;
  while (byteAt(page) == 0x05) {
    const size_t cell = page + byteAt(page + 12) * 256 + byteAt(page + 13);
    const size_t child = (byteAt(cell) << 24) | (byteAt(cell + 1) << 16) | (byteAt(cell + 2) << 8) | byteAt(cell + 3);
    page = (child - 1) * pageSize;
  }
  EXPECT_EQ(byteAt(page), 0x0Du) << "a leaf page of " << table;
  const size_t pointer = page + 8;
  const size_t cell = page + byteAt(pointer) * 256 + byteAt(pointer + 1);
  // The cell: its payload's size and its row's key, each a variable-length number, then the record.
  size_t header = cell;
  for (int number = 0; number < 2; ++number) {
    while (byteAt(header) & 0x80) ++header;
    ++header;
  }
  auto flipped = [&whole](size_t at) {
    std::string bytes = whole;
    bytes[at] = static_cast<char>(bytes[at] ^ 0xFF);
    return bytes;
  };
  return {
      {"a flipped record byte", flipped(header)},
      {"a flipped cell pointer", flipped(pointer)},
      {"cut short by 3,000 bytes", whole.substr(0, whole.size() - 3000)},
      {"a flipped page header", flipped(page)},
      {"cut in half", whole.substr(0, whole.size() / 2)},
  };
}

}  // namespace db
