/*
 * Keeps a bitmap file's bytes and the view platform::ParseBitmap finds in them. The bytes are
 * moved into the member first and parsed from there.
 */
#include "tests/support/bitmap.h"

#include <utility>

namespace test_support {

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Bitmap::Bitmap(Bytes bytes) : bytes_(std::move(bytes)) {
  view_ = platform::ParseBitmap(platform::PictureData{bytes_.data(), bytes_.size()}, &error_);
}

// Needs ok(); with height 4, y 0 reads stored row 3.
Rgb Bitmap::at(int x, int y) const {
  // Stored bottom row first, blue before green before red.
  const unsigned char* p =
      view_->bits + static_cast<std::size_t>(view_->height - 1 - y) * view_->stride + 3 * x;
  return {p[2], p[1], p[0]};
}

}  // namespace test_support
