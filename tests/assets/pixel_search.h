// Finding things in a picture, for the tests of the committed pictures: boxes of pixels, runs
// along a row or a column, and patches of connected pixels.
#pragma once

#include <functional>
#include <ostream>
#include <utility>
#include <vector>

#include "tests/support/bitmap.h"

namespace asset_test {

// Inclusive pixel rectangle.
struct Box {
  int left, top, right, bottom;
  bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
  bool operator==(const Box& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
};
std::ostream& operator<<(std::ostream& out, const Box& b);

using PixelTest = std::function<bool(const test_support::Rgb&)>;

// The runs of consecutive indices from `first` to `last` (both included) for which `on` holds,
// in order, each as its first and last index.
std::vector<std::pair<int, int>> Runs(int first, int last, const std::function<bool(int)>& on);

enum class Neighbours { kFour, kEight };  // sides only, or sides and corners

// The patches of connected pixels in `area` for which `on` holds. Each is given by its first
// pixel in reading order (rows from the top, each from the left), and they come in that order.
std::vector<std::pair<int, int>> Patches(const Box& area, const std::function<bool(int x, int y)>& on,
                                         Neighbours neighbours);

}  // namespace asset_test
