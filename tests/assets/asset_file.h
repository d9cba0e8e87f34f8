// Reading the committed pictures and icons in the asset tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/picture.h"

namespace asset_test {

using Bytes = std::vector<std::uint8_t>;

// The whole file; empty if it cannot be read.
inline Bytes ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string AssetPath(const std::string& name) { return std::string(ZEPH_ASSETS_DIR) + "/" + name; }
inline Bytes ReadAsset(const std::string& name) { return ReadFile(AssetPath(name)); }

// Little-endian fields.
inline std::uint32_t U16(const Bytes& b, std::size_t at) { return b.at(at) | (b.at(at + 1) << 8); }
inline std::uint32_t U32(const Bytes& b, std::size_t at) { return U16(b, at) | (U16(b, at + 2) << 16); }

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
  bool operator<(const Rgb& o) const {
    return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b;
  }
};
inline std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

// A 24-bit bitmap file read through the platform's own parser, rows counted from the top.
class Bitmap {
 public:
  explicit Bitmap(Bytes bytes) : bytes_(std::move(bytes)) {
    view_ = platform::ParseBitmap(platform::PictureData{bytes_.data(), bytes_.size()}, &error_);
  }
  bool ok() const { return view_.has_value(); }
  const std::string& error() const { return error_; }
  const Bytes& bytes() const { return bytes_; }
  int width() const { return view_->width; }
  int height() const { return view_->height; }
  Rgb at(int x, int y) const {
    const unsigned char* p = view_->bits + static_cast<std::size_t>(view_->height - 1 - y) * view_->stride + 3 * x;
    return {p[2], p[1], p[0]};
  }

 private:
  Bytes bytes_;
  std::string error_;
  std::optional<platform::BitmapView> view_;
};

}  // namespace asset_test
