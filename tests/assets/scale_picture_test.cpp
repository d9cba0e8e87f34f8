// The committed scale picture, measured: the blue bands row by row, the yellow numbers and the
// ticks to the pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/assets/asset_file.h"
#include "tests/assets/pixel_search.h"
#include "tests/support/bitmap.h"

namespace {

using asset_test::ReadAsset;
using asset_test::Runs;
using test_support::Bitmap;
using test_support::Rgb;

constexpr int kBandBlue[168] = {
    125, 126, 128, 129, 130, 132, 133, 135, 137, 139, 141, 143, 145, 147, 149, 151, 154, 156,
    158, 160, 163, 165, 168, 170, 172, 174, 177, 179, 182, 184, 187, 189, 192, 195, 197, 200,
    202, 204, 206, 209, 211, 213, 215, 217, 219, 222, 224, 226, 227, 228, 230, 232, 234, 235,
    237, 238, 239, 240, 241, 242, 244, 245, 246, 247, 248, 248, 249, 250, 251, 251, 251, 252,
    252, 253, 253, 253, 254, 254, 254, 255, 255, 255, 254, 254, 253, 253, 253, 252, 252, 252,
    251, 251, 250, 249, 249, 248, 247, 246, 245, 244, 243, 242, 241, 240, 239, 237, 236, 235,
    233, 231, 229, 228, 226, 225, 223, 220, 218, 216, 214, 212, 209, 207, 205, 203, 201, 198,
    196, 193, 191, 188, 186, 183, 180, 178, 175, 173, 171, 169, 166, 164, 161, 159, 157, 155,
    152, 150, 148, 146, 144, 142, 140, 138, 136, 134, 133, 131, 130, 128, 127, 126, 125, 124,
    123, 122, 121, 120, 120, 119};

Rgb Band(int row) {
  if (row <= 157 || row >= 594) return {0, 0, 0};
  if (row >= 326) return {255, 255, 255};
  return {0, 0, kBandBlue[row - 158]};
}

// Yellow over the row's blue with red and green `red`: the blue left where yellow does not
// cover, rounded to the nearest (halves up).
Rgb YellowOver(int row, int red) {
  const int blue = Band(row).b;
  return {red, red, (2 * blue * (255 - red) + 255) / 510};
}

struct NumberCase {
  int inkLeft, inkRight;           // ink columns of a digit glyph
};
// Left to right; the last two are the 1 and the 0 of 10.
constexpr NumberCase kGlyphs[] = {{110, 125}, {197, 207}, {282, 297}, {368, 383},
                                  {453, 470}, {540, 555}, {626, 641}, {712, 727},
                                  {798, 813}, {884, 899}, {963, 973}, {981, 996}};
constexpr int kInkTop = 207, kInkBottom = 231;

struct TickCase {
  double left, right;          // edges in px
  int fullLeft, fullRight;     // fully covered columns
};
constexpr TickCase kTicks[] = {
    {116.875, 125.375, 117, 124}, {202.75, 211.25, 203, 210},  {288.625, 297.125, 289, 296},
    {374.5, 383, 375, 382},       {460.375, 468.875, 461, 467}, {546.375, 554.875, 547, 553},
    {632.25, 640.75, 633, 639},   {718.125, 726.625, 719, 725}, {804, 812.5, 804, 811},
    {889.875, 898.375, 890, 897}, {975.875, 984.375, 976, 983}};
constexpr double kTickTop = 247, kTickBottom = 287.5;

class ScalePicture : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { scale_ = new Bitmap(ReadAsset("scale.bmp")); }
  static void TearDownTestSuite() { delete scale_; }
  void SetUp() override {
    ASSERT_TRUE(scale_->ok()) << scale_->error();
    ASSERT_EQ(scale_->width(), 1024);
    ASSERT_EQ(scale_->height(), 768);
  }
  static bool Ink(int x, int y) { return scale_->at(x, y) != Band(y); }
  static Bitmap* scale_;
};
Bitmap* ScalePicture::scale_ = nullptr;

// The bands and their blue, row by row; outside the numbers' and ticks' boxes nothing else.
TEST_F(ScalePicture, EveryPixelOutsideTheMarksHasItsRowsBandColour) {
  for (int y = 0; y < 768; ++y) {
    const bool numberRow = y >= kInkTop && y <= kInkBottom;
    const bool tickRow = y >= 247 && y <= 287;
    for (int x = 0; x < 1024; ++x) {
      bool marked = false;
      if (numberRow) {
        for (const NumberCase& g : kGlyphs) marked |= x >= g.inkLeft && x <= g.inkRight;
      }
      if (tickRow) {
        for (const TickCase& t : kTicks) marked |= x >= static_cast<int>(t.left) && x < t.right;
      }
      if (!marked) {
        ASSERT_EQ(scale_->at(x, y), Band(y)) << "column " << x << ", row " << y;
      }
    }
  }
}

TEST_F(ScalePicture, NumbersInkColumnsAndRows) {
  // Columns holding any ink in the numbers' rows, as runs.
  const std::vector<std::pair<int, int>> runs = Runs(0, 1023, [](int x) {
    bool ink = false;
    for (int y = kInkTop; y <= kInkBottom; ++y) ink |= Ink(x, y);
    return ink;
  });
  ASSERT_EQ(runs.size(), std::size(kGlyphs));
  for (std::size_t i = 0; i < runs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(runs[i].first, kGlyphs[i].inkLeft);
    EXPECT_EQ(runs[i].second, kGlyphs[i].inkRight);
    bool top = false, bottom = false;
    for (int x = kGlyphs[i].inkLeft; x <= kGlyphs[i].inkRight; ++x) {
      top |= Ink(x, kInkTop);
      bottom |= Ink(x, kInkBottom);
    }
    EXPECT_TRUE(top && bottom) << "ink must reach rows 207 and 231";
  }
}

// Yellow glyphs anti-aliased into the row's blue: solid yellow inside, mixtures at the edges.
TEST_F(ScalePicture, NumbersAreYellowBlendedIntoTheRowsBlue) {
  for (const NumberCase& g : kGlyphs) {
    SCOPED_TRACE(g.inkLeft);
    int solid = 0, mixed = 0;
    for (int y = kInkTop; y <= kInkBottom; ++y) {
      for (int x = g.inkLeft; x <= g.inkRight; ++x) {
        if (!Ink(x, y)) continue;
        const Rgb c = scale_->at(x, y);
        ASSERT_EQ(c, YellowOver(y, c.r)) << "column " << x << ", row " << y;
        (c.r == 255 ? solid : mixed)++;
      }
    }
    EXPECT_GT(solid, 50);
    EXPECT_GT(mixed, 10);
  }
}

// Bold strokes about 5 px: runs of mostly-yellow pixels across a stroke.
TEST_F(ScalePicture, StrokesAreAboutFivePixelsWide) {
  struct Cut {
    const char* what;
    bool across;  // along a row (true) or down a column
    int fixed, from, to;
  };
  const Cut cuts[] = {
      {"stem of 1", true, 222, 197, 207},     {"sides of 0", true, 219, 110, 125},
      {"top and foot of 0", false, 117, 207, 231}, {"bar of 7", false, 716, 207, 214},
      {"stem of 4", true, 229, 453, 470},     {"stem of the 1 of 10", true, 222, 963, 973}};
  for (const Cut& cut : cuts) {
    SCOPED_TRACE(cut.what);
    const std::vector<std::pair<int, int>> runs = Runs(cut.from, cut.to, [&](int i) {
      return (cut.across ? scale_->at(i, cut.fixed) : scale_->at(cut.fixed, i)).r >= 128;
    });
    ASSERT_FALSE(runs.empty());
    for (const auto& [first, last] : runs) {
      EXPECT_GE(last - first + 1, 4);
      EXPECT_LE(last - first + 1, 6);
    }
  }
}

// The two digits of 10 are the glyphs of the numbers 1 and 0, pixel for pixel.
TEST_F(ScalePicture, TenIsDrawnWithTheGlyphsOfOneAndZero) {
  const std::pair<int, int> pairs[] = {{197, 963}, {110, 981}};  // left columns: single, in 10
  for (const auto& [single, inTen] : pairs) {
    for (int y = kInkTop; y <= kInkBottom; ++y) {
      for (int dx = 0; dx < 16; ++dx) {
        ASSERT_EQ(scale_->at(single + dx, y), scale_->at(inTen + dx, y)) << single << "+" << dx << ", row " << y;
      }
    }
  }
}

// Each pixel of a tick: its covered fraction a of the 8.5 x 40.5 px bar with edges on 1/8 px,
// red and green round(255 a), blue round(band blue x (255 - red) / 255).
TEST_F(ScalePicture, TicksFollowTheirCoverage) {
  for (const TickCase& t : kTicks) {
    SCOPED_TRACE(t.left);
    for (int x = static_cast<int>(t.left) - 2; x <= static_cast<int>(t.right) + 2; ++x) {
      const double h = std::max(0.0, std::min(t.right, x + 1.0) - std::max(t.left, 1.0 * x));
      for (int y = 240; y <= 295; ++y) {
        const double v = std::max(0.0, std::min(kTickBottom, y + 1.0) - std::max(kTickTop, 1.0 * y));
        const double a = h * v;
        const Rgb expected = a == 0 ? Band(y) : YellowOver(y, static_cast<int>(std::floor(255 * a + 0.5)));
        ASSERT_EQ(scale_->at(x, y), expected) << "column " << x << ", row " << y;
      }
    }
    // The table's fully covered columns, and row 287 half covered: 127.5 rounds to 128.
    for (int x = t.fullLeft - 1; x <= t.fullRight + 1; ++x) {
      const bool full = x >= t.fullLeft && x <= t.fullRight;
      EXPECT_EQ(scale_->at(x, 260) == Rgb({255, 255, 0}), full) << "column " << x;
      if (full) {
        EXPECT_EQ(scale_->at(x, 287).r, 128) << "column " << x;
      }
    }
  }
}

}  // namespace
