// The program's icon: nine images, three sizes at three depths, of one picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "tests/assets/asset_file.h"
#include "tests/assets/icon_pixels.h"

namespace {

using asset_test::DecodeIcon;
using asset_test::IconPixels;
using asset_test::kStandard16;
using asset_test::ReadAsset;
using test_support::Bytes;
using test_support::Rgb;
using test_support::U16;
using test_support::U32;

// Checks the committed program icon byte by byte and pixel by pixel: its directory and each
// image's BITMAPINFOHEADER against a table of expected values, then, through the decoded images,
// the palettes, the transparency masks, the alpha and that every depth of a size shows one
// picture. Each row of kIconEntries gives one image's pixel size, bit depth, directory colour
// count, stored byte count, header image size and colours used. The rows follow directory order:
// 4-bit, then 8-bit, then 32-bit, each at 48, 32 and 16 pixels, so image 3 * depth + s is depth
// `depth` at size `s`.
struct IconEntryCase {
  int size, bitCount, colourCount;
  std::uint32_t bytes, sizeImage, coloursUsed;
};
// Worked sizes for 48 by 48 at 4 bits: the colour bits take 1152 bytes and the mask 48 rows of 8
// bytes (384), which gives the 1536 image size; adding the 40-byte header and the 64-byte palette
// gives the 1640 stored bytes.
constexpr IconEntryCase kIconEntries[] = {
    {48, 4, 16, 1640, 1536, 16},  {32, 4, 16, 744, 640, 16},   {16, 4, 16, 296, 192, 16},
    {48, 8, 0, 3752, 2688, 256},  {32, 8, 0, 2216, 1152, 256}, {16, 8, 0, 1384, 320, 256},
    {48, 32, 0, 9640, 9600, 0},   {32, 32, 0, 4264, 4224, 0},  {16, 32, 0, 1128, 1088, 0}};

class ApplicationIcon : public ::testing::Test {
 protected:
  // An unreadable asset reads as empty, so every test stops here. 25214 is the 6-byte header, nine
  // 16-byte entries and the nine images' byte counts, which sum to 25064.
  void SetUp() override { ASSERT_EQ(icon_.size(), 25214u); }
  // Each directory entry is 16 bytes long, starting after the 6-byte header, and holds its image's
  // file offset at byte 12.
  std::size_t ImageOffset(int i) const { return U32(icon_, 6 + 16 * i + 12); }
  Bytes icon_ = ReadAsset("zephandrel.ico");
};

TEST_F(ApplicationIcon, DirectoryAndImageHeaders) {
  // The header holds a reserved 0, type 1 (an icon) and the entry count.
  EXPECT_EQ(U16(icon_, 0), 0u);
  EXPECT_EQ(U16(icon_, 2), 1u);
  ASSERT_EQ(U16(icon_, 4), 9u);
  // The first image starts right after the directory, at byte 150.
  std::uint32_t offset = 6 + 9 * 16;
  for (int i = 0; i < 9; ++i) {
    const IconEntryCase& c = kIconEntries[i];
    SCOPED_TRACE(i);
    const std::size_t e = 6 + 16 * i;
    // Width, height, colour count and a reserved byte, one byte each. The colour count is 0 for
    // the 8-bit and 32-bit images.
    EXPECT_EQ((Bytes{icon_[e], icon_[e + 1], icon_[e + 2], icon_[e + 3]}),
              (Bytes{static_cast<std::uint8_t>(c.size), static_cast<std::uint8_t>(c.size),
                     static_cast<std::uint8_t>(c.colourCount), 0}));
    EXPECT_EQ(U16(icon_, e + 4), 1u);
    EXPECT_EQ(U16(icon_, e + 6), static_cast<std::uint32_t>(c.bitCount));
    EXPECT_EQ(U32(icon_, e + 8), c.bytes);
    EXPECT_EQ(U32(icon_, e + 12), offset);  // stored in entry order, back to back
    // Header offsets: 0 is the header size, 4 the width, 8 the height (doubled, because colour and
    // mask are stacked), 16 the compression (none), 20 the image size, 24 and 28 the resolution,
    // 32 and 36 the colours used and important.
    const std::pair<std::size_t, std::uint32_t> header[] = {
        {0, 40},  {4, static_cast<std::uint32_t>(c.size)}, {8, 2u * c.size}, {16, 0},
        {20, c.sizeImage}, {24, 0}, {28, 0}, {32, c.coloursUsed}, {36, c.coloursUsed}};
    for (const auto& [field, value] : header) EXPECT_EQ(U32(icon_, offset + field), value) << "field " << field;
    EXPECT_EQ(U16(icon_, offset + 12), 1u);
    EXPECT_EQ(U16(icon_, offset + 14), static_cast<std::uint32_t>(c.bitCount));
    offset += c.bytes;
  }
  // The images end exactly at the end of the file, with nothing after the last one.
  EXPECT_EQ(offset, 25214u);
}

// 16-colour images use the standard table; every table's reserved bytes are 0.
TEST_F(ApplicationIcon, ColourTables) {
  const std::vector<IconPixels> images = DecodeIcon(icon_);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const IconPixels& p = images.at(i);
    ASSERT_EQ(p.palette.size(), i < 3 ? 16u : 256u);
    if (i < 3) {
      EXPECT_TRUE(std::equal(p.palette.begin(), p.palette.end(), kStandard16));
    }
    // Each palette entry is 4 bytes after the 40-byte header, and its fourth byte is the reserved
    // one.
    for (std::size_t k = 0; k < p.palette.size(); ++k) ASSERT_EQ(icon_[ImageOffset(i) + 40 + 4 * k + 3], 0);
  }
}

// Transparent background through the mask, with nothing drawn under it; true-colour images
// with real anti-aliased alpha, masked exactly where alpha is 0.
TEST_F(ApplicationIcon, MasksAndAlpha) {
  const std::vector<IconPixels> images = DecodeIcon(icon_);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const IconPixels& p = images.at(i);
    // The mask must be neither all set nor all clear, so some pixels show and some are
    // transparent.
    const std::size_t masked = std::count(p.andMask.begin(), p.andMask.end(), true);
    EXPECT_GT(masked, 0u);
    EXPECT_LT(masked, p.andMask.size());
    if (p.bitCount == 32) {
      int partial = 0, opaque = 0;
      for (std::size_t k = 0; k < p.alpha.size(); ++k) {
        // In true colour, the mask bit is set exactly where alpha is 0.
        ASSERT_EQ(p.andMask[k], p.alpha[k] == 0) << "pixel " << k;
        partial += p.alpha[k] > 0 && p.alpha[k] < 255;
        opaque += p.alpha[k] == 255;
      }
      // For a 48-pixel image, more than 24 partly transparent pixels and more than 768 opaque
      // ones.
      EXPECT_GT(partial, p.size / 2);
      EXPECT_GT(opaque, p.size * p.size / 3);
    } else {
      for (std::size_t k = 0; k < p.index.size(); ++k) {
        if (p.andMask[k]) {
          // A masked palette pixel must be black, so the screen under it shows through unchanged.
          ASSERT_EQ(p.colour[k], Rgb({0, 0, 0})) << "pixel " << k;
        }
      }
    }
  }
}

// The three depths of a size show one picture: the palette images cover what the true-colour
// image covers at least half, and each holds the scale's blue and yellow and the hand's black.
TEST_F(ApplicationIcon, EachSizeShowsTheSamePictureAtEveryDepth) {
  const std::vector<IconPixels> images = DecodeIcon(icon_);
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(kIconEntries[s].size);
    // Images 6, 7 and 8 are the true-colour ones at 48, 32 and 16 pixels, matching s.
    const IconPixels& trueColour = images.at(6 + s);
    for (int depth = 0; depth < 3; ++depth) {
      const IconPixels& p = images.at(3 * depth + s);
      SCOPED_TRACE(p.bitCount);
      // The 32-bit image itself is skipped: its mask already follows its alpha. A palette image's
      // mask is set where the true-colour alpha is below 128.
      for (std::size_t k = 0; k < p.andMask.size() && p.bitCount != 32; ++k) {
        ASSERT_EQ(p.andMask[k], trueColour.alpha[k] < 128) << "pixel " << k;
      }
      for (const Rgb& wanted : {Rgb{0, 0, 255}, Rgb{255, 255, 0}, Rgb{0, 0, 0}}) {
        bool found = false;
        for (std::size_t k = 0; k < p.colour.size(); ++k) {
          // The colour counts only on an unmasked pixel, and in true colour only where it is fully
          // opaque.
          found |= !p.andMask[k] && p.colour[k] == wanted && (p.bitCount != 32 || p.alpha[k] == 255);
        }
        EXPECT_TRUE(found) << wanted;
      }
    }
  }
}

}  // namespace
