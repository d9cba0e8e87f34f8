/*
 * Checks bitmap and icon files held in memory and locates their parts without copying: results
 * point into the caller's bytes, which must outlive them. PickIconImage chooses among what
 * ParseIcon returns.
 */
#include "platform/picture.h"

namespace platform {
namespace {

// Fields are little-endian; the top byte is widened first so it never shifts into an int's sign
// bit.
std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t{p[3]} << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::int32_t I32(const unsigned char* p) { return static_cast<std::int32_t>(U32(p)); }

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

std::optional<BitmapView> ParseBitmap(const PictureData& picture, std::string* error) {
  const unsigned char* p = picture.bytes;
  const std::size_t n = picture.size;
  // 54 bytes are the 14-byte file header plus the 40-byte info header that follows it.
  if (n < 54 || p[0] != 'B' || p[1] != 'M') {
    Fail(error, "not a bitmap file");
    return std::nullopt;
  }
  const std::uint32_t offset = U32(p + 10);
  const unsigned char* info = p + 14;
  const std::int32_t width = I32(info + 4);
  const std::int32_t height = I32(info + 8);
  // Info header size 40, one plane, 24 bits per pixel, compression 0.
  if (U32(info) != 40 || U16(info + 12) != 1 || U16(info + 14) != 24 || U32(info + 16) != 0) {
    Fail(error, "not an uncompressed 24-bit bitmap");
    return std::nullopt;
  }
  if (width <= 0 || height <= 0 || width > 32768 || height > 32768) {
    Fail(error, "unsupported bitmap size");
    return std::nullopt;
  }
  // Rows are padded to whole 4-byte words: width 5 gives 15 bytes, rounded up to 16.
  const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 3) & ~std::size_t{3};
  // Checked as bytes left after offset so nothing overflows; the size limits keep stride times
  // height within 32 bits.
  if (offset < 54 || offset > n || n - offset < stride * static_cast<std::size_t>(height)) {
    Fail(error, "bitmap file is truncated");
    return std::nullopt;
  }
  return BitmapView{info, p + offset, width, height, static_cast<int>(stride)};
}

std::optional<std::vector<IconImage>> ParseIcon(const PictureData& picture, std::string* error) {
  const unsigned char* p = picture.bytes;
  const std::size_t n = picture.size;
  if (n < 6 || U16(p) != 0 || U16(p + 2) != 1 || U16(p + 4) == 0) {
    Fail(error, "not an icon file");
    return std::nullopt;
  }
  const std::size_t count = U16(p + 4);
  if (n < 6 + 16 * count) {
    Fail(error, "icon directory is truncated");
    return std::nullopt;
  }
  std::vector<IconImage> images;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* e = p + 6 + 16 * i;
    const std::uint32_t bytes = U32(e + 8);
    const std::uint32_t offset = U32(e + 12);
    // Compared as n - offset so no sum overflows; 40 bytes cover the info header read below.
    if (offset > n || n - offset < bytes || bytes < 40) {
      Fail(error, "icon image lies outside the file");
      return std::nullopt;
    }
    const unsigned char* header = p + offset;
    // A stored size of 0 stands for 256; bitCount comes from the image's own info header.
    images.push_back(IconImage{e[0] == 0 ? 256 : e[0], e[1] == 0 ? 256 : e[1],
                               U16(header + 14), header, bytes});
  }
  return images;
}

const IconImage* PickIconImage(const std::vector<IconImage>& images, int size) {
  const IconImage* best = nullptr;
  for (const IconImage& image : images) {
    if (image.width == size && image.height == size && (!best || image.bitCount > best->bitCount)) {
      best = &image;
    }
  }
  // No exact match takes the first image; nullptr only for an empty list.
  return best ? best : (images.empty() ? nullptr : &images.front());
}

}  // namespace platform
