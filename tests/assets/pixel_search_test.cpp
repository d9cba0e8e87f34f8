// The run finder and the flood fill that the picture tests count with, on small drawn fixtures:
// a fault in them would let a picture pass that should not.
#include "tests/assets/pixel_search.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using asset_test::Box;
using asset_test::Neighbours;
using asset_test::Patches;
using asset_test::Runs;
using Points = std::vector<std::pair<int, int>>;

TEST(PixelSearch, RunsAreWholeAndCutAtTheRangesEnds) {
  const std::string line = "..##.#.###";
  auto on = [&](int i) { return line[i] == '#'; };
  EXPECT_EQ(Runs(0, 9, on), (Points{{2, 3}, {5, 5}, {7, 9}}));
  EXPECT_EQ(Runs(3, 8, on), (Points{{3, 3}, {5, 5}, {7, 8}}));
  EXPECT_EQ(Runs(0, 1, on), Points{});
}

TEST(PixelSearch, PatchesFollowTheNeighbourhoodAndStayInTheirArea) {
  // A U joined only through its bottom row, and two pixels that touch at a corner.
  const std::vector<std::string> grid = {
      "#.#...",
      "#.#..#",
      "###.#.",
  };
  auto on = [&](int x, int y) { return grid[y][x] == '#'; };
  const struct {
    const char* what;
    Box area;
    Neighbours neighbours;
    Points firsts;
  } cases[] = {
      {"sides only", {0, 0, 5, 2}, Neighbours::kFour, {{0, 0}, {5, 1}, {4, 2}}},
      {"corners join", {0, 0, 5, 2}, Neighbours::kEight, {{0, 0}, {5, 1}}},
      {"the U's bottom left out", {0, 0, 5, 1}, Neighbours::kEight, {{0, 0}, {2, 0}, {5, 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Patches(c.area, on, c.neighbours), c.firsts);
  }
}

}  // namespace
