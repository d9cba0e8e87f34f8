/*
 * Finds runs and flood-filled patches for the picture tests. Patches scans the area in reading
 * order and, from each unseen pixel that passes `on`, fills its whole patch depth-first, so each
 * patch is reported once, by its first pixel.
 */
#include "tests/assets/pixel_search.h"

#include <cstddef>

namespace asset_test {

std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << "cols " << b.left << "-" << b.right << " rows " << b.top << "-" << b.bottom;
}

std::vector<std::pair<int, int>> Runs(int first, int last, const std::function<bool(int)>& on) {
  std::vector<std::pair<int, int>> runs;
  for (int i = first; i <= last; ++i) {
    if (!on(i)) continue;
    // Extends the last run only when i follows it directly: `on` true at 2, 3 and 5 gives {2,3}
    // and {5,5}.
    if (!runs.empty() && runs.back().second == i - 1) {
      runs.back().second = i;
    } else {
      runs.push_back({i, i});
    }
  }
  return runs;
}

std::vector<std::pair<int, int>> Patches(const Box& area, const std::function<bool(int x, int y)>& on,
                                         Neighbours neighbours) {
  const int width = area.right - area.left + 1;
  // One flag per pixel of the area; a pixel is flagged when pushed, so none enters the stack
  // twice.
  std::vector<bool> seen(static_cast<std::size_t>(width) * (area.bottom - area.top + 1), false);
  auto seenAt = [&](int x, int y) {
    return seen[static_cast<std::size_t>(y - area.top) * width + (x - area.left)];
  };
  std::vector<std::pair<int, int>> firsts;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (seenAt(x, y) || !on(x, y)) continue;
      firsts.push_back({x, y});
      seenAt(x, y) = true;
      std::vector<std::pair<int, int>> stack{{x, y}};
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            // Skips the pixel itself, and skips the diagonal steps when only four neighbours
            // count.
            if ((dx == 0 && dy == 0) || (neighbours == Neighbours::kFour && dx != 0 && dy != 0)) continue;
            const int qx = px + dx, qy = py + dy;
            // Steps outside the area are dropped, so a patch joined only beyond it splits in two.
            if (!area.Contains(qx, qy) || seenAt(qx, qy) || !on(qx, qy)) continue;
            seenAt(qx, qy) = true;
            stack.push_back({qx, qy});
          }
        }
      }
    }
  }
  return firsts;
}

}  // namespace asset_test
