// Build step: makes the template database from its schema and query scripts.
//   ruvx_mktemplate <schema.sql> <queries.sql> <output>
// The output is written beside its final name and renamed over it only when complete, so an
// interrupted build never leaves a half-made template behind.
#include <cstdio>
#include <filesystem>

#include "platform/db/Template.h"
#include "platform/runtime/Error.h"

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <schema.sql> <queries.sql> <output>\n", argv[0]);
    return 2;
  }
  namespace fs = std::filesystem;
  std::string output = argv[3];
  std::string partial = output + ".partial";
  try {
    std::error_code ec;
    fs::remove(partial, ec);
    db::BuildDatabase(partial, db::ReadTextFile(argv[1]), db::ReadTextFile(argv[2]));
    fs::rename(partial, output);
  } catch (const rt::Error& e) {
    std::fprintf(stderr, "%s: error %d: %s\n", argv[0], e.number(), e.description().c_str());
    return 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
    return 1;
  }
  return 0;
}
