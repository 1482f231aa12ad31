// libFuzzer target for the workbook import: any bytes as a workbook file, read as the import
// reads it (package checks, the normalising pass, the spreadsheet reader) and then every cell
// of the exchange sheets' first rows read. An input that is no zip archive is also taken as the
// text of one part and given to the scanners that read parts (worksheet cells, relationships,
// content types), which mutations of whole archives seldom reach. A refused file is fine; a
// crash, a sanitizer report, a hang or unbounded memory is not. Seeds: WorkbookImport_fuzz/.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/exchange/WorkbookImport.h"
#include "app/exchange/WorkbookNormalise.h"
#include "app/exchange/WorkbookPackage.h"
#include "app/exchange/XmlTags.h"
#include "platform/runtime/Error.h"

namespace {

// One scratch file per process, rewritten for every input: the package layer reads paths.
const std::string& ScratchFile() {
  static const std::string path = [] {
    char name[] = "/tmp/ruvx-workbook-fuzz-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) std::abort();
    close(fd);
    return std::string(name);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || data[0] != 'P' || data[1] != 'K') {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
      std::vector<std::string> strings;
      (void)ruvx::NormaliseWorksheet(text, strings, 0);
    } catch (const ruvx::xml::SyntaxError&) {
    }
    try {
      (void)ruvx::ReadRelationships(text, "part");
      (void)ruvx::ContentTypes(text).of("xl/workbook.xml");
    } catch (const rt::Error&) {
    }
  }
  const std::string& path = ScratchFile();
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) std::abort();
  if (size && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  try {
    const ruvx::Workbook book = ruvx::Workbook::Read(path);
    for (const ruvx::ImportTable& table : ruvx::ImportTables()) {
      if (!book.hasSheet(table.name)) continue;
      for (int row = 1; row <= 50; ++row)
        for (int column = 1; column <= 60; ++column) (void)book.cell(table.name, row, column);
    }
  } catch (const rt::Error&) {
    // Refused with a message: what the import shows the user.
  }
  return 0;
}
