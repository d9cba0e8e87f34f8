// Icon images decoded to pixels, for the tests of the committed icon files.
#pragma once

#include <cstddef>
#include <vector>

#include "tests/support/bitmap.h"
#include "tests/support/bytes.h"

namespace asset_test {

// The standard 16-colour palette, in index order.
extern const test_support::Rgb kStandard16[16];

// One image of an icon file, decoded.
struct IconPixels {
  int size = 0, bitCount = 0;
  std::vector<test_support::Rgb> palette;
  std::vector<int> index;                 // 4 and 8 bits
  std::vector<test_support::Rgb> colour;  // every depth
  std::vector<int> alpha;                 // 32 bits
  std::vector<bool> andMask;
};

// Decodes the image whose BITMAPINFOHEADER starts at `offset` in an icon file.
IconPixels DecodeIconImage(const test_support::Bytes& b, std::size_t offset);

}  // namespace asset_test
