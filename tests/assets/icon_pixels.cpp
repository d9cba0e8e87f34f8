/*
 * Decodes each image of an icon file into its palette, its indices, its colours, its alpha and its
 * AND mask. The images are found through the program's own ParseIcon, so the tests examine the
 * bytes the program would load. DecodeImage reads one bare image starting at its BITMAPINFOHEADER,
 * where rows are stored bottom-up, and returns its pixels top-down in row-major order.
 */
#include "tests/assets/icon_pixels.h"

#include <cstddef>
#include <stdexcept>
#include <string>

#include "platform/picture.h"

namespace asset_test {

using test_support::Bytes;
using test_support::Rgb;
using test_support::U16;
using test_support::U32;

const Rgb kStandard16[16] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

namespace {

// One image: BITMAPINFOHEADER, colour table, colour bits, mask, each row bottom-up.
IconPixels DecodeImage(const Bytes& b) {
  IconPixels p;
  // The height field holds colour plus mask, so the width is taken as the side of a square image.
  p.size = static_cast<int>(U32(b, 4));
  p.bitCount = static_cast<int>(U16(b, 14));
  const int colours = static_cast<int>(U32(b, 32));
  const std::size_t table = 40;
  for (int i = 0; i < colours; ++i) {
    // Table entries are stored blue, green, red, reserved, and are turned into red, green, blue
    // here.
    p.palette.push_back({b.at(table + 4 * i + 2), b.at(table + 4 * i + 1), b.at(table + 4 * i)});
  }
  const int n = p.size;
  const std::size_t bits = table + 4 * colours;
  // Rows are padded to 4 bytes: 16 pixels at 4 bits give (64 + 31) / 32 * 4, which is 8 bytes.
  const std::size_t colourStride = ((n * p.bitCount + 31) / 32) * 4;
  const std::size_t mask = bits + colourStride * n;
  // The mask has 1 bit a pixel and the same padding, so a 48-pixel row takes 8 bytes.
  const std::size_t maskStride = ((n + 31) / 32) * 4;
  for (int y = 0; y < n; ++y) {
    // Rows are stored bottom-up, so y = 0 reads the last stored row.
    const std::size_t row = bits + (n - 1 - y) * colourStride;
    const std::size_t maskRow = mask + (n - 1 - y) * maskStride;
    for (int x = 0; x < n; ++x) {
      p.andMask.push_back((b.at(maskRow + x / 8) >> (7 - x % 8)) & 1);
      if (p.bitCount == 32) {
        p.colour.push_back({b.at(row + 4 * x + 2), b.at(row + 4 * x + 1), b.at(row + 4 * x)});
        p.alpha.push_back(b.at(row + 4 * x + 3));
        continue;
      }
      // At 4 bits, the even pixel is the high nibble of its byte.
      const int i = p.bitCount == 4 ? (b.at(row + x / 2) >> (x % 2 == 0 ? 4 : 0)) & 0x0f : b.at(row + x);
      p.index.push_back(i);
      p.colour.push_back(p.palette.at(i));
    }
  }
  return p;
}

}  // namespace

std::vector<IconPixels> DecodeIcon(const Bytes& file) {
  std::string why;
  const auto images = platform::ParseIcon({file.data(), file.size()}, &why);
  if (!images) throw std::runtime_error("not an icon the program takes: " + why);
  std::vector<IconPixels> decoded;
  for (const platform::IconImage& image : *images) {
    // Copying the image into its own Bytes makes each at() throw on a read outside that image.
    decoded.push_back(DecodeImage(Bytes(image.bytes, image.bytes + image.size)));
  }
  return decoded;
}

}  // namespace asset_test
