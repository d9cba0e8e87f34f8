// The meter window's cursor: one wholly transparent 16-colour icon image.
#include <gtest/gtest.h>

#include <cstddef>

#include "tests/assets/asset_file.h"
#include "tests/assets/icon_pixels.h"

namespace {

using asset_test::DecodeIcon;
using asset_test::IconPixels;
using asset_test::kStandard16;
using asset_test::ReadAsset;
using test_support::Bytes;
using test_support::U16;
using test_support::U32;

TEST(CursorIcon, IsOneWhollyTransparentSixteenColourImage) {
  const Bytes b = ReadAsset("cursor.ico");
  ASSERT_EQ(b.size(), 766u);
  // Directory: reserved, type 1 (icon), one entry: 32 x 32, 16 colours, reserved, planes 0,
  // bit count 0, 744 bytes at 22.
  EXPECT_EQ(U16(b, 0), 0u);
  EXPECT_EQ(U16(b, 2), 1u);
  EXPECT_EQ(U16(b, 4), 1u);
  EXPECT_EQ((Bytes{b[6], b[7], b[8], b[9]}), (Bytes{32, 32, 16, 0}));
  EXPECT_EQ(U16(b, 10), 0u);
  EXPECT_EQ(U16(b, 12), 0u);
  EXPECT_EQ(U32(b, 14), 744u);
  EXPECT_EQ(U32(b, 18), 22u);
  // Header: 40 bytes, 32 x 64 (colour and mask), 1 plane, 4 bits, uncompressed.
  EXPECT_EQ(U32(b, 22), 40u);
  EXPECT_EQ(U32(b, 26), 32u);
  EXPECT_EQ(U32(b, 30), 64u);
  EXPECT_EQ(U16(b, 34), 1u);
  EXPECT_EQ(U16(b, 36), 4u);
  EXPECT_EQ(U32(b, 38), 0u);
  const IconPixels p = DecodeIcon(b).at(0);
  ASSERT_EQ(p.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p.palette[i], kStandard16[i]) << "entry " << i;
    EXPECT_EQ(b[62 + 4 * i + 3], 0) << "reserved byte of entry " << i;
  }
  // Colour bits all 0 (black), then the mask all 1: the screen shows through unchanged.
  for (std::size_t i = 62 + 64; i < 62 + 64 + 512; ++i) ASSERT_EQ(b[i], 0x00) << "byte " << i;
  for (std::size_t i = 62 + 64 + 512; i < 766; ++i) ASSERT_EQ(b[i], 0xff) << "byte " << i;
}

}  // namespace
