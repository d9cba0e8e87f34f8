// The meter window's two bitmap files, the scale and the pointing hand: their headers and row
// padding.
#include <gtest/gtest.h>

#include "tests/assets/asset_file.h"

namespace {

using asset_test::BitmapFileCase;

TEST(MeterBitmaps, HeadersAndRowPadding) {
  const BitmapFileCase cases[] = {
      {"scale.bmp", 2359350, 1024, 768, 3779},  // 96 dpi
      {"hand.bmp", 115334, 146, 262, 2835},     // 72 dpi
  };
  for (const BitmapFileCase& c : cases) {
    SCOPED_TRACE(c.name);
    asset_test::ExpectBitmapFile(asset_test::ReadAsset(c.name), c);
  }
}

}  // namespace
