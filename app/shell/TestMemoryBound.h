// For tests: the memory the test program may take, bounded for a while, so that a reader that
// would hold more than the bound meets std::bad_alloc, as it would on a machine with less memory;
// and a table whose rows each take hundreds of megabytes in memory from a megabyte in the file.
#pragma once

#include <sys/resource.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/db/Database.h"

namespace ruvx::test {

// The address sanitizer reserves far more address space than any bound: tests that bound the
// memory are left out under it.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kAddressSanitizer = true;
#else
inline constexpr bool kAddressSanitizer = false;
#endif
#else
inline constexpr bool kAddressSanitizer = false;
#endif

// While one lives, this process may take `headroom` more memory than it has.
class MemoryBound {
 public:
  explicit MemoryBound(rlim_t headroom = rlim_t{1} << 29) {
    ::getrlimit(RLIMIT_AS, &kept_);
    std::ifstream status("/proc/self/status");
    std::string line;
    rlim_t used = 0;
    while (std::getline(status, line))
      if (line.rfind("VmSize:", 0) == 0) used = static_cast<rlim_t>(std::stoull(line.substr(7))) * 1024;
    rlimit bound = kept_;
    bound.rlim_cur = std::min(kept_.rlim_max, used + headroom);
    ::setrlimit(RLIMIT_AS, &bound);
  }
  ~MemoryBound() { ::setrlimit(RLIMIT_AS, &kept_); }
  MemoryBound(const MemoryBound&) = delete;
  MemoryBound& operator=(const MemoryBound&) = delete;

 private:
  rlimit kept_{};
};

// Gives `table` a text column `Fifteen` of 15 MB in its first row and 20 computed columns that are
// each that text: 300 MB a row for whoever reads it, while the file grows by 15 MB.
inline void MakeRowsOfHundredsOfMegabytes(db::Database& database, const std::string& table) {
  database.execute("ALTER TABLE " + table + " ADD COLUMN Fifteen TEXT");
  database.execute("UPDATE " + table + " SET Fifteen = ? WHERE rowid = (SELECT Min(rowid) FROM " + table + ")",
                   {std::string(15 << 20, 'x')});
  for (int i = 1; i <= 20; ++i)
    database.execute("ALTER TABLE " + table + " ADD COLUMN Wide" + std::to_string(i) + " TEXT AS (Fifteen)");
}

}  // namespace ruvx::test
