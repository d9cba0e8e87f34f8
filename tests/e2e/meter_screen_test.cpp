// The rules by which the end-to-end tests read the hand from the screen. A fault here would
// make them judge the program by a wrong reading, so they are checked on rows made by hand
// and on the real pictures, with no display.
#include "meter_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace e2e {
namespace {

// The hand's left edge at a position, and back: the ends of the scale, rounding to the nearest
// pixel (1 x 1024 / 210 = 4.88, 1 x 800 / 210 = 3.81), and left edges that no position has.
TEST(HandPosition, MapsPositionsToLeftEdgesAndBack) {
  const struct {
    int position, screenWidth, handLeft;
  } cases[] = {
      {0, 1024, 0},   {1, 1024, 5},   {2, 1024, 10},   {105, 1024, 512},
      {180, 1024, 878}, {1, 800, 4},  {180, 800, 686}, {180, 1280, 1097},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position) + " on " +
                 std::to_string(c.screenWidth));
    EXPECT_EQ(HandLeftAt(c.position, c.screenWidth), c.handLeft);
    EXPECT_EQ(PositionAt(c.handLeft, c.screenWidth), std::optional<int>(c.position));
  }
  EXPECT_EQ(PositionAt(7, 1024), std::nullopt);  // between positions 1 and 2
  EXPECT_EQ(PositionAt(-1, 1024), std::nullopt);
  EXPECT_EQ(PositionAt(HandLeftAt(181, 1024), 1024), std::nullopt);  // past the top
}

struct RowCase {
  const char* name;
  int width;
  std::vector<std::pair<int, int>> blackRuns;  // first column and length of each
  std::optional<int> handLeft;
};

void PrintTo(const RowCase& c, std::ostream* out) { *out << c.name; }

class HandLeftInRowTest : public testing::TestWithParam<RowCase> {};

// A white row with black runs: the one run of the fingertip's width gives the hand's left
// edge; anything else in the row makes the reading nothing, since the hand cannot be told
// from it. Two runs of nine pixels in all must not pass as one fingertip.
TEST_P(HandLeftInRowTest, ReadsTheOneFingertipRunAndNothingElse) {
  const RowCase& c = GetParam();
  Image row(c.width, 1, kWhite);
  for (const auto& [first, length] : c.blackRuns) {
    for (int x = first; x < first + length; ++x) row.Set(x, 0, kBlack);
  }
  EXPECT_EQ(HandLeftInRow(row), c.handLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, HandLeftInRowTest,
    testing::Values(RowCase{"AtRest", 1024, {{116, 9}}, 0},
                    RowCase{"AtTop", 1024, {{994, 9}}, 878},
                    RowCase{"NoInk", 1024, {}, std::nullopt},
                    RowCase{"RunOneShort", 1024, {{300, 8}}, std::nullopt},
                    RowCase{"RunOneLong", 1024, {{300, 10}}, std::nullopt},
                    RowCase{"TwoRunsOfNineInAll", 1024, {{300, 4}, {310, 5}}, std::nullopt},
                    RowCase{"StrayPixelBefore", 1024, {{20, 1}, {300, 8}}, std::nullopt},
                    RowCase{"StrayPixelAfter", 1024, {{300, 8}, {600, 1}}, std::nullopt},
                    RowCase{"CutByRightEdge", 800, {{795, 5}}, 679},
                    RowCase{"WholeAtRightEdge", 800, {{791, 9}}, 675},
                    RowCase{"TooLongAtRightEdge", 800, {{790, 10}}, std::nullopt}),
    [](const testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

Image Row(const Image& screen, int y) {
  Image row(screen.Width(), 1);
  for (int x = 0; x < screen.Width(); ++x) row.Set(x, 0, screen.At(x, y));
  return row;
}

// The screen that the tests expect, made from the program's own pictures: its fingertip row
// reads as the position it was drawn at, on screens narrower than, as wide as and wider than
// the scale picture; on the narrow one, position 178 puts the fingertip across the edge.
TEST(HandLeftInRow, ReadsTheHandAsTheMeterPicturesShowIt) {
  const Image scale = LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/scale.bmp");
  const Image hand = LoadBmp(std::string(ZEPH_ASSETS_DIR) + "/hand.bmp");
  const struct {
    int width, height, position;
  } cases[] = {{1024, 768, 0}, {1024, 768, 2},  {1024, 768, 180}, {1280, 1024, 180},
               {800, 600, 0},  {800, 600, 178}};
  for (const auto& c : cases) {
    SCOPED_TRACE("position " + std::to_string(c.position) + " on " + std::to_string(c.width));
    const int left = HandLeftAt(c.position, c.width);
    const Image screen = MeterScreen(c.width, c.height, scale, hand, left);
    const std::optional<int> read = HandLeftInRow(Row(screen, kFingertipRow));
    EXPECT_EQ(read, std::optional<int>(left));
    EXPECT_EQ(read ? PositionAt(*read, c.width) : std::nullopt, std::optional<int>(c.position));
  }
}

}  // namespace
}  // namespace e2e
