// The meter window's icons. The application icon is a small picture of the meter, a hand
// pointing up at a scale, at 16, 32 and 48 px in 16 colours, 256 colours and true colour with
// alpha. The cursor icon is wholly transparent, so that no mouse pointer shows over the meter.
#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <vector>

#include "assets/generator/generator.h"
#include "assets/generator/icon_file.h"
#include "assets/generator/icons.h"
#include "assets/generator/rgb_raster.h"

namespace assetgen {
namespace {

constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kBlue{0, 0, 255};
constexpr Rgb kYellow{255, 255, 0};
constexpr Rgb kSkin{192, 192, 192};

// The 16 standard colours first, then a 6x6x6 colour cube and a ramp of greys: the artwork's
// colours and the mixtures at its edges all find a close entry.
const std::vector<Rgb>& Palette256() {
  static const std::vector<Rgb> palette = [] {
    std::vector<Rgb> p = StandardPalette16();
    for (int r = 0; r < 6; ++r) {
      for (int g = 0; g < 6; ++g) {
        for (int b = 0; b < 6; ++b) {
          p.push_back({static_cast<std::uint8_t>(51 * r), static_cast<std::uint8_t>(51 * g),
                       static_cast<std::uint8_t>(51 * b)});
        }
      }
    }
    for (int i = 0; i < 24; ++i) {
      const auto v = static_cast<std::uint8_t>(8 + 10 * i);
      p.push_back({v, v, v});
    }
    return p;
  }();
  return palette;
}

// The nearest entry; on a tie the first, so the result never depends on anything else.
std::uint8_t NearestIndex(const std::vector<Rgb>& palette, Rgb c) {
  int best = 0;
  long bestDistance = LONG_MAX;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const long dr = c.r - palette[i].r, dg = c.g - palette[i].g, db = c.b - palette[i].b;
    const long distance = dr * dr + dg * dg + db * db;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  return static_cast<std::uint8_t>(best);
}

struct Box {
  double left, top, right, bottom;
};

// Signed distance to a box with rounded corners, negative inside.
double RoundedBox(double x, double y, const Box& b, double radius) {
  const double qx = std::fabs(x - (b.left + b.right) / 2) - ((b.right - b.left) / 2 - radius);
  const double qy = std::fabs(y - (b.top + b.bottom) / 2) - ((b.bottom - b.top) / 2 - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

double SegmentDistance(double x, double y, double x0, double y0, double x1, double y1) {
  const double dx = x1 - x0, dy = y1 - y0;
  const double t = std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy));
}

// One size of the artwork. The geometry sits on a grid of 16 units across the icon; edges and
// ticks are whole pixels wide so that each size stays crisp, and the smallest size leaves out
// the knuckles and the thumb, which would only blur there.
struct Design {
  int size;
  double edge;       // px
  double tickWidth;  // px
  bool details;
};

constexpr Design kDesigns[] = {{48, 2, 4, true}, {32, 1, 2, true}, {16, 1, 2, false}};

// The colour at a point (px from the top-left corner); false where the icon is transparent.
bool PaintAt(const Design& d, double x, double y, Rgb* colour) {
  const double u = d.size / 16.0;
  bool covered = false;

  // The scale: a blue band with a black edge and yellow ticks.
  const double band = RoundedBox(x, y, {0, 0, 16 * u, 6 * u}, 2 * u);
  if (band < 0) {
    covered = true;
    *colour = band > -d.edge ? kBlack : kBlue;
    for (double tick : {2.0, 6.0, 10.0, 14.0}) {
      if (std::fabs(x - tick * u) < d.tickWidth / 2 && y > 2 * u && y < 5 * u) *colour = kYellow;
    }
  }

  // The hand: the raised finger right of the fist's middle, its tip under the tick at 10.
  double hand = std::min(RoundedBox(x, y, {8 * u, 7 * u, 12 * u, 14 * u}, 2 * u),
                         RoundedBox(x, y, {2 * u, (d.details ? 10.5 : 10) * u, 13 * u, 20 * u}, u));
  if (d.details) {
    // The curled fingers' joints along the top of the fist.
    for (double knuckle : {3.0, 5.0, 7.0}) {
      hand = std::min(hand, std::hypot(x - knuckle * u, y - 10.5 * u) - u);
    }
  }
  if (hand < 0) {
    covered = true;
    *colour = hand > -d.edge ? kBlack : kSkin;
    if (d.details) {
      for (double gap : {4.0, 6.0}) {
        if (SegmentDistance(x, y, gap * u, 10.5 * u, gap * u, 12.5 * u) < d.edge / 2) *colour = kBlack;
      }
      // The thumb folded across the fingers, its tip to the left.
      const double thumb = SegmentDistance(x, y, 4.5 * u, 13.8 * u, 13 * u, 13.8 * u) - 1.4 * u;
      if (thumb < 0) *colour = thumb > -d.edge ? kBlack : kSkin;
    }
  }
  return covered;
}

// What a pixel holds, from a fixed grid of samples: the share of it covered, the mean colour of
// the covered samples and the colour most of them have.
struct PixelCover {
  int covered = 0;
  Rgb mean;
  Rgb dominant;
};

constexpr int kSamples = 16;  // per pixel along each axis

PixelCover CoverPixel(const Design& d, int px, int py) {
  PixelCover cover;
  long sum[3] = {0, 0, 0};
  std::map<std::uint32_t, int> counts;
  for (int sy = 0; sy < kSamples; ++sy) {
    for (int sx = 0; sx < kSamples; ++sx) {
      Rgb c;
      if (!PaintAt(d, px + (sx + 0.5) / kSamples, py + (sy + 0.5) / kSamples, &c)) continue;
      ++cover.covered;
      sum[0] += c.r;
      sum[1] += c.g;
      sum[2] += c.b;
      ++counts[(c.r << 16) | (c.g << 8) | c.b];
    }
  }
  if (cover.covered == 0) return cover;
  auto mean = [&](long s) { return static_cast<std::uint8_t>((s + cover.covered / 2) / cover.covered); };
  cover.mean = {mean(sum[0]), mean(sum[1]), mean(sum[2])};
  int most = 0;
  for (const auto& [key, count] : counts) {  // std::map: a tie goes to the smaller key
    if (count > most) {
      most = count;
      cover.dominant = {static_cast<std::uint8_t>(key >> 16), static_cast<std::uint8_t>(key >> 8),
                        static_cast<std::uint8_t>(key)};
    }
  }
  return cover;
}

// The three depths of one size show the same pixels: a palette image keeps a pixel where at
// least half of it is covered, which is where the true-colour image's alpha is 128 or more.
IconImage RenderIcon(const Design& d, int bitCount) {
  const int n = d.size;
  IconImage image;
  image.size = n;
  image.bitCount = bitCount;
  if (bitCount == 4) image.palette = StandardPalette16();
  if (bitCount == 8) image.palette = Palette256();
  const std::size_t count = static_cast<std::size_t>(n) * n;
  image.transparent.assign(count, true);
  if (bitCount == 32) {
    image.colours.assign(count, kBlack);
    image.alpha.assign(count, 0);
  } else {
    image.indices.assign(count, 0);  // black under the mask: the screen shows through unchanged
  }
  constexpr int kAll = kSamples * kSamples;
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * n + x;
      const PixelCover cover = CoverPixel(d, x, y);
      if (bitCount == 32) {
        const int alpha = (cover.covered * 255 + kAll / 2) / kAll;
        if (alpha == 0) continue;
        image.colours[i] = cover.mean;
        image.alpha[i] = static_cast<std::uint8_t>(alpha);
        image.transparent[i] = false;
      } else if (2 * cover.covered >= kAll) {
        // 16 colours: the pixel's main colour, since a mixture would snap to an odd one.
        image.indices[i] = bitCount == 4 ? NearestIndex(image.palette, cover.dominant)
                                         : NearestIndex(image.palette, cover.mean);
        image.transparent[i] = false;
      }
    }
  }
  return image;
}

Bytes DrawApplicationIcon() { return EncodeIconFile(ApplicationIconImages()); }

// Every pixel black under a set mask: the screen under the pointer is left as it is. The
// directory entry leaves planes and bit count 0, as the image's own header says them.
Bytes DrawCursorIcon() {
  IconImage image;
  image.size = 32;
  image.bitCount = 4;
  image.palette = StandardPalette16();
  image.indices.assign(32 * 32, 0);
  image.transparent.assign(32 * 32, true);
  return EncodeIconFile({{EncodeIconImage(image), 32, 32, 16, 0, 0}});
}

const Registration kApplicationIcon("zephandrel.ico", &DrawApplicationIcon);
const Registration kCursorIcon("cursor.ico", &DrawCursorIcon);

}  // namespace

std::vector<IconEntry> ApplicationIconImages() {
  std::vector<IconEntry> entries;
  for (int bitCount : {4, 8, 32}) {
    for (const Design& d : kDesigns) {
      entries.push_back({EncodeIconImage(RenderIcon(d, bitCount)), d.size, d.size,
                         bitCount == 4 ? 16 : 0, 1, bitCount});
    }
  }
  return entries;
}

}  // namespace assetgen
