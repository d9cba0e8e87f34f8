// An RGB raster and its encoding as an uncompressed 24-bit bitmap file.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/generator/generator.h"

namespace assetgen {

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
};

// Row 0 is the top row.
struct Image {
  Image(int w, int h, Rgb fill = {}) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, fill) {}
  Rgb& at(int x, int y) { return pixels[static_cast<std::size_t>(y) * width + x]; }
  const Rgb& at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  int width, height;
  std::vector<Rgb> pixels;
};

// A bitmap file: 14-byte file header, 40-byte BITMAPINFOHEADER, rows bottom-up, each padded
// to a multiple of 4 bytes with zeros. `pixelsPerMetre` goes into both resolution fields
// (3779 is 96 dpi, 2835 is 72 dpi).
Bytes EncodeBmp24(const Image& image, std::int32_t pixelsPerMetre);

}  // namespace assetgen
