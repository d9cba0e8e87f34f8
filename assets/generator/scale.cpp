// The meter window's background: black, blue, white and black bands across the picture, and in
// the blue band the yellow numbers 0 to 10, each over a yellow tick that the pointer meets.
#include <algorithm>
#include <cmath>

#include "assets/generator/bmp_file.h"
#include "assets/generator/font.h"
#include "assets/generator/generator.h"
#include "assets/generator/rgb_raster.h"

namespace assetgen {
namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBlueTop = 158;
constexpr int kWhiteTop = 326;
constexpr int kLowerBlackTop = 594;

// The blue band's blue, row by row from its top row: a soft vertical light, brightest a
// little above the band's middle.
constexpr std::uint8_t kBandBlue[kWhiteTop - kBlueTop] = {
    125, 126, 128, 129, 130, 132, 133, 135, 137, 139, 141, 143,  //
    145, 147, 149, 151, 154, 156, 158, 160, 163, 165, 168, 170,  //
    172, 174, 177, 179, 182, 184, 187, 189, 192, 195, 197, 200,  //
    202, 204, 206, 209, 211, 213, 215, 217, 219, 222, 224, 226,  //
    227, 228, 230, 232, 234, 235, 237, 238, 239, 240, 241, 242,  //
    244, 245, 246, 247, 248, 248, 249, 250, 251, 251, 251, 252,  //
    252, 253, 253, 253, 254, 254, 254, 255, 255, 255, 254, 254,  //
    253, 253, 253, 252, 252, 252, 251, 251, 250, 249, 249, 248,  //
    247, 246, 245, 244, 243, 242, 241, 240, 239, 237, 236, 235,  //
    233, 231, 229, 228, 226, 225, 223, 220, 218, 216, 214, 212,  //
    209, 207, 205, 203, 201, 198, 196, 193, 191, 188, 186, 183,  //
    180, 178, 175, 173, 171, 169, 166, 164, 161, 159, 157, 155,  //
    152, 150, 148, 146, 144, 142, 140, 138, 136, 134, 133, 131,  //
    130, 128, 127, 126, 125, 124, 123, 122, 121, 120, 120, 119,
};

Rgb BandColour(int row) {
  if (row < kBlueTop || row >= kLowerBlackTop) return {0, 0, 0};
  if (row >= kWhiteTop) return {255, 255, 255};
  return {0, 0, kBandBlue[row - kBlueTop]};
}

// Yellow laid over the band's blue with coverage `alpha` (0..255): the blue is kept in the
// share of the pixel that the yellow leaves uncovered, rounded half up.
Rgb YellowOverBand(int row, int alpha) {
  const int blue = BandColour(row).b;
  const int mixed = (2 * blue * (255 - alpha) + 255) / 510;
  return {static_cast<std::uint8_t>(alpha), static_cast<std::uint8_t>(alpha),
          static_cast<std::uint8_t>(mixed)};
}

// The numbers stand in rows 207 to 231, each glyph stretched to fill its own ink box, so the
// rows and columns of every number are exact whatever the face's overshoots.
constexpr int kDigitTop = 207;
constexpr int kDigitBottom = 232;  // first row below the ink

struct Glyph {
  char digit;
  int inkLeft, inkRight;  // inclusive columns
};

// Ticks: 8.5 px wide, their edges on 1/8 px; rows 247-286 full and row 287 half covered.
constexpr int kTickWidthEighths = 68;
constexpr int kTickTop = 247;
constexpr int kTickFullRows = 40;

struct Number {
  Glyph glyphs[2];
  int glyphCount;
  int tickLeftEighths;  // the tick's left edge in 1/8 px
};

constexpr Number kNumbers[] = {
    {{{'0', 110, 125}}, 1, 935},    {{{'1', 197, 207}}, 1, 1622},
    {{{'2', 282, 297}}, 1, 2309},   {{{'3', 368, 383}}, 1, 2996},
    {{{'4', 453, 470}}, 1, 3683},   {{{'5', 540, 555}}, 1, 4371},
    {{{'6', 626, 641}}, 1, 5058},   {{{'7', 712, 727}}, 1, 5745},
    {{{'8', 798, 813}}, 1, 6432},   {{{'9', 884, 899}}, 1, 7119},
    {{{'1', 963, 973}, {'0', 981, 996}}, 2, 7807},
};

// The numbers use the plain one of a grotesque, a flag on a stem, while the face's one stands
// on a foot serif: pulling the foot's corners onto the stem's edges takes the foot away.
void RemoveFoot(Outline& one) {
  double footTop = -HUGE_VAL;  // y grows downward, the baseline is y = 0
  for (const Outline::Point& p : one.points) {
    if (p.y < 0) footTop = std::fmax(footTop, p.y);
  }
  double stemLeft = HUGE_VAL, stemRight = -HUGE_VAL;
  std::size_t first = 0;
  for (short endIndex : one.contourEnds) {
    const std::size_t last = static_cast<std::size_t>(endIndex);
    const std::size_t n = last - first + 1;
    for (std::size_t k = 0; k < n; ++k) {
      const Outline::Point& p = one.points[first + k];
      if (p.y != footTop) continue;
      // A stem edge rises straight up from the foot's top.
      for (std::size_t neighbour : {first + (k + 1) % n, first + (k + n - 1) % n}) {
        const Outline::Point& q = one.points[neighbour];
        if (q.x == p.x && q.y < footTop) {
          stemLeft = std::fmin(stemLeft, p.x);
          stemRight = std::fmax(stemRight, p.x);
        }
      }
    }
    first = last + 1;
  }
  if (!(stemLeft < stemRight)) Die("the font's one has no foot and stem where expected");
  for (Outline::Point& p : one.points) {
    if (p.y >= footTop) p.x = std::fmin(std::fmax(p.x, stemLeft), stemRight);
  }
}

void DrawGlyph(RgbRaster& image, const Font& font, const Glyph& glyph) {
  Outline outline = font.GlyphOutline(static_cast<char32_t>(glyph.digit), 1.0);
  if (glyph.digit == '1') RemoveFoot(outline);
  const Outline::Bounds b = outline.ExactBounds();
  const double sx = (glyph.inkRight + 1 - glyph.inkLeft) / (b.right - b.left);
  const double sy = (kDigitBottom - kDigitTop) / (b.bottom - b.top);
  outline.Transform(sx, sy, glyph.inkLeft - b.left * sx, kDigitTop - b.top * sy);
  const Coverage coverage = Rasterize(outline);
  for (int y = coverage.top; y < coverage.top + coverage.height; ++y) {
    for (int x = coverage.left; x < coverage.left + coverage.width; ++x) {
      const int alpha = coverage.at(x, y);
      if (alpha > 0) image.at(x, y) = YellowOverBand(y, alpha);
    }
  }
}

void DrawTick(RgbRaster& image, int leftEighths) {
  const int rightEighths = leftEighths + kTickWidthEighths;
  for (int x = leftEighths / 8; x * 8 < rightEighths; ++x) {
    const int covered = std::min(rightEighths, (x + 1) * 8) - std::max(leftEighths, x * 8);
    for (int y = kTickTop; y <= kTickTop + kTickFullRows; ++y) {
      const int halves = y < kTickTop + kTickFullRows ? 2 : 1;
      // 255 * covered/8 * halves/2, rounded half up.
      const int alpha = (255 * covered * halves * 2 + 16) / 32;
      image.at(x, y) = YellowOverBand(y, alpha);
    }
  }
}

Bytes DrawScale() {
  RgbRaster image(kWidth, kHeight);
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) image.at(x, y) = BandColour(y);
  }
  const Font font(kSansBoldPath);
  for (const Number& number : kNumbers) {
    for (int i = 0; i < number.glyphCount; ++i) DrawGlyph(image, font, number.glyphs[i]);
    DrawTick(image, number.tickLeftEighths);
  }
  return EncodeBmp24(image, 3779);  // 96 dpi
}

const Registration kRegistration("scale.bmp", &DrawScale);

}  // namespace
}  // namespace assetgen
