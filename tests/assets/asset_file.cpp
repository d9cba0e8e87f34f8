/*
 * Checks a committed 24-bit bitmap file's two headers field by field against its case, checks that
 * the test support's Bitmap parser reads it, and checks that every stored row's padding bytes are
 * zero.
 */
#include "tests/assets/asset_file.h"

#include <gtest/gtest.h>

#include <utility>

#include "tests/support/bitmap.h"

namespace asset_test {

using test_support::U16;
using test_support::U32;

void ExpectBitmapFile(const test_support::Bytes& b, const BitmapFileCase& c) {
  ASSERT_EQ(b.size(), c.fileSize);
  // Rows are padded to a multiple of 4 bytes: a width of 146 gives 438 bytes of pixels and a
  // stride of 440.
  const std::uint32_t stride = (c.width * 3 + 3) & ~3u;
  const std::pair<std::size_t, std::uint32_t> fields32[] = {
      {2, c.fileSize}, {6, 0},  {10, 54}, {14, 40}, {18, static_cast<std::uint32_t>(c.width)},
      {22, static_cast<std::uint32_t>(c.height)},  // positive: bottom-up
      {30, 0}, {34, stride * c.height}, {38, c.pixelsPerMetre}, {42, c.pixelsPerMetre}, {46, 0}, {50, 0}};
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  for (const auto& [offset, value] : fields32) EXPECT_EQ(U32(b, offset), value) << "at " << offset;
  EXPECT_EQ(U16(b, 26), 1u);   // planes
  EXPECT_EQ(U16(b, 28), 24u);  // bits per pixel
  const test_support::Bitmap bitmap(b);
  ASSERT_TRUE(bitmap.ok()) << bitmap.error();
  for (int row = 0; row < c.height; ++row) {
    for (std::uint32_t pad = c.width * 3; pad < stride; ++pad) {
      // Pixel rows start at byte 54, after the 14-byte file header and the 40-byte info header.
      ASSERT_EQ(b[54 + row * stride + pad], 0) << "stored row " << row;
    }
  }
}

}  // namespace asset_test
