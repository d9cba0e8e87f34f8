// Pictures as the window definitions hold them: whole bitmap and icon files, byte for byte,
// and the parsing that turns them into something a runtime can draw.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// A file image held in the program's data. Empty (no bytes) means "no picture".
struct PictureData {
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  bool empty() const { return size == 0; }
};

// An uncompressed 24-bit bottom-up bitmap file, checked and located within its bytes.
struct BitmapView {
  const unsigned char* info = nullptr;  // BITMAPINFOHEADER
  const unsigned char* bits = nullptr;  // first stored row (the bottom one)
  int width = 0;
  int height = 0;
  int stride = 0;  // bytes per stored row, a multiple of 4
};

// Parses a bitmap file; on failure returns nothing and says why in *error.
std::optional<BitmapView> ParseBitmap(const PictureData& picture, std::string* error);

// One image of an icon file.
struct IconImage {
  int width = 0;
  int height = 0;
  int bitCount = 0;
  const unsigned char* bytes = nullptr;  // BITMAPINFOHEADER, palette, colour bits, mask
  std::size_t size = 0;
};

// Parses an icon file's directory; on failure returns nothing and says why in *error.
std::optional<std::vector<IconImage>> ParseIcon(const PictureData& picture, std::string* error);

// The image of an icon best suited to a size: that size at the deepest colour, else the first.
const IconImage* PickIconImage(const std::vector<IconImage>& images, int size);

}  // namespace platform

// Declares and names a picture embedded by zeph_embed (cmake/Embed.cmake).
#define ZEPH_DECLARE_EMBEDDED(symbol)                 \
  extern "C" const unsigned char zeph_##symbol[];     \
  extern "C" const std::uint32_t zeph_##symbol##_size
#define ZEPH_EMBEDDED(symbol) (::platform::PictureData{zeph_##symbol, zeph_##symbol##_size})
