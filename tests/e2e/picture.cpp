/*
 * Holds RGB pictures as packed bytes, three per pixel and row by row, loads BMP assets into them,
 * draws one onto another with clipping, writes them as PNG through zlib, and finds the first pixel
 * where two pictures disagree. Loading and saving report failure by throwing std::runtime_error
 * with the path in the message, not by returning a status.
 */
#include "picture.h"

#include <zlib.h>

#include <algorithm>
#include <fstream>
#include <stdexcept>

#include "tests/support/bitmap.h"

namespace e2e {
namespace {

[[noreturn]] void Fail(const std::string& why) { throw std::runtime_error(why); }

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Checked after the write, so a failed open and a failed write both report the path.
  if (!out) Fail("cannot write " + path);
}

// Most significant byte first, the order PNG uses for lengths, sizes and CRCs.
void PutBe32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 3; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PngChunk(std::vector<std::uint8_t>& out, const char* type,
              const std::vector<std::uint8_t>& data) {
  PutBe32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The CRC covers the chunk type and data but not the length, hence it starts at the type's
  // offset.
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
  PutBe32(out, static_cast<std::uint32_t>(crc));
}

}  // namespace

std::ostream& operator<<(std::ostream& out, Rgb c) {
  return out << '(' << int{c.red} << ", " << int{c.green} << ", " << int{c.blue} << ')';
}

std::ostream& operator<<(std::ostream& out, const PixelDifference& d) {
  return out << "pixel (" << d.x << ", " << d.y << ") is " << d.actual << ", expected "
             << d.expected;
}

Image::Image(int width, int height, Rgb fill)
    : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height * 3) {
  for (std::size_t i = 0; i < pixels_.size(); i += 3) {
    pixels_[i] = fill.red;
    pixels_[i + 1] = fill.green;
    pixels_[i + 2] = fill.blue;
  }
}

Rgb Image::At(int x, int y) const {
  // The offset is (y * width + x) * 3; x and y must lie inside the picture, as nothing here checks
  // them.
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  return {p[0], p[1], p[2]};
}

void Image::Set(int x, int y, Rgb c) {
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 3];
  p[0] = c.red;
  p[1] = c.green;
  p[2] = c.blue;
}

void Image::Draw(const Image& picture, int left, int top) {
  // Both loops are clipped to this picture, so a picture lying partly off it draws only the
  // overlap: at left 994, a 146-wide hand on a 1024-wide screen copies only into columns 994-1023.
  for (int y = std::max(0, top); y < std::min(height_, top + picture.Height()); ++y) {
    for (int x = std::max(0, left); x < std::min(width_, left + picture.Width()); ++x) {
      Set(x, y, picture.At(x - left, y - top));
    }
  }
}

Image LoadBmp(const std::string& path) {
  std::optional<test_support::Bytes> bytes = test_support::ReadFileBytes(path);
  if (!bytes) Fail("cannot open " + path);
  const test_support::Bitmap bitmap(std::move(*bytes));
  if (!bitmap.ok()) Fail(path + ": " + bitmap.error());
  Image image(bitmap.width(), bitmap.height());
  for (int y = 0; y < image.Height(); ++y) {
    for (int x = 0; x < image.Width(); ++x) {
      const test_support::Rgb c = bitmap.at(x, y);
      image.Set(x, y, {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                       static_cast<std::uint8_t>(c.b)});
    }
  }
  return image;
}

void SavePng(const Image& image, const std::string& path) {
  const std::size_t rowBytes = static_cast<std::size_t>(image.Width()) * 3;
  std::vector<std::uint8_t> raw;
  raw.reserve((rowBytes + 1) * image.Height());
  for (int y = 0; y < image.Height(); ++y) {
    // Each PNG scanline begins with a filter-type byte; 0 leaves the row bytes as they are.
    raw.push_back(0);  // no filter
    const auto row = image.Pixels().begin() + static_cast<std::ptrdiff_t>(rowBytes * y);
    raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
  }
  // compressBound gives the worst-case size; compress2 then sets packedSize to the real length,
  // which trims the buffer.
  uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9) !=
      Z_OK) {
    Fail(path + ": compression failed");
  }
  packed.resize(packedSize);

  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  PutBe32(header, static_cast<std::uint32_t>(image.Width()));
  PutBe32(header, static_cast<std::uint32_t>(image.Height()));
  // Bit depth 8 and colour type 2 (truecolour), then the default compression and filter methods.
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, no interlace
  PngChunk(out, "IHDR", header);
  PngChunk(out, "IDAT", packed);
  PngChunk(out, "IEND", {});
  WriteFile(path, out);
}

std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected,
                                               Rect region) {
  for (int y = region.top; y < region.top + region.height; ++y) {
    for (int x = region.left; x < region.left + region.width; ++x) {
      // A pixel outside either picture counts as a difference, reported with zeroed colours for
      // the missing side.
      const bool inActual = x >= 0 && y >= 0 && x < actual.Width() && y < actual.Height();
      const bool inExpected = x >= 0 && y >= 0 && x < expected.Width() && y < expected.Height();
      const Rgb a = inActual ? actual.At(x, y) : Rgb{};
      const Rgb e = inExpected ? expected.At(x, y) : Rgb{};
      if (!inActual || !inExpected || a != e) return PixelDifference{x, y, a, e};
    }
  }
  return std::nullopt;
}

std::optional<PixelDifference> FirstDifference(const Image& actual, const Image& expected) {
  // Pictures of different sizes report pixel (0, 0) with zeroed colours, without comparing
  // anything.
  if (actual.Width() != expected.Width() || actual.Height() != expected.Height()) {
    return PixelDifference{0, 0, {}, {}};
  }
  return FirstDifference(actual, expected, {0, 0, actual.Width(), actual.Height()});
}

}  // namespace e2e
