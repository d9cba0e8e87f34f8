// Pictures as the end-to-end tests hold them: what the screen showed, what it should show, the
// first pixel where the two differ, and the program's bitmap files read the way it reads them.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace e2e {

struct Rgb {
  std::uint8_t red = 0, green = 0, blue = 0;
};
inline bool operator==(Rgb a, Rgb b) {
  return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(Rgb a, Rgb b) { return !(a == b); }
std::ostream& operator<<(std::ostream& out, Rgb c);

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kWhite{255, 255, 255};

struct Rect {
  int left = 0, top = 0, width = 0, height = 0;
};

// An RGB picture, rows top-down.
class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgb fill = kBlack);

  int Width() const { return width_; }
  int Height() const { return height_; }
  Rgb At(int x, int y) const;
  void Set(int x, int y, Rgb c);
  // Copies `picture` with its top-left corner at (left, top), cut off at this image's edges:
  // how a window draws its pictures unscaled.
  void Draw(const Image& picture, int left, int top);
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> pixels_;  // red, green, blue per pixel
};

// An uncompressed 24-bit Windows bitmap, the form of the program's own pictures, read as the
// program reads it. Throws std::runtime_error naming the file on failure.
Image LoadBmp(const std::string& path);
void SavePng(const Image& image, const std::string& path);

struct PixelDifference {
  int x = 0, y = 0;
  Rgb actual, expected;
};
std::ostream& operator<<(std::ostream& out, const PixelDifference& d);

// The first pixel, in reading order, where `actual` and `expected` differ inside `region`
// (the same coordinates in both; parts outside either image count as different).
std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected,
                                               Rect region);
// The same over the whole of both; images of different sizes differ at (0, 0).
std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected);

}  // namespace e2e
