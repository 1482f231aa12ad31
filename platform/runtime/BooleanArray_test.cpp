// Arrays of booleans, as the option flags of the growth model pass: written through a
// non-const array, read through a const one, with the same bounds checks as any array.
#include <gtest/gtest.h>

#include "platform/runtime/Array.h"

namespace rt {
namespace {

TEST(BooleanArray, WrittenAndReadWithCheckedAccess) {
  Array<bool> flags(0, 10);
  flags(3) = true;
  const Array<bool>& read = flags;
  EXPECT_TRUE(read(3));
  EXPECT_FALSE(read(4));
  try {
    (void)read(11);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_EQ(e.number(), kSubscriptOutOfRange);
  }
  Array<bool> grid(1, 2, 0, 3);
  grid(2, 3) = true;
  EXPECT_TRUE(static_cast<const Array<bool>&>(grid)(2, 3));
}

}  // namespace
}  // namespace rt
