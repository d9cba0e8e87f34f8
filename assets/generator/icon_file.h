// Windows icon files: a directory of images, each a BITMAPINFOHEADER, its colour table, the
// colour bits and the 1-bit AND mask, rows bottom-up.
#pragma once

#include <cstdint>
#include <vector>

#include "assets/generator/generator.h"
#include "assets/generator/rgb_raster.h"

namespace assetgen {

// One square icon image, rows top first.
struct IconImage {
  int size = 0;                       // width and height in pixels
  int bitCount = 0;                   // 4, 8 or 32
  std::vector<Rgb> palette;           // 4 and 8 bits: the colour table (16 or 256 entries)
  std::vector<std::uint8_t> indices;  // 4 and 8 bits: palette index per pixel
  std::vector<Rgb> colours;           // 32 bits: colour per pixel, not premultiplied
  std::vector<std::uint8_t> alpha;    // 32 bits: alpha per pixel
  std::vector<bool> transparent;      // the AND mask: where the screen shows through
};

// The image as an icon file stores it. The header's image size counts the colour bits and the
// mask; colours used and important name the table's length; resolution fields are 0.
Bytes EncodeIconImage(const IconImage& image);

// A directory entry with the image it names.
struct IconEntry {
  Bytes image;
  int width = 0, height = 0;
  int colourCount = 0;  // 16 for 4-bit images, else 0
  int planes = 0;
  int bitCount = 0;
};

// The directory (type 1: icon) followed by the images in entry order.
Bytes EncodeIconFile(const std::vector<IconEntry>& entries);

// The same directory as a program's icon group resource: each entry is 14 bytes and names its
// image by resource id (firstId, firstId + 1, ...) in place of a file offset.
Bytes EncodeIconGroup(const std::vector<IconEntry>& entries, std::uint16_t firstId);

// The system's 16 standard colours, in the order of the Windows 16-colour table.
const std::vector<Rgb>& StandardPalette16();

}  // namespace assetgen
