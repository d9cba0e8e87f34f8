// The little-endian reader that every binary parser of the tests stands on.
#include "tests/support/bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>

namespace {

using test_support::Bytes;
using test_support::U16;
using test_support::U32;
using test_support::U8;

TEST(LittleEndian, ReadsLowByteFirstAndNothingPastTheEnd) {
  const Bytes b = {0x01, 0x02, 0x03, 0x04, 0xfe, 0xff};
  EXPECT_EQ(U8(b, 5), 0xffu);
  EXPECT_EQ(U16(b, 0), 0x0201u);
  EXPECT_EQ(U16(b, 4), 0xfffeu);
  EXPECT_EQ(U32(b, 0), 0x04030201u);
  EXPECT_EQ(U32(b, 2), 0xfffe0403u);  // a top bit set spreads no sign
  EXPECT_THROW(U8(b, 6), std::out_of_range);
  EXPECT_THROW(U16(b, 5), std::out_of_range);
  EXPECT_THROW(U32(b, 3), std::out_of_range);
  EXPECT_THROW(U32(b, SIZE_MAX - 1), std::out_of_range);  // offset + size would wrap
}

}  // namespace
