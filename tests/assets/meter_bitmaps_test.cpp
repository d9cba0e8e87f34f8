// The meter window's two bitmap files, the scale and the pointing hand: their headers and row
// padding.
#include <gtest/gtest.h>

#include <cstdint>
#include <utility>

#include "tests/assets/asset_file.h"
#include "tests/support/bitmap.h"

namespace {

using asset_test::ReadAsset;
using test_support::Bitmap;
using test_support::Bytes;
using test_support::U16;
using test_support::U32;

struct BitmapCase {
  const char* name;
  std::uint32_t fileSize;
  int width, height;
  std::uint32_t pixelsPerMetre;
};

TEST(MeterBitmaps, HeadersAndRowPadding) {
  const BitmapCase cases[] = {
      {"scale.bmp", 2359350, 1024, 768, 3779},  // 96 dpi
      {"hand.bmp", 115334, 146, 262, 2835},     // 72 dpi
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes b = ReadAsset(c.name);
    ASSERT_EQ(b.size(), c.fileSize);
    const std::uint32_t stride = (c.width * 3 + 3) & ~3u;
    const std::pair<std::size_t, std::uint32_t> fields32[] = {
        {2, c.fileSize}, {6, 0},  {10, 54}, {14, 40}, {18, static_cast<std::uint32_t>(c.width)},
        {22, static_cast<std::uint32_t>(c.height)}, {30, 0}, {34, stride * c.height},
        {38, c.pixelsPerMetre}, {42, c.pixelsPerMetre}, {46, 0}, {50, 0}};
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    for (const auto& [offset, value] : fields32) EXPECT_EQ(U32(b, offset), value) << "at " << offset;
    EXPECT_EQ(U16(b, 26), 1u);   // planes
    EXPECT_EQ(U16(b, 28), 24u);  // bits per pixel
    const Bitmap bitmap(b);
    ASSERT_TRUE(bitmap.ok()) << bitmap.error();
    for (int row = 0; row < c.height; ++row) {
      for (std::uint32_t pad = c.width * 3; pad < stride; ++pad) {
        ASSERT_EQ(b[54 + row * stride + pad], 0) << "stored row " << row;
      }
    }
  }
}

}  // namespace
