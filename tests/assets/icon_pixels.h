// Icon images decoded to pixels, for the tests of the committed icon files.
#pragma once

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

// Every image of an icon file in directory order, found where the program finds it
// (platform::ParseIcon) and decoded; a byte read outside an image's own extent throws
// std::out_of_range. Throws std::runtime_error if the program would not take the file.
std::vector<IconPixels> DecodeIcon(const test_support::Bytes& file);

}  // namespace asset_test
