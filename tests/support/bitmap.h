// Bitmap files as the tests read them: located by the program's own parser
// (platform::ParseBitmap), so a test sees a picture where the program finds it, with pixels
// addressed from the top row down.
#pragma once

#include <optional>
#include <ostream>
#include <string>

#include "platform/picture.h"
#include "tests/support/bytes.h"

namespace test_support {

struct Rgb {
  int r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Rgb& o) const { return !(*this == o); }
  bool operator<(const Rgb& o) const {
    return r != o.r ? r < o.r : g != o.g ? g < o.g : b < o.b;
  }
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

// An uncompressed 24-bit bitmap file; ok() tells whether it parsed, error() why not.
class Bitmap {
 public:
  explicit Bitmap(Bytes bytes);
  bool ok() const { return view_.has_value(); }
  const std::string& error() const { return error_; }
  const Bytes& bytes() const { return bytes_; }
  int width() const { return view_->width; }
  int height() const { return view_->height; }
  Rgb at(int x, int y) const;  // (0, 0) is the top-left pixel

 private:
  Bytes bytes_;
  std::string error_;
  std::optional<platform::BitmapView> view_;
};

}  // namespace test_support
