/*
 * Serializes an RgbRaster as a 24-bit uncompressed bitmap: the 54 bytes of file and info headers,
 * then the picture rows from bottom to top, each pixel as blue, green, red, and each row
 * zero-padded to the stride.
 */
#include "assets/generator/bmp_file.h"

namespace assetgen {

Bytes EncodeBmp24(const RgbRaster& image, std::int32_t pixelsPerMetre) {
  // Rounds three bytes per pixel up to a multiple of 4: a width of 5 gives 15, then (15 + 3) & ~3
  // = 16.
  const std::uint32_t stride = (static_cast<std::uint32_t>(image.width) * 3 + 3) & ~3u;
  const std::uint32_t imageSize = stride * image.height;
  Bytes out;
  out.reserve(54 + imageSize);
  out.push_back('B');
  out.push_back('M');
  Put32(out, 54 + imageSize);
  Put32(out, 0);  // both reserved words
  Put32(out, 54);
  Put32(out, 40);
  Put32(out, image.width);
  Put32(out, image.height);  // positive: bottom-up
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, pixelsPerMetre);
  Put32(out, pixelsPerMetre);
  Put32(out, 0);
  Put32(out, 0);
  for (int y = image.height - 1; y >= 0; --y) {
    for (int x = 0; x < image.width; ++x) {
      const Rgb& p = image.at(x, y);
      out.push_back(p.b);
      out.push_back(p.g);
      out.push_back(p.r);
    }
    for (std::uint32_t pad = image.width * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace assetgen
