// The meter window's committed pictures, measured: the scale, the pointing hand, the invisible
// cursor and the application icon.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "tests/assets/asset_file.h"
#include "tests/support/bitmap.h"

namespace {

using asset_test::ReadAsset;
using test_support::Bitmap;
using test_support::Bytes;
using test_support::Rgb;
using test_support::U16;
using test_support::U32;

// ---------------------------------------------------------------------------------------------
// Bitmap files

struct BitmapCase {
  const char* name;
  std::uint32_t fileSize;
  int width, height;
  std::uint32_t pixelsPerMetre;
};

TEST(MeterBitmaps, HeadersAndRowPadding) {
  const BitmapCase cases[] = {
      {"scale.bmp", 2359350, 1024, 768, 3779},  // 96 dpi
      {"hand.bmp", 115334, 146, 262, 2835},     // 72 dpi
  };
  for (const BitmapCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Bytes b = ReadAsset(c.name);
    ASSERT_EQ(b.size(), c.fileSize);
    const std::uint32_t stride = (c.width * 3 + 3) & ~3u;
    const std::pair<std::size_t, std::uint32_t> fields32[] = {
        {2, c.fileSize}, {6, 0},  {10, 54}, {14, 40}, {18, static_cast<std::uint32_t>(c.width)},
        {22, static_cast<std::uint32_t>(c.height)}, {30, 0}, {34, stride * c.height},
        {38, c.pixelsPerMetre}, {42, c.pixelsPerMetre}, {46, 0}, {50, 0}};
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    for (const auto& [offset, value] : fields32) EXPECT_EQ(U32(b, offset), value) << "at " << offset;
    EXPECT_EQ(U16(b, 26), 1u);   // planes
    EXPECT_EQ(U16(b, 28), 24u);  // bits per pixel
    const Bitmap bitmap(b);
    ASSERT_TRUE(bitmap.ok()) << bitmap.error();
    for (int row = 0; row < c.height; ++row) {
      for (std::uint32_t pad = c.width * 3; pad < stride; ++pad) {
        ASSERT_EQ(b[54 + row * stride + pad], 0) << "stored row " << row;
      }
    }
  }
}

// ---------------------------------------------------------------------------------------------
// Scale picture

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
  std::vector<std::pair<int, int>> runs;
  for (int x = 0; x < 1024; ++x) {
    bool ink = false;
    for (int y = kInkTop; y <= kInkBottom; ++y) ink |= Ink(x, y);
    if (!ink) continue;
    if (!runs.empty() && runs.back().second == x - 1) {
      runs.back().second = x;
    } else {
      runs.push_back({x, x});
    }
  }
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
    std::vector<int> runs;
    int run = 0;
    for (int i = cut.from; i <= cut.to + 1; ++i) {
      const bool strong = i <= cut.to && (cut.across ? scale_->at(i, cut.fixed) : scale_->at(cut.fixed, i)).r >= 128;
      if (strong) {
        ++run;
      } else if (run > 0) {
        runs.push_back(run);
        run = 0;
      }
    }
    ASSERT_FALSE(runs.empty());
    for (int r : runs) {
      EXPECT_GE(r, 4);
      EXPECT_LE(r, 6);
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

// ---------------------------------------------------------------------------------------------
// Hand picture

constexpr Rgb kWhite{255, 255, 255}, kSkin{217, 217, 217}, kBlack{0, 0, 0}, kNail{229, 229, 229};

class HandPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(hand_.ok()) << hand_.error();
    ASSERT_EQ(hand_.width(), 146);
    ASSERT_EQ(hand_.height(), 262);
  }
  bool Ink(int x, int y) const { return hand_.at(x, y) != kWhite; }
  // Columns of the ink in a row, as runs.
  std::vector<std::pair<int, int>> InkRuns(int y) const {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < 146; ++x) {
      if (!Ink(x, y)) continue;
      if (!runs.empty() && runs.back().second == x - 1) {
        runs.back().second = x;
      } else {
        runs.push_back({x, x});
      }
    }
    return runs;
  }
  Bitmap hand_{ReadAsset("hand.bmp")};
};

TEST_F(HandPicture, HoldsExactlyFourColours) {
  std::set<Rgb> colours;
  for (int y = 0; y < 262; ++y) {
    for (int x = 0; x < 146; ++x) colours.insert(hand_.at(x, y));
  }
  EXPECT_EQ(colours, (std::set<Rgb>{kWhite, kSkin, kBlack, kNail}));
}

TEST_F(HandPicture, InkBoxAndFingertip) {
  int left = 146, right = -1, top = 262, bottom = -1;
  for (int y = 0; y < 262; ++y) {
    for (int x = 0; x < 146; ++x) {
      if (!Ink(x, y)) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  EXPECT_EQ(left, 5);
  EXPECT_EQ(right, 140);
  EXPECT_EQ(top, 5);
  EXPECT_EQ(bottom, 256);
  // The fingertip: black in columns 116-124 of row 5, nothing else there.
  for (int x = 0; x < 146; ++x) {
    EXPECT_EQ(hand_.at(x, 5), x >= 116 && x <= 124 ? kBlack : kWhite) << "column " << x;
  }
}

// The raised finger, about 30 px wide and nearly upright, stands alone down to row 88; the
// curled fingers begin at row 89, left of it.
TEST_F(HandPicture, RaisedFingerStandsAloneAboveTheCurledFingers) {
  EXPECT_EQ(InkRuns(50), (std::vector<std::pair<int, int>>{{102, 134}}));
  for (int y = 5; y <= 88; ++y) {
    const auto runs = InkRuns(y);
    ASSERT_EQ(runs.size(), 1u) << "row " << y;
    EXPECT_GE(runs[0].first, 100) << "row " << y;
    EXPECT_LE(runs[0].second, 137) << "row " << y;
  }
  const auto row89 = InkRuns(89);
  ASSERT_FALSE(row89.empty());
  EXPECT_LT(row89.front().first, 100);
}

// Light-grey nails: the rim over the raised fingertip, the three curled fingers' nails and the
// thumb's, each a separate patch.
TEST_F(HandPicture, NailsAreLightGreyPatches) {
  std::vector<std::vector<bool>> seen(262, std::vector<bool>(146, false));
  std::vector<std::pair<int, int>> patchTops;  // first pixel found of each patch
  for (int y = 0; y < 262; ++y) {
    for (int x = 0; x < 146; ++x) {
      if (seen[y][x] || hand_.at(x, y) != kNail) continue;
      patchTops.push_back({x, y});
      std::vector<std::pair<int, int>> stack{{x, y}};
      seen[y][x] = true;
      while (!stack.empty()) {
        const auto [px, py] = stack.back();
        stack.pop_back();
        const std::pair<int, int> next[] = {{px + 1, py}, {px - 1, py}, {px, py + 1}, {px, py - 1}};
        for (const auto& [nx, ny] : next) {
          if (nx < 0 || ny < 0 || nx >= 146 || ny >= 262 || seen[ny][nx] || hand_.at(nx, ny) != kNail) continue;
          seen[ny][nx] = true;
          stack.push_back({nx, ny});
        }
      }
    }
  }
  ASSERT_GE(patchTops.size(), 5u);
  // The first patch from the top is the rim, just under the fingertip's outline.
  EXPECT_GE(patchTops[0].second, 6);
  EXPECT_LE(patchTops[0].second, 10);
  EXPECT_GE(patchTops[0].first, 104);
  EXPECT_LE(patchTops[0].first, 137);
}

// ---------------------------------------------------------------------------------------------
// Icons

const Rgb kStandard16[16] = {{0, 0, 0},       {128, 0, 0},     {0, 128, 0},   {128, 128, 0},
                             {0, 0, 128},     {128, 0, 128},   {0, 128, 128}, {192, 192, 192},
                             {128, 128, 128}, {255, 0, 0},     {0, 255, 0},   {255, 255, 0},
                             {0, 0, 255},     {255, 0, 255},   {0, 255, 255}, {255, 255, 255}};

// One image of an icon file, decoded.
struct IconPixels {
  int size = 0, bitCount = 0;
  std::vector<Rgb> palette;
  std::vector<int> index;      // 4 and 8 bits
  std::vector<Rgb> colour;     // every depth
  std::vector<int> alpha;      // 32 bits
  std::vector<bool> andMask;
};

IconPixels DecodeIconImage(const Bytes& b, std::size_t offset) {
  IconPixels p;
  p.size = static_cast<int>(U32(b, offset + 4));
  p.bitCount = static_cast<int>(U16(b, offset + 14));
  const int colours = static_cast<int>(U32(b, offset + 32));
  const std::size_t table = offset + 40;
  for (int i = 0; i < colours; ++i) {
    p.palette.push_back({b[table + 4 * i + 2], b[table + 4 * i + 1], b[table + 4 * i]});
  }
  const int n = p.size;
  const std::size_t bits = table + 4 * colours;
  const std::size_t colourStride = ((n * p.bitCount + 31) / 32) * 4;
  const std::size_t mask = bits + colourStride * n;
  const std::size_t maskStride = ((n + 31) / 32) * 4;
  for (int y = 0; y < n; ++y) {
    const std::size_t row = bits + (n - 1 - y) * colourStride;
    const std::size_t maskRow = mask + (n - 1 - y) * maskStride;
    for (int x = 0; x < n; ++x) {
      p.andMask.push_back((b[maskRow + x / 8] >> (7 - x % 8)) & 1);
      if (p.bitCount == 32) {
        p.colour.push_back({b[row + 4 * x + 2], b[row + 4 * x + 1], b[row + 4 * x]});
        p.alpha.push_back(b[row + 4 * x + 3]);
        continue;
      }
      const int i = p.bitCount == 4 ? (b[row + x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0f : b[row + x];
      p.index.push_back(i);
      p.colour.push_back(p.palette.at(i));
    }
  }
  return p;
}

TEST(CursorIcon, IsOneWhollyTransparentSixteenColourImage) {
  const Bytes b = ReadAsset("cursor.ico");
  ASSERT_EQ(b.size(), 766u);
  // Directory: reserved, type 1 (icon), one entry: 32 x 32, 16 colours, reserved, planes 0,
  // bit count 0, 744 bytes at 22.
  EXPECT_EQ(U16(b, 0), 0u);
  EXPECT_EQ(U16(b, 2), 1u);
  EXPECT_EQ(U16(b, 4), 1u);
  EXPECT_EQ((Bytes{b[6], b[7], b[8], b[9]}), (Bytes{32, 32, 16, 0}));
  EXPECT_EQ(U16(b, 10), 0u);
  EXPECT_EQ(U16(b, 12), 0u);
  EXPECT_EQ(U32(b, 14), 744u);
  EXPECT_EQ(U32(b, 18), 22u);
  // Header: 40 bytes, 32 x 64 (colour and mask), 1 plane, 4 bits, uncompressed.
  EXPECT_EQ(U32(b, 22), 40u);
  EXPECT_EQ(U32(b, 26), 32u);
  EXPECT_EQ(U32(b, 30), 64u);
  EXPECT_EQ(U16(b, 34), 1u);
  EXPECT_EQ(U16(b, 36), 4u);
  EXPECT_EQ(U32(b, 38), 0u);
  const IconPixels p = DecodeIconImage(b, 22);
  ASSERT_EQ(p.palette.size(), 16u);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(p.palette[i], kStandard16[i]) << "entry " << i;
    EXPECT_EQ(b[62 + 4 * i + 3], 0) << "reserved byte of entry " << i;
  }
  // Colour bits all 0 (black), then the mask all 1: the screen shows through unchanged.
  for (std::size_t i = 62 + 64; i < 62 + 64 + 512; ++i) ASSERT_EQ(b[i], 0x00) << "byte " << i;
  for (std::size_t i = 62 + 64 + 512; i < 766; ++i) ASSERT_EQ(b[i], 0xff) << "byte " << i;
}

struct IconEntryCase {
  int size, bitCount, colourCount;
  std::uint32_t bytes, sizeImage, coloursUsed;
};
constexpr IconEntryCase kIconEntries[] = {
    {48, 4, 16, 1640, 1536, 16},  {32, 4, 16, 744, 640, 16},   {16, 4, 16, 296, 192, 16},
    {48, 8, 0, 3752, 2688, 256},  {32, 8, 0, 2216, 1152, 256}, {16, 8, 0, 1384, 320, 256},
    {48, 32, 0, 9640, 9600, 0},   {32, 32, 0, 4264, 4224, 0},  {16, 32, 0, 1128, 1088, 0}};

class ApplicationIcon : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(icon_.size(), 25214u); }
  std::size_t ImageOffset(int i) const { return U32(icon_, 6 + 16 * i + 12); }
  Bytes icon_ = ReadAsset("zephandrel.ico");
};

TEST_F(ApplicationIcon, DirectoryAndImageHeaders) {
  EXPECT_EQ(U16(icon_, 0), 0u);
  EXPECT_EQ(U16(icon_, 2), 1u);
  ASSERT_EQ(U16(icon_, 4), 9u);
  std::uint32_t offset = 6 + 9 * 16;
  for (int i = 0; i < 9; ++i) {
    const IconEntryCase& c = kIconEntries[i];
    SCOPED_TRACE(i);
    const std::size_t e = 6 + 16 * i;
    EXPECT_EQ((Bytes{icon_[e], icon_[e + 1], icon_[e + 2], icon_[e + 3]}),
              (Bytes{static_cast<std::uint8_t>(c.size), static_cast<std::uint8_t>(c.size),
                     static_cast<std::uint8_t>(c.colourCount), 0}));
    EXPECT_EQ(U16(icon_, e + 4), 1u);
    EXPECT_EQ(U16(icon_, e + 6), static_cast<std::uint32_t>(c.bitCount));
    EXPECT_EQ(U32(icon_, e + 8), c.bytes);
    EXPECT_EQ(U32(icon_, e + 12), offset);  // stored in entry order, back to back
    const std::pair<std::size_t, std::uint32_t> header[] = {
        {0, 40},  {4, static_cast<std::uint32_t>(c.size)}, {8, 2u * c.size}, {16, 0},
        {20, c.sizeImage}, {24, 0}, {28, 0}, {32, c.coloursUsed}, {36, c.coloursUsed}};
    for (const auto& [field, value] : header) EXPECT_EQ(U32(icon_, offset + field), value) << "field " << field;
    EXPECT_EQ(U16(icon_, offset + 12), 1u);
    EXPECT_EQ(U16(icon_, offset + 14), static_cast<std::uint32_t>(c.bitCount));
    offset += c.bytes;
  }
  EXPECT_EQ(offset, 25214u);
}

// 16-colour images use the standard table; every table's reserved bytes are 0.
TEST_F(ApplicationIcon, ColourTables) {
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const IconPixels p = DecodeIconImage(icon_, ImageOffset(i));
    ASSERT_EQ(p.palette.size(), i < 3 ? 16u : 256u);
    if (i < 3) {
      EXPECT_TRUE(std::equal(p.palette.begin(), p.palette.end(), kStandard16));
    }
    for (std::size_t k = 0; k < p.palette.size(); ++k) ASSERT_EQ(icon_[ImageOffset(i) + 40 + 4 * k + 3], 0);
  }
}

// Transparent background through the mask, with nothing drawn under it; true-colour images
// with real anti-aliased alpha, masked exactly where alpha is 0.
TEST_F(ApplicationIcon, MasksAndAlpha) {
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    const IconPixels p = DecodeIconImage(icon_, ImageOffset(i));
    const std::size_t masked = std::count(p.andMask.begin(), p.andMask.end(), true);
    EXPECT_GT(masked, 0u);
    EXPECT_LT(masked, p.andMask.size());
    if (p.bitCount == 32) {
      int partial = 0, opaque = 0;
      for (std::size_t k = 0; k < p.alpha.size(); ++k) {
        ASSERT_EQ(p.andMask[k], p.alpha[k] == 0) << "pixel " << k;
        partial += p.alpha[k] > 0 && p.alpha[k] < 255;
        opaque += p.alpha[k] == 255;
      }
      EXPECT_GT(partial, p.size / 2);
      EXPECT_GT(opaque, p.size * p.size / 3);
    } else {
      for (std::size_t k = 0; k < p.index.size(); ++k) {
        if (p.andMask[k]) {
          ASSERT_EQ(p.colour[k], Rgb({0, 0, 0})) << "pixel " << k;
        }
      }
    }
  }
}

// The three depths of a size show one picture: the palette images cover what the true-colour
// image covers at least half, and each holds the scale's blue and yellow and the hand's black.
TEST_F(ApplicationIcon, EachSizeShowsTheSamePictureAtEveryDepth) {
  for (int s = 0; s < 3; ++s) {
    SCOPED_TRACE(kIconEntries[s].size);
    const IconPixels trueColour = DecodeIconImage(icon_, ImageOffset(6 + s));
    for (int depth = 0; depth < 3; ++depth) {
      const IconPixels p = DecodeIconImage(icon_, ImageOffset(3 * depth + s));
      SCOPED_TRACE(p.bitCount);
      for (std::size_t k = 0; k < p.andMask.size() && p.bitCount != 32; ++k) {
        ASSERT_EQ(p.andMask[k], trueColour.alpha[k] < 128) << "pixel " << k;
      }
      for (const Rgb& wanted : {Rgb{0, 0, 255}, Rgb{255, 255, 0}, Rgb{0, 0, 0}}) {
        bool found = false;
        for (std::size_t k = 0; k < p.colour.size(); ++k) {
          found |= !p.andMask[k] && p.colour[k] == wanted && (p.bitCount != 32 || p.alpha[k] == 255);
        }
        EXPECT_TRUE(found) << wanted;
      }
    }
  }
}

}  // namespace
