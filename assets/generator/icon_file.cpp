/*
 * Builds Windows icon data. EncodeIconImage turns one square IconImage into a 40-byte info header,
 * its colour table, bottom-up colour rows and a 1-bit AND mask. EncodeIconFile and EncodeIconGroup
 * then wrap images that are already encoded in a directory. Both directories share a 6-byte head
 * and a 12-byte entry prefix; the file adds a 4-byte offset and the group a 2-byte id. Each entry
 * carries its image's bytes, so images must be encoded before the directory is built.
 */
#include "assets/generator/icon_file.h"

namespace assetgen {

const std::vector<Rgb>& StandardPalette16() {
  static const std::vector<Rgb> palette = {
      {0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
      {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
      {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
      {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255},
  };
  return palette;
}

Bytes EncodeIconImage(const IconImage& image) {
  const int n = image.size;
  // Rows pad to a multiple of 4 bytes: n = 16 at 4 bits gives (64 + 31) / 32 * 4 = 8 bytes, and n
  // = 48 at 32 bits gives 192.
  const std::uint32_t colourStride = ((n * image.bitCount + 31) / 32) * 4;
  // One bit per pixel, padded the same way, so n = 16 still takes 4 bytes per row.
  const std::uint32_t maskStride = ((n + 31) / 32) * 4;
  // For example n = 32 at 8 bits gives (32 + 4) * 32 = 1152.
  const std::uint32_t imageSize = (colourStride + maskStride) * n;
  Bytes out;
  Put32(out, 40);
  Put32(out, n);
  Put32(out, 2 * n);  // the colour bitmap and the mask, one above the other
  Put16(out, 1);
  Put16(out, image.bitCount);
  Put32(out, 0);  // BI_RGB
  Put32(out, imageSize);
  Put32(out, 0);
  Put32(out, 0);
  // Colours used and colours important are both the table's length, which is 0 for 32-bit images
  // because their palette is empty.
  Put32(out, static_cast<std::uint32_t>(image.palette.size()));
  Put32(out, static_cast<std::uint32_t>(image.palette.size()));
  // Table entries are stored blue, green, red and a zero byte.
  for (const Rgb& c : image.palette) {
    out.push_back(c.b);
    out.push_back(c.g);
    out.push_back(c.r);
    out.push_back(0);
  }
  // Rows are written bottom-up, so the last row of the top-first IconImage comes first.
  for (int y = n - 1; y >= 0; --y) {
    Bytes row(colourStride, 0);
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      switch (image.bitCount) {
        case 4:
          // An even x fills the high nibble and an odd x the low one: x = 3 goes to the low nibble
          // of byte 1.
          row[x / 2] |= (image.indices[i] & 0x0f) << (x % 2 == 0 ? 4 : 0);
          break;
        case 8:
          row[x] = image.indices[i];
          break;
        // Any depth other than 4 or 8 reads colours and alpha, which only a 32-bit IconImage
        // fills.
        default:
          row[4 * x] = image.colours[i].b;
          row[4 * x + 1] = image.colours[i].g;
          row[4 * x + 2] = image.colours[i].r;
          row[4 * x + 3] = image.alpha[i];
      }
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  for (int y = n - 1; y >= 0; --y) {
    Bytes row(maskStride, 0);
    for (int x = 0; x < n; ++x) {
      // A set bit lets the screen through; the leftmost pixel takes the top bit, so x = 9 sets
      // 0x40 in byte 1.
      if (image.transparent[static_cast<std::size_t>(y) * n + x]) row[x / 8] |= 0x80 >> (x % 8);
    }
    out.insert(out.end(), row.begin(), row.end());
  }
  return out;
}

namespace {

void PutDirectoryHead(Bytes& out, std::size_t count) {
  Put16(out, 0);
  Put16(out, 1);  // icon, not cursor
  Put16(out, static_cast<std::uint32_t>(count));
}

// What an icon file's directory entry and an icon group's entry share; the file's goes on with
// the image's offset, the group's with the image's resource id.
void PutDirectoryEntry(Bytes& out, const IconEntry& e) {
  out.push_back(static_cast<std::uint8_t>(e.width));  // 256 would be stored as 0
  out.push_back(static_cast<std::uint8_t>(e.height));
  out.push_back(static_cast<std::uint8_t>(e.colourCount));
  out.push_back(0);
  Put16(out, e.planes);
  Put16(out, e.bitCount);
  Put32(out, static_cast<std::uint32_t>(e.image.size()));
}

}  // namespace

Bytes EncodeIconFile(const std::vector<IconEntry>& entries) {
  Bytes out;
  PutDirectoryHead(out, entries.size());
  // The first image follows the 6-byte head and the 16-byte entries: nine entries put it at 150.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
  for (const IconEntry& e : entries) {
    PutDirectoryEntry(out, e);
    // Images are appended in entry order, so each offset is the previous one plus the previous
    // image's length.
    Put32(out, offset);
    offset += static_cast<std::uint32_t>(e.image.size());
  }
  for (const IconEntry& e : entries) out.insert(out.end(), e.image.begin(), e.image.end());
  return out;
}

Bytes EncodeIconGroup(const std::vector<IconEntry>& entries, std::uint16_t firstId) {
  Bytes out;
  PutDirectoryHead(out, entries.size());
  std::uint32_t id = firstId;
  for (const IconEntry& e : entries) {
    PutDirectoryEntry(out, e);
    // Ids count up in entry order: firstId 1 with three entries gives 1, 2, 3.
    Put16(out, id++);
  }
  return out;
}

}  // namespace assetgen
