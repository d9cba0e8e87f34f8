// The committed splash picture, measured: its file header, the black bands, the five text lines
// and two instruction lines to the pixel, and the rendered scene's objects and colours within
// a stated tolerance (boxes and edges +-3 pixels, colours +-25 per channel).
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "tests/assets/asset_file.h"
#include "tests/assets/pixel_search.h"
#include "tests/support/bitmap.h"

namespace {

using asset_test::Box;
using asset_test::Neighbours;
using asset_test::Patches;
using asset_test::PixelTest;
using asset_test::ReadAsset;
using asset_test::Runs;
using test_support::Bitmap;
using test_support::Rgb;

constexpr int kBoxTolerance = 3;     // pixels, for the scene's bounding boxes and edges
constexpr int kColourTolerance = 25;  // per channel, at sampled interior points of the scene

const Bitmap& Splash() {
  static const Bitmap bitmap(ReadAsset("splash.bmp"));
  return bitmap;
}

const Rgb kBlack{0, 0, 0};

bool IsInk(const Rgb& c) { return c != kBlack; }

// The box around every pixel in `area` that passes `test`; left > right if none does.
Box Find(const Bitmap& b, Box area, const PixelTest& test) {
  Box found{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) {
      if (!test(b.at(x, y))) continue;
      found = {std::min(found.left, x), std::min(found.top, y), std::max(found.right, x), std::max(found.bottom, y)};
    }
  }
  return found;
}

int Count(const Bitmap& b, Box area, const PixelTest& test) {
  int n = 0;
  for (int y = area.top; y <= area.bottom; ++y) {
    for (int x = area.left; x <= area.right; ++x) n += test(b.at(x, y)) ? 1 : 0;
  }
  return n;
}

bool Near(const Rgb& c, const Rgb& target, int tolerance) {
  return std::abs(c.r - target.r) <= tolerance && std::abs(c.g - target.g) <= tolerance &&
         std::abs(c.b - target.b) <= tolerance;
}

void ExpectBoxNear(const Box& got, const Box& want) {
  EXPECT_NEAR(got.left, want.left, kBoxTolerance) << got;
  EXPECT_NEAR(got.top, want.top, kBoxTolerance) << got;
  EXPECT_NEAR(got.right, want.right, kBoxTolerance) << got;
  EXPECT_NEAR(got.bottom, want.bottom, kBoxTolerance) << got;
}

TEST(SplashPicture, FileHeader) {
  asset_test::ExpectBitmapFile(Splash().bytes(), {"splash.bmp", 2359350, 1024, 768, 3779});  // 96 dpi
}

// ---------------------------------------------------------------------------------------------
// Text

struct TextLine {
  const char* what;
  Box ink;
  int baseline;   // row of the capitals' bottom
  int descender;  // rows of ink below the baseline
  int inkWidth;
  double centre;  // column of the ink's middle
  int stem;       // width of a vertical stem
};

const TextLine kTextLines[] = {
    {"maker and product line", {288, 41, 697, 64}, 59, 5, 410, 492.5, 4},
    {"easy to use", {410, 87, 573, 110}, 105, 5, 164, 491.5, 4},
    {"costs little", {421, 133, 564, 156}, 151, 5, 144, 492.5, 4},
    {"reliable", {445, 179, 540, 197}, 197, 0, 96, 492.5, 4},
    {"web address", {371, 225, 614, 243}, 243, 0, 244, 492.5, 4},
    {"instruction line 1", {14, 682, 1006, 705}, 700, 5, 993, 510, 2},
    {"instruction line 2", {77, 712, 941, 735}, 730, 5, 865, 509, 2},
};

// The ink around a line, looking a few rows beyond its box: the bands between lines are wider.
Box LineInk(const TextLine& line) {
  return Find(Splash(), {0, line.ink.top - 5, 1023, line.ink.bottom + 5}, IsInk);
}

TEST(SplashPicture, BlackOutsideTheListedContent) {
  ASSERT_TRUE(Splash().ok());
  std::vector<Box> content{{0, 294, 1023, 650}};  // the scene
  for (const TextLine& line : kTextLines) content.push_back(line.ink);
  int stray = 0;
  for (int y = 0; y < 768; ++y) {
    for (int x = 0; x < 1024; ++x) {
      const bool listed = std::any_of(content.begin(), content.end(), [&](const Box& b) { return b.Contains(x, y); });
      if (listed || Splash().at(x, y) == kBlack) continue;
      if (stray++ == 0) ADD_FAILURE() << "first non-black pixel outside the content at col " << x << " row " << y;
    }
  }
  EXPECT_EQ(stray, 0);
}

TEST(SplashPicture, TextInkBoxesWidthsAndCentres) {
  ASSERT_TRUE(Splash().ok());
  for (const TextLine& line : kTextLines) {
    SCOPED_TRACE(line.what);
    const Box ink = LineInk(line);
    EXPECT_EQ(ink, line.ink);
    EXPECT_EQ(ink.right - ink.left + 1, line.inkWidth);
    EXPECT_EQ((ink.left + ink.right) / 2.0, line.centre);
  }
}

TEST(SplashPicture, TextHeights) {
  ASSERT_TRUE(Splash().ok());
  for (const TextLine& line : kTextLines) {
    SCOPED_TRACE(line.what);
    const Box ink = LineInk(line);
    EXPECT_EQ(line.baseline - ink.top + 1, 19) << "capital height";
    EXPECT_EQ(ink.bottom - line.baseline, line.descender) << "descender depth";
    // Most letters are lower case: the commonest top row of the ink's columns is the x-height.
    std::map<int, int> tops;
    for (int x = ink.left; x <= ink.right; ++x) {
      for (int y = ink.top; y <= ink.bottom; ++y) {
        if (IsInk(Splash().at(x, y))) {
          ++tops[y];
          break;
        }
      }
    }
    const auto commonest = std::max_element(tops.begin(), tops.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(line.baseline - commonest->first + 1, 14) << "x-height";
  }
}

TEST(SplashPicture, TextIsWhiteOnBlackWithGreyEdges) {
  ASSERT_TRUE(Splash().ok());
  for (const TextLine& line : kTextLines) {
    SCOPED_TRACE(line.what);
    int inkPixels = 0, edgePixels = 0, white = 0;
    std::set<int> levels;
    for (int y = line.ink.top; y <= line.ink.bottom; ++y) {
      for (int x = line.ink.left; x <= line.ink.right; ++x) {
        const Rgb c = Splash().at(x, y);
        ASSERT_TRUE(c.r == c.g && c.g == c.b) << "not grey at col " << x << " row " << y << ": " << c;
        if (c.r == 0) continue;
        ++inkPixels;
        white += c.r == 255 ? 1 : 0;
        if (c.r < 255) {
          ++edgePixels;
          levels.insert(c.r);
        }
      }
    }
    EXPECT_GT(white, inkPixels / 5) << "solid white strokes";
    EXPECT_GT(edgePixels, inkPixels / 5) << "anti-aliased edges";
    EXPECT_GE(levels.size(), 64u) << "grey levels along the edges";
  }
}

// A vertical stem: a run of at least half-covered pixels across the middle of the x-height that
// stands unchanged from 3 to 9 rows above the baseline (arches and diagonals move or merge).
TEST(SplashPicture, StemWidths) {
  ASSERT_TRUE(Splash().ok());
  auto runs = [](int y) {
    const auto found = Runs(0, 1023, [y](int x) { return Splash().at(x, y).r >= 128; });
    return std::set<std::pair<int, int>>(found.begin(), found.end());
  };
  for (const TextLine& line : kTextLines) {
    SCOPED_TRACE(line.what);
    const auto low = runs(line.baseline - 3), high = runs(line.baseline - 9);
    std::map<int, int> widths;
    for (const auto& run : runs(line.baseline - 6)) {
      if (low.count(run) && high.count(run)) ++widths[run.second - run.first + 1];
    }
    int stems = 0;
    for (const auto& w : widths) stems += w.second;
    ASSERT_GE(stems, 3);
    const auto commonest = std::max_element(widths.begin(), widths.end(),
                                            [](const auto& a, const auto& b) { return a.second < b.second; });
    EXPECT_EQ(commonest->first, line.stem);
    EXPECT_GE(commonest->second * 4, stems * 3) << "stems of other widths";
  }
}

// ---------------------------------------------------------------------------------------------
// Scene

bool IsBrown(const Rgb& c) { return c.r > c.g && c.g > c.b && c.r - c.b >= 25 && c.g >= c.r / 4; }
bool IsFrameGrey(const Rgb& c) { return c.r == c.g && c.g == c.b && c.r >= 140 && c.r <= 200; }
bool IsScreenBlue(const Rgb& c) { return c.b > c.r + 40 && c.b > c.g + 40; }
bool IsGreen(const Rgb& c) { return c.g > c.r + 60 && c.g > c.b + 60; }
bool IsRed(const Rgb& c) { return c.r > 120 && c.g < 50 && c.b < 50; }
bool IsHighlight(const Rgb& c) { return c.r >= 250 && c.g >= 200 && c.b >= 200; }

const Box kLeftGroup{0, 294, 430, 640};
const Box kRightGroup{769, 294, 1023, 640};

TEST(SplashPicture, BlackBetweenTheGroupsDownToTheFloor) {
  ASSERT_TRUE(Splash().ok());
  EXPECT_EQ(Count(Splash(), {431, 294, 768, 640}, IsInk), 0);
}

TEST(SplashPicture, FloorStripAcrossTheWidth) {
  ASSERT_TRUE(Splash().ok());
  const Rgb floor{139, 80, 22};
  EXPECT_EQ(Count(Splash(), {0, 641, 1023, 649}, [&](const Rgb& c) { return !Near(c, floor, kColourTolerance); }), 0);
  // The fringe: darker than the strip, yet not black.
  for (int x = 0; x < 1024; ++x) {
    const Rgb fringe = Splash().at(x, 650), above = Splash().at(x, 649);
    ASSERT_TRUE(fringe.r > 0 && fringe.r + fringe.g + fringe.b < (above.r + above.g + above.b) * 4 / 5)
        << "col " << x << ": " << fringe;
  }
}

TEST(SplashPicture, SceneBoundingBoxes) {
  ASSERT_TRUE(Splash().ok());
  struct Case {
    const char* what;
    Box area;  // where to look
    PixelTest test;
    Box want;
  };
  const Case cases[] = {
      {"left group", kLeftGroup, IsInk, {0, 295, 430, 640}},
      {"right group", kRightGroup, IsInk, {769, 417, 1023, 640}},
      {"desk", kLeftGroup, IsBrown, {0, 538, 430, 640}},
      {"monitor frame", kLeftGroup, IsFrameGrey, {100, 295, 341, 559}},
      {"screen", kLeftGroup, IsScreenBlue, {101, 323, 326, 548}},
      // Left of the screen's own green bars.
      {"green figure", {0, 294, 109, 640}, IsGreen, {36, 458, 99, 538}},
      {"steps", kRightGroup, IsBrown, {769, 480, 1023, 640}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectBoxNear(Find(Splash(), c.area, c.test), c.want);
  }
}

// Sloping top edges: the first row of the object in a column.
TEST(SplashPicture, SceneTopEdges) {
  ASSERT_TRUE(Splash().ok());
  struct Case {
    const char* what;
    PixelTest test;
    int column;
    int top;
  };
  const Case cases[] = {
      {"desk, left", IsBrown, 55, 538},
      {"desk, right end", IsBrown, 428, 570},
      {"monitor, left", IsFrameGrey, 101, 295},
      {"monitor, right", IsFrameGrey, 340, 345},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    int top = -1;
    for (int y = 294; y <= 640 && top < 0; ++y) top = c.test(Splash().at(c.column, y)) ? y : -1;
    EXPECT_NEAR(top, c.top, kBoxTolerance);
  }
}

TEST(SplashPicture, SceneColours) {
  ASSERT_TRUE(Splash().ok());
  struct Case {
    const char* what;
    int x, y;
    Rgb want;
  };
  const Case cases[] = {
      {"floor", 500, 645, {139, 80, 22}},
      {"desk front", 150, 620, {148, 112, 85}},
      {"desk front", 250, 600, {148, 112, 85}},
      {"desk front", 380, 600, {148, 112, 85}},
      {"monitor frame, right", 335, 450, {185, 185, 185}},
      {"monitor frame, top", 200, 318, {185, 185, 185}},
      {"screen", 305, 545, {0, 0, 90}},
      {"green figure", 67, 520, {45, 155, 55}},
      {"red figure, front tier", 855, 560, {235, 0, 0}},
      {"red figure, front tier", 941, 550, {235, 0, 0}},
      {"front step", 1000, 610, {105, 60, 16}},
      {"back step", 1000, 490, {105, 60, 16}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Rgb got = Splash().at(c.x, c.y);
    EXPECT_TRUE(Near(got, c.want, kColourTolerance)) << "col " << c.x << " row " << c.y << ": " << got;
  }
  // The desk's left end is in shadow.
  const Rgb end = Splash().at(20, 600), front = Splash().at(150, 620);
  EXPECT_LT(end.r + end.g + end.b, (front.r + front.g + front.b) * 7 / 10) << end;
}

TEST(SplashPicture, ScreenShowsTheVote) {
  ASSERT_TRUE(Splash().ok());
  const Box screen{101, 323, 326, 548};
  EXPECT_GT(Count(Splash(), screen, [](const Rgb& c) { return Near(c, {210, 210, 20}, kColourTolerance); }), 500)
      << "yellow lettering";
  EXPECT_GT(Count(Splash(), screen, IsGreen), 500) << "green bars";
  EXPECT_GT(Count(Splash(), screen, [](const Rgb& c) { return c.r >= 200 && c.g >= 200 && c.b >= 200; }), 40)
      << "white shares";
  EXPECT_GT(Count(Splash(), screen, [](const Rgb& c) { return c.b > 100 && c.r < 60 && c.g < 60; }), 1000)
      << "contour lines, lighter than the blue";
}

// Heads with a highlight each, counted per tier; the rightmost figure of each tier is cut by the
// picture's edge (red in the last column) and may show no highlight.
TEST(SplashPicture, CrowdOnThreeTiers) {
  ASSERT_TRUE(Splash().ok());
  struct Tier {
    const char* what;
    int top, bottom;  // rows of its heads
    int minHeads;     // whole heads, besides the cut one
  };
  const Tier tiers[] = {{"back", 417, 449, 2}, {"middle", 450, 489, 3}, {"front", 490, 529, 5}};
  for (const Tier& t : tiers) {
    SCOPED_TRACE(t.what);
    const Box band{769, t.top, 1022, t.bottom};
    const auto heads =
        Patches(band, [](int x, int y) { return IsHighlight(Splash().at(x, y)); }, Neighbours::kEight);
    EXPECT_GE(static_cast<int>(heads.size()), t.minHeads);
    EXPECT_GT(Count(Splash(), {1023, t.top, 1023, t.bottom}, IsRed), 0) << "cut by the right edge";
  }
  // Each red figure holds a grey handset.
  EXPECT_GT(Count(Splash(), kRightGroup, [](const Rgb& c) { return c.r == c.g && c.g == c.b && c.r >= 100 && c.r <= 220; }),
            13 * 20);
  // The green figure's head has its highlight too.
  EXPECT_GT(Count(Splash(), {0, 440, 109, 540}, IsHighlight), 0);
}

}  // namespace
