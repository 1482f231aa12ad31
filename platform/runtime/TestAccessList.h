// For tests: an access list as the system keeps it in the extended attribute
// "system.posix_acl_access" (its version, then each entry's tag, permissions and id), and an
// extended attribute of a file read back. Header-only.
#pragma once

#include <sys/xattr.h>

#include <cstdint>
#include <initializer_list>
#include <string>

namespace rt::test {

inline constexpr char kAccessList[] = "system.posix_acl_access";
inline constexpr char kDefaultAccessList[] = "system.posix_acl_default";
inline constexpr uint16_t kOwnerEntry = 0x01, kUserEntry = 0x02, kGroupEntry = 0x04, kMaskEntry = 0x10,
                          kOthersEntry = 0x20;

struct AccessEntry {
  uint16_t tag, permissions;
  uint32_t user = 0;  // of a kUserEntry; the others name nobody
};

inline std::string AccessList(std::initializer_list<AccessEntry> entries) {
  std::string list;
  auto add = [&list](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) list += static_cast<char>((value >> (8 * i)) & 0xff);
  };
  add(2, 4);
  for (const AccessEntry& e : entries) {
    add(e.tag, 2);
    add(e.permissions, 2);
    add(e.tag == kUserEntry ? e.user : 0xffffffffu, 4);
  }
  return list;
}

// The value of the extended attribute `name` of the file `path`; "" where it has none.
inline std::string Attribute(const std::string& path, const char* name) {
  char value[512];
  const ssize_t size = ::getxattr(path.c_str(), name, value, sizeof value);
  return size > 0 ? std::string(value, static_cast<size_t>(size)) : std::string();
}

}  // namespace rt::test
