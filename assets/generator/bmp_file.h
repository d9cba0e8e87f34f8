// Uncompressed 24-bit bitmap files.
#pragma once

#include <cstdint>

#include "assets/generator/generator.h"
#include "assets/generator/rgb_raster.h"

namespace assetgen {

// A bitmap file: 14-byte file header, 40-byte BITMAPINFOHEADER, rows bottom-up, each padded
// to a multiple of 4 bytes with zeros. `pixelsPerMetre` goes into both resolution fields
// (3779 is 96 dpi, 2835 is 72 dpi).
Bytes EncodeBmp24(const RgbRaster& image, std::int32_t pixelsPerMetre);

}  // namespace assetgen
